// Construction of the window: regions, toolbars, menus, overlay panels and tray.
#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <utility>

#include "codegen/ui/code_output.h"
#include "codegen/ui/style_commands.h"
#include "core/data_paths.h"
#include "imagelists/ui/image_list_panel.h"
#include "platform/accessibility.h"
#include "platform/data_path.h"
#include "platform/html_view.h"
#include "platform/icons.h"
#include "platform/plain_memo.h"
#include "platform/preview_page.h"
#include "platform/tool_strip.h"
#include "platform/tray.h"
#include "platform/widget_kit.h"
#include "platform/window_system.h"
#include "shell/accessible_names.h"
#include "shell/draft.h"
#include "shell/share_splitter.h"
#include "shell/ui/preferences_panel.h"
#include "shell/ui/presets.h"
#include "texttools/ui/character_table.h"
#include "texttools/ui/status_bar_clock.h"
#include "texttools/ui/text_tools.h"

using namespace zk::platform;

namespace {

// The parts' commands that the window places.
using CharCmd = zk::ui::CharacterTable::Cmd;
using ImageCmd = zk::ui::ImageListPanel::Cmd;
using OutputCmd = zk::ui::CodeOutput::Cmd;
using PrefsCmd = zk::ui::PreferencesPanel::Cmd;
using TextCmd = zk::ui::TextTools::Cmd;

using StyleCmd = zk::ui::StyleCommands::Cmd;
using WindowCmd = TForm1::Cmd;

constexpr ToolbarSlot slot(WindowCmd id) {
    return {ToolbarSlot::Window, int(id)};
}
constexpr ToolbarSlot slot(TextCmd id) {
    return {ToolbarSlot::Text, int(id)};
}
constexpr ToolbarSlot slot(OutputCmd id) {
    return {ToolbarSlot::Output, int(id)};
}
constexpr ToolbarSlot slot(PrefsCmd id) {
    return {ToolbarSlot::Prefs, int(id)};
}
constexpr ToolbarSlot slot(ImageCmd id) {
    return {ToolbarSlot::Image, int(id)};
}
constexpr ToolbarSlot slot(CharCmd id) {
    return {ToolbarSlot::Char, int(id)};
}
constexpr ToolbarSlot slot(StyleCmd id) {
    return {ToolbarSlot::Style, int(id)};
}
constexpr ToolbarSlot kGap{ToolbarSlot::Gap, 8};

// The toolbars, each a table of its commands in their order, with the gaps between groups.
constexpr ToolbarSlot kTopToolbar[] = {
    slot(TextCmd::BoutNouveau),
    slot(TextCmd::BoutOuvrir),
    slot(TextCmd::BoutSauver),
    slot(PrefsCmd::BoutPreferences),
    kGap,
    slot(TextCmd::BoutCouper),
    slot(TextCmd::BoutCopier),
    slot(TextCmd::BoutColler),
    slot(TextCmd::BoutUndo),
    kGap,
    slot(StyleCmd::BoutFntName),
    slot(StyleCmd::BoutTaille),
    kGap,
    slot(StyleCmd::BoutNormal),
    slot(StyleCmd::BoutFontGras),
    slot(StyleCmd::BoutFontItalique),
    slot(StyleCmd::BoutFontSouligne),
    slot(StyleCmd::BoutFontBarre),
    slot(StyleCmd::BoutAlignGauche),
    slot(StyleCmd::BoutAlignCentre),
    slot(StyleCmd::BoutAlignDroite),
    slot(StyleCmd::BoutFontcouleur),
    slot(StyleCmd::BoutNoBal),
};
constexpr ToolbarSlot kCornerToolbar[] = {slot(WindowCmd::BoutTop)};
// Fifteen buttons fill the side toolbar at the default size: no gap between the groups.
constexpr ToolbarSlot kSideToolbar[] = {
    slot(OutputCmd::BoutNavIntegre), slot(OutputCmd::BoutClipBoard),
    slot(OutputCmd::BoutCopieImage), slot(ImageCmd::BoutImage),
    slot(TextCmd::BoutSound),        slot(TextCmd::BoutLien),
    slot(TextCmd::BoutMisc),         slot(StyleCmd::BoutSign),
    slot(StyleCmd::BoutScroll),      slot(StyleCmd::BoutVague),
    slot(StyleCmd::BoutDegrade),     slot(OutputCmd::BoutCode),
    slot(CharCmd::BoutCarac),        slot(WindowCmd::BoutPredefini),
    slot(WindowCmd::BoutHelp),
};

// The gap between the editor and the preview, where the user drags the line between them.
constexpr int kSplitterHandle = 4;

} // namespace

TForm1::TForm1(const QString& appFolder, const QStringList& args, const QString& deliveredFolder,
               QWidget* parent)
    : QWidget(parent) {
    AppFolder = appFolder.isEmpty() ? QCoreApplication::applicationDirPath() : appFolder;
    if (!AppFolder.endsWith(QLatin1Char('/')))
        AppFolder += QLatin1Char('/');
    DeliveredFolder = deliveredFolder.isEmpty() ? AppFolder : deliveredFolder;
    if (!DeliveredFolder.endsWith(QLatin1Char('/')))
        DeliveredFolder += QLatin1Char('/');

    Commands = new zk::platform::CommandBuilder(
        LastCommand, [](const QString& name) { return zk::platform::toolbarIcon(name); }, this);
    BuildWindow();
    BuildMenus();
    BuildToolbars();
    BuildOverlayPanels();
    BuildTray();
    WireCommands();
    zk::platform::makeAccessible(this, zk::shell::accessibleNames());
    Memo1->setFocus();
    draft_ = new zk::ui::Draft(Memo1, zk::platform::dataPath(AppFolder, zk::data::kDraft), this);
    FormCreate(args);
    // A draft left there means the last run did not end normally: its text comes back.
    if (!EndRequested && Memo1->document()->isEmpty() && draft_->Recover())
        ShowError(QStringLiteral("\r\nBrouillon récupéré"));
}

TForm1::~TForm1() = default;

void TForm1::BuildWindow() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral(" ZelkoHTML"));
    setWindowIcon(zk::platform::appIcon());
    // The default size is the least the window takes: every control has its place there.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(zk::kDefaultWindowWidth, zk::kDefaultWindowHeight);
    resize(zk::kDefaultWindowWidth, zk::kDefaultWindowHeight);
    move(236, 164);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(QFont(QStringLiteral("Verdana"), 8));

    using zk::platform::ToolStrip;
    Panel2 = new ToolStrip(this, "Panel2", Qt::Horizontal, QPoint(4, 4));
    Panel2->setFixedHeight(32);
    Panel5 = new ToolStrip(this, "Panel5", Qt::Horizontal, QPoint(4, 4));
    Panel5->setFixedSize(32, 32);
    Panel1 = new ToolStrip(this, "Panel1", Qt::Vertical, QPoint(4, 2));
    Panel1->setFixedWidth(32);

    splitter_ = new zk::shell::ShareSplitter(this);
    splitter_->setObjectName(QStringLiteral("Splitter1"));
    splitter_->setHandleWidth(kSplitterHandle);
    splitter_->setChildrenCollapsible(false);
    Memo1 = new PlainMemo(splitter_);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The browser pane and the code view.
    codeOutput_ = new zk::ui::CodeOutput(*this, settings, options, Memo1, this, AppFolder);
    // The preferences panel: overlay panel 9, parked until opened.
    preferences_ = new zk::ui::PreferencesPanel(*this, settings, options, this, AppFolder);

    characterTable_ = new zk::ui::CharacterTable(*this, this);
    textTools_ = new zk::ui::TextTools(*this, settings, Memo1, *codeOutput_, this);
    imagePanel_ = new zk::ui::ImageListPanel(*this, settings, this, AppFolder);
    styleCommands_ = new zk::ui::StyleCommands(*this, settings, this);

    clock_ = new zk::ui::StatusBarClock(AppFolder, this, DeliveredFolder);
    clock_->Bar()->setFixedHeight(19);

    // The toolbars keep their size; the editor and the preview take what the window grows.
    splitter_->addWidget(codeOutput_->Pane());
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(Panel2, 0, 0);
    grid->addWidget(Panel5, 0, 1);
    grid->addWidget(splitter_, 1, 0);
    grid->addWidget(Panel1, 1, 1);
    grid->addWidget(clock_->Bar(), 2, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    splitter_->lower(); // below the overlay panels
    connect(splitter_, &QSplitter::splitterMoved, this, [this] { PlaceOpenPanels(); });
    // The bar is the clock's and the address's: the size of the code sits at the foot of
    // the editor, beside its scroll bar.
    clock_->PlaceCodeSizeBeside(Memo1);

    // Every change of the text and every command (style, effect, insertion, undo, preset,
    // an overlay panel closed) measures the code again and shows it live.
    connect(Memo1, &QPlainTextEdit::textChanged, codeOutput_, &zk::ui::CodeOutput::CodeChanged);
    connect(Commands, &CommandBuilder::ran, codeOutput_, &zk::ui::CodeOutput::CodeChanged);
    connect(codeOutput_, &zk::ui::CodeOutput::codeSized, clock_,
            &zk::ui::StatusBarClock::ShowCodeSize);
}

void TForm1::BuildMenus() {
    presets_ =
        new zk::ui::Presets(*this, settings, this, AppFolder,
                            {[this](const QString& path) { return KeepCopyOfUnreadFile(path); },
                             [this](const QString& path) { return MayReplace(path); }});

    Popup5 = new QMenu(this);
    Popup5->setObjectName(QStringLiteral("Popup5"));
    Couper1 = Commands->item(Popup5, textTools_, TextCmd::Couper1);
    Copier1 = Commands->item(Popup5, textTools_, TextCmd::Copier1);
    Coller1 = Commands->item(Popup5, textTools_, TextCmd::Coller1);
    Annuler1 = Commands->item(Popup5, textTools_, TextCmd::Annuler1);
    ToutSelectionner1 = Commands->item(Popup5, textTools_, TextCmd::ToutSelectionner1);
    Commands->separator(Popup5, "N11");
    AperudansleNavigateurIntgr1 =
        Commands->item(Popup5, codeOutput_, OutputCmd::AperudansleNavigateurIntgr1);
    Prfrences1 = Commands->item(Popup5, preferences_, PrefsCmd::Prfrences1);
    Commands->separator(Popup5, "N2");
    Insreruneimage1 = Commands->item(Popup5, imagePanel_, ImageCmd::Insreruneimage1);
    CrerunLien1 = Commands->item(Popup5, textTools_, TextCmd::CrerunLien1);
    Commands->separator(Popup5, "N3");
    AideF11 = Commands->item(Popup5, this, Cmd::AideF11);

    Popup9 = new QMenu(this);
    Popup9->setObjectName(QStringLiteral("Popup9"));
    AfficherTray = Commands->item(Popup9, this, Cmd::AfficherTray);
    CacherTray = Commands->item(Popup9, this, Cmd::CacherTray);
    Commands->separator(Popup9, "Quitter1");
    QuitterTray = Commands->item(Popup9, this, Cmd::QuitterTray);
}

void TForm1::BuildToolbars() {
    using zk::platform::ToolStrip;
    // Each toolbar is its table: a button is made where its row stands, a gap where one is
    // written; what a strip cannot hold goes behind its chevron.
    const auto fill = [this](ToolStrip* strip, const ToolbarSlot* rows, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            if (rows[i].part == ToolbarSlot::Gap)
                strip->addGap(rows[i].id);
            else
                strip->addButton(MakeToolbarButton(strip, rows[i]));
        }
    };
    fill(static_cast<ToolStrip*>(Panel2), kTopToolbar, std::size(kTopToolbar));
    fill(static_cast<ToolStrip*>(Panel5), kCornerToolbar, std::size(kCornerToolbar));
    fill(static_cast<ToolStrip*>(Panel1), kSideToolbar, std::size(kSideToolbar));

    // What some buttons are besides a command.
    codeOutput_->ShareCopyAsImage(ToolButton("BoutCopieImage"));
    makeDropDown(ToolButton("BoutMisc"), textTools_->EffectsMenu());
    makeDropDown(ToolButton("BoutPredefini"), presets_->Menu());
    QToolButton* carac = ToolButton("BoutCarac");
    carac->setText(QStringLiteral("abc"));
    carac->setToolButtonStyle(Qt::ToolButtonTextOnly);
    carac->setFont(QFont(QStringLiteral("Arial"), 7));
    QPalette caracPalette = carac->palette();
    caracPalette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
    carac->setPalette(caracPalette);
}

QToolButton* TForm1::MakeToolbarButton(QWidget* strip, ToolbarSlot row) {
    switch (row.part) {
    case ToolbarSlot::Window:
        return Commands->button(strip, this, static_cast<Cmd>(row.id));
    case ToolbarSlot::Text:
        return Commands->button(strip, textTools_, static_cast<TextCmd>(row.id));
    case ToolbarSlot::Output:
        return Commands->button(strip, codeOutput_, static_cast<OutputCmd>(row.id));
    case ToolbarSlot::Prefs:
        return Commands->button(strip, preferences_, static_cast<PrefsCmd>(row.id));
    case ToolbarSlot::Image:
        return Commands->button(strip, imagePanel_, static_cast<ImageCmd>(row.id));
    case ToolbarSlot::Char:
        return Commands->button(strip, characterTable_, static_cast<CharCmd>(row.id));
    case ToolbarSlot::Style: // the style commands make their own buttons
        return styleCommands_->MakeButton(strip, static_cast<StyleCmd>(row.id));
    case ToolbarSlot::Gap:
        break;
    }
    return nullptr;
}

QToolButton* TForm1::ToolButton(const char* name) const {
    return findChild<QToolButton*>(QLatin1String(name));
}

void TForm1::BuildOverlayPanels() {
    // The parts made their panels with the editor; Tab reaches them after the toolbars,
    // the image panels first, like the other overlay panels.
    for (QWidget* panel :
         {imagePanel_->ListsPanel(), imagePanel_->ListPrompt(), preferences_->Panel()})
        zk::platform::moveToEndOfTabOrder(panel);
    BuildErrorBanner();
}

void TForm1::ShowNewBrowserView(QWebEngineView* view) {
    // The first browser view of a shown window has the toolkit make the window again for
    // GPU drawing, which takes the keyboard focus away from it; it is given back.
    const bool wasActive = isActiveWindow();
    view->show();
    // A window made again while maximised comes back the size of the screen but no longer
    // knows its own size: one kept maximised is maximised only now, once made again.
    if (std::exchange(maximiseWhenRemade_, false)) {
        QTimer::singleShot(0, this, [this] {
            if (!isMinimized())
                setWindowState(windowState() | Qt::WindowMaximized);
        });
    }
    if (wasActive) {
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !isActiveWindow())
                activateWindow();
        });
    }
}

void TForm1::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    codeOutput_->WindowPainted();
    if (std::exchange(activateWhenPainted_, false) && !isActiveWindow()) {
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !isMinimized() && !isActiveWindow() &&
                !zk::platform::syncActiveWindow(this))
                activateWindow();
        });
    }
}

void TForm1::BuildErrorBanner() {
    PanError = new QFrame(this);
    PanError->setObjectName(QStringLiteral("PanError"));
    PanError->setFrameShape(QFrame::Panel);
    PanError->setFrameShadow(QFrame::Raised);
    PanError->setAutoFillBackground(true);
    PanError->setGeometry(kParkLeft, kParkTop, 276, 116);
    PanError->hide();
    Bevel5 = new QFrame(PanError);
    Bevel5->setObjectName(QStringLiteral("Bevel5"));
    Bevel5->setFrameShape(QFrame::Box);
    Bevel5->setFrameShadow(QFrame::Sunken);
    Bevel5->setGeometry(6, 6, 264, 64);
    LabError = makeLabel(PanError, "LabError", QString(), 14, 14, 248, 48);
    LabError->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LabError->setWordWrap(true); // the face may be wider than the one the texts were made for
    BoutError = makePushButton(PanError, "BoutError", QStringLiteral("Ok"), 106, 80);
}

void TForm1::BuildTray() {
    Tray = new zk::platform::TrayIcon(zk::platform::appIcon(), QStringLiteral("ZelkoHTML"), Popup9,
                                      this);
    Tray->setObjectName(QStringLiteral("Tray"));
    if (Tray->available())
        Tray->show();
}

QWidget* TForm1::OverlayPanelWidget(OverlayPanel n) const {
    switch (n) {
    case OverlayPanel::CharacterTable:
        return characterTable_->Panel();
    case OverlayPanel::ImageLists:
        return imagePanel_->ListsPanel();
    case OverlayPanel::CodeView:
        return codeOutput_->CodeViewPanel();
    case OverlayPanel::Preferences:
        return preferences_->Panel();
    case OverlayPanel::None:
        break;
    }
    return nullptr;
}

QAction* TForm1::MenuItem(const QString& name) const {
    return findChild<QAction*>(name);
}

void TForm1::CheckGroupItem(const QString& letter, int first, int last, int chosen) {
    for (int i = first; i <= last; ++i) {
        if (QAction* item = MenuItem(letter + QString::number(i)))
            item->setChecked(i == chosen);
    }
}
