// A toolbar: buttons in a row or a column, one every 24 pixels from a first place, with gaps
// between groups. The buttons that do not fit go into a menu behind a chevron at the end of
// the strip, so that a command added to a full toolbar still has a place.
#pragma once

#include <QFrame>
#include <QList>
#include <QPoint>

class QMenu;
class QToolButton;

namespace zk::platform {

class ToolStrip final : public QFrame {
public:
    // The side of a button and the distance from one to the next.
    static constexpr int kPitch = 24;

    ToolStrip(QWidget* parent, const char* name, Qt::Orientation orientation, QPoint first);

    // Puts button at the strip's end (the strip becomes its parent).
    void addButton(QToolButton* button);
    // Leaves pixels empty before the next button.
    void addGap(int pixels);

    // The chevron; shown only while some buttons do not fit.
    QToolButton* overflowButton() const { return overflow_; }
    // The buttons in the chevron's menu, in their order.
    QList<QToolButton*> overflowed() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Item {
        QToolButton* button = nullptr; // null: a gap
        int gap = 0;
    };
    void arrange();
    void fillOverflowMenu();
    int length() const;
    QPoint at(int along) const;

    Qt::Orientation orientation_;
    QPoint first_;
    QList<Item> items_;
    QToolButton* overflow_ = nullptr;
    QMenu* overflowMenu_ = nullptr;
};

} // namespace zk::platform
