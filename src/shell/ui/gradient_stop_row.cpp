/*
 * Shows up to kMaxGradientStops colours as checkable, auto-exclusive swatch buttons, followed by
 * "+" and "−" buttons, over a vector of colours and a selected index. setStops loads colours from
 * outside without emitting anything. The click handlers change stops_ and selected_, redraw
 * through showStops and emit stopsChanged, so the owner can read stops() and selected() back.
 * showStops hides buttons past the count, redraws the icons and enables "+" and "−" only within
 * the minimum and maximum counts.
 */
#include "shell/ui/gradient_stop_row.h"

#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include "codegen/ui/colors.h"
#include "platform/dialogs.h"

namespace zk::ui {
namespace {

constexpr int kStopWidth = 28;
// Buttons are 28 pixels wide on a 32-pixel pitch, which leaves a 4-pixel gap.
constexpr int kStopStep = 32;

QToolButton* makeButton(QWidget* parent, const QString& name, const QString& tip, int x,
                        int width) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setGeometry(x, 0, width, GradientStopRow::kHeight);
    return b;
}

// A swatch of the colour with a dark frame, so that white shows on a light button.
QIcon swatchIcon(Color colour, const QSize& size) {
    QPixmap picture(size);
    picture.fill(toQColor(colour));
    QPainter p(&picture);
    p.setPen(Qt::darkGray);
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return QIcon(picture);
}

} // namespace

GradientStopRow::GradientStopRow(QWidget* parent) : QWidget(parent) {
    resize(kWidth, kHeight);
    for (std::size_t k = 0; k < kMaxGradientStops; ++k) {
        const int n = static_cast<int>(k) + 1;
        // x is 32 times k, e.g. 64 for k = 2; object names count from 0 while tooltips count from
        // 1.
        QToolButton* b = makeButton(this, QStringLiteral("BoutCoulDeg%1").arg(k),
                                    QStringLiteral("Couleur %1 du dégradé").arg(n),
                                    kStopStep * n - kStopStep, kStopWidth);
        b->setCheckable(true);
        // Among siblings, checking one swatch unchecks the others; "+" and "−" are not checkable,
        // so they take no part.
        b->setAutoExclusive(true);
        b->setIconSize(QSize(kStopWidth - 8, kHeight - 8));
        // k is captured by value, so each button reports its own index.
        connect(b, &QToolButton::clicked, this, [this, k] { BoutCoulDegClick(k); });
        buttons_[k] = b;
    }
    // "+" starts right after the last swatch slot and "−" 4 pixels after the square "+"; with
    // eight slots they sit at 256 and 284 and end at 308, inside kWidth.
    const int plus = kStopStep * static_cast<int>(kMaxGradientStops);
    BoutCoulPlus =
        makeButton(this, QStringLiteral("BoutCoulPlus"),
                   QStringLiteral("Ajouter une couleur après celle choisie"), plus, kHeight);
    BoutCoulPlus->setText(QStringLiteral("+"));
    BoutCoulMoins =
        makeButton(this, QStringLiteral("BoutCoulMoins"),
                   QStringLiteral("Retirer la couleur choisie"), plus + kHeight + 4, kHeight);
    BoutCoulMoins->setText(QString(QChar(0x2212)));
    connect(BoutCoulPlus, &QToolButton::clicked, this, &GradientStopRow::BoutCoulPlusClick);
    connect(BoutCoulMoins, &QToolButton::clicked, this, &GradientStopRow::BoutCoulMoinsClick);
    // The defaults are loaded with the first one selected.
    setStops({kDefaultGradientStops.begin(), kDefaultGradientStops.end()}, 0);
}

void GradientStopRow::setStops(const std::vector<Color>& stops, std::size_t selected) {
    // Extra colours are dropped: a list of ten keeps its first kMaxGradientStops.
    stops_.assign(stops.begin(), stops.begin() + static_cast<std::ptrdiff_t>(
                                                     std::min(stops.size(), kMaxGradientStops)));
    if (stops_.empty())
        stops_.assign(kDefaultGradientStops.begin(), kDefaultGradientStops.end());
    // A single colour is repeated, so {A} becomes {A, A} with a minimum of two.
    while (stops_.size() < kMinGradientStops)
        stops_.push_back(stops_.front());
    // The selection is clamped to the last colour, e.g. 5 over two colours becomes 1.
    selected_ = std::min(selected, stops_.size() - 1);
    showStops();
}

void GradientStopRow::showStops() {
    for (std::size_t k = 0; k < kMaxGradientStops; ++k) {
        QToolButton* b = buttons_[k];
        // Buttons past the count are hidden and keep their old icons.
        const bool shown = k < stops_.size();
        b->setVisible(shown);
        if (!shown)
            continue;
        b->setIcon(swatchIcon(stops_[k], b->iconSize()));
        b->setProperty("Colour", static_cast<int>(stops_[k]));
        b->setChecked(k == selected_);
    }
    BoutCoulPlus->setEnabled(stops_.size() < kMaxGradientStops);
    BoutCoulMoins->setEnabled(stops_.size() > kMinGradientStops);
}

// The selection is shown before the dialog opens. stopsChanged is emitted when the selection moved
// or a colour was picked, even the same colour, and not when the dialog is cancelled on the
// already selected swatch.
void GradientStopRow::BoutCoulDegClick(std::size_t k) {
    if (k >= stops_.size())
        return;
    const bool moved = k != selected_;
    selected_ = k;
    showStops();
    const auto chosen = zk::platform::dialogs().chooseColor(window(), toQColor(stops_[k]));
    if (chosen)
        stops_[k] = fromQColor(*chosen);
    showStops();
    if (moved || chosen)
        emit stopsChanged();
}

void GradientStopRow::BoutCoulPlusClick() {
    if (stops_.size() >= kMaxGradientStops)
        return;
    // After the last colour, the new one is a copy of the selected one.
    Color added = stops_[selected_];
    if (selected_ + 1 < stops_.size()) {
        // The middle of three letters over the two neighbours is halfway between them.
        GradientOptions two;
        two.type = GradientType::Multicolour;
        two.blend = blend_;
        two.setStops({stops_[selected_], stops_[selected_ + 1]});
        // A three-letter row from the two neighbours gives the new colour as its middle letter,
        // mixed with the current blend.
        added = GradientRow(FormattingState{}, two, 3)[1];
    }
    // Inserted after the selected one, which it then becomes: {A,B,C} with B selected gives
    // {A,B,M,C} with M selected at 2.
    ++selected_;
    stops_.insert(stops_.begin() + static_cast<std::ptrdiff_t>(selected_), added);
    showStops();
    emit stopsChanged();
}

void GradientStopRow::BoutCoulMoinsClick() {
    if (stops_.size() <= kMinGradientStops)
        return;
    stops_.erase(stops_.begin() + static_cast<std::ptrdiff_t>(selected_));
    // The index now points at the colour that followed the removed one; removing the last, as in
    // {A,B,C} with 2 selected, selects the new last at 1.
    selected_ = std::min(selected_, stops_.size() - 1);
    showStops();
    emit stopsChanged();
}

} // namespace zk::ui
