#include "platform/lockholder.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// The whole of a file under /proc, read as it stands; false when it cannot be read.
bool readProcFile(const char* path, QByteArray* all) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    all->clear();
    char buffer[16384];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
        all->append(buffer, int(qMax<ssize_t>(got, 0)));
    ::close(fd);
    return got == 0;
}

struct FileId {
    bool known = false;
    unsigned superMajor = 0, superMinor = 0; // the superblock's device, as locks name it
    unsigned statMajor = 0, statMinor = 0;   // the device stat() gives
    unsigned long long inode = 0;
};

// The device of the superblock the mount `mountId` belongs to: the third field of its
// line in mountinfo ("36 25 0:40 / /home rw ... - btrfs /dev/sda2 ...").
bool superblockDevice(unsigned long long mountId, unsigned* major, unsigned* minor) {
    QByteArray all;
    if (!readProcFile("/proc/self/mountinfo", &all))
        return false;
    const QByteArray id = QByteArray::number(mountId);
    for (const QByteArray& line : all.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3 || fields.at(0) != id)
            continue;
        const QList<QByteArray> device = fields.at(2).split(':');
        bool majorOk = false, minorOk = false;
        if (device.size() == 2) {
            *major = device.at(0).toUInt(&majorOk);
            *minor = device.at(1).toUInt(&minorOk);
        }
        return majorOk && minorOk;
    }
    return false;
}

FileId fileId(int folderFd, const char* path, int flags) {
    FileId file;
    struct statx info {};
    if (::statx(folderFd, path, flags | AT_NO_AUTOMOUNT, STATX_INO | STATX_MNT_ID, &info) != 0)
        return file;
    file.inode = info.stx_ino;
    file.statMajor = info.stx_dev_major;
    file.statMinor = info.stx_dev_minor;
    file.known = (info.stx_mask & STATX_MNT_ID) &&
                 superblockDevice(info.stx_mnt_id, &file.superMajor, &file.superMinor);
    return file;
}

// What a process's open files say of the file's flock: it holds it (a descriptor of the file
// whose open description carries the lock, as its fdinfo's "lock:" line shows), it does not
// (it has no such descriptor, or is gone), or its files cannot be looked at (another user's
// process, for an ordinary user).
enum class Holds { Yes, No, Unseen };

Holds holdsFlock(pid_t pid, const FileId& file) {
    const QByteArray process = "/proc/" + QByteArray::number(pid);
    DIR* const dir = ::opendir((process + "/fd").constData());
    if (!dir)
        return errno == ENOENT ? Holds::No : Holds::Unseen;
    Holds found = Holds::No;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        struct stat info {};
        const QByteArray link = process + "/fd/" + entry->d_name;
        if (::stat(link.constData(), &info) != 0 || info.st_ino != file.inode ||
            major(info.st_dev) != file.statMajor || minor(info.st_dev) != file.statMinor)
            continue;
        // "lock:\t1: FLOCK  ADVISORY  WRITE 4242 00:28:257 0 EOF"
        QByteArray description;
        if (!readProcFile((process + "/fdinfo/" + entry->d_name).constData(), &description))
            continue;
        for (const QByteArray& line : description.split('\n')) {
            if (line.startsWith("lock:") && line.contains(" FLOCK ")) {
                found = Holds::Yes;
                break;
            }
        }
        if (found == Holds::Yes)
            break;
    }
    ::closedir(dir);
    return found;
}

// The first process (by number) whose open files show that it holds the file's flock, of
// those that can be looked at; 0 when none does. The table names the process that took the
// lock, which may be gone, or have let go, while one it passed its descriptor to holds on
// (flock(1) killed while its command runs, a script that left a child behind).
pid_t holderAmongAll(const FileId& file) {
    DIR* const dir = ::opendir("/proc");
    if (!dir)
        return 0;
    pid_t holder = 0;
    while (const dirent* entry = ::readdir(dir)) {
        bool number = false;
        const pid_t pid = pid_t(QByteArray(entry->d_name).toLong(&number));
        if (number && pid > 0 && holdsFlock(pid, file) == Holds::Yes &&
            (holder == 0 || pid < holder))
            holder = pid;
    }
    ::closedir(dir);
    return holder;
}

// "12: FLOCK  ADVISORY  WRITE 4242 00:28:257 0 EOF"; a waiter's line has "->" after the
// number and holds nothing. `held`: the file's flock is known to be held.
LockHolding holdingOf(const FileId& file, bool held) {
    LockHolding holding;
    QByteArray all;
    if (!readProcFile("/proc/locks", &all))
        return holding;
    // A line that names the superblock's device, where that serves other devices too
    // (btrfs subvolumes), may be another file's of the same inode number.
    const bool shared =
        file.known && (file.superMajor != file.statMajor || file.superMinor != file.statMinor);
    bool certainLine = false; // a line that can only be this file's
    std::vector<pid_t> named; // the holders the lines name, each once
    for (const QByteArray& line : all.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields.at(1) == "->")
            continue;
        const QList<QByteArray> id = fields.at(5).split(':');
        bool ok[3] = {false, false, false};
        if (id.size() != 3)
            continue;
        const unsigned major = id.at(0).toUInt(&ok[0], 16);
        const unsigned minor = id.at(1).toUInt(&ok[1], 16);
        const unsigned long long inode = id.at(2).toULongLong(&ok[2]);
        if (!ok[0] || !ok[1] || !ok[2] || inode != file.inode)
            continue;
        const bool super = file.known && major == file.superMajor && minor == file.superMinor;
        const bool stat = major == file.statMajor && minor == file.statMinor;
        if (!super && !stat)
            continue;
        const pid_t pid = pid_t(fields.at(4).toLong());
        const bool flock = fields.at(1) == "FLOCK" && pid > 0;
        // Only a holder can be asked whether it has the file open; any other line (a
        // byte-range lock of no process) counts as this file's.
        certainLine = certainLine || (stat && !shared) || !flock;
        if (flock && std::find(named.begin(), named.end(), pid) == named.end())
            named.push_back(pid);
    }
    // Each process a line names whose open files can be looked at is asked whether it holds
    // this file's lock; one that does is the holder. One that cannot be looked at is taken at
    // the table's word where the line can only be this file's, or where the file is known to
    // be held and every other named process was found not to hold it.
    std::vector<pid_t> confirmed, unseen;
    for (const pid_t pid : named) {
        switch (holdsFlock(pid, file)) {
        case Holds::Yes:
            confirmed.push_back(pid);
            break;
        case Holds::Unseen:
            unseen.push_back(pid);
            break;
        case Holds::No:
            break;
        }
    }
    if (confirmed.size() == 1)
        holding.pid = confirmed.front();
    else if (confirmed.empty() && unseen.size() == 1 && (!shared || held))
        holding.pid = unseen.front();
    if (shared)
        certainLine = certainLine || !confirmed.empty() || !unseen.empty();
    // Nobody named holds it (the one that took the lock let go, or is gone): the holder is
    // looked for among every process whose files can be looked at.
    if (holding.pid == 0 && confirmed.empty() && unseen.empty() && (certainLine || held))
        holding.pid = holderAmongAll(file);
    certainLine = certainLine || holding.pid != 0;
    // Free only where the device locks are named by is known, and where the table shows
    // every lock: a file system whose stat() device differs (btrfs) would otherwise never
    // be seen held, and a pid namespace of its own would not see another's holder.
    if (certainLine || held)
        holding.state = LockHolding::State::Held;
    else if (file.known && everyLockIsSeen())
        holding.state = LockHolding::State::Free;
    return holding;
}

} // namespace

LockHolding lockHolding(const QString& path) {
    const FileId file = fileId(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW);
    return file.inode ? holdingOf(file, false) : LockHolding();
}

LockHolding lockHolding(int fd) {
    const FileId file = fileId(fd, "", AT_EMPTY_PATH);
    return file.inode ? holdingOf(file, true) : LockHolding();
}

bool everyLockIsSeen() {
    // The first pid namespace has a fixed number (PROC_PID_INIT_INO). /proc/self is there
    // only where /proc is of this process's namespace or one above it, and above the first
    // there is none.
    constexpr ino_t kFirstPidNamespace = 0xEFFFFFFCU;
    struct stat info {};
    return ::stat("/proc/self/ns/pid", &info) == 0 && info.st_ino == kFirstPidNamespace;
}

bool processUser(pid_t pid, uid_t* uid) {
    // "Uid:\t1000\t1000\t1000\t1000": real, effective, saved, file system.
    QByteArray status;
    const QByteArray path = "/proc/" + QByteArray::number(pid) + "/status";
    if (pid <= 0 || !readProcFile(path.constData(), &status))
        return false;
    for (const QByteArray& line : status.split('\n')) {
        if (!line.startsWith("Uid:"))
            continue;
        const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
        bool ok = false;
        const uint effective = ids.value(1).toUInt(&ok);
        if (ok)
            *uid = uid_t(effective);
        return ok;
    }
    return false;
}

QString processCommand(pid_t pid) {
    QByteArray command;
    const QByteArray path = "/proc/" + QByteArray::number(pid) + "/comm";
    if (pid <= 0 || !readProcFile(path.constData(), &command))
        return QString();
    return QString::fromUtf8(command).trimmed();
}

} // namespace platform
