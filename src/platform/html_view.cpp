#include "platform/html_view.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <unistd.h>

#include "core/ordinary_file.h"
#include "core/text.h"

namespace zk::platform {

namespace {

// setContent() travels as a percent-encoded data: URL, which the engine refuses beyond
// 2 MB; a margin covers the URL's prefix.
constexpr qsizetype maxDataUrlBytes = 2 * 1024 * 1024 - 1024;
constexpr qint64 maxReadBytes = maxDataUrlBytes;

bool isHtmlFile(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("html") || suffix == QLatin1String("htm") ||
           suffix == QLatin1String("shtml");
}

// A page that names its own encoding (byte order mark, meta charset, XML declaration)
// is left to the engine.
bool declaresEncoding(const std::string& file) {
    const QByteArray bytes = QByteArray::fromRawData(file.data(), qsizetype(file.size()));
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
        bytes.startsWith("\xFE\xFF") || bytes.trimmed().startsWith("<?xml"))
        return true;
    static const QRegularExpression meta(QStringLiteral("<meta[^>]*charset"),
                                         QRegularExpression::CaseInsensitiveOption);
    return meta.match(QString::fromLatin1(bytes)).hasMatch();
}

// The engine ignores the old <bgsound> element; this plays each one with an audio object
// kept out of the page, so that the page itself stays as written. loop "-1" or "infinite"
// repeats for ever, a number n plays n times, anything else once.
const char bgsoundScript[] = R"(
(function () {
    if (window.zelkoSounds)
        return;
    const sounds = window.zelkoSounds = [];
    for (const element of document.getElementsByTagName('bgsound')) {
        const source = element.getAttribute('src');
        if (!source)
            continue;
        const audio = new Audio(new URL(source, document.baseURI).href);
        const loop = (element.getAttribute('loop') || '').trim().toLowerCase();
        let remaining = parseInt(loop, 10);
        audio.loop = loop === '-1' || loop === 'infinite';
        if (!audio.loop && remaining > 1) {
            audio.addEventListener('ended', () => {
                if (--remaining > 0)
                    audio.play().catch(() => {});
            });
        }
        sounds.push(audio);
        audio.play().catch(() => {});
    }
})();
)";

// Plug-in elements (<object>, <embed>) and frames that carry their own page (srcdoc) are
// replaced by an empty comment as soon as they enter the document, before the engine loads
// or draws them: the engine would show an <object>'s web page as a frame, and a srcdoc page
// would take the page's own origin. A comment keeps the place of the node, so that the
// live preview's changes, which name nodes by their index, still find the others. Run at
// the creation of every document, in every frame, through the program's own world, and
// again once the page has loaded in case the engine did not inject it.
const char blockerScript[] = R"(
(function () {
    if (window.zkBlocker)
        return;
    window.zkBlocker = true;
    const blocked = 'object, embed, iframe[srcdoc]';
    const neutralize = (element) => {
        if (element.parentNode)
            element.parentNode.replaceChild(document.createComment(''), element);
    };
    const sweep = (node) => {
        if (node.nodeType !== Node.ELEMENT_NODE)
            return;
        if (node.matches(blocked)) {
            neutralize(node);
            return;
        }
        for (const element of node.querySelectorAll(blocked))
            neutralize(element);
    };
    new MutationObserver((records) => {
        for (const record of records) {
            if (record.type === 'attributes')
                sweep(record.target);
            else
                record.addedNodes.forEach(sweep);
        }
    }).observe(document, {childList: true, subtree: true, attributes: true,
                          attributeFilter: ['srcdoc']});
    if (document.documentElement)
        sweep(document.documentElement);
})();
)";

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Only the program moves a view to another page: a link, a form, a refresh or any other
// move of the page's own leads nowhere. A frame of the page may show a web page, never a
// local file.
bool allowedNavigation(const QWebEngineNavigationRequest& request) {
    using Request = QWebEngineNavigationRequest;
    if (request.isMainFrame())
        return request.navigationType() == Request::TypedNavigation ||
               request.navigationType() == Request::ReloadNavigation;
    return request.navigationType() == Request::OtherNavigation && isWebAddress(request.url());
}

// What a page may load: its pictures, sounds and style, from the disk or the web, and web
// pages in its frames; nothing else (scripts, script requests, sockets, prefetches, pings,
// plug-in content, web fonts). Its text is drawn in the system's fonts: a font loaded only
// for the letters typed (one font per letter, through unicode-range) would tell a listener
// every letter typed in the preview.
bool allowedRequest(QWebEngineUrlRequestInfo::ResourceType type, const QUrl& url) {
    using Info = QWebEngineUrlRequestInfo;
    switch (type) {
    case Info::ResourceTypeMainFrame: // the program's own load, past allowedNavigation
    case Info::ResourceTypeImage:
    case Info::ResourceTypeMedia:
    case Info::ResourceTypeStylesheet:
        return true;
    case Info::ResourceTypeSubFrame:
        return isWebAddress(url);
    default:
        return false;
    }
}

class PageRequestFilter final : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (!allowedRequest(info.resourceType(), info.requestUrl()))
            info.block(true);
    }
};

} // namespace

void configureWebEngineForRoot() {
    // The engine's sandbox refuses to run as root; for other users it stays on.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The three views show local pages only; one renderer process serves them all (about
    // 12 MB less with all three open). Flags the user set are left alone.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--renderer-process-limit=1");
}

QWebEngineView* createHtmlView(QWidget* parent) {
    auto* view = new QWebEngineView(parent);
    auto* page = new QWebEnginePage(view);
    page->setUrlRequestInterceptor(new PageRequestFilter(page));
    QObject::connect(page, &QWebEnginePage::navigationRequested, page,
                     [](QWebEngineNavigationRequest& request) {
                         if (!allowedNavigation(request))
                             request.reject();
                     });
    QWebEngineScript blocker;
    blocker.setName(QStringLiteral("zk-blocker"));
    blocker.setSourceCode(QString::fromUtf8(blockerScript));
    blocker.setInjectionPoint(QWebEngineScript::DocumentCreation);
    blocker.setWorldId(QWebEngineScript::ApplicationWorld);
    blocker.setRunsOnSubFrames(true);
    page->scripts().insert(blocker);
    view->setPage(page);
    QWebEngineSettings* settings = page->settings();
    settings->setDefaultTextEncoding(QStringLiteral("windows-1252"));
    // Pages come from others (a file the user opens, addresses from lists and captures):
    // their scripts never run. The program's own scripts run in a world of their own.
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    // The engine's switch for local files would refuse a local page its own pictures too;
    // the request filter above keeps local files to pictures, sounds and style instead.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    // A local page shows the web pictures it names (the engine refuses them otherwise).
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    // A page's background sound plays when the page shows, without a click.
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    // Run once each page has loaded: the engine's user scripts are not reliably injected
    // into every page that setContent() shows.
    QObject::connect(view, &QWebEngineView::loadFinished, view, [view](bool ok) {
        if (ok)
            view->page()->runJavaScript(QString::fromUtf8(blockerScript) +
                                            QString::fromUtf8(bgsoundScript),
                                        QWebEngineScript::ApplicationWorld);
    });
    return view;
}

bool showFile(QWebEngineView* view, const QString& path) {
    if (!view)
        return false;
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    // The engine guesses the encoding of a page that does not declare one, and short
    // accented texts are then often taken for Cyrillic or Mac Roman. Such a page is read
    // here, through the bounded reader, and handed over with its encoding named; its own
    // address stays the base, so its local pictures and sounds still load.
    const zk::ReadResult read = zk::readOrdinaryFile(
        QFile::encodeName(path).toStdString(), isHtmlFile(path) ? std::size_t(maxReadBytes) : 0);
    if (read.status != zk::ReadStatus::Ok && read.status != zk::ReadStatus::TooBig)
        return false; // missing, a pipe, a device: nothing the engine should wait on
    if (read.ok() && isHtmlFile(path) && !declaresEncoding(read.bytes)) {
        const QByteArray content = QByteArray::fromStdString(zk::decodeTextFile(read.bytes));
        if (content.toPercentEncoding().size() <= maxDataUrlBytes) {
            view->page()->setContent(content, QStringLiteral("text/html;charset=UTF-8"), url);
            return true;
        }
    }
    // Pictures, pages that declare their encoding and very large pages: an ordinary file
    // the engine reads itself, afresh each time (local files are not cached).
    view->load(url);
    return true;
}

} // namespace zk::platform
