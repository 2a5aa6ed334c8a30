/*
 * Tests the logon autostart entry: the name derived from an executable's file name, the entry path
 * under XDG_CONFIG_HOME, the keys written by setStartAtLogon(true, ...), and removal by
 * setStartAtLogon(false, ...). Each test runs with XDG_CONFIG_HOME pointing at one temporary
 * folder: init sets it and cleanup sets it back and empties the folder. Entries are read back with
 * a small key=value parser rather than through the code under test. Failures are provoked with a
 * file or folder in the entry's way and checked against one expected message.
 */
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include "as_ordinary_user.h"
#include "platform/autostart.h"
#include "platform_tests.h"
#include "test_env.h"

using namespace zk::platform;

namespace {

// Returns an empty map when the file cannot be opened, leaving firstLine untouched. Each line is
// split at its first '=', so values may contain '='. Lines without '=' or starting with it are
// skipped, and a repeated key keeps its last value.
QMap<QString, QString> readEntry(const QString& path, QString* firstLine) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (firstLine)
        *firstLine = lines.value(0);
    QMap<QString, QString> keys;
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            keys.insert(line.left(eq), line.mid(eq + 1));
    }
    return keys;
}

// The message every failing setStartAtLogon call must leave in its error string, whichever way it
// is turned and whatever blocks it.
const QString failure = QStringLiteral("Failed to set data for 'ZelkoHTML'");

} // namespace

class AutostartTest final : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test, so tests that point XDG_CONFIG_HOME elsewhere need not restore it
    // themselves.
    void init() {
        QVERIFY(config_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }

    // Each row pairs an executable file name with the entry name autostartEntryName must return;
    // leading dots, trailing dots and empty input are covered too.
    void entryName_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("name");
        QTest::newRow("exe") << "ZelkoHTML.exe"
                             << "ZelkoHTML";
        QTest::newRow("no dot") << "zelkohtml"
                                << "zelkohtml";
        QTest::newRow("many dots") << "a.b.c.d.e.f.g.h.i.j"
                                   << "a.f.g.h.i.j";
        QTest::newRow("two extensions") << "Zelko.HTML.exe"
                                        << "Zelkoe";
        QTest::newRow("exactly eight") << "x.toolong12345"
                                       << "x12345";
        QTest::newRow("trailing dot") << "name."
                                      << "name";
        QTest::newRow("space kept") << "Zelko HTML.bin"
                                    << "Zelko HTML";
        // A name that is only an extension after a leading dot yields an empty name.
        QTest::newRow("leading dot") << ".hidden"
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void entryName() {
        QFETCH(QString, fileName);
        QFETCH(QString, name);
        QCOMPARE(autostartEntryName(fileName), name);
    }

    // The guard is held for the whole test while the variable is unset and then set to a relative
    // path.
    void entryPathFollowsConfigHome() {
        EnvGuard guard("XDG_CONFIG_HOME");
        // With an absolute config home the entry is <home>/autostart/<name>.desktop; here
        // "ZelkoHTML.exe" gives "ZelkoHTML".
        QCOMPARE(autostartEntryPath(QStringLiteral("/opt/z/ZelkoHTML.exe")),
                 config_.path() + QStringLiteral("/autostart/ZelkoHTML.desktop"));
        // Unset or relative: the home folder's .config, as the base directory rules say.
        const QString home =
            QDir::homePath() + QStringLiteral("/.config/autostart/zelkohtml.desktop");
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(autostartEntryPath(QStringLiteral("/usr/bin/zelkohtml")), home);
        // A relative value is ignored just like an unset one, so both calls expect the same path
        // under the home folder.
        qputenv("XDG_CONFIG_HOME", "relative/config");
        QCOMPARE(autostartEntryPath(QStringLiteral("/usr/bin/zelkohtml")), home);
    }

    // Each row pairs an executable path with the Exec value expected in the entry. The values are
    // QString literals, so every backslash in the expected text appears doubled in the source.
    void onWritesEntry_data() {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/opt/zelko/ZelkoHTML"
                               << "/opt/zelko/ZelkoHTML";
        QTest::newRow("spaces quoted") << "/opt/my apps/ZelkoHTML"
                                       << "\"/opt/my apps/ZelkoHTML\"";
        // Inside quotes '$' is escaped, then the string escape doubles the backslash.
        QTest::newRow("dollar") << "/opt/a$b/ZelkoHTML"
                                << "\"/opt/a\\\\$b/ZelkoHTML\"";
        // A double quote inside the quotes goes through the same two-step escaping as '$'.
        QTest::newRow("quote") << "/opt/a\"b/ZelkoHTML"
                               << "\"/opt/a\\\\\"b/ZelkoHTML\"";
        // '%' starts a field code in Exec, so a literal one is written as "%%".
        QTest::newRow("percent doubled") << "/opt/100%/ZelkoHTML"
                                         << "/opt/100%%/ZelkoHTML";
        QTest::newRow("accents kept") << "/opt/Élodie/ZelkoHTML"
                                      << "/opt/Élodie/ZelkoHTML";
    }
    void onWritesEntry() {
        QFETCH(QString, executable);
        QFETCH(QString, exec);
        // Seeded with a marker so the test can show that success leaves the error string as it
        // was.
        QString error = QStringLiteral("untouched");
        QVERIFY(setStartAtLogon(true, executable, &error));
        QCOMPARE(error, QStringLiteral("untouched"));
        QString firstLine;
        const auto keys =
            readEntry(config_.path() + QStringLiteral("/autostart/ZelkoHTML.desktop"), &firstLine);
        QCOMPARE(firstLine, QStringLiteral("[Desktop Entry]"));
        QCOMPARE(keys.value(QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(keys.value(QStringLiteral("Name")), QStringLiteral("ZelkoHTML"));
        QCOMPARE(keys.value(QStringLiteral("Exec")), exec);
        QCOMPARE(keys.value(QStringLiteral("X-GNOME-Autostart-enabled")), QStringLiteral("true"));
    }

    // Calls with a null error pointer, which success must accept.
    void onReplacesEarlierEntryAndLeavesNoTemporaryFile() {
        QVERIFY(setStartAtLogon(true, QStringLiteral("/old/place/ZelkoHTML.exe"), nullptr));
        QVERIFY(setStartAtLogon(true, QStringLiteral("/new/place/ZelkoHTML.exe"), nullptr));
        const QString folder = config_.path() + QStringLiteral("/autostart");
        QCOMPARE(readEntry(folder + QStringLiteral("/ZelkoHTML.desktop"), nullptr)
                     .value(QStringLiteral("Exec")),
                 QStringLiteral("/new/place/ZelkoHTML.exe"));
        // The listing includes hidden files, so a leftover temporary sibling such as a dot-named
        // part file would appear next to the entry.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("ZelkoHTML.desktop")});
    }

    // The config home itself does not exist yet, so both it and its autostart folder must be made.
    void onCreatesMissingFolders() {
        const QString nested = config_.path() + QStringLiteral("/not/yet");
        qputenv("XDG_CONFIG_HOME", nested.toUtf8());
        QVERIFY(setStartAtLogon(true, QStringLiteral("/opt/ZelkoHTML.exe"), nullptr));
        QVERIFY(QFile::exists(nested + QStringLiteral("/autostart/ZelkoHTML.desktop")));
    }

    void offRemovesEntryAndMissingIsNoError() {
        const QString exe = QStringLiteral("/opt/ZelkoHTML.exe");
        QVERIFY(setStartAtLogon(true, exe, nullptr));
        QVERIFY(QFile::exists(autostartEntryPath(exe)));
        QString error;
        QVERIFY(setStartAtLogon(false, exe, &error));
        QVERIFY(!QFile::exists(autostartEntryPath(exe)));
        // Removing an entry that is already gone still succeeds and reports no error.
        QVERIFY(setStartAtLogon(false, exe, &error));
        QVERIFY(error.isEmpty());
        // Without an autostart folder at all.
        qputenv("XDG_CONFIG_HOME", (config_.path() + QStringLiteral("/none")).toUtf8());
        QVERIFY(setStartAtLogon(false, exe, &error));
        // Turning autostart off must not create the folder it would have removed from.
        QVERIFY(!QDir(config_.path() + QStringLiteral("/none")).exists());
    }

    // A foreign .desktop file in the same folder must survive both writing and removing this
    // program's entry.
    void otherEntriesUntouched() {
        const QString folder = config_.path() + QStringLiteral("/autostart");
        QVERIFY(QDir().mkpath(folder));
        QFile other(folder + QStringLiteral("/other.desktop"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("[Desktop Entry]\n");
        other.close();
        QVERIFY(setStartAtLogon(true, QStringLiteral("/opt/ZelkoHTML.exe"), nullptr));
        QVERIFY(setStartAtLogon(false, QStringLiteral("/opt/ZelkoHTML.exe"), nullptr));
        QVERIFY(QFile::exists(other.fileName()));
    }

    // Something in the way that even root cannot write through.
    void failuresReportTheEntryName_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("obstacle"); // "folder-is-file" or "entry-is-folder"
        QTest::newRow("on, autostart is a file") << true << "folder-is-file";
        QTest::newRow("on, entry is a folder") << true << "entry-is-folder";
        QTest::newRow("off, entry is a folder") << false << "entry-is-folder";
    }
    // Builds the obstacle, then checks failure once with an error pointer and once with nullptr,
    // so the failure path must cope with a null pointer.
    void failuresReportTheEntryName() {
        QFETCH(bool, on);
        QFETCH(QString, obstacle);
        const QString folder = config_.path() + QStringLiteral("/autostart");
        if (obstacle == QLatin1String("folder-is-file")) {
            // Opening for writing creates an empty regular file where the autostart folder should
            // be; it is closed when file leaves scope.
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            // A non-empty folder in place of the entry cannot be replaced by a file or removed as
            // one.
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/ZelkoHTML.desktop/inside")));
        }
        QString error;
        QVERIFY(!setStartAtLogon(on, QStringLiteral("/opt/ZelkoHTML.exe"), &error));
        QCOMPARE(error, failure);
        QVERIFY(!setStartAtLogon(on, QStringLiteral("/opt/ZelkoHTML.exe"), nullptr));
    }

    void readOnlyFolderFails() {
        // Ends here for root after checking the child run; the child repeats this test as an
        // ordinary user.
        if (zktest::runsAsRoot()) {
            // Root writes into read-only folders: the test runs again as an ordinary user.
            const zktest::OrdinaryUserRun run =
                zktest::runSelfAsOrdinaryUser({"autostart", "readOnlyFolderFails"});
            QVERIFY2(zktest::qtestRunPassed(run), run.output.c_str());
            return;
        }
        const QString folder = config_.path() + QStringLiteral("/autostart");
        QVERIFY(QDir().mkpath(folder));
        // Owner may read and enter the folder but not create files in it.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        QString error;
        const bool written = setStartAtLogon(true, QStringLiteral("/opt/ZelkoHTML.exe"), &error);
        // Write permission is given back before any check, since a failing QVERIFY returns at once
        // and cleanup could then not empty the folder.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!written);
        QCOMPARE(error, failure);
    }

    // Points XDG_CONFIG_HOME back at the temporary folder and recreates it empty for the next
    // test.
    void cleanup() {
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        QDir(config_.path()).removeRecursively();
        QDir().mkpath(config_.path());
    }

private:
    // One temporary folder serves all tests; QTemporaryDir removes it when the test object is
    // destroyed.
    QTemporaryDir config_;
};

// The guard spans the whole run of qExec, including every test that changes XDG_CONFIG_HOME.
int runAutostartTests(int argc, char** argv) {
    EnvGuard guard("XDG_CONFIG_HOME");
    AutostartTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "autostart_test.moc"
