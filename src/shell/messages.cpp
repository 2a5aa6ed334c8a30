// The window's own behaviour: the error banner, the overlay panels, the character table
// font, always-on-top, the tray icon and its menu.
#include "shell/main_window.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>

#include <utility>

#include "codegen/ui/code_output.h"
#include "core/text.h"
#include "imagelists/ui/image_list_panel.h"
#include "platform/sounds.h"
#include "platform/tray.h"
#include "platform/widget_kit.h"
#include "texttools/ui/character_table.h"
#include "texttools/ui/text_tools.h"

using zk::platform::kParkLeft;
using zk::platform::kParkTop;
using zk::platform::OverlayPanel;

namespace {

QRect rectIn(QWidget* window, QWidget* w) {
    return {w->mapTo(window, QPoint(0, 0)), w->size()};
}

// Half of what the room grew by: what keeps a panel made for the default size centred.
QPoint halfGrowth(const QRect& room, int defaultWidth, int defaultHeight) {
    return {(room.width() - defaultWidth) / 2, (room.height() - defaultHeight) / 2};
}

} // namespace

void TForm1::PlaceOpenPanels() {
    if (layout())
        layout()->activate();
    const QRect editor = rectIn(this, Memo1);
    if (QWidget* panel = OverlayPanelWidget(OpenPanel)) {
        switch (OpenPanel) {
        case OverlayPanel::CharacterTable: // over the middle of the editor
            panel->move(editor.topLeft() + QPoint(120, 40) + halfGrowth(editor, 512, 180));
            break;
        case OverlayPanel::ImageLists: // over the preview
            panel->move(rectIn(this, codeOutput_->Pane()).topLeft());
            break;
        case OverlayPanel::CodeView: // in place of the editor
        case OverlayPanel::Preferences:
            panel->setGeometry(editor);
            break;
        case OverlayPanel::None:
            break;
        }
    }
    if (!PanError->isHidden())
        PanError->move(QPoint(124, 156) +
                       halfGrowth(rect(), zk::kDefaultWindowWidth, zk::kDefaultWindowHeight));
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceOpenPanels();
}

void TForm1::ShowError(const QString& message) {
    Panel1->setEnabled(false);
    Panel2->setEnabled(false);
    QString shown = message;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    LabError->setText(shown);
    PanError->raise();
    PanError->show();
    PlaceOpenPanels();
    zk::platform::informationSound();
}

void TForm1::BoutErrorClick() {
    PanError->hide();
    PanError->move(kParkLeft, kParkTop);
    Panel1->setEnabled(true);
    Panel2->setEnabled(true);
}

void TForm1::CloseOverlayPanels() {
    if (OpenPanel == OverlayPanel::None)
        return;
    if (QWidget* panel = OverlayPanelWidget(OpenPanel)) {
        panel->hide();
        panel->move(kParkLeft, kParkTop);
    }
    OpenPanel = OverlayPanel::None;
}

bool TForm1::FormEscapeKeyDown() {
    if (imagePanel_->ListPrompt()->isVisible()) {
        Commands->run("BoutMessAnnuleClick", [this] { imagePanel_->BoutMessAnnuleClick(); });
        // Back to the list the prompt was about, or to the editor.
        if (imagePanel_->ListsPanel()->isVisible())
            imagePanel_->FocusList();
        else
            Memo1->setFocus();
        return true;
    }
    if (OpenPanel == OverlayPanel::None)
        return false;
    // Closed the way another panel's opening closes it: the preferences' controls are not
    // copied back, what acts at once (the gradient colours) stays.
    Commands->run("FormEscapeKeyDown", [this] { CloseOverlayPanels(); });
    Memo1->setFocus();
    return true;
}

void TForm1::ToggleOverlayPanel(OverlayPanel n, const std::function<void()>& fill,
                                const std::function<void()>& closeAction) {
    QWidget* panel = OverlayPanelWidget(n);
    if (!panel)
        return;
    if (panel->isVisible()) {
        closeAction();
        return;
    }
    CloseOverlayPanels();
    OpenPanel = n;
    if (fill)
        fill();
    PlaceOpenPanels();
    panel->raise();
    if (QWidget* prompt = imagePanel_->ListPrompt(); prompt->isVisible())
        prompt->raise(); // the list-name prompt stays above the panels
    if (PanError->isVisible())
        PanError->raise();
    panel->show();
}

void TForm1::InsertAtCaret(const QString& opening, const QString& closing) {
    textTools_->InsertAtCaret(opening, closing);
}

void TForm1::ApplyCharacterTableFont() {
    characterTable_->ApplyCharacterTableFont(QString::fromStdString(settings.fmt.FontFace));
}

void TForm1::BoutTopClick() {
    settings.AlwaysOnTop ^= 1;
    ApplyAlwaysOnTop();
}

void TForm1::ApplyAlwaysOnTop() {
    if (settings.AlwaysOnTop > 1)
        return;
    const bool on = settings.AlwaysOnTop == 1;
    // Changed in place: neither moved nor activated, and not hidden as a new flag set would be.
    const Qt::WindowFlags flags =
        on ? windowFlags() | Qt::WindowStaysOnTopHint : windowFlags() & ~Qt::WindowStaysOnTopHint;
    overrideWindowFlags(flags);
    if (QWindow* handle = windowHandle())
        handle->setFlags(flags);
}

bool TForm1::IsTopmost() const {
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

bool TForm1::TrayAvailable() const {
    return Tray && Tray->available();
}

QString TForm1::ShownError() const {
    return PanError->isVisible() ? LabError->text() : QString();
}

void TForm1::HideToTray() {
    if (TrayAvailable())
        hide();
    else
        showMinimized(); // no notification area: the task bar keeps it reachable
}

void TForm1::ShowFromTray() {
    // A window hidden while minimised is shown first, then restored: restoring a hidden
    // window would have the window system map it behind the toolkit's back, unpainted.
    show();
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    // The manager may take the activation while the window is still coming out of its
    // minimised state and leave it unfocused, and a window shown again soon after it was
    // hidden may get the focus without the toolkit making it active: both are put right
    // once the window paints.
    activateWhenPainted_ = true;
}

void TForm1::RaiseFromOtherCopy() {
    ShowFromTray();
    emit raisedByOtherCopy();
}

void TForm1::TrayDblClick() {
    if (!isVisible())
        ShowFromTray();
}

void TForm1::AfficherTrayClick() {
    TrayDblClick();
}

void TForm1::CacherTrayClick() {
    if (isVisible())
        HideToTray();
}

void TForm1::Popup9Popup() {
    AfficherTray->setEnabled(!isVisible());
    CacherTray->setEnabled(isVisible());
}

void TForm1::SetShowHint(bool on) {
    ShowHint = on;
    if (!on)
        QToolTip::hideText();
}

void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && TrayAvailable()) {
        // Minimising hides the window behind the tray icon. It stays minimised while
        // hidden; ShowFromTray restores it once it is shown again.
        QTimer::singleShot(0, this, [this] {
            if (isMinimized() && isVisible())
                hide();
        });
    }
}
