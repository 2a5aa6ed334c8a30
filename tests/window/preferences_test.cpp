// The preferences panel on the real window: its controls, filling them from the state and
// copying them back, the size limit field, the gradient colours and swatches, the signature
// colour and preview, and the about tab's gradient labels.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QWheelEvent>

#include "codegen/ui/style_commands.h"
#include "shell/ui/gradient_stop_row.h"
#include "shell/ui/gradient_swatch.h"
#include "shell/ui/preferences_panel.h"
#include "shell/ui/radio_group.h"
#include "window_test_support.h"

using zk::ui::PreferencesPanel;
using zktest::AppFolder;

namespace {

// Unpacks a zk::Color with red in the low byte, green in the next byte and blue in bits 16–23. So
// 0x563412 gives QColor(0x12, 0x34, 0x56), and the tests can compare stored values with colours
// picked as QColor objects.
QColor rgb(zk::Color c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Compares red, green and blue one by one, each within the tolerance, and ignores alpha. The
// default of 8 absorbs small rounding in painted gradients; callers pass wider tolerances where
// blending or antialiasing spreads the colours more.
bool near(const QColor& a, const QColor& b, int tolerance = 8) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The colours a swatch shows at its left and right edges and in its middle.
struct Painted {
    QColor left, middle, right;
};
// Grabs the widget into an image and samples its middle row at x = 1, at the centre and at width −
// 2, keeping one pixel in from each edge.
Painted painted(QWidget* swatch) {
    const QImage image = swatch->grab().toImage();
    const int y = image.height() / 2;
    return {image.pixelColor(1, y), image.pixelColor(image.width() / 2, y),
            image.pixelColor(image.width() - 2, y)};
}

// One radio group of the panel: its object name, a pointer to the byte of FormattingState it
// edits, its title and its item captions in order. Both the caption test and the round-trip test
// use it.
struct RadioCase {
    const char* group;
    std::uint8_t zk::FormattingState::*value;
    const char* caption;
    std::vector<const char*> items;
};

} // namespace

class PreferencesTest final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<AppFolder> folder;
    // Destroyed before folder in cleanup, because closing the window still writes into the folder,
    // as the options file written at close in the format test shows.
    std::unique_ptr<TForm1> form;

    // The panel belongs to the window, so this works only after open().
    PreferencesPanel* prefs() const { return form->preferences(); }
    // The preferences panel's widget of type T named name.
    template <class T> T* pref(const char* name) const {
        // The lookup starts from the panel's widget, while the Z buttons and the window's own
        // buttons are searched on the whole form.
        return zktest::named<T>(prefs()->Panel(), name);
    }

    // A window over a settings file with some lines replaced (none: no file).
    void open(const QMap<int, QByteArray>& settingsLines = {}) {
        // Written before openWindow so that the window starts from these lines. Only the listed
        // lines are replaced.
        if (!settingsLines.isEmpty())
            folder->writeSettings(settingsLines);
        form = zktest::openWindow(*folder);
        // Every test starts with the same focus, in the editor, before any panel opens.
        zktest::editor(*form)->setFocus();
    }

    void openPanelOn(int page) {
        // The button opens the panel on the stored PreferencesPage, so the tab is chosen here
        // before the click. The two checks below confirm both the opening and the tab.
        form->settings.PreferencesPage = static_cast<std::uint8_t>(page);
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutPreferences"), Qt::LeftButton);
        QVERIFY(prefs()->Panel()->isVisible());
        QCOMPARE(pref<QTabWidget>("PageControl1")->currentIndex(), page);
    }

    // The "Ok" buttons of the tabs, in order.
    QList<QPushButton*> oks() const {
        // The order matches the tab indexes 0–5, which pressOk relies on; the object names are
        // used exactly as the panel defines them.
        return {pref<QPushButton>("BoutOKConf0"), pref<QPushButton>("BoutOKConf1"),
                pref<QPushButton>("BoutOKCong2"), pref<QPushButton>("BoutOKConf3"),
                pref<QPushButton>("BoutOKConf4"), pref<QPushButton>("BoutOKConf5")};
    }

    // The "Ok" of the tab on top.
    void pressOk() {
        // Each tab has its own Ok, so the index of the tab on top picks the button that the user
        // could click.
        QTest::mouseClick(oks().at(pref<QTabWidget>("PageControl1")->currentIndex()),
                          Qt::LeftButton);
    }

    const std::vector<RadioCase>& radioCases() const {
        // Built once on the first call. CheckTxtImg sits on the signature tab (index 1) and the
        // other five on tab 3.
        static const std::vector<RadioCase> cases = {
            {"CheckHoriz",
             &zk::FormattingState::MarqueeHorizontal,
             " Horizontal ",
             {"Non", "Droite-Gauche", "Gauche-Droite"}},
            {"CheckVert",
             &zk::FormattingState::MarqueeVertical,
             " Vertical ",
             {"Non", "Bas-Haut", "Haut-Bas"}},
            {"CheckSpeed",
             &zk::FormattingState::MarqueeSpeed,
             " Vitesse ",
             {"Rapide", "Moyen", "Lent"}},
            {"CheckStyle", &zk::FormattingState::MarqueeStyle, " Style ", {"Continu", "Ping-Pong"}},
            {"CheckVague",
             &zk::FormattingState::WavesKind,
             " Vagues ",
             {"    Vagues Y", "    Vagues Z"}},
            {"CheckTxtImg",
             &zk::FormattingState::SignatureOrder,
             "",
             {"  Texte  -  Image", "  Image -  Texte"}},
        };
        return cases;
    }

private slots:
    void init() {
        // Resets the fake dialogs so that a colour answer, an offered colour or an error recorded
        // by one test never reaches the next.
        zktest::dialogs() = zktest::FakeDialogs();
        // A new folder for each test keeps settings and options files from carrying over between
        // tests.
        folder = std::make_unique<AppFolder>();
    }
    void cleanup() {
        // The window goes first, while its folder still exists.
        form.reset();
        folder.reset();
    }

    void controlsCarryTheirCaptionsOnTheirTabs() {
        open();
        struct CheckCase {
            const char* box;
            const char* tab;
            const char* caption;
        };
        const CheckCase checks[] = {
            {"CheckDemarrage", "TabSheet1", "ZelkoHTML au Démarrage"},
            {"CheckReduire", "TabSheet1", "Réduire après Copie dans le Presse Papier"},
            {"CheckApercuNavIndep", "TabSheet1", "Aperçu dans une Nouvelle page du Navigateur"},
            {"CheckIntegre", "TabSheet1", "Aperçu dans le programme"},
            {"CheckBulle", "TabSheet1", "Afficher les bulles d'aide"},
            {"CheckDouble", "TabSheet3", "Symétrie"},
        };
        // isAncestorOf also accepts a box nested inside containers of its tab, not only a direct
        // child.
        for (const CheckCase& c : checks) {
            QCheckBox* box = pref<QCheckBox>(c.box);
            QCOMPARE(box->text(), QString::fromUtf8(c.caption));
            QVERIFY(pref<QWidget>(c.tab)->isAncestorOf(box)); // on its tab
        }
        struct LabelCase {
            const char* label;
            const char* text;
        };
        const LabelCase labels[] = {
            {"LabAjout", "Texte ou balises au début du Code HTML"},
            {"LabLimit1", "Limiter la taille du code à"},
            {"LabLimit2", "caractères"},
            {"Lab1", "Signature                     Couleur Taille"},
            {"Label1", "URL de l'image        Lien sur l'image"},
            {"LabDeg", "•"},
        };
        for (const LabelCase& c : labels)
            QCOMPARE(pref<QLabel>(c.label)->text(), QString::fromUtf8(c.text));
        // The field holds at most five characters, a cap that the typing test relies on.
        QCOMPARE(pref<QLineEdit>("EditLimit")->maxLength(), 5);
        // EditAjout must be a direct child of the first tab's page, unlike the check boxes above,
        // which may be nested.
        QCOMPARE(pref<QLineEdit>("EditAjout")->parentWidget(), pref<QWidget>("TabSheet1"));
        const QList<QWidget*> signatureTab = {
            pref<QLineEdit>("EditTextSign"),        pref<QLineEdit>("EditImgSign"),
            pref<QLineEdit>("EditLinkImgSign"),     pref<QComboBox>("CombTaille"),
            pref<QToolButton>("BoutTexteSignCoul"), pref<QToolButton>("BoutApercuSign"),
            pref<zk::ui::RadioGroup>("CheckTxtImg")};
        for (QWidget* w : signatureTab)
            QCOMPARE(w->parentWidget(), pref<QWidget>("TabSheet2"));
        // Seven entries, H1 to H7, so index i shows H(i+1); the signature size test reads index 2
        // back as H3.
        QCOMPARE(pref<QComboBox>("CombTaille")->count(), 7);
        for (int i = 0; i < 7; ++i)
            QCOMPARE(pref<QComboBox>("CombTaille")->itemText(i), QStringLiteral("H%1").arg(i + 1));
        // Every group's title and items are checked in order, because the position of an item
        // decides which value a click on it stores.
        for (const RadioCase& c : radioCases()) {
            zk::ui::RadioGroup* g = pref<zk::ui::RadioGroup>(c.group);
            QCOMPARE(g->title(), QString::fromUtf8(c.caption));
            QCOMPARE(g->count(), int(c.items.size()));
            for (int i = 0; i < g->count(); ++i)
                QCOMPARE(g->item(i)->text(), QString::fromUtf8(c.items[std::size_t(i)]));
        }
        struct TipCase {
            const char* button;
            const char* tip;
        };
        const TipCase tips[] = {{"BoutDeg1", "Couleur de départ"},
                                {"BoutDeg2", "Couleur d'arrivée"},
                                {"BoutInverse", "Inverser"}};
        for (const TipCase& c : tips) {
            QCOMPARE(pref<QToolButton>(c.button)->toolTip(), QString::fromUtf8(c.tip));
            QCOMPARE(pref<QToolButton>(c.button)->parentWidget(), pref<QWidget>("TabSheet3"));
        }
        // The eight Z buttons are searched on the whole window. Each one carries its index in the
        // Tag property and covers preset swatch k exactly, so a click on a preset lands on its
        // button.
        for (int k = 0; k < 8; ++k) {
            auto* z = form->findChild<QToolButton*>(QStringLiteral("Z%1").arg(k));
            QVERIFY(z);
            QCOMPARE(z->property("Tag").toInt(), k);
            QCOMPARE(z->geometry(),
                     prefs()->PresetSwatch(k)->geometry()); // over its swatch
        }
    }

    void checkBoxesFollowTheirValueBothWays() {
        open();
        struct Case {
            const char* box;
            std::uint8_t zk::AppSettings::*value;
        };
        const Case cases[] = {
            {"CheckDemarrage", &zk::AppSettings::StartAtLogon},
            {"CheckReduire", &zk::AppSettings::MinimizeAfterCopy},
            {"CheckApercuNavIndep", &zk::AppSettings::PreviewInNewWindow},
            {"CheckBulle", &zk::AppSettings::ShowHints},
            {"CheckIntegre", &zk::AppSettings::PreviewInProgram},
        };
        // Each box is tested alone: all the other settings are zeroed first, so a box tied to the
        // wrong field would show up checked or would change a stored value.
        for (const Case& c : cases) {
            // This value 1, the others 0: only its box is checked; pressing it and "Ok"
            // stores 0 and leaves the others at 0.
            for (const Case& other : cases)
                form->settings.*other.value = 0;
            form->settings.*c.value = 1;
            openPanelOn(0);
            for (const Case& other : cases)
                QCOMPARE(pref<QCheckBox>(other.box)->isChecked(), &other == &c);
            QTest::mouseClick(pref<QCheckBox>(c.box), Qt::LeftButton);
            pressOk();
            QVERIFY(!prefs()->Panel()->isVisible());
            for (const Case& other : cases)
                QCOMPARE(int(form->settings.*other.value), 0);
            // Any value but 1 shows unchecked; checking stores 1.
            form->settings.*c.value = 2;
            openPanelOn(0);
            QVERIFY(!pref<QCheckBox>(c.box)->isChecked());
            QTest::mouseClick(pref<QCheckBox>(c.box), Qt::LeftButton);
            pressOk();
            QCOMPARE(int(form->settings.*c.value), 1);
        }
    }

    void textFieldsFollowTheirStringsBothWays() {
        open();
        struct Case {
            const char* edit;
            std::string zk::FormattingState::*value;
            int page;
        };
        const Case cases[] = {
            {"EditTextSign", &zk::FormattingState::SignatureText, 1},
            {"EditImgSign", &zk::FormattingState::SignatureImageUrl, 1},
            {"EditLinkImgSign", &zk::FormattingState::SignatureLink, 1},
            {"EditAjout", &zk::FormattingState::CodePrefix, 0},
        };
        for (const Case& c : cases) {
            // Markup, an accented letter and a trailing space check that the text is copied
            // without trimming or escaping; the std::string holds UTF-8 bytes.
            form->settings.fmt.*c.value = "<b>Léa</b> ";
            openPanelOn(c.page);
            QCOMPARE(pref<QLineEdit>(c.edit)->text(), QStringLiteral("<b>Léa</b> "));
            // An emoji outside the Basic Multilingual Plane checks that the conversion back to the
            // UTF-8 std::string keeps the character whole.
            pref<QLineEdit>(c.edit)->setText(QStringLiteral("Zoé 😀 & <i>"));
            pressOk();
            QCOMPARE(form->settings.fmt.*c.value, std::string("Zoé 😀 & <i>"));
        }
    }

    void radioGroupsShowTheirItemAndTheLastOneBeyond() {
        open();
        for (const RadioCase& c : radioCases()) {
            zk::ui::RadioGroup* g = pref<zk::ui::RadioGroup>(c.group);
            const int count = g->count();
            // Each value in the list changes which item is checked compared with the one before,
            // so a check left over from the last opening can't pass. Values past the last item
            // show on the last item and are written back clamped: for a three-item group, 255
            // shows item 2 and Ok stores 2.
            for (int v : {0, count, 0, 255}) { // each one moves the check
                form->settings.fmt.*c.value = static_cast<std::uint8_t>(v);
                // CheckTxtImg lives on the signature tab; the marquee and wave groups live on tab
                // 3.
                openPanelOn(QLatin1String(c.group) == QLatin1String("CheckTxtImg") ? 1 : 3);
                QCOMPARE(g->itemIndex(), std::min(v, count - 1));
                pressOk();
                QCOMPARE(int(form->settings.fmt.*c.value), std::min(v, count - 1));
            }
            // Starting from item 0, a click on the last item must store count − 1, for example 1
            // for a two-item group.
            form->settings.fmt.*c.value = 0;
            openPanelOn(3);
            QTest::mouseClick(g->item(count - 1), Qt::LeftButton);
            pressOk();
            QCOMPARE(int(form->settings.fmt.*c.value), count - 1);
        }
    }

    void marqueeSpeedFiveFromTheSettingsShowsLent() {
        // Replaces one settings line with 5, a value that the speed group, with only three items,
        // has no item for.
        open({{13, "5"}});
        openPanelOn(3);
        // The value shows on the last item, Lent, and Ok then writes the clamped 2 in place of 5.
        QVERIFY(pref<zk::ui::RadioGroup>("CheckSpeed")->item(2)->isChecked());
        QCOMPARE(pref<zk::ui::RadioGroup>("CheckSpeed")->item(2)->text(), QStringLiteral("Lent"));
        pressOk();
        QCOMPARE(int(form->settings.fmt.MarqueeSpeed), 2);
    }

    void signatureSizeBeyondTheListSelectsNothingAndStores255() {
        // A stored size index of 9 lies past the seven entries, so the combo box selects nothing.
        open({{38, "9"}});
        openPanelOn(1);
        QCOMPARE(pref<QComboBox>("CombTaille")->currentIndex(), -1);
        pressOk();
        // With nothing selected, the index −1 is written into the byte, where it becomes 255.
        QCOMPARE(int(form->settings.fmt.SignatureSizeIndex), 255);
        // A size chosen in the list is stored as its index.
        openPanelOn(1);
        pref<QComboBox>("CombTaille")->setCurrentIndex(2);
        pressOk();
        QCOMPARE(int(form->settings.fmt.SignatureSizeIndex), 2);
        openPanelOn(1);
        QCOMPARE(pref<QComboBox>("CombTaille")->currentText(), QStringLiteral("H3"));
    }

    // These texts are set directly in the limit field, so the key filter never sees them. The
    // 16-bit value that Ok stores keeps the number modulo 65536: 99999 − 65536 = 34463, and −1
    // wraps to 65535. The text 00042 is read as decimal 42, and an empty field is accepted as 0.
    void codeSizeLimitFromTheField_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stored");
        QTest::newRow("empty: no limit") << QString() << 0;
        QTest::newRow("99999 keeps the low 16 bits") << QStringLiteral("99999") << 34463;
        QTest::newRow("65535") << QStringLiteral("65535") << 65535;
        QTest::newRow("leading zeros") << QStringLiteral("00042") << 42;
        QTest::newRow("pasted minus one") << QStringLiteral("-1") << 65535;
    }
    void codeSizeLimitFromTheField() {
        QFETCH(QString, text);
        QFETCH(int, stored);
        open();
        // A known starting value shows that opening the panel fills the field from CodeSizeLimit.
        form->settings.fmt.CodeSizeLimit = 1234;
        openPanelOn(0);
        QCOMPARE(pref<QLineEdit>("EditLimit")->text(), QStringLiteral("1234"));
        pref<QLineEdit>("EditLimit")->setText(text);
        pressOk();
        QVERIFY(!prefs()->Panel()->isVisible());
        QCOMPARE(int(form->settings.fmt.CodeSizeLimit), stored);
        // None of these texts is refused as a conversion error, unlike the letters in the paste
        // test.
        QVERIFY(zktest::dialogs().errors.isEmpty());
    }

    void typingInTheLimitFieldKeepsDigitsOnly() {
        open();
        openPanelOn(0);
        pref<QLineEdit>("EditLimit")->clear();
        pref<QLineEdit>("EditLimit")->setFocus();
        // keyClicks sends real key events through the panel's key filter. Letters, minus, space
        // and plus are dropped, which leaves the digits 1, 2 and 3.
        QTest::keyClicks(pref<QLineEdit>("EditLimit"), QStringLiteral("1a-2 +x3"));
        QCOMPARE(pref<QLineEdit>("EditLimit")->text(), QStringLiteral("123"));
        // Accented letters and the emoji are dropped too; only the 4 gets through.
        zktest::typeText(pref<QLineEdit>("EditLimit"), QStringLiteral("é😀4"));
        QCOMPARE(pref<QLineEdit>("EditLimit")->text(), QStringLiteral("1234"));
        // Backspace passes the filter and deletes the last digit.
        QTest::keyClick(pref<QLineEdit>("EditLimit"), Qt::Key_Backspace);
        QCOMPARE(pref<QLineEdit>("EditLimit")->text(), QStringLiteral("123"));
        // Only 45 of 4567 fit, because the field's maxLength of 5 stops the rest.
        QTest::keyClicks(pref<QLineEdit>("EditLimit"), QStringLiteral("4567"));
        QCOMPARE(pref<QLineEdit>("EditLimit")->text(),
                 QStringLiteral("12345")); // five characters at most
        // Return reaches the field but does not confirm the panel.
        QTest::keyClick(pref<QLineEdit>("EditLimit"), Qt::Key_Return);
        QVERIFY(prefs()->Panel()->isVisible()); // carriage return is let through, and does nothing

        // The handler itself: backspace, carriage return and digits pass; the rest is dropped.
        for (char16_t c : {u'\b', u'\r', u'0', u'9'}) {
            // The handler takes the character by reference and leaves an accepted one unchanged.
            QChar key(c);
            prefs()->EditLimitKeyPress(key);
            QCOMPARE(key, QChar(c));
        }
        // A refused character is set to a null QChar. '/' and ':' are the ASCII neighbours of '0'
        // and '9', so they test both ends of the digit range. Tab, é and a Unicode digit from
        // outside '0'–'9' are refused as well.
        for (char16_t c : {u'a', u'-', u' ', u'/', u':', u'\t', u'\xE9', u'\x0663'}) {
            QChar key(c);
            prefs()->EditLimitKeyPress(key);
            QVERIFY2(key.isNull(), qPrintable(QString(QChar(c))));
        }
    }

    void pastedLettersGiveTheConversionErrorAndKeepThePanelOpen() {
        open();
        form->settings.fmt.CodeSizeLimit = 77;
        openPanelOn(0);
        // These two changes are applied before the limit is read, so they survive the failed Ok
        // below.
        pref<QCheckBox>("CheckReduire")->setChecked(true);
        pref<QLineEdit>("EditTextSign")->setText(QStringLiteral("Sig"));
        pref<QLineEdit>("EditLimit")->clear();
        pref<QLineEdit>("EditLimit")->setFocus();
        // Ctrl+V pastes past the key filter, which is how letters reach the field.
        QGuiApplication::clipboard()->setText(QStringLiteral("12ab"));
        QTest::keyClick(pref<QLineEdit>("EditLimit"), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(pref<QLineEdit>("EditLimit")->text(), QStringLiteral("12ab"));
        // With tab 4 on top, Ok presses that tab's button, and 4 is the page that gets stored.
        pref<QTabWidget>("PageControl1")->setCurrentIndex(4);
        pressOk();
        // The text is converted only on Ok, not on paste, and the fake dialogs collect the error
        // message.
        QCOMPARE(zktest::dialogs().errors,
                 QStringList{QStringLiteral("'12ab' is not a valid integer value")});
        // Steps before the limit took effect; the limit did not; the panel stays open.
        QCOMPARE(int(form->settings.MinimizeAfterCopy), 1);
        QCOMPARE(form->settings.fmt.SignatureText, std::string("Sig"));
        QCOMPARE(int(form->settings.PreferencesPage), 4);
        QCOMPARE(int(form->settings.fmt.CodeSizeLimit), 77);
        QVERIFY(prefs()->Panel()->isVisible());
        // The window still records the preferences panel as the open one.
        QCOMPARE(int(form->OpenPanel), 9);
        // Corrected, the next "Ok" closes it.
        pref<QLineEdit>("EditLimit")->setText(QStringLiteral("12"));
        pressOk();
        QVERIFY(!prefs()->Panel()->isVisible());
        QCOMPARE(int(form->settings.fmt.CodeSizeLimit), 12);
    }

    void rightClickOnBoutScrollOpensScrollingAndLeavesTheMarquee() {
        open();
        // Both states of ScrollingOn are tried, with the button's check set to match, so the right
        // click can be seen to leave either one alone.
        for (int on : {0, 1}) {
            form->settings.fmt.ScrollingOn = static_cast<std::uint8_t>(on);
            form->findChild<QToolButton*>(QStringLiteral("BoutScroll"))->setChecked(on == 1);
            // Cleared so that any command the click triggered would show up.
            form->LastCommand.clear();
            QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutScroll")),
                              Qt::RightButton);
            QVERIFY(prefs()->Panel()->isVisible());
            QCOMPARE(pref<QTabWidget>("PageControl1")->currentIndex(), 3);
            QCOMPARE(pref<QTabWidget>("PageControl1")->tabText(3), QStringLiteral("Scrolling"));
            QCOMPARE(int(form->settings.fmt.ScrollingOn), on);
            QCOMPARE(form->findChild<QToolButton*>(QStringLiteral("BoutScroll"))->isChecked(),
                     on == 1);
            // The right click only opens the panel: no command is logged, and neither the flag nor
            // the button's check changes.
            QVERIFY(form->LastCommand.isEmpty());
            // A second right click applies and closes.
            QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutScroll")),
                              Qt::RightButton);
            // The apply writes back the unchanged tab, so ScrollingOn keeps the value the panel
            // was filled from.
            QVERIFY(!prefs()->Panel()->isVisible());
            QCOMPARE(int(form->settings.fmt.ScrollingOn), on);
        }
    }

    void uncheckingTheTooltipBoxStopsTooltipsAtOnce() {
        open();
        // Tooltips are on for a fresh folder.
        QVERIFY(form->ShowHint);
        openPanelOn(0);
        QVERIFY(pref<QCheckBox>("CheckBulle")->isChecked());
        QTest::mouseClick(pref<QCheckBox>("CheckBulle"), Qt::LeftButton);
        QVERIFY(form->ShowHint); // not before "Ok"
        pressOk();
        // After Ok the window's ShowHint follows the box at once, and so does the stored
        // ShowHints.
        QVERIFY(!form->ShowHint);
        QCOMPARE(int(form->settings.ShowHints), 0);
        openPanelOn(0);
        QVERIFY(!pref<QCheckBox>("CheckBulle")->isChecked());
        QTest::mouseClick(pref<QCheckBox>("CheckBulle"), Qt::LeftButton);
        pressOk();
        QVERIFY(form->ShowHint);
        QCOMPARE(int(form->settings.ShowHints), 1);
    }

    void closedByAnotherPanelTheChangesAreLostButTheColoursStay() {
        open();
        // Preset 1 is selected, so the gradient colour button edits preset 1 as well.
        form->settings.fmt.SignatureText = "Avant";
        form->settings.fmt.GradientPresetIndex = 1;
        openPanelOn(1);
        pref<QLineEdit>("EditTextSign")->setText(QStringLiteral("Après"));
        pref<zk::ui::RadioGroup>("CheckSpeed")->setItemIndex(0);
        // The fake dialog answers both colour buttons with QColor(0x12, 0x34, 0x56), which is
        // stored as 0x563412.
        zktest::dialogs().color = QColor(0x12, 0x34, 0x56);
        QTest::mouseClick(pref<QToolButton>("BoutTexteSignCoul"), Qt::LeftButton);
        pref<QTabWidget>("PageControl1")->setCurrentIndex(2);
        // Changing the tab with setCurrentIndex stores nothing in PreferencesPage, since only Ok
        // would store it.
        QTest::mouseClick(pref<QToolButton>("BoutDeg1"), Qt::LeftButton);
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutCode"),
                          Qt::LeftButton); // the code view takes its place
        // Opening the code view closes the preferences panel without applying it, and OpenPanel
        // now holds the code view's value.
        QVERIFY(!prefs()->Panel()->isVisible());
        QCOMPARE(int(form->OpenPanel), 8);
        // Field edits are lost: the text and the marquee speed keep their values, and the stored
        // page stays 1.
        QCOMPARE(form->settings.fmt.SignatureText, std::string("Avant"));
        QCOMPARE(int(form->settings.fmt.MarqueeSpeed), 1);
        QCOMPARE(int(form->settings.PreferencesPage), 1);
        // Colour buttons write the state as soon as a colour is chosen, so the signature colour,
        // the current gradient start and preset 1's start all keep the new colour.
        QCOMPARE(form->settings.fmt.SignatureColor, 0x563412);
        QCOMPARE(form->settings.fmt.GradientStartColor, 0x563412);
        QCOMPARE(form->settings.fmt.PresetStartColors[1], 0x563412);
    }

    // The wheel turned down the rows of "Général" scrolls them and never changes a drop-down
    // or a slider it passes over; one that has the keyboard focus (a click or Tab gives it,
    // never the wheel) takes the wheel as its own.
    void wheelChangesOnlyTheControlThatHasTheFocus() {
        open();
        form->options.GradientType = 2; // the rainbow's sliders show
        struct WheelCase {
            int page;
            QWidget* control;
        };
        // One control per case. The three controls on tab 2 are reached only with the rainbow type
        // set above.
        const WheelCase cases[] = {
            {0, pref<QComboBox>("CombFormat")},  {1, pref<QComboBox>("CombTaille")},
            {2, pref<QSlider>("SliderTeinte")},  {2, pref<QSlider>("SliderEtendue")},
            {2, pref<QComboBox>("CombTypeDeg")},
        };
        // A combo box exposes its position as currentIndex and a slider as value; reading the Qt
        // property lets one lambda cover both.
        const auto value = [](QWidget* w) {
            return w->property(qobject_cast<QComboBox*>(w) ? "currentIndex" : "value").toInt();
        };
        // Sends a synthetic wheel event at the widget's centre with the given vertical angle
        // delta; in Qt's units, 120 is one notch.
        const auto turn = [](QWidget* w, int delta) {
            const QPointF at = QRectF(w->rect()).center();
            QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(w, &wheel);
        };
        // GeneralRows is the scroll area holding the rows of the Général tab. The wheel should
        // scroll it whenever it passes over a control without focus.
        auto* rows =
            pref<QWidget>("TabSheet1")->findChild<QScrollArea*>(QStringLiteral("GeneralRows"));
        QVERIFY(rows);
        for (const WheelCase& c : cases) {
            openPanelOn(c.page);
            QPushButton* ok = oks().at(c.page);
            // The focus goes to the tab's Ok first, so the control under test starts without it.
            ok->setFocus();
            QTRY_VERIFY(ok->hasFocus());
            // The rows start at the top so that any scroll can be detected.
            rows->verticalScrollBar()->setValue(0);
            const int before = value(c.control);
            // The way that changes the value: a list goes down with the wheel turned towards
            // the user, a slider goes up with it turned away.
            auto* slider = qobject_cast<QSlider*>(c.control);
            // Picks the direction that has room to move. A combo box at index 0 gets −120 and
            // would go to index 1, while one at a later index gets 120. A slider below its maximum
            // gets 120, one at its maximum −120. Either way, a control without the guard would
            // change.
            const int delta =
                slider ? (before < slider->maximum() ? 120 : -120) : (before > 0 ? 120 : -120);
            // After three notches, the value must still equal the one read before.
            for (int notch = 0; notch < 3; ++notch)
                turn(c.control, delta);
            QCOMPARE(value(c.control), before);
            QVERIFY(!c.control->hasFocus());
            // StrongFocus takes the focus from a click or Tab but not from the wheel, which is why
            // the control still has no focus after the turns.
            QCOMPARE(c.control->focusPolicy(), Qt::StrongFocus);
            // Only the Général tab sits in the scroll area, and it can scroll only when its
            // content overflows.
            if (c.page == 0 && rows->verticalScrollBar()->maximum() > 0)
                QVERIFY(rows->verticalScrollBar()->value() > 0); // the rows scrolled instead
            // With the focus, the wheel changes it.
            c.control->setFocus();
            // QTRY_VERIFY polls until the focus has actually moved, because focus changes can
            // arrive through the event loop.
            QTRY_VERIFY(c.control->hasFocus());
            // One notch is enough once the control has the focus.
            turn(c.control, delta);
            QVERIFY2(value(c.control) != before, c.control->objectName().toLatin1());
            // Escape closes the panel without applying anything, so the next case opens it again
            // from the state.
            QTest::keyClick(c.control, Qt::Key_Escape); // closed, nothing applied
            QVERIFY(!prefs()->Panel()->isVisible());
        }
        // The wheel moved CombFormat, but the change was never applied, so OutputFormat is still
        // 0.
        QCOMPARE(int(form->options.OutputFormat), 0);
    }

    void pageBeyondTheTabsIsReportedAndOpensNothing() {
        // Stores 6 as the preferences page, one past the six tabs 0–5.
        open({{37, "6"}});
        // Called directly, so the error can be checked without going through a click.
        prefs()->BoutPreferencesClick();
        // The fake dialogs capture the error, which names the bad index.
        QCOMPARE(zktest::dialogs().errors,
                 QStringList{QStringLiteral("List index out of bounds (6)")});
        QVERIFY(!prefs()->Panel()->isVisible());
        // No panel is recorded as open.
        QCOMPARE(int(form->OpenPanel), 0);
        // A right click sets a valid tab first and opens it.
        QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutVague")),
                          Qt::RightButton);
        // A right click on BoutVague opens tab 4, whatever page was stored.
        QVERIFY(prefs()->Panel()->isVisible());
        QCOMPARE(pref<QTabWidget>("PageControl1")->currentIndex(), 4);
    }

    // ---- "Dégradé" ----

    void openingShowsThePresetsAndTheSelectedOneBlendedLeftToRight() {
        // Selects preset 3 and sets the current start and end colours to 0, so a reload from the
        // preset shows.
        open({{59, "3"}, {25, "0"}, {26, "0"}});
        openPanelOn(2);
        const zk::FormattingState& f = form->settings.fmt;
        // The current gradient is reloaded from the selected preset.
        QCOMPARE(f.GradientStartColor, zk::kDefaultPresetStartColors[3]);
        QCOMPARE(f.GradientEndColor, zk::kDefaultPresetEndColors[3]);
        QCOMPARE(pref<zk::ui::GradientSwatch>("Degrade")->startColor(),
                 zk::kDefaultPresetStartColors[3]);
        QCOMPARE(pref<zk::ui::GradientSwatch>("Degrade")->endColor(),
                 zk::kDefaultPresetEndColors[3]);
        // The marker label moves 40 pixels per preset from x = 104, so preset 3 puts it at 224.
        QCOMPARE(pref<QLabel>("LabDeg")->x(), 104 + 40 * 3);
        for (int k = 0; k < 8; ++k) {
            zk::ui::GradientSwatch* swatch = prefs()->PresetSwatch(k);
            // The swatches are named Grad0 to Grad7, and each shows its pair from the default
            // tables.
            QCOMPARE(swatch->objectName(), QStringLiteral("Grad%1").arg(k));
            QCOMPARE(swatch->startColor(), zk::kDefaultPresetStartColors[std::size_t(k)]);
            QCOMPARE(swatch->endColor(), zk::kDefaultPresetEndColors[std::size_t(k)]);
        }
        // Drawn: the start colour at the left edge, the end colour at the right.
        for (QWidget* swatch : {static_cast<QWidget*>(pref<zk::ui::GradientSwatch>("Degrade")),
                                static_cast<QWidget*>(prefs()->PresetSwatch(3))}) {
            // The main swatch and preset swatch 3 show the same pair, so they must be painted
            // alike.
            const Painted p = painted(swatch);
            QVERIFY(near(p.left, QColor(0xFF, 0x80, 0x00)));  // orange
            QVERIFY(near(p.right, QColor(0x80, 0x00, 0xFF))); // violet
            // The middle is the channel-wise average of the two ends: (0xFF + 0x80) / 2 = 0xBF,
            // 0x80 / 2 = 0x40 and 0xFF / 2 ≈ 0x80. The wider tolerance covers rounding along the
            // ramp.
            QVERIFY(near(p.middle, QColor(0xBF, 0x40, 0x80), 16));
        }
        // Preset 0 checks a second pair, red to yellow.
        const Painted red = painted(prefs()->PresetSwatch(0));
        QVERIFY(near(red.left, Qt::red));
        QVERIFY(near(red.right, Qt::yellow));
    }

    void clickingAPresetMakesItCurrent() {
        open();
        openPanelOn(2);
        auto* z5 = form->findChild<QToolButton*>(QStringLiteral("Z5"));
        // The click lands on the Z button over swatch 5, not on the swatch itself.
        QTest::mouseClick(z5, Qt::LeftButton);
        // Every Z button logs the same command name, Z0Click; which preset becomes current still
        // follows the button that was clicked.
        QCOMPARE(form->LastCommand, QStringLiteral("Z0Click"));
        const zk::FormattingState& f = form->settings.fmt;
        QCOMPARE(int(f.GradientPresetIndex), 5);
        QCOMPARE(f.GradientStartColor, 0x000000);
        QCOMPARE(f.GradientEndColor, 0xFFFFFF);
        QCOMPARE(pref<zk::ui::GradientSwatch>("Degrade")->startColor(), 0x000000);
        QCOMPARE(pref<zk::ui::GradientSwatch>("Degrade")->endColor(), 0xFFFFFF);
        // The marker moves to 104 + 40 × 5 = 304.
        QCOMPARE(pref<QLabel>("LabDeg")->x(), 104 + 40 * 5);
        const Painted p = painted(pref<zk::ui::GradientSwatch>("Degrade"));
        QVERIFY(near(p.left, Qt::black));
        QVERIFY(near(p.right, Qt::white));
        // It acts at once: closing without "Ok" keeps it.
        form->CloseOverlayPanels();
        QCOMPARE(int(form->settings.fmt.GradientPresetIndex), 5);
    }

    void colourButtonsEditTheSelectedPresetToo() {
        struct Case {
            const char* button;
            bool end;
        };
        const Case cases[] = {{"BoutDeg1", false}, {"BoutDeg2", true}};
        open();
        for (const Case& c : cases) {
            // Each case starts from default formatting, so preset 3 holds its default colours and
            // the first case's change can't leak into the second.
            form->settings.fmt = zk::FormattingState();
            form->settings.fmt.GradientPresetIndex = 3;
            openPanelOn(2);
            // The copy is taken after opening, because opening reloads the current colours from
            // preset 3.
            const zk::FormattingState before = form->settings.fmt;
            const zk::Color chosen = 0x10A0C0;

            // Cancelled: nothing changes.
            zktest::dialogs().color.reset();
            QTest::mouseClick(pref<QToolButton>(c.button), Qt::LeftButton);
            // The dialog is offered the colour being replaced, converted by rgb. 0x0080FF gives
            // QColor(0xFF, 0x80, 0x00) for the start, and 0xFF0080 gives QColor(0x80, 0x00, 0xFF)
            // for the end: the same pair painted for preset 3 in the opening test.
            QCOMPARE(zktest::dialogs().colorOffered, rgb(c.end ? 0xFF0080 : 0x0080FF));
            QCOMPARE(form->settings.fmt.GradientStartColor, before.GradientStartColor);
            QCOMPARE(form->settings.fmt.GradientEndColor, before.GradientEndColor);
            QVERIFY(form->settings.fmt.PresetStartColors == before.PresetStartColors);
            QVERIFY(form->settings.fmt.PresetEndColors == before.PresetEndColors);

            // Picking QColor(0xC0, 0xA0, 0x10) must store 0x10A0C0.
            zktest::dialogs().color = rgb(chosen);
            QTest::mouseClick(pref<QToolButton>(c.button), Qt::LeftButton);
            const zk::FormattingState& f = form->settings.fmt;
            // The chosen colour lands in four places: the current colour, preset 3's table entry,
            // the main swatch and the Grad3 swatch.
            QCOMPARE(c.end ? f.GradientEndColor : f.GradientStartColor, chosen);
            QCOMPARE(c.end ? f.PresetEndColors[3] : f.PresetStartColors[3], chosen);
            QCOMPARE(c.end ? pref<zk::ui::GradientSwatch>("Degrade")->endColor()
                           : pref<zk::ui::GradientSwatch>("Degrade")->startColor(),
                     chosen);
            zk::ui::GradientSwatch* grad3 = prefs()->PresetSwatch(3);
            QCOMPARE(c.end ? grad3->endColor() : grad3->startColor(), chosen);
            // Every other preset keeps its colours.
            for (int k = 0; k < 8; ++k) {
                if (k == 3)
                    continue;
                QCOMPARE(f.PresetStartColors[std::size_t(k)],
                         before.PresetStartColors[std::size_t(k)]);
                QCOMPARE(f.PresetEndColors[std::size_t(k)], before.PresetEndColors[std::size_t(k)]);
            }
            // Closed and opened again: Degrade and Grad3 both show the changed colour.
            form->CloseOverlayPanels();
            // Reopening reloads the current colours from preset 3, which now holds the chosen
            // colour, so the change survives.
            openPanelOn(2);
            QCOMPARE(c.end ? pref<zk::ui::GradientSwatch>("Degrade")->endColor()
                           : pref<zk::ui::GradientSwatch>("Degrade")->startColor(),
                     chosen);
            // The same swatch object still shows the colour after reopening, and its pixels are
            // checked at the changed end.
            QCOMPARE(c.end ? grad3->endColor() : grad3->startColor(), chosen);
            const Painted p = painted(grad3);
            QVERIFY(near(c.end ? p.right : p.left, rgb(chosen)));
            form->CloseOverlayPanels();
        }
    }

    void inverseExchangesTheColoursAndStoresThemInThePreset() {
        open();
        // Preset 7 is selected, so opening loads its colours into the current gradient.
        form->settings.fmt.GradientPresetIndex = 7;
        openPanelOn(2);
        // The swap writes the exchanged pair to both the current colours and preset 7.
        QTest::mouseClick(pref<QToolButton>("BoutInverse"), Qt::LeftButton);
        const zk::FormattingState& f = form->settings.fmt;
        QCOMPARE(f.GradientStartColor, 0x0000FF);
        QCOMPARE(f.GradientEndColor, 0x000080);
        QCOMPARE(f.PresetStartColors[7], 0x0000FF);
        QCOMPARE(f.PresetEndColors[7], 0x000080);
        QCOMPARE(prefs()->PresetSwatch(7)->startColor(), 0x0000FF);
        QCOMPARE(pref<zk::ui::GradientSwatch>("Degrade")->endColor(), 0x000080);
        // The neighbouring preset 6 keeps its default.
        QCOMPARE(f.PresetStartColors[6], zk::kDefaultPresetStartColors[6]);
    }

    void symmetryBoxChecksForTwoAndStoresTwoOrOne() {
        open();
        struct Case {
            int symmetry;
            bool shown;
            bool click;
            int stored;
        };
        // Only 2 shows checked, and Ok writes 2 for a checked box and 1 otherwise. So 2 left alone
        // stays 2, 2 clicked becomes 1, 1 clicked becomes 2, and 0 or 7 left alone become 1.
        const Case cases[] = {{2, true, false, 2},
                              {2, true, true, 1},
                              {1, false, true, 2},
                              {0, false, false, 1},
                              {7, false, false, 1}};
        for (const Case& c : cases) {
            form->settings.fmt.GradientSymmetry = static_cast<std::uint8_t>(c.symmetry);
            openPanelOn(2);
            QCOMPARE(pref<QCheckBox>("CheckDouble")->isChecked(), c.shown);
            if (c.click)
                QTest::mouseClick(pref<QCheckBox>("CheckDouble"), Qt::LeftButton);
            pressOk();
            QCOMPARE(int(form->settings.fmt.GradientSymmetry), c.stored);
        }
    }

    void presetIndexBeyondTheTablesChangesOnlyTheCurrentColours() {
        // Preset 9 is past the eight presets. The current start is 1193046, which is 0x123456, and
        // the end is 0.
        open({{59, "9"}, {25, "1193046"}, {26, "0"}});
        openPanelOn(2);
        zk::FormattingState& f = form->settings.fmt;
        QCOMPARE(f.GradientStartColor, 0x123456); // kept: there is no preset 9 to reload
        zktest::dialogs().color = QColor(1, 2, 3);
        // The end colour QColor(1, 2, 3) is stored as 0x030201, and the swap then moves it to the
        // start.
        QTest::mouseClick(pref<QToolButton>("BoutDeg2"), Qt::LeftButton);
        QTest::mouseClick(pref<QToolButton>("BoutInverse"), Qt::LeftButton);
        QCOMPARE(f.GradientStartColor, 0x030201);
        QCOMPARE(f.GradientEndColor, 0x123456);
        // With no preset to write into, both preset tables stay equal to the defaults.
        QVERIFY(f.PresetStartColors == zk::kDefaultPresetStartColors);
        QVERIFY(f.PresetEndColors == zk::kDefaultPresetEndColors);
        QCOMPARE(pref<zk::ui::GradientSwatch>("Degrade")->startColor(), 0x030201);
    }

    // ---- "Signature" ----

    void signatureColourActsAtOnce() {
        open();
        // 0x0000FF is pure red under this colour layout, which is why the dialog is offered
        // QColor(255, 0, 0).
        form->settings.fmt.SignatureColor = 0x0000FF;
        openPanelOn(1);
        // No answer is set, so the dialog acts as cancelled and the colour stays.
        zktest::dialogs().color.reset();
        QTest::mouseClick(pref<QToolButton>("BoutTexteSignCoul"), Qt::LeftButton);
        QCOMPARE(zktest::dialogs().colorOffered, QColor(255, 0, 0));
        QCOMPARE(form->settings.fmt.SignatureColor, 0x0000FF);
        zktest::dialogs().color = QColor(0, 128, 255);
        QTest::mouseClick(pref<QToolButton>("BoutTexteSignCoul"), Qt::LeftButton);
        // QColor(0, 128, 255) packs into 0xFF8000.
        QCOMPARE(form->settings.fmt.SignatureColor, 0xFF8000);
        QVERIFY(prefs()->Panel()->isVisible());
        form->CloseOverlayPanels(); // not confirmed, but already taken
        QCOMPARE(form->settings.fmt.SignatureColor, 0xFF8000);
    }

    void previewShowsTheBlockOfTheUnconfirmedFields() {
        open();
        form->settings.fmt.SignatureColor = 0x0000FF;
        // The font face and the colour come from the state; everything else in the preview comes
        // from the unconfirmed fields.
        form->settings.fmt.FontFace = "Verdana";
        form->settings.fmt.SignatureText = "Ancien";
        openPanelOn(1);
        pref<QLineEdit>("EditTextSign")->setText(QStringLiteral("Léa"));
        // Index 6 is H7, which the preview writes as size="1".
        pref<QComboBox>("CombTaille")->setCurrentIndex(6);
        pref<QLineEdit>("EditImgSign")->setText(QStringLiteral("pic.gif"));
        // The link is written as a mailto address.
        pref<QLineEdit>("EditLinkImgSign")->setText(QStringLiteral("lea@example.org"));
        // Item 1 puts the image before the text.
        QTest::mouseClick(pref<zk::ui::RadioGroup>("CheckTxtImg")->item(1), Qt::LeftButton);
        QTest::mouseClick(pref<QToolButton>("BoutApercuSign"), Qt::LeftButton);
        QCOMPARE(form->LastCommand, QStringLiteral("BoutApercuSignClick"));

        // The expected bytes of the temporary page. The text is written with é as the single byte
        // 0xE9. The literal is split after \xE9 because "\xE9a" would be read as one longer hex
        // escape.
        const QByteArray expected =
            "<html><head></head><body>\r\n"
            "<a href=\"mailto:lea@example.org\"><img src=\"pic.gif\" border=\"0\"></a>&nbsp"
            "<font size=\"1\" face=\"Verdana\" color=\"#FF0000\"><b>L\xE9"
            "a</b></font>\r\n</body></html>\r\n";
        QCOMPARE(zktest::readFile(folder->file(QStringLiteral("Data/Temp/TempHTML.html"))),
                 expected);
        // The preview view lives on the panel, as a direct child of the signature tab's page.
        QVERIFY(prefs()->Panel()->findChild<QWebEngineView*>(QStringLiteral("WebB3")));
        QCOMPARE(pref<QWebEngineView>("WebB3")->parentWidget(), pref<QWidget>("TabSheet2"));
        // The browser serialises the file's "&nbsp" as "&nbsp;" and decodes é back, so the body is
        // matched in that form.
        const QString body =
            zktest::waitForBody(pref<QWebEngineView>("WebB3"), QStringLiteral("Léa"));
        QVERIFY2(body.contains(QStringLiteral("<a href=\"mailto:lea@example.org\"><img "
                                              "src=\"pic.gif\" border=\"0\"></a>&nbsp;<font "
                                              "size=\"1\" face=\"Verdana\" color=\"#FF0000\"><b>"
                                              "Léa</b></font>")),
                 qPrintable(body));
        // Only previewed: the state still holds the confirmed text.
        QCOMPARE(form->settings.fmt.SignatureText, std::string("Ancien"));
    }

    void theFirstPreviewViewLeavesTheWindowActive() {
        // Opened before the browser pane exists, the preview view is the window's first.
        open();
        // The window must be active before the panel opens, so any later loss of activation is
        // visible.
        QTRY_VERIFY(form->isActiveWindow());
        openPanelOn(1);
        QVERIFY(prefs()->Panel()->findChild<QWebEngineView*>(QStringLiteral("WebB3")));
        // Creating the panel's web view must not take activation from the window, otherwise the
        // keys below would not reach the field.
        QTRY_VERIFY(form->isActiveWindow());
        pref<QLineEdit>("EditTextSign")->setFocus();
        // Typing reaches the field, so keyboard input still goes to the window.
        QTest::keyClicks(pref<QLineEdit>("EditTextSign"), QStringLiteral("abc"));
        QCOMPARE(pref<QLineEdit>("EditTextSign")->text(), QStringLiteral("abc"));
    }

    void openingThePanelPreviewsTheSignatureEvenWhenEmpty() {
        open();
        form->settings.fmt.FontFace = "Arial";
        // Opening on tab 0 still writes the signature preview, using the state's empty text.
        openPanelOn(0);
        QVERIFY(prefs()->Panel()->findChild<QWebEngineView*>(QStringLiteral("WebB3")));
        // Empty text keeps the font and bold tags, and with no image the &nbsp follows the font
        // block. The fresh state's colour is written as #000000.
        QCOMPARE(zktest::readFile(folder->file(QStringLiteral("Data/Temp/TempHTML.html"))),
                 QByteArray("<html><head></head><body>\r\n"
                            "<font size=\"1\" face=\"Arial\" color=\"#000000\"><b></b></font>&nbsp"
                            "\r\n</body></html>\r\n"));
        const QString body =
            zktest::waitForBody(pref<QWebEngineView>("WebB3"), QStringLiteral("<b></b>"));
        QVERIFY2(body.contains(QStringLiteral("<b></b></font>&nbsp;")), qPrintable(body));
        // The text from the state shows the next time the panel opens.
        pressOk();
        // Set after Ok, because Ok copies the empty field over SignatureText.
        form->settings.fmt.SignatureText = "Bonjour";
        openPanelOn(1);
        QVERIFY(zktest::waitForBody(pref<QWebEngineView>("WebB3"), QStringLiteral("Bonjour"))
                    .contains(QStringLiteral("<b>Bonjour</b>")));
    }

    void previewPageThatCannotBeWrittenShowsTheBanner() {
        open();
        // The Temp folder is replaced by a file of the same name, so creating TempHTML.html inside
        // it fails.
        const QString temp = folder->file(QStringLiteral("Data/Temp"));
        QVERIFY(QDir(temp).removeRecursively());
        QFile blocker(temp);
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        openPanelOn(1);
        // The failure shows in the window's error banner rather than in a dialog, so the error
        // list stays empty.
        QVERIFY(zktest::errorBanner(*form)->isVisible());
        QCOMPARE(zktest::errorText(*form)->text(), QStringLiteral("\nERREUR en écriture"));
        QVERIFY(zktest::dialogs().errors.isEmpty());
        // The banner lies over the open panel; the panel's own "Ok" still works.
        pressOk();
        QVERIFY(!prefs()->Panel()->isVisible());
    }

    // ---- "A propos..." ----

    void aboutLabelsAreFilledWithTheirGradients() {
        open();
        openPanelOn(5);
        struct Case {
            const char* label;
            const char* text;
            QColor from, to;
        };
        // Each label's text is drawn as a gradient pixmap and given as the accessible name; the
        // ends of the gradient are checked on the drawn letters.
        const Case cases[] = {
            {"ZelkoInfo1", "ZelkoHTML", QColor(255, 0, 0), QColor(255, 255, 0)},
            {"ZelkoInfo2", "Quorvane 2001", QColor(128, 0, 0), QColor(0, 128, 0)},
        };
        for (const Case& c : cases) {
            QLabel* label = pref<QLabel>(c.label);
            QCOMPARE(label->accessibleName(), QString::fromUtf8(c.text));
            // Pixels are read from the label's pixmap, not from a grab of the widget.
            const QImage image = label->pixmap().toImage();
            QVERIFY(!image.isNull());
            // The most saturated pixel of the first and of the last fifth of the letters.
            auto strongest = [&](int from, int to) {
                QColor best;
                int bestScore = -1;
                for (int x = from; x < to; ++x)
                    for (int y = 0; y < image.height(); ++y) {
                        const QColor px = image.pixelColor(x, y);
                        if (px.alpha() < 255)
                            continue;
                        const int score = std::max({px.red(), px.green(), px.blue()}) -
                                          std::min({px.red(), px.green(), px.blue()});
                        if (score > bestScore) {
                            bestScore = score;
                            best = px;
                        }
                    }
                return best;
            };
            // The first fifth of the width is checked against the gradient's start and the last
            // fifth against its end. The tolerance is 80 because letter pixels lie partway along
            // the gradient.
            const QColor left = strongest(0, image.width() / 5);
            const QColor right = strongest(image.width() * 4 / 5, image.width());
            QVERIFY2(near(left, c.from, 80), qPrintable(left.name()));
            QVERIFY2(near(right, c.to, 80), qPrintable(right.name()));
        }
        // The logo pixmap is 32 by 32.
        QCOMPARE(pref<QLabel>("ImageLogo")->pixmap().size(), QSize(32, 32));
    }

    // "Format du code" confirmed changes the code view at once; the rows of the options go
    // to the options file at close and come back at the next start, the settings file
    // keeping its shape.
    void formatRowsChangeTheCodeAndSurviveCloseAndStart() {
        open();
        // The editor gets text so that BoutDegrade has something to colour.
        zktest::editor(*form)->setPlainText(QStringLiteral("ab"));
        QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutDegrade")),
                          Qt::LeftButton);
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutCode"), Qt::LeftButton);
        // In the default format, the code view holds HTML font tags and no BBCode.
        QTRY_VERIFY(zktest::codeText(*form)->toPlainText().contains(QStringLiteral("<font")));
        QVERIFY(!zktest::codeText(*form)->toPlainText().contains(QStringLiteral("[color=")));

        openPanelOn(0);
        // By default, live preview and rich copy are on, and the percent box stays disabled until
        // the format calls for it.
        QVERIFY(pref<QCheckBox>("CheckApercuDirect")->isChecked());
        QVERIFY(pref<QCheckBox>("CheckCopieRiche")->isChecked());
        QVERIFY(!pref<QCheckBox>("CheckPourcent")->isEnabled());
        // Choosing index 2 shows the BBCode note and enables the percent box at once, before Ok.
        pref<QComboBox>("CombFormat")->setCurrentIndex(2);
        QVERIFY(pref<QLabel>("LabNoteBBCode")->isVisible());
        QVERIFY(pref<QCheckBox>("CheckPourcent")->isEnabled());
        pref<QCheckBox>("CheckApercuDirect")->setChecked(false);
        pref<QCheckBox>("CheckCompact")->setChecked(true);
        pref<QCheckBox>("CheckPourcent")->setChecked(true);
        pref<QCheckBox>("CheckCopieRiche")->setChecked(false);
        pressOk();
        QVERIFY(!prefs()->Panel()->isVisible());
        // After Ok, the code view is built in the new format: BBCode colours and no font tags.
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutCode"), Qt::LeftButton);
        QTRY_VERIFY(zktest::codeText(*form)->isVisible());
        const QString code = zktest::codeText(*form)->toPlainText();
        QVERIFY2(code.contains(QStringLiteral("[color=#")), qPrintable(code));
        QVERIFY2(!code.contains(QStringLiteral("<font")), qPrintable(code));

        // Closing writes the options file, and the window is gone before the file is read.
        form->close();
        form.reset();
        QVERIFY(zktest::dialogs().errors.isEmpty());
        const QByteArray written = zktest::readFile(folder->optionsPath());
        // The option rows are written in this order, with CRLF line ends.
        QVERIFY2(written.contains("OutputFormat=2\r\nCompactCode=1\r\nBbcodePercentSizes=1\r\n"
                                  "CopyRichText=0\r\nLivePreview=0\r\n"),
                 written.constData());
        // The settings file keeps its 59 lines, because these options go to their own file.
        QCOMPARE(folder->settingsLines().size(), 59);

        // A new window over the same folder reads the options back.
        open();
        zktest::editor(*form)->setPlainText(QStringLiteral("ab"));
        QCOMPARE(int(form->options.OutputFormat), 2);
        QCOMPARE(int(form->options.LivePreview), 0);
        openPanelOn(0);
        QCOMPARE(pref<QComboBox>("CombFormat")->currentIndex(), 2);
        QVERIFY(!pref<QCheckBox>("CheckApercuDirect")->isChecked());
        QVERIFY(pref<QCheckBox>("CheckCompact")->isChecked());
        QVERIFY(pref<QCheckBox>("CheckPourcent")->isChecked());
        QVERIFY(!pref<QCheckBox>("CheckCopieRiche")->isChecked());
        // Back to the classic form: the live preview on again, the code classic.
        pref<QComboBox>("CombFormat")->setCurrentIndex(0);
        pref<QCheckBox>("CheckCompact")->setChecked(false);
        pref<QCheckBox>("CheckApercuDirect")->setChecked(true);
        pressOk();
        // LivePreview follows the box as soon as Ok is pressed.
        QCOMPARE(int(form->options.LivePreview), 1);
        QTest::mouseClick(zktest::named<QToolButton>(*form, "BoutCode"), Qt::LeftButton);
        QTRY_VERIFY(zktest::codeText(*form)->isVisible());
        // Back in the first format, the code view shows font tags again.
        QVERIFY(zktest::codeText(*form)->toPlainText().contains(QStringLiteral("<font")));
    }
};

ZK_WINDOW_TEST_MAIN(PreferencesTest)
#include "preferences_test.moc"
