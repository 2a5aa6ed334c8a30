/*
 * Tests launchInBrowser and openDocument by placing a shell script that records its arguments
 * where the launcher will look for it: named in $BROWSER, or as xdg-open first on PATH. After each
 * launch the test waits for the script's record file and compares the arguments inside it with the
 * expected list. One QTemporaryDir serves every slot, and init deletes the previous record before
 * each row, so a leftover file cannot end a wait early. The tests poll for up to 30 seconds
 * because the script may finish after the launch call has returned.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/shell.h"
#include "platform_tests.h"
#include "test_env.h"

using namespace zk::platform;

namespace {

// Writes a script that records its arguments, each ended by a NUL byte, into record.
// The file appears whole (written aside, then renamed).
bool writeRecorder(const QString& script, const QString& record) {
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // printf reuses its format for each argument, so every argument, even an empty one, is
    // followed by exactly one NUL. The test only checks that the record exists, so writing it
    // whole matters: a half-written record would otherwise be compared.
    file.write("#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + record.toUtf8() + ".part'\nmv '" +
               record.toUtf8() + ".part' '" + record.toUtf8() + "'\n");
    file.close();
    // Owner-only execute permission is enough for the launcher to run the script; a failure here
    // returns false so the calling QVERIFY stops the row.
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Returns an empty list when the record cannot be opened, which makes the comparison fail instead
// of crashing.
QStringList recordedArguments(const QString& record) {
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // Without this chop, split would add a trailing empty element: "a\0b\0" becomes "a\0b" and
    // then ["a", "b"]. A lone empty argument, "\0", becomes "" and splits into one empty string.
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    QStringList arguments;
    for (const QByteArray& part : bytes.split('\0'))
        arguments.append(QString::fromUtf8(part));
    return arguments;
}

} // namespace

class ShellTest final : public QObject {
    Q_OBJECT

private slots:
    // Runs before every row; removing the record keeps the wait tied to this row's own launch.
    void init() {
        QVERIFY(dir_.isValid());
        QFile::remove(record());
    }

    // Each row expects the whole argument to arrive as one argv element, byte for byte, with no
    // word splitting or shell expansion applied to it.
    void browserGetsOneUnchangedArgument_data() {
        QTest::addColumn<QString>("browser"); // $BROWSER, with RECORDER for the script
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QStringList>("expected"); // ARG stands for argument
        const QString page = QStringLiteral("/home/user/Mes documents/ZelkoHTML/Data/Aide/"
                                            "ZelkoHTMLDOC.htm");
        QTest::newRow("path with spaces") << "RECORDER" << page << QStringList{"ARG"};
        QTest::newRow("address with query")
            << "RECORDER"
            << "http://example.com/a b?x=1&y=\"2\"" << QStringList{"ARG"};
        QTest::newRow("quotes and shell characters")
            << "RECORDER"
            << "it's $HOME; `ls` | \"x\" * ~" << QStringList{"ARG"};
        QTest::newRow("accents and emoji") << "RECORDER"
                                           << "/tmp/été 😀.html" << QStringList{"ARG"};
        QTest::newRow("empty argument") << "RECORDER"
                                        << "" << QStringList{"ARG"};
        QTest::newRow("leading dash") << "RECORDER"
                                      << "-rf /" << QStringList{"ARG"};
        QTest::newRow("extra words come first")
            << "RECORDER --new-window" << page << QStringList{"--new-window", "ARG"};
        // A %s in $BROWSER is replaced by the argument in place, and the argument is then not
        // appended: the expected list ends with "--x" and has no extra element.
        QTest::newRow("placeholder")
            << "RECORDER --url=%s --x" << page << QStringList{"--url=" + page, "--x"};
        // A colon-separated list whose first entry exists; the record shows that entry received
        // the argument.
        QTest::newRow("first of a list") << "RECORDER:/nowhere/other" << page << QStringList{"ARG"};
    }
    void browserGetsOneUnchangedArgument() {
        QFETCH(QString, browser);
        QFETCH(QString, argument);
        QFETCH(QStringList, expected);
        EnvGuard guard("BROWSER");
        QVERIFY(writeRecorder(dir_.filePath(QStringLiteral("rec")), record()));
        // The marker is replaced by the absolute path of the script in the temporary folder, so
        // extra words and suffixes in the row stay around it.
        qputenv("BROWSER",
                QString(browser)
                    .replace(QStringLiteral("RECORDER"), dir_.filePath(QStringLiteral("rec")))
                    .toUtf8());
        QVERIFY(launchInBrowser(argument));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record()), 30000);
        // The marker is replaced only after fetching, so rows can name the argument without
        // repeating it.
        expected.replaceInStrings(QStringLiteral("ARG"), argument);
        // The recorder reports an empty argument as a single empty string, which is the form
        // recordedArguments returns.
        if (argument.isEmpty())
            expected = QStringList{QString()};
        QCOMPARE(recordedArguments(record()), expected);
    }

    // A browser in a folder with spaces, written the ways a shell user would write it.
    void browserPathWithSpaces_data() {
        QTest::addColumn<QString>("browser"); // SCRIPT stands for the script's folder
        QTest::newRow("single quotes") << "'SCRIPT/rec' --new-window";
        QTest::newRow("double quotes") << "\"SCRIPT/rec\" --new-window";
        QTest::newRow("backslashes") << "SCRIPT/rec --new-window";
    }
    void browserPathWithSpaces() {
        QFETCH(QString, browser);
        EnvGuard guard("BROWSER");
        const QString folder = dir_.filePath(QStringLiteral("mon navigateur"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeRecorder(folder + QStringLiteral("/rec"), record()));
        QString escaped = folder;
        if (browser.startsWith(QLatin1String("SCRIPT")))
            escaped.replace(QLatin1Char(' '), QStringLiteral("\\ "));
        qputenv("BROWSER", browser.replace(QStringLiteral("SCRIPT"), escaped).toUtf8());
        QVERIFY(launchInBrowser(QStringLiteral("a b")));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record()), 30000);
        // "a b" must still arrive as one argument after the extra word.
        QCOMPARE(recordedArguments(record()), (QStringList{"--new-window", "a b"}));
    }

    // No $BROWSER (or a blank one): xdg-open, found on PATH.
    void withoutBrowserVariableXdgOpen_data() {
        QTest::addColumn<bool>("blank");
        QTest::newRow("unset") << false;
        QTest::newRow("blank") << true;
    }
    void withoutBrowserVariableXdgOpen() {
        QFETCH(bool, blank);
        EnvGuard browser("BROWSER");
        EnvGuard path("PATH");
        // A value made only of spaces must be handled like an unset variable.
        if (blank)
            qputenv("BROWSER", "  ");
        else
            qunsetenv("BROWSER");
        QVERIFY(writeRecorder(dir_.filePath(QStringLiteral("xdg-open")), record()));
        // Putting the temporary folder first on PATH makes the recording xdg-open win over any
        // installed one.
        qputenv("PATH", (dir_.path() + QLatin1Char(':') + qEnvironmentVariable("PATH")).toUtf8());
        QVERIFY(launchInBrowser(QStringLiteral("/tmp/a b.html")));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record()), 30000);
        QCOMPARE(recordedArguments(record()), QStringList{QStringLiteral("/tmp/a b.html")});
    }

    void missingBrowserFails_data() {
        QTest::addColumn<QString>("browser");
        QTest::newRow("absolute") << "/nowhere/at/all/browser";
        QTest::newRow("not on path") << "zelkohtml-no-such-browser --new-window";
    }
    // Nothing is waited for here: launchInBrowser must report false itself when the program cannot
    // be found, whether by an absolute path or through PATH.
    void missingBrowserFails() {
        QFETCH(QString, browser);
        EnvGuard guard("BROWSER");
        qputenv("BROWSER", browser.toUtf8());
        QVERIFY(!launchInBrowser(QStringLiteral("/tmp/page.html")));
    }

    // An empty document is refused before any opener is run.
    void openDocumentRefusesEmpty() { QVERIFY(!openDocument(QString())); }

    // The desktop's opener receives a URL: local paths become file URLs.
    void openDocumentHandsUrlToDesktop_data() {
        QTest::addColumn<QString>("document"); // DIR stands for the temporary folder
        QTest::addColumn<QString>("url");
        // The space becomes %20 and the # becomes %23, so the # is not read as the start of a
        // fragment. Only the folder is created; the page file itself is not.
        QTest::newRow("local path with spaces") << "DIR/Mes pages/page #1.html"
                                                << "file://DIR/Mes%20pages/page%20%231.html";
        QTest::newRow("web address") << "http://example.com/a?b=1"
                                     << "http://example.com/a?b=1";
        // A bare www address is given an http scheme.
        QTest::newRow("www without scheme") << "www.example.com"
                                            << "http://www.example.com";
    }
    void openDocumentHandsUrlToDesktop() {
        QFETCH(QString, document);
        QFETCH(QString, url);
        EnvGuard path("PATH");
        QVERIFY(writeRecorder(dir_.filePath(QStringLiteral("xdg-open")), record()));
        qputenv("PATH", (dir_.path() + QLatin1Char(':') + qEnvironmentVariable("PATH")).toUtf8());
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("Mes pages")));
        document.replace(QStringLiteral("DIR"), dir_.path());
        url.replace(QStringLiteral("DIR"), dir_.path());
        QVERIFY(openDocument(document));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record()), 30000);
        QCOMPARE(recordedArguments(record()), QStringList{url});
    }

private:
    // The record path is fixed, so init can remove it before every row.
    QString record() const { return dir_.filePath(QStringLiteral("args")); }
    // Lives as long as the test object, so the scripts and records of all slots share one folder.
    QTemporaryDir dir_;
};

// Returns QTest::qExec's result, which is zero only when every test passed.
int runShellTests(int argc, char** argv) {
    ShellTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "shell_test.moc"
