// The command map: the tables of the window's commands (toolbars, menus), from which its
// buttons and menu items are built, and the wiring of what is not a table row (group items,
// panel controls, the tray). Keyboard shortcuts belong to the context menus (see
// CommandBuilder::dispatchShortcut).
#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>

#include "codegen/ui/code_output.h"
#include "codegen/ui/style_commands.h"
#include "imagelists/ui/image_list_panel.h"
#include "platform/commands.h"
#include "platform/tray.h"
#include "shell/ui/preferences_panel.h"
#include "shell/ui/presets.h"

namespace {

using Row = zk::platform::Command<TForm1, TForm1::Cmd>;
using Cmd = TForm1::Cmd;

// Columns: id, name, caption, hint, icon, shortcut, checkable, handler.
constexpr Row kCommands[] = {
    // The corner's button.
    {Cmd::BoutTop, "BoutTop", nullptr, "Toujours visible", "top", nullptr, true,
     ZK_HANDLER(TForm1, BoutTopClick)},
    // The side toolbar's own buttons.
    {Cmd::BoutPredefini, "BoutPredefini", nullptr, "Prédéfinis", "predefinis", nullptr, false,
     nullptr, nullptr},
    {Cmd::BoutHelp, "BoutHelp", nullptr, "Aide - F1", "aide", nullptr, false,
     ZK_HANDLER(TForm1, BoutHelpClick)},
    // The editors' context menu (Popup5) and the tray's (Popup9).
    {Cmd::AideF11, "AideF11", "Ai&de", nullptr, nullptr, "F1", false,
     ZK_HANDLER(TForm1, AideF11Click)},
    {Cmd::AfficherTray, "AfficherTray", "&Afficher", nullptr, nullptr, nullptr, false,
     ZK_HANDLER(TForm1, AfficherTrayClick)},
    {Cmd::CacherTray, "CacherTray", "&Réduire", nullptr, nullptr, nullptr, false,
     ZK_HANDLER(TForm1, CacherTrayClick)},
    {Cmd::QuitterTray, "QuitterTray", "&Quitter...", nullptr, nullptr, nullptr, false,
     ZK_HANDLER(TForm1, QuitterTrayClick)},
};
static_assert(zk::platform::inIdOrder(kCommands));

} // namespace

const zk::platform::Command<TForm1, TForm1::Cmd>& TForm1::CommandRow(Cmd id) {
    return zk::platform::commandRow(kCommands, id);
}

void TForm1::WireCommands() {
    // The buttons and items of the tables are wired as they are built; here the rest.
    // Right button over six buttons: the preferences on a given tab
    using Prefs = zk::ui::PreferencesPanel;
    mouseUpHandlers_.insert(ToolButton("BoutPreferences"), &Prefs::BoutPreferencesMouseUp);
    mouseUpHandlers_.insert(ToolButton("BoutNavIntegre"), &Prefs::BoutNavIntegreMouseUp);
    mouseUpHandlers_.insert(ToolButton("BoutSign"), &Prefs::BoutSignMouseUp);
    mouseUpHandlers_.insert(ToolButton("BoutDegrade"), &Prefs::BoutDegradeMouseUp);
    mouseUpHandlers_.insert(ToolButton("BoutScroll"), &Prefs::BoutScrollMouseUp);
    mouseUpHandlers_.insert(ToolButton("BoutVague"), &Prefs::BoutVagueMouseUp);

    // The style commands wire their own menus; a loaded preset shows on their buttons and
    // menus, a chosen face in the character table
    connect(presets_, &zk::ui::Presets::presetLoaded, styleCommands_,
            &zk::ui::StyleCommands::ShowPresetFormatting);
    connect(styleCommands_, &zk::ui::StyleCommands::faceChanged, this,
            &TForm1::ApplyCharacterTableFont);

    // Context menus: their shortcuts work in the controls they belong to
    Commands->attachContextMenu(Memo1, Popup5);
    codeOutput_->ShareContextMenu(Popup5);

    // Tray menu and icon
    Commands->wire(Popup9, &QMenu::aboutToShow, this, ZK_HANDLER(TForm1, Popup9Popup));
    Commands->wire(Tray, &zk::platform::TrayIcon::doubleClicked, this,
                   ZK_HANDLER(TForm1, TrayDblClick));
    // Trays that speak StatusNotifier may never deliver the double-click: a click on the
    // icon brings a hidden window back too (and does nothing while it shows).
    Commands->wire(Tray, &zk::platform::TrayIcon::clicked, this, ZK_HANDLER(TForm1, TrayDblClick));

    // The error banner stays above the image panel's list-name prompt.
    connect(imagePanel_, &zk::ui::ImageListPanel::listPromptRaised, this, [this] {
        if (PanError->isVisible())
            PanError->raise();
    });

    // Controls of the overlay panels
    Commands->wire(BoutError, &QPushButton::clicked, this, ZK_HANDLER(TForm1, BoutErrorClick));

    // The preferences panel's own controls are wired by it; the window follows its choice
    // of tooltips, and the code is made and shown again in the options it confirms.
    connect(preferences_, &zk::ui::PreferencesPanel::hintsChosen, this, &TForm1::SetShowHint);
    connect(preferences_, &zk::ui::PreferencesPanel::codeOptionsChosen, codeOutput_,
            &zk::ui::CodeOutput::CodeChanged);

    // Tooltips, right buttons, link labels and shortcuts are watched here
    qApp->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!ShowHint && w && w->window() == this) {
            QToolTip::hideText();
            return true;
        }
        break;
    }
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->window() != this)
            break;
        if (Commands->dispatchShortcut(w, event, this))
            return true;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && FormEscapeKeyDown())
            return true;
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (auto handler = mouseUpHandlers_.value(watched)) {
            // The right button never presses the button itself; its release opens a tab.
            if (mouse->button() != Qt::RightButton || !static_cast<QWidget*>(watched)->isEnabled())
                break;
            if (event->type() == QEvent::MouseButtonRelease)
                (preferences_->*handler)(mouse->button());
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
