// Text effects, insertions and the character table on the real window, with the real
// clipboard: what Memo1 holds afterwards, what the clipboard holds, and Undo.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

#include "platform/clipboard.h"
#include "window_test_support.h"

using zktest::AppFolder;
using zktest::select;
using zktest::textOf;

namespace {

// Collapses the selection to position at, so the effects that follow act on the whole text and
// insertions go in at that point.
void putCaret(QPlainTextEdit* editor, int at) {
    select(editor, at, at);
}

// Answers the sound dialog and records how it was set up.
class SoundDialogs final : public zk::platform::Dialogs {
public:
    // Returned by openFileName as it stands, so leaving it empty plays a cancelled dialog;
    // backgroundSound sets it between its two halves.
    QString answer; // empty: cancelled
    int calls = 0;
    QString caption, dir, filter;

    // Keeps the caption, starting folder and filter it was asked with, so a test can check how the
    // sound dialog was set up, then answers with answer; the parent widget is ignored.
    QString openFileName(QWidget*, const QString& c, const QString& d, const QString& f) override {
        ++calls;
        caption = c;
        dir = d;
        filter = f;
        return answer;
    }
};

} // namespace

// QtTest calls init before each slot and cleanup after it, so each slot gets a new window,
// settings folder and clipboard text, and no undo mode or LastTextEffect carries over between
// slots.
class TextToolsTest final : public QObject {
    Q_OBJECT

private:
    // Outlives the window: cleanup resets form before folder.
    std::unique_ptr<AppFolder> folder;
    std::unique_ptr<TForm1> form;

    // Going through setText leaves the caret at 0 with no selection, so the effects in the case
    // loops take the whole text rather than a leftover selection.
    void setText(const QString& text) {
        zktest::editor(*form)->setPlainText(text);
        putCaret(zktest::editor(*form), 0);
    }
    // Back to the editor's own undo as the user gets there: "Copier" with nothing selected,
    // which leaves the clipboard as it is.
    void backToTheEditorsOwnUndo() {
        // With a selection, Copier would put that selection on the clipboard, which the checks
        // that follow compare against.
        QVERIFY(!zktest::editor(*form)->textCursor().hasSelection());
        form->textTools()->BoutCopierClick();
        QVERIFY(!form->textTools()->UndoExchangesWithClipboard());
    }
    // The trigger calls that follow dereference the result, so an unknown name stops the slot with
    // a crash rather than a failed check.
    QAction* item(const char* name) const { return form->MenuItem(QLatin1String(name)); }

private slots:
    void init() {
        // The fresh fake dialogs are in place before the window opens, so the error list a slot
        // reads starts empty.
        zktest::dialogs() = zktest::FakeDialogs();
        folder = std::make_unique<AppFolder>();
        form = zktest::openWindow(*folder);
        zktest::editor(*form)->setFocus();
        // A known clipboard text, so a test can tell whether an action replaced it (see
        // linkWithoutASelectionChangesNothing).
        zk::platform::setClipboardText(QStringLiteral("du presse-papier"));
    }
    void cleanup() {
        // backgroundSound installs a dialogs object that lives on its own stack; the shared fakes
        // go back in before the next slot can reach that object.
        zk::platform::setDialogs(&zktest::dialogs());
        form.reset();
        folder.reset();
    }

    void effectsOnTheWholeText() {
        struct Case {
            const char* item;
            int number;
            QString text;
            QString expected;
        };
        // Worked examples from the rows: C6 upper-cases positions 0, 2, 4…, so in "👍🏽ab" the thumb
        // and its skin-tone modifier fill position 0 together, "a" at 1 stays and "b" at 2 rises
        // to "aB"; C5 upper-cases the odd ones, and in "ab\ncd" the break takes positions 2 and 3,
        // so "c" at 4 stays and "d" at 5 rises. In every row, number is one less than the digits
        // of the item.
        const Case cases[] = {
            {"C5", 4, "Bonjour le monde", "bOnJoUr lE MoNdE"},
            {"C6", 5, "Bonjour le monde", "BoNjOuR Le mOnDe"},
            {"C5", 4, "ab\ncd", "aB\ncD"}, // both halves of the line break count
            {"C2", 1, "abc\nde", "cba\ned"},
            {"C3", 2, "ÉCOLE Été", "École Été"},
            {"C4", 3, "été", "éTé"},
            {"C7", 6, "ab\nc", "a b \nc "},
            {"C8", 7, "a b  c\td\u00A0e", "abc\td\u00A0e"},
            {"C10", 9, "Bonjour, je voudrais du gâteau", "Ponchour, che foutrais tu kâteau"},
            {"C11", 10, "Ce gentil garçon est sage", "Ce gentil gawçon est sage"},
            {"C12", 11, "Bonne nuit mon ami", "Bodde duit bon abi"},
            {"C13", 12, "Maman a mangé une banane", "Måmån å mångé üne bånåne"},
            // Characters outside the code page come through whole, one position each.
            {"C4", 3, "noël 👍🏽 日本 e\u0301t", "NOëL 👍🏽 日本 e\u0301T"},
            {"C2", 1, "a👍🏽b\nx日y", "b👍🏽a\ny日x"},
            {"C6", 5, "👍🏽ab", "👍🏽aB"},
            {"C13", 12, "Ola 😀 amigo", "Ølå 😀 åmìgø"},
        };
        // LastTextEffect is zeroed before each trigger, so the compared number can only come from
        // this trigger.
        for (const Case& c : cases) {
            setText(c.text);
            form->settings.LastTextEffect = 0;
            backToTheEditorsOwnUndo();
            // Triggered through the menu action, as the user chooses an effect.
            item(c.item)->trigger();
            QCOMPARE(textOf(zktest::editor(*form)), c.expected);
            QCOMPARE(int(form->settings.LastTextEffect), c.number);
            // After an effect, undo swaps Memo1 with the clipboard, and the clipboard already
            // holds the text as it was before the effect.
            QVERIFY(form->textTools()->UndoExchangesWithClipboard());
            QCOMPARE(zk::platform::clipboardText(), c.text);
        }
    }

    void effectsOnASelection() {
        struct Case {
            const char* item;
            QString text;
            int start, end; // editor positions
            QString expected;
            int caret; // after the result
        };
        // Positions count UTF-16 units: in "a👍🏽b日", "a" is 1, the thumb with its modifier 4 and
        // "b" 1, so 0 to 6 takes "a👍🏽b". The caret ends after the result: C7 turns "cd" at 3..5
        // into "c d " of four, giving 3 + 4 = 7; C8 leaves nothing of "   " at 1..4, giving 1.
        const Case cases[] = {
            {"C4", "abc def", 4, 7, "abc DEF", 7},
            // The s is the last character of the selection: nothing follows it.
            {"C10", "abase", 1, 4, "apase", 4},
            // A mirrored selection keeps its line break whole and in the editor one break.
            {"C2", "xab\ncy", 1, 5, "xc\nbay", 5},
            {"C2", "a👍🏽b日", 0, 6, "b👍🏽a日", 6},
            {"C7", "ab cd", 3, 5, "ab c d ", 7},
            {"C8", "a   b", 1, 4, "ab", 1},
        };
        for (const Case& c : cases) {
            setText(c.text);
            select(zktest::editor(*form), c.start, c.end);
            item(c.item)->trigger();
            QCOMPARE(textOf(zktest::editor(*form)), c.expected);
            // The undo copy is the whole text, not the selection.
            QCOMPARE(zk::platform::clipboardText(), c.text);
            QCOMPARE(zktest::editor(*form)->textCursor().position(), c.caret);
            QVERIFY(!zktest::editor(*form)->textCursor().hasSelection());
        }
        // Mirroring the mirrored selection gives the first text back.
        setText(QStringLiteral("ab\nc"));
        select(zktest::editor(*form), 0, 4);
        // Called directly, as the menu's C2 item would be; the mirror goes through the line break
        // and gives back the same length, so 0..4 again selects the whole text.
        form->textTools()->C2Click();
        QCOMPARE(textOf(zktest::editor(*form)), QStringLiteral("c\nba"));
        select(zktest::editor(*form), 0, 4);
        form->textTools()->C2Click();
        QCOMPARE(textOf(zktest::editor(*form)), QStringLiteral("ab\nc"));
    }

    void effectMenuOpensFromItsButton() {
        setText(QStringLiteral("Bonjour"));
        // The button's drop-down is Popup3 itself, not a copy, so its geometry and actions are the
        // ones the user clicks.
        QCOMPARE(zktest::named<QToolButton>(*form, "BoutMisc")->menu(),
                 form->findChild<QMenu*>(QStringLiteral("Popup3")));
        bool clicked = false;
        // The click on the C13 entry waits until Popup3 is on screen, since actionGeometry only
        // matters once the menu has been laid out; clicked shows that the callback ran.
        zktest::whenShown(form->findChild<QMenu*>(QStringLiteral("Popup3")), [&] {
            const QRect r = form->findChild<QMenu*>(QStringLiteral("Popup3"))
                                ->actionGeometry(form->findChild<QAction*>(QStringLiteral("C13")));
            QTest::mouseClick(form->findChild<QMenu*>(QStringLiteral("Popup3")), Qt::LeftButton, {},
                              r.center());
            clicked = true;
        });
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutMisc"), Qt::LeftButton);
        QTRY_VERIFY(clicked);
        // QTRY_ because the menu click is delivered through the event loop; with C13, o becomes ø
        // and u becomes ü, as in the Viking rows above.
        QTRY_COMPARE(textOf(zktest::editor(*form)), QStringLiteral("Bønjøür"));
        // LastCommand names the handler that ran, proving the text changed through C13Click.
        QCOMPARE(form->LastCommand, QStringLiteral("C13Click"));
    }

    void hackerDrawsFromOneGeneratorForTheRun() {
        setText(QStringLiteral("Hacker"));
        // The first draw after init has to give this exact text; a second draw from the same
        // sequence has to give another, so only its length can be checked there.
        form->textTools()->C9Click();
        QCOMPARE(textOf(zktest::editor(*form)), QStringLiteral("HÄcKËr"));
        setText(QStringLiteral("Hacker"));
        form->textTools()->C9Click();
        QVERIFY(textOf(zktest::editor(*form)) != QStringLiteral("HÄcKËr"));
        QCOMPARE(textOf(zktest::editor(*form)).size(), 6);
    }

    // A new whole text puts the caret at its start, as setting an edit box's text does: after
    // an effect on the whole text and after the undo exchange. A replaced selection leaves
    // it after the result.
    void caretAfterAWholeTextIsSet() {
        setText(QStringLiteral("Hacker"));
        // The caret goes to the end first, so the later position of 0 proves the effect moved it.
        zktest::editor(*form)->moveCursor(QTextCursor::End);
        form->textTools()->C9Click();
        QCOMPARE(textOf(zktest::editor(*form)), QStringLiteral("HÄcKËr"));
        QCOMPARE(zktest::editor(*form)->textCursor().position(), 0);
        QVERIFY(!zktest::editor(*form)->textCursor().hasSelection());
        // Typing puts "Z" in front, which shows the caret really is at the start.
        QTest::keyClicks(zktest::editor(*form), QStringLiteral("Z"));
        QCOMPARE(textOf(zktest::editor(*form)), QStringLiteral("ZHÄcKËr"));

        zktest::editor(*form)->moveCursor(QTextCursor::End);
        // The undo exchange puts "Hacker" back and sends "ZHÄcKËr" to the clipboard; the second
        // click swaps them again, each time with the caret at 0.
        form->textTools()->BoutUndoClick();
        QCOMPARE(textOf(zktest::editor(*form)), QStringLiteral("Hacker"));
        QCOMPARE(zktest::editor(*form)->textCursor().position(), 0);
        zktest::editor(*form)->moveCursor(QTextCursor::End);
        form->textTools()->BoutUndoClick(); // and back
        QCOMPARE(textOf(zktest::editor(*form)), QStringLiteral("ZHÄcKËr"));
        QCOMPARE(zktest::editor(*form)->textCursor().position(), 0);

        setText(QStringLiteral("ab cd"));
        select(zktest::editor(*form), 3, 5);
        form->textTools()->C4Click();
        QCOMPARE(textOf(zktest::editor(*form)), QStringLiteral("ab CD"));
        // A replaced selection keeps the caret after the result, 3 + 2 = 5.
        QCOMPARE(zktest::editor(*form)->textCursor().position(), 5);
    }

    void everyEffectOnAnEmptyEditor() {
        // Covers C2 to C13, including C9 and its random draw, with the same empty text each time.
        for (int n = 2; n <= 13; ++n) {
            setText(QString());
            // A nonempty clipboard, so the check below can see it replaced by the empty text.
            zk::platform::setClipboardText(QStringLiteral("ancien"));
            backToTheEditorsOwnUndo();
            item(qPrintable(QStringLiteral("C%1").arg(n)))->trigger();
            QCOMPARE(textOf(zktest::editor(*form)), QString());
            // The empty text before the effect still goes to the clipboard, leaving it empty, and
            // undo is still in exchange mode.
            QCOMPARE(zk::platform::clipboardText(), QString());
            QVERIFY(form->textTools()->UndoExchangesWithClipboard());
        }
        // The last item triggered was C13, which records 13 - 1.
        QCOMPARE(int(form->settings.LastTextEffect), 12); // C13, Viking
    }

    void undoAndRedoAlternateThroughTheClipboard() {
        setText(QStringLiteral("Bonjour 👍🏽 le\nmonde"));
        select(zktest::editor(*form), 0, 7);
        form->textTools()->C4Click();
        const QString effect = QStringLiteral("BONJOUR 👍🏽 le\nmonde");
        QCOMPARE(textOf(zktest::editor(*form)), effect);
        const QString before = QStringLiteral("Bonjour 👍🏽 le\nmonde");
        // Undo, redo, undo: the two texts change places each time.
        for (int k = 0; k < 3; ++k) {
            QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutUndo"), Qt::LeftButton);
            const bool back = k % 2 == 0;
            QCOMPARE(textOf(zktest::editor(*form)), back ? before : effect);
            QCOMPARE(zk::platform::clipboardText(), back ? effect : before);
            QVERIFY(form->textTools()->UndoExchangesWithClipboard());
        }
        // Text typed since the effect goes to the clipboard with the rest.
        zktest::editor(*form)->moveCursor(QTextCursor::End);
        // The exchange takes Memo1 as it now is, so text typed after the effect goes to the
        // clipboard with the rest.
        zktest::typeText(zktest::editor(*form), QStringLiteral("!"));
        // The menu's undo item does the same exchange as the BoutUndo button.
        zktest::named<QAction>(*form, "Annuler1")->trigger();
        QCOMPARE(textOf(zktest::editor(*form)), effect);
        QCOMPARE(zk::platform::clipboardText(), before + QStringLiteral("!"));
        // Text copied in another program since is what comes back.
        zk::platform::setClipboardText(QStringLiteral("d'ailleurs\r\nligne"));
        form->textTools()->BoutUndoClick();
        // A CRLF break copied elsewhere comes back as a single LF in Memo1.
        QCOMPARE(textOf(zktest::editor(*form)), QStringLiteral("d'ailleurs\nligne"));
        QCOMPARE(zk::platform::clipboardText(), effect);
        // Copy in the editor: back to the editor's own undo.
        select(zktest::editor(*form), 0, 3);
        // Copying a selection in the editor puts "d'a" on the clipboard and switches the exchange
        // off, so the next undo is the editor's own: it takes back the typed "x" and leaves "d'a"
        // on the clipboard.
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutCopier"), Qt::LeftButton);
        QVERIFY(!form->textTools()->UndoExchangesWithClipboard());
        QCOMPARE(zk::platform::clipboardText(), QStringLiteral("d'a"));
        zktest::editor(*form)->moveCursor(QTextCursor::End);
        zktest::typeText(zktest::editor(*form), QStringLiteral("x"));
        form->textTools()->BoutUndoClick();
        QCOMPARE(textOf(zktest::editor(*form)), QStringLiteral("d'ailleurs\nligne"));
        QCOMPARE(zk::platform::clipboardText(), QStringLiteral("d'a"));
    }

    void effectsActOnMemo1WhileTheCodeViewIsShown() {
        setText(QStringLiteral("abc"));
        // The first click shows the code view; the test expects OpenPanel to read 8 then, and the
        // second click further down closes it again.
        form->codeOutput()->BoutCodeClick();
        QCOMPARE(int(form->OpenPanel), 8);
        const QString code = textOf(zktest::codeText(*form));
        form->textTools()->C4Click();
        QCOMPARE(textOf(zktest::editor(*form)), QStringLiteral("ABC"));
        // The effect does not refresh the code view that is on screen.
        QCOMPARE(textOf(zktest::codeText(*form)), code);
        // Undo acts on the code view while it is shown, and leaves Memo1 alone.
        form->textTools()->BoutUndoClick();
        QCOMPARE(textOf(zktest::editor(*form)), QStringLiteral("ABC"));
        // No exchange happened: the clipboard still holds the text from before the effect.
        QCOMPARE(zk::platform::clipboardText(), QStringLiteral("abc"));
        form->codeOutput()->BoutCodeClick();
        // With the code view closed, undo swaps Memo1 with the clipboard again.
        form->textTools()->BoutUndoClick();
        QCOMPARE(textOf(zktest::editor(*form)), QStringLiteral("abc"));
    }

    void links() {
        struct Case {
            QString text;
            int start, end;
            QString expected;
            int caret;
        };
        // The caret goes between the quotes of href, start + 9: 4 + 9 = 13 for "hello", and 9 + 16
        // = 25 after "mailto:" for the address. A selected image tag is wrapped whole, with
        // border="0" added, and the caret goes after the link: 2 + 16 + 28 + 4 = 50.
        const Case cases[] = {
            {"say hello now", 4, 9, R"(say <a href="hello">hello</a> now)", 13},
            {"écrire à léa@exemple.fr !", 9, 23,
             R"(écrire à <a href="mailto:léa@exemple.fr">léa@exemple.fr</a> !)", 25},
            {R"(x <img src="a.gif"> y)", 2, 19,
             R"(x <a href="a.gif"><img src="a.gif" border="0"></a> y)", 50},
            // A word holding "img" is linked as text.
            {"voir imgur.com", 5, 14, R"(voir <a href="imgur.com">imgur.com</a>)", 14},
            {"👍🏽 ici", 0, 4, R"(<a href="👍🏽">👍🏽</a> ici)", 9},
        };
        for (const Case& c : cases) {
            setText(c.text);
            backToTheEditorsOwnUndo();
            select(zktest::editor(*form), c.start, c.end);
            form->LastCommand.clear();
            // Ctrl+L is the shortcut; LastCommand is cleared first so the check proves this key
            // ran CrerunLien1Click.
            QTest::keyClick(zktest::editor(*form), Qt::Key_L, Qt::ControlModifier);
            QCOMPARE(form->LastCommand, QStringLiteral("CrerunLien1Click"));
            QCOMPARE(textOf(zktest::editor(*form)), c.expected);
            QCOMPARE(zktest::editor(*form)->textCursor().position(), c.caret);
            QCOMPARE(zk::platform::clipboardText(), c.text);
            QVERIFY(form->textTools()->UndoExchangesWithClipboard());
            // Undo in exchange mode brings back the text as it was before the link.
            form->textTools()->BoutUndoClick();
            QCOMPARE(textOf(zktest::editor(*form)), c.text);
        }
    }

    void linkWithoutASelectionChangesNothing() {
        setText(QStringLiteral("rien"));
        putCaret(zktest::editor(*form), 2);
        // With only a caret and no selection the link button shows the error banner and changes
        // nothing.
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutLien"), Qt::LeftButton);
        QVERIFY(zktest::errorBanner(*form)->isVisible());
        QCOMPARE(zktest::errorText(*form)->text(), QStringLiteral("\nSélectionnez le lien !"));
        QCOMPARE(textOf(zktest::editor(*form)), QStringLiteral("rien"));
        QCOMPARE(zk::platform::clipboardText(), QStringLiteral("du presse-papier"));
        // The refused link does not switch undo to the clipboard exchange.
        QVERIFY(!form->textTools()->UndoExchangesWithClipboard());
    }

    void backgroundSound() {
        // Lives on this slot's stack; cleanup puts the shared fake dialogs back before it goes
        // away.
        SoundDialogs sounds;
        zk::platform::setDialogs(&sounds);
        // A known last folder, so the dialog's starting folder can be checked against it.
        form->settings.LastFolder = folder->path().toStdString();
        // Cancelled: the placeholder at the caret, undoable like any insertion.
        setText(QStringLiteral("ab"));
        putCaret(zktest::editor(*form), 1);
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutSound"), Qt::LeftButton);
        QCOMPARE(sounds.calls, 1);
        QCOMPARE(sounds.caption, QStringLiteral("Ajouter un fichier audio"));
        QCOMPARE(sounds.dir, folder->path());
        QCOMPARE(sounds.filter,
                 QStringLiteral("Fichiers Audio (*.wav,*.mid,*.mp3)|*.wav;*.mid;*.mp3"));
        // Inserted at the caret when the dialog is cancelled; the caret ends after it, 1 + its
        // length.
        const QString placeholder = R"(<bgsound src="URL DU FICHIER SON" loop= "-1">)";
        QCOMPARE(textOf(zktest::editor(*form)),
                 QStringLiteral("a") + placeholder + QStringLiteral("b"));
        QCOMPARE(zktest::editor(*form)->textCursor().position(), 1 + placeholder.size());
        QVERIFY(form->textTools()->UndoExchangesWithClipboard());
        QCOMPARE(zk::platform::clipboardText(), QStringLiteral("ab"));
        // Chosen, with a selection: the tag goes in front of the selected text, which stays.
        sounds.answer = QStringLiteral("/tmp/Musique à écouter/thème 🎵.mid");
        setText(QStringLiteral("le son"));
        select(zktest::editor(*form), 3, 6);
        form->textTools()->BoutSoundClick();
        const QString tag = R"(<bgsound src="/tmp/Musique à écouter/thème 🎵.mid" loop= "-1">)";
        QCOMPARE(textOf(zktest::editor(*form)),
                 QStringLiteral("le ") + tag + QStringLiteral("son"));
        // The selected "son" stays after the tag, and the caret stands between the two, 3 + the
        // tag's length.
        QCOMPARE(zktest::editor(*form)->textCursor().position(), 3 + tag.size());
        // The chosen file's folder, with its closing slash, becomes LastFolder for the next
        // dialog.
        QCOMPARE(QString::fromStdString(form->settings.LastFolder),
                 QStringLiteral("/tmp/Musique à écouter/"));
        form->textTools()->BoutUndoClick();
        QCOMPARE(textOf(zktest::editor(*form)), QStringLiteral("le son"));
    }

    void insertAtCaretKeepsEveryCharacterAndNormalisesLineBreaks() {
        struct Case {
            QString text;
            int start, end;
            QString opening, closing;
            QString expected;
            int caret;
        };
        // The caret lands right after the opening text: 4 + 3 = 7 for "<b>" before 日, and 2 + 6 =
        // 8 once "l1\rl2\n" is stored as six characters with a lone CR turned into LF; a CRLF in
        // the closing text turns into LF as well.
        const Case cases[] = {
            {"👍🏽日本", 4, 5, "<b>", "</b>", "👍🏽<b>日</b>本", 7},
            {"ab", 2, 2, "l1\rl2\n", "", "abl1\nl2\n", 8},
            {"x\ny", 0, 3, "[", "]\r\n", "[x\ny]\n", 1},
            {"", 0, 0, "é", "", "é", 1},
        };
        for (const Case& c : cases) {
            setText(c.text);
            select(zktest::editor(*form), c.start, c.end);
            // Called on the form directly, with no menu, and the clipboard check below holds here
            // too: the text before the insertion goes to the clipboard.
            form->InsertAtCaret(c.opening, c.closing);
            QCOMPARE(textOf(zktest::editor(*form)), c.expected);
            QCOMPARE(zktest::editor(*form)->textCursor().position(), c.caret);
            QCOMPARE(zk::platform::clipboardText(), c.text);
        }
    }

    void characterTable() {
        // The code label already reads 255 before the pointer has crossed any cell.
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("CharCode"))->text(),
                 QStringLiteral("255"));
        setText(QStringLiteral("ab"));
        putCaret(zktest::editor(*form), 1);
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutCarac"), Qt::LeftButton);
        QCOMPARE(int(form->OpenPanel), 3);
        QVERIFY(form->findChild<QWidget*>(QStringLiteral("Panel3"))->isVisible());
        // The panel opens at a fixed place in the window.
        QCOMPARE(form->findChild<QWidget*>(QStringLiteral("Panel3"))->pos(), QPoint(120, 72));

        struct Cell {
            int n;
            QString character;
        };
        // Each cell CHn shows the character whose code the label reads as n + 32, as checked
        // below.
        const Cell cells[] = {{201, "é"}, {0, " "}, {96, "€"}, {117, "•"}, {223, "ÿ"}};
        QString expected = QStringLiteral("a");
        for (const Cell& c : cells) {
            auto* cell = form->findChild<QWidget*>(QStringLiteral("Panel3"))
                             ->findChild<QLabel*>(QStringLiteral("CH%1").arg(c.n));
            QVERIFY(cell);
            // Through the window, so that the toolkit finds the cell under the pointer.
            QTest::mouseMove(form->windowHandle(), cell->mapTo(form.get(), QPoint(8, 8)));
            QTRY_COMPARE(form->findChild<QLabel*>(QStringLiteral("CharLoop"))->text(), c.character);
            QCOMPARE(form->findChild<QLabel*>(QStringLiteral("CharCode"))->text(),
                     QString::number(c.n + 32));
            backToTheEditorsOwnUndo();
            // Each click inserts at the caret and leaves the caret after it, so the characters
            // follow one another between "a" and "b".
            QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(8, 8));
            expected += c.character;
            QCOMPARE(textOf(zktest::editor(*form)), expected + QStringLiteral("b"));
            QVERIFY(form->textTools()->UndoExchangesWithClipboard());
            QVERIFY(form->findChild<QWidget*>(QStringLiteral("Panel3"))
                        ->isVisible()); // several characters one after another
        }
        // One "a" plus five inserted characters, one UTF-16 unit each, puts the caret at 6.
        QCOMPARE(zktest::editor(*form)->textCursor().position(), expected.size());
        // Undo takes back the last character.
        form->textTools()->BoutUndoClick();
        const QString undone = expected.chopped(1) + QStringLiteral("b");
        QCOMPARE(textOf(zktest::editor(*form)), undone);
        // A cell inserts on a click: pressed and released on it. A press dragged off the
        // cell inserts nothing.
        auto* cellA = form->findChild<QWidget*>(QStringLiteral("Panel3"))
                          ->findChild<QLabel*>(QStringLiteral("CH33"));
        QTest::mousePress(cellA, Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(textOf(zktest::editor(*form)), undone);
        // Released at x 40, away from the press, this click inserts nothing.
        QTest::mouseRelease(cellA, Qt::LeftButton, {}, QPoint(40, 8));
        QCOMPARE(textOf(zktest::editor(*form)), undone);
        QTest::mousePress(cellA, Qt::LeftButton, {}, QPoint(8, 8));
        // Released near the press, this click inserts the cell's "A" at position 0, where the undo
        // left the caret.
        QTest::mouseRelease(cellA, Qt::LeftButton, {}, QPoint(12, 10));
        QCOMPARE(textOf(zktest::editor(*form)),
                 QStringLiteral("A") + undone); // the undo left the caret first
        // The table follows the face, the magnifier at 18 points.
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("CharLoop"))->font().pointSize(), 18);
        // The magnifier uses the font face from the settings.
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("CharLoop"))->font().family(),
                 QString::fromStdString(form->settings.fmt.FontFace));
        // OK closes the panel and sets OpenPanel back to 0.
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("BoutCharOk")),
                          Qt::LeftButton);
        QVERIFY(!form->findChild<QWidget*>(QStringLiteral("Panel3"))->isVisible());
        QCOMPARE(int(form->OpenPanel), 0);
        // Pressed twice, the button closes the table again.
        form->characterTable()->BoutCaracClick();
        QCOMPARE(int(form->OpenPanel), 3);
        form->characterTable()->BoutCaracClick();
        QCOMPARE(int(form->OpenPanel), 0);
        QVERIFY(!form->findChild<QWidget*>(QStringLiteral("Panel3"))->isVisible());
    }
};

ZK_WINDOW_TEST_MAIN(TextToolsTest)
#include "text_tools_test.moc"
