/*
 * Places buttons and gaps at a fixed pitch along one axis and hides the buttons that fall past the
 * room left for the chevron. arrange runs on every add and every resize, so visibility always
 * follows the current length. The chevron's menu is built from the hidden buttons each time it
 * opens.
 */
#include "platform/tool_strip.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace zk::platform {

ToolStrip::ToolStrip(QWidget* parent, const char* name, Qt::Orientation orientation, QPoint first)
    : QFrame(parent), orientation_(orientation), first_(first) {
    setObjectName(QLatin1String(name));
    overflow_ = new QToolButton(this);
    overflow_->setObjectName(QLatin1String(name) + QLatin1String("Plus"));
    overflow_->setText(orientation == Qt::Horizontal ? QStringLiteral("»") : QStringLiteral("︾"));
    overflow_->setToolTip(QStringLiteral("Autres commandes"));
    overflow_->setAccessibleName(QStringLiteral("Autres commandes"));
    overflow_->setAutoRaise(true);
    overflow_->setFixedSize(kPitch, kPitch);
    overflowMenu_ = new QMenu(overflow_);
    overflow_->setMenu(overflowMenu_);
    overflow_->setPopupMode(QToolButton::InstantPopup);
    overflow_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    connect(overflowMenu_, &QMenu::aboutToShow, this, [this] { fillOverflowMenu(); });
    overflow_->hide();
}

void ToolStrip::addButton(QToolButton* button) {
    button->setParent(this);
    QWidget::setTabOrder(button, overflow_); // the chevron comes last from the keyboard too
    items_.append({button, 0});
    arrange();
}

void ToolStrip::addGap(int pixels) {
    items_.append({nullptr, pixels});
    arrange();
}

QList<QToolButton*> ToolStrip::overflowed() const {
    QList<QToolButton*> hidden;
    for (const Item& item : items_)
        if (item.button && item.button->isHidden())
            hidden.append(item.button);
    return hidden;
}

void ToolStrip::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    arrange();
}

int ToolStrip::length() const {
    return orientation_ == Qt::Horizontal ? width() : height();
}

QPoint ToolStrip::at(int along) const {
    return orientation_ == Qt::Horizontal ? QPoint(along, first_.y()) : QPoint(first_.x(), along);
}

void ToolStrip::arrange() {
    const int start = orientation_ == Qt::Horizontal ? first_.x() : first_.y();
    // Where every button would end, the gaps included.
    int end = start;
    for (const Item& item : items_)
        end += item.button ? kPitch : item.gap;
    // The chevron is counted only when something is hidden, so a strip that fits exactly shows
    // every button.
    const bool allFit = end <= length();
    // Otherwise the chevron takes the last place, as far from the end as the first button
    // is from the start.
    const int chevron = length() - start - kPitch;
    // For example, horizontal with start 4 and length 200 gives a chevron at 172: the button at
    // 148 ends at 172 and shows, while the one at 172 would end at 196 and hides.
    int along = start;
    bool full = false;
    for (const Item& item : items_) {
        if (!item.button) {
            along += item.gap;
            continue;
        }
        // Once a button is hidden, every later one is too, so the menu always holds the tail of
        // the row.
        full = full || (!allFit && along + kPitch > chevron);
        item.button->move(at(along));
        item.button->setVisible(!full);
        along += kPitch;
    }
    // On a strip too short for even one button, chevron falls below start and every button hides,
    // so the chevron is clamped to the first place.
    overflow_->move(at(std::max(start, chevron)));
    overflow_->setVisible(!allFit);
}

void ToolStrip::fillOverflowMenu() {
    // Rebuilt on each opening so captions and states match the buttons as they are now.
    overflowMenu_->clear();
    for (QToolButton* button : overflowed()) {
        const QString caption = button->toolTip().isEmpty() ? button->text() : button->toolTip();
        if (QMenu* own = button->menu()) {
            // A button with its own menu appears as that same menu object, which is not copied.
            QAction* sub = overflowMenu_->addMenu(own);
            sub->setText(caption);
            sub->setIcon(button->icon());
            sub->setEnabled(button->isEnabled());
            continue;
        }
        QAction* action = overflowMenu_->addAction(button->icon(), caption);
        action->setCheckable(button->isCheckable());
        action->setChecked(button->isChecked());
        action->setEnabled(button->isEnabled());
        // Clicking the real button runs its own handlers and toggles it when it is checkable.
        connect(action, &QAction::triggered, button, &QToolButton::click);
    }
}

} // namespace zk::platform
