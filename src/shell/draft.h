// The draft of the editor's text: what is typed survives a crash, a killed session or a
// power cut. A few seconds after the last change the text is written, away from the
// window's thread, through a temporary file to Data/Temp/Brouillon.txt; a normal close
// removes it. A draft found at start means the last run did not end normally: its text
// comes back in the editor, where Undo gives back the empty editor.
#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <cstddef>

class QPlainTextEdit;
class QTimer;

namespace zk::ui {

class Draft final : public QObject {
    Q_OBJECT

public:
    // The largest draft written and read back: far beyond any text typed or pasted.
    static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;
    // The time after the last change when the draft is written, unless the environment
    // variable ZELKOHTML_DRAFT_DELAY_MS gives another number of milliseconds.
    static constexpr int kDelayMs = 3000;

    Draft(QPlainTextEdit* editor, QString path, QObject* parent);
    ~Draft() override;

    // Puts the text of a draft left by the last run back in the editor, as one change that
    // Undo takes back; true when one came back. Only an ordinary file within kMaxBytes is
    // read. The editor must hold nothing else yet.
    bool Recover();
    // A normal close: nothing more is written and the draft is removed.
    void Discard();

    QTimer* Timer = nullptr; // runs from the last change to the write
    int writes() const { return writes_.load(); }

signals:
    void written(); // a write (or the removal of an empty draft) is done

private:
    void Write();

    QPlainTextEdit* editor_ = nullptr;
    QString path_;
    QThreadPool writer_; // one thread: the writes land in the order they were asked
    std::atomic<bool> discarded_{false};
    std::atomic<int> writes_{0};
};

} // namespace zk::ui
