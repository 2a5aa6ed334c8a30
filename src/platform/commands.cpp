/*
 * Builds the menu items and toolbar buttons of command rows and routes every handler through run.
 * run records the handler's name in the shared lastCommand string, then emits ran. Context menus
 * are registered per widget by attachContextMenu. Their shortcuts are shown on the items but
 * matched and triggered by dispatchShortcut, which walks from the focused widget up towards a
 * given top.
 */
#include "platform/commands.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include <utility>

namespace zk::platform {

// lastCommand_ is a reference, so the string given must outlive the builder.
CommandBuilder::CommandBuilder(QString& lastCommand, std::function<QIcon(const QString&)> icon,
                               QObject* parent)
    : QObject(parent), lastCommand_(lastCommand), icon_(std::move(icon)) {}

void CommandBuilder::run(const char* handlerName, const std::function<void()>& handler) {
    // The name is recorded before the handler runs, so it is set even when the handler destroys
    // the builder; the guard then skips emitting on a deleted object.
    lastCommand_ = QLatin1String(handlerName);
    const QPointer<CommandBuilder> self(this);
    handler();
    if (self) // a handler may have closed the window
        emit ran();
}

QAction* CommandBuilder::makeItem(QMenu* menu, const char* name, const char* caption,
                                  const char* hint, const char* icon, const char* shortcut,
                                  bool checkable) {
    // Without a caption, the item shows its name.
    QAction* a = menu->addAction(QString::fromUtf8(caption ? caption : name));
    a->setObjectName(QLatin1String(name));
    if (hint)
        a->setToolTip(QString::fromUtf8(hint));
    if (icon)
        a->setIcon(icon_(QLatin1String(icon)));
    if (shortcut) {
        // Shown in the menu; the dispatch by focused control runs it (dispatchShortcut).
        a->setShortcut(QKeySequence(QLatin1String(shortcut), QKeySequence::PortableText));
        a->setShortcutContext(Qt::WidgetShortcut);
    }
    a->setCheckable(checkable);
    return a;
}

void CommandBuilder::separator(QMenu* menu, const char* name) {
    menu->addSeparator()->setObjectName(QLatin1String(name));
}

QToolButton* CommandBuilder::makeButton(QWidget* parent, const char* name, const char* hint,
                                        const char* icon, bool checkable) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    if (hint)
        b->setToolTip(QString::fromUtf8(hint));
    b->setAutoRaise(true);
    // Reached by Tab; a click leaves the focus in the editor, so its shortcuts keep working.
    b->setFocusPolicy(Qt::TabFocus);
    b->resize(24, 24);
    b->setIconSize(QSize(16, 16));
    if (icon)
        b->setIcon(icon_(QLatin1String(icon)));
    b->setCheckable(checkable);
    return b;
}

void CommandBuilder::connectAction(QAction* a, const char* handlerName,
                                   std::function<void()> handler) {
    // The builder is the connection's context, so the connection ends with it. handlerName is kept
    // as a pointer and must stay valid, as the table's string literals do.
    connect(a, &QAction::triggered, this,
            [this, handlerName, handler = std::move(handler)] { run(handlerName, handler); });
}

void CommandBuilder::connectButton(QToolButton* b, const char* handlerName,
                                   std::function<void()> handler) {
    connect(b, &QToolButton::clicked, this,
            [this, handlerName, handler = std::move(handler)] { run(handlerName, handler); });
}

void CommandBuilder::shareAction(QToolButton* button, QAction* action) {
    // setDefaultAction replaces the button's tooltip and icon with the action's, so they are saved
    // here and set back below.
    const QString hint = button->toolTip();
    const QIcon icon = button->icon();
    disconnect(button, &QToolButton::clicked, this, nullptr); // the action runs it now
    button->setDefaultAction(action);
    button->setToolTip(hint);
    button->setIcon(icon);
}

void CommandBuilder::attachContextMenu(QWidget* w, QMenu* menu) {
    // One menu per widget: a second call for the same widget replaces it in the dispatch table.
    contextMenus_.insert(w, menu);
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the position in its viewport.
    auto* area = qobject_cast<QAbstractScrollArea*>(w);
    QWidget* origin = area ? area->viewport() : w;
    // The menu is the connection's context, so deleting the menu ends the connection.
    connect(w, &QWidget::customContextMenuRequested, menu,
            [origin, menu](const QPoint& pos) { menu->popup(origin->mapToGlobal(pos)); });
}

bool CommandBuilder::dispatchShortcut(QWidget* target, QEvent* event, const QWidget* top) const {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == 0 || key->key() == Qt::Key_unknown)
        return false;
    // The keypad flag is dropped so a key on the keypad matches the same shortcut. Only one key
    // combination is built, so an item with a multi-key shortcut never matches.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const QKeySequence pressed(QKeyCombination(mods, Qt::Key(key->key())));
    // The context menu of the focused control first, then those of its parents.
    for (QWidget* w = target; w && w != top; w = w->parentWidget()) {
        QMenu* menu = contextMenus_.value(w);
        if (!menu)
            continue;
        const QList<QAction*> items = menu->actions();
        for (QAction* item : items) {
            // In each menu, the first item in order whose shortcut equals the key wins.
            if (item->isSeparator() || item->shortcut() != pressed)
                continue;
            // Accepting the override makes the toolkit deliver the key as a key press rather than
            // as a shortcut, and that press triggers the item. A matching but disabled item still
            // returns true, so the key counts as used.
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept(); // keep the editor's own binding out; the key press runs it
            } else if (item->isEnabled()) {
                item->trigger();
            }
            return true;
        }
    }
    return false;
}

} // namespace zk::platform
