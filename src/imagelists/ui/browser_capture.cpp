/*
 * Runs one request for a browser's page list over a loopback TCP socket, driven by the event loop.
 * start() makes the socket, wires its signals and arms a single-shot timer. onConnected sends an
 * HTTP GET for /json/list, and onReadyRead gathers bytes until browserAnswerFrom sees a whole
 * answer. The close of the link or the timer ends it with what has come. finish() stops the timer,
 * drops the socket, clears the buffer and emits finished; a null socket_ makes every later handler
 * and finish do nothing.
 */
#include "imagelists/ui/browser_capture.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>

namespace zk::platform {

namespace {

std::string_view viewOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

BrowserReply replyOf(const zk::BrowserAnswerText& answer) {
    return {QString::fromStdString(answer.text), answer.answer};
}

} // namespace

quint16 browserDebuggingPort() {
    bool ok = false;
    // Anything that is not a number from 1 to 65535 gives the default: "0", "70000" or "abc" all
    // give 9222, while " 9333 " gives 9333 once trimmed.
    const uint port = qEnvironmentVariable("ZELKOHTML_BROWSER_PORT").trimmed().toUInt(&ok);
    if (ok && port >= 1 && port <= 65535)
        return static_cast<quint16>(port);
    return kDefaultBrowserPort;
}

QString windowInfoFromTargetList(const QByteArray& json) {
    return QString::fromStdString(
        zk::windowInfoFromTargetList(viewOf(json)).value_or(std::string()));
}

BrowserWindowInfoRequest::BrowserWindowInfoRequest(QObject* parent)
    : QObject(parent), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { finish({{}, BrowserAnswer::TimedOut}); });
}

BrowserWindowInfoRequest::~BrowserWindowInfoRequest() {
    // The socket is unhooked before the abort, so nothing it emits now reaches finish() and no
    // reply is sent from a dying object.
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
}

bool BrowserWindowInfoRequest::start(quint16 port, int timeoutMs) {
    if (pending_)
        return false;
    pending_ = true;
    port_ = port;
    data_.clear();
    socket_ = new QTcpSocket(this);
    socket_->setProxy(QNetworkProxy::NoProxy);
    connect(socket_, &QTcpSocket::connected, this, &BrowserWindowInfoRequest::onConnected);
    connect(socket_, &QTcpSocket::readyRead, this, &BrowserWindowInfoRequest::onReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &BrowserWindowInfoRequest::onClosed);
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // A link that was up and is now closed may still hold a whole answer.
        if (error == QAbstractSocket::RemoteHostClosedError)
            onClosed();
        else if (socket_ && socket_->state() != QAbstractSocket::ConnectedState)
            finish({{}, BrowserAnswer::NoBrowser});
    });
    // A negative timeout becomes 0, so the timer fires on a later turn of the event loop.
    timer_->start(std::max(timeoutMs, 0));
    starting_ = true;
    // A failure reported during this call reaches finish() with starting_ set, so finished() is
    // queued rather than emitted before start() returns.
    socket_->connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    starting_ = false;
    return true;
}

void BrowserWindowInfoRequest::onConnected() {
    if (!socket_)
        return;
    socket_->write("GET /json/list HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port_) +
                   "\r\nAccept: application/json\r\nConnection: close\r\n\r\n");
}

void BrowserWindowInfoRequest::onReadyRead() {
    if (!socket_)
        return;
    data_ += socket_->readAll();
    // Not final: an answer still cut short yields nothing, and the next read adds to data_.
    if (const std::optional<zk::BrowserAnswerText> answer =
            zk::browserAnswerFrom(viewOf(data_), false))
        finish(replyOf(*answer));
}

void BrowserWindowInfoRequest::onClosed() {
    if (!socket_)
        return;
    data_ += socket_->readAll();
    // Read out to its end: a body without a length ends here, a cut one is no answer.
    finish(replyOf(*zk::browserAnswerFrom(viewOf(data_), true)));
}

void BrowserWindowInfoRequest::finish(BrowserReply reply) {
    if (!socket_)
        return;
    // socket_ is nulled first, so signals that abort() or the timer may still send find the guards
    // and end nothing twice.
    QTcpSocket* socket = std::exchange(socket_, nullptr);
    timer_->stop();
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    data_.clear();
    if (!starting_) {
        pending_ = false;
        emit finished(reply);
        return;
    }
    // The link failed inside start(): heard on the event loop's next turn.
    QMetaObject::invokeMethod(
        this,
        [this, reply = std::move(reply)] {
            pending_ = false;
            emit finished(reply);
        },
        Qt::QueuedConnection);
}

} // namespace zk::platform
