/*
 * Writes and removes a desktop entry in the user's config autostart folder that starts the program
 * with given arguments. Each argument is double-quoted when empty or holding a reserved character,
 * and percent signs are doubled. The joined line then takes the string-value escapes.
 * writeAutostartEntry creates the folders first, then replaces the file whole through
 * writeFileAtomically. removeAutostartEntry counts a missing file as success.
 */
#include "platform/autostart.h"

#include "platform/atomicfile.h"
#include "platform/userfolders.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstring>

namespace {

// Characters that force an argument into double quotes.
bool needsQuotes(const QString& arg) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (arg.isEmpty())
        return true;
    for (const QChar c : arg) {
        if (reserved.contains(c))
            return true;
    }
    return false;
}

QString quoteArgument(const QString& arg) {
    QString out = arg;
    if (needsQuotes(arg)) {
        out.clear();
        for (const QChar c : arg) {
            // Inside double quotes only these four keep a special meaning, so only they take a
            // backslash: a"b becomes "a\"b".
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                out += '\\';
            out += c;
        }
        out = '"' + out + '"';
    }
    // A literal percent sign would otherwise be read as a field code.
    out.replace('%', QStringLiteral("%%"));
    return out;
}

// The escapes of a desktop-entry string value, applied over the quoted line.
QString escapeStringValue(const QString& value) {
    QString out;
    for (const QChar c : value) {
        if (c == '\\')
            out += QStringLiteral("\\\\");
        else if (c == '\n')
            out += QStringLiteral("\\n");
        else if (c == '\t')
            out += QStringLiteral("\\t");
        else if (c == '\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

} // namespace

namespace platform {

QString autostartEntryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/briskotool.desktop");
}

QString desktopExecLine(const QString& program, const QStringList& arguments) {
    QStringList parts{quoteArgument(program)};
    for (const QString& arg : arguments)
        parts << quoteArgument(arg);
    // The two escape layers stack: the argument a\b is quoted to "a\\b", then each backslash is
    // doubled again, giving "a\\\\b" in the file.
    return escapeStringValue(parts.join(' '));
}

bool writeAutostartEntry(const QString& program, const QStringList& arguments) {
    const QString path = autostartEntryPath();
    QString error;
    int folderError = 0;
    // makePrivateFolders reports an errno through folderError, which strerror turns into the
    // warning text.
    if (!makePrivateFolders(QFileInfo(path).absolutePath(), &folderError)) {
        qWarning("Cannot write %s: %s", qPrintable(path), std::strerror(folderError));
        return false;
    }
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Brisko Tool\n"
                                         "Exec=%1\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(desktopExecLine(program, arguments));
    if (!writeFileAtomically(path, entry.toUtf8(), &error)) {
        qWarning("Cannot write %s: %s", qPrintable(path), qPrintable(error));
        return false;
    }
    return true;
}

bool removeAutostartEntry() {
    QFile file(autostartEntryPath());
    // A missing entry counts as removed, so removing twice succeeds.
    if (!file.exists())
        return true;
    if (file.remove())
        return true;
    qWarning("Cannot remove %s: %s", qPrintable(file.fileName()), qPrintable(file.errorString()));
    return false;
}

} // namespace platform
