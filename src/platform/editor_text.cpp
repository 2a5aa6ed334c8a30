/*
 * Converts between the editor's text, whose line ends are LF or Qt's separators and whose
 * positions count UTF-16 units, and the core's UTF-8 text with CRLF line ends, whose offsets count
 * bytes. readEditor and placeCaret carry the selection across this boundary by converting
 * prefixes. replaceEditorText rewrites only the span that differs.
 */
#include "platform/editor_text.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace zk::ui {
namespace {

// The document's own text, one character per position; no-break spaces stay as they are.
QString rawText(const QPlainTextEdit* editor) {
    return editor->document()->toRawText();
}

} // namespace

std::string coreText(const QString& text) {
    QString t = text;
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    t.replace(QChar::LineSeparator, QLatin1Char('\n'));
    // CRLF must fold to LF before lone CRs do, or "\r\n" would become two line ends; "a\r\nb\rc"
    // comes out as "a\r\nb\r\nc".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t.toStdString();
}

QString editorText(std::string_view core) {
    QString t = QString::fromUtf8(core.data(), static_cast<qsizetype>(core.size()));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

std::string coreText(const QPlainTextEdit* editor) {
    return coreText(rawText(editor));
}

void setEditorText(QPlainTextEdit* editor, std::string_view core) {
    editor->setPlainText(editorText(core));
}

EditorState readEditor(const QPlainTextEdit* editor) {
    const QString raw = rawText(editor);
    const QTextCursor cursor = editor->textCursor();
    EditorState state;
    state.text = coreText(raw);
    // A prefix converts to the same bytes as the start of the whole text.
    state.start = coreText(raw.left(cursor.selectionStart())).size();
    // Example: raw "é\nx" with the selection ending at 2 gives 4 bytes, two for é and two for
    // CRLF.
    const std::size_t end = coreText(raw.left(cursor.selectionEnd())).size();
    state.length = end - state.start;
    return state;
}

int editorPosition(std::string_view core, std::size_t offset) {
    // An offset past the end is clamped to the core's size, and the result counts UTF-16 units.
    return static_cast<int>(editorText(core.substr(0, std::min(offset, core.size()))).size());
}

void replaceEditorText(QPlainTextEdit* editor, std::string_view core) {
    QString old = rawText(editor);
    // The document separates blocks with this character, while editorText yields LF, so both sides
    // must match before comparing.
    old.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    const QString now = editorText(core);
    const qsizetype shorter = std::min(old.size(), now.size());
    qsizetype head = 0;
    while (head < shorter && old[head] == now[head])
        ++head;
    qsizetype tail = 0;
    // Bounded by shorter - head so the common end never overlaps the common start; "abc" to "abXc"
    // gives head 2 and tail 1.
    while (tail < shorter - head && old[old.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    // Never cut a surrogate pair in two.
    if (head > 0 && old[head - 1].isHighSurrogate())
        --head;
    if (tail > 0 && old[old.size() - tail].isLowSurrogate())
        --tail;
    QTextCursor cursor(editor->document());
    if (head == old.size() && head == now.size()) {
        // Unchanged text puts the caret at the end.
        cursor.setPosition(static_cast<int>(head));
    } else {
        // One block of its own, never merged with the typing that comes before or after.
        cursor.beginEditBlock();
        cursor.setPosition(static_cast<int>(head));
        cursor.setPosition(static_cast<int>(old.size() - tail), QTextCursor::KeepAnchor);
        cursor.insertText(now.mid(head, now.size() - tail - head));
        cursor.endEditBlock();
    }
    editor->setTextCursor(cursor);
}

void placeCaret(QPlainTextEdit* editor, std::string_view core, std::size_t offset) {
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(editorPosition(core, offset));
    editor->setTextCursor(cursor);
}

} // namespace zk::ui
