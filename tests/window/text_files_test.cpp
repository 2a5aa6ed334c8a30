// Opening and saving text files and the edit commands on the real window: real files in a
// temporary folder, the real clipboard, the browser pane for pages and pictures.
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>
#include <QToolButton>
#include <QWebEngineView>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "codegen/ui/style_commands.h"
#include "platform/clipboard.h"
#include "platform/sounds.h"
#include "window_test_support.h"

using zktest::AppFolder;
using zktest::select;
using zktest::textOf;
using zktest::writeBytes;

namespace {

// Answers the open and save dialogs and records how they were set up.
class FileDialogs final : public zk::platform::Dialogs {
public:
    // An empty answer is how the user's cancel is given, so tests can check that a cancelled open
    // or save changes nothing.
    QString openAnswer, saveAnswer; // empty: cancelled
    // Written back through the selected-filter pointer only when the save is not cancelled; the
    // window then takes the file's extension from this entry, as savingAsTextOrHtml shows.
    QString saveFilterAnswer;       // the filter entry the user picks
    // True by default, so a save over an existing file goes through unless a test says no.
    bool replaceAnswer = true;      // the answer to "replace the existing file?"
    // The counters show whether a dialog was shown at all: saving an empty editor must leave
    // saveCalls at 0.
    int openCalls = 0, saveCalls = 0;
    // The arguments of the last call. Open and save share them, so they describe whichever dialog
    // ran last. filterOffered is the entry the window preselected.
    QString caption, dir, filter, filterOffered;
    // One entry per question asked, so a test can check that the question came once and that it
    // named the file really written.
    QStringList replaceQuestions; // the files asked about

    // Records the path before answering, so the question is logged whatever the answer.
    bool confirmReplace(QWidget*, const QString& path) override {
        replaceQuestions.append(path);
        return replaceAnswer;
    }

    // Counts the call, keeps its arguments and returns the prepared answer; the window pointer is
    // not looked at.
    QString openFileName(QWidget*, const QString& c, const QString& d, const QString& f) override {
        ++openCalls;
        caption = c;
        dir = d;
        filter = f;
        return openAnswer;
    }
    QString saveFileName(QWidget*, const QString& c, const QString& d, const QString& f,
                         QString* selected) override {
        ++saveCalls;
        caption = c;
        dir = d;
        filter = f;
        // Copied before the pointer is written below. A null pointer is recorded as an empty
        // entry.
        filterOffered = selected ? *selected : QString();
        // A cancel leaves the window's own preselection in place.
        if (selected && !saveAnswer.isEmpty())
            *selected = saveFilterAnswer;
        return saveAnswer;
    }
};

// The two entries of the save dialog's filter. The tests pick one of them to choose between a text
// file and a page.
const QString kTextEntry = QStringLiteral("Fichiers texte (*.txt)");
const QString kHtmlEntry = QStringLiteral("Fichiers html (*.html)");
// The banner texts are compared whole, so their leading newlines are part of what is expected.
const QString kCannotOpen = QStringLiteral("\n\nImpossible d'ouvrir ce fichier");
const QString kTooBig =
    QStringLiteral("\nLe fichier que vous tentez d'ouvrir\nest trop gros pour ZelkoHTML !");
const QString kNotText =
    QStringLiteral("\nCe fichier n'est pas un texte\nque ZelkoHTML sait lire !");

} // namespace

// Each test gets a new app folder and a new window from init, and cleanup destroys them. The
// documents folder lives as long as the test object and is emptied between tests.
class TextFilesTest final : public QObject {
    Q_OBJECT

private:
    // Held by pointer so cleanup can close the window first and only then drop the folder it was
    // opened on.
    std::unique_ptr<AppFolder> folder;
    std::unique_ptr<TForm1> form;
    // Reassigned in init, so no answer or record from one test carries into the next.
    FileDialogs files;
    // Made once and emptied in cleanup, so paths from doc() keep the same folder for every test.
    QTemporaryDir docs;

    // Paths are built by plain joining, so the expected LastFolder is always docs.path() followed
    // by one slash.
    QString doc(const QString& name) const { return docs.path() + QLatin1Char('/') + name; }
    // Undo exchanging the text with the clipboard, as after an insertion (an empty one
    // here); the clipboard then holds again what it held, as if copied in another program.
    void undoThroughTheClipboard() {
        // The clipboard is read before the empty insertion and written back after it. The test
        // then starts with the text it had, and the insertion has switched undo to exchanging with
        // the clipboard, which the check below confirms.
        const QString clipboard = zk::platform::clipboardText();
        form->textTools()->InsertAtCaret(QString(), QString());
        zk::platform::setClipboardText(clipboard);
        QVERIFY(form->textTools()->UndoExchangesWithClipboard());
    }
    // Clicks the banner's button only when the banner shows, so it can follow any case. This keeps
    // one case's banner from answering the next case's bannerText check.
    void dismissBanner() {
        if (zktest::errorBanner(*form)->isVisible())
            form->BoutErrorClick();
    }
    // Empty while the banner is hidden, so one comparison checks both that the banner shows and
    // what it says.
    QString bannerText() const {
        return zktest::errorBanner(*form)->isVisible() ? zktest::errorText(*form)->text()
                                                       : QString();
    }
    // Saves Memo1 through the dialog as `name` with the filter entry `entry`.
    void saveAs(const QString& name, const QString& entry) {
        // Both answers are set before the click, because the dialog is asked during it.
        files.saveAnswer = doc(name);
        files.saveFilterAnswer = entry;
        // A real mouse click on the toolbar button tests the button's wiring as well as its
        // handler.
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutSauver"), Qt::LeftButton);
    }

private slots:
    // The dialogs are registered before the window opens, so any dialog the window asks for while
    // starting is answered by this test's object.
    void init() {
        files = FileDialogs();
        zk::platform::setDialogs(&files);
        folder = std::make_unique<AppFolder>();
        form = zktest::openWindow(*folder);
        // Focus starts on the editor, as the focus and key checks below expect.
        zktest::editor(*form)->setFocus();
    }
    // The shared dialogs are put back before the window closes, so a dialog asked for while
    // closing does not reach this test's answers.
    void cleanup() {
        zk::platform::setDialogs(&zktest::dialogs());
        form.reset();
        folder.reset();
        // Removing the folder and making it again leaves it empty. The file counts in later tests
        // rely on this.
        QDir(docs.path()).removeRecursively();
        QDir().mkpath(docs.path());
    }

    // The limit includes its own size: 32768 bytes load, 32769 bytes are refused with kTooBig.
    void openDialogAndTheSizeLimit() {
        QVERIFY(writeBytes(doc(QStringLiteral("limite.txt")), QByteArray(32768, 'a')));
        QVERIFY(writeBytes(doc(QStringLiteral("trop.txt")), QByteArray(32769, 'b')));
        // The open dialog is expected to start in LastFolder; files.dir is compared with it below.
        form->settings.LastFolder = folder->path().toStdString();
        zktest::editor(*form)->setPlainText(QStringLiteral("avant"));
        files.openAnswer = doc(QStringLiteral("limite.txt"));
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutOuvrir"), Qt::LeftButton);
        QCOMPARE(files.caption, QStringLiteral("Ouvrir un fichier texte"));
        QCOMPARE(files.dir, folder->path());
        // Only the first entry of the filter, the part before the first '|', is checked.
        QCOMPARE(files.filter.section(QLatin1Char('|'), 0, 0), QStringLiteral("Fichiers (*.*)"));
        QCOMPARE(textOf(zktest::editor(*form)), QString(32768, QLatin1Char('a')));
        // A successful open moves LastFolder to the document's folder, with a trailing slash.
        QCOMPARE(QString::fromStdString(form->settings.LastFolder), docs.path() + QLatin1Char('/'));
        QVERIFY(!zktest::errorBanner(*form)->isVisible());

        files.openAnswer = doc(QStringLiteral("trop.txt"));
        // The handler is called directly, but it still goes through the dialog and takes
        // openAnswer.
        form->textTools()->BoutOuvrirClick();
        QCOMPARE(bannerText(), kTooBig);
        QCOMPARE(textOf(zktest::editor(*form)), QString(32768, QLatin1Char('a')));
        dismissBanner();

        // A cancelled dialog changes nothing.
        files.openAnswer.clear();
        // A folder that does not exist, so the check below shows that a cancel leaves LastFolder
        // as it was.
        form->settings.LastFolder = "/nulle/part/";
        form->textTools()->BoutOuvrirClick();
        QCOMPARE(form->settings.LastFolder, std::string("/nulle/part/"));
        QCOMPARE(textOf(zktest::editor(*form)), QString(32768, QLatin1Char('a')));
        QVERIFY(!zktest::errorBanner(*form)->isVisible());
    }

    // Each case checks the message, that the editor keeps its text, and that LastFolder still
    // moves to the document's folder even though the open failed.
    void filesThatCannotBeLoaded() {
        QVERIFY(writeBytes(doc(QStringLiteral("image.dat")),
                           QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)));
        QVERIFY(writeBytes(doc(QStringLiteral("utf16.txt")), QByteArray("\xFF\xFEh\0i\0", 6)));
        // A folder with a text extension, which is expected to be reported as a file that cannot
        // be opened.
        QVERIFY(QDir().mkpath(doc(QStringLiteral("dossier.txt"))));
        // Named pipes and devices are never opened: a pipe without a writer would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(doc(QStringLiteral("tube.txt"))).constData(), 0644), 0);
        QCOMPARE(::mkfifo(QFile::encodeName(doc(QStringLiteral("tube.html"))).constData(), 0644),
                 0);
        // A device reached through a link. lien.txt below is a relative link, resolved inside the
        // documents folder, to the pipe. Both must be refused.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), doc(QStringLiteral("zero.txt"))));
        QVERIFY(QFile::link(QStringLiteral("tube.txt"), doc(QStringLiteral("lien.txt"))));
        struct Case {
            QString name;
            QString message;
        };
        QList<Case> cases = {
            {QStringLiteral("absent.txt"), kCannotOpen},
            {QStringLiteral("dossier.txt"), kCannotOpen},
            {QStringLiteral("image.dat"), kNotText},
            {QStringLiteral("utf16.txt"), kNotText},
            // A page or picture that is not there is reported too.
            {QStringLiteral("absent.html"), kCannotOpen},
            {QStringLiteral("dossier.png"), kCannotOpen},
            {QStringLiteral("tube.txt"), kCannotOpen},
            {QStringLiteral("tube.html"), kCannotOpen},
            {QStringLiteral("zero.txt"), kCannotOpen},
            {QStringLiteral("lien.txt"), kCannotOpen},
        };
        // A folder named like a picture. It goes the way of pictures and must still be reported.
        QVERIFY(QDir().mkpath(doc(QStringLiteral("dossier.png"))));
        // The emoji with its skin-tone modifier takes four UTF-16 units, so the unchanged-editor
        // check covers characters outside the basic plane too.
        const QString kept = QStringLiteral("gardé 👍🏽");
        for (const Case& c : cases) {
            zktest::editor(*form)->setPlainText(kept);
            // Cleared before each case, so the comparison below proves that each failed open set
            // LastFolder itself.
            form->settings.LastFolder.clear();
            form->textTools()->OpenFileByPath(doc(c.name));
            QCOMPARE(bannerText(), c.message);
            QCOMPARE(textOf(zktest::editor(*form)), kept);
            QCOMPARE(QString::fromStdString(form->settings.LastFolder),
                     docs.path() + QLatin1Char('/'));
            dismissBanner();
        }
    }

    // The owner may write the file but not read it. Both the text path and the page path must
    // report kCannotOpen and leave the editor as it was.
    void aFileTheUserMayNotReadCannotBeLoaded() {
        ZK_WINDOW_AS_ORDINARY_USER();
        for (const QString& name : {QStringLiteral("secret.txt"), QStringLiteral("secret.html")}) {
            QVERIFY(writeBytes(doc(name), "chut"));
            QFile::setPermissions(doc(name), QFile::WriteOwner);
            zktest::editor(*form)->setPlainText(QStringLiteral("gardé"));
            form->textTools()->OpenFileByPath(doc(name));
            QCOMPARE(bannerText(), kCannotOpen);
            QCOMPARE(textOf(zktest::editor(*form)), QStringLiteral("gardé"));
            dismissBanner();
        }
    }

    // The browser pane appears after the window opens, so the test waits for it before sending
    // files there.
    void pagesAndPicturesAreShownNotLoaded() {
        QTRY_VERIFY(zktest::browserPane(*form));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // Saved with a picture's extension in capitals. The pane is expected to load it by its
        // path, so the capital extension is recognised.
        QVERIFY(picture.save(doc(QStringLiteral("Photo.JPG")), "PNG"));
        // The page is written as Latin-1 bytes, and the body check expects the pane to show the
        // accented word.
        QVERIFY(writeBytes(doc(QStringLiteral("Accueil.HTM")), "<p>Caf\xE9 <b>ouvert</b></p>"));
        QVERIFY(writeBytes(doc(QStringLiteral("page.htmlx")), "<html><body>x</body></html>"));
        QVERIFY(writeBytes(doc(QStringLiteral("notes")), "juste des notes\nsur deux lignes"));
        zktest::editor(*form)->setPlainText(QStringLiteral("texte"));
        // Opens the character table first, so the check below can show that showing a page closes
        // the open panel (3 before, 0 after).
        form->characterTable()->BoutCaracClick();
        QCOMPARE(int(form->OpenPanel), 3);

        form->textTools()->OpenFileByPath(doc(QStringLiteral("Accueil.HTM")));
        QCOMPARE(textOf(zktest::editor(*form)), QStringLiteral("texte"));
        QCOMPARE(int(form->OpenPanel), 0); // the pane is not left behind a panel
        QVERIFY(zktest::waitForBody(zktest::browserPane(*form), QStringLiteral("ouvert"))
                    .contains(QStringLiteral("Café <b>ouvert</b>")));

        // An extension that only begins like a page's extension, .htmlx, is also sent to the pane.
        // The editor keeps its text.
        for (const QString& name : {QStringLiteral("Photo.JPG"), QStringLiteral("page.htmlx")}) {
            form->textTools()->OpenFileByPath(doc(name));
            QTRY_COMPARE(zktest::browserPane(*form)->url().toLocalFile(), doc(name));
            QCOMPARE(textOf(zktest::editor(*form)), QStringLiteral("texte"));
        }

        // A file with no extension is loaded into the editor as text, and no banner shows.
        form->textTools()->OpenFileByPath(doc(QStringLiteral("notes")));
        QCOMPARE(textOf(zktest::editor(*form)), QStringLiteral("juste des notes\nsur deux lignes"));
        QVERIFY(!zktest::errorBanner(*form)->isVisible());
    }

    void pagesInTheWebBrowserWhenAskedTo() {
        QTemporaryDir bin;
        // The script writes its first argument to this file. The test waits for it to equal the
        // document's path, space included, which proves the path was passed as one argument.
        const QString record = bin.path() + QStringLiteral("/args.txt");
        const QString script = bin.path() + QStringLiteral("/browser.sh");
        QVERIFY(writeBytes(
            script, QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(record).toUtf8()));
        // The script must be executable, or the browser cannot be started.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray saved = qgetenv("BROWSER");
        qputenv("BROWSER", script.toUtf8());
        QVERIFY(writeBytes(doc(QStringLiteral("Mon site.HTM")), "<p>x</p>"));
        // With preview in the program off and a new window asked for, the page goes to the program
        // named by BROWSER instead of the pane.
        form->settings.PreviewInProgram = 0;
        form->settings.PreviewInNewWindow = 1;
        form->textTools()->OpenFileByPath(doc(QStringLiteral("Mon site.HTM")));
        QTRY_COMPARE(zktest::readFile(record), doc(QStringLiteral("Mon site.HTM")).toUtf8());
        // A saved empty value is treated as unset, so the environment is left as the test found
        // it.
        if (saved.isEmpty())
            qunsetenv("BROWSER");
        else
            qputenv("BROWSER", saved);
    }

    void documentNamedOnTheCommandLine() {
        // The literal is split after \xE9 because a hex escape takes every hex digit that follows,
        // and "a" is one. Read as Latin-1 with CRLF, these bytes are expected to load as the
        // accented text with a plain newline.
        QVERIFY(writeBytes(doc(QStringLiteral("lettre.txt")), "Ch\xE8re L\xE9"
                                                              "a,\r\nbonjour"));
        // The window is closed before one is opened again, so only one window uses the folder at a
        // time.
        form.reset();
        form = zktest::openWindow(*folder, true, {doc(QStringLiteral("lettre.txt"))});
        QCOMPARE(textOf(zktest::editor(*form)), QStringLiteral("Chère Léa,\nbonjour"));
        // The start-up counter reaches the same count, 19, whether the named file opens or not.
        QCOMPARE(form->StartupStepsDone, 19);
        // A relative name is taken from the current folder.
        const QString cwd = QDir::currentPath();
        // The current folder is changed only while the window opens and is restored right after,
        // before any check can fail and leave it changed.
        QVERIFY(QDir::setCurrent(docs.path()));
        form.reset();
        form = zktest::openWindow(*folder, true, {QStringLiteral("lettre.txt")});
        QDir::setCurrent(cwd);
        QCOMPARE(textOf(zktest::editor(*form)), QStringLiteral("Chère Léa,\nbonjour"));
        QCOMPARE(QString::fromStdString(form->settings.LastFolder), docs.path() + QLatin1Char('/'));
        // A name that does not exist: the message, an empty editor, a working window.
        form.reset();
        form = zktest::openWindow(*folder, true, {doc(QStringLiteral("absent.txt"))});
        QCOMPARE(form->StartupStepsDone, 19);
        QCOMPARE(bannerText(), kCannotOpen);
        QCOMPARE(textOf(zktest::editor(*form)), QString());
    }

    // A text named on the command line is previewed as soon as the pane is there, as one
    // opened with "Ouvrir" is, without a key.
    void documentNamedOnTheCommandLineIsPreviewed() {
        QVERIFY(writeBytes(doc(QStringLiteral("lettre.txt")), "Ch\xE8re L\xE9"
                                                              "a,\r\nbonjour"));
        form.reset();
        form = zktest::openWindow(*folder, true, {doc(QStringLiteral("lettre.txt"))});
        // The pane is made after start-up, so the test waits for it. The CRLF of the file is
        // expected in the preview as a <br>.
        QTRY_VERIFY(zktest::browserPane(*form));
        const QString body =
            zktest::waitForBody(zktest::browserPane(*form), QStringLiteral("bonjour"));
        QVERIFY2(body.contains(QStringLiteral("Chère Léa,<br>bonjour")), qPrintable(body));
    }

    // The name's extension is dropped for the entry's: "lettre.old.txt" with the text entry writes
    // lettre.txt, never lettre.old.txt. The text goes out as Latin-1 bytes with CRLF.
    void savingAsTextOrHtml() {
        form->settings.LastFolder = folder->path().toStdString();
        zktest::editor(*form)->setPlainText(QStringLiteral("Chère Léa,\nà bientôt"));
        saveAs(QStringLiteral("lettre.old.txt"), kTextEntry);
        QCOMPARE(files.saveCalls, 1);
        QCOMPARE(files.caption, QStringLiteral("Sauver un fichier texte ou html"));
        QCOMPARE(files.dir, folder->path());
        // Entries and patterns are joined by '|', in pairs, text first.
        QCOMPARE(files.filter,
                 kTextEntry + QStringLiteral("|*.txt|") + kHtmlEntry + QStringLiteral("|*.html"));
        QCOMPARE(files.filterOffered, kTextEntry);
        QVERIFY(!QFile::exists(doc(QStringLiteral("lettre.old.txt"))));
        QCOMPARE(zktest::readFile(doc(QStringLiteral("lettre.txt"))),
                 QByteArray("Ch\xE8re L\xE9"
                            "a,\r\n\xE0 bient\xF4t"));
        QCOMPARE(QString::fromStdString(form->settings.LastFolder), docs.path() + QLatin1Char('/'));

        // The HTML entry: the page is the wrapped fragment; the code view, which does not
        // carry it, keeps what it holds.
        zktest::codeText(*form)->setPlainText(QStringLiteral("vue du code"));
        QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutFontGras")),
                          Qt::LeftButton);
        // With the page entry, "lettre.txt" is written as lettre.html. That file is new, so no
        // replace question is asked.
        saveAs(QStringLiteral("lettre.txt"), kHtmlEntry);
        const QByteArray page = zktest::readFile(doc(QStringLiteral("lettre.html")));
        QVERIFY(page.startsWith("<html><head></head><font"));
        QVERIFY(page.endsWith("</html>"));
        QVERIFY2(page.contains("<b>Ch\xE8re L\xE9"
                               "a,<br>\xE0 bient\xF4t</b>"),
                 page.constData());
        QCOMPARE(textOf(zktest::codeText(*form)), QStringLiteral("vue du code"));
        // The page is the last fragment wrapped; the fragment itself is kept as it was made.
        QCOMPARE(QString::fromLatin1(page),
                 QStringLiteral("<html><head></head>") +
                     QString::fromStdString(form->codeOutput()->GeneratedCode()) +
                     QStringLiteral("</html>"));
        // rfind with position 0 tests only the start of the string, so this is a starts-with check
        // on the kept fragment.
        QVERIFY(form->codeOutput()->GeneratedCode().rfind("<font", 0) == 0);
        QVERIFY(files.replaceQuestions.isEmpty()); // new files: nothing to ask
        // Saved over an existing file, typed without its extension: the question names the
        // file really written, once; "no" keeps it as it was, "yes" replaces it.
        zktest::editor(*form)->setPlainText(QStringLiteral("court"));
        files.replaceAnswer = false;
        // Typed without an extension, the name gets .txt from the entry, and the question names
        // lettre.txt. Answering no must leave the earlier bytes unchanged.
        saveAs(QStringLiteral("lettre"), kTextEntry);
        QCOMPARE(files.replaceQuestions, QStringList{doc(QStringLiteral("lettre.txt"))});
        QCOMPARE(zktest::readFile(doc(QStringLiteral("lettre.txt"))),
                 QByteArray("Ch\xE8re L\xE9"
                            "a,\r\n\xE0 bient\xF4t"));
        files.replaceAnswer = true;
        files.replaceQuestions.clear();
        // The same save answered yes replaces the file, and the question is again asked once.
        saveAs(QStringLiteral("lettre"), kTextEntry);
        QCOMPARE(files.replaceQuestions, QStringList{doc(QStringLiteral("lettre.txt"))});
        QCOMPARE(zktest::readFile(doc(QStringLiteral("lettre.txt"))), QByteArray("court"));
        QVERIFY(!zktest::errorBanner(*form)->isVisible());
    }

    // An empty editor beeps once and never shows the dialog.
    void savingNothingOrCancellingWritesNothing() {
        const int beeps = zk::platform::beepCount();
        zktest::editor(*form)->clear();
        saveAs(QStringLiteral("vide.txt"), kTextEntry);
        QCOMPARE(zk::platform::beepCount(), beeps + 1);
        QCOMPARE(files.saveCalls, 0);
        zktest::editor(*form)->setPlainText(QStringLiteral("x"));
        form->settings.LastFolder = "/ici/";
        files.saveAnswer.clear();
        // A cancelled dialog keeps LastFolder. The file count below shows that neither save wrote
        // anything.
        form->textTools()->BoutSauverClick();
        QCOMPARE(files.saveCalls, 1);
        QCOMPARE(form->settings.LastFolder, std::string("/ici/"));
        QCOMPARE(QDir(docs.path()).entryList(QDir::Files).size(), 0);
    }

    // The text holds an emoji with a modifier, CJK, a no-break space and a combining accent.
    // Unlike the Latin-1 letter, it is expected on disk as UTF-8, with the newline as CRLF.
    void everyCharacterSurvivesSaveAndOpen() {
        const QString text = QStringLiteral("Noël 👍🏽 日本\nfin\u00A0! e\u0301");
        zktest::editor(*form)->setPlainText(text);
        saveAs(QStringLiteral("emoji.txt"), kTextEntry);
        QCOMPARE(zktest::readFile(doc(QStringLiteral("emoji.txt"))),
                 QStringLiteral("Noël 👍🏽 日本\r\nfin\u00A0! e\u0301").toUtf8());
        form->textTools()->BoutNouveauClick();
        QCOMPARE(textOf(zktest::editor(*form)), QString());
        form->textTools()->OpenFileByPath(doc(QStringLiteral("emoji.txt")));
        QCOMPARE(textOf(zktest::editor(*form)), text);
        // Saving over the file it came from (replace is answered yes by default) and opening it
        // again must give the same text, so the round trip is stable.
        saveAs(QStringLiteral("emoji.txt"), kTextEntry);
        form->textTools()->OpenFileByPath(doc(QStringLiteral("emoji.txt")));
        QCOMPARE(textOf(zktest::editor(*form)), text);
        // As a page, characters outside the code page become references.
        saveAs(QStringLiteral("emoji.html"), kHtmlEntry);
        // In the page, ë stays a single byte, and characters outside it become decimal code point
        // references: the thumb U+1F44D is 128077, the modifier U+1F3FD is 127997.
        QVERIFY(zktest::readFile(doc(QStringLiteral("emoji.html")))
                    .contains("No\xEBl &#128077;&#127997; &#26085;&#26412;"));
    }

    void aFailedSaveSaysSoAndLeavesTheOldFileWhole() {
        // A name whose folder is a file: nothing can be created there.
        QVERIFY(writeBytes(doc(QStringLiteral("pas-un-dossier")), "x"));
        zktest::editor(*form)->setPlainText(QStringLiteral("texte"));
        // The parent in this path is an ordinary file, so nothing can be created under it.
        saveAs(QStringLiteral("pas-un-dossier/lettre.txt"), kTextEntry);
        QCOMPARE(bannerText(), QStringLiteral("\nERREUR en écriture"));
        dismissBanner();

        // A document its owner made read-only is left as it is.
        QVERIFY(writeBytes(doc(QStringLiteral("protégé.txt")), "à garder"));
        QVERIFY(QFile::setPermissions(doc(QStringLiteral("protégé.txt")),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        saveAs(QStringLiteral("protégé.txt"), kTextEntry);
        QCOMPARE(bannerText(), QStringLiteral("\nERREUR en écriture"));
        QCOMPARE(zktest::readFile(doc(QStringLiteral("protégé.txt"))), QByteArray("à garder"));
        dismissBanner();
        // Removed so that the read-only file does not count in the file check at the end.
        QVERIFY(QFile::remove(doc(QStringLiteral("protégé.txt"))));

        // The disk fills up in the middle of the write: the file keeps its old content.
        const QByteArray old("l'ancienne version, entière");
        QVERIFY(writeBytes(doc(QStringLiteral("lettre.txt")), old));
        zktest::editor(*form)->setPlainText(QString(4000, QLatin1Char('z')));
        rlimit saved{};
        // The file size limit is lowered to 1024 bytes. The 4000-byte text must go past it.
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // SIGXFSZ is ignored, so going past the limit makes the write fail with an error instead
        // of ending the process.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 1024;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        saveAs(QStringLiteral("lettre.txt"), kTextEntry);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        QCOMPARE(bannerText(), QStringLiteral("\nERREUR en écriture"));
        QCOMPARE(zktest::readFile(doc(QStringLiteral("lettre.txt"))), old);
        // Hidden entries are counted too. Exactly pas-un-dossier and lettre.txt remain, so the
        // failed write left no second file behind.
        QCOMPARE(QDir(docs.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // Why a save failed, or why a page or picture cannot be shown, is said on the standard
    // error, beside the banner.
    void whatCannotBeSavedOrShownIsLogged() {
        QVERIFY(writeBytes(doc(QStringLiteral("pas-un-dossier")), "x"));
        zktest::editor(*form)->setPlainText(QStringLiteral("texte"));
        // The expected warning is registered before the save. QtTest fails the test if it never
        // appears and keeps it out of the output if it does.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral(
                                 "^.*/pas-un-dossier/lettre\\.txt could not be saved: .+")));
        saveAs(QStringLiteral("pas-un-dossier/lettre.txt"), kTextEntry);
        QCOMPARE(bannerText(), QStringLiteral("\nERREUR en écriture"));
        dismissBanner();

        QCOMPARE(::mkfifo(QFile::encodeName(doc(QStringLiteral("tube.html"))).constData(), 0644),
                 0);
        const struct {
            const char* name;
            const char* reason;
        } cases[] = {{"absent.png", "missing"}, {"tube.html", "not an ordinary file"}};
        for (const auto& c : cases) {
            // Registered again for each case. The name is escaped, so its dot matches only a dot.
            QTest::ignoreMessage(
                QtWarningMsg,
                QRegularExpression(QStringLiteral("^.*/%1 cannot be shown: %2$")
                                       .arg(QRegularExpression::escape(QString::fromLatin1(c.name)))
                                       .arg(QString::fromLatin1(c.reason))));
            form->textTools()->OpenFileByPath(doc(QString::fromLatin1(c.name)));
            QCOMPARE(bannerText(), kCannotOpen);
            dismissBanner();
        }
    }

    void editCommandsOnMemo1() {
        zktest::editor(*form)->setPlainText(QStringLiteral("un\u00A0deux 👍🏽 trois"));
        // Cut and paste keep every character, no-break spaces included.
        undoThroughTheClipboard();
        // The range 0..12 counts UTF-16 units: "un", the no-break space, "deux" and a space make
        // 8, and the emoji with its modifier adds 4. The cut leaves " trois".
        select(zktest::editor(*form), 0, 12);
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutCouper"), Qt::LeftButton);
        // A cut turns off the clipboard exchange that undoThroughTheClipboard turned on.
        QVERIFY(!form->textTools()->UndoExchangesWithClipboard());
        QCOMPARE(zk::platform::clipboardText(), QStringLiteral("un\u00A0deux 👍🏽"));
        QCOMPARE(textOf(zktest::editor(*form)), QStringLiteral(" trois"));
        // The caret goes to the end, so the paste below is appended.
        zktest::editor(*form)->moveCursor(QTextCursor::End);
        undoThroughTheClipboard();
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutColler"), Qt::LeftButton);
        QVERIFY(!form->textTools()->UndoExchangesWithClipboard());
        QCOMPARE(textOf(zktest::editor(*form)), QStringLiteral(" troisun\u00A0deux 👍🏽"));
        // The editor's own undo.
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutUndo"), Qt::LeftButton);
        QCOMPARE(textOf(zktest::editor(*form)), QStringLiteral(" trois"));
        // Select all, from the context menu.
        zktest::named<QAction>(*form, "ToutSelectionner1")->trigger();
        // The context menu may take focus, so the test waits for the editor to get it back.
        QTRY_VERIFY(zktest::editor(*form)->hasFocus());
        QCOMPARE(zktest::editor(*form)->textCursor().selectedText(), QStringLiteral(" trois"));
        // New empties the editor and goes back to the editor's own undo, which can bring
        // the text back.
        undoThroughTheClipboard();
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutNouveau"), Qt::LeftButton);
        QCOMPARE(textOf(zktest::editor(*form)), QString());
        // New ends the clipboard exchange. The editor's own undo then brings back the text that
        // New cleared.
        QVERIFY(!form->textTools()->UndoExchangesWithClipboard());
        form->textTools()->BoutUndoClick();
        QCOMPARE(textOf(zktest::editor(*form)), QStringLiteral(" trois"));
        // Copy with nothing selected leaves the clipboard as it was.
        zk::platform::setClipboardText(QStringLiteral("garde"));
        // An empty selection at position 2: Copy must leave "garde" on the clipboard.
        select(zktest::editor(*form), 2, 2);
        zktest::named<QAction>(*form, "Copier1")->trigger();
        QCOMPARE(zk::platform::clipboardText(), QStringLiteral("garde"));
        // The editor's own Ctrl+C and Ctrl+X keep no-break spaces too.
        zktest::editor(*form)->setPlainText(QStringLiteral("a\u00A0b\nc"));
        zktest::editor(*form)->selectAll();
        // The editor's own shortcuts, not the toolbar, must also keep the no-break space. Ctrl+X
        // then empties the editor.
        QTest::keyClick(zktest::editor(*form), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(zk::platform::clipboardText(), QStringLiteral("a\u00A0b\nc"));
        QTest::keyClick(zktest::editor(*form), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(zk::platform::clipboardText(), QStringLiteral("a\u00A0b\nc"));
        QCOMPARE(textOf(zktest::editor(*form)), QString());
    }

    void editCommandsActOnTheCodeViewWhileItIsShown() {
        zktest::editor(*form)->setPlainText(QStringLiteral("texte"));
        // Showing the code view opens panel 8. While it is shown, every edit command below acts on
        // it and not on the editor.
        form->codeOutput()->BoutCodeClick();
        QCOMPARE(int(form->OpenPanel), 8);
        const QString code = textOf(zktest::codeText(*form));
        QVERIFY(code.contains(QStringLiteral("texte")));
        undoThroughTheClipboard();
        form->textTools()->ToutSelectionner1Click();
        QTRY_VERIFY(zktest::codeText(*form)->hasFocus());
        QCOMPARE(zktest::codeText(*form)->textCursor().selectedText(), code);
        form->textTools()->BoutCopierClick();
        QCOMPARE(zk::platform::clipboardText(), code);
        form->textTools()->BoutCouperClick();
        QCOMPARE(textOf(zktest::codeText(*form)), QString());
        form->textTools()->BoutCollerClick();
        QCOMPARE(textOf(zktest::codeText(*form)), code);
        // The undo takes back only the paste in the code view. The editor, the clipboard and the
        // clipboard exchange all stay as they were.
        form->textTools()->BoutUndoClick(); // the code view's own undo takes the paste back
        QCOMPARE(textOf(zktest::codeText(*form)), QString());
        QCOMPARE(textOf(zktest::editor(*form)), QStringLiteral("texte"));
        QCOMPARE(zk::platform::clipboardText(), code);
        QVERIFY(form->textTools()->UndoExchangesWithClipboard());
        // New still empties Memo1.
        form->textTools()->BoutNouveauClick();
        QCOMPARE(textOf(zktest::editor(*form)), QString());
        QCOMPARE(textOf(zktest::codeText(*form)), QString());
    }
};

ZK_WINDOW_TEST_MAIN(TextFilesTest)
#include "text_files_test.moc"
