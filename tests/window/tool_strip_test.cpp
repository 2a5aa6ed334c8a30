// A toolbar strip alone: its buttons one every 24 pixels with the gaps of its table; those
// that do not fit behind a chevron whose menu runs them; all back in place once it is long
// enough again.
#include <QMenu>
#include <QToolButton>

#include "part_test_support.h"
#include "platform/tool_strip.h"

using zk::platform::ToolStrip;

namespace {

struct Strip {
    QWidget window;
    ToolStrip* strip = nullptr;
    QList<QToolButton*> buttons;
    QStringList clicked;

    // count buttons, a gap of 8 after the second.
    Strip(Qt::Orientation orientation, int count, QSize size) {
        strip = new ToolStrip(&window, "Strip", orientation, QPoint(4, 2));
        for (int i = 0; i < count; ++i) {
            auto* b = new QToolButton;
            b->setObjectName(QStringLiteral("B%1").arg(i));
            b->setToolTip(QStringLiteral("Bouton %1").arg(i));
            b->resize(24, 24);
            QObject::connect(b, &QToolButton::clicked, &window,
                             [this, i] { clicked.append(QStringLiteral("B%1").arg(i)); });
            strip->addButton(b);
            buttons.append(b);
            if (i == 1)
                strip->addGap(8);
        }
        strip->resize(size);
        window.resize(size);
        window.show();
    }
    QStringList shown() const {
        QStringList names;
        for (QToolButton* b : buttons)
            if (!b->isHidden())
                names.append(b->objectName());
        return names;
    }
    QList<QAction*> overflowMenu() const {
        QMenu* menu = strip->overflowButton()->menu();
        emit menu->aboutToShow();
        return menu->actions();
    }
};

} // namespace

class ToolStripTest final : public QObject {
    Q_OBJECT

private slots:
    void buttonsStandAtTheirPitchWithTheGapsOfTheTable_data() {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<QPoint>>("places");
        QTest::newRow("row") << int(Qt::Horizontal) << QSize(200, 32)
                             << QList<QPoint>{{4, 2}, {28, 2}, {60, 2}, {84, 2}};
        QTest::newRow("column") << int(Qt::Vertical) << QSize(32, 200)
                                << QList<QPoint>{{4, 2}, {4, 26}, {4, 58}, {4, 82}};
    }
    void buttonsStandAtTheirPitchWithTheGapsOfTheTable() {
        QFETCH(int, orientation);
        QFETCH(QSize, size);
        QFETCH(QList<QPoint>, places);
        Strip s(Qt::Orientation(orientation), 4, size);
        for (int i = 0; i < places.size(); ++i)
            QCOMPARE(s.buttons[i]->pos(), places[i]);
        QCOMPARE(s.shown().size(), 4);
        QVERIFY(s.strip->overflowButton()->isHidden());
    }

    // Four buttons and a gap need 4 + 4 * 24 + 8 = 108 pixels: at 100, the chevron takes
    // the place of the last that fits and the rest waits in its menu.
    void whatDoesNotFitGoesBehindTheChevronAndComesBack() {
        Strip s(Qt::Horizontal, 4, QSize(100, 32));
        QCOMPARE(s.shown(), (QStringList{"B0", "B1"}));
        QCOMPARE(s.strip->overflowed(), (QList<QToolButton*>{s.buttons[2], s.buttons[3]}));
        QToolButton* chevron = s.strip->overflowButton();
        QVERIFY(!chevron->isHidden());
        QCOMPARE(chevron->pos(), QPoint(100 - 4 - 24, 2));
        QCOMPARE(chevron->objectName(), QStringLiteral("StripPlus"));

        const QList<QAction*> items = s.overflowMenu();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0]->text(), QStringLiteral("Bouton 2"));
        items[1]->trigger();
        QCOMPARE(s.clicked, QStringList{"B3"});

        s.strip->resize(108, 32);
        QCOMPARE(s.shown().size(), 4);
        QVERIFY(chevron->isHidden());
        QVERIFY(s.strip->overflowed().isEmpty());
    }

    // A drop-down button behind the chevron brings its menu, a checkable one its state.
    void theChevronsMenuKeepsWhatTheButtonsAre() {
        Strip s(Qt::Vertical, 4, QSize(32, 60));
        QMenu own;
        own.addAction(QStringLiteral("Effet"));
        s.buttons[2]->setMenu(&own);
        s.buttons[3]->setCheckable(true);
        s.buttons[3]->setChecked(true);
        s.buttons[3]->setEnabled(false);
        const QList<QAction*> items = s.overflowMenu();
        QCOMPARE(s.shown(), QStringList{"B0"});
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[1]->menu(), &own);
        QCOMPARE(items[1]->text(), QStringLiteral("Bouton 2"));
        QVERIFY(items[2]->isCheckable() && items[2]->isChecked() && !items[2]->isEnabled());
    }
};

ZK_PART_TEST_MAIN(ToolStripTest)
#include "tool_strip_test.moc"
