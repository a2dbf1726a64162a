/*
 * Finds the file-system name and the space of the volume holding a path, and the mount points the
 * process sees. volumeFileSystemName climbs to the nearest existing folder, asks QStorageInfo for
 * its type, and for a fuseblk mount reads udev's record of the block device; fileSystemDisplayName
 * then turns the driver names into FAT32, exFAT or NTFS. mountTable reads /proc/self/mountinfo,
 * mountPoints unescapes each line's fifth field, and mountPointOf picks the longest of them that
 * is a folder prefix of a path.
 */
#include "platform/volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

namespace {

QByteArray mapKnownType(const QByteArray& type) {
    // Compared in lower case, but a type it does not know is returned exactly as given.
    const QByteArray t = type.toLower();
    if (t == "vfat" || t == "msdos")
        return "FAT32";
    if (t == "exfat")
        return "exFAT";
    if (t == "ntfs" || t == "ntfs3" || t == "ntfs-3g")
        return "NTFS";
    return type;
}

// ntfs-3g mounts as "fuseblk"; udev's database still knows what the device holds.
QByteArray blockDeviceType(const QByteArray& device) {
    struct stat st {};
    if (device.isEmpty() || stat(device.constData(), &st) != 0 || !S_ISBLK(st.st_mode))
        return {};
    // udev keeps one record per block device named by its major and minor numbers, so device 8:17
    // is read from /run/udev/data/b8:17.
    QFile udev(
        QStringLiteral("/run/udev/data/b%1:%2").arg(major(st.st_rdev)).arg(minor(st.st_rdev)));
    if (!udev.open(QIODevice::ReadOnly))
        return {};
    static const QByteArray key = "E:ID_FS_TYPE=";
    for (const QByteArray& line : udev.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed();
    }
    return {};
}

QString nearestExisting(const QString& path) {
    QFileInfo info(path);
    QString current = info.absoluteFilePath();
    // Climbs one parent at a time; a path that is its own parent and still missing gives empty.
    while (!QFileInfo::exists(current)) {
        const QString parent = QFileInfo(current).absolutePath();
        if (parent == current)
            return {};
        current = parent;
    }
    return current;
}

} // namespace

namespace platform {

QString fileSystemDisplayName(const QByteArray& mountType, const QByteArray& deviceType) {
    const QByteArray type = mountType.trimmed();
    if (type.isEmpty())
        return QStringLiteral("unknown");
    // FUSE drivers ("fuseblk" for ntfs-3g, "fuse.exfat") name the real file system in
    // a subtype or leave it to the device; only a name the program knows replaces
    // the mount type.
    if (type.startsWith("fuseblk") || type.startsWith("fuse.")) {
        // "fuse.exfat" gives "exfat" and so "exFAT"; "fuseblk" has no dot and takes the device's
        // type; "fuse.sshfs" maps to itself and falls through to "fuse.sshfs" unchanged.
        const int dot = type.indexOf('.');
        const QByteArray inner = dot >= 0 ? type.mid(dot + 1) : deviceType.trimmed();
        const QByteArray mapped = mapKnownType(inner);
        if (mapped != inner)
            return QString::fromUtf8(mapped);
    }
    return QString::fromUtf8(mapKnownType(type));
}

std::string volumeFileSystemName(const std::string& path) {
    // An empty path is "unknown" whatever nearestExisting makes of it.
    const QString existing = nearestExisting(QFile::decodeName(QByteArray::fromStdString(path)));
    if (path.empty() || existing.isEmpty())
        return "unknown";
    const QStorageInfo storage(existing);
    if (!storage.isValid())
        return "unknown";
    const QByteArray type = storage.fileSystemType();
    QByteArray deviceType;
    // Only fuseblk leaves its type to the device; "fuse.*" types carry it in their name.
    if (type == "fuseblk")
        deviceType = blockDeviceType(storage.device());
    return fileSystemDisplayName(type, deviceType).toStdString();
}

bool volumeSpace(const QString& path, qint64& total, qint64& freeForCaller) {
    struct statvfs vfs {};
    if (path.isEmpty() || statvfs(QFile::encodeName(path).constData(), &vfs) != 0)
        return false;
    // Both counts are in f_frsize units, each cast to 64 bits before the product; f_bavail leaves
    // out the blocks kept for root.
    total = static_cast<qint64>(vfs.f_blocks) * static_cast<qint64>(vfs.f_frsize);
    freeForCaller = static_cast<qint64>(vfs.f_bavail) * static_cast<qint64>(vfs.f_frsize);
    return true;
}

QByteArray mountTable() {
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    return table.readAll();
}

QStringList mountPoints(const QByteArray& mountTable) {
    QStringList points;
    for (const QByteArray& line : mountTable.split('\n')) {
        // "36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw"
        const QList<QByteArray> fields = line.split(' ');
        // Skips the empty text after the last newline and any line whose fifth field is not an
        // absolute path.
        if (fields.size() < 5 || !fields.at(4).startsWith('/'))
            continue;
        // Spaces, tabs, newlines and backslashes in it come as octal escapes ("\040").
        const QByteArray& written = fields.at(4);
        QByteArray point;
        for (int i = 0; i < written.size(); ++i) {
            // A backslash with three characters after it that read as octal below 256 is one byte:
            // "/mnt/my\040disk" gives "/mnt/my disk"; anything else is copied as it stands.
            if (written.at(i) == '\\' && i + 3 < written.size()) {
                bool ok = false;
                const int value = written.mid(i + 1, 3).toInt(&ok, 8);
                if (ok && value < 256) {
                    point.append(char(value));
                    i += 3;
                    continue;
                }
            }
            point.append(written.at(i));
        }
        points.append(QFile::decodeName(point));
    }
    return points;
}

QString mountPointOf(const QString& path, const QStringList& mountPoints) {
    QString deepest = QStringLiteral("/");
    for (const QString& point : mountPoints) {
        // A point counts only where the path ends or goes on with '/' after it: "/mnt/a" holds
        // "/mnt/a/b" but not "/mnt/ab"; a later point of the same length never replaces an earlier
        // one.
        if (point.size() > deepest.size() &&
            (path == point || path.startsWith(point + QLatin1Char('/'))))
            deepest = point;
    }
    return deepest;
}

} // namespace platform
