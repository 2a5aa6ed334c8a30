// The status bar on the real window: the clock with today's name from the name-day file,
// read once a day, and the local address.
#include <QDate>
#include <QHostAddress>
#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>

#include <sys/stat.h>

#include "texttools/status_clock.h"
#include "texttools/ui/status_bar_clock.h"

#include "window_test_support.h"

using namespace zktest;

class StatusBarTest final : public QObject {
    Q_OBJECT

    static void writeNameDays(const AppFolder& folder, const QByteArray& name) {
        const QDate today = QDate::currentDate();
        QFile f(folder.file(QStringLiteral("Data/Bin/fetes.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(today.toString(QStringLiteral("MM dd")).toLatin1() + ' ' + name + "\r\n");
    }

private slots:
    void clockShowsTimeDateAndTodaysName() {
        AppFolder folder;
        writeNameDays(folder, "Saint Exemple \xE9");
        // Not shown: no event loop runs, so the timer's own ticks stay out of the test.
        auto form = openWindow(folder, false);
        QVERIFY(clockTimer(form.get())->isActive());
        QVERIFY(clockPanel(form.get())->text().isEmpty()); // until the first tick
        form->statusBarClock()->Timer1Timer();
        const QString text = clockPanel(form.get())->text();
        static const QRegularExpression format(QStringLiteral(
            "^\\d\\d:\\d\\d:\\d\\d • (Dimanche|Lundi|Mardi|Mercredi|Jeudi|Vendredi|Samedi) "
            "\\d\\d \\S+ \\d{4} • Saint Exemple é$"));
        QVERIFY2(format.match(text).hasMatch(), qPrintable(text));
        QVERIFY(text.contains(QString::number(QDate::currentDate().year())));
    }

    // At the window's default size the clock's text is never cut, however long the date
    // and the name of the day (the longest of the delivered file), the size of the code
    // shown beside: the size has a room of its own, whole too.
    void clockTextIsWholeBesideTheCodeSize() {
        AppFolder folder;
        const QString longest = QStringLiteral("Saint Jean-Baptiste de La Salle");
        writeNameDays(folder, longest.toLatin1());
        auto form = openWindow(folder);
        QCOMPARE(form->size(), QSize(544, 415));
        zk::ui::StatusBarClock* clock = form->statusBarClock();
        clockTimer(clock)->stop();
        clock->ShowCodeSize(1234567, 0);
        clock->Timer1Timer();
        // The widest address there is, whatever this machine's.
        addressPanel(clock->Bar())->setText(QStringLiteral("IP: 192.168.100.100"));
        clock->Timer1Timer();
        QLabel* time = clockPanel(clock->Bar());
        QLabel* meter = codeSizePanel(form.get());
        QTRY_VERIFY(time->text().endsWith(QStringLiteral(" • ") + longest));
        QVERIFY2(time->toolTip().isEmpty(), qPrintable(time->toolTip()));
        // Once the bar is laid out with the address whole:
        for (QLabel* panel : {addressPanel(clock->Bar()), meter})
            QTRY_VERIFY2(panel->fontMetrics().horizontalAdvance(panel->text()) <=
                             panel->contentsRect().width(),
                         qPrintable(panel->text()));
        // The widest text the clock can show, whatever today is.
        const QString widest = QStringLiteral("23:59:59 • Vendredi 30 Septembre 2026 • ") + longest;
        QTRY_VERIFY2(time->fontMetrics().horizontalAdvance(widest) <= time->contentsRect().width(),
                     qPrintable(QStringLiteral("%1 > %2")
                                    .arg(time->fontMetrics().horizontalAdvance(widest))
                                    .arg(time->contentsRect().width())));
        QVERIFY(meter->isVisible());
        const QRect inWindow(meter->mapTo(form.get(), QPoint(0, 0)), meter->size());
        QVERIFY(form->rect().contains(inWindow));
        QVERIFY(!inWindow.intersects(clock->Bar()->geometry()));
    }

    void nameIsReadOncePerDay() {
        AppFolder folder;
        writeNameDays(folder, "Premier");
        auto form = openWindow(folder, false);
        form->statusBarClock()->Timer1Timer();
        writeNameDays(folder, "Second");
        form->statusBarClock()->Timer1Timer();
        QVERIFY(clockPanel(form.get())->text().endsWith(QStringLiteral(" • Premier")));
    }

    void missingFileOrDayShowsNothingAfterTheSeparator() {
        AppFolder folder;
        auto form = openWindow(folder, false);
        form->statusBarClock()->Timer1Timer();
        QVERIFY(clockPanel(form.get())->text().endsWith(QStringLiteral(" • ")));
    }

    // A named pipe is never opened (without a writer the window would freeze at the first
    // tick), and a file larger than a name-day file can be is not read.
    void nameDayFileThatIsNoOrdinaryFileOrTooLarge() {
        const QDate today = QDate::currentDate();
        const QByteArray line = today.toString(QStringLiteral("MM dd")).toLatin1() + " Trop\r\n";
        AppFolder piped, large;
        const QString pipe = piped.file(QStringLiteral("Data/Bin/fetes.txt"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
        QFile big(large.file(QStringLiteral("Data/Bin/fetes.txt")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write(line + QByteArray(int(zk::kNameDayFileSizeLimit) + 1 - line.size(), '\n'));
        big.close();
        for (const AppFolder* folder : {&piped, &large}) {
            auto form = openWindow(*folder, false);
            form->statusBarClock()->Timer1Timer();
            QVERIFY(clockPanel(form.get())->text().endsWith(QStringLiteral(" • ")));
        }
        // One byte less and it is read.
        QVERIFY(big.resize(zk::kNameDayFileSizeLimit));
        auto form = openWindow(large, false);
        form->statusBarClock()->Timer1Timer();
        QVERIFY(clockPanel(form.get())->text().endsWith(QStringLiteral(" • Trop")));
    }

    void addressPanelIsFilledOnceWithoutLoopback() {
        AppFolder folder;
        auto form = openWindow(folder, false);
        form->statusBarClock()->Timer1Timer();
        const QString text = addressPanel(form.get())->text();
        QVERIFY(text.startsWith(QStringLiteral("IP: ")));
        const QString address = text.mid(4);
        if (!address.isEmpty()) {
            QHostAddress parsed(address);
            QCOMPARE(parsed.protocol(), QAbstractSocket::IPv4Protocol);
            QVERIFY(!parsed.isLoopback());
        }
        QVERIFY(form->statusBarClock()->AddressShown());
        addressPanel(form.get())->setText(QStringLiteral("untouched"));
        form->statusBarClock()->Timer1Timer();
        QCOMPARE(addressPanel(form.get())->text(), QStringLiteral("untouched"));
    }
};

ZK_WINDOW_TEST_MAIN(StatusBarTest)
#include "status_bar_test.moc"
