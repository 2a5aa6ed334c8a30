// The presets menu alone, on a stand-in host: the slot made current and checked, the file
// read into the formatting and told to the window, the messages of an undefined slot, a bad
// line and a file that cannot be written, and the copy kept of a file read in part.
#include <QAction>
#include <QFile>
#include <QMenu>

#include "part_test_support.h"
#include "settings/preset_file.h"
#include "shell/ui/presets.h"

using namespace zktest;
using zk::ui::Presets;

class PresetsMenuTest final : public QObject {
    Q_OBJECT

    struct Setup {
        AppFolder folder;
        FakeHost host;
        zk::AppSettings settings;
        QStringList keptCopies;
        QStringList replaceAsked;
        bool mayReplace = true;
        // Built after folder, host, settings and the two lists because members are constructed in
        // declaration order, and presets keeps references to them and to this. The first callback
        // records the path of a file read only in part and returns the text added to the end of
        // its error message. The second records the path about to be replaced and answers with
        // mayReplace.
        Presets presets{host, settings, &host.window, folder.path(),
                        Presets::UnreadFiles{[this](const QString& path) {
                                                 keptCopies.append(path);
                                                 return QStringLiteral(" (copie gardée)");
                                             },
                                             [this](const QString& path) {
                                                 replaceAsked.append(path);
                                                 return mayReplace;
                                             }}};
        int loadedCount = 0;

        Setup() {
            // Counts each presetLoaded signal, so a test can tell a full load from a failed or
            // undefined one.
            QObject::connect(&presets, &Presets::presetLoaded, [this] { ++loadedCount; });
        }
        // Maps the slot index n to its file name, and menu item k loads index k - 1: item 5 reads
        // ZelkoHTML4.cfg.
        QString slotFile(int n) const {
            return folder.file(QStringLiteral("Data/Presets/ZelkoHTML%1.cfg").arg(n));
        }
        void writeSlot(int n, const QByteArray& bytes) const {
            QFile f(slotFile(n));
            // On failure, QVERIFY returns only from this helper, not from the test that called it.
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        // Returns the only checked item among 1..8, -1 when none is checked, and -2 as soon as a
        // second one is found: with items 3 and 5 checked, found goes -1, 3, -2 and stays -2.
        int checkedSlot() const {
            int found = -1;
            for (int k = 1; k <= 8; ++k)
                if (presets.SlotItem(k)->isChecked())
                    found = found == -1 ? k : -2;
            return found;
        }
    };

private slots:
    // Runs before each test slot and resets the shared fake dialogs, so messages from one test
    // never count in the next.
    void init() { dialogs() = FakeDialogs(); }

    void menuHoldsEightSlotsAndSave() {
        Setup s;
        const QList<QAction*> items = s.presets.Menu()->actions();
        // Eight slot items, one separator and the save item.
        QCOMPARE(items.size(), 10);
        for (int k = 1; k <= 8; ++k) {
            QCOMPARE(items.at(k - 1), s.presets.SlotItem(k));
            QCOMPARE(items.at(k - 1)->text(), QStringLiteral("Config &%1").arg(k));
            // The Tag property holds the item number k, not the slot index k - 1.
            QCOMPARE(items.at(k - 1)->property("Tag").toInt(), k);
        }
        QVERIFY(items.at(8)->isSeparator());
        QCOMPARE(items.at(8)->objectName(), QStringLiteral("N8"));
        QCOMPARE(items.at(9), s.host.window.findChild<QAction*>(QStringLiteral("SauvegarderP")));
        QCOMPARE(s.presets.Menu()->parentWidget(), &s.host.window);
    }

    void chosenSlotIsLoadedAndToldToTheWindow() {
        Setup s;
        // Eight CRLF lines in order: face index, size index, colour, alignment, bold, italic,
        // underline, strike.
        s.writeSlot(4, "17\r\n3\r\n255\r\n1\r\n1\r\n0\r\n0\r\n8\r\n");
        s.presets.SlotItem(5)->trigger();
        // Every slot item runs the same handler, so the last command is P1Click whichever item was
        // chosen.
        QCOMPARE(s.host.lastCommand, QStringLiteral("P1Click"));
        QCOMPARE(int(s.settings.PresetIndex), 4);
        QCOMPARE(s.checkedSlot(), 5);
        const zk::FormattingState& f = s.settings.fmt;
        QCOMPARE(int(f.FontFaceIndex), 17);
        QCOMPARE(int(f.FontSizeIndex), 3);
        QCOMPARE(f.FontColor, 255);
        QCOMPARE(int(f.Alignment), 1);
        QCOMPARE(int(f.StrikeOut), 8);
        QCOMPARE(s.loadedCount, 1);
        QVERIFY(s.host.errors.isEmpty());
        QVERIFY(s.keptCopies.isEmpty());
    }

    void undefinedSlotBecomesCurrentWithTheBanner() {
        Setup s;
        const zk::FormattingState before = s.settings.fmt;
        s.presets.LoadPreset(2);
        // An undefined slot goes to the host as a banner message, not to the dialogs, and the
        // formatting is left unchanged.
        QCOMPARE(s.host.errors, QStringList{QStringLiteral("\r\nConfiguration non définie")});
        QCOMPARE(int(s.settings.PresetIndex), 2);
        QCOMPARE(s.checkedSlot(), 3);
        QCOMPARE(s.loadedCount, 0);
        QCOMPARE(s.settings.fmt.FontSizeIndex, before.FontSizeIndex);
        // Saving then creates the file of that slot.
        s.settings.fmt.Bold = 1;
        s.host.window.findChild<QAction*>(QStringLiteral("SauvegarderP"))->trigger();
        QCOMPARE(s.host.lastCommand, QStringLiteral("SauvegarderPClick"));
        // Replacing is asked even for a slot whose file does not exist yet.
        QCOMPARE(s.replaceAsked, QStringList{s.slotFile(2)});
        // The fifth line holds Bold, written with its CRLF ending.
        QCOMPARE(readFile(s.slotFile(2)).split('\n').at(4), QByteArray("1\r"));
        // Still only the banner from the load, so the save added no error.
        QCOMPARE(s.host.errors.size(), 1);
    }

    void badLineKeepsACopyAndTellsNothingToTheWindow() {
        Setup s;
        // The third line, the colour, is not a number.
        s.writeSlot(0, "5\r\n2\r\nabc\r\n");
        s.presets.LoadPreset(0);
        // A bad line goes to the dialogs: the reader's message, followed by the text returned by
        // the first callback.
        QCOMPARE(dialogs().errors, QStringList{QString::fromStdString(zk::invalidNumberMessage(
                                                   s.slotFile(0).toStdString())) +
                                               QStringLiteral(" (copie gardée)")});
        QCOMPARE(s.keptCopies, QStringList{s.slotFile(0)});
        QCOMPARE(int(s.settings.fmt.FontFaceIndex), 5); // the lines before it are kept
        QCOMPARE(s.loadedCount, 0);
        QVERIFY(s.host.errors.isEmpty());
    }

    void fileThatMayNotBeReplacedIsReportedAsAFailedWrite() {
        Setup s;
        s.writeSlot(1, "kept as it was");
        s.settings.PresetIndex = 1;
        s.mayReplace = false;
        // mayReplace is false, so the existing file is kept and the host gets the write error.
        s.presets.SauvegarderPClick();
        QCOMPARE(s.host.errors, QStringList{QStringLiteral("\r\nERREUR en écriture")});
        QCOMPARE(readFile(s.slotFile(1)), QByteArray("kept as it was"));
        // A slot beyond the menu is saved under its own number, no item checked.
        s.mayReplace = true;
        s.settings.PresetIndex = 9;
        // Slot 9 would be item 10, which does not exist, so no item among 1..8 stays checked.
        s.presets.CheckSlot(9);
        QCOMPARE(s.checkedSlot(), -1);
        s.presets.SauvegarderPClick();
        QVERIFY(QFile::exists(s.slotFile(9)));
        // The only error is still the refused write, so saving slot 9 raised none.
        QCOMPARE(s.host.errors.size(), 1);
    }
};

ZK_PART_TEST_MAIN(PresetsMenuTest)
#include "presets_menu_test.moc"
