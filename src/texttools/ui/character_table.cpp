#include "texttools/ui/character_table.h"

#include <QEvent>
#include <QFrame>
#include <QGlyphRun>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextLayout>

#include <utility>

#include "core/text.h"
#include "platform/widget_kit.h"
#include "platform/window_host.h"
#include "texttools/insertions.h"

namespace zk::ui {

namespace {
constexpr int kFirstCode = 32;
constexpr int kCells = 224;
// The size of the hexadecimal code shown for a character without a drawing, in a cell and
// in the magnifier.
constexpr int kCellHexPixels = 8;
constexpr int kLoopHexPixels = 16;

constexpr zk::platform::Command<CharacterTable, CharacterTable::Cmd> kCommands[] = {
    {CharacterTable::Cmd::BoutCarac, "BoutCarac", nullptr, "Table des caractères", nullptr, nullptr,
     false, ZK_HANDLER(CharacterTable, BoutCaracClick)},
};
static_assert(zk::platform::inIdOrder(kCommands));
// Whether font (or a face the toolkit falls back on) has a drawing for every character of
// text: a control code or a code no face covers has none, and would show as an empty box.
bool drawnIn(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty())
        return false;
    for (const QGlyphRun& run : runs) {
        const QList<quint32> glyphs = run.glyphIndexes();
        if (glyphs.isEmpty() || glyphs.contains(0u)) // glyph 0: the face's "no drawing"
            return false;
    }
    return true;
}

QString hexCode(int code) {
    return QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

// The character of code shown in label as itself when font draws it, else as its code in
// hexadecimal, small and grey, in place of an empty box. What a click inserts does not
// depend on this.
void showCharacter(QLabel* label, int code, const QFont& font, int hexPixels) {
    const QString character = QString::fromStdString(zk::characterForCode(code));
    if (drawnIn(character, font)) {
        label->setTextFormat(Qt::PlainText);
        label->setText(character);
        return;
    }
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<span style=\"font-size:%1px; color:#808080\">%2</span>")
                       .arg(hexPixels)
                       .arg(hexCode(code)));
}

} // namespace

const zk::platform::Command<CharacterTable, CharacterTable::Cmd>&
CharacterTable::CommandRow(Cmd id) {
    return zk::platform::commandRow(kCommands, id);
}

CharacterTable::CharacterTable(zk::platform::WindowHost& host, QWidget* window)
    : QObject(window), host_(host) {
    using namespace zk::platform;
    Panel3 = makeOverlay(window, "Panel3", 280, 288);
    CharLoop = makeLabel(Panel3, "CharLoop", QString(), 12, 244, 36, 36);
    CharLoop->setAlignment(Qt::AlignCenter);
    CharLoop->setFrameShape(QFrame::Box);
    CharLoop->setAutoFillBackground(true);
    CharLoop->setBackgroundRole(QPalette::Base);
    CharCode = makeLabel(Panel3, "CharCode", QStringLiteral("255"), 60, 252, 120, 20);
    BoutCharOk = makePushButton(Panel3, "BoutCharOk", QStringLiteral("Ok"), 204, 252);
    host_.commands().wire(BoutCharOk, &QPushButton::clicked, this,
                          ZK_HANDLER(CharacterTable, BoutCharOkClick));
}

void CharacterTable::BuildCharacterTable() {
    if (std::exchange(built_, true))
        return;
    for (int n = 0; n < kCells; ++n) {
        auto* cell = new QLabel(Panel3);
        cell->setObjectName(QStringLiteral("CH%1").arg(n));
        cell->setProperty("Tag", n + kFirstCode);
        cell->setGeometry(16 * (n % 16) + 12, 16 * (n / 16) + 12, 16, 16);
        cell->setAlignment(Qt::AlignCenter);
        cell->setCursor(Qt::PointingHandCursor);
        cell->setMouseTracking(true);
        cell->installEventFilter(this);
        cell->show();
    }
    ShowCells();
}

void CharacterTable::ShowCells() {
    if (!built_)
        return;
    const QFont font = Panel3->font();
    for (QLabel* cell :
         Panel3->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^CH\\d+$"))))
        showCharacter(cell, cell->property("Tag").toInt(), font, kCellHexPixels);
}

void CharacterTable::ApplyCharacterTableFont(const QString& face) {
    face_ = face;
    QFont f = Panel3->font();
    f.setFamily(face);
    Panel3->setFont(f);
    QFont loop = CharLoop->font();
    loop.setFamily(face);
    loop.setPointSize(18);
    CharLoop->setFont(loop);
    // Another face may draw other characters.
    if (std::exchange(shownFace_, face) != face)
        ShowCells();
}

void CharacterTable::BoutCaracClick() {
    host_.ToggleOverlayPanel(
        zk::platform::OverlayPanel::CharacterTable, [this] { ApplyCharacterTableFont(face_); },
        [this] { BoutCharOkClick(); });
}

void CharacterTable::BoutCharOkClick() {
    host_.CloseOverlayPanels();
}

void CharacterTable::CharLoopMouseMove(QLabel* cell) {
    const int code = cell->property("Tag").toInt();
    showCharacter(CharLoop, code, CharLoop->font(), kLoopHexPixels);
    CharCode->setText(QString::number(code));
}

void CharacterTable::CharClick(QLabel* cell) {
    // The character itself, never an entity: the code page's character for that code. The
    // host takes the undo copy.
    host_.InsertAtCaret(QString::fromStdString(zk::characterForCode(cell->property("Tag").toInt())),
                        QString());
}

bool CharacterTable::eventFilter(QObject* watched, QEvent* event) {
    // Only the cells are watched.
    auto* cell = static_cast<QLabel*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        // A click: pressed and released on the same cell. A press dragged away inserts
        // nothing.
        if (event->type() == QEvent::MouseButtonPress)
            pressedCell_ = cell;
        else if (event->type() == QEvent::MouseButtonRelease &&
                 std::exchange(pressedCell_, nullptr) == cell &&
                 cell->rect().contains(mouse->position().toPoint()))
            CharClick(cell);
        return true;
    }
    case QEvent::MouseMove:
        CharLoopMouseMove(cell);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zk::ui
