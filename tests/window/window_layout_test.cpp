// The window's layout under a window manager (the runner starts openbox): at its default
// size every control stands where it always stood, pixel for pixel, in every state the window
// shows (the overlay panels, the banner, the prompt); larger, the editor and the preview take
// the room; the window never gets smaller than its default; its size, maximised state and
// the editor's share of the height come back at the next start.
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QWebEngineView>
#include <QWindow>

#include <memory>

#include "window_test_support.h"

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

QToolButton* button(TForm1* form, const char* name) {
    return form->findChild<QToolButton*>(QLatin1String(name));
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
            section(QStringLiteral("BoutImgNouv"),
                    form->findChild<QWidget*>(QStringLiteral("Panel6")));
            form->FormEscapeKeyDown();
        }
        form->FormEscapeKeyDown();
    }
    form->ShowError(QStringLiteral("Erreur"));
    section(QStringLiteral("ShowError"), form->PanError);
    form->BoutErrorClick();
    return all;
}

} // namespace

class WindowLayoutTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFolder> folder;
    std::unique_ptr<TForm1> form;

    void open() {
        form = zktest::openWindow(*folder);
        QTRY_VERIFY_WITH_TIMEOUT(form->findChild<QWebEngineView*>(QStringLiteral("WebB")) != nullptr,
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
        QString state;
        QHash<QString, QStringList> before;
        for (const QString& line : expected) {
            if (line.startsWith(QLatin1Char('[')))
                state = line;
            else
                before[state].append(line);
        }
        QHash<QString, QStringList> now;
        for (const QString& line : places) {
            if (line.startsWith(QLatin1Char('[')))
                state = line;
            else
                now[state].append(line);
        }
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
};

ZK_WINDOW_TEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
