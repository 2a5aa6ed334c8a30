// The capture of the browser's address: the reply made from the browser's list of pages,
// the request over the loopback interface against small servers of the test's own and a
// real headless Chromium, and the capture command of the window.
#include <QAction>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "imagelists/ui/browser_capture.h"
#include "imagelists/ui/image_list_panel.h"
#include "platform/clipboard.h"
#include "platform/sounds.h"
#include "window_test_support.h"

using zk::platform::BrowserAnswer;
using zktest::AppFolder;

namespace {

// A port on which nothing listens (a moment ago something did, and let it go).
quint16 freePort() {
    // Port 0 asks the system for any free port; serverPort gives the number it chose, read before
    // close lets it go, so the caller gets a port that nothing holds.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Answers one connection with a fixed response on a thread of its own, then closes it
// (or keeps it open until destroyed).
class CannedServer final {
public:
    // Builds a listening loopback socket, learns its port, and only then starts the thread, so
    // serve always finds fd_ listening and port_ already set.
    explicit CannedServer(QByteArray response, bool keepOpen = false)
        : response_(std::move(response)), keepOpen_(keepOpen) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroing the whole structure leaves sin_port at 0, so bind takes whatever free port the
        // system gives.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 1);
        // getsockname writes the bound address back into addr, which is how the port chosen by the
        // system is learned; ntohs turns it from network to host byte order.
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last: serve uses fd_ at once, and thread_ is also the last field, so every other
        // field is set before it runs.
        thread_ = std::thread([this] { serve(); });
    }
    // done_ is set first so that a serve held open by keepOpen_ stops polling; shutdown lets an
    // accept that no client reached return with an error, so join does not wait for a connection
    // that never comes; fd_ is closed only after the thread no longer uses it.
    ~CannedServer() {
        done_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    // The port the system chose, for the request under test to connect to.
    quint16 port() const { return port_; }
    // What serve read before it wrote the response; the test looks at it only after ask has its
    // reply, so the reading is done by then.
    QByteArray request() const { return request_; }

private:
    // Serves exactly one connection: reads until the headers end, or until the client closes or
    // errs, then writes the whole response in one call and closes. An empty response closes the
    // connection with nothing written, the "closed at once" case.
    void serve() {
        // The peer's address is not needed, so none is asked for.
        const int client = ::accept(fd_, nullptr, nullptr);
        if (client < 0)
            return;
        char buf[4096];
        // A request is taken as whole once its headers end; a GET carries no body, so nothing
        // after the blank line is awaited.
        while (!request_.contains("\r\n\r\n")) {
            const ssize_t n = ::read(client, buf, sizeof buf);
            if (n <= 0)
                break;
            request_.append(buf, n);
        }
        [[maybe_unused]] const ssize_t sent =
            ::write(client, response_.constData(), static_cast<size_t>(response_.size()));
        // With keepOpen_ the connection stays open until the destructor sets done_, polled every
        // 10 ms, so the client can judge the reply only by its Content-Length or its chunks, never
        // by the close.
        while (keepOpen_ && !done_)
            ::usleep(10000);
        ::close(client);
    }

    QByteArray response_;
    bool keepOpen_ = false;
    int fd_ = -1;
    quint16 port_ = 0;
    QByteArray request_;
    // Atomic because the test's thread writes it in the destructor while the server thread reads
    // it in its loop.
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// A 200 reply whose Content-Length is the body's size in bytes; ok("[]") gives "Content-Length:2"
// followed by the blank line and "[]".
QByteArray ok(const QByteArray& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=UTF-8\r\nContent-Length:" +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Three targets, the first not a page; the "first page" case expects the second entry's address
// and title, so the reply comes from the first entry of type page, not the first entry.
const QByteArray kTargets =
    R"([{"type":"browser_ui","url":"chrome://omnibox/","title":"Omnibox"},)"
    R"({"type":"page","url":"http://img.example/a.gif","title":"Une image, en effet"},)"
    R"({"type":"page","url":"http://other/","title":"Autre"}])";

// Sets a variable of the environment for the life of the object.
class ScopedEnv final {
public:
    // Remembers both whether the variable was set and its value, so the destructor can remove a
    // variable that was unset before instead of leaving it set to an empty value.
    ScopedEnv(const char* name, const QByteArray& value) : name_(name) {
        had_ = qEnvironmentVariableIsSet(name);
        old_ = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; every use here passes a
    // string literal.
    const char* name_ = nullptr;
    bool had_ = false;
    QByteArray old_;
};

// One request, waited for on the event loop.
zk::platform::BrowserReply ask(quint16 port, int timeoutMs) {
    // The request lives only in this call; the spy counts its finished signals. The 60 s wait is
    // far longer than any timeoutMs used, so the request's own time-out ends it. A failed start,
    // silence or more than one signal gives BadReply with a text no case expects, so the test
    // fails plainly.
    zk::platform::BrowserWindowInfoRequest request;
    QSignalSpy finished(&request, &zk::platform::BrowserWindowInfoRequest::finished);
    if (!request.start(port, timeoutMs) || !finished.wait(60000) || finished.size() != 1)
        return {QStringLiteral("no answer heard"), BrowserAnswer::BadReply};
    // First emission, first argument: the BrowserReply that finished carried, taken back out of
    // the QVariant the spy stored, which the metatype declaration below makes possible.
    return finished.at(0).at(0).value<zk::platform::BrowserReply>();
}

// A server on the test's own thread, so that it hears a request only while the window's
// event loop runs. It answers when the test tells it to, piece by piece, or at once with
// a canned response.
class ScriptedServer final {
public:
    // Runs on the test's own thread, so it accepts and reads only while events are processed. Each
    // readyRead adds to that client's request; with a canned response set, the client is answered
    // once its headers are whole, and answered_ keeps later bytes from answering it twice.
    ScriptedServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // One newConnection signal may stand for several waiting connections, so all are
            // taken.
            while (QTcpSocket* client = server_.nextPendingConnection()) {
                clients_.append(client);
                QObject::connect(client, &QTcpSocket::readyRead, [this, client] {
                    requests_[client] += client->readAll();
                    // A null canned_ means answerAtOnce was never called; the test then answers by
                    // hand with send.
                    if (!canned_.isNull() && requests_[client].contains("\r\n\r\n") &&
                        !answered_.contains(client)) {
                        answered_.append(client);
                        client->write(canned_);       // written as the loop turns
                        client->disconnectFromHost(); // once it is written
                    }
                });
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }
    // Answered with response as soon as a request is whole.
    void answerAtOnce(const QByteArray& response) { canned_ = response; }
    // Every connection accepted so far; the tests use it to show that a second press made no
    // second request.
    int connections() const { return static_cast<int>(clients_.size()); }
    // Whether the first connection's request has come in whole.
    bool heardRequest() const {
        return !clients_.isEmpty() && requests_.value(clients_[0]).contains("\r\n\r\n");
    }
    // value(0) yields nullptr while nobody has connected.
    QTcpSocket* first() const { return clients_.value(0); }
    // Writes a piece and waits until the system has taken it.
    static void send(QTcpSocket* client, const QByteArray& bytes) {
        // waitForBytesWritten blocks this thread up to 10 s per round; the loop ends once
        // everything has been handed to the system or a wait fails, so a piece is really sent
        // before the test looks at the capture's state.
        client->write(bytes);
        while (client->bytesToWrite() > 0 && client->waitForBytesWritten(10000)) {
        }
    }

private:
    QTcpServer server_;
    QList<QTcpSocket*> clients_; // children of the server
    QHash<QTcpSocket*, QByteArray> requests_;
    // Clients already given the canned response.
    QList<QTcpSocket*> answered_;
    // Null until answerAtOnce; a null value leaves every answer to send.
    QByteArray canned_;
};

// Compared byte for byte with the list file later, to show that a capture alone never writes the
// list.
const QByteArray kListBytes = "http://img.example/1.gif\r\n";

// The list "images" with one entry, kListBytes.
bool putList(const AppFolder& folder) {
    // True only if the file opened and every byte of kListBytes was written.
    QFile list(folder.file(QStringLiteral("Data/Listes/images.lst")));
    return list.open(QIODevice::WriteOnly) && list.write(kListBytes) == kListBytes.size();
}

// The list's entry selected, its address the one "Insérer" uses until a capture replaces it.
void selectTheEntry(TForm1* form) {
    // The row is set, then the panel's click handler runs as a click would run it; the comparison
    // checks that the panel now holds the entry's address.
    zktest::named<QListWidget>(form, "ListImg")->setCurrentRow(0);
    form->imagePanel()->ListImgClick();
    QCOMPARE(form->imagePanel()->SelectedAddress(), QStringLiteral("http://img.example/1.gif"));
}

// Whether the event loop takes a turn: a posted call runs.
bool loopTurns(QObject* context) {
    // A zero-delay timer fires only when events are processed, so ran turns true only if the loop
    // turns within 20 s.
    bool ran = false;
    QTimer::singleShot(0, context, [&ran] { ran = true; });
    return QTest::qWaitFor([&ran] { return ran; }, 20000);
}

QByteArray targetsWithUrl(const QByteArray& jsonUrl, const QByteArray& jsonTitle = "t") {
    return R"([{"type":"page","url":")" + jsonUrl + R"(","title":")" + jsonTitle + R"("}])";
}

} // namespace

// Lets BrowserReply travel inside the QVariant the signal spy stores.
Q_DECLARE_METATYPE(zk::platform::BrowserReply)

class BrowserCaptureTest final : public QObject {
    Q_OBJECT

private slots:
    // The reply is the quoted address, a comma and the quoted title; every input without a page,
    // or that is not a list, gives an empty QString.
    void replyFromTheListOfTargets() {
        struct Case {
            const char* name;
            QByteArray json;
            QString reply;
        };
        const Case cases[] = {
            {"first page", kTargets,
             QStringLiteral("\"http://img.example/a.gif\",\"Une image, en effet\"")},
            {"no page", R"([{"type":"service_worker","url":"x","title":"y"}])", QString()},
            {"empty list", "[]", QString()},
            {"not a list", R"({"type":"page","url":"x"})", QString()},
            {"not json", "<html>", QString()},
            {"unicode title",
             R"([{"type":"page","url":"file:///tmp/%C3%A9.html","title":"été 😀"}])",
             QStringLiteral("\"file:///tmp/%C3%A9.html\",\"été 😀\"")},
            // The address always ends at the first comma of the reply.
            {"comma in the address", R"([{"type":"page","url":"http://x/a,b.gif","title":"t"}])",
             QStringLiteral("\"http://x/a%2Cb.gif\",\"t\"")},
        };
        // Each case's name goes into the failure message, so a failure says which one.
        for (const Case& c : cases)
            QVERIFY2(zk::platform::windowInfoFromTargetList(c.json) == c.reply, c.name);
    }

    // 9222 is taken when the variable is unset, empty, non-numeric, negative, 0 or above 65535;
    // spaces around a number are tolerated, as " 9444 " gives 9444.
    void portFromTheEnvironment() {
        struct Case {
            const char* value; // nullptr: not set
            quint16 port;
        };
        const Case cases[] = {{nullptr, 9222}, {"9333", 9333}, {" 9444 ", 9444}, {"0", 9222},
                              {"65536", 9222}, {"abc", 9222},  {"", 9222},       {"-5", 9222}};
        for (const Case& c : cases) {
            if (c.value) {
                ScopedEnv env("ZELKOHTML_BROWSER_PORT", c.value);
                QCOMPARE(zk::platform::browserDebuggingPort(), c.port);
            } else {
                // ScopedEnv can only set a variable, so the unset case removes it by hand and puts
                // back any value it had.
                const QByteArray old = qgetenv("ZELKOHTML_BROWSER_PORT");
                qunsetenv("ZELKOHTML_BROWSER_PORT");
                QCOMPARE(zk::platform::browserDebuggingPort(), c.port);
                if (!old.isNull())
                    qputenv("ZELKOHTML_BROWSER_PORT", old);
            }
        }
    }

    // Each case runs its own CannedServer and asks with a 1500 ms time-out, so only a reply that
    // never ends waits for it.
    void answersOfSmallServers() {
        struct Case {
            const char* name;
            QByteArray response;
            bool keepOpen;
            BrowserAnswer answer;
            QString text;
        };
        const QString first =
            QStringLiteral("\"http://img.example/a.gif\",\"Une image, en effet\"");
        // The body in two chunks, each size in hex: all of kTargets but its last 10 bytes, then
        // "a", which is 10, with those last 10 bytes, then the zero-sized chunk that ends the
        // body. The server stays open, so only the chunks can end it.
        const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" +
                                   QByteArray::number(kTargets.size() - 10, 16) + "\r\n" +
                                   kTargets.left(kTargets.size() - 10) + "\r\n" + "a\r\n" +
                                   kTargets.right(10) + "\r\n0\r\n\r\n";
        const Case cases[] = {
            {"a list with pages", ok(kTargets), false, BrowserAnswer::Answered, first},
            {"answered, left open", ok(kTargets), true, BrowserAnswer::Answered, first},
            {"chunked", chunked, true, BrowserAnswer::Answered, first},
            {"until closed", "HTTP/1.1 200 OK\r\n\r\n" + kTargets, false, BrowserAnswer::Answered,
             first},
            {"no page", ok("[]"), false, BrowserAnswer::NoPage, QString()},
            {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length:0\r\n\r\n", false,
             BrowserAnswer::BadReply, QString()},
            {"not a list", ok("<html></html>"), false, BrowserAnswer::BadReply, QString()},
            {"closed at once", "", false, BrowserAnswer::BadReply, QString()},
            {"cut short, left open", ok(kTargets).chopped(5), true, BrowserAnswer::TimedOut,
             QString()},
        };
        for (const Case& c : cases) {
            CannedServer server(c.response, c.keepOpen);
            const zk::platform::BrowserReply reply = ask(server.port(), 1500);
            QVERIFY2(reply.answer == c.answer, c.name);
            QVERIFY2(reply.text == c.text, c.name);
            if (QByteArray(c.name) == "a list with pages") {
                QVERIFY(server.request().startsWith("GET /json/list HTTP/1.1\r\n"));
                QVERIFY(server.request().contains(
                    "\r\nHost: 127.0.0.1:" + QByteArray::number(server.port()) + "\r\n"));
            }
        }
    }

    void aServerThatNeverAnswersTimesOut() {
        // The server's pending connections are never taken, so the connection completes yet no
        // byte ever comes back, and only the 300 ms time-out ends the request.
        QTcpServer silent; // the system accepts the connection; nobody reads or writes
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        const zk::platform::BrowserReply reply = ask(silent.serverPort(), 300);
        QCOMPARE(reply.answer, BrowserAnswer::TimedOut);
        QCOMPARE(reply.text, QString());
    }

    void noBrowserGivesTheEmptyTextAtOnce() {
        // Nothing listens here, so connecting is refused.
        const quint16 port = freePort();
        // A refused connection is an answer of its own: the request does not wait for
        // its time-out (here far longer than the test's).
        const zk::platform::BrowserReply reply = ask(port, 3600 * 1000);
        // The spy in ask waits at most 60 s against an hour's time-out, so NoBrowser shows that
        // the refusal ended the request early.
        QCOMPARE(reply.answer, BrowserAnswer::NoBrowser);

        ScopedEnv env("ZELKOHTML_BROWSER_PORT", QByteArray::number(port));
        AppFolder folder;
        QVERIFY(putList(folder));
        auto form = zktest::openWindow(folder);
        zktest::named<QToolButton>(*form, "BoutImage")->click();
        selectTheEntry(form.get());
        // A clipboard that is not empty beforehand shows that the failed capture cleared it.
        zk::platform::setClipboardText(QStringLiteral("avant"));
        zktest::named<QToolButton>(form.get(), "BoutCapture")->click();
        QCOMPARE(form->LastCommand, QStringLiteral("BoutCaptureClick"));
        QTRY_COMPARE_WITH_TIMEOUT(zk::platform::clipboardText(), QString(), 20000);
        // The entry selected above no longer gives its address; the failed capture cleared it.
        QCOMPARE(form->imagePanel()->SelectedAddress(), QString());
        QVERIFY(!form->imagePanel()->CapturePending());
    }

    // A capture that gives no address says why on the standard error, beside emptying the
    // clipboard.
    void aCaptureWithoutAnAddressIsLogged() {
        // One window serves every case; each case has its own server, or none, and its own port,
        // and declares the one warning it expects, with the port and the reason, anchored at both
        // ends and escaped.
        struct Case {
            const char* name;
            QByteArray response; // empty: nothing listens
            const char* reason;
        };
        const Case cases[] = {
            {"nothing listens", {}, "nothing answered"},
            {"no page", ok("[]"), "the browser has no page open"},
            {"not a list of pages", ok("<html>"), "the answer is not a list of pages"},
            {"a refused address", ok(targetsWithUrl("javascript:alert(1)")),
             "the page's address may not be kept"},
        };
        AppFolder folder;
        auto form = zktest::openWindow(folder);
        for (const Case& c : cases) {
            // Declared inside the loop, so each case's server is gone before the next case starts.
            std::unique_ptr<ScriptedServer> server;
            if (!c.response.isEmpty()) {
                server = std::make_unique<ScriptedServer>();
                server->answerAtOnce(c.response);
            }
            // With no server, freePort gives a port on which connecting is refused.
            const quint16 port = server ? server->port() : freePort();
            ScopedEnv env("ZELKOHTML_BROWSER_PORT", QByteArray::number(port));
            zk::platform::setClipboardText(QStringLiteral("avant"));
            QTest::ignoreMessage(
                QtWarningMsg,
                QRegularExpression(
                    QStringLiteral("^no address captured from the browser on port %1: %2$")
                        .arg(port)
                        .arg(QRegularExpression::escape(QString::fromLatin1(c.reason)))));
            // Called on the panel directly rather than through the button.
            form->imagePanel()->BoutCaptureClick();
            QTRY_VERIFY2_WITH_TIMEOUT(zk::platform::clipboardText().isEmpty(), c.name, 20000);
        }
    }

    void theAddressOfChromiumsPageIsCaptured() {
        if (!QFileInfo::exists(QStringLiteral("/usr/bin/chromium")))
            QSKIP("/usr/bin/chromium is not installed");
        // Declared first, so it is removed only after the scope guard below has stopped the
        // browser that writes its profile there.
        QTemporaryDir dir;
        const QString page = dir.filePath(QStringLiteral("page.html"));
        {
            QFile f(page);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<html><head><title>Essai, page</title></head><body>image</body></html>");
        }
        const QString profile = dir.filePath(QStringLiteral("profile"));
        // The browser reports the address in encoded form, so the expected address is encoded the
        // same way.
        const QString address = QUrl::fromLocalFile(page).toString(QUrl::FullyEncoded);
        const quint16 port = freePort();

        QProcess browser;
        // A session of its own, so that the browser and every process it starts end together.
        browser.setChildProcessModifier([] { ::setsid(); });
        browser.setStandardOutputFile(QProcess::nullDevice());
        browser.setStandardErrorFile(QProcess::nullDevice());
        browser.start(
            QStringLiteral("/usr/bin/chromium"),
            {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
             QStringLiteral("--disable-gpu"), QStringLiteral("--disable-quic"),
             QStringLiteral("--no-first-run"), QStringLiteral("--disable-background-networking"),
             QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
             QStringLiteral("--user-data-dir=") + profile,
             QStringLiteral("--remote-debugging-port=%1").arg(port), address});
        QVERIFY(browser.waitForStarted());
        const qint64 group = browser.processId();
        // Declared after browser, so it runs before the QProcess is destroyed: SIGTERM to the
        // group, SIGKILL if the browser lasts more than 10 s, then a wait until signal 0 finds
        // nobody left in the group.
        auto stop = qScopeGuard([&] {
            ::kill(static_cast<pid_t>(-group), SIGTERM);
            if (!browser.waitForFinished(10000)) {
                ::kill(static_cast<pid_t>(-group), SIGKILL);
                browser.waitForFinished(5000);
            }
            // Helpers that outlive the group leader by a moment.
            if (!QTest::qWaitFor([group] { return ::kill(static_cast<pid_t>(-group), 0) != 0; },
                                 10000))
                ::kill(static_cast<pid_t>(-group), SIGKILL);
        });

        // The title holds a comma, yet stays whole inside its quotes.
        const QString expected = QLatin1Char('"') + address + QStringLiteral("\",\"Essai, page\"");
        zk::platform::BrowserReply reply;
        // The browser opens its debugging port only after a while, so asking is repeated, 2 s each
        // time, for up to 60 s; the assignment keeps the last reply for the check below.
        QTRY_VERIFY_WITH_TIMEOUT((reply = ask(port, 2000)).text == expected, 60000);
        QCOMPARE(reply.answer, BrowserAnswer::Answered);

        ScopedEnv env("ZELKOHTML_BROWSER_PORT", QByteArray::number(port));
        AppFolder folder;
        QVERIFY(putList(folder));
        auto form = zktest::openWindow(folder);
        zktest::named<QToolButton>(*form, "BoutImage")->click();
        zk::platform::setClipboardText(QStringLiteral("avant"));
        zktest::named<QToolButton>(form.get(), "BoutCapture")->click();
        // The clipboard gets the address alone, without the title.
        QTRY_COMPARE_WITH_TIMEOUT(zk::platform::clipboardText(), address, 20000);
        QCOMPARE(form->imagePanel()->SelectedAddress(), address); // the title left out
        // Inserted as it was captured: the address alone.
        zktest::editor(*form)->clear();
        zktest::named<QToolButton>(form.get(), "BoutImgInser")->click();
        QCOMPARE(zktest::editor(*form)->toPlainText(),
                 QStringLiteral("<img src=\"%1\">").arg(address));
        // Again, through the list's menu: the same text; the list is unchanged until added.
        zk::platform::setClipboardText(QStringLiteral("avant"));
        // The list's menu command captures just as the button does.
        zktest::named<QAction>(form.get(), "CapturerlurlCourante1")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(zk::platform::clipboardText(), address, 20000);
        QCOMPARE(zktest::named<QListWidget>(form.get(), "ListImg")->count(), 1);
        // The list file still holds its one entry: nothing has been added yet.
        QCOMPARE(zktest::readFile(folder.file(QStringLiteral("Data/Listes/images.lst"))),
                 kListBytes);
        zktest::named<QToolButton>(form.get(), "BoutImgAdd")->click();
        QCOMPARE(zktest::named<QListWidget>(form.get(), "ListImg")->count(), 2);
        // Adding puts the captured address after the one entry that was there.
        QCOMPARE(zktest::named<QListWidget>(form.get(), "ListImg")->item(1)->text(), address);
    }

    void theWindowGoesOnWhileTheBrowserTakesItsTime() {
        // No canned response: the test answers by hand, piece by piece.
        ScriptedServer server;
        ScopedEnv env("ZELKOHTML_BROWSER_PORT", QByteArray::number(server.port()));
        AppFolder folder;
        QVERIFY(putList(folder));
        auto form = zktest::openWindow(folder);
        zktest::named<QToolButton>(*form, "BoutImage")->click();
        zk::platform::setClipboardText(QStringLiteral("http://img.example/0.gif"));
        zktest::named<QToolButton>(form.get(), "BoutCapture")->click();
        // Checked right after the click: the click returned before any answer came.
        QVERIFY(form->imagePanel()->CapturePending());
        // The server, on this thread, hears the request only if the window's event loop
        // runs while the capture waits.
        QTRY_VERIFY_WITH_TIMEOUT(server.heardRequest(), 20000);
        // One more turn of the loop shows the capture does not block it.
        QVERIFY(loopTurns(form.get()));
        // The window's commands work meanwhile; the clipboard is still the user's.
        QTest::keyClicks(zktest::editor(*form), QStringLiteral("abc"));
        QCOMPARE(zktest::editor(*form)->toPlainText(), QStringLiteral("abc"));
        zktest::named<QToolButton>(form.get(), "BoutImgAdd")->click();
        // From the one entry of putList to two: adding works while the capture waits.
        QCOMPARE(zktest::named<QListWidget>(form.get(), "ListImg")->count(), 2);
        QCOMPARE(zk::platform::clipboardText(), QStringLiteral("http://img.example/0.gif"));
        // Pressed again while waiting: ignored, no second request.
        zktest::named<QToolButton>(form.get(), "BoutCapture")->click();
        // Neither press starts a second request; connections() is checked to be one at the end.
        zktest::named<QAction>(form.get(), "CapturerlurlCourante1")->trigger();
        QVERIFY(form->imagePanel()->CapturePending());

        // The answer trickles in; the capture waits for the whole of it.
        const QByteArray response = ok(kTargets);
        // Half the whole response, headers included, so the capture has only part of it.
        const qsizetype half = response.size() / 2;
        ScriptedServer::send(server.first(), response.left(half));
        QVERIFY(loopTurns(form.get())); // with half an answer
        QVERIFY(form->imagePanel()->CapturePending());
        QCOMPARE(zk::platform::clipboardText(), QStringLiteral("http://img.example/0.gif"));
        ScriptedServer::send(server.first(), response.mid(half));
        QTRY_COMPARE_WITH_TIMEOUT(zk::platform::clipboardText(),
                                  QStringLiteral("http://img.example/a.gif"), 20000);
        // The selected address is the captured one, without its title.
        QCOMPARE(form->imagePanel()->SelectedAddress(), QStringLiteral("http://img.example/a.gif"));
        QVERIFY(!form->imagePanel()->CapturePending());
        QCOMPARE(server.connections(), 1);
    }

    void closingTheWindowWhileTheBrowserIsSilentIsFine() {
        ScriptedServer server;
        ScopedEnv env("ZELKOHTML_BROWSER_PORT", QByteArray::number(server.port()));
        AppFolder folder;
        auto form = zktest::openWindow(folder);
        zk::platform::setClipboardText(QStringLiteral("avant"));
        zktest::named<QToolButton>(form.get(), "BoutCapture")->click();
        QTRY_VERIFY_WITH_TIMEOUT(server.heardRequest(), 20000);
        // Closed: the answer still arrives when it arrives.
        form->close();
        QVERIFY(!form->isVisible());
        ScriptedServer::send(server.first(), ok(kTargets));
        QTRY_COMPARE_WITH_TIMEOUT(zk::platform::clipboardText(),
                                  QStringLiteral("http://img.example/a.gif"), 20000);

        // Destroyed while waiting: the request goes with the window.
        ScriptedServer second;
        // Destroyed in reverse order, env2 restores the value env set, and env then restores the
        // variable as it was before.
        ScopedEnv env2("ZELKOHTML_BROWSER_PORT", QByteArray::number(second.port()));
        // Assigning a new window destroys the old one, whose capture had already ended.
        form = zktest::openWindow(folder);
        zk::platform::setClipboardText(QStringLiteral("avant"));
        zktest::named<QToolButton>(form.get(), "BoutCapture")->click();
        QTRY_VERIFY_WITH_TIMEOUT(second.heardRequest(), 20000);
        QPointer<QTcpSocket> link = second.first();
        form.reset();
        // The QPointer turns null if the socket is deleted; either that or a socket no longer
        // connected shows that the destroyed window's request closed the link.
        QTRY_VERIFY_WITH_TIMEOUT(!link || link->state() != QAbstractSocket::ConnectedState, 20000);
        // Still the text set before: the request was destroyed with its window, before any answer.
        QCOMPARE(zk::platform::clipboardText(), QStringLiteral("avant"));
    }

    void refusedAddressesReachNeitherTheClipboardNorAList() {
        struct Case {
            const char* name;
            QByteArray response;
            QString address; // empty: refused
        };
        // 9 MiB of spaces, put between brackets as the body of a reply.
        const QByteArray hugeBody(9 * 1024 * 1024, ' ');
        const Case cases[] = {
            {"javascript", ok(targetsWithUrl("javascript:alert(document.cookie)")), QString()},
            {"javascript, capitals and spaces", ok(targetsWithUrl("  JavaScript:alert(1)")),
             QString()},
            {"line feed", ok(targetsWithUrl(R"(http://x/a.gif\nhttp://evil/b.gif)")), QString()},
            {"carriage return", ok(targetsWithUrl(R"(http://x/a.gif\r)")), QString()},
            {"NUL", ok(targetsWithUrl(R"(http://x/a\u0000.gif)")), QString()},
            {"bell", ok(targetsWithUrl(R"(http://x/a\u0007.gif)")), QString()},
            {"tab", ok(targetsWithUrl(R"(http://x/a\t.gif)")), QString()},
            {"delete", ok(targetsWithUrl(R"(http://x/a\u007f.gif)")), QString()},
            {"next line", ok(targetsWithUrl(R"(http://x/a\u0085.gif)")), QString()},
            {"line separator", ok(targetsWithUrl(R"(http://x/a\u2028.gif)")), QString()},
            {"far too long", ok("[" + hugeBody + "]"), QString()},
            {"a header without end", "HTTP/1.1 200 OK\r\nX: " + QByteArray(100000, 'x'), QString()},
            // What the page's author chose for its title never reaches the clipboard.
            {"hostile title", ok(targetsWithUrl("http://x/a.gif", R"(\",\"javascript:x\n\u0000)")),
             QStringLiteral("http://x/a.gif")},
            {"an address with a javascript: query", ok(targetsWithUrl("http://x/?javascript:1")),
             QStringLiteral("http://x/?javascript:1")},
        };
        AppFolder folder;
        const QString listPath = folder.file(QStringLiteral("Data/Listes/images.lst"));
        QVERIFY(putList(folder));
        auto form = zktest::openWindow(folder);
        zktest::named<QToolButton>(*form, "BoutImage")->click();
        for (const Case& c : cases) {
            // A new server and a new port for each case.
            ScriptedServer server;
            server.answerAtOnce(c.response);
            ScopedEnv env("ZELKOHTML_BROWSER_PORT", QByteArray::number(server.port()));
            zk::platform::setClipboardText(QStringLiteral("avant"));
            // Selected again before each capture, so a refused address must clear what the
            // selection put there.
            selectTheEntry(form.get());
            zktest::named<QToolButton>(form.get(), "BoutCapture")->click();
            // Waiting for the capture to end rather than for a text, since kept and refused
            // addresses leave different texts.
            QTRY_VERIFY2_WITH_TIMEOUT(!form->imagePanel()->CapturePending(), c.name, 20000);
            QVERIFY2(zk::platform::clipboardText() == c.address, c.name);
            QVERIFY2(form->imagePanel()->SelectedAddress() == c.address, c.name);
            // With the address refused and the selection cleared, adding has nothing to add.
            if (c.address.isEmpty()) {
                // Adding now only beeps.
                const int beeps = zk::platform::beepCount();
                zktest::named<QToolButton>(form.get(), "BoutImgAdd")->click();
                QVERIFY2(zk::platform::beepCount() == beeps + 1, c.name);
                QVERIFY2(zktest::readFile(listPath) == kListBytes, c.name);
            }
        }
    }
};

ZK_WINDOW_TEST_MAIN(BrowserCaptureTest)
#include "browser_capture_test.moc"
