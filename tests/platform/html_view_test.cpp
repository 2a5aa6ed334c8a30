/*
 * Tests the HTML view from createHtmlView and showFile on one view shared by all tests, reading
 * results back by running script in the page through evaluate. Pages are written into a temporary
 * folder with replaceFile and shown with showAndWait, which blocks until loadFinished. The tests
 * cover how undeclared encodings are read, local pictures, <bgsound> played through the page's
 * zelkoSounds list, large pages, a page rewritten under the same name and shown again, paths with
 * special characters, and a bare picture. main sets up the engine and the application before
 * running the tests.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "page_script.h"
#include "platform/html_view.h"

using namespace zk::platform;

namespace {

// Replaces a file through a sibling and a rename, as the window writes its pages.
bool replaceFile(const QString& path, const QByteArray& bytes) {
    // Writes a .part sibling and renames it over path, so the target is never seen half-written;
    // std::rename replaces an existing target on POSIX.
    const QString part = path + QStringLiteral(".part");
    QFile file(part);
    // Fails on an open error or a short write, before any rename.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) ==
           0;
}

// Shows path and waits for the page to finish loading; true when it loaded.
bool showAndWait(QWebEngineView* view, const QString& path) {
    // The spy is made before showFile so that a load that finishes at once is still caught.
    QSignalSpy finished(view, &QWebEngineView::loadFinished);
    showFile(view, path);
    if (!finished.wait(60000))
        return false;
    // The first argument of the last loadFinished tells whether the load succeeded.
    return finished.last().value(0).toBool();
}

// One second of silence as a 8 kHz, 8-bit mono WAVE file.
bool writeSilentWave(const QString& path) {
    // 8000 samples at 8000 Hz and one byte each make exactly one second.
    const quint32 samples = 8000;
    QByteArray wave;
    // Appends v as four little-endian bytes, as the RIFF format stores numbers.
    auto u32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            wave += char((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](quint16 v) {
        wave += char(v & 0xFF);
        wave += char(v >> 8);
    };
    wave += "RIFF";
    // The RIFF size counts everything after these first eight bytes: 4 for "WAVE", 24 for the fmt
    // chunk and 8 for the data header make 36, plus 8000 data bytes, giving 8036.
    u32(36 + samples);
    wave += "WAVEfmt ";
    u32(16);
    u16(1);    // PCM
    u16(1);    // mono
    u32(8000); // sample rate
    u32(8000); // bytes per second
    u16(1);    // block align
    u16(8);    // bits per sample
    wave += "data";
    u32(samples);
    // In unsigned 8-bit PCM 0x80 is the midpoint, so every sample is silence.
    wave += QByteArray(samples, char(0x80));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(wave) == wave.size();
}

} // namespace

class HtmlViewTest final : public QObject {
    Q_OBJECT

private slots:
    // The view is shown so the page really renders; every test reuses it and cleanupTestCase
    // deletes it.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        view_ = createHtmlView(nullptr);
        view_->resize(400, 300);
        view_->show();
    }
    void cleanupTestCase() { delete view_; }

    // A page that declares no encoding is read by the program's text rule: Windows-1252,
    // or UTF-8 when its bytes are valid UTF-8 with some above 127. The engine's own guess
    // takes short accented texts for Cyrillic or Mac Roman.
    void pageEncoding_data() {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("text");
        const QByteArray head = "<html><head></head><body>";
        const QByteArray tail = "</body></html>";
        // Bytes 0x80, 0x95 and 0x9C are €, • and œ in Windows-1252, which Latin-1 leaves as
        // control codes.
        QTest::newRow("é and the 0x80-0x9F range")
            << head + "caf\xE9 \x80 \x95 \x9C" + tail << QStringLiteral("café € • œ");
        QTest::newRow("only accented letters")
            << head + "\xE9\xE8\xEA\xEB\xE0\xE2\xE4\xEE\xEF\xF4\xF6\xF9\xFB\xFC\xE7" + tail
            << QStringLiteral("éèêëàâäîïôöùûüç");
        QTest::newRow("gradient fonts")
            << head + "<font color=#FF0000>\xE9</font><font color=#FF8000>t\xE9</font>" + tail
            << QStringLiteral("été");
        QTest::newRow("one letter") << head + "\xC7" + tail << QStringLiteral("Ç");
        QTest::newRow("punctuation") << head +
                                            "Tr\xE8s bien \x97 merci\x85 \x93"
                                            "cit\xE9\x94 \xAB ok \xBB" +
                                            tail
                                     << QStringLiteral("Très bien — merci… “cité” « ok »");
        // Character references give the same characters whatever encoding the bytes are read in.
        QTest::newRow("character reference")
            << head + "\xE9 &#128512; &#8364;" + tail << QStringLiteral("é 😀 €");
        // These bytes are valid UTF-8 with some above 127, so the rule reads the page as UTF-8.
        QTest::newRow("utf-8 without declaration")
            << head + "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80" + tail << QStringLiteral("été 😀");
        // A declared encoding, whether in a meta tag, in http-equiv or by a byte order mark, is
        // followed instead of the rule.
        QTest::newRow("declared utf-8")
            << QByteArray("<html><head><meta charset=\"utf-8\"></head><body>\xC3\xA7"
                          "a</body></html>")
            << QStringLiteral("ça");
        QTest::newRow("declared latin-1 in http-equiv")
            << QByteArray("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                          "charset=iso-8859-1\"></head><body>\xE7\xE0</body></html>")
            << QStringLiteral("çà");
        QTest::newRow("byte order mark")
            << QByteArray("\xEF\xBB\xBF<html><body>\xC3\xA9</body></html>") << QStringLiteral("é");
    }
    void pageEncoding() {
        QFETCH(QByteArray, page);
        QFETCH(QString, text);
        // Every row rewrites the same file name, so each show must pick up the new bytes.
        const QString path = dir_.filePath(QStringLiteral("TempHTML.html"));
        QVERIFY(replaceFile(path, page));
        QVERIFY(showAndWait(view_, path));
        QCOMPARE(evaluate(view_, QStringLiteral("document.body.innerText")).toString(), text);
    }

    // Pictures named by the page, by full path and relative to it, are shown.
    void pageLoadsLocalPictures() {
        QVERIFY(QDir().mkpath(dir_.filePath(QStringLiteral("img"))));
        QImage image(37, 21, QImage::Format_RGB32);
        image.fill(Qt::green);
        const QString picture = dir_.filePath(QStringLiteral("img/photo été.png"));
        QVERIFY(image.save(picture, "PNG"));
        const QString path = dir_.filePath(QStringLiteral("Image.html"));
        // One image by absolute file URL, one relative to the page with its space and accents
        // percent-encoded.
        QVERIFY(replaceFile(
            path, "<html><body>\xE9<img src=\"" + QUrl::fromLocalFile(picture).toEncoded() +
                      "\"><img src=\"img/photo%20%C3%A9t%C3%A9.png\"></body></html>"));
        QVERIFY(showAndWait(view_, path));
        // Polled because images may finish after loadFinished; an image not yet complete yields
        // false in the list, so only "37,37" means both are shown.
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(view_, QStringLiteral("Array.from(document.images).map(i => i.complete && "
                                           "i.naturalWidth).join(',')"))
                .toString(),
            QStringLiteral("37,37"), 30000);
    }

    // <bgsound>, which the engine does not know, is played; the page stays as written.
    void backgroundSoundPlays_data() {
        QTest::addColumn<QByteArray>("loop");
        QTest::addColumn<bool>("loops");
        QTest::newRow("for ever") << QByteArray("-1") << true;
        QTest::newRow("infinite") << QByteArray("infinite") << true;
        QTest::newRow("once") << QByteArray("1") << false;
    }
    void backgroundSoundPlays() {
        QFETCH(QByteArray, loop);
        QFETCH(bool, loops);
        QVERIFY(QDir().mkpath(dir_.filePath(QStringLiteral("sons été"))));
        const QString sound = dir_.filePath(QStringLiteral("sons été/bip.wav"));
        QVERIFY(writeSilentWave(sound));
        const QString path = dir_.filePath(QStringLiteral("TempHTML.html"));
        // The space after "loop=" is allowed by HTML and stays in the tag the view sees.
        const QByteArray tag =
            "<bgsound src=\"" + QFile::encodeName(sound) + "\" loop= \"" + loop + "\">";
        QVERIFY(replaceFile(path, "<html><head></head><body>" + tag + "son</body></html>"));
        QVERIFY(showAndWait(view_, path));
        QVERIFY(evaluate(view_, QStringLiteral("document.body.innerHTML"))
                    .toString()
                    .startsWith(QStringLiteral("<bgsound")));
        // "|| []" keeps the expression valid while the page has no list yet, reading as length 0.
        const QString sounds = QStringLiteral("(window.zelkoSounds || [])");
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(view_, sounds + QStringLiteral(".length")).toInt(), 1,
                                  30000);
        QCOMPARE(evaluate(view_, sounds + QStringLiteral("[0].src")).toUrl(),
                 QUrl::fromLocalFile(sound));
        QCOMPARE(evaluate(view_, sounds + QStringLiteral("[0].loop")).toBool(), loops);
        // The file was found and read (its length is known) and plays without a click.
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(view_, sounds + QStringLiteral("[0].duration")).toDouble() > 0.5, 30000);
        // Only a looping sound must still be playing, since a one-shot sound may already have
        // finished its second.
        if (loops)
            QVERIFY(!evaluate(view_, sounds + QStringLiteral("[0].paused")).toBool());
    }

    // A page too large to hand over whole is still shown, read by the engine.
    void largePageIsShown() {
        QByteArray page = "<html><head></head><body>";
        const QByteArray line = "<p>\xE9t\xE9 &lt;&gt; ligne</p>\r\n";
        // The page grows line by line until it passes 2 MiB.
        while (page.size() < 2 * 1024 * 1024)
            page += line;
        page += "<p id=\"end\">fin</p></body></html>";
        const QString path = dir_.filePath(QStringLiteral("big.html"));
        QVERIFY(replaceFile(path, page));
        QVERIFY(showAndWait(view_, path));
        // Finding the last paragraph shows the whole page arrived; the first one shows é read as
        // Windows-1252 and the entities decoded.
        QCOMPARE(
            evaluate(view_, QStringLiteral("document.getElementById('end').innerText")).toString(),
            QStringLiteral("fin"));
        QCOMPARE(
            evaluate(view_, QStringLiteral("document.querySelector('p').innerText")).toString(),
            QStringLiteral("été <> ligne"));
    }

    // The preview page is rewritten under the same name before each show: the view must
    // show the new content every time.
    void rewrittenPageShowsNewContent() {
        const QString path = dir_.filePath(QStringLiteral("Temp/TempHTML.html"));
        QVERIFY(QDir().mkpath(dir_.filePath(QStringLiteral("Temp"))));
        for (int round = 0; round < 4; ++round) {
            const QByteArray text = "version " + QByteArray::number(round);
            // Even rounds replace the file through a rename, odd rounds truncate and rewrite the
            // same file; each way must show new content.
            if (round % 2 == 0) {
                QVERIFY(replaceFile(path, "<html><body>" + text + "</body></html>"));
            } else { // rewritten in place, same file
                // The file is closed when this block ends, so its bytes are on disk before the
                // show.
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write("<html><body>" + text + "</body></html>");
            }
            QVERIFY(showAndWait(view_, path));
            QCOMPARE(evaluate(view_, QStringLiteral("document.body.innerText")).toString(),
                     QString::fromLatin1(text));
        }
    }

    // Two shows in a row, the page rewritten between them: the second content wins.
    void quickSuccessiveShowsEndOnLatest() {
        const QString path = dir_.filePath(QStringLiteral("quick.html"));
        QVERIFY(replaceFile(path, "<html><body>first</body></html>"));
        QVERIFY(showAndWait(view_, path));
        // The second and third shows follow each other without waiting for a load to finish.
        for (const QByteArray& text : {QByteArray("second"), QByteArray("third")}) {
            QVERIFY(replaceFile(path, "<html><body>" + text + "</body></html>"));
            showFile(view_, path);
        }
        // The body may be missing mid-load, so the expression guards against it while polling for
        // the last content.
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(view_, QStringLiteral("document.body ? document.body.innerText : ''"))
                .toString(),
            QStringLiteral("third"), 60000);
    }

    // Folders with spaces, accents and '#' still name the file, not a fragment.
    void pathWithSpecialCharacters() {
        QVERIFY(QDir().mkpath(dir_.filePath(QStringLiteral("Mes pages été"))));
        // An unescaped '#' in a URL would start a fragment and cut the file name short.
        const QString path = dir_.filePath(QStringLiteral("Mes pages été/page #1.html"));
        QVERIFY(replaceFile(path, "<html><body>ici</body></html>"));
        QVERIFY(showAndWait(view_, path));
        QCOMPARE(evaluate(view_, QStringLiteral("document.body.innerText")).toString(),
                 QStringLiteral("ici"));
    }

    // A picture shown directly is expected as a document holding one image of the file's width.
    void pictureIsShown() {
        const QString path = dir_.filePath(QStringLiteral("image.png"));
        QImage image(37, 21, QImage::Format_RGB32);
        image.fill(Qt::green);
        QVERIFY(image.save(path));
        QVERIFY(showAndWait(view_, path));
        QCOMPARE(evaluate(view_, QStringLiteral("document.images.length")).toInt(), 1);
        QCOMPARE(evaluate(view_, QStringLiteral("document.images[0].naturalWidth")).toInt(), 37);
    }

private:
    QTemporaryDir dir_;
    QWebEngineView* view_ = nullptr;
};

// configureWebEngineForRoot is called before the QApplication is built, and a single application
// serves every test.
int main(int argc, char** argv) {
    configureWebEngineForRoot();
    QApplication app(argc, argv);
    HtmlViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "html_view_test.moc"
