// Shared pieces of the tests of the real window: those of the parts' tests, and the window
// opened in its own folder.
#pragma once

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <memory>

#include "codegen/ui/code_output.h"
#include "part_test_support.h"
#include "platform/tray.h"
#include "shell/main_window.h"
#include "texttools/ui/character_table.h"
#include "texttools/ui/text_tools.h"

namespace zktest {

// A window in its own folder, shown and active. The browser pane made after the first
// paint makes the window anew, which may lose an activation asked for just before: it is
// asked again until the window is active.
inline std::unique_ptr<TForm1> openWindow(const AppFolder& folder, bool show = true,
                                          const QStringList& args = {}) {
    auto form = std::make_unique<TForm1>(folder.path(), args);
    if (show) {
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowExposed(form.get(), kWindowSystemTimeoutMs))
            qWarning("window not exposed");
        if (!QTest::qWaitFor(
                [&] {
                    if (!form->isActiveWindow())
                        form->activateWindow();
                    return form->isActiveWindow();
                },
                kWindowSystemTimeoutMs))
            qWarning("window not active");
    }
    return form;
}

// The window's browser pane once it has been made (after the window's first paint); nullptr
// before.
inline QWebEngineView* browserPane(const TForm1& form) {
    return form.findChild<QWebEngineView*>(QStringLiteral("WebB"));
}

// The code view's text box.
inline QPlainTextEdit* codeText(const TForm1& form) {
    return named<QPlainTextEdit>(&form, "Memo2");
}

// The editor where the user writes.
inline QPlainTextEdit* editor(const TForm1& form) {
    return named<QPlainTextEdit>(&form, "Memo1");
}

// The window's error banner and its message.
inline QFrame* errorBanner(const TForm1& form) {
    return named<QFrame>(&form, "PanError");
}
inline QLabel* errorText(const TForm1& form) {
    return named<QLabel>(&form, "LabError");
}

// The window's icon in the notification area.
inline zk::platform::TrayIcon* trayIcon(const TForm1& form) {
    return named<zk::platform::TrayIcon>(&form, "Tray");
}

} // namespace zktest

#define ZK_WINDOW_TEST_MAIN(TestClass) ZK_PART_TEST_MAIN(TestClass)
