// Start-up from the Data tree and the settings file, and the save at the end.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <sys/stat.h>

#include "codegen/ui/code_output.h"
#include "codegen/ui/style_commands.h"
#include "platform/autostart.h"
#include "platform/tray.h"
#include "shell/draft.h"
#include "window_test_support.h"

using zktest::AppFolder;

namespace {

// Drives the main window through start-up and shutdown against a throwaway application folder.
// Each test builds an AppFolder, seeds its settings, options, draft or preview files, opens a
// TForm1 with zktest::openWindow, then checks the controls, StartupStepsDone, the error banner and
// the messages recorded by the fake dialogs. Writing happens when a form is closed or destroyed,
// so many tests end one form in an inner scope before reading the files or opening a second form
// on the same folder. writeSettings takes 1-based line numbers, while settingsLines and split
// results are 0-based lists. For example, key 2 comes back as lines[1].
QString invalidNumber(const QString& file) {
    // The expected text is compared exactly with what the program reports, so any change to the
    // program's wording must be copied here.
    return QStringLiteral("Valeur numérique invalide dans le fichier %1 : une de ses lignes "
                          "n'est pas un nombre.")
        .arg(file);
}

// Walks the menu items letter+first to letter+last, bounds included, and stops at the first
// checked one. For example, ("T", 0, 23) looks at T0 to T23, and a range with first greater than
// last returns false at once.
bool anyChecked(TForm1* f, const QString& letter, int first, int last) {
    for (int i = first; i <= last; ++i)
        if (f->MenuItem(letter + QString::number(i))->isChecked())
            return true;
    return false;
}

} // namespace

// Qt Test runs each private slot below as one test function in order, calling init before every
// one of them.
class StartupTest final : public QObject {
    Q_OBJECT

private slots:
    // Replaces the recorded dialogs with a fresh FakeDialogs so that no test sees errors left by
    // the one before.
    void init() { zktest::dialogs() = zktest::FakeDialogs(); }

    // With no settings file, all 19 start-up steps run and the window uses the built-in values.
    // (236, 164) is the position that the error tests below expect whenever no position was
    // applied.
    void noSettingsFileKeepsTheDefaults() {
        AppFolder folder;
        auto form = zktest::openWindow(folder, false);
        // 19 is the count of a start-up that ran to its end. The bad-line test stops at 6.
        QCOMPARE(form->StartupStepsDone, 19);
        QVERIFY(!form->EndRequested);
        QVERIFY(!zktest::errorBanner(*form)->isVisible());
        QCOMPARE(form->pos(), QPoint(236, 164));
        QVERIFY(form->ShowHint);
        QCOMPARE(int(form->settings.PreviewInProgram), 1);
        QCOMPARE(int(form->settings.fmt.SignatureSizeIndex), 6);
        QVERIFY(form->MenuItem(QStringLiteral("T0"))->isChecked());
        QCOMPARE(form->settings.fmt.FontFace, std::string("Abadi MT Condensed"));
        QVERIFY(form->MenuItem(QStringLiteral("H6"))->isChecked());
        QVERIFY(form->MenuItem(QStringLiteral("P1"))->isChecked());
        QVERIFY(form->findChild<QToolButton*>(QStringLiteral("BoutAlignGauche"))->isChecked());
        QVERIFY(!zktest::named<QToolButton>(*form, "BoutTop")->isChecked());
        QCOMPARE(form->settings.LastFolder, folder.path().toStdString());
        QVERIFY(form->findChild<QLabel*>(QStringLiteral("CH223")));
        QVERIFY(zktest::dialogs().errors.isEmpty());
    }

    void settingsAreKeptToTheNextStart() {
        AppFolder folder;
        {
            auto form = zktest::openWindow(folder);
            QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutFontGras")),
                              Qt::LeftButton);
            QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutFontBarre")),
                              Qt::LeftButton);
            QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutAlignDroite")),
                              Qt::LeftButton);
            QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutDegrade")),
                              Qt::LeftButton);
            QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutNoBal")),
                              Qt::LeftButton);
            QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutTop"), Qt::LeftButton);
            form->MenuItem(QStringLiteral("H3"))->trigger();
            form->MenuItem(QStringLiteral("T1"))->trigger();
            form->move(300, 200);
            // QTRY_COMPARE polls until the position reads back, so a move that the window system
            // applies later still passes.
            QTRY_COMPARE(form->pos(), QPoint(300, 200));
            // Closing is what writes the settings file that is checked next.
            form->close();
            QVERIFY(!form->isVisible());
        }
        const QList<QByteArray> lines = folder.settingsLines();
        // The saved file has exactly 59 lines, each ending in a carriage return before its line
        // feed.
        QCOMPARE(lines.size(), 59);
        for (const QByteArray& line : lines)
            QVERIFY(line.endsWith('\r'));
        // lines[1] and lines[2] are the second and third lines. These are keys 2 and 3 in
        // writeSettings, which hold the window position.
        QCOMPARE(lines[1], QByteArray("300\r"));
        QCOMPARE(lines[2], QByteArray("200\r"));

        auto form = zktest::openWindow(folder);
        QCOMPARE(form->pos(), QPoint(300, 200));
        QVERIFY(form->findChild<QToolButton*>(QStringLiteral("BoutFontGras"))->isChecked());
        QVERIFY(!form->findChild<QToolButton*>(QStringLiteral("BoutFontItalique"))->isChecked());
        QVERIFY(form->findChild<QToolButton*>(QStringLiteral("BoutFontBarre"))->isChecked());
        QCOMPARE(int(form->settings.fmt.StrikeOut), 8);
        QVERIFY(form->findChild<QToolButton*>(QStringLiteral("BoutAlignDroite"))->isChecked());
        QVERIFY(!form->findChild<QToolButton*>(QStringLiteral("BoutAlignGauche"))->isChecked());
        QVERIFY(form->findChild<QToolButton*>(QStringLiteral("BoutDegrade"))->isChecked());
        QVERIFY(form->findChild<QToolButton*>(QStringLiteral("BoutNoBal"))->isChecked());
        QVERIFY(zktest::named<QToolButton>(*form, "BoutTop")->isChecked());
        QVERIFY(form->IsTopmost());
        QVERIFY(form->MenuItem(QStringLiteral("H3"))->isChecked());
        QVERIFY(!form->MenuItem(QStringLiteral("H6"))->isChecked());
        QVERIFY(form->MenuItem(QStringLiteral("T1"))->isChecked());
        QCOMPARE(form->settings.fmt.FontFace, std::string("Arial"));
        QCOMPARE(form->findChild<QWidget*>(QStringLiteral("Panel3"))->font().family(),
                 QStringLiteral("Arial"));
        // The saved state reaches the code (with the text tags back on).
        QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutNoBal")),
                          Qt::LeftButton);
        zktest::editor(*form)->setPlainText(QStringLiteral("x"));
        form->codeOutput()->BoutClipBoardClick();
        // Bold and strike-out may be nested in either order, so both nestings are accepted.
        QVERIFY(form->codeOutput()->GeneratedCode().find("face=\"Arial\"") != std::string::npos);
        QVERIFY(form->codeOutput()->GeneratedCode().find("<b><s>") != std::string::npos ||
                form->codeOutput()->GeneratedCode().find("<s><b>") != std::string::npos);
    }

    void valuesReadFromTheFile() {
        // Each case sets a few numbered settings lines and checks the window through a lambda.
        struct Case {
            const char* what;
            QMap<int, QByteArray> lines;
            // QVERIFY inside the lambda returns only from the lambda, so a failure there does not
            // stop the loop. The check that follows the call reports which case failed.
            std::function<void(TForm1*)> check;
        };
        const Case cases[] = {
            {"always-on-top 2 leaves the window alone",
             {{19, "2"}},
             [](TForm1* f) {
                 QVERIFY(!zktest::named<QToolButton>(*f, "BoutTop")->isChecked());
                 QVERIFY(!f->IsTopmost());
             }},
            {"always-on-top 1",
             {{19, "1"}},
             [](TForm1* f) {
                 QVERIFY(zktest::named<QToolButton>(*f, "BoutTop")->isChecked());
                 QVERIFY(f->IsTopmost());
             }},
            {"face index 30 checks nothing",
             {{4, "30"}},
             [](TForm1* f) {
                 QVERIFY(!anyChecked(f, QStringLiteral("T"), 0, 23));
                 // An out-of-range index leaves no item checked and gives "Verdana", not the
                 // default face of the no-file run.
                 QCOMPARE(f->settings.fmt.FontFace, std::string("Verdana"));
             }},
            {"size index 0 checks nothing",
             {{5, "0"}},
             [](TForm1* f) { QVERIFY(!anyChecked(f, QStringLiteral("H"), 1, 7)); }},
            {"preset 7 checks P8",
             {{18, "7"}},
             [](TForm1* f) { QVERIFY(f->MenuItem(QStringLiteral("P8"))->isChecked()); }},
            {"tooltips off", {{30, "0"}}, [](TForm1* f) { QVERIFY(!f->ShowHint); }},
            {"position",
             {{2, "-20"}, {3, "40"}},
             [](TForm1* f) { QCOMPARE(f->pos(), QPoint(-20, 40)); }},
            {"styles and effects",
             {{6, "1"}, {7, "2"}, {20, "1"}, {21, "1"}, {22, "1"}, {17, "1"}},
             [](TForm1* f) {
                 QVERIFY(f->findChild<QToolButton*>(QStringLiteral("BoutFontGras"))->isChecked());
                 QVERIFY(
                     f->findChild<QToolButton*>(QStringLiteral("BoutFontItalique"))->isChecked());
                 QVERIFY(f->findChild<QToolButton*>(QStringLiteral("BoutSign"))->isChecked());
                 QVERIFY(f->findChild<QToolButton*>(QStringLiteral("BoutScroll"))->isChecked());
                 QVERIFY(f->findChild<QToolButton*>(QStringLiteral("BoutVague"))->isChecked());
                 QVERIFY(
                     f->findChild<QToolButton*>(QStringLiteral("BoutAlignCentre"))->isChecked());
             }},
        };
        for (const Case& c : cases) {
            // A fresh folder for each case, so that no value carries over from the case before.
            AppFolder folder;
            folder.writeSettings(c.lines);
            auto form = zktest::openWindow(folder, false);
            // QVERIFY2 here returns from the whole test function, ending the remaining cases.
            QVERIFY2(form->StartupStepsDone == 19, c.what);
            c.check(form.get());
            if (QTest::currentTestFailed())
                qWarning("failed case: %s", c.what);
        }
    }

    void badSettingsLineStopsTheStartUp() {
        AppFolder folder;
        // Lines 1 to 4 read, line 5 is not a number.
        folder.writeSettings({{2, "300"}, {4, "1"}, {5, "12abc"}, {19, "1"}, {32, "ma signature"}});
        // The original bytes are kept so that the .bak copy can be compared byte for byte.
        const QByteArray original = zktest::readFile(folder.settingsPath());
        const QString backup = folder.settingsPath() + QStringLiteral(".bak");
        auto form = zktest::openWindow(folder);
        // The file is kept as it was before anything is written over it, and the message
        // says where, so that it can be mended by hand.
        QCOMPARE(zktest::dialogs().errors,
                 QStringList{invalidNumber(folder.settingsPath()) +
                             QStringLiteral("\r\n\r\nLe fichier a été gardé tel "
                                            "quel sous le nom :\r\n") +
                             backup});
        QCOMPARE(zktest::readFile(backup), original);
        QCOMPARE(form->StartupStepsDone, 6);
        QCOMPARE(form->settings.WindowLeft, 300); // read, but the window stays where it was
        QCOMPARE(form->pos(), QPoint(236, 164));
        QVERIFY(!form->findChild<QLabel*>(QStringLiteral("CH0"))); // no character table
        QVERIFY(!anyChecked(form.get(), QStringLiteral("T"), 0, 23));
        QVERIFY(!form->IsTopmost());
        QVERIFY(!form->EndRequested);
        // The window still opens and works.
        QVERIFY(form->isVisible());
        // F12 must still produce a preview showing the typed text, so a stopped start-up leaves
        // the editor and the preview working.
        zktest::typeText(zktest::editor(*form), QStringLiteral("ça marche"));
        QTest::keyClick(zktest::editor(*form), Qt::Key_F12);
        QVERIFY(zktest::waitForBody(zktest::browserPane(*form), QStringLiteral("marche"))
                    .contains(QStringLiteral("ça marche")));
        // The next shutdown rewrites the whole file, and the next start reads it.
        form->close();
        // Destroying the form after its close makes sure the file is written before it is read.
        form.reset();
        QCOMPARE(folder.settingsLines().size(), 59);
        QCOMPARE(zktest::readFile(backup), original); // the signature is still there to copy
        zktest::dialogs().errors.clear();
        // The rewritten file is complete, so the next start reads all 19 steps without a message.
        auto again = zktest::openWindow(folder, false);
        QVERIFY(zktest::dialogs().errors.isEmpty());
        QCOMPARE(again->StartupStepsDone, 19);
        QCOMPARE(zktest::readFile(backup), original);
    }

    // When no copy can be kept (a folder stands where it goes), the file is not written over.
    void unreadSettingsWithoutACopyAreNotWrittenOver() {
        AppFolder folder;
        folder.writeSettings({{5, "x"}});
        const QByteArray original = zktest::readFile(folder.settingsPath());
        // A directory at the .bak path makes the copy impossible.
        QVERIFY(QDir().mkpath(folder.settingsPath() + QStringLiteral(".bak")));
        auto form = zktest::openWindow(folder);
        // Without a copy, the message carries no sentence about a kept file.
        QCOMPARE(zktest::dialogs().errors, QStringList{invalidNumber(folder.settingsPath())});
        zktest::dialogs().errors.clear();
        form->close();
        // The close then refuses to write, reports the path, and leaves the original bytes
        // unchanged.
        QCOMPARE(zktest::dialogs().errors,
                 QStringList{QStringLiteral("ERREUR en écriture\r\n") + folder.settingsPath()});
        QCOMPARE(zktest::readFile(folder.settingsPath()), original);
        QVERIFY(!form->isVisible());
    }

    // Only an ordinary file of a sensible size is read: a named pipe or a device never
    // hangs the start, and a file too large to be settings leaves the defaults.
    void settingsThatAreNoOrdinaryFileOrTooLarge() {
        // make builds the non-ordinary settings file and returns false if it could not, which
        // fails the case.
        struct Case {
            const char* what;
            std::function<bool(const AppFolder&)> make;
            bool kept; // an ordinary file: a copy is kept before the close writes over it
        } const cases[] = {
            {"a named pipe",
             [](const AppFolder& f) {
                 // A FIFO with no writer would block a plain read, so starting on it tests that
                 // the start does not open it as a file.
                 return ::mkfifo(QFile::encodeName(f.settingsPath()).constData(), 0644) == 0;
             },
             false},
            {"a link to /dev/zero",
             [](const AppFolder& f) {
                 // A link to /dev/zero gives endless bytes if read, so the start must reject it by
                 // its kind, not by reading it.
                 return QFile::link(QStringLiteral("/dev/zero"), f.settingsPath());
             },
             false},
            {"1 MiB and one byte",
             [](const AppFolder& f) {
                 QFile file(f.settingsPath());
                 // resize extends the empty file to one byte over zk::kSettingsSizeLimit, so it is
                 // an ordinary file over the limit.
                 return file.open(QIODevice::WriteOnly) && file.resize(zk::kSettingsSizeLimit + 1);
             },
             true},
        };
        for (const Case& c : cases) {
            // The dialogs are cleared by hand because init runs once per test function, not once
            // per case.
            zktest::dialogs().errors.clear();
            AppFolder folder;
            QVERIFY2(c.make(folder), c.what);
            auto form = zktest::openWindow(folder, false);
            // In every case the start runs all 19 steps with no dialog, and the window stays at
            // the default position.
            QVERIFY2(form->StartupStepsDone == 19, c.what);
            QVERIFY2(zktest::dialogs().errors.isEmpty(), c.what);
            QCOMPARE(form->pos(), QPoint(236, 164));
            const QString backup = folder.settingsPath() + QStringLiteral(".bak");
            // Too large: the banner names the file and its copy; the others count as missing.
            QCOMPARE(zktest::errorBanner(*form)->isVisible() ||
                         !zktest::errorBanner(*form)->isHidden(),
                     c.kept);
            if (c.kept)
                QVERIFY2(zktest::errorText(*form)->text().contains(folder.settingsPath()) &&
                             zktest::errorText(*form)->text().contains(backup) &&
                             zktest::errorText(*form)->text().contains(QStringLiteral("trop gros")),
                         qPrintable(zktest::errorText(*form)->text()));
            // QFileInfo::size returns 0 for a missing file, so 0 means no copy was made. The
            // oversized file is copied whole.
            QCOMPARE(QFileInfo(backup).size(), c.kept ? qint64(zk::kSettingsSizeLimit + 1) : 0);
        }
    }

    // The preview page's own file replaced by a named pipe or a link to a device before the
    // start: the page cannot be written, which is said once, and it is not shown; neither
    // the program nor the engine opens it, and the window goes on.
    void previewPageThatIsNoOrdinaryFile() {
        struct Case {
            const char* what;
            std::function<bool(const QString&)> make;
        } const cases[] = {
            {"a named pipe",
             [](const QString& page) {
                 return ::mkfifo(QFile::encodeName(page).constData(), 0644) == 0;
             }},
            {"a link to /dev/zero",
             [](const QString& page) { return QFile::link(QStringLiteral("/dev/zero"), page); }},
        };
        for (const Case& c : cases) {
            zktest::dialogs().errors.clear();
            AppFolder folder;
            // The preview page path sits under Data/Temp, so its parent folders are created first
            // for mkfifo or link to succeed.
            const QString page = folder.file(QStringLiteral("Data/Temp/TempHTML.html"));
            QVERIFY(QDir().mkpath(QFileInfo(page).path()));
            QVERIFY2(c.make(page), c.what);
            auto form = zktest::openWindow(folder);
            QVERIFY2(form->StartupStepsDone == 19, c.what);
            QVERIFY2(zktest::errorBanner(*form)->isVisible(), c.what);
            // The failure goes to the banner only, never to a dialog, and the text starts with a
            // line feed.
            QCOMPARE(zktest::errorText(*form)->text(), QStringLiteral("\nERREUR en écriture"));
            QVERIFY2(zktest::dialogs().errors.isEmpty(), c.what);
            // The pane is created after the first paint, so the check polls instead of testing
            // once.
            QTRY_VERIFY2(zktest::browserPane(*form), c.what); // made after the first paint
            // An empty URL shows the pane never loaded the page.
            QCOMPARE(zktest::browserPane(*form)->url(), QUrl());
            form->BoutErrorClick();
            // F12 cannot write the page either: said again, and the window goes on.
            zktest::editor(*form)->setPlainText(QStringLiteral("texte"));
            // A second write attempt through BoutNavIntegreClick gives the same banner text and
            // leaves the editor as it was.
            form->codeOutput()->BoutNavIntegreClick();
            QCOMPARE(zktest::errorText(*form)->text(), QStringLiteral("\nERREUR en écriture"));
            QCOMPARE(zktest::editor(*form)->toPlainText(), QStringLiteral("texte"));
        }
    }

    // The draft: written once its timer runs after a change, never again without one; a
    // window ended without its close gives the text back at the next start, where Undo
    // gives back the empty editor; a close removes it; a named pipe in its place is never
    // read.
    void draftOfTheEditorsText() {
        AppFolder folder;
        const QString draft = folder.file(QStringLiteral("Data/Temp/Brouillon.txt"));
        {
            auto form = zktest::openWindow(folder);
            // The draft timer is idle until the editor changes.
            QVERIFY(!form->draft()->Timer->isActive());
            QTest::keyClicks(zktest::editor(*form), QStringLiteral("un ete"));
            QVERIFY(form->draft()->Timer->isActive());
            // The spy is created before the interval is shortened, so it cannot miss the written
            // signal.
            QSignalSpy written(form->draft(), &zk::ui::Draft::written);
            // Setting the interval of an active QTimer restarts it. With 0, it fires on the next
            // pass of the event loop that wait runs.
            form->draft()->Timer->setInterval(0);
            QVERIFY(written.wait());
            QCOMPARE(zktest::readFile(draft), QStringLiteral("un ete").toUtf8());
            QVERIFY(!form->draft()->Timer->isActive()); // nothing more without a change
            // writes() counts the saves. 1 shows that the timer did not fire again without a
            // change.
            QCOMPARE(form->draft()->writes(), 1);
            // Ended without its close, as a crash ends it.
        }
        {
            // This form opens on the draft left by the form destroyed without close above.
            auto form = zktest::openWindow(folder);
            QCOMPARE(zktest::editor(*form)->toPlainText(), QStringLiteral("un ete"));
            QVERIFY(zktest::errorBanner(*form)->isVisible());
            QCOMPARE(zktest::errorText(*form)->text(), QStringLiteral("\nBrouillon récupéré"));
            // Restoring the draft does not delete it, so a second crash would still find it.
            QCOMPARE(zktest::readFile(draft), QStringLiteral("un ete").toUtf8());
            form->BoutErrorClick();
            zktest::editor(*form)->setFocus();
            // Ctrl+Z takes the restored text away, leaving the empty editor the program started
            // with.
            QTest::keyClick(zktest::editor(*form), Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(zktest::editor(*form)->toPlainText(), QString());
            form->close();
            // The close removes the draft file.
            QVERIFY(!QFileInfo::exists(draft));
        }
        {
            auto form = zktest::openWindow(folder);
            QCOMPARE(zktest::editor(*form)->toPlainText(), QString());
            QVERIFY(!zktest::errorBanner(*form)->isVisible());
        }
        // A FIFO in the draft's place would block a read. The start must leave it alone and show
        // no banner.
        QCOMPARE(::mkfifo(QFile::encodeName(draft).constData(), 0644), 0);
        {
            auto form = zktest::openWindow(folder);
            QCOMPARE(zktest::editor(*form)->toPlainText(), QString());
            QVERIFY(!zktest::errorBanner(*form)->isVisible());
        }
    }

    // A draft that cannot be written (a folder stands in its place) is said on the standard
    // error; the window goes on without a word.
    void draftThatCannotBeWrittenIsLogged() {
        AppFolder folder;
        // Making Brouillon.txt/x leaves a directory at the draft path, so writing the draft fails.
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("Data/Temp/Brouillon.txt/x"))));
        auto form = zktest::openWindow(folder);
        QTest::keyClicks(zktest::editor(*form), QStringLiteral("un ete"));
        QSignalSpy written(form->draft(), &zk::ui::Draft::written);
        // The expected warning must be registered before the timer fires. QTest::ignoreMessage
        // fails the test if the warning never comes or if its text does not match.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^the draft .*Brouillon\\.txt "
                                                               "could not be written: .+")));
        form->draft()->Timer->setInterval(0);
        QVERIFY(written.wait());
        // The failure reaches only the log: no banner, and the editor text is kept.
        QVERIFY(!zktest::errorBanner(*form)->isVisible());
        QCOMPARE(zktest::editor(*form)->toPlainText(), QStringLiteral("un ete"));
    }

    void settingsFileThroughASymbolicLink() {
        AppFolder folder;
        QTemporaryDir elsewhere;
        // The accented name checks that the path survives the encoding to and from the file
        // system.
        const QString target = elsewhere.path() + QStringLiteral("/mes-réglages.ini");
        folder.writeSettings({{6, "1"}});
        // The settings file is moved elsewhere and replaced by a symbolic link to it, so both the
        // read and the save must go through the link.
        QVERIFY(QFile::rename(folder.settingsPath(), target));
        QVERIFY(QFile::link(target, folder.settingsPath()));
        auto form = zktest::openWindow(folder);
        QVERIFY(form->findChild<QToolButton*>(QStringLiteral("BoutFontGras"))
                    ->isChecked()); // read through the link
        QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutFontItalique")),
                          Qt::LeftButton);
        form->close();
        QVERIFY(zktest::dialogs().errors.isEmpty());
        // The save wrote into the target and left the link in place, not a plain file.
        QVERIFY(QFileInfo(folder.settingsPath()).isSymLink());
        const QList<QByteArray> lines = zktest::readFile(target).split('\n');
        // Splitting on '\n' gives 60 pieces: the 59 lines, and the empty piece after the last line
        // feed.
        QCOMPARE(lines.size(), 60);
        QCOMPARE(lines[5], QByteArray("1\r"));
        QCOMPARE(lines[6], QByteArray("2\r"));
        // Only the two expected files remain in Data/Bin, with no temporary file or copy beside
        // the link.
        QCOMPARE(QDir(folder.file(QStringLiteral("Data/Bin"))).entryList(QDir::Files),
                 (QStringList{QStringLiteral("Options.ini"), QStringLiteral("ZelkoHTML.ini")}));
        // Nothing but the target was created beside it.
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("mes-réglages.ini")});
    }

    // What saves cut short left behind is removed at start; nothing else is.
    void staleTemporaryFilesAreRemovedAtStart() {
        AppFolder folder;
        // Each stale name is one of the program's saved files followed by a dot and six
        // characters.
        const QStringList stale = {QStringLiteral("Data/Bin/ZelkoHTML.ini.k3J9aQ"),
                                   QStringLiteral("Data/Bin/Options.ini.Qw3rty"),
                                   QStringLiteral("Data/Listes/grande.lst.Zz09aB"),
                                   QStringLiteral("Data/Presets/ZelkoHTML1.cfg.abcdef")};
        // Kept names are an unrelated base with the same suffix, a plain file with no suffix, and
        // a five-character suffix. As the two lists set it out, neither the base nor the length
        // alone is enough.
        const QStringList kept = {QStringLiteral("Data/Bin/notes.txt.k3J9aQ"),
                                  QStringLiteral("Data/Listes/grande.lst"),
                                  QStringLiteral("Data/Bin/ZelkoHTML.ini.k3J9a")};
        for (const QString& f : stale + kept) {
            QFile file(folder.file(f));
            QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(f));
            file.write("x");
        }
        auto form = zktest::openWindow(folder, false);
        for (const QString& f : stale)
            QVERIFY2(!QFileInfo::exists(folder.file(f)), qPrintable(f));
        for (const QString& f : kept)
            QVERIFY2(QFileInfo::exists(folder.file(f)), qPrintable(f));
    }

    // A settings file its owner made read-only stays as it is, and the close says so.
    void readOnlySettingsFileIsNotReplaced() {
        ZK_WINDOW_AS_ORDINARY_USER();
        AppFolder folder;
        folder.writeSettings({{6, "1"}});
        const QByteArray original = zktest::readFile(folder.settingsPath());
        // Write permission is removed for everyone, so the save at close must fail.
        QVERIFY(QFile::setPermissions(folder.settingsPath(),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        auto form = zktest::openWindow(folder);
        QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutFontItalique")),
                          Qt::LeftButton);
        form->close();
        // One write error names the settings file, the bytes stay as they were, and no temporary
        // file is left behind.
        QCOMPARE(zktest::dialogs().errors,
                 QStringList{QStringLiteral("ERREUR en écriture\r\n") + folder.settingsPath()});
        QCOMPARE(zktest::readFile(folder.settingsPath()), original);
        QCOMPARE(QDir(folder.file(QStringLiteral("Data/Bin"))).entryList(QDir::Files),
                 (QStringList{QStringLiteral("Options.ini"), QStringLiteral("ZelkoHTML.ini")}));
        QVERIFY(!form->isVisible());
    }

    void firstStartInAnEmptyFolder() {
        AppFolder folder(false);
        // Starting in an empty folder creates every folder in zktest::kDataFolders.
        auto form = zktest::openWindow(folder, false);
        for (const char* f : zktest::kDataFolders)
            QVERIFY2(QFileInfo(folder.file(QLatin1String(f))).isDir(), f);
        QVERIFY(zktest::errorBanner(*form)->isVisible() ||
                zktest::errorText(*form)->text().size() > 0);
        // The start still reports that files are missing and sets EndRequested.
        QCOMPARE(zktest::errorText(*form)->text(),
                 QStringLiteral("ATTENTION, certains fichiers sont introuvables !\nRéinstallez "
                                "correctement ZelkoHTML"));
        QVERIFY(form->EndRequested);
        QCOMPARE(folder.settingsLines().size(), 59); // written by the close
        QCOMPARE(form->StartupStepsDone, 19);        // the start-up still ran to its end
        // The form is destroyed before the second start on the same folder.
        form.reset();
        // The next start runs normally.
        auto again = zktest::openWindow(folder, false);
        QVERIFY(!again->EndRequested);
        QVERIFY(zktest::errorText(*again)->text().isEmpty());
    }

    void partOfTheTreeIsCreatedSilently() {
        AppFolder folder(false);
        // With only Data present, the rest of the tree is created without a message and without
        // ending the program.
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("Data"))));
        auto form = zktest::openWindow(folder, false);
        for (const char* f : zktest::kDataFolders)
            QVERIFY2(QFileInfo(folder.file(QLatin1String(f))).isDir(), f);
        QVERIFY(!form->EndRequested);
        QVERIFY(zktest::errorText(*form)->text().isEmpty());
    }

    void startAtLogOnShowsOnlyTheTray() {
        AppFolder folder;
        folder.writeSettings({{27, "1"}});
        auto form = zktest::openWindow(folder, false);
        form->ShowAtStart();
        // Which branch runs depends on whether the system offers a tray, so both outcomes are
        // tested.
        if (form->TrayAvailable()) {
            QVERIFY(!form->isVisible());
            QVERIFY(zktest::trayIcon(*form)->isVisible());
            // A double click on the tray icon shows the window.
            form->TrayDblClick();
            QVERIFY(form->isVisible());
        } else {
            // No notification area: minimised on the task bar, never out of reach.
            QTRY_VERIFY(form->isMinimized());
            // The same call that raises the window for another copy brings it back from the
            // minimised state.
            form->RaiseFromOtherCopy();
            QTRY_VERIFY(!form->isMinimized());
        }
        AppFolder plain;
        auto shown = zktest::openWindow(plain, false);
        shown->ShowAtStart();
        QVERIFY(shown->isVisible());
        QVERIFY(!shown->isMinimized());
    }

    void quitFromTheTrayMenuSaves() {
        AppFolder folder;
        auto form = zktest::openWindow(folder);
        // The spy counts endRequested, which must be emitted exactly once.
        QSignalSpy ended(form.get(), &TForm1::endRequested);
        QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutFontItalique")),
                          Qt::LeftButton);
        zktest::named<QAction>(*form, "QuitterTray")->trigger();
        // LastCommand records the name of the handler that ran.
        QCOMPARE(form->LastCommand, QStringLiteral("QuitterTrayClick"));
        QVERIFY(form->EndRequested);
        QCOMPARE(ended.size(), 1);
        QVERIFY(!form->isVisible());
        const QList<QByteArray> lines = folder.settingsLines();
        QCOMPARE(lines.size(), 59);
        QCOMPARE(lines[6], QByteArray("2\r"));
    }

    void logOnEntryFollowsTheSetting() {
        AppFolder folder;
        const QString entry =
            zk::platform::autostartEntryPath(QCoreApplication::applicationFilePath());
        // Any entry left by an earlier run is removed first, so the existence check below depends
        // on this run only.
        QFile::remove(entry);
        {
            auto form = zktest::openWindow(folder, false);
            // The setting is changed directly, and the close writes the log-on entry according to
            // it.
            form->settings.StartAtLogon = 1;
            form->close();
        }
        QVERIFY(QFile::exists(entry));
        // The entry's Exec line names this executable.
        QVERIFY(zktest::readFile(entry).contains(
            "Exec=" + QFile::encodeName(QCoreApplication::applicationFilePath())));
        {
            auto form = zktest::openWindow(folder, false);
            QCOMPARE(int(form->settings.StartAtLogon), 1);
            // Turning the setting off removes the entry at the next close.
            form->settings.StartAtLogon = 0;
            form->close();
        }
        QVERIFY(!QFile::exists(entry));
    }

    // The options live in a file of their own, read at start and written at close; lines
    // of other versions of the program are kept.
    void optionsAreKeptToTheNextStart() {
        AppFolder folder;
        // Later is not an option the program knows, and its value is not plain ASCII.
        folder.writeOptions("CompactCode=1\r\nLater=gardé\r\n");
        {
            auto form = zktest::openWindow(folder);
            QCOMPARE(int(form->options.CompactCode), 1);
            QCOMPARE(int(form->options.OutputFormat), 0);
            form->options.OutputFormat = 2;
            form->close();
        }
        QVERIFY(zktest::dialogs().errors.isEmpty());
        const QByteArray written = zktest::readFile(folder.optionsPath());
        // Known options are written first in the program's own order, whatever the order in the
        // file.
        QVERIFY(written.startsWith("OutputFormat=2\r\nCompactCode=1\r\n"));
        // The unknown line is written back last, with é as the single Latin-1 byte 0xE9.
        QVERIFY(written.endsWith("\r\nLater=gard\xE9\r\n"));
        QCOMPARE(folder.settingsLines().size(), 59); // the settings file keeps its shape
        // A file read without error leaves no .bak copy.
        QVERIFY(!QFileInfo::exists(folder.optionsPath() + QStringLiteral(".bak")));
        auto form = zktest::openWindow(folder);
        QCOMPARE(int(form->options.OutputFormat), 2);
        // The unknown line is kept in OtherLines, decoded back to "gardé".
        QCOMPARE(form->options.OtherLines, std::vector<std::string>{"Later=gardé"});
    }

    // A value the options cannot take gives the default without a box; the file as it was
    // is kept beside it before the close writes over it.
    void optionsValueOutOfRangeGivesTheDefaultAndTheFileIsKept() {
        AppFolder folder;
        // OutputFormat=7 is out of range. LivePreview=0 is valid and must still be read.
        folder.writeOptions("OutputFormat=7\r\nLivePreview=0\r\n");
        const QByteArray original = zktest::readFile(folder.optionsPath());
        const QString backup = folder.optionsPath() + QStringLiteral(".bak");
        auto form = zktest::openWindow(folder, false);
        QCOMPARE(form->StartupStepsDone, 19);
        QVERIFY(zktest::dialogs().errors.isEmpty());
        // The bad value falls back to 0 while the valid line is kept.
        QCOMPARE(int(form->options.OutputFormat), 0);
        QCOMPARE(int(form->options.LivePreview), 0);
        // The copy exists already after the start, before any close.
        QCOMPARE(zktest::readFile(backup), original);
        form->close();
        QVERIFY(zktest::dialogs().errors.isEmpty());
        QVERIFY(zktest::readFile(folder.optionsPath()).startsWith("OutputFormat=0\r\n"));
        // The close writes the default value and leaves the copy untouched.
        QCOMPARE(zktest::readFile(backup), original);
    }

    // A save that fails while the window closes is shown in a box that stays until it is
    // read, naming the file; the close then goes on.
    void settingsFileThatCannotBeWrittenAtClose() {
        // block spoils the folder after the window has opened. The two flags say which file's
        // write is expected to fail.
        struct Case {
            const char* what;
            std::function<bool(const AppFolder&)> block;
            bool settings; // the settings file fails
            bool options;  // the options file fails
        } const cases[] = {
            {"a folder in the settings file's place",
             [](const AppFolder& f) { return QDir().mkpath(f.settingsPath()); }, true, false},
            {"a folder in the options file's place",
             [](const AppFolder& f) { return QDir().mkpath(f.optionsPath()); }, false, true},
            {"Data/Bin a file",
             [](const AppFolder& f) {
                 // The QFile is built before the folder is removed, then opened for writing, which
                 // creates an empty file where Data/Bin was.
                 QFile blocker(f.file(QStringLiteral("Data/Bin")));
                 return QDir(f.file(QStringLiteral("Data/Bin"))).removeRecursively() &&
                        blocker.open(QIODevice::WriteOnly);
             },
             true, true},
            {"no Data folder",
             [](const AppFolder& f) {
                 return QDir(f.file(QStringLiteral("Data"))).removeRecursively();
             },
             true, true},
        };
        for (const Case& c : cases) {
            zktest::dialogs().errors.clear();
            AppFolder folder;
            auto form = zktest::openWindow(folder);
            // The typed text must survive the failed close in the editor.
            zktest::typeText(zktest::editor(*form), QStringLiteral("gardé"));
            QVERIFY2(c.block(folder), c.what);
            form->close();
            // One box says every file that could not be written.
            QStringList failed;
            if (c.settings)
                failed << QStringLiteral("ERREUR en écriture\r\n") + folder.settingsPath();
            if (c.options)
                failed << QStringLiteral("ERREUR en écriture\r\n") + folder.optionsPath();
            QCOMPARE(zktest::dialogs().errors,
                     QStringList{failed.join(QStringLiteral("\r\n\r\n"))});
            QVERIFY2(zktest::errorText(*form)->text().isEmpty(),
                     c.what);                     // no banner on a closing window
            QVERIFY2(!form->isVisible(), c.what); // the window closes all the same
            // The tray icon is hidden as the window closes.
            QVERIFY2(!zktest::trayIcon(*form)->isVisible(), c.what);
            QCOMPARE(zktest::editor(*form)->toPlainText(), QStringLiteral("gardé"));
        }
    }

    void failedSaveFromTheTrayMenuIsShownOnce() {
        AppFolder folder;
        auto form = zktest::openWindow(folder);
        // A directory at the settings path makes every save fail.
        QVERIFY(QDir().mkpath(folder.settingsPath()));
        zktest::named<QAction>(*form, "QuitterTray")
            ->trigger(); // saves, then closes, which saves again
        // The quit saves and the close saves again, yet only one message is recorded.
        QCOMPARE(zktest::dialogs().errors,
                 QStringList{QStringLiteral("ERREUR en écriture\r\n") + folder.settingsPath()});
        QVERIFY(!form->isVisible());
    }

    void logOnEntryThatCannotBeWritten() {
        AppFolder folder;
        // The old value is kept so that it can be put back once the close has run.
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        QTemporaryDir blocked;
        QFile file(blocked.path() + QStringLiteral("/config"));
        // A file at the config path stops the entry's folder from being created.
        QVERIFY(file.open(QIODevice::WriteOnly)); // a file where the folder should be
        file.close();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(file.fileName()));
        auto form = zktest::openWindow(folder);
        const bool trayShown = zktest::trayIcon(*form)->isVisible();
        form->settings.StartAtLogon = 1;
        form->close();
        // The environment is restored before any check, so a failed check, which returns at once,
        // cannot leave it changed for later tests.
        qputenv("XDG_CONFIG_HOME", saved);
        QCOMPARE(zktest::dialogs().errors.size(), 1);
        // The one error is the autostart message naming the entry for this executable's file name.
        QCOMPARE(zktest::dialogs().errors[0],
                 QStringLiteral("Failed to set data for '%1'")
                     .arg(zk::platform::autostartEntryName(
                         QFileInfo(QCoreApplication::applicationFilePath()).fileName())));
        // The failed entry write leaves the tray icon as it was before the close.
        QCOMPARE(zktest::trayIcon(*form)->isVisible(), trayShown); // the icon is not removed
        // The settings file was written in full before the entry write was tried.
        QCOMPARE(folder.settingsLines().size(), 59); // the settings were written before
        QVERIFY(!form->isVisible());
    }
};

ZK_WINDOW_TEST_MAIN(StartupTest)
#include "startup_test.moc"
