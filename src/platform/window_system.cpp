#include "platform/window_system.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace zk::platform {

bool windowPositionKnown() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool syncActiveWindow(QWidget* window) {
    if (!window || !window->isVisible() || window->isActiveWindow())
        return false;
    QWindow* handle = window->windowHandle();
    if (!handle || QGuiApplication::focusWindow() != handle)
        return false;
    // The focus window is already this one, so the toolkit sends no new activation; the
    // widget side is told directly.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(window);
    QT_WARNING_POP
    return window->isActiveWindow();
}

} // namespace zk::platform
