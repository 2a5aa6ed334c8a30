// The gradient's choices of the "Dégradé" tab on the real window: chosen with
// the controls, kept in the options file across a close and a start, the
// settings file and the presets untouched, and the preview's first and last
// letters in the first and last colours as the browser engine renders them.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

#include "codegen/string_utils.h"
#include "codegen/ui/style_commands.h"
#include "shell/ui/gradient_stop_row.h"
#include "shell/ui/gradient_swatch.h"
#include "shell/ui/preferences_panel.h"
#include "window_test_support.h"

using zktest::AppFolder;

namespace {

// Chooses item index of a drop-down list with the keyboard, as a user may.
void choose(QComboBox* box, int index) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int k = 0; k < index; ++k)
        QTest::keyClick(box, Qt::Key_Down);
}

QString html(zk::Color c) {
    return QStringLiteral("#") + QString::fromStdString(zk::ColorToHtml(c));
}

} // namespace

class GradientTabTest final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<AppFolder> folder;
    std::unique_ptr<TForm1> form;

    zk::ui::PreferencesPanel* prefs() const { return form->preferences(); }
    // The preferences panel's widget of type T named name.
    template <class T> T* pref(const char* name) const {
        return zktest::named<T>(prefs()->Panel(), name);
    }

    // Opens the preferences on "Dégradé" as a right click on the gradient button
    // does.
    void openGradientTab() {
        QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutDegrade")),
                          Qt::RightButton);
        QTRY_VERIFY(prefs()->Panel()->isVisible());
        QCOMPARE(pref<QTabWidget>("PageControl1")->currentIndex(), 2);
    }

    // The colours of the gradient's letters in the preview, as the engine reads
    // them once its body holds lastLetter.
    QStringList previewColours(const QString& text, const QString& lastLetter) {
        zktest::editor(*form)->setPlainText(text);
        if (!form->findChild<QToolButton*>(QStringLiteral("BoutDegrade"))->isChecked())
            QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("BoutDegrade")),
                              Qt::LeftButton);
        zktest::editor(*form)->setFocus();
        QTest::keyClick(zktest::editor(*form), Qt::Key_F12);
        QWebEngineView* view = zktest::browserPane(*form);
        if (!view)
            return {};
        (void)zktest::waitForBody(view, QStringLiteral(">%1</font>").arg(lastLetter));
        return zktest::runScript(view, QStringLiteral("Array.from(document.querySelectorAll("
                                                      "'font[color]')).map(f => "
                                                      "f.getAttribute('color')).join()"))
            .toString()
            .split(QLatin1Char(','), Qt::SkipEmptyParts);
    }

private slots:
    void init() {
        zktest::dialogs() = zktest::FakeDialogs();
        folder = std::make_unique<AppFolder>();
        form = zktest::openWindow(*folder);
    }
    void cleanup() {
        form.reset();
        folder.reset();
    }

    // Each type shows its own controls, sets the options at once and the swatch
    // with the generator's colours; "Deux couleurs" keeps its presets and colour
    // buttons.
    void eachTypeShowsItsControls() {
        openGradientTab();
        QWidget* tab = pref<QWidget>("TabSheet3");
        const struct {
            int type;
            bool twoColours, stops, sliders;
        } cases[] = {{1, false, true, false}, {2, false, false, true}, {0, true, false, false}};
        for (const auto& c : cases) {
            choose(pref<QComboBox>("CombTypeDeg"), c.type);
            QCOMPARE(int(form->options.GradientType), c.type);
            QCOMPARE(pref<QToolButton>("BoutDeg1")->isVisibleTo(tab), c.twoColours);
            QCOMPARE(pref<QToolButton>("BoutInverse")->isVisibleTo(tab), c.twoColours);
            QCOMPARE(pref<QLabel>("LabDeg")->isVisibleTo(tab), c.twoColours);
            QCOMPARE(prefs()->PresetSwatch(7)->isVisibleTo(tab), c.twoColours);
            QCOMPARE(pref<zk::ui::GradientStopRow>("CouleursDeg")->isVisibleTo(tab), c.stops);
            QCOMPARE(pref<QSlider>("SliderTeinte")->isVisibleTo(tab), c.sliders);
            QCOMPARE(pref<QSlider>("SliderEtendue")->isVisibleTo(tab), c.sliders);
            QCOMPARE(pref<QCheckBox>("CheckDouble")->isVisibleTo(tab), true); // for every type
            QCOMPARE(pref<zk::ui::GradientSwatch>("Degrade")->row().empty(), c.type == 0);
        }
        choose(pref<QComboBox>("CombMelange"), 1);
        QCOMPARE(int(form->options.GradientBlend), 1);
        QCOMPARE(pref<zk::ui::GradientSwatch>("Degrade")->row().size(),
                 std::size_t(pref<zk::ui::GradientSwatch>("Degrade")->width() - 2));
        // The colour buttons of "Deux couleurs" still edit its colours and the
        // swatch.
        zktest::dialogs().color = QColor(0, 0, 0);
        QTest::mouseClick(pref<QToolButton>("BoutDeg1"), Qt::LeftButton);
        QCOMPARE(pref<zk::ui::GradientSwatch>("Degrade")->startColor(), 0);
    }

    // The choices made with the controls give the preview's letters their
    // colours: the first letter the first colour and the last the last, in every
    // type.
    void previewFollowsTheChoices() {
        openGradientTab();
        choose(pref<QComboBox>("CombTypeDeg"), 1);
        zk::ui::GradientStopRow* row = pref<zk::ui::GradientStopRow>("CouleursDeg");
        // Four colours by default: the second removed, one added after the last,
        // coloured.
        QTest::mouseClick(row->stopButton(1),
                          Qt::LeftButton); // cancelled: selects it
        QTest::mouseClick(pref<QToolButton>("BoutCoulMoins"), Qt::LeftButton);
        QCOMPARE(row->stops().size(), 3u);
        zktest::dialogs().color = QColor(0x12, 0x34, 0x56);
        QTest::mouseClick(row->stopButton(2), Qt::LeftButton);
        QTest::mouseClick(pref<QToolButton>("BoutCoulPlus"), Qt::LeftButton);
        zktest::dialogs().color = QColor(0xAB, 0xCD, 0xEF);
        QTest::mouseClick(row->stopButton(3), Qt::LeftButton);
        const std::vector<zk::Color> stops = {0x0000FF, 0x00FF00, 0x563412, 0xEFCDAB};
        QCOMPARE(form->options.GradientStops, stops);
        QCOMPARE(int(form->options.GradientSelectedStop), 3);
        QCOMPARE(pref<zk::ui::GradientSwatch>("Degrade")->startColor(), stops.front());
        QCOMPARE(pref<zk::ui::GradientSwatch>("Degrade")->endColor(), stops.back());
        choose(pref<QComboBox>("CombMelange"), 1);
        QTest::mouseClick(pref<QPushButton>("BoutOKCong2"), Qt::LeftButton);
        QTRY_VERIFY(!prefs()->Panel()->isVisible());

        const QString text = QStringLiteral("Bonjour à tous, <b>voici</b> un dégradé !\n");
        QStringList colours = previewColours(text, QStringLiteral("!"));
        QCOMPARE(colours.size(), 28);
        QCOMPARE(colours.front(), html(stops.front()));
        QCOMPARE(colours.back(), html(stops.back()));

        // The rainbow, from 60° over 90°, symmetric: the last letter back at the
        // start.
        openGradientTab();
        choose(pref<QComboBox>("CombTypeDeg"), 2);
        pref<QSlider>("SliderTeinte")->setValue(60);
        pref<QSlider>("SliderEtendue")->setValue(90);
        if (!pref<QCheckBox>("CheckDouble")->isChecked())
            QTest::mouseClick(pref<QCheckBox>("CheckDouble"), Qt::LeftButton);
        QTest::mouseClick(pref<QPushButton>("BoutOKCong2"), Qt::LeftButton);
        QTRY_VERIFY(!prefs()->Panel()->isVisible());
        colours = previewColours(text + QStringLiteral("x"), QStringLiteral("x"));
        QCOMPARE(colours.size(), 29);
        QCOMPARE(colours.front(), html(zk::RainbowColour(600)));
        QCOMPARE(colours.back(), html(zk::RainbowColour(600)));
        QVERIFY(colours.contains(html(zk::RainbowColour(1500))));
    }

    // The choices go to the options file at close and come back at the next
    // start; the settings file and the presets keep their shape.
    void choicesSurviveCloseAndStart() {
        openGradientTab();
        choose(pref<QComboBox>("CombTypeDeg"), 1);
        choose(pref<QComboBox>("CombMelange"), 1);
        QTest::mouseClick(pref<QToolButton>("BoutCoulPlus"), Qt::LeftButton);
        choose(pref<QComboBox>("CombTypeDeg"), 2);
        pref<QSlider>("SliderTeinte")->setValue(200);
        pref<QSlider>("SliderEtendue")->setValue(45);
        const std::vector<zk::Color> stops = pref<zk::ui::GradientStopRow>("CouleursDeg")->stops();
        QCOMPARE(stops.size(), 5u);
        form->close();
        form.reset();
        QVERIFY(zktest::dialogs().errors.isEmpty());
        const QByteArray written = zktest::readFile(folder->optionsPath());
        QVERIFY2(written.contains("GradientType=2\r\nGradientBlend=1\r\n"), written.constData());
        QVERIFY2(
            written.contains("GradientSelectedStop=1\r\nRainbowStart=200\r\nRainbowSpan=45\r\n"),
            written.constData());
        QCOMPARE(folder->settingsLines().size(), 59);

        form = zktest::openWindow(*folder);
        QCOMPARE(form->options.GradientStops, stops);
        openGradientTab();
        QCOMPARE(pref<QComboBox>("CombTypeDeg")->currentIndex(), 2);
        QCOMPARE(pref<QComboBox>("CombMelange")->currentIndex(), 1);
        QCOMPARE(pref<zk::ui::GradientStopRow>("CouleursDeg")->stops(), stops);
        QCOMPARE(pref<zk::ui::GradientStopRow>("CouleursDeg")->selected(), 1u);
        QCOMPARE(pref<QSlider>("SliderTeinte")->value(), 200);
        QCOMPARE(pref<QSlider>("SliderEtendue")->value(), 45);
        QCOMPARE(pref<zk::ui::GradientSwatch>("Degrade")->startColor(), zk::RainbowColour(2000));
        QCOMPARE(pref<zk::ui::GradientSwatch>("Degrade")->endColor(), zk::RainbowColour(2450));
    }
};

ZK_WINDOW_TEST_MAIN(GradientTabTest)
#include "gradient_tab_test.moc"
