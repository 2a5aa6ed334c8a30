// The splitter between the editor and the preview.
#pragma once

#include <QSplitter>

#include <algorithm>
#include <cmath>

namespace zk::shell {

// The editor above the preview: the share of the height the user gave the editor holds
// whatever height the window takes.
class ShareSplitter final : public QSplitter {
public:
    explicit ShareSplitter(QWidget* parent) : QSplitter(Qt::Vertical, parent) {
        connect(this, &QSplitter::splitterMoved, this, [this] {
            const QList<int> s = sizes();
            if (s.size() == 2 && s[0] + s[1] > 0)
                share_ = double(s[0]) / (s[0] + s[1]);
        });
    }
    // The editor's share of the height, 0 to 1.
    double share() const { return share_; }
    void setShare(double share) {
        share_ = std::clamp(share, 0.0, 1.0);
        applyShare();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QSplitter::resizeEvent(event);
        applyShare();
    }

private:
    void applyShare() {
        const int room = height() - handleWidth();
        if (room <= 0 || count() != 2)
            return;
        const int editor = int(std::lround(room * share_));
        setSizes({editor, room - editor});
    }

    double share_ = 0.5;
};

} // namespace zk::shell
