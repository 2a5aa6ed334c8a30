#include "platform/widget_kit.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

namespace zk::platform {

namespace {

// Keeps the wheel from the values of the controls it watches while they lack the focus.
class WheelGuard final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel)
            return false;
        auto* control = static_cast<QWidget*>(watched);
        if (control->hasFocus())
            return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        for (QWidget* p = control->parentWidget(); p; p = p->parentWidget()) {
            auto* area = qobject_cast<QAbstractScrollArea*>(p);
            if (!area)
                continue;
            // The area scrolls as if the wheel had been turned over its own viewport.
            QWidget* viewport = area->viewport();
            QWheelEvent scroll(viewport->mapFromGlobal(wheel->globalPosition()),
                               wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                               wheel->buttons(), wheel->modifiers(), wheel->phase(),
                               wheel->inverted(), wheel->source(), wheel->pointingDevice());
            QCoreApplication::sendEvent(viewport, &scroll);
            wheel->accept();
            return true;
        }
        // No panel to scroll: the event goes on to the control's parents, as one it ignored.
        wheel->ignore();
        return true;
    }
};

} // namespace

void keepWheelForFocusedValues(QWidget* root) {
    auto* guard = new WheelGuard(root);
    const QList<QWidget*> controls = root->findChildren<QWidget*>();
    for (QWidget* w : controls) {
        const bool slider = qobject_cast<QAbstractSlider*>(w) && !qobject_cast<QScrollBar*>(w);
        if (!slider && !qobject_cast<QComboBox*>(w) && !qobject_cast<QAbstractSpinBox*>(w))
            continue;
        w->setFocusPolicy(Qt::StrongFocus);
        w->installEventFilter(guard);
    }
}

namespace {

class Filler final : public QObject {
public:
    Filler(QWidget* parent, QWidget* child) : QObject(child), parent_(parent), child_(child) {
        parent->installEventFilter(this);
        child->setGeometry(parent->rect());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent_ && event->type() == QEvent::Resize)
            child_->setGeometry(parent_->rect());
        return false;
    }

private:
    QWidget* parent_ = nullptr;
    QWidget* child_ = nullptr;
};

} // namespace

void keepFilled(QWidget* parent, QWidget* child) {
    new Filler(parent, child);
}

QWidget* makePanel(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(x, y, w, h);
    return panel;
}

QWidget* makeOverlay(QWidget* parent, const char* name, int w, int h) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAutoFillBackground(true);
    panel->setGeometry(kParkLeft, kParkTop, w, h);
    panel->hide();
    return panel;
}

void moveToEndOfTabOrder(QWidget* panel) {
    // A widget leaving its window takes all its controls out of the window's Tab order in
    // one block; coming back, the block is put at the end.
    QWidget* window = panel->parentWidget();
    const QRect geometry = panel->geometry();
    const bool shown = !panel->isHidden();
    panel->setParent(nullptr);
    panel->setParent(window);
    panel->setGeometry(geometry);
    panel->setVisible(shown);
}

void setCaption(QToolButton* b, const QString& text, const QColor& color, bool italic,
                bool underline, bool strike) {
    constexpr int kLetterHeight = 11; // pixels, like the icons' drawings in their 16 x 16
    QFont f(QStringLiteral("Courier"), 9);
    f.setStyleHint(QFont::TypeWriter);
    f.setBold(true);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strike);
    for (int px = QFontInfo(f).pixelSize(); px < 20; ++px) {
        if (QFontMetrics(f).tightBoundingRect(text).height() >= kLetterHeight)
            break;
        f.setPixelSize(px + 1);
    }
    b->setFont(f);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QPalette pal = b->palette();
    if (color.isValid())
        pal.setColor(QPalette::ButtonText, color);
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
    b->setPalette(pal);
}

void makeDropDown(QToolButton* b, QMenu* menu) {
    b->setMenu(menu);
    b->setPopupMode(QToolButton::InstantPopup);
    b->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    // The menu took the mouse: the button never saw it leave and would stay highlighted.
    QObject::connect(menu, &QMenu::aboutToHide, b, [b] {
        b->setAttribute(Qt::WA_UnderMouse, false);
        b->update();
    });
}

QPushButton* makePushButton(QWidget* parent, const char* name, const QString& caption, int x, int y,
                            int w, int h) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, y, w, h);
    return b;
}

QAction* makeGroupItem(QMenu* menu, QActionGroup* group, const QString& name,
                       const QString& caption, int tag) {
    QAction* a = menu->addAction(caption);
    group->addAction(a);
    a->setObjectName(name);
    a->setCheckable(true);
    a->setData(tag);
    a->setProperty("Tag", tag);
    return a;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                  int h) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(x, y, w, h);
    return l;
}

} // namespace zk::platform
