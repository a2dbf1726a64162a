/*
 * Chooses where the transfer history lists live: beside a portable copy whose folder is writable,
 * else in the per-user data folder, which is created with private modes when a path into it is
 * asked for. An installed copy is one whose stored "path" setting matches this program file. The
 * rest hands temporary folders, volume queries and the session autostart entry to the platform
 * layer.
 */
#include "core/localpaths.h"

#include "platform/autostart.h"
#include "platform/settingskeys.h"
#include "platform/settingsstore.h"
#include "platform/userfolders.h"
#include "platform/volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Paths compare as the original store did: separators, surrounding blanks and letter
// case don't count.
QString comparablePath(const QString& path) {
    // For example " C:\Prog\App.exe " and "c:/prog/app.exe" both become "c:/prog/app.exe" and so
    // compare equal.
    QString p = path.trimmed();
    p.replace('\\', '/');
    return p.toLower();
}

QString dataFolderMade() {
    // The folder is returned even when it could not be made; the failure is only warned about.
    const QString folder = platform::userDataFolder();
    if (!platform::makePrivateFolders(folder))
        qWarning("Cannot create the data folder %s", qPrintable(folder));
    return folder;
}

// The history kept beside an older installed program moves into the data folder,
// unless a non-empty list already lives there.
void takeOverLegacyFile(const QString& legacy, const QString& current) {
    if (!QFileInfo::exists(legacy))
        return;
    const QFileInfo currentInfo(current);
    // A non-empty current list wins and the legacy file is dropped, not merged into it.
    if (currentInfo.exists() && currentInfo.size() > 0) {
        if (!QFile::remove(legacy))
            qWarning("Cannot remove the old history file %s", qPrintable(legacy));
        return;
    }
    // An empty or leftover current file is removed first, since QFile::rename does not overwrite
    // an existing target.
    QFile::remove(current);
    if (!QFile::rename(legacy, current))
        qWarning("Cannot move %s to %s", qPrintable(legacy), qPrintable(current));
}

} // namespace

bool isInstalledCopy() {
    const QString stored = SettingsStore().text(SettingsKeys::Path);
    // An empty or blank setting never counts as installed, whatever the program file is.
    if (stored.trimmed().isEmpty())
        return false;
    return comparablePath(stored) == comparablePath(platform::programFilePath());
}

// A portable copy keeps its lists beside the program, where it may write and keep its own.
static bool listsBesideTheProgram(bool installed) {
    return !installed && platform::isWritableFolder(platform::programFolder());
}

QString transferListsFolder() {
    return listsBesideTheProgram(isInstalledCopy()) ? platform::programFolder()
                                                    : platform::userDataFolder();
}

QString historyFilePath(qint64 accountId, const QString& shortName, const QString& longName) {
    const QString id = QString::number(accountId);
    // For example shortName "dl" and account 42 give "/history.dl.42.xml", appended to the chosen
    // folder.
    const QString name = QStringLiteral("/history.%1.%2.xml").arg(shortName, id);
    const QString programFolder = platform::programFolder();
    const bool installed = isInstalledCopy();
    if (listsBesideTheProgram(installed))
        return programFolder + name;
    const QString current = dataFolderMade() + name;
    // Only an installed copy looks for the legacy file, here "<program folder>/download.42.tmp"
    // for that account.
    if (installed)
        takeOverLegacyFile(programFolder + '/' + longName + '.' + id + QStringLiteral(".tmp"),
                           current);
    return current;
}

QString downloadHistoryFilePath(qint64 accountId) {
    return historyFilePath(accountId, QStringLiteral("dl"), QStringLiteral("download"));
}

QString uploadHistoryFilePath(qint64 accountId) {
    return historyFilePath(accountId, QStringLiteral("ul"), QStringLiteral("upload"));
}

QString tempFolder() {
    return platform::privateTempFolder();
}

std::string fileSystemName(const std::string& path) {
    return platform::volumeFileSystemName(path);
}

bool getDiskSpace(const QString& path, qint64& total, qint64& freeForCaller) {
    return platform::volumeSpace(path, total, freeForCaller);
}

bool setAutoStart(const QString& programPath, bool remove) {
    if (remove)
        return platform::removeAutostartEntry();
    return platform::writeAutostartEntry(programPath);
}
