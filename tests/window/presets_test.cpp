// The presets on the real window: the slot menu with its check mark, loading a slot's file
// into the formatting, menus and buttons, and saving the present formatting.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>

#include "codegen/ui/style_commands.h"
#include "settings/preset_file.h"
#include "shell/ui/presets.h"
#include "window_test_support.h"

using zktest::AppFolder;

namespace {

// The one checked item of a group (letter + first..last), or -1; -2 when several are.
int checkedItem(TForm1* f, const QString& letter, int first, int last) {
    int found = -1;
    for (int i = first; i <= last; ++i) {
        if (f->MenuItem(letter + QString::number(i))->isChecked())
            found = found == -1 ? i : -2;
    }
    return found;
}

// A snapshot of the seven toggle buttons: the three alignments, then bold, italic, underline and
// strike.
struct Buttons {
    bool gauche, centre, droite, gras, italique, souligne, barre;
    bool operator==(const Buttons& o) const {
        return gauche == o.gauche && centre == o.centre && droite == o.droite && gras == o.gras &&
               italique == o.italique && souligne == o.souligne && barre == o.barre;
    }
};

Buttons buttonsOf(TForm1* f) {
    // The buttons are read in the same order as the fields of Buttons, because aggregate
    // initialisation fills them by position.
    return {f->findChild<QToolButton*>(QStringLiteral("BoutAlignGauche"))->isChecked(),
            f->findChild<QToolButton*>(QStringLiteral("BoutAlignCentre"))->isChecked(),
            f->findChild<QToolButton*>(QStringLiteral("BoutAlignDroite"))->isChecked(),
            f->findChild<QToolButton*>(QStringLiteral("BoutFontGras"))->isChecked(),
            f->findChild<QToolButton*>(QStringLiteral("BoutFontItalique"))->isChecked(),
            f->findChild<QToolButton*>(QStringLiteral("BoutFontSouligne"))->isChecked(),
            f->findChild<QToolButton*>(QStringLiteral("BoutFontBarre"))->isChecked()};
}

} // namespace

class PresetsTest final : public QObject {
    Q_OBJECT

private:
    // Both are rebuilt for each test by init and cleanup. cleanup resets form before folder, so
    // the window closes, and writes its settings, while its folder still exists.
    std::unique_ptr<AppFolder> folder;
    std::unique_ptr<TForm1> form;

    // Each entry maps a 1-based settings line number to its content. The entries are written
    // before the window opens, so it reads them at start: {18, "3"} sets the line read as the
    // saved slot index.
    void open(const QMap<int, QByteArray>& settingsLines = {}) {
        if (!settingsLines.isEmpty())
            folder->writeSettings(settingsLines);
        form = zktest::openWindow(*folder);
        zktest::editor(*form)->setFocus();
    }

    QString presetFile(int slot) const {
        return folder->file(QStringLiteral("Data/Presets/ZelkoHTML%1.cfg").arg(slot));
    }

    void writePreset(int slot, const QByteArray& bytes) const {
        QFile f(presetFile(slot));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Chooses "Config &k" from the menu of BoutPredefini.
    void choose(int item) {
        QAction* p = form->MenuItem(QStringLiteral("P%1").arg(item));
        QVERIFY(p);
        QCOMPARE(p->text(), QStringLiteral("Config &%1").arg(item));
        p->trigger();
        // Every slot item shares one handler, so P1Click is expected for any item.
        QCOMPARE(form->LastCommand, QStringLiteral("P1Click"));
    }

private slots:
    void init() {
        zktest::dialogs() = zktest::FakeDialogs();
        folder = std::make_unique<AppFolder>();
    }
    void cleanup() {
        form.reset();
        folder.reset();
    }

    void savingThePresentFormattingWritesTheEightLines() {
        open();
        // Face item 17 and size item 3. Then the centre, bold and strike buttons give alignment 1,
        // Bold 1 and StrikeOut 8.
        form->MenuItem(QStringLiteral("T17"))->trigger();
        form->MenuItem(QStringLiteral("H3"))->trigger();
        QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutAlignCentre")),
                          Qt::LeftButton);
        QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutFontGras")),
                          Qt::LeftButton);
        QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutFontBarre")),
                          Qt::LeftButton);
        zktest::dialogs().color = QColor(255, 0, 0);
        QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutFontcouleur")),
                          Qt::LeftButton);
        // Pure red, QColor(255, 0, 0), is stored as 255, with red in the low byte.
        QCOMPARE(form->settings.fmt.FontColor, 255);
        form->MenuItem(QStringLiteral("P1"))->setChecked(false); // the save leaves marks alone
        form->findChild<QAction*>(QStringLiteral("SauvegarderP"))->trigger();
        QCOMPARE(form->LastCommand, QStringLiteral("SauvegarderPClick"));
        // PresetIndex starts at 0, so the save goes to ZelkoHTML0.cfg in the same eight-line order
        // that the loader reads.
        QCOMPARE(zktest::readFile(presetFile(0)),
                 QByteArray("17\r\n3\r\n255\r\n1\r\n1\r\n0\r\n0\r\n8\r\n"));
        QVERIFY(!zktest::errorBanner(*form)->isVisible());
        QVERIFY(zktest::dialogs().errors.isEmpty());
        // P1 was unchecked by hand and the save does not check it again.
        QCOMPARE(checkedItem(form.get(), QStringLiteral("P"), 1, 8), -1);
        // Nothing but the preset file is left in the folder.
        QCOMPARE(QDir(folder->file(QStringLiteral("Data/Presets"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("ZelkoHTML0.cfg")});
    }

    void anUndefinedSlotShowsTheMessageAndBecomesCurrent() {
        open();
        const zk::FormattingState before = form->settings.fmt;
        // Item 3 is slot index 2, which has no file yet.
        choose(3);
        QVERIFY(zktest::errorBanner(*form)->isVisible());
        QCOMPARE(zktest::errorText(*form)->text(), QStringLiteral("\nConfiguration non définie"));
        QCOMPARE(checkedItem(form.get(), QStringLiteral("P"), 1, 8), 3);
        QCOMPARE(int(form->settings.PresetIndex), 2);
        QCOMPARE(form->settings.fmt.FontFace, before.FontFace);
        QCOMPARE(int(form->settings.fmt.FontSizeIndex), int(before.FontSizeIndex));
        QCOMPARE(form->settings.fmt.FontColor, before.FontColor);
        // Hides the banner, so its visibility after the save reflects only the save.
        form->BoutErrorClick();

        // "&Sauvegarder" now defines it.
        QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutFontItalique")),
                          Qt::LeftButton);
        form->findChild<QAction*>(QStringLiteral("SauvegarderP"))->trigger();
        // Italic is stored as 2; elsewhere bold is 1, underline 4 and strike 8, and any nonzero
        // value puts its button down.
        QCOMPARE(zktest::readFile(presetFile(2)),
                 QByteArray("0\r\n6\r\n0\r\n0\r\n0\r\n2\r\n0\r\n0\r\n"));
        QVERIFY(!zktest::errorBanner(*form)->isVisible());

        // A slot whose file cannot be opened is undefined too.
        QVERIFY(QDir().mkdir(presetFile(6)));
        choose(7);
        QCOMPARE(zktest::errorText(*form)->text(), QStringLiteral("\nConfiguration non définie"));
        QCOMPARE(int(form->settings.PresetIndex), 6);
        QCOMPARE(checkedItem(form.get(), QStringLiteral("P"), 1, 8), 7);
    }

    void loadingASlotSetsTheFormattingMenusAndButtons() {
        open();
        // Written for slot index 4, which is menu item 5.
        writePreset(4, "17\r\n3\r\n255\r\n1\r\n1\r\n0\r\n0\r\n8\r\n");
        zktest::editor(*form)->setPlainText(QStringLiteral("texte"));
        // The code of the start, made before the text was typed.
        const std::string before = form->codeOutput()->GeneratedCode();
        choose(5);
        QVERIFY(!zktest::errorBanner(*form)->isVisible());
        QVERIFY(zktest::dialogs().errors.isEmpty());
        const zk::FormattingState& f = form->settings.fmt;
        QCOMPARE(int(form->settings.PresetIndex), 4);
        QCOMPARE(int(f.FontFaceIndex), 17);
        // The face name comes from the text of menu item T17, not from the number in the file.
        QCOMPARE(f.FontFace, std::string("Tahoma"));
        QCOMPARE(int(f.FontSizeIndex), 3);
        QCOMPARE(f.FontColor, 255);
        QCOMPARE(int(f.Alignment), 1);
        QCOMPARE(int(f.Bold), 1);
        QCOMPARE(int(f.Italic), 0);
        QCOMPARE(int(f.Underline), 0);
        QCOMPARE(int(f.StrikeOut), 8);
        QCOMPARE(checkedItem(form.get(), QStringLiteral("P"), 1, 8), 5);
        QCOMPARE(checkedItem(form.get(), QStringLiteral("H"), 1, 7), 3);
        QCOMPARE(checkedItem(form.get(), QStringLiteral("T"), 0, 23), 17);
        // Alignment 1 is centre, Bold 1 is bold, and StrikeOut 8 is strike.
        QVERIFY(buttonsOf(form.get()) == (Buttons{false, true, false, true, false, false, true}));
        QCOMPARE(form->findChild<QWidget*>(QStringLiteral("Panel3"))->font().family(),
                 QStringLiteral("Tahoma"));
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("CharLoop"))->font().family(),
                 QStringLiteral("Tahoma"));
        QCOMPARE(form->codeOutput()->GeneratedCode(), before); // no code is generated

        // Another slot: every button follows it, those that were down included.
        writePreset(1, "2\r\n7\r\n-16777201\r\n2\r\n0\r\n2\r\n4\r\n0\r\n");
        choose(2);
        QCOMPARE(f.FontFace, std::string("Arial Black"));
        QCOMPARE(f.FontColor, -16777201);
        QCOMPARE(checkedItem(form.get(), QStringLiteral("T"), 0, 23), 2);
        QCOMPARE(checkedItem(form.get(), QStringLiteral("H"), 1, 7), 7);
        // Centre, bold and strike, which were down after the previous load, come back up.
        QVERIFY(buttonsOf(form.get()) == (Buttons{false, false, true, false, true, true, false}));
    }

    void oddFilesReadByTheRules_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("face");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("bold");
        QTest::addColumn<int>("strike");
        QTest::addColumn<int>("checkedFace");
        // Face items run from T0 to T23. Index 24 is stored, but no item is checked and FontFace
        // keeps its old name.
        QTest::newRow("face 24: no face item checked")
            << QByteArray("24\r\n2\r\n0\r\n0\r\n1\r\n0\r\n0\r\n8\r\n") << 24 << 2 << 1 << 8 << -1;
        // The missing style lines read as 0, clearing the Bold and StrikeOut values set before the
        // load.
        QTest::newRow("four lines: the styles read as 0")
            << QByteArray("5\r\n2\r\n0\r\n0\r\n") << 5 << 2 << 0 << 0 << 5;
        // Blank lines are skipped, and a number followed by words, as in "6 Comic", reads as that
        // number.
        QTest::newRow("blank lines and trailing words")
            << QByteArray("\r\n\r\n6 Comic\r\n4\r\n0\r\n0\r\n1\r\n0\r\n0\r\n8\r\n") << 6 << 4 << 1
            << 8 << 6;
        // Only the low byte counts: 262 = 256 + 6 gives face 6, 257 gives bold 1, and 264 gives
        // strike 8.
        QTest::newRow("low bits: 262 is face 6")
            << QByteArray("262\r\n1\r\n0\r\n0\r\n257\r\n0\r\n0\r\n264\r\n") << 6 << 1 << 1 << 8
            << 6;
    }
    void oddFilesReadByTheRules() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, face);
        QFETCH(int, size);
        QFETCH(int, bold);
        QFETCH(int, strike);
        QFETCH(int, checkedFace);
        open();
        // Set to nonzero before the load, so a row that expects 0 shows the value was really reset
        // by the file.
        form->settings.fmt.Bold = 1;
        form->settings.fmt.StrikeOut = 8;
        const std::string faceBefore = form->settings.fmt.FontFace;
        writePreset(0, bytes);
        choose(1);
        QVERIFY(zktest::dialogs().errors.isEmpty());
        const zk::FormattingState& f = form->settings.fmt;
        QCOMPARE(int(f.FontFaceIndex), face);
        QCOMPARE(int(f.FontSizeIndex), size);
        QCOMPARE(int(f.Bold), bold);
        QCOMPARE(int(f.StrikeOut), strike);
        QCOMPARE(checkedItem(form.get(), QStringLiteral("T"), 0, 23), checkedFace);
        // With no face item checked the name stays as before; otherwise the name is the text of
        // the checked item.
        if (checkedFace < 0)
            QCOMPARE(f.FontFace, faceBefore);
        else
            QCOMPARE(QString::fromStdString(f.FontFace),
                     form->MenuItem(QStringLiteral("T%1").arg(checkedFace))->text());
        QCOMPARE(form->findChild<QToolButton*>(QStringLiteral("BoutFontGras"))->isChecked(),
                 bold != 0);
        QCOMPARE(form->findChild<QToolButton*>(QStringLiteral("BoutFontBarre"))->isChecked(),
                 strike != 0);
    }

    void garbageGivesInvalidNumericInputAndKeepsTheValuesReadBefore() {
        open();
        zk::FormattingState& f = form->settings.fmt;
        const zk::FormattingState before = f;
        const Buttons buttonsBefore = buttonsOf(form.get());
        // The third line, the colour, is a word instead of a number.
        const QByteArray bad = "17\r\n3\r\nrouge\r\n1\r\n1\r\n0\r\n0\r\n8\r\n";
        writePreset(3, bad);
        choose(4);
        // The file is kept as it was, under a name the message gives.
        QCOMPARE(
            zktest::dialogs().errors,
            QStringList{QStringLiteral("Valeur numérique invalide dans le fichier %1 : une de ses "
                                       "lignes n'est pas un nombre.\r\n\r\nLe fichier a été "
                                       "gardé tel quel sous le nom :\r\n")
                            .arg(presetFile(3)) +
                        presetFile(3) + QStringLiteral(".bak")});
        // The kept copy is a byte-for-byte copy of the file that failed.
        QCOMPARE(zktest::readFile(presetFile(3) + QStringLiteral(".bak")), bad);
        // A bad line is reported in a dialog, not on the banner.
        QVERIFY(!zktest::errorBanner(*form)->isVisible());
        // The slot still becomes current and its item is checked, although the load stopped early.
        QCOMPARE(int(form->settings.PresetIndex), 3);
        QCOMPARE(checkedItem(form.get(), QStringLiteral("P"), 1, 8), 4);
        // The two lines read before the bad one are kept; the rest is untouched.
        QCOMPARE(int(f.FontFaceIndex), 17);
        QCOMPARE(int(f.FontSizeIndex), 3);
        QCOMPARE(f.FontColor, before.FontColor);
        QCOMPARE(int(f.Alignment), int(before.Alignment));
        QCOMPARE(int(f.StrikeOut), int(before.StrikeOut));
        // Menus and buttons are left as they were until the next load.
        QCOMPARE(f.FontFace, before.FontFace);
        QCOMPARE(checkedItem(form.get(), QStringLiteral("T"), 0, 23), int(before.FontFaceIndex));
        QCOMPARE(checkedItem(form.get(), QStringLiteral("H"), 1, 7), int(before.FontSizeIndex));
        QVERIFY(buttonsOf(form.get()) == buttonsBefore);
        // The window goes on working: a good file loads.
        writePreset(3, "1\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
        choose(4);
        // The good load adds no message, and face index 1 gives the name "Arial".
        QCOMPARE(zktest::dialogs().errors.size(), 1);
        QCOMPARE(f.FontFace, std::string("Arial"));
        // Saving over the slot leaves the kept copy alone.
        form->findChild<QAction*>(QStringLiteral("SauvegarderP"))->trigger();
        // The save overwrites only ZelkoHTML3.cfg; the .bak copy keeps the bad bytes.
        QCOMPARE(zktest::readFile(presetFile(3) + QStringLiteral(".bak")), bad);
    }

    // Only an ordinary file of a preset's size is read: a named pipe never freezes the
    // window, and both count as an undefined slot; a file too large is kept aside first.
    void aPresetThatIsNoOrdinaryFileOrTooLargeIsUndefined() {
        open();
        // A named pipe at slot index 1, item 2. Opening it for reading would block until a writer
        // appears.
        QCOMPARE(::mkfifo(QFile::encodeName(presetFile(1)).constData(), 0644), 0);
        // One line plus kPresetSizeLimit spaces makes the file kPresetSizeLimit + 3 bytes, over
        // the limit.
        writePreset(2, "1\r\n" + QByteArray(int(zk::kPresetSizeLimit), ' '));
        const zk::FormattingState before = form->settings.fmt;
        // Items 2 and 3 are slot indexes 1 and 2, the pipe and the large file.
        for (int item : {2, 3}) {
            choose(item);
            QCOMPARE(zktest::errorText(*form)->text(),
                     QStringLiteral("\nConfiguration non définie"));
            QCOMPARE(int(form->settings.PresetIndex), item - 1);
            QCOMPARE(int(form->settings.fmt.FontFaceIndex), int(before.FontFaceIndex));
            form->BoutErrorClick();
        }
        QVERIFY(zktest::dialogs().errors.isEmpty());
        // The pipe is not copied aside.
        QVERIFY(!QFileInfo::exists(presetFile(1) + QStringLiteral(".bak")));
        // The copy holds the whole large file: the limit plus the three bytes of "1\r\n".
        QCOMPARE(QFileInfo(presetFile(2) + QStringLiteral(".bak")).size(),
                 qint64(zk::kPresetSizeLimit) + 3);
    }

    // A preset file its owner made read-only stays as it is; the banner says so.
    void aReadOnlyPresetIsNotReplaced() {
        ZK_WINDOW_AS_ORDINARY_USER();
        open();
        writePreset(0, "17\r\n3\r\n255\r\n1\r\n1\r\n0\r\n0\r\n8\r\n");
        // Read permission only, for owner, group and others, so the save cannot replace the file.
        QVERIFY(QFile::setPermissions(presetFile(0),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutFontItalique")),
                          Qt::LeftButton);
        form->findChild<QAction*>(QStringLiteral("SauvegarderP"))->trigger();
        QVERIFY(zktest::errorBanner(*form)->isVisible());
        QCOMPARE(zktest::errorText(*form)->text(), QStringLiteral("\nERREUR en écriture"));
        QCOMPARE(zktest::readFile(presetFile(0)),
                 QByteArray("17\r\n3\r\n255\r\n1\r\n1\r\n0\r\n0\r\n8\r\n"));
        // The failed save leaves no other file behind in the presets folder.
        QCOMPARE(QDir(folder->file(QStringLiteral("Data/Presets"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("ZelkoHTML0.cfg")});
    }

    void aPresetFolderThatCannotBeWrittenShowsTheBanner() {
        open();
        const QString presets = folder->file(QStringLiteral("Data/Presets"));
        QVERIFY(QDir(presets).removeRecursively());
        QFile blocker(presets);
        // With a plain file at the folder's path, the presets folder can neither be created nor
        // written into.
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        form->findChild<QAction*>(QStringLiteral("SauvegarderP"))->trigger();
        QVERIFY(zktest::errorBanner(*form)->isVisible());
        QCOMPARE(zktest::errorText(*form)->text(), QStringLiteral("\nERREUR en écriture"));
        // A write error shows only on the banner; no dialog is raised.
        QVERIFY(zktest::dialogs().errors.isEmpty());
        // The blocking file stays empty, so nothing was written through its path.
        QCOMPARE(zktest::readFile(presets), QByteArray());
    }

    void theSavedSlotIsCheckedAtStart_data() {
        QTest::addColumn<QByteArray>("line18");
        QTest::addColumn<int>("checked");
        QTest::addColumn<int>("savedAs");
        // Saved index 3 checks item 4. Index 9 has no item, so none is checked, but the save still
        // goes to file 9.
        QTest::newRow("slot 3") << QByteArray("3") << 4 << 3;
        QTest::newRow("slot 9 from a hand-edited file") << QByteArray("9") << -1 << 9;
    }
    void theSavedSlotIsCheckedAtStart() {
        QFETCH(QByteArray, line18);
        QFETCH(int, checked);
        QFETCH(int, savedAs);
        open({{18, line18}});
        QCOMPARE(checkedItem(form.get(), QStringLiteral("P"), 1, 8), checked);
        form->findChild<QAction*>(QStringLiteral("SauvegarderP"))->trigger();
        QVERIFY(QFile::exists(presetFile(savedAs)));
        QVERIFY(!zktest::errorBanner(*form)->isVisible());
        // The slot survives the run.
        form->close();
        QCOMPARE(folder->settingsLines().at(17), line18 + '\r');
    }

    void menuOpensBelowTheButtonWithItsItems() {
        open();
        QCOMPARE(zktest::named<QToolButton>(*form, "BoutPredefini")->menu(),
                 form->findChild<QMenu*>(QStringLiteral("Popup4")));
        const QList<QAction*> items = form->findChild<QMenu*>(QStringLiteral("Popup4"))->actions();
        QCOMPARE(items.size(), 10);
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(items.at(i)->objectName(), QStringLiteral("P%1").arg(i + 1));
            // Each item's data holds its item number i + 1, not the slot index.
            QCOMPARE(items.at(i)->data().toInt(), i + 1);
            QVERIFY(items.at(i)->isCheckable());
        }
        QVERIFY(items.at(8)->isSeparator());
        QCOMPARE(items.at(9)->text(), QStringLiteral("&Sauvegarder"));
        // Choosing from the opened menu runs the command.
        zktest::whenShown(form->findChild<QMenu*>(QStringLiteral("Popup4")), [this] {
            QMenu* menu = form->findChild<QMenu*>(QStringLiteral("Popup4"));
            QTest::mouseClick(menu, Qt::LeftButton, {},
                              menu->actionGeometry(form->MenuItem(QStringLiteral("P6"))).center());
        });
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutPredefini"), Qt::LeftButton);
        // Waits until the click on item 6 has set slot index 5.
        QTRY_COMPARE(int(form->settings.PresetIndex), 5);
        QCOMPARE(checkedItem(form.get(), QStringLiteral("P"), 1, 8), 6);
    }
};

ZK_WINDOW_TEST_MAIN(PresetsTest)
#include "presets_test.moc"
