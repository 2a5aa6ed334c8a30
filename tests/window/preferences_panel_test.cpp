// The preferences panel alone, on a stand-in host: what it asks of the window when it opens
// and when it is confirmed, the errors it reports, the commands it tells, the tooltips it
// asks for, and the rows a new option adds to "Général".
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QWebEngineView>

#include <utility>

#include "part_test_support.h"
#include "settings/options_file.h"
#include "shell/ui/gradient_stop_row.h"
#include "shell/ui/gradient_swatch.h"
#include "shell/ui/preferences_panel.h"
#include "shell/ui/radio_group.h"

using namespace zktest;
using zk::ui::PreferencesPanel;

// Each test function builds its own Setup, so the only state that outlives a function is the
// shared FakeDialogs, which init() resets before every function.
class PreferencesPanelTest final : public QObject {
    Q_OBJECT

    struct Setup {
        // The members are built in the order they are declared, and the panel below is built from
        // the ones above it; moving the panel's line above any of them would hand it objects not
        // yet constructed. They are destroyed in reverse order, so the panel goes before the host,
        // settings and folder.
        AppFolder folder;
        FakeHost host;
        zk::AppSettings settings;
        zk::NewOptions options;
        PreferencesPanel panel{host, settings, options, &host.window, folder.path()};
        // Each value the panel sends through hintsChosen, in the order sent; a test that expects
        // one confirmation expects exactly one entry.
        QList<bool> hints;

        Setup() {
            // The lambda keeps this; it stays valid because every test keeps its Setup as a local
            // that is never copied or moved.
            QObject::connect(&panel, &PreferencesPanel::hintsChosen,
                             [this](bool on) { hints.append(on); });
            host.window.resize(560, 420);
            host.window.show();
        }
        // Opens the panel; where the host says it is open, it is shown as the window would.
        void open() {
            // The handler is called directly rather than through a built button, so the host's
            // builder records no command; the first test relies on lastCommand staying empty here.
            panel.BoutPreferencesClick();
            // FakeHost only records which panel is open and runs the fill callback; it never shows
            // anything. The test therefore shows the panel itself, and only when the host says it
            // opened, so a refused opening (page 6 below) leaves it hidden.
            if (host.openPanel == zk::platform::OverlayPanel::Preferences)
                panel.Panel()->show();
        }
        // The panel's widget of type T named name.
        template <class T> T* find(const char* name) const { return named<T>(panel.Panel(), name); }
        // One OK button per tab, six in all, picked by the tab on top; at() asserts if the current
        // index is outside 0 to 5.
        QPushButton* okOfTabOnTop() const {
            const QList<QPushButton*> oks = {
                find<QPushButton>("BoutOKConf0"), find<QPushButton>("BoutOKConf1"),
                find<QPushButton>("BoutOKCong2"), find<QPushButton>("BoutOKConf3"),
                find<QPushButton>("BoutOKConf4"), find<QPushButton>("BoutOKConf5")};
            return oks.at(find<QTabWidget>("PageControl1")->currentIndex());
        }
    };

private slots:
    // QTest runs init() before each test function; assigning a fresh FakeDialogs clears the colour
    // answer, the recorded colour calls and the recorded error boxes.
    void init() { dialogs() = FakeDialogs(); }

    void openingFillsTheControlsAndAsksTheHostForPanelNine() {
        Setup s;
        // The remembered page picks the tab on top when the panel opens: 3 here, checked below.
        s.settings.PreferencesPage = 3;
        s.settings.ShowHints = 1;
        s.settings.fmt.MarqueeSpeed = 1;
        s.settings.fmt.CodeSizeLimit = 640;
        s.settings.fmt.SignatureText = "Léa";
        // Preset 2 sets both the swatch's start colour, read from the default table, and the
        // marker label's position below.
        s.settings.fmt.GradientPresetIndex = 2;
        s.open();
        QCOMPARE(s.host.openPanel, zk::platform::OverlayPanel::Preferences);
        // ToggleOverlayPanel in FakeHost calls CloseOverlayPanels before marking a new panel open,
        // so one opening counts at least once.
        QVERIFY(s.host.closeCalls >= 1); // any other panel is closed first
        QCOMPARE(s.find<QTabWidget>("PageControl1")->currentIndex(), 3);
        QVERIFY(s.find<QCheckBox>("CheckBulle")->isChecked());
        QCOMPARE(s.find<zk::ui::RadioGroup>("CheckSpeed")->itemIndex(), 1);
        QCOMPARE(s.find<QLineEdit>("EditLimit")->text(), QStringLiteral("640"));
        QCOMPARE(s.find<QLineEdit>("EditTextSign")->text(), QStringLiteral("Léa"));
        QCOMPARE(s.find<zk::ui::GradientSwatch>("Degrade")->startColor(),
                 zk::kDefaultPresetStartColors[2]);
        // The marker sits 40 pixels further per preset from x = 104: for preset 2 that is 104 + 40
        // × 2 = 184.
        QCOMPARE(s.find<QLabel>("LabDeg")->x(), 104 + 40 * 2);
        // The signature is previewed in its own view, made on the "Signature" tab.
        QVERIFY(s.panel.Panel()->findChild<QWebEngineView*>(QStringLiteral("WebB3")));
        QCOMPARE(s.find<QWebEngineView>("WebB3")->parentWidget(), s.find<QWidget>("TabSheet2"));
        // waitForBody polls the page until the name appears, then the markup around it is checked:
        // the name is bold.
        QVERIFY(waitForBody(s.find<QWebEngineView>("WebB3"), QStringLiteral("Léa"))
                    .contains(QStringLiteral("<b>Léa</b>")));
        // The first 27 bytes are the header up to the body's line break: 6 + 6 + 7 + 6 characters
        // of tags plus "\r\n".
        QCOMPARE(readFile(s.folder.file(QStringLiteral("Data/Temp/TempHTML.html"))).left(27),
                 QByteArray("<html><head></head><body>\r\n"));
        QVERIFY(s.host.errors.isEmpty());
        QVERIFY(dialogs().errors.isEmpty());
        QVERIFY(s.host.lastCommand.isEmpty()); // opened from outside: its command tells
    }

    void okCopiesTheControlsBackAndClosesThroughTheHost() {
        Setup s;
        s.settings.ShowHints = 1;
        s.open();
        s.find<QCheckBox>("CheckBulle")->setChecked(false);
        s.find<QCheckBox>("CheckDemarrage")->setChecked(true);
        s.find<QLineEdit>("EditAjout")->setText(QStringLiteral("<center>"));
        // The expected 34463 is 99999 − 65536: what is stored keeps only the low 16 bits of the
        // typed number.
        s.find<QLineEdit>("EditLimit")->setText(QStringLiteral("99999"));
        s.find<zk::ui::RadioGroup>("CheckVague")->setItemIndex(1);
        s.find<QComboBox>("CombTaille")->setCurrentIndex(4);
        s.find<QTabWidget>("PageControl1")->setCurrentIndex(4);
        // The tab on top is 4, so its own OK button is clicked, yet the command recorded is
        // BoutOKConf0Click: every tab's OK button records that one name.
        QTest::mouseClick(s.okOfTabOnTop(), Qt::LeftButton);
        QCOMPARE(s.host.lastCommand, QStringLiteral("BoutOKConf0Click"));
        // CheckBulle was unchecked, so hintsChosen is sent once, with false.
        QCOMPARE(s.hints, QList<bool>{false});
        QCOMPARE(s.host.openPanel, zk::platform::OverlayPanel::None);
        QCOMPARE(int(s.settings.ShowHints), 0);
        QCOMPARE(int(s.settings.StartAtLogon), 1);
        QCOMPARE(s.settings.fmt.CodePrefix, std::string("<center>"));
        QCOMPARE(int(s.settings.fmt.CodeSizeLimit), 34463);
        QCOMPARE(int(s.settings.fmt.WavesKind), 1);
        QCOMPARE(int(s.settings.fmt.SignatureSizeIndex), 4);
        // The page remembered for the next opening is the tab on top at confirmation.
        QCOMPARE(int(s.settings.PreferencesPage), 4);
    }

    void secondPressWhileShownAppliesInsteadOfOpening() {
        Setup s;
        s.open();
        QVERIFY(s.panel.Panel()->isVisible());
        const int closesBefore = s.host.closeCalls;
        s.find<QCheckBox>("CheckReduire")->setChecked(true);
        // The menu command pressed while the panel is visible confirms it; closing through the
        // host adds exactly one CloseOverlayPanels call.
        s.panel.Prfrences1Click();
        QCOMPARE(int(s.settings.MinimizeAfterCopy), 1);
        QCOMPARE(s.host.openPanel, zk::platform::OverlayPanel::None);
        QCOMPARE(s.host.closeCalls, closesBefore + 1);
    }

    void toolbarButtonAndMenuItemAreTwoCommandsOpeningThePanel() {
        // Built from the panel's rows as the window builds them: each records its own name.
        Setup s;
        // The builder makes the button and the menu item from the panel's command rows; every
        // click then passes through the builder, which writes the handler's name into lastCommand.
        QToolButton* button =
            s.host.builder.button(&s.host.window, &s.panel, PreferencesPanel::Cmd::BoutPreferences);
        QMenu menu;
        QAction* item = s.host.builder.item(&menu, &s.panel, PreferencesPanel::Cmd::Prfrences1);
        QCOMPARE(button->objectName(), QStringLiteral("BoutPreferences"));
        QCOMPARE(button->toolTip(), QStringLiteral("Préférences - F9"));
        QCOMPARE(item->objectName(), QStringLiteral("Prfrences1"));
        QCOMPARE(item->text(), QStringLiteral("&Préférences"));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::Key_F9));
        button->show();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(s.host.lastCommand, QStringLiteral("BoutPreferencesClick"));
        QCOMPARE(s.host.openPanel, zk::platform::OverlayPanel::Preferences);
        // The host never shows the panel, so it is shown here, so that the item's trigger below
        // finds it open and confirms instead of opening again.
        s.panel.Panel()->show();
        s.find<QCheckBox>("CheckReduire")->setChecked(true);
        item->trigger(); // open: confirms it
        QCOMPARE(s.host.lastCommand, QStringLiteral("Prfrences1Click"));
        QCOMPARE(int(s.settings.MinimizeAfterCopy), 1);
        QCOMPARE(s.host.openPanel, zk::platform::OverlayPanel::None);
    }

    void pastedLettersInTheLimitAreReportedAndThePanelStaysOpen() {
        Setup s;
        s.settings.fmt.CodeSizeLimit = 7;
        s.open();
        // "12a" cannot be read as a number; the message goes to FakeDialogs::runtimeError, not to
        // the host's banner.
        s.find<QLineEdit>("EditLimit")->setText(QStringLiteral("12a"));
        s.find<QLineEdit>("EditAjout")->setText(QStringLiteral("kept"));
        s.panel.ApplyPreferences();
        QCOMPARE(dialogs().errors,
                 QStringList{QStringLiteral("'12a' is not a valid integer value")});
        QCOMPARE(int(s.settings.fmt.CodeSizeLimit), 7);
        // The prefix is applied before the limit is read, so it is kept even though the limit
        // fails and the panel stays open.
        QCOMPARE(s.settings.fmt.CodePrefix, std::string("kept")); // the steps before it hold
        QCOMPARE(s.host.openPanel, zk::platform::OverlayPanel::Preferences);
    }

    void pageBeyondTheTabsIsReportedAndNothingOpens() {
        Setup s;
        // With six tabs the valid pages are 0 to 5; 6 makes the panel report the index and open
        // nothing.
        s.settings.PreferencesPage = 6;
        s.open();
        QCOMPARE(dialogs().errors, QStringList{QStringLiteral("List index out of bounds (6)")});
        QCOMPARE(s.host.openPanel, zk::platform::OverlayPanel::None);
        QVERIFY(!s.panel.Panel()->isVisible());
    }

    void rightButtonOpensOnTheTabOfItsButton() {
        using Handler = void (PreferencesPanel::*)(Qt::MouseButton);
        struct Case {
            Handler handler;
            int page;
        };
        // Pointers to the mouse-up handlers, each with the tab its right click must bring up; two
        // buttons both lead to tab 0.
        const Case cases[] = {{&PreferencesPanel::BoutPreferencesMouseUp, 0},
                              {&PreferencesPanel::BoutNavIntegreMouseUp, 0},
                              {&PreferencesPanel::BoutSignMouseUp, 1},
                              {&PreferencesPanel::BoutDegradeMouseUp, 2},
                              {&PreferencesPanel::BoutScrollMouseUp, 3},
                              {&PreferencesPanel::BoutVagueMouseUp, 4}};
        for (const Case& c : cases) {
            // A fresh Setup per case: once the panel is open, the next press would confirm it
            // instead of opening it.
            Setup s;
            // Page 5 is set beforehand so that the right click is seen to replace it, while the
            // left and middle buttons leave it, the host and the close count untouched.
            s.settings.PreferencesPage = 5;
            (s.panel.*c.handler)(Qt::LeftButton); // the button's own click: nothing here
            (s.panel.*c.handler)(Qt::MiddleButton);
            QCOMPARE(s.host.openPanel, zk::platform::OverlayPanel::None);
            QCOMPARE(s.host.closeCalls, 0);
            QCOMPARE(int(s.settings.PreferencesPage), 5);
            (s.panel.*c.handler)(Qt::RightButton);
            QCOMPARE(s.host.openPanel, zk::platform::OverlayPanel::Preferences);
            QCOMPARE(s.find<QTabWidget>("PageControl1")->currentIndex(), c.page);
        }
    }

    void previewThatCannotBeWrittenGoesToTheBanner() {
        Setup s;
        const QString temp = s.folder.file(QStringLiteral("Data/Temp"));
        // Removing the folder and writing a file under its name makes writing the preview fail.
        QVERIFY(QDir(temp).removeRecursively());
        QFile blocker(temp);
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        s.open();
        // That write error goes to the host's banner through ShowError, not to an error box, and
        // does not stop the opening.
        QCOMPARE(s.host.errors, QStringList{QStringLiteral("\r\nERREUR en écriture")});
        QVERIFY(dialogs().errors.isEmpty());
        QCOMPARE(s.host.openPanel,
                 zk::platform::OverlayPanel::Preferences); // the panel opens all the same
        QTest::mouseClick(s.find<QToolButton>("BoutApercuSign"), Qt::LeftButton);
        QCOMPARE(s.host.lastCommand, QStringLiteral("BoutApercuSignClick"));
        // The preview button tries the write again and fails again, which adds a second banner
        // message.
        QCOMPARE(s.host.errors.size(), 2);
    }

    void gradientCommandsActAtOnceAndTellTheirNames() {
        Setup s;
        s.open();
        s.find<QTabWidget>("PageControl1")->setCurrentIndex(2);
        // Z6 is looked for under TabSheet3, the widget the test expects for tab index 2 chosen
        // above.
        auto* z6 = s.find<QWidget>("TabSheet3")->findChild<QToolButton*>(QStringLiteral("Z6"));
        QVERIFY(z6);
        QTest::mouseClick(z6, Qt::LeftButton);
        // Preset button 6 records Z0Click: the preset buttons share one command name, while the
        // index applied is still 6.
        QCOMPARE(s.host.lastCommand, QStringLiteral("Z0Click"));
        QCOMPARE(int(s.settings.fmt.GradientPresetIndex), 6);
        QCOMPARE(s.settings.fmt.GradientStartColor, zk::kDefaultPresetStartColors[6]);
        // The fake colour dialog answers this colour for every button below that asks for one.
        dialogs().color = QColor(0x10, 0x20, 0x30);
        const std::pair<QToolButton*, const char*> clicks[] = {
            {s.find<QToolButton>("BoutDeg2"), "BoutDeg2Click"},
            {s.find<QToolButton>("BoutInverse"), "BoutInverseClick"},
            {s.find<QToolButton>("BoutTexteSignCoul"), "BoutTexteSignCoulClick"}};
        for (const auto& [button, handler] : clicks) {
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(s.host.lastCommand, QLatin1String(handler));
        }
        // Red 0x10, green 0x20 and blue 0x30 are stored as 0x302010: blue in the high byte, red in
        // the low byte.
        QCOMPARE(s.settings.fmt.GradientStartColor, 0x302010);
        // Preset 6 is the current one, so its stored start colour and its swatch take the new
        // colour as well.
        QCOMPARE(s.settings.fmt.PresetStartColors[6], 0x302010);
        QCOMPARE(s.panel.PresetSwatch(6)->startColor(), 0x302010);
        QCOMPARE(s.settings.fmt.SignatureColor, 0x302010);
        // Nothing is confirmed: the host was not asked to close the panel.
        QCOMPARE(s.host.openPanel, zk::platform::OverlayPanel::Preferences);
    }

    // The gradient's choices act on the options the panel was given, at once, and are filled
    // from them each time it opens.
    void gradientChoicesWorkOnTheOptionsGiven() {
        Setup s;
        s.options.GradientType = 1;
        // Two stops, black then white; with gradient type 1 the swatch shows them as its start and
        // end colours.
        s.options.GradientStops = {0x000000, 0xFFFFFF};
        s.settings.PreferencesPage = 2;
        s.open();
        QCOMPARE(s.find<QComboBox>("CombTypeDeg")->currentIndex(), 1);
        QCOMPARE(s.find<zk::ui::GradientStopRow>("CouleursDeg")->stops(), s.options.GradientStops);
        QVERIFY(!s.find<QToolButton>("BoutDeg1")->isVisibleTo(s.find<QWidget>("TabSheet3")));
        QCOMPARE(s.find<zk::ui::GradientSwatch>("Degrade")->startColor(), 0x000000);
        QCOMPARE(s.find<zk::ui::GradientSwatch>("Degrade")->endColor(), 0xFFFFFF);
        // The added stop goes between the two and is halfway in each channel: 0 and 255 give 128,
        // that is 0x808080. The new stop becomes the selected one, index 1.
        QTest::mouseClick(s.find<QToolButton>("BoutCoulPlus"), Qt::LeftButton);
        QCOMPARE(s.options.GradientStops, (std::vector<zk::Color>{0, 0x808080, 0xFFFFFF}));
        QCOMPARE(int(s.options.GradientSelectedStop), 1);
        QTest::mouseClick(s.find<QPushButton>("BoutOKCong2"), Qt::LeftButton);
        QCOMPARE(s.host.openPanel, zk::platform::OverlayPanel::None);
        // FakeHost only marks the panel closed, so the test hides it as the window would; the next
        // open() then fills the controls again from the options.
        s.panel.Panel()->hide(); // as the window parks a panel it closes

        s.options.GradientType = 2; // changed elsewhere while the panel was closed
        s.options.RainbowSpan = 90;
        s.open();
        QCOMPARE(s.find<QComboBox>("CombTypeDeg")->currentIndex(), 2);
        QCOMPARE(s.find<QSlider>("SliderEtendue")->value(), 90);
        QVERIFY(s.find<QSlider>("SliderTeinte")->isVisibleTo(s.find<QWidget>("TabSheet3")));
        // The expected end colour comes from RainbowColour itself, so the test does not fix the
        // values of its palette.
        QCOMPARE(s.find<zk::ui::GradientSwatch>("Degrade")->endColor(), zk::RainbowColour(900));
    }

    void aboutLinksOpenTheirAddresses() {
        Setup s;
        s.settings.PreferencesPage = 5;
        s.open();
        QList<QUrl> opened;
        UrlRecorder recorder(&opened);
        // QDesktopServices sends openUrl calls for these schemes to the recorder's open slot
        // instead of the desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &recorder, "open");
        QTest::mouseClick(s.find<QLabel>("ZelkoInfo5"), Qt::LeftButton);
        QTest::mouseClick(s.find<QLabel>("ZelkoInfo6"), Qt::LeftButton);
        QTest::mouseClick(s.find<QLabel>("ZelkoInfo6"),
                          Qt::RightButton); // only the left button opens
        // The handlers are removed before any comparison, because a failed QCOMPARE returns at
        // once and would leave them pointing at the recorder after it is destroyed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[0].toString(), s.find<QLabel>("ZelkoInfo5")->text());
        // The mail label shows only the address; the scheme is added before it is opened.
        QCOMPARE(opened[1].toString(),
                 QStringLiteral("mailto:") + s.find<QLabel>("ZelkoInfo6")->text());
    }

    // The rows of the options kept beside the settings: filled from the options when the
    // panel opens, stored back by "Ok", which asks for the code again.
    void optionRowsFollowTheOptionsBothWays() {
        struct Case {
            const char* box;
            // A pointer to the option's member, so one loop reads and writes each of the four
            // options.
            std::uint8_t zk::NewOptions::*value;
            const char* caption;
            std::uint8_t byDefault;
        };
        const Case cases[] = {
            {"CheckApercuDirect", &zk::NewOptions::LivePreview, "Aperçu en direct", 1},
            {"CheckCompact", &zk::NewOptions::CompactCode, "Code compact", 0},
            {"CheckPourcent", &zk::NewOptions::BbcodePercentSizes, "Tailles en pourcentage (phpBB)",
             0},
            {"CheckCopieRiche", &zk::NewOptions::CopyRichText, "Copier aussi le texte mis en forme",
             1},
        };
        for (const Case& c : cases) {
            Setup s;
            QCheckBox* box = s.find<QCheckBox>(c.box);
            QCOMPARE(box->text(), QString::fromUtf8(c.caption));
            QVERIFY2(s.find<QWidget>("TabSheet1")->isAncestorOf(box), c.caption);
            QVERIFY2(box->focusPolicy() & Qt::TabFocus, c.caption);
            // The default of each option is checked on a value-initialised NewOptions, not on the
            // one the panel was given.
            QCOMPARE(int(zk::NewOptions{}.*c.value), int(c.byDefault));
            // Format 2 is used because the percentage-size box is enabled only for that format, as
            // the next test shows.
            s.options.OutputFormat = 2; // every box enabled
            for (const std::uint8_t value : {std::uint8_t{0}, std::uint8_t{1}}) {
                s.options.*c.value = value;
                s.open();
                // Each opening copies the option into its box; the box is then flipped, so
                // confirming must store the opposite value.
                QVERIFY2(box->isChecked() == (value == 1), c.caption);
                box->setChecked(value == 0);
                int asked = 0;
                const QMetaObject::Connection counting = QObject::connect(
                    &s.panel, &PreferencesPanel::codeOptionsChosen, [&asked] { ++asked; });
                QTest::mouseClick(s.find<QPushButton>("BoutOKConf0"), Qt::LeftButton);
                // The lambda holds a reference to asked, a local of this iteration; disconnecting
                // keeps later signals from reaching it once it is gone.
                QObject::disconnect(counting);
                QCOMPARE(s.host.openPanel, zk::platform::OverlayPanel::None);
                QVERIFY2(s.options.*c.value == (value == 0 ? 1 : 0), c.caption);
                // One confirmation asks for the code once, whichever option changed.
                QCOMPARE(asked, 1);
            }
        }
    }

    void formatChoiceFollowsTheOptionAndRulesTheBbcodeRows() {
        Setup s;
        QComboBox* format = s.find<QComboBox>("CombFormat");
        const QStringList items = {QStringLiteral("HTML classique"),
                                   QStringLiteral("HTML5 (styles CSS)"), QStringLiteral("BBCode")};
        QCOMPARE(format->count(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(format->itemText(i), items.at(i));
        auto* caption =
            s.find<QWidget>("TabSheet1")->findChild<QLabel*>(QStringLiteral("LabCombFormat"));
        QVERIFY(caption);
        QCOMPARE(caption->text(), QStringLiteral("Format du code"));
        QCOMPARE(caption->buddy(), format);
        QCOMPARE(s.find<QLabel>("LabNoteBBCode")->text(),
                 QStringLiteral("Le défilement n'existe pas en BBCode"));
        QCOMPARE(int(zk::NewOptions{}.OutputFormat), 0);

        for (int chosen = 0; chosen < 3; ++chosen) {
            s.options.OutputFormat = static_cast<std::uint8_t>(chosen);
            s.open();
            QCOMPARE(format->currentIndex(), chosen);
            // The note and the percentage sizes go with BBCode only, as the choice changes.
            for (int shown = 0; shown < 3; ++shown) {
                format->setCurrentIndex(shown);
                // Only index 2 shows the note and enables the percentage box, and both change as
                // soon as the choice changes, before any confirmation.
                QCOMPARE(s.find<QLabel>("LabNoteBBCode")->isVisibleTo(s.panel.Panel()), shown == 2);
                QCOMPARE(s.find<QCheckBox>("CheckPourcent")->isEnabled(), shown == 2);
            }
            // Each round confirms the next format: 0 to 1, 1 to 2, 2 back to 0, so the loop ends
            // with format 0 stored.
            const int next = (chosen + 1) % 3;
            format->setCurrentIndex(next);
            // Changing the drop-down records no command; the name left from the previous round's
            // OK is the only other value allowed.
            QVERIFY(s.host.lastCommand.isEmpty() ||
                    s.host.lastCommand == QStringLiteral("BoutOKConf0Click"));
            QTest::mouseClick(s.find<QPushButton>("BoutOKConf0"), Qt::LeftButton);
            QCOMPARE(int(s.options.OutputFormat), next);
        }
        // Closed by another panel, the choice is not applied.
        s.open();
        format->setCurrentIndex(1);
        s.find<QCheckBox>("CheckCompact")->setChecked(true);
        // The panel is closed as another panel would close it: the host's state is reset and the
        // panel hidden, without OK, so format 0 and the compact option stay as stored.
        s.host.openPanel = zk::platform::OverlayPanel::None;
        s.panel.Panel()->hide();
        QCOMPARE(int(s.options.OutputFormat), 0);
        QCOMPARE(int(s.options.CompactCode), 0);
    }

    void generalRowsAreAddedBelowTheOnesBefore() {
        Setup s;
        // Rows added before the panel opens must land below the built-in rows of the first tab, in
        // the order added.
        QCheckBox* check = s.panel.AddGeneralCheck("CheckEssai", QStringLiteral("Une case"));
        QComboBox* choice =
            s.panel.AddGeneralChoice("CombEssai", QStringLiteral("Un choix"),
                                     {QStringLiteral("Un"), QStringLiteral("Deux")});
        s.open();
        s.find<QTabWidget>("PageControl1")->setCurrentIndex(0);
        const QList<QWidget*> rows = {s.find<QCheckBox>("CheckDemarrage"),
                                      s.find<QCheckBox>("CheckReduire"),
                                      s.find<QCheckBox>("CheckApercuNavIndep"),
                                      s.find<QCheckBox>("CheckIntegre"),
                                      s.find<QCheckBox>("CheckBulle"),
                                      s.find<QCheckBox>("CheckApercuDirect"),
                                      s.find<QComboBox>("CombFormat"),
                                      s.find<QCheckBox>("CheckCompact"),
                                      s.find<QCheckBox>("CheckPourcent"),
                                      s.find<QCheckBox>("CheckCopieRiche"),
                                      check,
                                      choice};
        QWidget* tab = s.find<QWidget>("TabSheet1");
        int bottom = -1;
        for (QWidget* row : rows) {
            QVERIFY2(tab->isAncestorOf(row), qPrintable(row->objectName()));
            // QTRY_VERIFY here waits up to kWindowSystemTimeoutMs, until the row is visible within
            // the tab.
            QTRY_VERIFY(row->isVisibleTo(tab));
            const QRect at(row->mapTo(tab, QPoint(0, 0)), row->size());
            // Each row starts at or below the bottom of the one before it, and stays left of the
            // prefix field, so that none overlaps another or that field.
            QVERIFY2(at.top() >= bottom, qPrintable(row->objectName()));
            QVERIFY2(at.right() < s.find<QLineEdit>("EditAjout")->x(),
                     qPrintable(row->objectName()));
            bottom = at.bottom() + 1;
        }
        // The first row sits 4 pixels from the top of the tab; the rows below are placed from it.
        QCOMPARE(s.find<QCheckBox>("CheckDemarrage")->mapTo(tab, QPoint(0, 0)).y(), 4);
        QCOMPARE(check->text(), QStringLiteral("Une case"));
        QCOMPARE(choice->count(), 2);
        // The caption of a new choice is named after the choice with "Lab" before it, and is the
        // choice's buddy.
        auto* caption = tab->findChild<QLabel*>(QStringLiteral("LabCombEssai"));
        QVERIFY(caption);
        QCOMPARE(caption->text(), QStringLiteral("Un choix"));
        QCOMPARE(caption->buddy(), choice);
    }
};

// main builds the test object and runs it through runWindowTests, which sets up temporary folders
// and installs the fake dialogs first.
ZK_PART_TEST_MAIN(PreferencesPanelTest)
#include "preferences_panel_test.moc"
