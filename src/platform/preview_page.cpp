/*
 * Writes a preview page to its file and shows that file in a browser view. PreviewPage keeps the
 * path and a function that yields the view, which is called again on each show. write encodes the
 * page, replaces the file atomically and lets the host report a failure. showFragment first wraps
 * a body fragment into a page, then shows it only after the write succeeds.
 */
#include "platform/preview_page.h"

#include <QFile>
#include <QWebEngineView>

#include <utility>

#include "core/atomic_file.h"
#include "core/text.h"
#include "platform/html_view.h"
#include "platform/window_host.h"

namespace zk::platform {

QWebEngineView* makeBrowserView(WindowHost& host, QWidget* parent, const QString& name,
                                const QRect& geometry) {
    QWebEngineView* view = createHtmlView(parent);
    view->setObjectName(name);
    view->setGeometry(geometry);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    host.ShowNewBrowserView(view);
    return view;
}

std::string wrapFragment(std::string_view fragment) {
    std::string page = "<html><head></head><body>\r\n";
    page += fragment;
    page += "\r\n</body></html>\r\n";
    return page;
}

PreviewPage::PreviewPage(WindowHost& host, QString path, std::function<QWebEngineView*()> view)
    : host_(host), path_(std::move(path)), view_(std::move(view)) {}

bool PreviewPage::write(std::string_view page) {
    return reportWrite(
        host_,
        zk::writeFileAtomically(QFile::encodeName(path_).toStdString(), zk::encodeHtmlPage(page)),
        path_);
}

bool PreviewPage::writeFragment(std::string_view fragment) {
    return write(wrapFragment(fragment));
}

void PreviewPage::show() {
    showFile(view_(), path_);
}

bool PreviewPage::showFragment(std::string_view fragment) {
    if (!writeFragment(fragment))
        return false;
    // Reached only after a good write, so a failed one leaves the view on its earlier content.
    show();
    return true;
}

} // namespace zk::platform
