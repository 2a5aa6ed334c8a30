// How long "Copier comme image" takes in the real window (a measurement, not a test): from
// the command to the picture on the clipboard, for a 4,000-character text with the gradient
// on; the first drawing (which makes the hidden browser view) and the median and worst of
// the next ones. Run it under an X server (tests/window/window_session.sh):
//
//   zk_picture_timing APP_FOLDER [RUNS]
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "code_output.h"
#include "html_view.h"
#include "main_window.h"

namespace {

// Runs the event loop until done() holds; false after timeoutMs.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 120000) {
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(50);
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// A text of n characters: French words, a line break now and then.
QString sampleText(int n) {
    const QStringList words = {QStringLiteral("Bonjour"), QStringLiteral("tout"),
                               QStringLiteral("le"),      QStringLiteral("monde"),
                               QStringLiteral("voici"),   QStringLiteral("un"),
                               QStringLiteral("texte"),   QStringLiteral("dégradé")};
    QString text;
    for (int i = 0; text.size() < n; ++i)
        text += words.at(i % words.size()) +
                (i % 12 == 11 ? QStringLiteral("\n") : QStringLiteral(" "));
    text.truncate(n);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    zk::platform::configureWebEngineForRoot();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s APP_FOLDER [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::max(2, std::atoi(argv[2])) : 11;
    TForm1 form(QString::fromLocal8Bit(argv[1]));
    form.show();
    form.Memo1->setPlainText(sampleText(4000));
    form.settings.fmt.GradientOn = 1;

    std::vector<double> times;
    QSize size;
    for (int i = 0; i < runs; ++i) {
        bool done = false;
        bool ok = false;
        const auto connection =
            QObject::connect(form.codeOutput(), &zk::ui::CodeOutput::pictureDone,
                             [&](bool made) { done = true, ok = made; });
        QElapsedTimer clock;
        clock.start();
        form.codeOutput()->CopiercommeImage1Click();
        if (!waitFor([&] { return done; }) || !ok) {
            std::fprintf(stderr, "the picture was not made\n");
            return 1;
        }
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        QObject::disconnect(connection);
        size = QImage::fromData(
                   QApplication::clipboard()->mimeData()->data(QStringLiteral("image/png")), "PNG")
                   .size();
    }
    const double first = times.front();
    std::vector<double> rest(times.begin() + 1, times.end());
    std::sort(rest.begin(), rest.end());
    std::printf(
        "copy as an image, 4,000 characters with the gradient, picture %dx%d: first %.0f ms; "
        "next %zu: median %.0f ms, worst %.0f ms\n",
        size.width(), size.height(), first, rest.size(), rest[rest.size() / 2], rest.back());
    return 0;
}
