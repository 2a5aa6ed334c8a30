// The window's layout under a window manager (the runner starts openbox): at its default
// size every control stands where it always stood, pixel for pixel, in every state the window
// shows (the overlay panels, the banner, the prompt); larger, the editor and the preview take
// the room; the window never gets smaller than its default; its size, maximised state and
// the editor's share of the height come back at the next start.
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QWebEngineView>
#include <QWindow>

#include <memory>

#include "platform/tool_strip.h"
#include "window_test_support.h"
#include "x11_support.h"

using zktest::AppFolder;

namespace {

const QSize kDefaultSize(544, 415);

bool insideBrowserView(QWidget* w, QWidget* top) {
    for (QWidget* p = w; p && p != top; p = p->parentWidget()) {
        if (qobject_cast<QWebEngineView*>(p))
            return p != w;
    }
    return false;
}

// One line per named control shown under root: its name and its place in the window.
QStringList placesUnder(QWidget* root, TForm1* form) {
    QStringList lines;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    if (root != form)
        widgets.prepend(root);
    for (QWidget* w : widgets) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || !w->isVisibleTo(form) ||
            insideBrowserView(w, form))
            continue;
        const QPoint at = w->mapTo(form, QPoint(0, 0));
        lines.append(QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(name)
                         .arg(at.x())
                         .arg(at.y())
                         .arg(w->width())
                         .arg(w->height()));
    }
    lines.sort();
    return lines;
}

QWidget* named(TForm1* form, const char* name) {
    return zktest::named<QWidget>(form, name);
}

QToolButton* button(TForm1* form, const char* name) {
    return zktest::named<QToolButton>(form, name);
}

// The places in each state the window shows, one section each.
QStringList placesInEveryState(TForm1* form) {
    QStringList all;
    auto section = [&](const QString& title, QWidget* root) {
        all.append(QStringLiteral("[%1]").arg(title));
        all.append(placesUnder(root, form));
    };
    section(QStringLiteral("window"), form);
    const struct {
        const char* button;
        zk::platform::OverlayPanel panel;
    } panels[] = {
        {"BoutCode", zk::platform::OverlayPanel::CodeView},
        {"BoutPreferences", zk::platform::OverlayPanel::Preferences},
        {"BoutImage", zk::platform::OverlayPanel::ImageLists},
        {"BoutCarac", zk::platform::OverlayPanel::CharacterTable},
    };
    for (const auto& p : panels) {
        button(form, p.button)->click();
        QWidget* panel = form->OverlayPanelWidget(p.panel);
        section(QLatin1String(p.button), panel);
        if (p.panel == zk::platform::OverlayPanel::ImageLists) {
            button(form, "BoutImgNouv")->click();
            section(QStringLiteral("BoutImgNouv"), named(form, "Panel6"));
            form->FormEscapeKeyDown();
        }
        form->FormEscapeKeyDown();
    }
    form->ShowError(QStringLiteral("Erreur"));
    section(QStringLiteral("ShowError"), zktest::errorBanner(*form));
    form->BoutErrorClick();
    return all;
}

QRect rectIn(QWidget* window, QWidget* w) {
    return {w->mapTo(window, QPoint(0, 0)), w->size()};
}

// The atoms of a window's list property (_NET_WM_STATE, _NET_WM_ALLOWED_ACTIONS).
QList<xcb_atom_t> atomList(xcb_window_t w, const char* property) {
    using namespace zktest::x11;
    xcb_connection_t* c = connection();
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, atom(property), XCB_ATOM_ATOM, 0, 64), nullptr));
    QList<xcb_atom_t> atoms;
    if (!reply || reply->format != 32)
        return atoms;
    const auto* a = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i)
        atoms.append(a[i]);
    return atoms;
}

// Drags the line between the editor and the preview by dy pixels, as the mouse does.
void dragSplitter(QSplitter* splitter, int dy) {
    QWidget* handle = splitter->handle(1);
    const QPoint from = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(0, dy)),
                     QPointF(handle->mapToGlobal(from + QPoint(0, dy))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(0, dy));
}

} // namespace

class WindowLayoutTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFolder> folder;
    std::unique_ptr<TForm1> form;

    void open() {
        form = zktest::openWindow(*folder);
        QTRY_VERIFY_WITH_TIMEOUT(zktest::browserPane(*form) != nullptr,
                                 zktest::kWindowSystemTimeoutMs);
    }
    void closeWindow() {
        form->close();
        form.reset();
    }

private slots:
    void init() {
        zktest::dialogs() = zktest::FakeDialogs();
        folder = std::make_unique<AppFolder>();
    }
    void cleanup() {
        form.reset();
        folder.reset();
    }

    // The reference is the window as it always was; ZK_RECORD_LAYOUT=1 writes it anew.
    void defaultSizeKeepsEveryControlWhereItStood() {
        open();
        QCOMPARE(form->size(), kDefaultSize);
        const QStringList places = placesInEveryState(form.get());
        QFile reference(QStringLiteral(ZK_LAYOUT_REFERENCE));
        if (qEnvironmentVariableIntValue("ZK_RECORD_LAYOUT") == 1) {
            QVERIFY(reference.open(QIODevice::WriteOnly | QIODevice::Truncate));
            reference.write(places.join(QLatin1Char('\n')).toUtf8() + '\n');
            return;
        }
        QVERIFY(reference.open(QIODevice::ReadOnly));
        const QStringList expected =
            QString::fromUtf8(reference.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Compared section by section, so that a control missing, moved or new is named.
        QStringList moved;
        const auto bySection = [](const QStringList& lines) {
            QHash<QString, QStringList> sections;
            QString section;
            for (const QString& line : lines) {
                if (line.startsWith(QLatin1Char('[')))
                    section = line;
                else
                    sections[section].append(line);
            }
            return sections;
        };
        const QHash<QString, QStringList> before = bySection(expected);
        const QHash<QString, QStringList> now = bySection(places);
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            for (const QString& line : it.value())
                if (!now.value(it.key()).contains(line))
                    moved.append(QStringLiteral("%1 no longer has %2").arg(it.key(), line));
        }
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            for (const QString& line : it.value())
                if (!before.value(it.key()).contains(line))
                    moved.append(QStringLiteral("%1 now has %2").arg(it.key(), line));
        }
        QVERIFY2(moved.isEmpty(), qPrintable(moved.mid(0, 12).join(QLatin1Char('\n'))));
    }

    // Larger, the toolbars and the status bar keep their thickness and the editor and the
    // preview share the rest; the overlay panels and the banner follow them, also when the
    // window changes while they are open.
    void aLargerWindowGivesItsRoomToTheEditorAndThePreview() {
        open();
        form->resize(1000, 700);
        QTRY_COMPARE_WITH_TIMEOUT(form->size(), QSize(1000, 700), zktest::kWindowSystemTimeoutMs);
        QWidget* pane = named(form.get(), "WebBHolder");
        const QRect editor = rectIn(form.get(), zktest::editor(*form));
        QCOMPARE(editor, QRect(0, 32, 968, 323));
        QCOMPARE(rectIn(form.get(), pane), QRect(0, 359, 968, 322));
        QCOMPARE(rectIn(form.get(), named(form.get(), "WebB")), rectIn(form.get(), pane));
        QCOMPARE(rectIn(form.get(), zktest::named<QWidget>(form.get(), "Panel2")),
                 QRect(0, 0, 968, 32));
        QCOMPARE(rectIn(form.get(), zktest::named<QWidget>(*form, "Panel5")),
                 QRect(968, 0, 32, 32));
        QCOMPARE(rectIn(form.get(), zktest::named<QWidget>(*form, "Panel1")),
                 QRect(968, 32, 32, 649));
        QCOMPARE(rectIn(form.get(), named(form.get(), "StatBar")), QRect(0, 681, 1000, 19));
        QCOMPARE(rectIn(form.get(), button(form.get(), "BoutTop")).topLeft(), QPoint(972, 4));
        QCOMPARE(rectIn(form.get(), button(form.get(), "BoutHelp")).topLeft(), QPoint(972, 370));

        button(form.get(), "BoutCode")->click();
        QCOMPARE(rectIn(form.get(), named(form.get(), "Panel8")), editor);
        QCOMPARE(named(form.get(), "Memo2")->size(), editor.size());
        button(form.get(), "BoutPreferences")->click();
        QCOMPARE(rectIn(form.get(), named(form.get(), "Panel9")), editor);
        QCOMPARE(named(form.get(), "PageControl1")->size(), editor.size());
        button(form.get(), "BoutImage")->click();
        QCOMPARE(rectIn(form.get(), named(form.get(), "Panel7")).topLeft(), QPoint(0, 359));
        button(form.get(), "BoutCarac")->click();
        QWidget* table = form->OverlayPanelWidget(zk::platform::OverlayPanel::CharacterTable);
        QCOMPARE(rectIn(form.get(), table).topLeft(), QPoint(120 + 228, 72 + 71));
        form->ShowError(QStringLiteral("Erreur"));
        QCOMPARE(zktest::errorBanner(*form)->pos(), QPoint(124 + 228, 156 + 142));

        // Back to the default size with the table and the banner open: where they always were.
        form->resize(544, 415);
        QTRY_COMPARE_WITH_TIMEOUT(form->size(), QSize(544, 415), zktest::kWindowSystemTimeoutMs);
        QCOMPARE(rectIn(form.get(), table).topLeft(), QPoint(120, 72));
        QCOMPARE(zktest::errorBanner(*form)->pos(), QPoint(124, 156));
        form->BoutErrorClick();
        form->FormEscapeKeyDown();
    }

    // The top toolbar is full at the default size: one more command goes behind its chevron
    // (which takes the last place), and comes out once the window is wider.
    void aCommandAddedToAFullToolbarHasItsPlace() {
        open();
        auto* strip =
            static_cast<zk::platform::ToolStrip*>(zktest::named<QWidget>(form.get(), "Panel2"));
        QVERIFY(strip->overflowButton()->isHidden());
        auto* extra = new QToolButton;
        extra->setObjectName(QStringLiteral("BoutNouvelle"));
        extra->setToolTip(QStringLiteral("Nouvelle commande"));
        strip->addButton(extra);
        QVERIFY(!strip->overflowButton()->isHidden());
        QCOMPARE(rectIn(form.get(), strip->overflowButton()).topLeft(), QPoint(484, 4));
        QCOMPARE(strip->overflowed(),
                 (QList<QToolButton*>{button(form.get(), "BoutNoBal"), extra}));
        form->resize(600, 415);
        QTRY_COMPARE_WITH_TIMEOUT(form->width(), 600, zktest::kWindowSystemTimeoutMs);
        QVERIFY(strip->overflowButton()->isHidden());
        QCOMPARE(rectIn(form.get(), extra).topLeft(), QPoint(508, 4));
        QVERIFY(extra->isVisible());
    }

    void theWindowIsNeverSmallerThanItsDefaultSize() {
        open();
        QCOMPARE(form->minimumSize(), kDefaultSize);
        form->resize(300, 200);
        QCOMPARE(form->size(), kDefaultSize);
    }

    // The window manager offers to resize and maximise the window, and maximised, the
    // editor and the preview take the screen's width beside the side toolbar.
    void theWindowManagerMaximisesTheWindow() {
        using namespace zktest::x11;
        open();
        const auto w = static_cast<xcb_window_t>(form->windowHandle()->winId());
        QTRY_VERIFY_WITH_TIMEOUT(
            atomList(w, "_NET_WM_ALLOWED_ACTIONS").contains(atom("_NET_WM_ACTION_MAXIMIZE_HORZ")),
            zktest::kWindowSystemTimeoutMs);
        QVERIFY(atomList(w, "_NET_WM_ALLOWED_ACTIONS").contains(atom("_NET_WM_ACTION_RESIZE")));
        // What the title bar's maximise button asks of the manager.
        sendClientMessage(rootWindow(),
                          XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                          w, "_NET_WM_STATE", 1 /* add */, atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
        sendClientMessage(rootWindow(),
                          XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                          w, "_NET_WM_STATE", 1 /* add */, atom("_NET_WM_STATE_MAXIMIZED_VERT"));
        const int screenWidth = form->screen()->availableGeometry().width();
        QTRY_VERIFY_WITH_TIMEOUT(form->isMaximized() &&
                                     form->frameGeometry().width() == screenWidth,
                                 zktest::kWindowSystemTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(zktest::editor(*form)->width(), form->width() - 32,
                                  zktest::kWindowSystemTimeoutMs);
        QCOMPARE(named(form.get(), "WebBHolder")->width(), form->width() - 32);
    }

    // The size, the maximised state and the line between the editor and the preview come
    // back at the next start; a maximised window keeps the size it comes back to.
    void theWindowsShapeComesBackAtTheNextStart() {
        open();
        form->resize(900, 600);
        QTRY_COMPARE_WITH_TIMEOUT(form->size(), QSize(900, 600), zktest::kWindowSystemTimeoutMs);
        auto* splitter = form->findChild<QSplitter*>(QStringLiteral("Splitter1"));
        QCOMPARE(splitter->sizes(), (QList<int>{273, 272}));
        dragSplitter(splitter, -100);
        QCOMPARE(splitter->sizes(), (QList<int>{173, 372}));
        closeWindow();
        QFile optionsFile(folder->optionsPath());
        QVERIFY(optionsFile.open(QIODevice::ReadOnly));
        const QByteArray written = optionsFile.readAll();
        QVERIFY2(written.contains("WindowWidth=900\r\nWindowHeight=600\r\nWindowMaximized=0\r\n"
                                  "EditorShare=317\r\n"),
                 written.constData());

        open();
        QTRY_COMPARE_WITH_TIMEOUT(form->size(), QSize(900, 600), zktest::kWindowSystemTimeoutMs);
        splitter = form->findChild<QSplitter*>(QStringLiteral("Splitter1"));
        QCOMPARE(splitter->sizes(), (QList<int>{173, 372}));
        // The share holds as the window grows.
        form->resize(900, 1000);
        QTRY_COMPARE_WITH_TIMEOUT(form->size(), QSize(900, 1000), zktest::kWindowSystemTimeoutMs);
        QCOMPARE(splitter->sizes(), (QList<int>{300, 645}));

        form->resize(900, 600);
        QTRY_COMPARE_WITH_TIMEOUT(form->size(), QSize(900, 600), zktest::kWindowSystemTimeoutMs);
        form->showMaximized();
        QTRY_VERIFY_WITH_TIMEOUT(form->isMaximized() && form->width() > 900,
                                 zktest::kWindowSystemTimeoutMs);
        closeWindow();
        open();
        QTRY_VERIFY_WITH_TIMEOUT(form->isMaximized() && form->width() > 900,
                                 zktest::kWindowSystemTimeoutMs);
        form->showNormal();
        QTRY_COMPARE_WITH_TIMEOUT(form->size(), QSize(900, 600), zktest::kWindowSystemTimeoutMs);

        // A window that ends before it was ever shown keeps being maximised.
        form->showMaximized();
        QTRY_VERIFY_WITH_TIMEOUT(form->isMaximized(), zktest::kWindowSystemTimeoutMs);
        closeWindow();
        form = zktest::openWindow(*folder, /*show=*/false);
        form->FormClose();
        form.reset();
        optionsFile.close();
        QVERIFY(optionsFile.open(QIODevice::ReadOnly));
        const QByteArray unshown = optionsFile.readAll();
        QVERIFY2(unshown.contains("WindowWidth=900\r\nWindowHeight=600\r\nWindowMaximized=1\r\n"),
                 unshown.constData());
    }
};

ZK_WINDOW_TEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
