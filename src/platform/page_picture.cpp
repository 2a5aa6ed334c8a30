#include "platform/page_picture.h"

#include <QBuffer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <algorithm>

#include "platform/html_view.h"

namespace zk::platform {

namespace {
// How often the view's drawing is looked at, and how many looks it gets before the engine
// is taken to have failed.
constexpr int kLookMs = 20;
constexpr int kMaxLooks = 1000;
// The tallest and the widest page drawn, in pixels of the page: a picture, not a poster.
// Past them the page is cut: a drawing the engine cannot hold would fail only after minutes
// and gigabytes, or crash it.
constexpr int kMaxHeight = PagePicture::kMaxSide;
constexpr int kMaxWidth = PagePicture::kMaxSide;

// The room the page's content takes, and whether the page paints a background of its own.
// A picture has no scroll bar, not even where it cuts the page: the page is laid out without.
const char kMeasure[] = R"((function () {
    var d = document.documentElement, b = document.body;
    d.style.setProperty('overflow', 'hidden', 'important');
    function own(e) {
        if (!e) return false;
        var s = getComputedStyle(e);
        return s.backgroundImage !== 'none' || s.backgroundColor !== 'rgba(0, 0, 0, 0)';
    }
    return [d.scrollWidth, Math.max(d.scrollHeight, b ? b.scrollHeight : 0), own(d) || own(b)];
})())";

// Once the page has the size asked for (%1 x %2 pixels of the page), a cover of one colour
// over all of it, a colour the page's own background is not; the colour, or nothing while the
// page has its old size. The engine may show drawings of the page at its old size for a while
// after the view is resized, and no script can tell when it stops; the first drawing that
// shows the cover in every corner of the view is the page at its new size, and so is every
// later one.
const char kMark[] = R"((function (w, h) {
    if (Math.abs(window.innerWidth - w) > 1 || Math.abs(window.innerHeight - h) > 1)
        return [];
    var d = document.documentElement, b = document.body;
    var taken = [getComputedStyle(d).backgroundColor, b ? getComputedStyle(b).backgroundColor : ''];
    var colour = [[1, 254, 3], [254, 1, 3]].filter(function (c) {
        return taken.indexOf('rgb(' + c.join(', ') + ')') < 0;
    })[0];
    var cover = document.createElement('div');
    cover.style.cssText = 'position:fixed;left:0;top:0;right:0;bottom:0;margin:0;padding:0;' +
        'border:0;z-index:2147483647;background:rgb(' + colour.join(',') + ')';
    d.appendChild(cover);
    window.zkPictureCover = cover;
    return colour;
})(%1, %2))";

const char kUnmark[] = R"((function () {
    if (window.zkPictureCover)
        window.zkPictureCover.remove();
    window.zkPictureCover = null;
})())";

bool oneColour(const QImage& image) {
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(line, line + image.width(), [first](QRgb p) { return p != first; }))
            return false;
    }
    return true;
}
} // namespace

QImage pictureOverNoBackground(const QImage& overWhite, const QImage& overBlack) {
    const QImage white = overWhite.convertToFormat(QImage::Format_ARGB32);
    const QImage black = overBlack.convertToFormat(QImage::Format_ARGB32);
    if (white.size() != black.size())
        return {};
    QImage out(white.size(), QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        const auto* w = reinterpret_cast<const QRgb*>(white.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(black.constScanLine(y));
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // What shows of the background is what the page lets through.
            const int through =
                std::clamp(std::max({qRed(w[x]) - qRed(b[x]), qGreen(w[x]) - qGreen(b[x]),
                                     qBlue(w[x]) - qBlue(b[x])}),
                           0, 255);
            const int alpha = 255 - through;
            if (alpha == 0) {
                o[x] = qRgba(0, 0, 0, 0);
                continue;
            }
            const auto unmix = [alpha](int c) {
                return std::min(255, (c * 255 + alpha / 2) / alpha);
            };
            o[x] = qRgba(unmix(qRed(b[x])), unmix(qGreen(b[x])), unmix(qBlue(b[x])), alpha);
        }
    }
    return out;
}

QByteArray pngOf(const QImage& picture) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

QImage croppedToContent(const QImage& picture) {
    if (picture.isNull())
        return {};
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb corner = image.pixel(0, 0);
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == corner)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    return image.copy(left, top, right - left + 1, bottom - top + 1);
}

PagePicture::PagePicture(QWidget* window, QObject* parent) : QObject(parent), window_(window) {
    poll_.setInterval(kLookMs);
    connect(&poll_, &QTimer::timeout, this, &PagePicture::look);
}

PagePicture::~PagePicture() {
    delete view_; // a child of the window, which may outlive this
}

void PagePicture::resizeView(int width, int height) {
    view_->resize(width, height);
    // Above and left of the window's corner: drawn by the engine, shown nowhere.
    view_->move(-width - 1, -height - 1);
    view_->lower();
}

bool PagePicture::draw(const QString& path, int width, qreal scale) {
    if (busy() || !window_)
        return false;
    if (!view_) {
        view_ = createHtmlView(window_);
        view_->setObjectName(QStringLiteral("PictureView"));
        view_->page()->setAudioMuted(true);
        view_->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Disabled, neither it nor the engine's widget inside it takes the keyboard.
        view_->setEnabled(false);
        view_->setFocusPolicy(Qt::NoFocus);
        connect(view_, &QWebEngineView::loadFinished, this, &PagePicture::loaded);
        resizeView(1, 1);
        view_->show();
    }
    // The view's own pixel ratio is the screen's: the page is zoomed for the rest.
    zoom_ = scale / view_->devicePixelRatioF();
    width_ = width;
    cut_ = false;
    ++drawing_;
    asking_ = false;
    stage_ = Stage::Loading;
    view_->setZoomFactor(zoom_);
    resizeView(qCeil(width * zoom_), qCeil(200 * zoom_));
    view_->page()->setBackgroundColor(Qt::white);
    showFile(view_, path);
    return true;
}

void PagePicture::loaded(bool ok) {
    if (stage_ != Stage::Loading)
        return;
    if (!ok) {
        finish({});
        return;
    }
    stage_ = Stage::Sizing;
    view_->page()->runJavaScript(
        QString::fromLatin1(kMeasure), QWebEngineScript::ApplicationWorld,
        [self = QPointer<PagePicture>(this), drawing = drawing_](const QVariant& answer) {
            if (self && self->drawing_ == drawing)
                self->sized(answer);
        });
}

void PagePicture::sized(const QVariant& answer) {
    if (stage_ != Stage::Sizing)
        return;
    const QVariantList room = answer.toList();
    if (room.size() != 3) {
        finish({});
        return;
    }
    const int contentWidth = std::max(width_, room.at(0).toInt());
    const int width = std::min(contentWidth, kMaxWidth);
    // A pixel more than the content, which the page measures in whole pixels.
    const int height = std::clamp(room.at(1).toInt() + 1, 16, kMaxHeight);
    cut_ = contentWidth > kMaxWidth || room.at(1).toInt() + 1 > kMaxHeight;
    ownBackground_ = room.at(2).toBool();
    pageSize_ = QSize(width, height);
    resizeView(qCeil(width * zoom_), qCeil(height * zoom_));
    stage_ = Stage::Resizing;
    looks_ = 0;
    previous_ = QImage();
    askMark();
    poll_.start();
}

void PagePicture::askMark() {
    if (asking_)
        return;
    asking_ = true;
    view_->page()->runJavaScript(
        QString::fromLatin1(kMark).arg(pageSize_.width()).arg(pageSize_.height()),
        QWebEngineScript::ApplicationWorld,
        [self = QPointer<PagePicture>(this), drawing = drawing_](const QVariant& answer) {
            if (self && self->drawing_ == drawing)
                self->marked(answer);
        });
}

void PagePicture::marked(const QVariant& answer) {
    asking_ = false;
    const QVariantList colour = answer.toList();
    // Not yet of its new size: the next look asks again.
    if (stage_ != Stage::Resizing || colour.size() != 3)
        return;
    mark_ = qRgb(colour.at(0).toInt(), colour.at(1).toInt(), colour.at(2).toInt());
    stage_ = Stage::Marked;
}

void PagePicture::look() {
    if (++looks_ > kMaxLooks) {
        finish({});
        return;
    }
    if (stage_ == Stage::Resizing) {
        askMark();
        return;
    }
    const QImage now = view_->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage before = std::exchange(previous_, now);
    const QSize expected = view_->size() * view_->devicePixelRatioF();
    if (now.isNull() || now.size() != expected)
        return;
    const int right = now.width() - 1, bottom = now.height() - 1;
    const bool covered = now.pixel(0, 0) == mark_ && now.pixel(right, 0) == mark_ &&
                         now.pixel(0, bottom) == mark_ && now.pixel(right, bottom) == mark_;
    if (stage_ == Stage::Marked) {
        if (!covered)
            return;
        view_->page()->runJavaScript(QString::fromLatin1(kUnmark),
                                     QWebEngineScript::ApplicationWorld);
        stage_ = Stage::OverWhite;
        previous_ = QImage();
        return;
    }
    // A drawing of the page as it is now: uncovered, over the background asked for, the same
    // from one look to the next.
    if (covered || now != before)
        return;
    if (stage_ == Stage::OverWhite) {
        if (oneColour(now) || (!ownBackground_ && now.pixel(0, 0) != qRgb(255, 255, 255)))
            return;
        if (ownBackground_) {
            finish(croppedToContent(now));
            return;
        }
        overWhite_ = now;
        stage_ = Stage::OverBlack;
        previous_ = QImage();
        view_->page()->setBackgroundColor(Qt::black);
        return;
    }
    if (now.pixel(0, 0) != qRgb(0, 0, 0))
        return;
    finish(croppedToContent(pictureOverNoBackground(overWhite_, now)));
}

void PagePicture::finish(const QImage& picture) {
    poll_.stop();
    stage_ = Stage::Idle;
    asking_ = false;
    overWhite_ = QImage();
    previous_ = QImage();
    emit drawn(picture);
}

} // namespace zk::platform
