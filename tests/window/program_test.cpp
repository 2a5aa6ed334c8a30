// The real program, started as a user starts it: a copy of the executable in a temporary
// folder (its own folder is the application folder).
#include <QPlainTextEdit>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>

#include "platform/clipboard.h"
#include "window_test_support.h"
#include "x11_support.h"

using zktest::AppFolder;

namespace {

// One copy of the program with its own environment.
class Program final {
public:
    explicit Program(const AppFolder& folder, const QString& runtime) {
        exe_ = folder.file(QStringLiteral("zelkohtml"));
        QFile::copy(QStringLiteral(ZK_EXECUTABLE), exe_);
        QFile::setPermissions(exe_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), runtime); // the single-instance socket lives here
        env.insert(QStringLiteral("ZELKOHTML_TRACE"), QStringLiteral("1"));
        env.insert(QStringLiteral("ZELKOHTML_TEST_DIALOGS"), QStringLiteral("auto-accept"));
        process_.setProcessEnvironment(env);
        process_.setWorkingDirectory(folder.path());
        process_.setProgram(exe_);
    }
    ~Program() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(5000))
                process_.kill();
            process_.waitForFinished(5000);
        }
    }
    void start(const QStringList& args = {}) {
        process_.setArguments(args);
        process_.start();
        QVERIFY(process_.waitForStarted(10000));
    }
    bool waitForTrace(const QByteArray& line, int timeoutMs = 30000) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            err_ += process_.readAllStandardError();
            if (err_.contains("zelkohtml: " + line))
                return true;
            if (process_.state() == QProcess::NotRunning)
                break;
            process_.waitForReadyRead(100);
        }
        err_ += process_.readAllStandardError();
        return err_.contains("zelkohtml: " + line);
    }
    bool finish(int timeoutMs = 30000) {
        const bool done = process_.waitForFinished(timeoutMs);
        err_ += process_.readAllStandardError();
        return done;
    }
    QProcess& process() { return process_; }
    QByteArray errors() const { return err_; }

private:
    QString exe_;
    QProcess process_;
    QByteArray err_;
};

using namespace zktest::x11;

// The window on screen of the process pid (its _NET_WM_PID), or 0 while it has none.
xcb_window_t shownWindowOf(qint64 pid) {
    xcb_connection_t* c = connection();
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, rootWindow()), nullptr));
    if (!tree)
        return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (ownerOf(children[i]) == pid && viewable(children[i]))
            return children[i];
    }
    return 0;
}

// Moves a window of another program, as a user drags it (no window manager here).
void moveWindow(xcb_window_t w, int x, int y) {
    const uint32_t position[] = {static_cast<uint32_t>(x), static_cast<uint32_t>(y)};
    xcb_configure_window(connection(), w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
    xcb_flush(connection());
}

// Asks a window of another program to close, as a window manager's close button does.
void askToClose(xcb_window_t w) {
    sendClientMessage(w, XCB_EVENT_MASK_NO_EVENT, w, "WM_PROTOCOLS", atom("WM_DELETE_WINDOW"),
                      XCB_CURRENT_TIME);
}

// The program's window asked to close until the program ends; asked again each time, as a
// request may reach a window made anew meanwhile. False when it has not ended.
bool closeUntilEnded(Program& program) {
    return QTest::qWaitFor(
        [&] {
            if (const xcb_window_t window = shownWindowOf(program.process().processId()))
                askToClose(window);
            return program.finish(500);
        },
        zktest::kWindowSystemTimeoutMs);
}

} // namespace

class ProgramTest final : public QObject {
    Q_OBJECT

private:
    QTemporaryDir runtime; // shared by the copies of one test, so they see each other

private slots:
    void firstStartInAnEmptyFolderEnds() {
        AppFolder folder(false);
        Program program(folder, runtime.path());
        program.start();
        QVERIFY(program.finish());
        QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process().exitCode(), 0);
        for (const char* f : zktest::kDataFolders)
            QVERIFY2(QFileInfo(folder.file(QLatin1String(f))).isDir(), f);
        QCOMPARE(folder.settingsLines().size(), 59);
        QVERIFY(!program.errors().contains("zelkohtml: shown"));
    }

    void secondCopyRaisesTheFirstAndSavesNothing() {
        AppFolder first;
        Program one(first, runtime.path());
        one.start();
        QVERIFY2(one.waitForTrace("shown"), one.errors().constData());

        AppFolder second(false);
        Program two(second, runtime.path());
        two.start({second.file(QStringLiteral("document.txt"))});
        QVERIFY(two.finish(15000));
        QCOMPARE(two.process().exitCode(), 0);
        QVERIFY(!QFileInfo::exists(second.file(QStringLiteral("Data")))); // created nothing
        QVERIFY(one.waitForTrace("raised", 10000));
        QVERIFY(!QFileInfo::exists(first.settingsPath())); // the first copy has not closed
        QCOMPARE(one.process().state(), QProcess::Running);
    }

    // A named pipe as the settings file: before, the start waited for a writer for ever and
    // every later start gave way to that hung copy without a word.
    void namedPipeAsSettingsFileHangsNothing() {
        AppFolder folder;
        QCOMPARE(::mkfifo(QFile::encodeName(folder.settingsPath()).constData(), 0644), 0);
        Program one(folder, runtime.path());
        one.start();
        QVERIFY2(one.waitForTrace("shown"), one.errors().constData());
        AppFolder other;
        Program two(other, runtime.path());
        two.start();
        QVERIFY(two.finish(30000));
        QCOMPARE(two.process().exitCode(), 0);
        QVERIFY2(one.waitForTrace("raised"), one.errors().constData());
    }

    void badSettingsLineShowsTheErrorBoxAndTheWindow() {
        AppFolder folder;
        folder.writeSettings({{10, "x"}});
        Program program(folder, runtime.path());
        program.start();
        QVERIFY2(program.waitForTrace("shown"), program.errors().constData());
        QVERIFY2(
            program.errors().contains("zelkohtml: error box: " +
                                      QStringLiteral("Valeur numérique invalide dans le fichier %1")
                                          .arg(folder.settingsPath())
                                          .toUtf8()),
            program.errors().constData());
    }

    // Ended by the system rather than closed: the settings changed since the start are saved
    // as a close saves them, and the program ends at once.
    void endSignalSavesTheSettings_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("TERM") << int(SIGTERM);
        QTest::newRow("HUP") << int(SIGHUP);
    }

    void endSignalSavesTheSettings() {
        QFETCH(int, signal);
        QVERIFY2(connection(), "an X11 display is needed");
        AppFolder folder; // a fresh Data tree: no settings file yet
        Program program(folder, runtime.path());
        program.start();
        QVERIFY2(program.waitForTrace("shown"), program.errors().constData());
        const qint64 pid = program.process().processId();
        // The user moves the window: its position is a setting written at the end. The
        // window may be made anew once its browser pane comes: moved until it has moved.
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         if (const xcb_window_t window = shownWindowOf(pid))
                             moveWindow(window, 301, 251);
                         return program.waitForTrace("moved 301 251", 500);
                     },
                     zktest::kWindowSystemTimeoutMs),
                 program.errors().constData());
        QVERIFY(!QFileInfo::exists(folder.settingsPath()));

        QCOMPARE(::kill(static_cast<pid_t>(pid), signal), 0);
        QVERIFY(program.finish());
        QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process().exitCode(), 0);
        const QList<QByteArray> lines = folder.settingsLines();
        QCOMPARE(lines.size(), 59);
        QCOMPARE(lines.at(1), QByteArray("301\r"));
        QCOMPARE(lines.at(2), QByteArray("251\r"));
        QCOMPARE(lines.at(0), QFile::encodeName(folder.path()) + '\r');
    }

    // Killed after typing, the program gives the text back at its next start, with the
    // banner saying so; a normal close then removes the draft, and the next start is a
    // normal one.
    void typedTextSurvivesAKill() {
        QVERIFY2(connection(), "an X11 display is needed");
        AppFolder folder;
        const QString draft = folder.file(QStringLiteral("Data/Temp/Brouillon.txt"));
        const QString typed = QStringLiteral("Bonjour \u00e9t\u00e9 \U0001F600");
        const auto withEnv = [](Program& program, const QString& name, const QString& value) {
            QProcessEnvironment env = program.process().processEnvironment();
            env.insert(name, value);
            program.process().setProcessEnvironment(env);
        };
        {
            Program program(folder, runtime.path());
            withEnv(program, QStringLiteral("ZELKOHTML_DRAFT_DELAY_MS"), QStringLiteral("50"));
            withEnv(program, QStringLiteral("ZELKOHTML_TEST_TYPE"), typed);
            program.start();
            QVERIFY2(program.waitForTrace("draft written"), program.errors().constData());
            QCOMPARE(zktest::readFile(draft), typed.toUtf8());
            QCOMPARE(::kill(static_cast<pid_t>(program.process().processId()), SIGKILL), 0);
            QVERIFY(program.finish());
            QCOMPARE(program.process().exitStatus(), QProcess::CrashExit);
        }
        {
            Program program(folder, runtime.path());
            program.start();
            QVERIFY2(program.waitForTrace(QStringLiteral("banner |Brouillon récupéré").toUtf8()),
                     program.errors().constData());
            QVERIFY2(program.errors().contains("zelkohtml: editor " + typed.toUtf8() + "\n"),
                     program.errors().constData());
            QVERIFY2(closeUntilEnded(program), program.errors().constData());
            QCOMPARE(program.process().exitCode(), 0);
            QVERIFY(!QFileInfo::exists(draft));
        }
        {
            Program program(folder, runtime.path());
            program.start();
            QVERIFY2(program.waitForTrace("banner "), program.errors().constData());
            QVERIFY2(program.errors().contains("zelkohtml: editor \nzelkohtml: banner \n"),
                     program.errors().constData());
        }
    }

    // The picture of the preview is drawn by a view of its own that is never a window:
    // closing the main window still ends the program, and saves the settings.
    void closingAfterAPictureEnds() {
        QVERIFY2(connection(), "an X11 display is needed");
        AppFolder folder;
        Program program(folder, runtime.path());
        QProcessEnvironment env = program.process().processEnvironment();
        env.insert(QStringLiteral("ZELKOHTML_TEST_PICTURE"), QStringLiteral("Bonjour"));
        program.process().setProcessEnvironment(env);
        program.start();
        QVERIFY2(program.waitForTrace("pictured"), program.errors().constData());
        QVERIFY2(closeUntilEnded(program), program.errors().constData());
        QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process().exitCode(), 0);
        QCOMPARE(folder.settingsLines().size(), 59);
    }

    // --help and --version answer without a display, as zelkohtml-gen does, and start
    // nothing.
    void informationWithoutDisplay_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("firstLine");
        QTest::newRow("--help") << QStringLiteral("--help")
                                << QByteArray("Usage: zelkohtml [FILE]");
        QTest::newRow("-h") << QStringLiteral("-h") << QByteArray("Usage: zelkohtml [FILE]");
        QTest::newRow("--version")
            << QStringLiteral("--version") << QByteArray("zelkohtml (ZelkoHTML) ");
    }

    void informationWithoutDisplay() {
        QFETCH(QString, option);
        QFETCH(QByteArray, firstLine);
        AppFolder folder(false);
        Program program(folder, runtime.path());
        QProcessEnvironment env = program.process().processEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"})
            env.remove(QLatin1String(name));
        program.process().setProcessEnvironment(env);
        program.start({option});
        QVERIFY(program.finish());
        QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process().exitCode(), 0);
        const QByteArray out = program.process().readAllStandardOutput();
        QVERIFY2(out.startsWith(firstLine), out.constData());
        QVERIFY(out.endsWith('\n'));
        QVERIFY2(program.errors().isEmpty(), program.errors().constData());
        QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("Data")))); // nothing started
    }

    void clipboardOwnedByAnotherProgram() {
        // Another program holds the clipboard: the window reads it and replaces it.
        QProcess owner;
        owner.setProgram(QCoreApplication::applicationFilePath());
        owner.setArguments({QStringLiteral("--own-clipboard"), QStringLiteral("ailleurs")});
        owner.start();
        QVERIFY(owner.waitForStarted(10000));
        QVERIFY(owner.waitForReadyRead(20000));
        QTRY_COMPARE(zk::platform::clipboardText(), QStringLiteral("ailleurs"));
        AppFolder folder;
        auto form = zktest::openWindow(folder);
        zktest::editor(*form)->setPlainText(QStringLiteral("ici"));
        form->settings.fmt.IgnoreTextTags = 1;
        form->codeOutput()->BoutClipBoardClick();
        QCOMPARE(zk::platform::clipboardText(), QStringLiteral("ici"));
        owner.kill();
        owner.waitForFinished(5000);
        // Its owner gone, the clipboard still answers.
        QCOMPARE(zk::platform::clipboardText(), QStringLiteral("ici"));
    }
};

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--own-clipboard") == 0) {
        // A stand-in for another program: takes the clipboard and keeps it until killed.
        QApplication app(argc, argv);
        zk::platform::setClipboardText(QString::fromUtf8(argv[2]));
        std::printf("owning\n");
        std::fflush(stdout);
        return app.exec();
    }
    ProgramTest test;
    return zktest::runWindowTests(&test, argc, argv);
}

#include "program_test.moc"
