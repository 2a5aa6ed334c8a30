/*
 * Keeps a copy of the editor's text on disk. Each text change restarts a single-shot timer, and
 * its timeout hands a snapshot of the text to a one-thread pool that writes, removes or skips the
 * draft file. Recover reads a draft left on disk back into the editor. Discard stops the timer,
 * drops queued writes, waits for any running one, and deletes the file. The shared discarded_ flag
 * keeps any write from starting after Discard.
 */
#include "shell/draft.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/atomic_file.h"
#include "core/ordinary_file.h"
#include "core/text.h"
#include "platform/editor_text.h"
#include "shell/logging.h"

namespace zk::ui {

namespace {

int delayMs() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("ZELKOHTML_DRAFT_DELAY_MS", &ok);
    // Values below zero and unreadable values fall back to kDelayMs: "-5" gives 3000.
    return ok && ms >= 0 ? ms : Draft::kDelayMs;
}

} // namespace

Draft::Draft(QPlainTextEdit* editor, QString path, QObject* parent)
    : QObject(parent), editor_(editor), path_(std::move(path)) {
    writer_.setMaxThreadCount(1);
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("DraftTimer"));
    Timer->setSingleShot(true);
    Timer->setInterval(delayMs());
    // Restarted by each change: one write a few seconds after the last one, never more
    // often than the text changes.
    connect(editor_, &QPlainTextEdit::textChanged, Timer, qOverload<>(&QTimer::start));
    connect(Timer, &QTimer::timeout, this, &Draft::Write);
}

Draft::~Draft() {
    // Queued tasks capture this, so none may run once the object is gone.
    writer_.waitForDone();
}

bool Draft::Recover() {
    const ReadResult read = readOrdinaryFile(QFile::encodeName(path_).toStdString(), kMaxBytes);
    if (!read.ok() || read.bytes.empty())
        return false;
    // Inserted as one edit, so that Undo gives back the empty editor.
    QTextCursor cursor(editor_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(editorText(decodeTextFile(read.bytes)));
    editor_->moveCursor(QTextCursor::Start);
    // Inserting the text fired textChanged, which started the timer.
    Timer->stop(); // the file already holds this text
    return true;
}

void Draft::Discard() {
    discarded_ = true;
    Timer->stop();
    // Clear drops the writes not yet started, and the wait lets a running one end first, so it
    // cannot bring the file back after its removal.
    writer_.clear();
    writer_.waitForDone();
    if (!QFile::remove(path_) && QFile::exists(path_))
        qCWarning(lcWindow, "the draft %s could not be removed", qPrintable(path_));
}

void Draft::Write() {
    if (discarded_)
        return;
    // The text is copied here on the window's thread; the worker only sees this copy.
    std::string text = coreText(editor_);
    const std::string path = QFile::encodeName(path_).toStdString();
    writer_.start([this, text = std::move(text), path] {
        // Discard may have come between queuing this task and running it.
        if (discarded_)
            return;
        if (text.empty())
            std::remove(path.c_str()); // nothing typed: nothing to bring back
        else if (text.size() > kMaxBytes)
            qCWarning(lcWindow, "no draft is kept of a text of %zu bytes (at most %zu)",
                      text.size(), kMaxBytes);
        else if (const WriteResult written = writeFileAtomically(path, text); !written.ok())
            qCWarning(lcWindow, "the draft %s could not be written: %s", path.c_str(),
                      std::strerror(written.error));
        // Counted even when nothing was written because the text was too large or the write
        // failed.
        ++writes_;
        emit written();
    });
}

} // namespace zk::ui
