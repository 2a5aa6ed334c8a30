// Program entry: one copy per user, the main window, shown unless started at log-on.
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSessionManager>
#include <QTimer>
#include <QWebEngineView>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli.h"
#include "codegen/ui/code_output.h"
#include "core/app_folder.h"
#include "platform/dialogs.h"
#include "platform/end_signals.h"
#include "platform/html_view.h"
#include "platform/single_instance.h"
#include "shell/draft.h"
#include "shell/main_window.h"

namespace {

// Test and measurement hooks, read from the environment; none of them is set in normal use.
//   ZELKOHTML_TEST_DIALOGS=auto-accept  dialogs answer at once: the error box prints its
//                                       message on stderr, choosers are cancelled
//   ZELKOHTML_TRACE=1                   prints "zelkohtml: shown MS" at the window's first
//                                       paint, "zelkohtml: raised" when a second copy
//                                       raised it, "zelkohtml: preview MS" when the preview
//                                       page has loaded (MS: milliseconds since the epoch),
//                                       "zelkohtml: moved X Y" when the window has moved
//   ZELKOHTML_TEST_PREVIEW=TEXT         once shown, types TEXT in the editor and presses F12
//   ZELKOHTML_TEST_KEY=KEY              once shown, presses KEY ("F1"...) in the editor
//   ZELKOHTML_TEST_PICTURE=TEXT         once shown, puts TEXT in the editor and copies the
//                                       preview as an image; "zelkohtml: pictured" follows
//   ZELKOHTML_TEST_TYPE=TEXT            once shown, types TEXT in the editor key by key;
//                                       with the trace, "zelkohtml: draft written" follows
//                                       each write of the draft
//   ZELKOHTML_DRAFT_DELAY_MS=MS         the draft is written MS after the last change
// With the trace, "zelkohtml: editor TEXT" at the first paint gives what the editor holds
// (line ends as "|") and "zelkohtml: banner TEXT" what the error banner shows.

class AutoDialogs final : public zk::platform::Dialogs {
public:
    std::optional<QColor> chooseColor(QWidget*, const QColor&) override { return std::nullopt; }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&,
                         QString*) override {
        return {};
    }
    bool confirmReplace(QWidget*, const QString&) override { return false; }
    void runtimeError(QWidget*, const QString& message) override {
        std::fprintf(stderr, "zelkohtml: error box: %s\n", qPrintable(message));
        std::fflush(stderr);
    }
};

void trace(const char* what, bool withTime = true) {
    if (withTime)
        std::fprintf(stderr, "zelkohtml: %s %lld\n", what,
                     static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
    else
        std::fprintf(stderr, "zelkohtml: %s\n", what);
    std::fflush(stderr);
}

// The hooks run at the window's first paint, and the trace of its moves.
class FirstPaint final : public QObject {
public:
    explicit FirstPaint(TForm1* form) : QObject(form), form_(form) {
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != form_)
            return false;
        if (event->type() == QEvent::Move && qEnvironmentVariableIsSet("ZELKOHTML_TRACE"))
            trace(
                QStringLiteral("moved %1 %2").arg(form_->x()).arg(form_->y()).toUtf8().constData(),
                false);
        if (event->type() == QEvent::Paint && !std::exchange(painted_, true)) {
            if (qEnvironmentVariableIsSet("ZELKOHTML_TRACE")) {
                trace("shown");
                const auto oneLine = [](QString text) {
                    return text.replace(QLatin1Char('\n'), QLatin1Char('|')).toUtf8();
                };
                const QByteArray editor = "editor " + oneLine(form_->Editor()->toPlainText());
                trace(editor.constData(), false);
                const QByteArray banner = "banner " + oneLine(form_->ShownError());
                trace(banner.constData(), false);
            }
            if (qEnvironmentVariableIsSet("ZELKOHTML_TEST_TYPE"))
                QTimer::singleShot(0, form_, [form = form_] { type(form); });
            if (qEnvironmentVariableIsSet("ZELKOHTML_TEST_PREVIEW"))
                QTimer::singleShot(0, form_, [form = form_] { pressPreview(form); });
            if (qEnvironmentVariableIsSet("ZELKOHTML_TEST_KEY"))
                QTimer::singleShot(0, form_, [form = form_] { pressKey(form); });
            if (qEnvironmentVariableIsSet("ZELKOHTML_TEST_PICTURE"))
                QTimer::singleShot(0, form_, [form = form_] { copyPicture(form); });
        }
        return false;
    }

private:
    static void pressKey(TForm1* form) {
        const QKeySequence key(qEnvironmentVariable("ZELKOHTML_TEST_KEY"));
        if (key.isEmpty())
            return;
        form->Editor()->setFocus();
        QKeyEvent press(QEvent::KeyPress, key[0].key(), key[0].keyboardModifiers());
        QCoreApplication::sendEvent(form->Editor(), &press);
    }

    static void type(TForm1* form) {
        QObject::connect(form->draft(), &zk::ui::Draft::written, form, [] {
            if (qEnvironmentVariableIsSet("ZELKOHTML_TRACE"))
                trace("draft written", false);
        });
        form->Editor()->setFocus();
        for (const char32_t c : qEnvironmentVariable("ZELKOHTML_TEST_TYPE").toUcs4()) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUcs4(&c, 1));
            QCoreApplication::sendEvent(form->Editor(), &press);
        }
    }

    static void copyPicture(TForm1* form) {
        form->Editor()->setPlainText(qEnvironmentVariable("ZELKOHTML_TEST_PICTURE"));
        QObject::connect(form->codeOutput(), &zk::ui::CodeOutput::pictureDone, form, [](bool ok) {
            if (qEnvironmentVariableIsSet("ZELKOHTML_TRACE"))
                trace(ok ? "pictured" : "not pictured", false);
        });
        form->MenuItem(QStringLiteral("CopiercommeImage1"))->trigger();
    }

    static void pressPreview(TForm1* form) {
        form->Editor()->setPlainText(qEnvironmentVariable("ZELKOHTML_TEST_PREVIEW"));
        form->Editor()->setFocus();
        QObject::connect(form->codeOutput()->EnsureWebB(), &QWebEngineView::loadFinished, form,
                         [](bool) {
                             if (qEnvironmentVariableIsSet("ZELKOHTML_TRACE"))
                                 trace("preview");
                         });
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
        QCoreApplication::sendEvent(form->Editor(), &press);
    }

    TForm1* form_ = nullptr;
    bool painted_ = false;
};

} // namespace

int main(int argc, char** argv) {
    // --help and --version are answered before anything needs a display.
    std::string info;
    if (const auto status =
            zk::windowProgramInfo(std::vector<std::string>(argv + 1, argv + argc), info)) {
        std::fputs(info.c_str(), stdout);
        return std::fflush(stdout) == 0 ? *status : zk::kExitFailure;
    }

    zk::platform::configureWebEngineForRoot();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zelkohtml"));
    QApplication::setApplicationDisplayName(QStringLiteral(" ZelkoHTML"));

    zk::platform::loadToolkitTranslations();
    AutoDialogs autoDialogs;
    if (qEnvironmentVariable("ZELKOHTML_TEST_DIALOGS") == QLatin1String("auto-accept"))
        zk::platform::setDialogs(&autoDialogs);

    // A second copy asks the first to show its window and ends at once, saving nothing.
    zk::platform::SingleInstance guard(QStringLiteral(" ZelkoHTML"));
    if (!guard.isPrimary())
        return 0;

    // The executable's folder, or the user's own Data tree when the program is installed:
    // an installed copy never writes into its install folder.
    const zk::AppFolderChoice folder = zk::prepareAppFolder(
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
    const QStringList args = app.arguments().mid(1);
    TForm1 form(QFile::decodeName(folder.folder.c_str()), args,
                QFile::decodeName(folder.deliveredFolder.c_str()));
    // A start so slow that a later copy took the key over gives way to that copy.
    if (!guard.holdsKey())
        return 0;
    if (form.EndRequested)
        return 0; // asked during start-up; the settings were written by the close
    QObject::connect(&form, &TForm1::endRequested, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QObject::connect(&guard, &zk::platform::SingleInstance::raiseRequested, &form,
                     &TForm1::RaiseFromOtherCopy);
    if (qEnvironmentVariableIsSet("ZELKOHTML_TRACE"))
        QObject::connect(&form, &TForm1::raisedByOtherCopy, [] { trace("raised", false); });
    new FirstPaint(&form);

    // Ended by the system rather than by the user: the settings are saved as a close saves
    // them. The session manager's request to save its state ends nothing.
    zk::platform::EndSignals endSignals;
    QObject::connect(&endSignals, &zk::platform::EndSignals::endRequested, &form,
                     &TForm1::EndSession);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                     [&form](QSessionManager&) { form.EndSession(); });
    QObject::connect(&app, &QGuiApplication::saveStateRequest, &form,
                     [&form](QSessionManager&) { form.WriteSettingsFiles(); });

    form.ShowAtStart();
    return app.exec();
}
