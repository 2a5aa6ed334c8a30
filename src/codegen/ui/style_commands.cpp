/*
 * Builds the style buttons and menus, and keeps them in step with the window's formatting state.
 * The constructor makes the alignment group and the size and face menus. MakeButton then creates
 * each toolbar button through the host's command list, stores it in its member and hooks it to its
 * menu or group, so each handler that reads a button needs MakeButton to have made that button
 * first. Clicks and menu items write the formatting fields, while the From-the-state methods set
 * check marks and buttons from those fields. Menu items are found again by their object names, a
 * letter plus a number, which checkGroupItem relies on.
 */
#include "codegen/ui/style_commands.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QColor>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QWidgetAction>

#include <cstdint>

#include "codegen/formatting_state.h"
#include "codegen/ui/colors.h"
#include "platform/dialogs.h"
#include "platform/icons.h"
#include "platform/widget_kit.h"
#include "platform/window_host.h"
#include "settings/settings_file.h"

namespace zk::ui {

namespace {

using Row = zk::platform::Command<StyleCommands, StyleCommands::Cmd>;

// Columns: id, name, caption, hint, icon, shortcut, checkable, handler.
constexpr Row kCommands[] = {
    {StyleCommands::Cmd::BoutFntName, "BoutFntName", nullptr, "Police", nullptr, nullptr, false,
     nullptr, nullptr},
    {StyleCommands::Cmd::BoutTaille, "BoutTaille", nullptr, "Taille", "taille", nullptr, false,
     nullptr, nullptr},
    {StyleCommands::Cmd::BoutNormal, "BoutNormal", nullptr, "Normal", nullptr, nullptr, false,
     ZK_HANDLER(StyleCommands, BoutNormalClick)},
    {StyleCommands::Cmd::BoutFontGras, "BoutFontGras", nullptr, "Gras", nullptr, nullptr, true,
     ZK_HANDLER(StyleCommands, BoutFontGrasClick)},
    {StyleCommands::Cmd::BoutFontItalique, "BoutFontItalique", nullptr, "Italique", nullptr,
     nullptr, true, ZK_HANDLER(StyleCommands, BoutFontItaliqueClick)},
    {StyleCommands::Cmd::BoutFontSouligne, "BoutFontSouligne", nullptr, "Souligné", nullptr,
     nullptr, true, ZK_HANDLER(StyleCommands, BoutFontSouligneClick)},
    {StyleCommands::Cmd::BoutFontBarre, "BoutFontBarre", nullptr, "Barré", nullptr, nullptr, true,
     ZK_HANDLER(StyleCommands, BoutFontBarreClick)},
    {StyleCommands::Cmd::BoutAlignGauche, "BoutAlignGauche", nullptr, "Aligner à gauche", "gauche",
     nullptr, true, ZK_HANDLER(StyleCommands, BoutAlignGaucheClick)},
    {StyleCommands::Cmd::BoutAlignCentre, "BoutAlignCentre", nullptr, "Centrer", "centre", nullptr,
     true, ZK_HANDLER(StyleCommands, BoutAlignCentreClick)},
    {StyleCommands::Cmd::BoutAlignDroite, "BoutAlignDroite", nullptr, "Aligner à droite", "droite",
     nullptr, true, ZK_HANDLER(StyleCommands, BoutAlignDroiteClick)},
    {StyleCommands::Cmd::BoutFontcouleur, "BoutFontcouleur", nullptr, "Couleur de la police",
     "couleur", nullptr, false, ZK_HANDLER(StyleCommands, BoutFontcouleurClick)},
    {StyleCommands::Cmd::BoutNoBal, "BoutNoBal", nullptr, "Ignorer les balises de texte", "nobal",
     nullptr, true, ZK_HANDLER(StyleCommands, BoutNoBalClick)},
    {StyleCommands::Cmd::BoutSign, "BoutSign", nullptr, "Signature", "signature", nullptr, true,
     ZK_HANDLER(StyleCommands, BoutSignClick)},
    {StyleCommands::Cmd::BoutScroll, "BoutScroll", nullptr, "Scrolling", "scrolling", nullptr, true,
     ZK_HANDLER(StyleCommands, BoutScrollClick)},
    {StyleCommands::Cmd::BoutVague, "BoutVague", nullptr, "Vagues", "vagues", nullptr, true,
     ZK_HANDLER(StyleCommands, BoutVagueClick)},
    {StyleCommands::Cmd::BoutDegrade, "BoutDegrade", nullptr, "Dégradé", "degrade", nullptr, true,
     ZK_HANDLER(StyleCommands, BoutDegradeClick)},
};
// The build fails if a row is out of the Cmd order the header asks for, so a new command needs its
// row at the same place as its enum value.
static_assert(zk::platform::inIdOrder(kCommands));

// Where MakeButton keeps a button (its table is MakeButton's, which sees the members).
struct ButtonMember {
    StyleCommands::Cmd id;
    QToolButton* StyleCommands::*member;
};

// Gives the field's value for a style button: weight when the button is down, 0 when it is up. For
// example, an italic button that is down gives 2.
std::uint8_t weightIf(bool down, int weight) {
    return static_cast<std::uint8_t>(down ? weight : 0);
}

} // namespace

// Looks up the row of id in kCommands for the command list, which relies on the order the
// static_assert above enforces.
const zk::platform::Command<StyleCommands, StyleCommands::Cmd>& StyleCommands::CommandRow(Cmd id) {
    return zk::platform::commandRow(kCommands, id);
}

StyleCommands::StyleCommands(zk::platform::WindowHost& host, zk::AppSettings& settings,
                             QWidget* window)
    : QObject(window), host_(host), settings_(settings) {
    // The group and both menus are made here, before any button, because MakeButton puts buttons
    // into the group and attaches the menus as drop-downs.
    AlignGroup = new QButtonGroup(this);
    AlignGroup->setObjectName(QStringLiteral("AlignGroup"));
    AlignGroup->setExclusive(true);
    buildSizeMenu(window);
    buildFaceMenu(window);
}

void StyleCommands::buildSizeMenu(QWidget* window) {
    Popup1 = new QMenu(window);
    Popup1->setObjectName(QStringLiteral("Popup1"));
    auto* sizes = new QActionGroup(Popup1);
    // Items H1..H7 get i as the value H1Click reads back as the size. All seven run under the one
    // command name "H1Click".
    for (int i = 1; i <= 7; ++i) {
        QAction* item = zk::platform::makeGroupItem(Popup1, sizes, QStringLiteral("H%1").arg(i),
                                                    QStringLiteral("H&%1").arg(i), i);
        connect(item, &QAction::triggered, this,
                [this, item] { host_.commands().run("H1Click", [this, item] { H1Click(item); }); });
    }
}

// The faces in two columns, T12 heading the second: a grid of menu-like buttons, each
// driven by its item T0..T23.
void StyleCommands::buildFaceMenu(QWidget* window) {
    Popup6 = new QMenu(window);
    Popup6->setObjectName(QStringLiteral("Popup6"));
    FaceColumns = new QWidget(Popup6);
    FaceColumns->setObjectName(QStringLiteral("FaceColumns"));
    auto* grid = new QGridLayout(FaceColumns);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(0);
    const QIcon check = zk::platform::checkMarkIcon();
    // Each face gets a checkable action that holds the logic and a flat button cell that shows it
    // inside the grid.
    for (int i = 0; i < static_cast<int>(zk::kFontFaceNames.size()); ++i) {
        auto* item =
            new QAction(QString::fromUtf8(zk::kFontFaceNames[static_cast<std::size_t>(i)]), Popup6);
        // checkGroupItem finds the item by this name, so the name must stay "T" plus the index.
        item->setObjectName(QStringLiteral("T%1").arg(i));
        item->setCheckable(true);
        // T0Click reads this value as the face index stored in the state.
        item->setData(i);
        item->setProperty("Tag", i);
        auto* cell = new QPushButton(item->text(), FaceColumns);
        cell->setObjectName(QStringLiteral("FaceCell%1").arg(i));
        cell->setCheckable(true);
        cell->setFlat(true);
        cell->setIcon(check);
        cell->setFocusPolicy(Qt::StrongFocus);
        cell->setStyleSheet(QStringLiteral(
            "QPushButton { text-align: left; border: none; padding: 3px 12px 3px 2px; }"
            "QPushButton:hover, QPushButton:focus { background: palette(highlight);"
            " color: palette(highlighted-text); }"));
        // A click has already toggled the cell itself, so its check is first put back to the
        // item's state. trigger then toggles the item, and the toggled connection below carries
        // the new state back to the cell. The menu is hidden first, because a click inside an
        // embedded widget does not close it.
        connect(cell, &QPushButton::clicked, item, [item, cell, this] {
            cell->setChecked(item->isChecked()); // the item decides, not the click
            Popup6->hide();
            item->trigger();
        });
        // This keeps the cell mirrored whenever the item changes, including when checkGroupItem
        // unchecks the other faces.
        connect(item, &QAction::toggled, cell, &QPushButton::setChecked);
        connect(item, &QAction::triggered, this,
                [this, item] { host_.commands().run("T0Click", [this, item] { T0Click(item); }); });
        // Up to twelve faces go in a column: i=5 is row 5 of column 0, i=12 heads column 1, and
        // i=13 is row 1 of column 1.
        grid->addWidget(cell, i % 12, i / 12);
    }
    // The grid is the menu's one entry. The T actions are only children of Popup6, not entries,
    // and findChild still reaches them.
    auto* columns = new QWidgetAction(Popup6);
    columns->setDefaultWidget(FaceColumns);
    Popup6->addAction(columns);
}

QToolButton* StyleCommands::MakeButton(QWidget* toolbar, Cmd id) {
    static const ButtonMember kButtonMembers[] = {
        {StyleCommands::Cmd::BoutFntName, &StyleCommands::BoutFntName},
        {StyleCommands::Cmd::BoutTaille, &StyleCommands::BoutTaille},
        {StyleCommands::Cmd::BoutNormal, &StyleCommands::BoutNormal},
        {StyleCommands::Cmd::BoutFontGras, &StyleCommands::BoutFontGras},
        {StyleCommands::Cmd::BoutFontItalique, &StyleCommands::BoutFontItalique},
        {StyleCommands::Cmd::BoutFontSouligne, &StyleCommands::BoutFontSouligne},
        {StyleCommands::Cmd::BoutFontBarre, &StyleCommands::BoutFontBarre},
        {StyleCommands::Cmd::BoutAlignGauche, &StyleCommands::BoutAlignGauche},
        {StyleCommands::Cmd::BoutAlignCentre, &StyleCommands::BoutAlignCentre},
        {StyleCommands::Cmd::BoutAlignDroite, &StyleCommands::BoutAlignDroite},
        {StyleCommands::Cmd::BoutFontcouleur, &StyleCommands::BoutFontcouleur},
        {StyleCommands::Cmd::BoutNoBal, &StyleCommands::BoutNoBal},
        {StyleCommands::Cmd::BoutSign, &StyleCommands::BoutSign},
        {StyleCommands::Cmd::BoutScroll, &StyleCommands::BoutScroll},
        {StyleCommands::Cmd::BoutVague, &StyleCommands::BoutVague},
        {StyleCommands::Cmd::BoutDegrade, &StyleCommands::BoutDegrade},
    };
    // The host's command list makes the button. The loop below then records it in the member for
    // id, and a Cmd with no entry in the table leaves every member unchanged.
    QToolButton* b = host_.commands().button(toolbar, this, id);
    for (const ButtonMember& m : kButtonMembers) {
        if (m.id == id)
            this->*m.member = b;
    }
    using zk::platform::setCaption;
    // Because the member was just set, comparing b with the members tells which command the button
    // is for.
    if (b == BoutFntName) {
        setCaption(b, QStringLiteral("P"), QColor(128, 0, 0));
        zk::platform::makeDropDown(b, Popup6);
    } else if (b == BoutTaille) {
        zk::platform::makeDropDown(b, Popup1);
    } else if (b == BoutNormal) {
        setCaption(b, QStringLiteral("N"), QColor(0, 128, 128));
    } else if (b == BoutFontGras) {
        setCaption(b, QStringLiteral("G"), QColor());
    } else if (b == BoutFontItalique) {
        setCaption(b, QStringLiteral("I"), QColor(), true);
    } else if (b == BoutFontSouligne) {
        setCaption(b, QStringLiteral("S"), QColor(), false, true);
    } else if (b == BoutFontBarre) {
        setCaption(b, QStringLiteral("B"), QColor(), false, false, true);
    } else if (b == BoutAlignGauche || b == BoutAlignCentre || b == BoutAlignDroite) {
        // Only the left button starts down. setTextStyleButtons later puts the state's alignment
        // in its place.
        AlignGroup->addButton(b);
        b->setChecked(b == BoutAlignGauche);
    }
    return b;
}

// ---- Handlers ----

void StyleCommands::BoutNormalClick() {
    // Clears all four style weights and raises their buttons, so the state and the toolbar agree.
    // The four buttons must already have been made.
    zk::FormattingState& f = settings_.fmt;
    f.Bold = 0;
    f.Italic = 0;
    f.Underline = 0;
    f.StrikeOut = 0;
    for (QToolButton* b : {BoutFontGras, BoutFontItalique, BoutFontSouligne, BoutFontBarre})
        b->setChecked(false);
}

void StyleCommands::BoutFontGrasClick() {
    // Reads the check the button has after the click, giving 1 or 0. Italic, underline and
    // strike-out do the same with 2, 4 and 8.
    settings_.fmt.Bold = weightIf(BoutFontGras->isChecked(), 1);
}
void StyleCommands::BoutFontItaliqueClick() {
    settings_.fmt.Italic = weightIf(BoutFontItalique->isChecked(), 2);
}
void StyleCommands::BoutFontSouligneClick() {
    settings_.fmt.Underline = weightIf(BoutFontSouligne->isChecked(), 4);
}
void StyleCommands::BoutFontBarreClick() {
    settings_.fmt.StrikeOut = weightIf(BoutFontBarre->isChecked(), 8);
}

void StyleCommands::BoutFontcouleurClick() {
    // chooseColor gives no value when the dialog is cancelled, and then the colour stays as it
    // was.
    if (const auto chosen = zk::platform::dialogs().chooseColor(
            host_.hostWindow(), zk::ui::toQColor(settings_.fmt.FontColor)))
        settings_.fmt.FontColor = zk::ui::fromQColor(*chosen);
}

void StyleCommands::BoutAlignGaucheClick() {
    // 0, 1 and 2 for left, centre and right are the values setTextStyleButtons maps back to the
    // three buttons.
    settings_.fmt.Alignment = 0;
}
void StyleCommands::BoutAlignCentreClick() {
    settings_.fmt.Alignment = 1;
}
void StyleCommands::BoutAlignDroiteClick() {
    settings_.fmt.Alignment = 2;
}

void StyleCommands::H1Click(QAction* sender) {
    // The size is the item's value: H3 gives 3, is stored, and leaves only H3 checked.
    const int tag = sender->data().toInt();
    settings_.fmt.FontSizeIndex = static_cast<std::uint8_t>(tag);
    checkGroupItem(Popup1, QStringLiteral("H"), 1, 7, tag);
}

void StyleCommands::T0Click(QAction* sender) {
    // T12, for example, stores 12 and checks only T12. The face name then comes from the table,
    // and faceChanged tells the character table.
    const int tag = sender->data().toInt();
    settings_.fmt.FontFaceIndex = static_cast<std::uint8_t>(tag);
    checkGroupItem(Popup6, QStringLiteral("T"), 0, 23, tag);
    zk::ApplyFontFaceIndex(settings_.fmt); // the face's name from the table, not the caption
    emit faceChanged();
}

void StyleCommands::BoutNoBalClick() {
    // Flips the flag whatever the button shows, so button and flag stay in step only if they
    // started so. A stored 2 would become 3, which SetButtonsFromState shows as up.
    settings_.fmt.IgnoreTextTags ^= 1;
}
void StyleCommands::BoutSignClick() {
    settings_.fmt.SignatureOn ^= 1;
}
void StyleCommands::BoutScrollClick() {
    settings_.fmt.ScrollingOn ^= 1;
}
void StyleCommands::BoutVagueClick() {
    settings_.fmt.WavesOn ^= 1;
}
void StyleCommands::BoutDegradeClick() {
    settings_.fmt.GradientOn ^= 1;
}

// ---- From the state ----

void StyleCommands::checkGroupItem(QMenu* menu, const QString& letter, int first, int last,
                                   int chosen) {
    // A name missing from the menu is skipped, and a chosen value outside first..last leaves every
    // item unchecked.
    for (int i = first; i <= last; ++i) {
        if (auto* item = menu->findChild<QAction*>(letter + QString::number(i)))
            item->setChecked(i == chosen);
    }
}

void StyleCommands::SetMenuChecksFromState() {
    // Each item's toggled signal carries its new check to its face cell, so the grid follows too.
    checkGroupItem(Popup6, QStringLiteral("T"), 0, 23, settings_.fmt.FontFaceIndex);
    checkGroupItem(Popup1, QStringLiteral("H"), 1, 7, settings_.fmt.FontSizeIndex);
}

void StyleCommands::setTextStyleButtons() {
    const zk::FormattingState& f = settings_.fmt;
    // The alignment group keeps one button down; a value outside 0..2 leaves none down.
    AlignGroup->setExclusive(false);
    BoutAlignGauche->setChecked(f.Alignment == 0);
    BoutAlignCentre->setChecked(f.Alignment == 1);
    BoutAlignDroite->setChecked(f.Alignment == 2);
    // While the group is exclusive, it refuses to raise its down button, so these three lines must
    // run with exclusivity off.
    AlignGroup->setExclusive(true);
    // Any nonzero weight shows as down, unlike the effect flags below, which must be exactly 1.
    BoutFontGras->setChecked(f.Bold != 0);
    BoutFontItalique->setChecked(f.Italic != 0);
    BoutFontSouligne->setChecked(f.Underline != 0);
    BoutFontBarre->setChecked(f.StrikeOut != 0);
}

// Sets the buttons only. The size and face menus need SetMenuChecksFromState.
void StyleCommands::SetButtonsFromState() {
    const zk::FormattingState& f = settings_.fmt;
    setTextStyleButtons();
    BoutNoBal->setChecked(f.IgnoreTextTags == 1);
    BoutSign->setChecked(f.SignatureOn == 1);
    BoutScroll->setChecked(f.ScrollingOn == 1);
    BoutVague->setChecked(f.WavesOn == 1);
    BoutDegrade->setChecked(f.GradientOn == 1);
}

void StyleCommands::ShowPresetFormatting() {
    // The checks come first and faceChanged comes last, so a receiver sees the face name already
    // applied. The effect buttons keep whatever state they had.
    SetMenuChecksFromState();
    // An index that names no face leaves the face as it was, with no item checked.
    zk::ApplyFontFaceIndex(settings_.fmt);
    setTextStyleButtons();
    emit faceChanged();
}

} // namespace zk::ui
