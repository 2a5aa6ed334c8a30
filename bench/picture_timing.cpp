// How long "Copier comme image" takes in the real window (a measurement, not a test): from
// the command to the picture on the clipboard, for a 4,000-character text with the gradient
// on; the first drawing (which makes the hidden browser view) and the median and worst of
// the next ones. Run it under an X server (tests/window/window_session.sh):
//
//   zk_picture_timing APP_FOLDER [RUNS [PNG]]   (PNG: where to keep the last picture)
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "codegen/ui/code_output.h"
#include "platform/html_view.h"
#include "shell/main_window.h"

namespace {

// Presses "Copier comme image" and runs the event loop until the picture is on the clipboard
// or the command gives up; false when no picture was made.
bool copyAsImage(zk::ui::CodeOutput* part) {
    QEventLoop loop;
    bool made = false;
    QObject::connect(part, &zk::ui::CodeOutput::pictureDone, &loop, [&](bool ok) {
        made = ok;
        loop.quit();
    });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    part->CopiercommeImage1Click();
    loop.exec();
    return made;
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

// Whether an opaque pixel of the picture's bottom rows has one of colours (RRGGBB).
bool endsIn(const QImage& picture, int rows, const QStringList& colours) {
    for (int y = std::max(0, picture.height() - rows); y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qAlpha(p) == 255 &&
                colours.contains(
                    QStringLiteral("%1").arg(p & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper()))
                return true;
        }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    zk::platform::configureWebEngineForRoot();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s APP_FOLDER [RUNS [PNG]]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::max(2, std::atoi(argv[2])) : 11;
    TForm1 form(QString::fromLocal8Bit(argv[1]));
    form.show();
    form.Editor()->setPlainText(sampleText(4000));
    form.settings.fmt.GradientOn = 1;

    // What is measured: the text's length, and a colour for every letter.
    const QString typed = form.Editor()->toPlainText();
    const std::optional<std::string> code = form.codeOutput()->Generate();
    QStringList colours;
    const QRegularExpression colour(QStringLiteral("color=\"#([0-9A-F]{6})\""));
    for (const QRegularExpressionMatch& m :
         colour.globalMatch(QString::fromStdString(code.value_or(std::string()))))
        colours.append(m.captured(1));
    const auto letters =
        std::count_if(typed.cbegin(), typed.cend(), [](QChar c) { return !c.isSpace(); });
    if (typed.size() != 4000 || colours.size() < letters || colours.first() == colours.last()) {
        std::fprintf(stderr, "not the text measured: %lld characters, %lld letters, %lld colours\n",
                     static_cast<long long>(typed.size()), static_cast<long long>(letters),
                     static_cast<long long>(colours.size()));
        return 1;
    }

    std::vector<double> times;
    QImage picture;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        if (!copyAsImage(form.codeOutput())) {
            std::fprintf(stderr, "the picture was not made\n");
            return 1;
        }
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        picture =
            QImage::fromData(
                QApplication::clipboard()->mimeData()->data(QStringLiteral("image/png")), "PNG")
                .convertToFormat(QImage::Format_ARGB32);
    }
    // The whole page: the bottom of the picture has the colour of a letter of the last line.
    if (!endsIn(picture, 8, colours.mid(colours.size() - 80))) {
        std::fprintf(stderr, "the picture (%dx%d) does not end on the last line\n", picture.width(),
                     picture.height());
        return 1;
    }
    const QSize size = picture.size();
    if (argc > 3 && !picture.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "%s not written\n", argv[3]);
        return 1;
    }
    const double first = times.front();
    std::vector<double> rest(times.begin() + 1, times.end());
    std::sort(rest.begin(), rest.end());
    std::printf(
        "copy as an image, 4,000 characters (%lld letters, %lld colours, code %zu bytes) with the "
        "gradient, picture %dx%d: first %.0f ms; next %zu: median %.0f ms, worst %.0f ms\n",
        static_cast<long long>(letters), static_cast<long long>(colours.size()), code->size(),
        size.width(), size.height(), first, rest.size(), rest[rest.size() / 2], rest.back());
    return 0;
}
