// The main window Form1: its regions and toolbars, the parts that own the commands and
// panels (text tools, code output, style commands, image lists, preferences, presets,
// character table), the state it keeps for the whole run and the window's own commands
// (help, tray, always on top). It lays the parts out and wires them.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "codegen/code_generator.h"
#include "platform/commands.h"
#include "platform/window_host.h"
#include "settings/options_file.h"
#include "settings/settings_file.h"
#include "texttools/text_effects.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolButton;
class QWebEngineView;

namespace zk::platform {
class PreviewPage;
class TrayIcon;
} // namespace zk::platform
namespace zk::shell {
class ShareSplitter;
} // namespace zk::shell
namespace zk::ui {
class CharacterTable;
class CodeOutput;
class Draft;
class ImageListPanel;
class PreferencesPanel;
class Presets;
class StatusBarClock;
class StyleCommands;
class TextTools;
} // namespace zk::ui

// One place on a toolbar: the command id of one of the parts, or a gap of id pixels.
struct ToolbarSlot final {
    enum Part { Gap, Window, Text, Output, Prefs, Image, Char, Style } part;
    int id;
};

class TForm1 final : public QWidget, public zk::platform::WindowHost {
    Q_OBJECT

public:
    // The window's own commands, one row each in its table (command_map.cpp), in this order.
    enum class Cmd {
        BoutTop,
        BoutPredefini,
        BoutHelp,
        AideF11,
        AfficherTray,
        CacherTray,
        QuitterTray,
        Count
    };
    // The row of command id in the window's table (command_map.cpp).
    static const zk::platform::Command<TForm1, Cmd>& CommandRow(Cmd id);

    // appFolder: the folder holding the Data tree, with or without a trailing "/"; empty
    // means the executable's folder. args: the command line after the program name.
    // deliveredFolder: the folder of the program's own Data tree (the help page, the name-day
    // file), when the Data tree is the user's own copy elsewhere; empty means appFolder.
    explicit TForm1(const QString& appFolder = {}, const QStringList& args = {},
                    const QString& deliveredFolder = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // ---- State kept for the whole run ----
    QString AppFolder;       // always ends with "/"
    QString DeliveredFolder; // the same, or the install folder of the delivered files
    zk::AppSettings settings;
    zk::NewOptions options; // the options kept beside the settings file
    zk::platform::OverlayPanel OpenPanel = zk::platform::OverlayPanel::None; // the one open
    bool ShowHint = true;      // tooltips of the window
    bool EndRequested = false; // the program ends when its event loop starts (or now)
    // Where start-up stopped: the last step done (19 when it ran to the end).
    int StartupStepsDone = 0;
    // The handler most recently run from the command map ("BoutFontGrasClick"...).
    QString LastCommand;

    // ---- Regions and parts ----
    // The editor where the user writes (Memo1): the start-up hooks and the benchmarks
    // type into it.
    QPlainTextEdit* Editor() const { return Memo1; }
    // The status bar (StatBar, its panels, Timer1) is a part of its own.
    zk::ui::StatusBarClock* statusBarClock() const { return clock_; }
    zk::ui::Draft* draft() const { return draft_; }
    // The preview pane, the copy and the code view are a part of their own.
    zk::ui::CodeOutput* codeOutput() const { return codeOutput_; }
    // The character table (Panel3) is a part of its own.
    zk::ui::CharacterTable* characterTable() const { return characterTable_; }
    // The text effects, insertions, text files and edit commands are a part of their own.
    zk::ui::TextTools* textTools() const { return textTools_; }
    // The preferences panel (Panel9, its tabs, swatches and signature preview) is a part of
    // its own.
    zk::ui::PreferencesPanel* preferences() const { return preferences_; }
    // The image list panel (Panel7), its list-name prompt Panel6 and its menu Popup8 are a
    // part of their own.
    zk::ui::ImageListPanel* imagePanel() const { return imagePanel_; }
    // The style, alignment, colour and effect buttons of the toolbars and the size and face
    // menus (Popup1, Popup6) are a part of their own.
    zk::ui::StyleCommands* styleCommands() const { return styleCommands_; }

    // ---- Start-up and shutdown (startup.cpp) ----
    void FormClose();
    // The window at the end of the start: shown, or behind the tray icon when the program
    // was started at log-on.
    void ShowAtStart();
    // Asks the program to end once its event loop runs (emits endRequested).
    void RequestEnd();
    void QuitterTrayClick();
    // Asked to end from outside the window (the signals TERM and HUP, the session manager's
    // request to save before the session ends): saves as a close does, then the program ends.
    void EndSession();
    void SaveSettings();
    // The settings and options files written as the close writes them, and nothing else
    // (the session manager's request to save the state, which ends nothing). False when a
    // file was written in part: the rest of a save is then not done.
    bool WriteSettingsFiles();
    QString SettingsPath() const;
    QString OptionsPath() const;
    // A file that was there but could not be read whole (a bad line, too large) is kept as
    // it was before anything is written over it: a copy beside it, named by the sentence
    // returned for the message (empty when no copy could be made).
    QString KeepCopyOfUnreadFile(const QString& path);
    // False while a file read in part has no copy kept: it is then not written over.
    bool MayReplace(const QString& path);
    QStringList UnkeptFiles;
    QString LastCloseError; // the failed save at close already shown, not shown twice

    // ---- What the window's parts ask of it (WindowHost) ----
    QWidget* hostWindow() override { return this; }
    void ShowError(const QString& message) override;
    void CloseOverlayPanels() override;
    void ToggleOverlayPanel(zk::platform::OverlayPanel n, const std::function<void()>& fill,
                            const std::function<void()>& closeAction) override;
    zk::platform::OverlayPanel OpenOverlayPanel() const override { return OpenPanel; }
    // The text tools' insertion (it also sets their UndoFromClipboard).
    void InsertAtCaret(const QString& opening, const QString& closing) override;
    void LaunchDocument(const QString& path, const QString& program) override;
    void ShowNewBrowserView(QWebEngineView* view) override;
    void HideToTray() override;
    zk::platform::CommandBuilder& commands() override { return *Commands; }
    // Builds the window's buttons and menu items from the tables (command_map.cpp) and
    // records the command run last in LastCommand.
    zk::platform::CommandBuilder* Commands = nullptr;

    // ---- Window, tray and messages (messages.cpp) ----
    void BoutErrorClick();
    QWidget* OverlayPanelWidget(zk::platform::OverlayPanel n) const;
    // Escape: the list-name prompt when it shows, else the open overlay panel, closes as its
    // "Annuler" would, applying nothing that was not confirmed; the editor gets the keys
    // back. False, the key left to the control, when neither is open.
    bool FormEscapeKeyDown();
    // Tells the character table the current face.
    void ApplyCharacterTableFont();
    void BoutTopClick();
    void ApplyAlwaysOnTop();
    bool IsTopmost() const;
    void TrayDblClick();
    void AfficherTrayClick();
    void CacherTrayClick();
    void Popup9Popup();
    bool TrayAvailable() const;
    // The message of the error banner while it shows; empty when it is hidden.
    QString ShownError() const;
    // Shows the window, restoring it when minimised, and makes it the foreground window.
    void ShowFromTray();
    void SetShowHint(bool on);

    // ---- Help and launching (help.cpp) ----
    void BoutHelpClick();
    void AideF11Click();
    QString HelpPagePath() const;

    // ---- Presets (presets.cpp) ----
    zk::ui::Presets* presets() const { return presets_; }

    // ---- Helpers ----
    // A menu item by name ("H1", "T12", "P3", "Copier1"...); null when there is none.
    QAction* MenuItem(const QString& name) const;
    // Checks item letter+chosen of the group letter+first..letter+last and clears the others.
    void CheckGroupItem(const QString& letter, int first, int last, int chosen);

signals:
    void endRequested();
    // The window was asked to raise by a second copy and did it (test and trace hook).
    void raisedByOtherCopy();

public slots:
    // A second copy was started: restore if minimised or hidden, raise, activate.
    void RaiseFromOtherCopy();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- Regions ----
    QWidget* Panel2 = nullptr; // top toolbar
    QWidget* Panel5 = nullptr; // corner
    QWidget* Panel1 = nullptr; // side toolbar
    QPlainTextEdit* Memo1 = nullptr;

    // ---- Menus (group items H1..H7, T0..T23, P1..P8 are found by name: MenuItem) ----
    QMenu* Popup5 = nullptr; // editors
    QMenu* Popup9 = nullptr; // tray

    QAction* Couper1 = nullptr;
    QAction* Copier1 = nullptr;
    QAction* Coller1 = nullptr;
    QAction* Annuler1 = nullptr;
    QAction* ToutSelectionner1 = nullptr;
    QAction* AperudansleNavigateurIntgr1 = nullptr;
    QAction* Prfrences1 = nullptr;
    QAction* Insreruneimage1 = nullptr;
    QAction* CrerunLien1 = nullptr;
    QAction* AideF11 = nullptr;

    QAction* AfficherTray = nullptr;
    QAction* CacherTray = nullptr;
    QAction* QuitterTray = nullptr;

    // ---- Overlay panels ----

    QFrame* PanError = nullptr; // error banner
    QFrame* Bevel5 = nullptr;
    QLabel* LabError = nullptr;
    QPushButton* BoutError = nullptr;

    zk::platform::TrayIcon* Tray = nullptr;

    void BuildWindow();
    void BuildMenus();
    // The toolbars from their tables (ToolbarSlot).
    void BuildToolbars();
    QToolButton* MakeToolbarButton(QWidget* strip, ToolbarSlot row);
    // A toolbar button by its name ("BoutTop"...).
    QToolButton* ToolButton(const char* name) const;
    void BuildOverlayPanels();
    void BuildErrorBanner();
    void BuildTray();
    void WireCommands(); // command_map.cpp
    // Puts the open overlay panel and the banner where they belong in the window as it is
    // now (they follow the editor and the preview as the window and the splitter change).
    void PlaceOpenPanels();
    // The window's size, maximised state and the editor's share of the height, from the
    // options and back.
    void RestoreWindowShape();
    void KeepWindowShape();
    void FormCreate(const QStringList& args);

    QHash<QObject*, void (zk::ui::PreferencesPanel::*)(Qt::MouseButton)> mouseUpHandlers_;
    zk::ui::PreferencesPanel* preferences_ = nullptr;
    zk::ui::Presets* presets_ = nullptr;
    zk::ui::StatusBarClock* clock_ = nullptr;
    zk::ui::Draft* draft_ = nullptr;
    zk::ui::CodeOutput* codeOutput_ = nullptr;
    zk::ui::CharacterTable* characterTable_ = nullptr;
    zk::ui::TextTools* textTools_ = nullptr;
    zk::ui::ImageListPanel* imagePanel_ = nullptr;
    zk::ui::StyleCommands* styleCommands_ = nullptr;
    zk::shell::ShareSplitter* splitter_ = nullptr;
    bool maximiseWhenRemade_ = false;  // kept maximised: once the browser pane is there
    bool activateWhenPainted_ = false; // brought back from the tray, not yet painted
};
