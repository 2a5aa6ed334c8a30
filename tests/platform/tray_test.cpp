/*
 * Tests the TrayIcon wrapper: it cuts the tooltip to 127 characters, reports the same availability
 * as QSystemTrayIcon, forwards the opening of its menu as menuAboutToShow, and is toggled by show
 * and hide.
 */
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

#include "platform/tray.h"
#include "platform_tests.h"

using namespace zk::platform;

class TrayTest final : public QObject {
    Q_OBJECT

private slots:
    void toolTipIsCutTo127Characters() {
        // 200 characters go in and only the first 127 come back; the short name below is kept
        // unchanged.
        const QString longTip = QString(200, QLatin1Char('z'));
        TrayIcon tray(QIcon(), longTip, nullptr);
        QCOMPARE(tray.toolTip(), longTip.left(127));
        TrayIcon named(QIcon(), QStringLiteral("ZelkoHTML"), nullptr);
        QCOMPARE(named.toolTip(), QStringLiteral("ZelkoHTML"));
    }

    void availabilityIsTheDesktops() {
        TrayIcon tray(QIcon(), QStringLiteral("ZelkoHTML"), nullptr);
        QCOMPARE(tray.available(), QSystemTrayIcon::isSystemTrayAvailable());
    }

    void menuOpeningIsReported() {
        QMenu menu;
        menu.addAction(QStringLiteral("&Afficher"));
        TrayIcon tray(QIcon(), QStringLiteral("ZelkoHTML"), &menu);
        QSignalSpy opening(&tray, &TrayIcon::menuAboutToShow);
        // QMenu::popup emits aboutToShow before it returns, so the count can be checked at once
        // without waiting.
        menu.popup(QPoint(10, 10));
        QCOMPARE(opening.count(), 1);
        menu.hide();
    }

    void showAndHide() {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        TrayIcon tray(QIcon(pixmap), QStringLiteral("ZelkoHTML"), nullptr);
        // A new tray icon starts hidden, even when it has an icon.
        QVERIFY(!tray.isVisible());
        tray.show();
        QVERIFY(tray.isVisible());
        tray.hide();
        QVERIFY(!tray.isVisible());
    }
};

int runTrayTests(int argc, char** argv) {
    TrayTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tray_test.moc"
