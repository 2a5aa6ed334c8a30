// The "Dégradé" tab: the current gradient, the eight preset gradients and the commands that
// choose and edit their colours. They act at once; editing a colour edits the selected preset
// too.
#include "shell/ui/preferences_panel.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

#include <utility>

#include "codegen/ui/colors.h"
#include "platform/dialogs.h"
#include "platform/icons.h"
#include "platform/window_host.h"
#include "settings/settings_file.h"
#include "shell/ui/gradient_choices.h"
#include "shell/ui/gradient_swatch.h"

namespace zk::ui {

namespace {

// Also bounds the index that Z0Click stores and selectedPreset checks.
constexpr int kPresetCount = 8;

QToolButton* makeTabButton(QWidget* tab, const char* name, const QString& tip, int x, int y) {
    auto* b = new QToolButton(tab);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setGeometry(x, y, 24, 24);
    return b;
}

// The selected preset when it names an entry of the tables (a hand-edited settings file may
// hold any byte); -1 otherwise, and then only the current colours change.
int selectedPreset(const zk::FormattingState& f) {
    // For example, an index of 8 or 200 gives -1.
    return f.GradientPresetIndex < kPresetCount ? f.GradientPresetIndex : -1;
}

} // namespace

void PreferencesPanel::BuildGradientTab() {
    QWidget* tab = TabSheet3;
    for (int k = 0; k < kPresetCount; ++k) {
        auto* swatch = new GradientSwatch(tab);
        swatch->setObjectName(QStringLiteral("Grad%1").arg(k));
        // Presets sit 40 pixels apart, 32 wide, e.g. preset 3 at x = 220, level with the rows of
        // the type's own controls.
        swatch->setGeometry(100 + 40 * k, GradientChoices::kTypeRowsTop, 32, 28);
        // A clear button over the swatch, so that the swatch shows through.
        auto* z = new QToolButton(tab);
        // These names are how BuildGradientTab and WireCommands find the buttons again; Tag gives
        // Z0Click the preset index.
        z->setObjectName(QStringLiteral("Z%1").arg(k));
        z->setProperty("Tag", k);
        z->setGeometry(swatch->geometry());
        z->setAutoRaise(true);
        z->setCursor(Qt::PointingHandCursor);
        z->setStyleSheet(QStringLiteral("QToolButton { background: transparent; }"));
    }
    LabDeg = new QLabel(QString(QChar(0x2022)), tab); // the bullet of code 149
    LabDeg->setObjectName(QStringLiteral("LabDeg"));
    LabDeg->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Under preset 0; SelectPresetGradient moves it 40 pixels per preset, e.g. to x = 224 for
    // preset 3.
    LabDeg->setGeometry(104, GradientChoices::kTypeRowsTop + 30, 24, 16);

    BoutDeg1 = makeTabButton(tab, "BoutDeg1", QStringLiteral("Couleur de départ"), 70, 48);
    BoutDeg1->setIcon(zk::platform::toolbarIcon(QStringLiteral("couleur")));
    Degrade = new GradientSwatch(tab);
    Degrade->setObjectName(QStringLiteral("Degrade"));
    // As wide as the stop row, so the two line up; a row drawn here holds 310 colours.
    Degrade->setGeometry(100, 48, 312, 24);
    BoutDeg2 = makeTabButton(tab, "BoutDeg2", QStringLiteral("Couleur d'arrivée"), 418, 48);
    BoutDeg2->setIcon(zk::platform::toolbarIcon(QStringLiteral("couleur")));
    BoutInverse = makeTabButton(tab, "BoutInverse", QStringLiteral("Inverser"), 446, 48);
    BoutInverse->setText(QString(QChar(0x21C4)));
    CheckDouble = new QCheckBox(QStringLiteral("Symétrie"), tab);
    CheckDouble->setObjectName(QStringLiteral("CheckDouble"));
    CheckDouble->setGeometry(350, 21, 120, 18);

    // The choices of the options file above the swatch; the presets, the marker and the
    // colour buttons belong to "Deux couleurs".
    QList<QWidget*> twoColours = {LabDeg, BoutDeg1, BoutDeg2, BoutInverse};
    // Choices shows the presets and their clear buttons only for "Deux couleurs".
    for (int k = 0; k < kPresetCount; ++k) {
        twoColours.append(PresetSwatch(k));
        twoColours.append(tab->findChild<QToolButton*>(QStringLiteral("Z%1").arg(k)));
    }
    // Choices must exist before ShowCurrentGradient, which calls through it. The settings'
    // formatting state is passed by reference, so colour edits show at the next redraw.
    Choices = new GradientChoices(tab, options_, settings_.fmt, Degrade, twoColours);

    ShowCurrentGradient();
    for (int k = 0; k < kPresetCount; ++k)
        ShowPresetGradient(k);
}

GradientSwatch* PreferencesPanel::PresetSwatch(int k) const {
    // Looked up by name on each call; a missing swatch gives null, which ShowPresetGradient skips.
    return TabSheet3->findChild<GradientSwatch*>(QStringLiteral("Grad%1").arg(k));
}

void PreferencesPanel::ShowCurrentGradient() {
    Choices->ShowGradient();
}

void PreferencesPanel::ShowPresetGradient(int k) {
    if (k < 0 || k >= kPresetCount)
        return;
    if (GradientSwatch* swatch = PresetSwatch(k))
        swatch->setColors(settings_.fmt.PresetStartColors[static_cast<std::size_t>(k)],
                          settings_.fmt.PresetEndColors[static_cast<std::size_t>(k)]);
}

void PreferencesPanel::SelectPresetGradient() {
    zk::FormattingState& f = settings_.fmt;
    const int k = selectedPreset(f);
    // With an index out of range the current colours are kept and only the redraw runs.
    if (k >= 0) {
        f.GradientStartColor = f.PresetStartColors[static_cast<std::size_t>(k)];
        f.GradientEndColor = f.PresetEndColors[static_cast<std::size_t>(k)];
    }
    ShowCurrentGradient();
    LabDeg->move(104 + 40 * f.GradientPresetIndex, LabDeg->y());
}

void PreferencesPanel::BoutDeg1Click() {
    zk::FormattingState& f = settings_.fmt;
    const auto chosen =
        zk::platform::dialogs().chooseColor(host_.hostWindow(), toQColor(f.GradientStartColor));
    // Cancelling the dialog changes nothing.
    if (!chosen)
        return;
    f.GradientStartColor = fromQColor(*chosen);
    ShowCurrentGradient();
    const int k = selectedPreset(f);
    if (k < 0)
        return;
    // The edit also goes into the selected preset, so its swatch stays equal to the current
    // gradient.
    f.PresetStartColors[static_cast<std::size_t>(k)] = f.GradientStartColor;
    ShowPresetGradient(k);
}

void PreferencesPanel::BoutDeg2Click() {
    zk::FormattingState& f = settings_.fmt;
    const auto chosen =
        zk::platform::dialogs().chooseColor(host_.hostWindow(), toQColor(f.GradientEndColor));
    if (!chosen)
        return;
    f.GradientEndColor = fromQColor(*chosen);
    ShowCurrentGradient();
    const int k = selectedPreset(f);
    if (k < 0)
        return;
    f.PresetEndColors[static_cast<std::size_t>(k)] = f.GradientEndColor;
    ShowPresetGradient(k);
}

void PreferencesPanel::BoutInverseClick() {
    zk::FormattingState& f = settings_.fmt;
    // There is no dialog: the two colours are swapped, then both preset colours are rewritten.
    std::swap(f.GradientStartColor, f.GradientEndColor);
    ShowCurrentGradient();
    const int k = selectedPreset(f);
    if (k < 0)
        return;
    f.PresetStartColors[static_cast<std::size_t>(k)] = f.GradientStartColor;
    f.PresetEndColors[static_cast<std::size_t>(k)] = f.GradientEndColor;
    ShowPresetGradient(k);
}

void PreferencesPanel::Z0Click(QToolButton* sender) {
    // The property set in BuildGradientTab; any value is stored, and selectedPreset rejects
    // out-of-range ones.
    settings_.fmt.GradientPresetIndex = static_cast<std::uint8_t>(sender->property("Tag").toInt());
    SelectPresetGradient();
}

} // namespace zk::ui
