// The image lists on the real window: the lists found at start, the list-name prompt,
// the entries of a list with their preview, insertion, whole-list page and drops.
#include <QComboBox>
#include <QDesktopServices>
#include <QDirIterator>
#include <QDrag>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

#include <dirent.h>
#include <sys/stat.h>

#include "imagelists/list_store.h"
#include "imagelists/ui/image_list_panel.h"
#include "platform/clipboard.h"
#include "platform/sounds.h"
#include "window_test_support.h"

using zktest::AppFolder;
using zktest::itemsOf;
using zktest::selectedRow;

namespace {

const QString kWriteError = QStringLiteral("\nERREUR en écriture");

// Once registered with QDesktopServices::setUrlHandler for the "file" scheme, it receives the URLs
// the program would have handed to the desktop and keeps them in order, so the whole-list page can
// be checked without launching anything.
class UrlRecorder final : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // The slot's name must match the "open" passed to setUrlHandler; each call appends one URL, so
    // the size of urls counts the launches.
    void open(const QUrl& url) { urls.append(url); }
};

// Gives each line UTF-8 encoded and ended by CRLF, the last line included, which is the form the
// lists are expected on disk; {"a","b"} gives "a\r\nb\r\n", and an empty list gives an empty
// array.
QByteArray crlfLines(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += l.toUtf8() + "\r\n";
    return bytes;
}

// Every file and folder under a folder, to see that a command left the tree alone.
QStringList treeOf(const QString& root) {
    QStringList paths;
    // Hidden and system entries are included so that nothing a command creates can escape the
    // comparison; the iteration order depends on the file system, so the sort makes two snapshots
    // comparable.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next());
    paths.sort();
    return paths;
}

QStringList addresses(int first, int count) {
    QStringList list;
    for (int i = first; i < first + count; ++i)
        list.append(QStringLiteral("http://img.example/%1.gif").arg(i));
    return list;
}

} // namespace

class ImageListsTest final : public QObject {
    Q_OBJECT

private:
    // Made anew in init; loops that run several cases replace it so that each case starts on an
    // empty folder.
    std::unique_ptr<AppFolder> folder;
    // Null until start or openWindow; loops reset it at the end of each case before the folder is
    // replaced under it.
    std::unique_ptr<TForm1> form;

    // The image panel's object of type T named name: its widgets, its prompt's, its menu's.
    template <class T> T* img(const char* name) const { return zktest::named<T>(form.get(), name); }

    // The name is given with its extension; an empty name yields the list folder itself, which the
    // start-up order check reads with opendir.
    QString listPath(const QString& file) const {
        return folder->file(QStringLiteral("Data/Listes/") + file);
    }
    // A file written before start is seen by the start-up scan; if the file cannot be opened,
    // QVERIFY fails the test and returns only from this helper.
    void putList(const QString& file, const QByteArray& bytes) const {
        QFile f(listPath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray listBytes(const QString& file) const { return zktest::readFile(listPath(file)); }

    // The window, once its browser pane is made (the window is then made again for the
    // engine and must be activated anew).
    void start() {
        form = zktest::openWindow(*folder);
        QTRY_VERIFY(zktest::browserPane(*form));
        form->activateWindow();
        // Keyboard clicks and focus checks in the tests need the window active, so a window that
        // never becomes active fails here rather than later on a misrouted key.
        QVERIFY(QTest::qWaitForWindowActive(form.get(), zktest::kWindowSystemTimeoutMs));
    }
    void openPanel() {
        // BoutImage toggles the panel, so it is clicked only when the panel is hidden; this makes
        // openPanel harmless to call again.
        if (!form->imagePanel()->ListsPanel()->isVisible())
            zktest::named<QToolButton>(*form, "BoutImage")->click();
        QVERIFY(form->imagePanel()->ListsPanel()->isVisible());
    }
    // The window with one list "images" of the given entries, its panel open.
    void startWithList(const QStringList& entries) {
        // Every case built on this helper has the single list images.lst; the comparison
        // afterwards confirms that the file loaded as written before the case goes on.
        putList(QStringLiteral("images.lst"), crlfLines(entries));
        start();
        openPanel();
        QCOMPARE(itemsOf(img<QListWidget>("ListImg")), entries);
    }
    void clickEntry(int row) {
        QListWidgetItem* item = img<QListWidget>("ListImg")->item(row);
        // Scrolling first makes visualItemRect lie inside the viewport; the click lands 5 px right
        // of the row's left edge because a row widened by a very long entry can have its centre
        // outside the viewport.
        img<QListWidget>("ListImg")->scrollToItem(item);
        const QRect rect = img<QListWidget>("ListImg")->visualItemRect(item);
        QTest::mouseClick(img<QListWidget>("ListImg")->viewport(), Qt::LeftButton, {},
                          QPoint(rect.left() + 5, rect.center().y()));
        // Checks that the click really selected the row before the caller relies on it.
        QCOMPARE(selectedRow(img<QListWidget>("ListImg")), row);
    }
    // Runs a prompt command, types the name and presses "Ok".
    void answerPrompt(QToolButton* command, const QString& name) {
        // The rename and delete prompts come prefilled with the current list's name, so setText
        // replaces that text instead of adding to it.
        command->click();
        QVERIFY(form->imagePanel()->ListPrompt()->isVisible());
        img<QLineEdit>("EditMessListe")->setText(name);
        img<QPushButton>("BoutMessOK")->click();
    }
    void expectBanner() {
        // Clicking BoutError after the checks dismisses the banner, so the next expectBanner sees
        // a new message and not the one left from an earlier step.
        QVERIFY(zktest::errorBanner(*form)->isVisible());
        QCOMPARE(zktest::errorText(*form)->text(), kWriteError);
        zktest::named<QPushButton>(*form, "BoutError")->click();
    }
    void expectPromptClosed() {
        // A closed prompt is hidden, back at its parked position (0, 436), and in mode 0; the
        // three checks together catch a prompt that was only hidden.
        QVERIFY(!form->imagePanel()->ListPrompt()->isVisible());
        QCOMPARE(form->imagePanel()->ListPrompt()->pos(), QPoint(0, 436));
        QCOMPARE(form->imagePanel()->ListPromptMode(), 0);
    }
    QString imagePage() const {
        // Latin-1 maps each byte to one character, so the page can be compared with ASCII text
        // even when it holds other bytes.
        return QString::fromLatin1(zktest::readFile(folder->file("Data/Temp/Image.html")));
    }

private slots:
    void init() {
        // Fake dialogs, a new folder and an empty clipboard for each case, so no text copied in an
        // earlier case is added by a later one.
        zktest::dialogs() = zktest::FakeDialogs();
        folder = std::make_unique<AppFolder>();
        zk::platform::setClipboardText(QString());
    }
    void cleanup() {
        // The form goes first, since it was started on the folder and still refers to it.
        form.reset();
        folder.reset();
    }

    // ---- The lists found at start ----

    void startFindsTheListFilesInTheFoldersOrder() {
        // Five files are written, but only b.lst and a.LST are expected as lists: the "!_" prefix,
        // the name-less ".lst" and the ".txt" file are all left out, while the upper-case
        // extension is taken.
        putList(QStringLiteral("b.lst"), "http://b/1.gif\r\n");
        putList(QStringLiteral("a.LST"), "http://a/1.gif\r\nhttp://a/2.gif\r\n");
        putList(QStringLiteral("!_c.lst"), "http://c/1.gif\r\n");
        putList(QStringLiteral(".lst"), "http://d/1.gif\r\n");
        putList(QStringLiteral("notes.txt"), "http://e/1.gif\r\n");
        start();
        // The platform's order, as the folder lists its two list files.
        QStringList expected;
        // The expected order is read from the folder with readdir, as the scan sees it, instead of
        // assuming alphabetical order; n.left(1) is the name without its extension because both
        // names are one letter long.
        DIR* dir = opendir(QFile::encodeName(listPath(QString())).constData());
        while (const dirent* e = readdir(dir)) {
            const QString n = QString::fromUtf8(e->d_name);
            if (n == QLatin1String("b.lst") || n == QLatin1String("a.LST"))
                expected.append(n.left(1));
        }
        closedir(dir);
        QCOMPARE(QString::fromStdString(form->imagePanel()->ListNames()[0]), expected[0]);
        QCOMPARE(QString::fromStdString(form->imagePanel()->ListNames()[1]), expected[1]);
        // Only two slots are filled, so the third name is empty.
        QVERIFY(form->imagePanel()->ListNames()[2].empty());
        // Filled when the panel opens; the list a is its file a.LST.
        QCOMPARE(img<QComboBox>("Rubrique")->count(), 0);
        openPanel();
        QCOMPARE(itemsOf(img<QComboBox>("Rubrique")), expected);
        QCOMPARE(img<QComboBox>("Rubrique")->currentIndex(), 0);
        // The index of "a" is looked up in the expected order, since that order varies with the
        // file system.
        img<QComboBox>("Rubrique")->setCurrentIndex(expected.indexOf(QStringLiteral("a")));
        QCOMPARE(form->LastCommand, QStringLiteral("RubriqueChange"));
        QCOMPARE(itemsOf(img<QListWidget>("ListImg")),
                 (QStringList{QStringLiteral("http://a/1.gif"), QStringLiteral("http://a/2.gif")}));
    }

    void aListNamedWithTwoDotsOpensItsShortName() {
        putList(QStringLiteral("holiday.2004.lst"), "http://h/1.gif\r\n");
        start();
        openPanel();
        QCOMPARE(itemsOf(img<QComboBox>("Rubrique")), QStringList{QStringLiteral("holiday")});
        QCOMPARE(img<QListWidget>("ListImg")->count(), 0); // it looks for holiday.lst
    }

    void aSavedListIndexOutsideTheListsChoosesTheFirst() {
        // With two lists the valid indexes are 0 and 1, so "5", "-1" and "2" (one past the last)
        // are all out of range.
        for (const char* saved : {"5", "-1", "2"}) {
            folder = std::make_unique<AppFolder>();
            putList(QStringLiteral("x.lst"), "http://x/1.gif\r\n");
            putList(QStringLiteral("y.lst"), "http://y/1.gif\r\n");
            folder->writeSettings({{24, saved}});
            start();
            // At start the saved value is kept unchanged; it is corrected to 0 only when the panel
            // opens and fills its lists.
            QCOMPARE(form->settings.CurrentList, QByteArray(saved).toInt());
            openPanel();
            QCOMPARE(form->settings.CurrentList, 0);
            QCOMPARE(img<QComboBox>("Rubrique")->currentIndex(), 0);
            // Which of x and y comes first depends on the folder's order, so the expected entry is
            // built from the first combo item's text.
            QCOMPARE(itemsOf(img<QListWidget>("ListImg")),
                     QStringList{QStringLiteral("http://%1/1.gif")
                                     .arg(img<QComboBox>("Rubrique")->itemText(0))});
            form.reset();
        }
    }

    void openingThePanelFocusesTheEntriesOnlyWhenAListExists() {
        start();
        // With no list there is nothing to focus, so the editor keeps the focus after the panel
        // opens.
        zktest::editor(*form)->setFocus();
        QTRY_VERIFY(zktest::editor(*form)->hasFocus());
        openPanel();
        QTRY_VERIFY(zktest::editor(*form)->hasFocus());
        QCOMPARE(form->OpenPanel, zk::platform::OverlayPanel::ImageLists);
        zktest::named<QToolButton>(*form, "BoutImage")->click(); // a second press closes it
        QVERIFY(!form->imagePanel()->ListsPanel()->isVisible());
        QCOMPARE(form->OpenPanel, zk::platform::OverlayPanel::None);
        // The second half reuses the same folder, now with one list written in it, and starts a
        // new window on it.
        form.reset();

        putList(QStringLiteral("x.lst"), "http://x/1.gif\r\n");
        start();
        zktest::editor(*form)->setFocus();
        openPanel();
        QTRY_VERIFY(img<QListWidget>("ListImg")->hasFocus());
        QCOMPARE(selectedRow(img<QListWidget>("ListImg")), 0);
        // Shift+Ins then acts on the list.
        zk::platform::setClipboardText(QStringLiteral("http://x/0.gif"));
        // Shift+Ins reaches the list's paste command because the list has the focus; with one
        // entry, row 0 is also the last row, so the paste appends instead of inserting before it.
        QTest::keyClick(img<QListWidget>("ListImg"), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(form->LastCommand, QStringLiteral("CollerListeClick"));
        QCOMPARE(itemsOf(img<QListWidget>("ListImg")),
                 (QStringList{QStringLiteral("http://x/1.gif"), QStringLiteral("http://x/0.gif")}));
    }

    void thePanelIsLaidOutAsItsTable() {
        putList(QStringLiteral("x.lst"), "http://x/1.gif\r\n");
        start();
        openPanel();
        // The panel is 512 by 180 at y 216; the preview takes x 272 to 512, the entries x 0 to 240
        // below a 32-pixel row holding the list names and their commands.
        QCOMPARE(form->imagePanel()->ListsPanel()->geometry(), QRect(0, 216, 512, 180));
        QVERIFY(form->findChild<QWebEngineView*>(QStringLiteral("WebB2")));
        QCOMPARE(img<QWebEngineView>("WebB2")->geometry(), QRect(272, 0, 240, 180));
        QCOMPARE(img<QListWidget>("ListImg")->geometry(), QRect(0, 32, 240, 148));
        const QRect names = img<QComboBox>("Rubrique")->geometry();
        QCOMPARE(names.topLeft(), QPoint(0, 0));
        QCOMPARE(names.width(), 192);
        QVERIFY(names.bottom() < 32);

        // The list commands in a row right of the names, left of the preview.
        int left = names.right();
        for (QToolButton* b : {img<QToolButton>("BoutImgNouv"), img<QToolButton>("BoutImgEff"),
                               img<QToolButton>("BoutImgRen")}) {
            const QRect r = b->geometry();
            QVERIFY2(r.left() > left && r.top() == 0 && r.bottom() < 32,
                     qPrintable(b->objectName()));
            left = r.right();
        }
        QVERIFY(left < 272);
        // The entry commands in a column right of the entries, top to bottom.
        int top = 31;
        for (QToolButton* b :
             {img<QToolButton>("BoutVoirList"), img<QToolButton>("BoutCapture"),
              img<QToolButton>("BoutImgAdd"), img<QToolButton>("BoutImgSupp"),
              img<QToolButton>("BoutImgInser"), img<QToolButton>("BoutImgFermer")}) {
            const QRect r = b->geometry();
            QVERIFY2(r.left() >= 240 && r.right() < 272 && r.top() > top && r.bottom() < 180,
                     qPrintable(b->objectName()));
            QVERIFY(b->isVisible());
            top = r.bottom();
        }
    }

    void thePreviewMadeFirstLeavesTheWindowActive() {
        // Opened before the browser pane exists, the preview is the window's first view.
        putList(QStringLiteral("x.lst"), "http://x/1.gif\r\nhttp://x/2.gif\r\n");
        // openWindow is used without start, so no browser pane exists yet and the preview becomes
        // the first web view the window makes.
        form = zktest::openWindow(*folder);
        QTRY_VERIFY(form->isActiveWindow());
        openPanel();
        QVERIFY(form->findChild<QWebEngineView*>(QStringLiteral("WebB2")));
        QTRY_VERIFY(form->isActiveWindow());
        QTRY_VERIFY(img<QListWidget>("ListImg")->hasFocus());
        // The Down key moving the current row to 1 shows that the list, not the new view, receives
        // keystrokes.
        QTest::keyClick(img<QListWidget>("ListImg"), Qt::Key_Down);
        QCOMPARE(form->imagePanel()->CurrentItem(), 1);
    }

    // ---- The list-name prompt ----

    void createMakesAnEmptyCurrentList() {
        startWithList(addresses(1, 2));
        img<QToolButton>("BoutImgNouv")->click();
        QCOMPARE(img<QLabel>("LabMessListe")->text(), QStringLiteral("Nouvelle Liste"));
        QCOMPARE(form->imagePanel()->ListPrompt()->pos(), QPoint(164, 144));
        // The tests expect mode 1 while creating, 2 while renaming, 3 while deleting, and 0 once
        // the prompt is closed.
        QCOMPARE(form->imagePanel()->ListPromptMode(), 1);
        QTRY_VERIFY(img<QLineEdit>("EditMessListe")->hasFocus());
        img<QLineEdit>("EditMessListe")->clear();
        // The name is typed key by key into the emptied box, as a user would enter it.
        QTest::keyClicks(img<QLineEdit>("EditMessListe"), QStringLiteral("plants"));
        img<QPushButton>("BoutMessOK")->click();
        expectPromptClosed();
        QVERIFY(QFileInfo::exists(listPath(QStringLiteral("plants.lst"))));
        // A created list is an empty file, not a file holding a blank line.
        QCOMPARE(listBytes(QStringLiteral("plants.lst")), QByteArray());
        QCOMPARE(itemsOf(img<QComboBox>("Rubrique")), (QStringList{"images", "plants"}));
        QCOMPARE(img<QComboBox>("Rubrique")->currentIndex(), 1);
        QCOMPARE(form->settings.CurrentList, 1);
        QCOMPARE(img<QListWidget>("ListImg")->count(), 0);
        QCOMPARE(form->imagePanel()->ListNames()[1], std::string("plants"));
        QVERIFY(form->imagePanel()->ListNames()[2].empty());
    }

    void aNewListIsAppendedSelectedAndCurrentWhateverTheListsBefore() {
        // The two ways to reach an empty table: a folder without lists, or a folder whose only
        // list was deleted through the prompt.
        enum class Before { NoFolderContent, LastListDeleted };
        struct Case {
            const char* name;
            Before before;
            const char* savedIndex; // the settings' CurrentList at start; nullptr: no file
        };
        const Case cases[] = {
            {"first start", Before::NoFolderContent, nullptr},
            {"no list, index -1 saved", Before::NoFolderContent, "-1"},
            {"no list, index 5 saved", Before::NoFolderContent, "5"},
            {"the last list deleted", Before::LastListDeleted, nullptr},
        };
        for (const Case& c : cases) {
            folder = std::make_unique<AppFolder>();
            // The settings are written before start, so the out-of-range index is what the window
            // reads.
            if (c.savedIndex)
                folder->writeSettings({{24, c.savedIndex}});
            if (c.before == Before::LastListDeleted) {
                startWithList(addresses(1, 2));
                // The delete prompt is prefilled with the current name; answering with that same
                // name confirms the deletion of images.
                answerPrompt(img<QToolButton>("BoutImgEff"), QStringLiteral("images"));
                expectPromptClosed();
                QCOMPARE(img<QComboBox>("Rubrique")->count(), 0);
            } else {
                start();
                openPanel();
            }
            QVERIFY2(img<QComboBox>("Rubrique")->count() == 0, c.name);

            // Whatever the starting state, the new list lands in slot 0 and becomes current, with
            // the empty file written.
            answerPrompt(img<QToolButton>("BoutImgNouv"), QStringLiteral("plants"));
            expectPromptClosed();
            QVERIFY2(itemsOf(img<QComboBox>("Rubrique")) == QStringList{QStringLiteral("plants")},
                     c.name);
            QCOMPARE(img<QComboBox>("Rubrique")->currentIndex(), 0);
            QCOMPARE(form->settings.CurrentList, 0);
            QCOMPARE(form->imagePanel()->ListNames()[0], std::string("plants"));
            QVERIFY(form->imagePanel()->ListNames()[1].empty());
            QCOMPARE(listBytes(QStringLiteral("plants.lst")), QByteArray());
            QTRY_VERIFY(img<QListWidget>("ListImg")->hasFocus());

            // The list is usable at once: entries go into its file, and a second list
            // comes after it.
            zk::platform::setClipboardText(QStringLiteral("http://p/1.png"));
            // With no entry selected in the empty list, the clipboard text is appended and written
            // straight to plants.lst.
            img<QToolButton>("BoutImgAdd")->click();
            QCOMPARE(itemsOf(img<QListWidget>("ListImg")),
                     QStringList{QStringLiteral("http://p/1.png")});
            QCOMPARE(listBytes(QStringLiteral("plants.lst")), QByteArray("http://p/1.png\r\n"));
            answerPrompt(img<QToolButton>("BoutImgNouv"), QStringLiteral("trees"));
            expectPromptClosed();
            QCOMPARE(itemsOf(img<QComboBox>("Rubrique")), (QStringList{"plants", "trees"}));
            QCOMPARE(form->settings.CurrentList, 1);
            answerPrompt(img<QToolButton>("BoutImgRen"), QStringLiteral("arbres"));
            expectPromptClosed();
            QCOMPARE(itemsOf(img<QComboBox>("Rubrique")), (QStringList{"plants", "arbres"}));
            QVERIFY(QFileInfo::exists(listPath(QStringLiteral("arbres.lst"))));

            // The index kept at close names the list that was current.
            form->close();
            // Closing writes the settings; the line read back holds 1, the index of the renamed
            // second list, still followed by its carriage return.
            QCOMPARE(folder->settingsLines().value(23), QByteArray("1\r"));
            form.reset();
        }
    }

    void returnInTheNamePressesOk() {
        startWithList(addresses(1, 2));
        img<QToolButton>("BoutImgNouv")->click();
        QTRY_VERIFY(img<QLineEdit>("EditMessListe")->hasFocus());
        img<QLineEdit>("EditMessListe")->clear();
        QTest::keyClicks(img<QLineEdit>("EditMessListe"), QStringLiteral("plants"));
        // LastCommand shows that Return in the edit box was routed to the same handler as the "Ok"
        // button.
        QTest::keyClick(img<QLineEdit>("EditMessListe"), Qt::Key_Return);
        QCOMPARE(form->LastCommand, QStringLiteral("BoutMessOKClick"));
        expectPromptClosed();
        QCOMPARE(itemsOf(img<QComboBox>("Rubrique")), (QStringList{"images", "plants"}));
        QCOMPARE(form->settings.CurrentList, 1);

        // The keypad's Enter too, in the rename mode.
        img<QToolButton>("BoutImgRen")->click();
        QTRY_VERIFY(img<QLineEdit>("EditMessListe")->hasFocus());
        img<QLineEdit>("EditMessListe")->setText(QStringLiteral("arbres"));
        // The keypad's Enter is sent with KeypadModifier, as keyboards deliver it, and must act
        // like Return.
        QTest::keyClick(img<QLineEdit>("EditMessListe"), Qt::Key_Enter, Qt::KeypadModifier);
        expectPromptClosed();
        QCOMPARE(itemsOf(img<QComboBox>("Rubrique")), (QStringList{"images", "arbres"}));

        // A refused name keeps the prompt open, as "Ok" does.
        img<QToolButton>("BoutImgNouv")->click();
        QTRY_VERIFY(img<QLineEdit>("EditMessListe")->hasFocus());
        // A name with a slash is refused: the banner shows and the prompt stays open in create
        // mode.
        img<QLineEdit>("EditMessListe")->setText(QStringLiteral("a/b"));
        QTest::keyClick(img<QLineEdit>("EditMessListe"), Qt::Key_Return);
        expectBanner();
        QVERIFY(form->imagePanel()->ListPrompt()->isVisible());
        QCOMPARE(form->imagePanel()->ListPromptMode(), 1);
    }

    void createUnderAnExistingNameSelectsThatList() {
        startWithList(addresses(1, 3));
        answerPrompt(img<QToolButton>("BoutImgNouv"), QStringLiteral("plants"));
        // Creating under the existing name "images" only selects that list; its entries and its
        // file are left as they were.
        answerPrompt(img<QToolButton>("BoutImgNouv"), QStringLiteral("images"));
        expectPromptClosed();
        QCOMPARE(itemsOf(img<QComboBox>("Rubrique")), (QStringList{"images", "plants"}));
        QCOMPARE(form->settings.CurrentList, 0);
        QCOMPARE(itemsOf(img<QListWidget>("ListImg")), addresses(1, 3));
        QCOMPARE(listBytes(QStringLiteral("images.lst")), crlfLines(addresses(1, 3)));

        // A list file put there after the start is taken as it is, never emptied.
        putList(QStringLiteral("later.lst"), "http://l/1.gif\r\n");
        answerPrompt(img<QToolButton>("BoutImgNouv"), QStringLiteral("later"));
        expectPromptClosed();
        QCOMPARE(img<QComboBox>("Rubrique")->currentText(), QStringLiteral("later"));
        QCOMPARE(itemsOf(img<QListWidget>("ListImg")),
                 QStringList{QStringLiteral("http://l/1.gif")});
    }

    void anEmptyNameClosesThePromptAndChangesNothing() {
        startWithList(addresses(1, 2));
        const QStringList before = treeOf(folder->path());
        // An empty name closes the prompt in both create and rename modes, and the tree snapshot
        // shows no file was made or moved.
        answerPrompt(img<QToolButton>("BoutImgNouv"), QString());
        expectPromptClosed();
        answerPrompt(img<QToolButton>("BoutImgRen"), QString());
        expectPromptClosed();
        QCOMPARE(itemsOf(img<QComboBox>("Rubrique")), QStringList{QStringLiteral("images")});
        QCOMPARE(treeOf(folder->path()), before);
        // Cancel closes it too.
        img<QToolButton>("BoutImgNouv")->click();
        img<QPushButton>("BoutMessAnnule")->click();
        expectPromptClosed();
    }

    void aNameIsAFileNameInsideTheListFolderOnly() {
        startWithList(addresses(1, 2));
        // Path separators of both kinds, dot-only names, a leading dot, the "!_" prefix that
        // backups use, an inner dot, an absolute path and an embedded NUL are each expected to be
        // refused, in both create and rename mode.
        const QString names[] = {
            QStringLiteral("../evil"),      QStringLiteral("a/b"),
            QStringLiteral("a\\b"),         QStringLiteral("."),
            QStringLiteral(".."),           QStringLiteral(".hidden"),
            QStringLiteral("!_images"),     QStringLiteral("x.y"),
            QStringLiteral("/tmp/zk-evil"), QStringLiteral("a") + QChar(0) + QStringLiteral("b")};
        const QStringList before = treeOf(folder->path());
        for (const QString& name : names) {
            answerPrompt(img<QToolButton>("BoutImgNouv"), name);
            expectBanner();
            QVERIFY2(form->imagePanel()->ListPrompt()->isVisible(), qPrintable(name));
            QCOMPARE(form->imagePanel()->ListPromptMode(), 1);
            // Cancel closes the refused prompt so the next command opens it afresh in its own
            // mode.
            img<QPushButton>("BoutMessAnnule")->click();

            answerPrompt(img<QToolButton>("BoutImgRen"), name);
            expectBanner();
            QCOMPARE(form->imagePanel()->ListPromptMode(), 2);
            img<QPushButton>("BoutMessAnnule")->click();
        }
        QCOMPARE(itemsOf(img<QComboBox>("Rubrique")), QStringList{QStringLiteral("images")});
        QCOMPARE(treeOf(folder->path()), before);
        // The absolute name must not have created a file outside the app folder either.
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/zk-evil.lst")));
    }

    void renameMovesTheFileAndKeepsTheEntries() {
        startWithList(addresses(1, 2));
        answerPrompt(img<QToolButton>("BoutImgNouv"), QStringLiteral("other"));
        // Creating "other" made it current, so the first list is chosen again to be the one
        // renamed.
        img<QComboBox>("Rubrique")->setCurrentIndex(0);
        img<QToolButton>("BoutImgRen")->click();
        QCOMPARE(img<QLabel>("LabMessListe")->text(), QStringLiteral("Renommer la Liste"));
        QCOMPARE(img<QLineEdit>("EditMessListe")->text(), QStringLiteral("images"));
        img<QLineEdit>("EditMessListe")->setText(QStringLiteral("photos"));
        img<QPushButton>("BoutMessOK")->click();
        expectPromptClosed();
        QVERIFY(!QFileInfo::exists(listPath(QStringLiteral("images.lst"))));
        QCOMPARE(listBytes(QStringLiteral("photos.lst")), crlfLines(addresses(1, 2)));
        // The renamed list keeps its slot 0, and its entries stay shown.
        QCOMPARE(itemsOf(img<QComboBox>("Rubrique")), (QStringList{"photos", "other"}));
        QCOMPARE(img<QComboBox>("Rubrique")->currentIndex(), 0);
        QCOMPARE(itemsOf(img<QListWidget>("ListImg")), addresses(1, 2));
        QCOMPARE(form->imagePanel()->ListNames()[0], std::string("photos"));

        // The name of another list is refused; neither file changes.
        answerPrompt(img<QToolButton>("BoutImgRen"), QStringLiteral("other"));
        expectBanner();
        QCOMPARE(form->imagePanel()->ListPromptMode(), 2);
        img<QPushButton>("BoutMessAnnule")->click();
        QCOMPARE(listBytes(QStringLiteral("photos.lst")), crlfLines(addresses(1, 2)));
        QCOMPARE(itemsOf(img<QComboBox>("Rubrique")), (QStringList{"photos", "other"}));
    }

    void deleteSetsTheListAsideAndChoosesTheFirst() {
        startWithList(addresses(1, 2));
        answerPrompt(img<QToolButton>("BoutImgNouv"), QStringLiteral("plants"));
        zk::platform::setClipboardText(QStringLiteral("http://p/1.png"));
        img<QToolButton>("BoutImgAdd")->click();
        // The delete prompt opens prefilled with the current list "plants", which holds the entry
        // just added.
        img<QToolButton>("BoutImgEff")->click();
        QCOMPARE(img<QLabel>("LabMessListe")->text(), QStringLiteral("Supprimer la Liste"));
        QCOMPARE(img<QLineEdit>("EditMessListe")->text(), QStringLiteral("plants"));
        QCOMPARE(form->imagePanel()->ListPromptMode(), 3);
        img<QPushButton>("BoutMessOK")->click();
        expectPromptClosed();
        QVERIFY(!QFileInfo::exists(listPath(QStringLiteral("plants.lst"))));
        // Deletion moves the file into BakListes under the "!_" prefix with its content kept,
        // instead of removing it.
        QCOMPARE(listBytes(QStringLiteral("BakListes/!_plants.lst")),
                 QByteArray("http://p/1.png\r\n"));
        QCOMPARE(itemsOf(img<QComboBox>("Rubrique")), QStringList{QStringLiteral("images")});
        QCOMPARE(form->settings.CurrentList, 0);
        QCOMPARE(itemsOf(img<QListWidget>("ListImg")), addresses(1, 2));
        // After a deletion the edit box is emptied, so the next prompt does not carry the deleted
        // name.
        QCOMPARE(img<QLineEdit>("EditMessListe")->text(), QString());
        QVERIFY(form->imagePanel()->ListNames()[1].empty());
    }

    void deleteWithATakenBackupNameKeepsTheList() {
        // A backup already exists under the name the deletion would use, so the move is refused
        // and neither file changes.
        putList(QStringLiteral("BakListes/!_images.lst"), "old\r\n");
        startWithList(addresses(1, 2));
        img<QToolButton>("BoutImgEff")->click();
        img<QPushButton>("BoutMessOK")->click();
        expectBanner();
        QCOMPARE(form->imagePanel()->ListPromptMode(), 3);
        QVERIFY(form->imagePanel()->ListPrompt()->isVisible());
        QCOMPARE(listBytes(QStringLiteral("images.lst")), crlfLines(addresses(1, 2)));
        QCOMPARE(listBytes(QStringLiteral("BakListes/!_images.lst")), QByteArray("old\r\n"));
        QCOMPARE(itemsOf(img<QComboBox>("Rubrique")), QStringList{QStringLiteral("images")});

        // An emptied edit box only sounds.
        const int sounds = zk::platform::informationSoundCount();
        img<QLineEdit>("EditMessListe")->clear();
        img<QPushButton>("BoutMessOK")->click();
        QCOMPARE(zk::platform::informationSoundCount(), sounds + 1);
        QVERIFY(form->imagePanel()->ListPrompt()->isVisible());
        QCOMPARE(form->imagePanel()->ListPromptMode(), 3);
        QVERIFY(QFileInfo::exists(listPath(QStringLiteral("images.lst"))));
    }

    void deletingTheLastListLeavesNone() {
        startWithList(addresses(1, 1));
        img<QToolButton>("BoutImgEff")->click();
        img<QPushButton>("BoutMessOK")->click();
        expectPromptClosed();
        QCOMPARE(img<QComboBox>("Rubrique")->count(), 0);
        QCOMPARE(img<QListWidget>("ListImg")->count(), 0);
        QVERIFY(form->imagePanel()->ListNames()[0].empty());
        // Nothing to rename, delete or add to: the beep, nothing else.
        const int beeps = zk::platform::beepCount();
        const QStringList before = treeOf(folder->path());
        img<QToolButton>("BoutImgRen")->click();
        img<QToolButton>("BoutImgEff")->click();
        zk::platform::setClipboardText(QStringLiteral("http://x/1.gif"));
        img<QToolButton>("BoutImgAdd")->click();
        QCOMPARE(zk::platform::beepCount(), beeps + 3);
        QVERIFY(!form->imagePanel()->ListPrompt()->isVisible());
        QCOMPARE(treeOf(folder->path()), before);
        // The next start, with the index the deletion left, chooses the first list again.
        putList(QStringLiteral("new.lst"), "http://n/1.gif\r\n");
        form->close(); // saves the index the deletion left
        form.reset();
        // Whatever index the deletion left in the settings, the restart ends at index 0 with the
        // new list shown.
        start();
        openPanel();
        QCOMPARE(form->settings.CurrentList, 0);
        QCOMPARE(itemsOf(img<QListWidget>("ListImg")),
                 QStringList{QStringLiteral("http://n/1.gif")});
    }

    void theTableNeverGrowsPastItsLastSlot() {
        // 130 list files are written, but the combo is expected to hold 128; which ones depends on
        // the folder's order.
        for (int i = 0; i < 130; ++i)
            putList(QStringLiteral("l%1.lst").arg(i), "http://x/1.gif\r\n");
        start();
        openPanel();
        QCOMPARE(img<QComboBox>("Rubrique")->count(), 128);
        const QStringList before = treeOf(folder->path());
        // With the table full, a new name is refused and the folder stays byte for byte as it was.
        answerPrompt(img<QToolButton>("BoutImgNouv"), QStringLiteral("more"));
        expectBanner();
        img<QPushButton>("BoutMessAnnule")->click();
        QCOMPARE(img<QComboBox>("Rubrique")->count(), 128);
        QCOMPARE(treeOf(folder->path()), before);
        // An existing list can still be chosen through the prompt.
        answerPrompt(img<QToolButton>("BoutImgNouv"), img<QComboBox>("Rubrique")->itemText(127));
        expectPromptClosed();
        QCOMPARE(form->settings.CurrentList, 127);
    }

    // ---- Entries ----

    void addingInsertsBeforeTheSelectedEntryOrAppendsAfterTheLast() {
        startWithList(addresses(1, 5));
        // Row 2 of five is not the last, so the new address goes before it, takes row 2, is
        // selected, and is written to the page.
        clickEntry(2);
        zk::platform::setClipboardText(QStringLiteral("http://new/a.gif"));
        img<QToolButton>("BoutImgAdd")->click();
        QStringList expected = addresses(1, 5);
        expected.insert(2, QStringLiteral("http://new/a.gif"));
        QCOMPARE(itemsOf(img<QListWidget>("ListImg")), expected);
        QCOMPARE(selectedRow(img<QListWidget>("ListImg")), 2);
        QCOMPARE(form->imagePanel()->CurrentItem(), 2);
        QCOMPARE(listBytes(QStringLiteral("images.lst")), crlfLines(expected));
        QVERIFY(imagePage().contains(QStringLiteral("src=\"http://new/a.gif\"")));

        // Row 5 is the last of six, so the address is appended after it and row 6 is selected.
        clickEntry(5);
        zk::platform::setClipboardText(QStringLiteral("http://new/b.gif"));
        img<QToolButton>("BoutImgAdd")->click();
        expected.append(QStringLiteral("http://new/b.gif"));
        QCOMPARE(itemsOf(img<QListWidget>("ListImg")), expected);
        QCOMPARE(selectedRow(img<QListWidget>("ListImg")), 6);
        QCOMPARE(form->imagePanel()->SelectedAddress(), QStringLiteral("http://new/b.gif"));

        // Several lines: one entry per non-empty line, the first selected.
        clickEntry(0);
        // The blank line between the two addresses is dropped; both go before row 0 in clipboard
        // order, which the test builds by inserting the second address and then the first at 0.
        zk::platform::setClipboardText(QStringLiteral("http://m/1.gif\r\n\r\nhttp://m/2.gif"));
        img<QToolButton>("BoutImgAdd")->click();
        expected.insert(0, QStringLiteral("http://m/2.gif"));
        expected.insert(0, QStringLiteral("http://m/1.gif"));
        QCOMPARE(itemsOf(img<QListWidget>("ListImg")), expected);
        QCOMPARE(selectedRow(img<QListWidget>("ListImg")), 0);

        // An empty clipboard: the beep, nothing added.
        const int beeps = zk::platform::beepCount();
        // Besides the beep, an empty clipboard clears SelectedAddress while the entries stay as
        // they were.
        zk::platform::setClipboardText(QString());
        img<QToolButton>("BoutImgAdd")->click();
        QCOMPARE(zk::platform::beepCount(), beeps + 1);
        QCOMPARE(form->imagePanel()->SelectedAddress(), QString());
        QCOMPARE(itemsOf(img<QListWidget>("ListImg")), expected);
    }

    void deletingSelectsAnExistingEntry() {
        struct Case {
            int entries;
            int deleted;
            int selected; // -1: the list is empty
        };
        // Traces: five entries with row 3 (4.gif) deleted leave 1, 2, 3, 5.gif with row 2 (3.gif)
        // selected; five with row 1 (2.gif) deleted leave row 1 holding 3.gif; a single entry
        // deleted leaves nothing selected.
        const Case cases[] = {
            {5, 4, 3},            // the last of five: the new last
            {5, 3, 2},            // the fourth of five: back by one, to the third
            {5, 1, 1}, {2, 0, 0}, // the first of two: the one left
            {2, 1, 0}, {1, 0, -1},
        };
        for (const Case& c : cases) {
            folder = std::make_unique<AppFolder>();
            startWithList(addresses(1, c.entries));
            clickEntry(c.deleted);
            // Kept for the empty case, where the page must stay as it was.
            const QString previewed = imagePage();
            img<QToolButton>("BoutImgSupp")->click();
            QStringList expected = addresses(1, c.entries);
            // takeAt removes the deleted address, leaving the entries expected to remain in the
            // list and in the file.
            const QString gone = expected.takeAt(c.deleted);
            QCOMPARE(itemsOf(img<QListWidget>("ListImg")), expected);
            QCOMPARE(listBytes(QStringLiteral("images.lst")), crlfLines(expected));
            QCOMPARE(selectedRow(img<QListWidget>("ListImg")), c.selected);
            if (c.selected >= 0) {
                QCOMPARE(form->imagePanel()->CurrentItem(), c.selected);
                QCOMPARE(form->imagePanel()->SelectedAddress(), expected[c.selected]);
                QVERIFY(imagePage().contains(expected[c.selected]));
            } else {
                QCOMPARE(imagePage(), previewed); // the preview keeps its page
            }
            form.reset();
        }
    }

    void cutCopyAndPasteActOnTheEntries() {
        startWithList(addresses(1, 3));
        clickEntry(1);
        // Copy and cut both put row 1's address on the clipboard; only cut removes the row, after
        // which row 0 is selected.
        img<QAction>("CopierListe")->trigger();
        QCOMPARE(zk::platform::clipboardText(), addresses(2, 1)[0]);
        img<QAction>("CouperListe")->trigger();
        QCOMPARE(zk::platform::clipboardText(), addresses(2, 1)[0]);
        QCOMPARE(itemsOf(img<QListWidget>("ListImg")),
                 (QStringList{addresses(1, 1)[0], addresses(3, 1)[0]}));
        // The first entry is selected now: the address goes back in before it.
        QCOMPARE(selectedRow(img<QListWidget>("ListImg")), 0);
        img<QAction>("CollerListe")->trigger();
        QCOMPARE(itemsOf(img<QListWidget>("ListImg")),
                 (QStringList{addresses(2, 1)[0], addresses(1, 1)[0], addresses(3, 1)[0]}));
    }

    void theSelectedEntryIsPreviewed() {
        startWithList(addresses(1, 3));
        clickEntry(1);
        // The preview page is one line with a single CRLF at its end, and the address appears only
        // in the src attribute.
        QCOMPARE(imagePage(), QStringLiteral("<html><head></head><body><div align=\"center\"><img "
                                             "src=\"http://img.example/2.gif\"></div></body></"
                                             "html>\r\n"));
        QVERIFY(form->findChild<QWebEngineView*>(QStringLiteral("WebB2")));
        QVERIFY(zktest::waitForBody(img<QWebEngineView>("WebB2"),
                                    QStringLiteral("http://img.example/2.gif"))
                    .contains(QStringLiteral("<img src=\"http://img.example/2.gif\">")));
        // The arrow keys preview each entry in turn.
        QTest::keyClick(img<QListWidget>("ListImg"), Qt::Key_Down);
        QCOMPARE(form->imagePanel()->CurrentItem(), 2);
        QCOMPARE(form->imagePanel()->SelectedAddress(), addresses(3, 1)[0]);
        QVERIFY(zktest::waitForBody(img<QWebEngineView>("WebB2"), addresses(3, 1)[0])
                    .contains(addresses(3, 1)[0]));
        QTest::keyClick(img<QListWidget>("ListImg"), Qt::Key_Up);
        QCOMPARE(form->imagePanel()->CurrentItem(), 1);
        QVERIFY(imagePage().contains(addresses(2, 1)[0]));
    }

    void anEntryIsInsertedAsAnImageTagAtTheCaret() {
        startWithList(addresses(1, 3));
        zktest::editor(*form)->setPlainText(QStringLiteral("Hello world"));
        form->textTools()->BoutCopierClick(); // nothing selected: the editor's own undo
        // With nothing selected, Copy does not make Undo swap with the clipboard; the double click
        // below has to turn that on.
        QVERIFY(!form->textTools()->UndoExchangesWithClipboard());
        QTextCursor c = zktest::editor(*form)->textCursor();
        // Selects characters 6 to 11, the word "world".
        c.setPosition(6);
        c.setPosition(11, QTextCursor::KeepAnchor);
        zktest::editor(*form)->setTextCursor(c);

        QListWidgetItem* item = img<QListWidget>("ListImg")->item(1);
        // A double click as the mouse makes it: press, release, double click, release.
        const QPoint at = img<QListWidget>("ListImg")->visualItemRect(item).center();
        QTest::mouseClick(img<QListWidget>("ListImg")->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(img<QListWidget>("ListImg")->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(img<QListWidget>("ListImg")->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(form->LastCommand, QStringLiteral("ListImgDblClick"));
        QCOMPARE(zktest::editor(*form)->toPlainText(),
                 QStringLiteral("Hello <img src=\"http://img.example/2.gif\">world"));
        QCOMPARE(zktest::editor(*form)->textCursor().position(), 42);
        // The clipboard holds the text from before the insertion, so an Undo exchanges the two.
        QCOMPARE(zk::platform::clipboardText(), QStringLiteral("Hello world")); // for Undo
        QVERIFY(form->textTools()->UndoExchangesWithClipboard());

        // The button and the menu item insert the same tag at the caret.
        img<QToolButton>("BoutImgInser")->click();
        img<QAction>("InsererTexte")->trigger();
        QCOMPARE(zktest::editor(*form)->toPlainText(),
                 QStringLiteral("Hello <img src=\"http://img.example/2.gif\"><img "
                                "src=\"http://img.example/2.gif\"><img "
                                "src=\"http://img.example/2.gif\">world"));

        // After an empty clipboard was added, nothing is inserted.
        zk::platform::setClipboardText(QString());
        // Adding an empty clipboard clears the selected address, so the insertion that follows
        // leaves the text unchanged.
        img<QToolButton>("BoutImgAdd")->click();
        const QString text = zktest::editor(*form)->toPlainText();
        img<QToolButton>("BoutImgInser")->click();
        QCOMPARE(zktest::editor(*form)->toPlainText(), text);
    }

    void anEntryStaysOneAddressInTheTextAndEveryPage() {
        // An entry that would end the attribute and add a script, and one with a reference.
        const QString hostile =
            QStringLiteral("http://img.example/chat.png\" onerror=\"document.title='pris'");
        // "&quot" inside the query must not be read as a character reference; the probe reads it
        // back literally only if the ampersand was escaped.
        const QString ampersand = QStringLiteral("http://img.example/a.gif?x=1&quot=2");
        startWithList({hostile, ampersand});
        // What the engine made of a page: each image's address, and whether any element
        // got an attribute besides its own.
        const QString probe =
            QStringLiteral("Array.from(document.images).map(i => i.getAttribute('src') + '|' + "
                           "i.getAttributeNames().join(',')).join('\\n')");
        // The whole-list page and the text's preview must both yield the two images in list order,
        // each with only src.
        const QString images =
            hostile + QStringLiteral("|src\n") + ampersand + QStringLiteral("|src");

        // The preview of each entry.
        for (int row : {0, 1}) {
            clickEntry(row);
            const QString address = row == 0 ? hostile : ampersand;
            // The raw quote followed by onerror must not reach the preview page.
            QVERIFY(!imagePage().contains(QStringLiteral("\" onerror")));
            QVERIFY(zktest::waitForBody(img<QWebEngineView>("WebB2"), QStringLiteral("img.example"))
                        .size() > 0);
            // QTRY_COMPARE retries because the engine loads the page asynchronously.
            QTRY_COMPARE(zktest::runScript(img<QWebEngineView>("WebB2"), probe).toString(),
                         address + QStringLiteral("|src"));
        }

        // The whole-list page.
        UrlRecorder recorder;
        // The handler is set only around the click and removed right after, so other cases still
        // launch files normally.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
        img<QToolButton>("BoutVoirList")->click();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(recorder.urls.size(), 1);
        QVERIFY(!imagePage().contains(QStringLiteral("\" onerror")));
        // The ampersand appears as &amp; in the visible text after the image too.
        QVERIFY(imagePage().contains(QStringLiteral("a.gif?x=1&amp;quot=2<br>")));
        // The recorded page is loaded into the preview view so the same probe can inspect it.
        zk::platform::showFile(img<QWebEngineView>("WebB2"), recorder.urls[0].toLocalFile());
        QTRY_COMPARE(zktest::runScript(img<QWebEngineView>("WebB2"), probe).toString(), images);

        // The tags inserted into the text, and the text's preview.
        zktest::editor(*form)->clear();
        clickEntry(0);
        img<QToolButton>("BoutImgInser")->click();
        clickEntry(1);
        img<QToolButton>("BoutImgInser")->click();
        // In the inserted tags the quote became &quot; and the ampersand &amp;, so each tag
        // carries one attribute.
        QCOMPARE(zktest::editor(*form)->toPlainText(),
                 QStringLiteral("<img src=\"http://img.example/chat.png&quot; "
                                "onerror=&quot;document.title='pris'\">"
                                "<img src=\"http://img.example/a.gif?x=1&amp;quot=2\">"));
        img<QToolButton>("BoutImgFermer")->click();
        // Closing the panel and pressing BoutNavIntegre shows the edited text in the window's
        // browser pane, where the same two images must appear.
        zktest::named<QToolButton>(*form, "BoutNavIntegre")->click();
        QVERIFY(
            zktest::waitForBody(zktest::browserPane(*form), QStringLiteral("img.example")).size() >
            0);
        QTRY_COMPARE(zktest::runScript(zktest::browserPane(*form), probe).toString(), images);
    }

    void theWholeListPageHasOneLinePerEntry() {
        startWithList(addresses(1, 2));
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
        img<QToolButton>("BoutVoirList")->click();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        const QString page = imagePage();
        // The four CRLFs come after the opening h5, after each of the two entries, and after the
        // closing html.
        QCOMPARE(page.count(QStringLiteral("\r\n")), 4);
        QCOMPARE(page, QStringLiteral("<html><head></head><body><div align=\"center\"><h5>\r\n"
                                      "<img src=\"http://img.example/1.gif\"><br>"
                                      "http://img.example/1.gif<br>\r\n"
                                      "<img src=\"http://img.example/2.gif\"><br>"
                                      "http://img.example/2.gif<br>\r\n"
                                      "</h5></div></body></html>\r\n"));
        // A single launch, of the page file itself.
        QCOMPARE(recorder.urls,
                 QList<QUrl>{QUrl::fromLocalFile(folder->file("Data/Temp/Image.html"))});

        // An empty list: the beep, no page opened.
        answerPrompt(img<QToolButton>("BoutImgNouv"), QStringLiteral("empty"));
        const int beeps = zk::platform::beepCount();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
        img<QAction>("Voirtoutelaliste1")->trigger();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(zk::platform::beepCount(), beeps + 1);
        // The count is still 1, so nothing was launched for the empty list.
        QCOMPARE(recorder.urls.size(), 1);
    }

    void aDropOfThreeFilesAddsTheFirst() {
        startWithList(addresses(1, 2));
        // Row 1 is the last of two, so the dropped path is appended after it.
        clickEntry(1);
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(QStringLiteral("/home/u/Images/un deux.png")),
                       QUrl::fromLocalFile(QStringLiteral("/home/u/Images/b.png")),
                       QUrl::fromLocalFile(QStringLiteral("/home/u/Images/c.png"))});
        QWidget* target = img<QListWidget>("ListImg")->viewport();
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        // The move event must be accepted too, or the drop would be refused while the cursor moves
        // over the list.
        QDragMoveEvent move(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        QVERIFY(move.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        QVERIFY(drop.isAccepted());
        // The last entry was selected: the path is appended after it.
        const QStringList expected = {addresses(1, 1)[0], addresses(2, 1)[0],
                                      QStringLiteral("/home/u/Images/un deux.png")};
        QCOMPARE(itemsOf(img<QListWidget>("ListImg")), expected);
        // The dropped path goes through the clipboard into the add command, so it is left there.
        QCOMPARE(zk::platform::clipboardText(), QStringLiteral("/home/u/Images/un deux.png"));
        QCOMPARE(listBytes(QStringLiteral("images.lst")), crlfLines(expected));

        // Text, web addresses and entries dragged from elsewhere are not taken.
        QMimeData text;
        text.setText(QStringLiteral("http://x/1.gif"));
        QMimeData web;
        web.setUrls({QUrl(QStringLiteral("http://x/2.gif"))});
        // mimeData returns an object the caller owns; it is deleted after the loop.
        QMimeData* entries = img<QListWidget>("ListImg")->model()->mimeData(
            {img<QListWidget>("ListImg")->model()->index(0, 0)});
        // Each kind must be refused at entry; the drop is sent anyway to show that it adds
        // nothing.
        for (QMimeData* data : {&text, &web, entries}) {
            QDragEnterEvent refused(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                                    Qt::NoModifier);
            QCoreApplication::sendEvent(target, &refused);
            QVERIFY(!refused.isAccepted());
            QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                               Qt::NoModifier);
            QCoreApplication::sendEvent(target, &dropped);
        }
        delete entries;
        QCOMPARE(itemsOf(img<QListWidget>("ListImg")), expected);
    }

    void anEntryDraggedWithinTheListStaysWhereItWas() {
        startWithList(addresses(1, 3));
        clickEntry(0);
        QWidget* viewport = img<QListWidget>("ListImg")->viewport();
        bool enterAccepted = false;
        bool dropAccepted = false;
        bool dragged = false;
        // Runs inside the drag's own event loop, the first to run: the list is its source.
        QTimer::singleShot(0, this, [&] {
            dragged = true;
            const QPoint at = img<QListWidget>("ListImg")
                                  ->visualItemRect(img<QListWidget>("ListImg")->item(2))
                                  .center();
            QMimeData* data = img<QListWidget>("ListImg")->model()->mimeData(
                {img<QListWidget>("ListImg")->model()->index(0, 0)});
            QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                                  Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &enter);
            enterAccepted = enter.isAccepted();
            QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                            Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &drop);
            // Counted as accepted only if the action is not a move, since a move would take the
            // source row out of the list.
            dropAccepted = drop.isAccepted() && drop.dropAction() != Qt::MoveAction;
            delete data;
            // Cancelling ends the drag's loop, so the mouse release and the checks that follow
            // run.
            QDrag::cancel();
        });
        const QPoint from = img<QListWidget>("ListImg")
                                ->visualItemRect(img<QListWidget>("ListImg")->item(0))
                                .center();
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport, from + QPoint(0, 10));
        // The second move, 40 px from the press, is meant to pass the platform's drag start
        // distance and begin the drag.
        QTest::mouseMove(viewport, from + QPoint(0, 40));
        // Waits until the drag loop has run the timer's handler.
        QTRY_VERIFY(dragged);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + QPoint(0, 40));
        QVERIFY(enterAccepted);
        QVERIFY(dropAccepted);
        QCOMPARE(itemsOf(img<QListWidget>("ListImg")), addresses(1, 3));
        QCOMPARE(listBytes(QStringLiteral("images.lst")), crlfLines(addresses(1, 3)));
    }

    // ---- Files as they come ----

    void listFilesOfAnyContentLoad() {
        const QByteArray longLine(100000, 'a');
        // Blank lines, a 100000-byte line, bytes that are not UTF-8, and a trailing "\n\r"; three
        // entries are expected: 1.gif, the long line, and the bin line.
        putList(QStringLiteral("mixed.lst"), QByteArray("\r\n\r\nhttp://x/1.gif\r\n\r\n") +
                                                 "http://x/" + longLine + "\r\n" +
                                                 QByteArray("bin\xff\xfe", 5) + "\r\n\n\r");
        putList(QStringLiteral("utf8.lst"),
                "http://x/\xC3\xA9t\xC3\xA9.gif\r\nhttp://x/\xF0\x9F\x98\x80.gif\r\n");
        start();
        openPanel();
        img<QComboBox>("Rubrique")
            ->setCurrentIndex(img<QComboBox>("Rubrique")->findText(QStringLiteral("mixed")));
        QCOMPARE(img<QListWidget>("ListImg")->count(), 3);
        QCOMPARE(img<QListWidget>("ListImg")->item(1)->text().size(), 100009);
        // The horizontal range past 100000 shows that the rows are as wide as the long entry.
        QVERIFY(img<QListWidget>("ListImg")->horizontalScrollBar()->maximum() > 100000);
        clickEntry(2);
        // Even the entry with undecodable bytes gets a preview page.
        QVERIFY(imagePage().startsWith(QStringLiteral("<html>")));
        img<QComboBox>("Rubrique")
            ->setCurrentIndex(img<QComboBox>("Rubrique")->findText(QStringLiteral("utf8")));
        // Two- and four-byte UTF-8 sequences decode as é and the emoji.
        QCOMPARE(
            itemsOf(img<QListWidget>("ListImg")),
            (QStringList{QStringLiteral("http://x/été.gif"), QStringLiteral("http://x/😀.gif")}));
        // Written back in the same code after a change.
        zk::platform::setClipboardText(QStringLiteral("http://x/3.gif"));
        img<QToolButton>("BoutImgAdd")->click();
        // (before the first entry, which is selected)
        QCOMPARE(listBytes(QStringLiteral("utf8.lst")),
                 QByteArray("http://x/3.gif\r\nhttp://x/\xC3\xA9t\xC3\xA9.gif\r\n"
                            "http://x/\xF0\x9F\x98\x80.gif\r\n"));
    }

    void aListOfTenThousandAddressesOpensAndScrolls() {
        // Ten thousand entries, 0.gif to 9999.gif.
        putList(QStringLiteral("big.lst"), crlfLines(addresses(0, 10000)));
        start();
        openPanel();
        QCOMPARE(img<QListWidget>("ListImg")->count(), 10000);
        // End moves to the last row, scrolls to the bottom, and writes the last entry's preview.
        QTest::keyClick(img<QListWidget>("ListImg"), Qt::Key_End);
        QCOMPARE(form->imagePanel()->CurrentItem(), 9999);
        QVERIFY(img<QListWidget>("ListImg")->viewport()->rect().intersects(
            img<QListWidget>("ListImg")->visualItemRect(img<QListWidget>("ListImg")->item(9999))));
        QCOMPARE(img<QListWidget>("ListImg")->verticalScrollBar()->value(),
                 img<QListWidget>("ListImg")->verticalScrollBar()->maximum());
        QVERIFY(imagePage().contains(QStringLiteral("http://img.example/9999.gif")));
    }

    void aListPastItsSizeOrNotAFileIsShownEmptyAndLeftAlone() {
        // Past the bound by one line: refused whole, with the message.
        QByteArray big;
        // Lines are added while the size is at or below the bound, so the loop stops one line past
        // it.
        for (int i = 0; big.size() <= qsizetype(zk::kListFileMaxBytes); ++i)
            big += QStringLiteral("http://img.example/%1.gif\r\n").arg(i).toLatin1();
        putList(QStringLiteral("grande.lst"), big);
        // And one a few bytes short of the bound.
        QByteArray nearlyFull = big.left(qsizetype(zk::kListFileMaxBytes) - 20);
        nearlyFull.chop(nearlyFull.size() - nearlyFull.lastIndexOf('\n') - 1);
        const qsizetype room = qsizetype(zk::kListFileMaxBytes) - nearlyFull.size();
        putList(QStringLiteral("pleine.lst"), nearlyFull);
        putList(QStringLiteral("tuyau.lst"), "http://t/1.gif\r\n");
        putList(QStringLiteral("petite.lst"), "http://p/1.gif\r\n");
        folder->writeSettings({{24, "0"}});
        start();
        // After the scan, the list tuyau becomes a named pipe that no one writes to.
        QVERIFY(QFile::remove(listPath(QStringLiteral("tuyau.lst"))));
        QCOMPARE(
            ::mkfifo(QFile::encodeName(listPath(QStringLiteral("tuyau.lst"))).constData(), 0644),
            0);
        // Snapshot of the list folder, compared after the refused attempts.
        const QStringList tree = treeOf(folder->path() + QStringLiteral("Data/Listes"));
        openPanel();
        img<QComboBox>("Rubrique")
            ->setCurrentIndex(img<QComboBox>("Rubrique")->findText(QStringLiteral("grande")));
        // Choosing the oversized list brings up the banner with the open error, and no entries are
        // shown.
        QVERIFY(zktest::errorBanner(*form)->isVisible());
        QCOMPARE(zktest::errorText(*form)->text(),
                 QStringLiteral("\n\nImpossible d'ouvrir ce fichier"));
        zktest::named<QPushButton>(*form, "BoutError")->click();
        QCOMPARE(img<QListWidget>("ListImg")->count(), 0);
        QCOMPARE(img<QComboBox>("Rubrique")->currentText(), QStringLiteral("grande"));

        for (const QString& name : {QStringLiteral("grande"), QStringLiteral("tuyau")}) {
            img<QComboBox>("Rubrique")->setCurrentIndex(img<QComboBox>("Rubrique")->findText(name));
            QCOMPARE(img<QComboBox>("Rubrique")->currentText(), name);
            QCOMPARE(img<QListWidget>("ListImg")->count(), 0);
            // Nothing is written over the file: adding only beeps.
            const int beeps = zk::platform::beepCount();
            zk::platform::setClipboardText(QStringLiteral("http://new/1.gif"));
            img<QToolButton>("BoutImgAdd")->click();
            img<QAction>("CollerListe")->trigger();
            // The add button and the paste command each beep once, so the count rises by 2 while
            // the list stays empty.
            QCOMPARE(zk::platform::beepCount(), beeps + 2);
            QCOMPARE(img<QListWidget>("ListImg")->count(), 0);
            if (zktest::errorBanner(*form)->isVisible()) // the message again, for the big one
                zktest::named<QPushButton>(*form, "BoutError")->click();
        }
        QCOMPARE(listBytes(QStringLiteral("grande.lst")), big);
        // The pipe is still there, never replaced by a regular file.
        QVERIFY(QFileInfo(listPath(QStringLiteral("tuyau.lst"))).isFile() == false);
        QCOMPARE(treeOf(folder->path() + QStringLiteral("Data/Listes")), tree);

        // A list can grow up to the bound, not past it.
        img<QComboBox>("Rubrique")
            ->setCurrentIndex(img<QComboBox>("Rubrique")->findText(QStringLiteral("pleine")));
        QVERIFY(!zktest::errorBanner(*form)->isVisible());
        const int entries = img<QListWidget>("ListImg")->count();
        const int beeps = zk::platform::beepCount();
        // Each entry is written with CRLF, so room - 1 x's make room + 1 bytes, one past; if room
        // were 25, 24 + 2 = 26.
        zk::platform::setClipboardText(QString(room - 1, QLatin1Char('x'))); // one byte too many
        img<QToolButton>("BoutImgAdd")->click();
        QCOMPARE(zk::platform::beepCount(), beeps + 1);
        QCOMPARE(img<QListWidget>("ListImg")->count(), entries);
        QCOMPARE(listBytes(QStringLiteral("pleine.lst")), nearlyFull);
        // room - 2 x's plus CRLF make exactly room bytes, so the file reaches the bound and no
        // further.
        zk::platform::setClipboardText(QString(room - 2, QLatin1Char('x')));
        img<QToolButton>("BoutImgAdd")->click();
        QCOMPARE(img<QListWidget>("ListImg")->count(), entries + 1);
        QCOMPARE(QFileInfo(listPath(QStringLiteral("pleine.lst"))).size(),
                 qint64(zk::kListFileMaxBytes));

        // The other lists are as usual.
        img<QComboBox>("Rubrique")
            ->setCurrentIndex(img<QComboBox>("Rubrique")->findText(QStringLiteral("petite")));
        QVERIFY(!zktest::errorBanner(*form)->isVisible());
        // The other lists load and are written as usual, after the refused ones.
        zk::platform::setClipboardText(QStringLiteral("http://p/2.gif"));
        img<QToolButton>("BoutImgAdd")->click();
        QCOMPARE(listBytes(QStringLiteral("petite.lst")),
                 QByteArray("http://p/1.gif\r\nhttp://p/2.gif\r\n"));
    }

    void addingAndDeletingChangeOnlyTheirEntries() {
        startWithList(addresses(0, 5000));
        clickEntry(2500);
        // The rows that stay are the same rows: the box is not filled again.
        QListWidgetItem* const first = img<QListWidget>("ListImg")->item(0);
        QListWidgetItem* const last = img<QListWidget>("ListImg")->item(4999);
        zk::platform::setClipboardText(QStringLiteral("http://new/a.gif\r\nhttp://new/b.gif"));
        img<QToolButton>("BoutImgAdd")->click();
        QStringList expected = addresses(0, 5000);
        // a.gif and b.gif go before row 2500 in clipboard order; the test inserts b and then a at
        // 2500.
        expected.insert(2500, QStringLiteral("http://new/b.gif"));
        expected.insert(2500, QStringLiteral("http://new/a.gif"));
        QCOMPARE(itemsOf(img<QListWidget>("ListImg")), expected);
        QCOMPARE(listBytes(QStringLiteral("images.lst")), crlfLines(expected));
        QCOMPARE(img<QListWidget>("ListImg")->item(0), first);
        // After two insertions the old last row moved from 4999 to 5001.
        QCOMPARE(img<QListWidget>("ListImg")->item(5001), last);
        QCOMPARE(selectedRow(img<QListWidget>("ListImg")), 2500);
        QVERIFY(img<QListWidget>("ListImg")->hasFocus());

        img<QToolButton>("BoutImgSupp")->click();
        // Deleting removes a.gif at 2500; the selection stays on row 2500, now holding b.gif, and
        // the last row moves to 5000.
        expected.removeAt(2500);
        QCOMPARE(itemsOf(img<QListWidget>("ListImg")), expected);
        QCOMPARE(listBytes(QStringLiteral("images.lst")), crlfLines(expected));
        QCOMPARE(img<QListWidget>("ListImg")->item(0), first);
        QCOMPARE(img<QListWidget>("ListImg")->item(5000), last);
        QCOMPARE(selectedRow(img<QListWidget>("ListImg")), 2500);
        QCOMPARE(form->imagePanel()->SelectedAddress(), QStringLiteral("http://new/b.gif"));

        // The rows fit the widest entry: wider for a long one, back when it goes.
        const int width = img<QListWidget>("ListImg")->horizontalScrollBar()->maximum();
        // A 3000-character entry widens the rows by more than 1000 px of scroll range; deleting it
        // must bring the range back exactly.
        zk::platform::setClipboardText(QStringLiteral("http://long/") + QString(3000, 'x'));
        img<QToolButton>("BoutImgAdd")->click();
        QVERIFY(img<QListWidget>("ListImg")->horizontalScrollBar()->maximum() > width + 1000);
        img<QToolButton>("BoutImgSupp")->click();
        QCOMPARE(img<QListWidget>("ListImg")->horizontalScrollBar()->maximum(), width);
    }

    void aListThatCannotBeWrittenKeepsItsFile() {
        startWithList(addresses(1, 2));
        // Read-only, so writing the list fails; the entry shown must not get ahead of the file.
        QFile::setPermissions(listPath(QStringLiteral("images.lst")), QFile::ReadOwner);
        zk::platform::setClipboardText(QStringLiteral("http://new/1.gif"));
        img<QToolButton>("BoutImgAdd")->click();
        expectBanner();
        QCOMPARE(itemsOf(img<QListWidget>("ListImg")),
                 addresses(1, 2)); // as the file still holds it
        QCOMPARE(listBytes(QStringLiteral("images.lst")), crlfLines(addresses(1, 2)));
        // Write permission is given back once the checks are done.
        QFile::setPermissions(listPath(QStringLiteral("images.lst")),
                              QFile::ReadOwner | QFile::WriteOwner);
    }

    void theImagePageThatCannotBeWrittenShowsTheBanner() {
        startWithList(addresses(1, 2));
        // A plain file put where the Data/Temp folder was leaves no place to write the page.
        QDir(folder->file("Data/Temp")).removeRecursively();
        QFile blocker(folder->file("Data/Temp"));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder was
        blocker.close();
        // Both the preview of a clicked entry and the whole-list page report the failed write on
        // the banner.
        clickEntry(1);
        expectBanner();
        img<QToolButton>("BoutVoirList")->click();
        expectBanner();
    }
};

ZK_WINDOW_TEST_MAIN(ImageListsTest)
#include "image_lists_test.moc"
