/*
 * Makes the program start at logon by writing a desktop entry into the user's autostart folder,
 * and stops it by deleting that entry. The entry's file name comes from the executable's name cut
 * at its first dot. Its Exec line comes from the absolute executable path, quoted and escaped by
 * execValue.
 */
#include "platform/autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zk::platform {

namespace {

QString autostartFolder() {
    // A relative $XDG_CONFIG_HOME is invalid and ignored, as desktops do.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart");
}

// A value of the Exec key: arguments containing reserved characters are quoted, and inside
// quotes '"', '`', '$' and '\' are escaped; a literal '%' is doubled. Then the general
// string escape of desktop entries doubles every backslash.
QString execValue(const QString& program) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = false;
    // Quoting is decided over the whole path before any character is written.
    for (const QChar c : program)
        quote = quote || reserved.contains(c);
    QString value;
    for (const QChar c : program) {
        if (c == QLatin1Char('%'))
            value += QStringLiteral("%%");
        else if (quote && (c == QLatin1Char('"') || c == QLatin1Char('`') ||
                           c == QLatin1Char('$') || c == QLatin1Char('\\')))
            value += QLatin1Char('\\') + QString(c);
        else
            value += c;
    }
    if (quote)
        value = QLatin1Char('"') + value + QLatin1Char('"');
    // Runs after quoting, so the escapes added above are doubled too. It runs before the control
    // characters are spelled out, so their backslashes are not doubled. Example: /a$b becomes
    // "/a\$b" in quotes, then "/a\\$b".
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    value.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    value.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return value;
}

// Returns false so each failing step can return its result directly.
bool fail(const QString& name, QString* error) {
    if (error)
        *error = QStringLiteral("Failed to set data for '%1'").arg(name);
    return false;
}

} // namespace

QString autostartEntryName(const QString& executableFileName) {
    QString name = executableFileName;
    // Removes up to eight characters from the first dot: "editor.exe" gives "editor", and ".app"
    // gives an empty name.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.remove(dot, 8);
    return name;
}

QString autostartEntryPath(const QString& executablePath) {
    return autostartFolder() + QLatin1Char('/') +
           autostartEntryName(QFileInfo(executablePath).fileName()) + QStringLiteral(".desktop");
}

bool setStartAtLogon(bool on, const QString& executablePath, QString* error) {
    const QString name = autostartEntryName(QFileInfo(executablePath).fileName());
    const QString path = autostartEntryPath(executablePath);
    if (name.isEmpty()) // no entry can have been written under an empty name
        return on ? fail(name, error) : true;
    if (!on) {
        QFile entry(path);
        // QFile::exists follows links, so a link whose target is gone reads as missing; isSymLink
        // still lets it be removed. Nothing to remove counts as success.
        if (!entry.exists() && !QFileInfo(path).isSymLink())
            return true;
        return entry.remove() ? true : fail(name, error);
    }
    if (!QDir().mkpath(autostartFolder()))
        return fail(name, error);

    QString content;
    content += QStringLiteral("[Desktop Entry]\n");
    content += QStringLiteral("Type=Application\n");
    content += QStringLiteral("Name=ZelkoHTML\n");
    content += QStringLiteral("Exec=") + execValue(QFileInfo(executablePath).absoluteFilePath()) +
               QLatin1Char('\n');
    content += QStringLiteral("Terminal=false\n");
    content += QStringLiteral("X-GNOME-Autostart-enabled=true\n");

    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed or
    // short write leaves any earlier entry as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(name, error);
    const QByteArray bytes = content.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit())
        return fail(name, error);
    return true;
}

} // namespace zk::platform
