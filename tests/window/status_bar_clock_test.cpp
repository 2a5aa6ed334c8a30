// The status bar clock alone, without the main window: its panels and timer, and the tick
// driven from the test reading the name of the day from its own application folder.
#include <QDate>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include "part_test_support.h"
#include "texttools/ui/status_bar_clock.h"

using namespace zktest;

class StatusBarClockTest final : public QObject {
    Q_OBJECT

    static void writeNameOfToday(const AppFolder& folder, const QByteArray& name) {
        QFile f(folder.file(QStringLiteral("Data/Bin/fetes.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QDate::currentDate().toString(QStringLiteral("MM dd")).toLatin1() + ' ' + name +
                "\r\n");
    }

private slots:
    void madeInItsParentWithTwoPanelsAndARunningTimer() {
        AppFolder folder;
        QWidget window;
        auto* clock = new zk::ui::StatusBarClock(folder.path(), &window);
        QCOMPARE(clock->parent(), &window);
        QCOMPARE(clock->Bar()->parentWidget(), &window);
        QCOMPARE(clock->Bar()->objectName(), QStringLiteral("StatBar"));
        QVERIFY(!clock->Bar()->isSizeGripEnabled());
        for (QLabel* panel : {clockPanel(clock->Bar()), addressPanel(clock->Bar())}) {
            QCOMPARE(panel->parentWidget(), clock->Bar());
            QVERIFY(panel->text().isEmpty()); // until the first tick
        }
        QCOMPARE(codeSizePanel(clock->Bar())->parentWidget(), clock->Bar());
        QCOMPARE(codeSizePanel(clock->Bar())->text(), QStringLiteral("Code : 0 car."));
        QCOMPARE(clockTimer(clock)->parent(), clock);
        QCOMPARE(clockTimer(clock)->interval(), 1000);
        QVERIFY(clockTimer(clock)->isActive());
    }

    // A name of the day too long for the room the address and the code size leave is cut
    // with an ellipsis, the whole text in the tooltip; the other panels stay whole.
    void longClockTextIsCutWithTheWholeTextAsTooltip() {
        AppFolder folder;
        writeNameOfToday(folder, "Saint Jean-Baptiste de La Salle et tous les saints du jour");
        QWidget window;
        window.setFont(QFont(QStringLiteral("Verdana"), 8));
        window.resize(544, 19);
        auto* clock = new zk::ui::StatusBarClock(folder.path(), &window);
        clockTimer(clock)->stop();
        clock->Bar()->setGeometry(0, 0, 544, 19);
        clock->ShowCodeSize(123456, 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        clock->Timer1Timer();
        QLabel* time = clockPanel(clock->Bar());
        QTRY_VERIFY(time->text().endsWith(QChar(0x2026)));
        QVERIFY2(time->toolTip().endsWith(QStringLiteral(
                     " • Saint Jean-Baptiste de La Salle et tous les saints du jour")),
                 qPrintable(time->toolTip()));
        QVERIFY(time->toolTip().startsWith(time->text().chopped(1)));
        for (QLabel* panel : {time, addressPanel(clock->Bar()), codeSizePanel(clock->Bar())})
            QTRY_VERIFY2(panel->fontMetrics().horizontalAdvance(panel->text()) <=
                             panel->contentsRect().width(),
                         qPrintable(panel->text()));
        // With room enough the whole text shows and the tooltip is empty.
        writeNameOfToday(folder, "Court");
        clock->Bar()->setGeometry(0, 0, 544, 19);
        window.resize(1200, 19);
        clock->Bar()->setGeometry(0, 0, 1200, 19);
        QTRY_VERIFY(time->toolTip().isEmpty());
        QVERIFY(time->text().endsWith(QStringLiteral("tous les saints du jour")));
    }

    // The timer's tick runs the clock; each clock reads the name-day file of its own folder.
    void tickShowsTheNameOfTheDayOfItsOwnFolder() {
        AppFolder first, second;
        writeNameOfToday(first, "Premier");
        writeNameOfToday(second, "Second");
        QWidget window;
        auto* a = new zk::ui::StatusBarClock(first.path(), &window);
        auto* b = new zk::ui::StatusBarClock(second.path(), &window);
        clockTimer(a)->stop(); // the test drives the ticks
        clockTimer(b)->stop();
        QVERIFY(QMetaObject::invokeMethod(clockTimer(a), "timeout", Qt::DirectConnection));
        b->Timer1Timer();
        QVERIFY2(clockPanel(a->Bar())->text().endsWith(QStringLiteral(" • Premier")),
                 qPrintable(clockPanel(a->Bar())->text()));
        QVERIFY2(clockPanel(b->Bar())->text().endsWith(QStringLiteral(" • Second")),
                 qPrintable(clockPanel(b->Bar())->text()));
        QVERIFY(addressPanel(a->Bar())->text().startsWith(QStringLiteral("IP: ")));
        QVERIFY(a->AddressShown());
    }
};

ZK_PART_TEST_MAIN(StatusBarClockTest)
#include "status_bar_clock_test.moc"
