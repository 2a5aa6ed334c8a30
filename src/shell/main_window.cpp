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

// The gap between the editor and the preview, where the user drags the line between them.
constexpr int kSplitterHandle = 4;

// A button of a table placed at x, y.
QToolButton* place(QToolButton* b, int x, int y) {
    b->move(x, y);
    return b;
}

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
    BuildTopToolbar();
    BuildSideToolbar();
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

    Panel2 = makePanel(this, "Panel2", 0, 0, 512, 32);
    Panel2->setFixedHeight(32);
    Panel5 = makePanel(this, "Panel5", 512, 0, 32, 32);
    Panel5->setFixedSize(32, 32);
    Panel1 = makePanel(this, "Panel1", 512, 32, 32, 364);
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

void TForm1::BuildTopToolbar() {
    int x = 4;
    const int y = 4;
    auto next = [&x](int gap = 0) {
        const int at = x;
        x += 24 + gap;
        return at;
    };
    BoutNouveau = place(Commands->button(Panel2, textTools_, TextCmd::BoutNouveau), next(), y);
    BoutOuvrir = place(Commands->button(Panel2, textTools_, TextCmd::BoutOuvrir), next(), y);
    BoutSauver = place(Commands->button(Panel2, textTools_, TextCmd::BoutSauver), next(), y);
    BoutPreferences =
        place(Commands->button(Panel2, preferences_, PrefsCmd::BoutPreferences), next(8), y);
    BoutCouper = place(Commands->button(Panel2, textTools_, TextCmd::BoutCouper), next(), y);
    BoutCopier = place(Commands->button(Panel2, textTools_, TextCmd::BoutCopier), next(), y);
    BoutColler = place(Commands->button(Panel2, textTools_, TextCmd::BoutColler), next(), y);
    BoutUndo = place(Commands->button(Panel2, textTools_, TextCmd::BoutUndo), next(8), y);
    // The style commands' buttons: the part makes them, the window places them.
    using Style = zk::ui::StyleCommands::Cmd;
    auto style = [this](Style id) { return styleCommands_->MakeButton(Panel2, id); };
    place(style(Style::BoutFntName), next(), y);
    place(style(Style::BoutTaille), next(8), y);
    for (const Style id :
         {Style::BoutNormal, Style::BoutFontGras, Style::BoutFontItalique, Style::BoutFontSouligne,
          Style::BoutFontBarre, Style::BoutAlignGauche, Style::BoutAlignCentre,
          Style::BoutAlignDroite, Style::BoutFontcouleur, Style::BoutNoBal})
        place(style(id), next(), y);

    BoutTop = place(Commands->button(Panel5, this, Cmd::BoutTop), 4, 4);
}

void TForm1::BuildSideToolbar() {
    // Fifteen buttons fill the toolbar's height: no room is left between the groups.
    const int x = 4;
    int y = 2;
    auto next = [&y](int gap = 0) {
        const int at = y;
        y += 24 + gap;
        return at;
    };
    BoutNavIntegre =
        place(Commands->button(Panel1, codeOutput_, OutputCmd::BoutNavIntegre), x, next());
    BoutClipBoard =
        place(Commands->button(Panel1, codeOutput_, OutputCmd::BoutClipBoard), x, next());
    BoutCopieImage =
        place(Commands->button(Panel1, codeOutput_, OutputCmd::BoutCopieImage), x, next());
    codeOutput_->ShareCopyAsImage(BoutCopieImage);
    BoutImage = place(Commands->button(Panel1, imagePanel_, ImageCmd::BoutImage), x, next());
    BoutSound = place(Commands->button(Panel1, textTools_, TextCmd::BoutSound), x, next());
    BoutLien = place(Commands->button(Panel1, textTools_, TextCmd::BoutLien), x, next());
    BoutMisc = place(Commands->button(Panel1, textTools_, TextCmd::BoutMisc), x, next());
    makeDropDown(BoutMisc, textTools_->EffectsMenu());
    using Style = zk::ui::StyleCommands::Cmd;
    BoutSign = place(styleCommands_->MakeButton(Panel1, Style::BoutSign), x, next());
    BoutScroll = place(styleCommands_->MakeButton(Panel1, Style::BoutScroll), x, next());
    BoutVague = place(styleCommands_->MakeButton(Panel1, Style::BoutVague), x, next());
    BoutDegrade = place(styleCommands_->MakeButton(Panel1, Style::BoutDegrade), x, next());
    BoutCode = place(Commands->button(Panel1, codeOutput_, OutputCmd::BoutCode), x, next());
    BoutCarac = place(Commands->button(Panel1, characterTable_, CharCmd::BoutCarac), x, next());
    BoutCarac->setText(QStringLiteral("abc"));
    BoutCarac->setToolButtonStyle(Qt::ToolButtonTextOnly);
    BoutCarac->setFont(QFont(QStringLiteral("Arial"), 7));
    QPalette caracPalette = BoutCarac->palette();
    caracPalette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
    BoutCarac->setPalette(caracPalette);
    BoutPredefini = place(Commands->button(Panel1, this, Cmd::BoutPredefini), x, next());
    makeDropDown(BoutPredefini, presets_->Menu());
    BoutHelp = place(Commands->button(Panel1, this, Cmd::BoutHelp), x, next());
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
