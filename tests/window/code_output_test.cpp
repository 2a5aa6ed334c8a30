// Preview, copy and code view on the real window, with what the browser engine rendered
// read back from the page.
#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

#include "codegen/code_generator.h"
#include "codegen/ui/style_commands.h"
#include "platform/clipboard.h"
#include "platform/sounds.h"
#include "window_test_support.h"

using zktest::AppFolder;

namespace {

// A script standing in for the web browser: it writes its arguments, one per line.
class RecordingBrowser final {
public:
    // Builds a shell script in the temporary folder that writes each argument it gets, in square
    // brackets and one per line, to args.txt. It then points BROWSER at that script, so a launcher
    // that reads BROWSER runs the script instead of a real browser.
    RecordingBrowser() {
        record_ = dir_.path() + QStringLiteral("/args.txt");
        const QString script = dir_.path() + QStringLiteral("/browser.sh");
        QFile s(script);
        // If the script cannot be opened, nothing is written. The record file then never appears,
        // and a test waiting on it runs out of time.
        if (s.open(QIODevice::WriteOnly))
            s.write(QStringLiteral(
                        "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '%1'\n")
                        .arg(record_)
                        .toUtf8());
        s.close();
        // The owner-execute bit is what lets the script be run as a program. Without it, the
        // launch fails and no arguments are recorded.
        s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The previous value is kept for the destructor. A previous value that was empty ends up
        // unset rather than restored.
        saved_ = qgetenv("BROWSER");
        qputenv("BROWSER", script.toUtf8());
    }
    // Gives BROWSER back its earlier value, so later tests in the same process launch whatever
    // they launched before.
    ~RecordingBrowser() {
        if (saved_.isEmpty())
            qunsetenv("BROWSER");
        else
            qputenv("BROWSER", saved_);
    }
    QString recordPath() const { return record_; }

private:
    // The script and the record file live in this folder and are deleted with it when the object
    // is destroyed.
    QTemporaryDir dir_;
    QString record_;
    QByteArray saved_;
};

// Stands in for the desktop's handler for a URL scheme. QDesktopServices invokes the slot by the
// name given to setUrlHandler, so open must stay a slot with that exact name.
class UrlRecorder final : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

} // namespace

class CodeOutputTest final : public QObject {
    Q_OBJECT

private:
    // Each test gets a fresh application folder and window. cleanup resets the window before the
    // folder, because the window works on files inside the folder.
    std::unique_ptr<AppFolder> folder;
    std::unique_ptr<TForm1> form;

    // Reads back, byte for byte, the page the preview writes, as it is on disk.
    QByteArray previewBytes() const {
        return zktest::readFile(folder->file(QStringLiteral("Data/Temp/TempHTML.html")));
    }

private slots:
    // Clears the fake dialogs so messages recorded by an earlier test cannot leak into this one.
    // The focus on the editor makes later key clicks land there.
    void init() {
        zktest::dialogs() = zktest::FakeDialogs();
        folder = std::make_unique<AppFolder>();
        form = zktest::openWindow(*folder);
        zktest::editor(*form)->setFocus();
    }
    void cleanup() {
        form.reset();
        folder.reset();
    }

    // The page starts as a fixed shell with CRLF line ends. The browser pane may be created after
    // start, hence the retrying checks and the ten-second wait for its URL.
    void startShowsTheEmptyPreviewPage() {
        QCOMPARE(previewBytes(), QByteArray("<html><head></head><body>\r\n\r\n</body></html>\r\n"));
        QTRY_VERIFY(zktest::browserPane(*form));
        QTRY_COMPARE_WITH_TIMEOUT(
            zktest::browserPane(*form)->url(),
            QUrl::fromLocalFile(folder->file(QStringLiteral("Data/Temp/TempHTML.html"))), 10000);
    }

    void twoWordsWithAGradientEndToEnd() {
        // Typing, the gradient button and the preview button, as a user would.
        QTest::keyClicks(zktest::editor(*form), QStringLiteral("Hello world"));
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutCarac"),
                          Qt::LeftButton); // a panel open over the window
        QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutDegrade")),
                          Qt::LeftButton);
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutNavIntegre"), Qt::LeftButton);
        // The gradient button sets the flag to 1. The preview then closes the open panel.
        QCOMPARE(int(form->settings.fmt.GradientOn), 1);
        QCOMPARE(int(form->OpenPanel), 0); // the preview closes it so that the pane shows
        QVERIFY(!form->findChild<QWidget*>(QStringLiteral("Panel3"))->isVisible());

        const QByteArray code = QByteArray::fromStdString(form->codeOutput()->GeneratedCode());
        QVERIFY(code.contains("<font color=\"#FF0000\">H</font>"));
        // The page is the generated code placed between a fixed head and tail, each joined with
        // CRLF.
        QCOMPARE(previewBytes(), "<html><head></head><body>\r\n" + code + "\r\n</body></html>\r\n");

        // What the engine rendered: one coloured font element per letter, red first.
        QVERIFY(zktest::browserPane(*form));
        // Waits until the engine's body contains the first colour, so the script checks below run
        // on the loaded page and not on the empty one.
        const QString body =
            zktest::waitForBody(zktest::browserPane(*form), QStringLiteral("#FF0000"));
        QVERIFY2(body.contains(QStringLiteral("<font color=\"#FF0000\">H</font>")),
                 qPrintable(body));
        // "Hello world" has 11 characters but only 10 letters. The count of 10 shows the space
        // gets no font element.
        QCOMPARE(
            zktest::runScript(zktest::browserPane(*form),
                              QStringLiteral("document.querySelectorAll('font[color]').length"))
                .toInt(),
            10);
        QCOMPARE(zktest::runScript(zktest::browserPane(*form),
                                   QStringLiteral("document.body.textContent.trim()"))
                     .toString(),
                 QStringLiteral("Hello world"));
        // The computed colour shows the engine applied the attribute, not just that it appears in
        // the markup.
        QCOMPARE(
            zktest::runScript(
                zktest::browserPane(*form),
                QStringLiteral("getComputedStyle(document.querySelector('font[color]')).color"))
                .toString(),
            QStringLiteral("rgb(255, 0, 0)"));
        const QString lastColour =
            zktest::runScript(zktest::browserPane(*form),
                              QStringLiteral("Array.from(document.querySelectorAll('font[color]'))."
                                             "pop().getAttribute('color')"))
                .toString();
        // The last font element is the final letter "d". It carries the gradient's end colour.
        QCOMPARE(lastColour, QStringLiteral("#FFD400"));
    }

    // The gradient's type and colours come from the options file read at start.
    void gradientOfSeveralColoursFromTheOptionsFile() {
        // The window is destroyed before the options are written because the options file is read
        // only when the window opens.
        form.reset();
        folder->writeOptions("GradientType=1\r\nGradientStops=#000000,#FFFFFF\r\n");
        form = zktest::openWindow(*folder);
        QTest::keyClicks(zktest::editor(*form), QStringLiteral("ab c"));
        QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutDegrade")),
                          Qt::LeftButton);
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutNavIntegre"), Qt::LeftButton);
        // With two stops and three letters, "b" sits halfway. Black 0 and white 255 average to
        // 127.5, which is written as 80 hex, or 128. The space between "b" and "c" stays
        // unwrapped.
        QVERIFY2(form->codeOutput()->GeneratedCode().find("<font color=\"#000000\">a</font><font "
                                                          "color=\"#808080\">b</font> <font "
                                                          "color=\"#FFFFFF\">c</font>") !=
                     std::string::npos,
                 form->codeOutput()->GeneratedCode().c_str());
        QVERIFY(zktest::browserPane(*form));
        const QString body =
            zktest::waitForBody(zktest::browserPane(*form), QStringLiteral("#FFFFFF"));
        QVERIFY2(body.contains(QStringLiteral("#FFFFFF")), qPrintable(body));
        QCOMPARE(zktest::runScript(zktest::browserPane(*form),
                                   QStringLiteral("Array.from(document.querySelectorAll('font["
                                                  "color]')).map(f => f.getAttribute('color'))."
                                                  "join()"))
                     .toString(),
                 QStringLiteral("#000000,#808080,#FFFFFF"));
    }

    void previewShowsTheNewContentEveryTime() {
        QTest::keyClicks(zktest::editor(*form), QStringLiteral("premier"));
        // F12 starts the same preview as the preview button.
        QTest::keyClick(zktest::editor(*form), Qt::Key_F12);
        QVERIFY(zktest::waitForBody(zktest::browserPane(*form), QStringLiteral("premier"))
                    .contains(QStringLiteral("premier")));
        zktest::editor(*form)->clear();
        // Beyond Windows-1252: written as a character reference, shown as the character.
        QTest::keyClicks(zktest::editor(*form), QStringLiteral("second "));
        // The text is inserted directly rather than typed key by key.
        zktest::editor(*form)->insertPlainText(
            QString::fromUtf8("\xF0\x9F\x98\x80 \xC3\xA9t\xC3\xA9"));
        QTest::keyClick(zktest::editor(*form), Qt::Key_F12);
        const QString body =
            zktest::waitForBody(zktest::browserPane(*form), QStringLiteral("second"));
        QVERIFY(body.contains(QStringLiteral("second")));
        // The old word is gone, so the pane reloaded the rewritten page instead of showing the
        // cached first one.
        QVERIFY(!body.contains(QStringLiteral("premier")));
        QVERIFY(previewBytes().contains("&#128512;"));
        QVERIFY(previewBytes().contains("\xE9t\xE9")); // Windows-1252
        // The engine turns the character reference back into the original text.
        QVERIFY(zktest::runScript(zktest::browserPane(*form),
                                  QStringLiteral("document.body.textContent"))
                    .toString()
                    .contains(QString::fromUtf8("\xF0\x9F\x98\x80 \xC3\xA9t\xC3\xA9")));
        // Line breaks and double spaces as the generator writes them.
        zktest::editor(*form)->setPlainText(QStringLiteral("a  b\nc"));
        form->codeOutput()->BoutNavIntegreClick();
        // Each space of the pair becomes "&nbsp" with no semicolon, and the newline becomes <br>.
        QVERIFY(form->codeOutput()->GeneratedCode().find("a&nbsp&nbspb<br>c") != std::string::npos);
    }

    void previewOutsideTheProgram() {
        zktest::editor(*form)->setPlainText(QStringLiteral("dehors"));
        const QString page = folder->file(QStringLiteral("Data/Temp/TempHTML.html"));
        {
            // The web browser in a new window, given the page's path unchanged.
            RecordingBrowser browser;
            // These two settings send the preview to the BROWSER script. The whole record must be
            // the page path as a single bracketed argument.
            form->settings.PreviewInProgram = 0;
            form->settings.PreviewInNewWindow = 1;
            form->codeOutput()->BoutNavIntegreClick();
            QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(zktest::readFile(browser.recordPath())),
                                      QStringLiteral("[%1]\n").arg(page), 10000);
            QVERIFY(previewBytes().contains("dehors"));
        }
        {
            // The desktop's program for HTML pages.
            UrlRecorder recorder;
            // Any file URL opened through QDesktopServices now reaches the recorder.
            QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
            form->settings.PreviewInNewWindow = 0;
            form->codeOutput()->BoutNavIntegreClick();
            // The handler is removed before the comparison. A failing check therefore cannot leave
            // a handler pointing at the recorder, which is destroyed at the end of the block.
            QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
            // Exactly one URL is opened: the page as a local file URL.
            QCOMPARE(recorder.urls, QList<QUrl>{QUrl::fromLocalFile(page)});
        }
        // Another value: the page is written and nothing is opened.
        form->settings.PreviewInNewWindow = 2;
        zktest::editor(*form)->setPlainText(QStringLiteral("rien"));
        form->codeOutput()->BoutNavIntegreClick();
        // The page is still rewritten with the new text.
        QVERIFY(previewBytes().contains("rien"));
    }

    void copyWarnsPastTheLimitAndCopiesAnyway() {
        struct Case {
            int limit;
            int letters;
            bool warning;
        };
        // A limit of 0 with 300 letters gives no warning. At a limit of 100, 100 letters pass and
        // 101 warn, so only a length strictly above the limit warns. 65535 is the largest value
        // the 16-bit field holds.
        const Case cases[] = {
            {0, 300, false}, {100, 100, false}, {100, 101, true}, {65535, 5, false}};
        // With text tags ignored, the copied code is exactly the letters, so their count is the
        // code length the limit is checked against.
        form->settings.fmt.IgnoreTextTags = 1; // the code is the text alone
        for (const Case& c : cases) {
            // Hides the banner left over from the case before, so the visibility checked below
            // comes from this case alone.
            if (zktest::errorBanner(*form)->isVisible())
                form->BoutErrorClick();
            form->settings.fmt.CodeSizeLimit = static_cast<std::uint16_t>(c.limit);
            zktest::editor(*form)->setPlainText(QString(c.letters, QLatin1Char('x')));
            QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutClipBoard"), Qt::LeftButton);
            // The text is copied whether or not the warning shows.
            QCOMPARE(zk::platform::clipboardText(), QString(c.letters, QLatin1Char('x')));
            QCOMPARE(zktest::errorBanner(*form)->isVisible(), c.warning);
            if (c.warning)
                QCOMPARE(
                    zktest::errorText(*form)->text(),
                    QStringLiteral("ATTENTION, %1 caractères !\nLa taille du code HTML dépasse\n"
                                   "la limite que vous avez fixée à %2")
                        .arg(c.letters)
                        .arg(c.limit));
        }
        // The length is counted in characters, not bytes.
        form->BoutErrorClick();
        // Three "é" are three characters, matching the limit of 3, so no warning appears. In UTF-8
        // the same text takes six bytes.
        form->settings.fmt.CodeSizeLimit = 3;
        zktest::editor(*form)->setPlainText(QStringLiteral("ééé"));
        form->codeOutput()->BoutClipBoardClick();
        QVERIFY(!zktest::errorBanner(*form)->isVisible());
    }

    void copyCanHideTheWindow() {
        form->settings.MinimizeAfterCopy = 1;
        zktest::editor(*form)->setPlainText(QStringLiteral("x"));
        form->codeOutput()->BoutClipBoardClick();
        // With a system tray the window is hidden. Without one it is only minimized. The change
        // can take effect after the click returns, hence the retrying checks.
        if (form->TrayAvailable())
            QTRY_VERIFY(!form->isVisible());
        else
            QTRY_VERIFY(form->isMinimized());
    }

    void codeViewShowsPlainLineBreaks() {
        zktest::editor(*form)->setPlainText(QStringLiteral("ligne 1\nligne 2"));
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutCode"), Qt::LeftButton);
        // Opening the code view records 8 as the open panel and moves the view to y 32.
        QCOMPARE(int(form->OpenPanel), 8);
        QVERIFY(form->codeOutput()->CodeViewPanel()->isVisible());
        QCOMPARE(form->codeOutput()->CodeViewPanel()->pos(), QPoint(0, 32));
        QTRY_VERIFY(zktest::codeText(*form)->hasFocus());
        QVERIFY(
            zktest::codeText(*form)->toPlainText().contains(QStringLiteral("ligne 1\nligne 2")));
        // In the code view, line breaks stay plain instead of becoming <br>.
        QVERIFY(!zktest::codeText(*form)->toPlainText().contains(QStringLiteral("<br>")));
        // A copy while the view is open gives the same text the view shows.
        form->codeOutput()->BoutClipBoardClick();
        QCOMPARE(zk::platform::clipboardText(),
                 QString::fromStdString(form->codeOutput()->GeneratedCode()));
        // The copied code ends its lines with CRLF. The view shows the same text with LF only.
        QVERIFY(zk::platform::clipboardText().contains(QStringLiteral("ligne 1\r\nligne 2")));
        QCOMPARE(zktest::codeText(*form)->toPlainText(),
                 QString(zk::platform::clipboardText())
                     .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // Editing the view changes neither the text nor the next code.
        zktest::codeText(*form)->setPlainText(QStringLiteral("modifié"));
        // The view holds a copy. Writing into it leaves the editor's text as it was.
        QCOMPARE(zktest::editor(*form)->toPlainText(), QStringLiteral("ligne 1\nligne 2"));
        // Hidden with its button: line breaks become <br> again.
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutCode"), Qt::LeftButton);
        QCOMPARE(int(form->OpenPanel), 0);
        QVERIFY(!form->codeOutput()->CodeViewPanel()->isVisible());
        // Closing the view records 0 and moves the view to y 436. Focus goes back to the editor.
        QCOMPARE(form->codeOutput()->CodeViewPanel()->pos(), QPoint(0, 436));
        QTRY_VERIFY(zktest::editor(*form)->hasFocus());
        form->codeOutput()->BoutClipBoardClick();
        // With the view closed, the code uses <br> again, so the edit made inside the view did not
        // reach it.
        QVERIFY(zk::platform::clipboardText().contains(QStringLiteral("ligne 1<br>ligne 2")));
    }

    void previewPageThatCannotBeWritten() {
        zktest::editor(*form)->setPlainText(QStringLiteral("texte"));
        // Data/Temp is a file: the page cannot be created.
        const QString temp = folder->file(QStringLiteral("Data/Temp"));
        // The folder is replaced by a plain file of the same name. The page's folder can then
        // neither exist nor be created.
        QVERIFY(QDir(temp).removeRecursively());
        QFile blocker(temp);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        form->codeOutput()->BoutNavIntegreClick();
        QVERIFY(zktest::errorBanner(*form)->isVisible());
        // The failure is reported in the banner, with its text starting on a new line.
        QCOMPARE(zktest::errorText(*form)->text(), QStringLiteral("\nERREUR en écriture"));
        QCOMPARE(zktest::editor(*form)->toPlainText(),
                 QStringLiteral("texte"));    // nothing typed is lost
        // No pane is created for a page that was never written.
        QVERIFY(!zktest::browserPane(*form)); // a page that was not written is not shown
        form->BoutErrorClick();

        // The page's name taken by a folder: the same message, and nothing else breaks.
        QVERIFY(QFile::remove(temp));
        // mkpath creates a folder named like the page, so the write fails for a different reason.
        QVERIFY(QDir().mkpath(temp + QStringLiteral("/TempHTML.html")));
        form->codeOutput()->BoutNavIntegreClick();
        QCOMPARE(zktest::errorText(*form)->text(), QStringLiteral("\nERREUR en écriture"));
        // Neither failure opens a dialog. Both go to the banner only.
        QVERIFY(zktest::dialogs().errors.isEmpty());
        form->BoutErrorClick();
        // Once the way is clear, the preview works again.
        QVERIFY(QDir(temp).removeRecursively());
        // With the folder back in place and empty, the next preview writes the page and shows it.
        QVERIFY(QDir().mkpath(temp));
        form->codeOutput()->BoutNavIntegreClick();
        QVERIFY(!zktest::errorBanner(*form)->isVisible());
        QVERIFY(zktest::waitForBody(zktest::browserPane(*form), QStringLiteral("texte"))
                    .contains(QStringLiteral("texte")));
    }

    void longGenerationStaysResponsiveAndIsNotRestarted() {
        // The generator hands the window a turn every 1000 characters, however fast it runs,
        // so the commands below arrive while it runs.
        form->codeOutput()->SetGenerationPacing({1000, std::chrono::milliseconds(0)});
        form->settings.fmt.GradientOn = 1;
        form->settings.fmt.WavesOn = 1;
        zktest::editor(*form)->setPlainText(QString(20000, QLatin1Char('a')));
        zk::platform::setClipboardText(QStringLiteral("avant"));
        const int beeps = zk::platform::beepCount();
        bool ranDuring = false;
        bool runningSeen = false;
        // The queued call can only run when events are processed. The only event processing before
        // the checks happens in the turns the generator yields inside BoutNavIntegreClick, so
        // ranDuring being true proves the three commands arrived mid-run.
        QTimer::singleShot(0, form.get(), [&] {
            ranDuring = true;
            runningSeen = form->codeOutput()->Generating();
            form->codeOutput()->BoutClipBoardClick();
            form->codeOutput()->BoutCodeClick();
            QTest::keyClick(zktest::editor(*form), Qt::Key_F12);
        });
        form->codeOutput()->BoutNavIntegreClick();
        QVERIFY(ranDuring);
        QVERIFY(runningSeen);
        // The copy, the code view and F12 are each refused with one beep, for three in all.
        QCOMPARE(zk::platform::beepCount(), beeps + 3);
        // The refused copy leaves the clipboard untouched, and the refused code view leaves no
        // panel open.
        QCOMPARE(zk::platform::clipboardText(), QStringLiteral("avant"));
        QCOMPARE(int(form->OpenPanel), 0);
        QVERIFY(!form->codeOutput()->Generating());
        // With the gradient and waves on, each of the 20000 letters carries markup. A page larger
        // than 20000 bytes shows the run finished and was written.
        QVERIFY(previewBytes().size() > 20000);
    }
};

ZK_WINDOW_TEST_MAIN(CodeOutputTest)
#include "code_output_test.moc"
