#include "platform/storefile.h"

#include "platform/usertext.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

StoreOpening unreadable(QString* error, const QString& why) {
    if (error)
        *error = why;
    return StoreOpening::Unreadable;
}

QString notAFile() {
    return QCoreApplication::translate("QApplication", "không phải là tập tin thường");
}

QString tooLarge() {
    return QCoreApplication::translate("QApplication", "tập tin quá lớn");
}

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

enum class Read { Whole, TooLarge, Failed };

// Reads what `fd` holds up to its end, but never more than `maxBytes`; Failed (with
// errno) on a failed read.
Read readAll(int fd, qint64 sizeHint, qint64 maxBytes, QByteArray* bytes) {
    bytes->clear();
    bytes->reserve(int(qBound<qint64>(0, sizeHint, maxBytes)) + 1);
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            return Read::Whole;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Read::Failed;
        }
        if (bytes->size() + qint64(got) > maxBytes)
            return Read::TooLarge; // it grew while it was read
        bytes->append(buffer, int(got));
    }
}

// The stores whose last read found them another user's, with their owners, and those the
// user was told of this run.
struct ForeignStores {
    std::mutex mutex;
    QHash<QString, uid_t> found;
    QSet<QString> told;
    QSet<QString> logged;
};

ForeignStores& foreignStores() {
    // Never freed: a writer thread may still ask while the process ends.
    static ForeignStores* const stores = new ForeignStores;
    return *stores;
}

QString keyOf(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

// Notes what this read found of the store at `path`: another user's (owned by `owner`), or
// not.
void noteRead(const QString& path, bool foreign, uid_t owner = 0) {
    ForeignStores& stores = foreignStores();
    const QString key = keyOf(path);
    std::lock_guard<std::mutex> lock(stores.mutex);
    if (!foreign) {
        stores.found.remove(key);
        return;
    }
    stores.found.insert(key, owner);
    if (stores.logged.contains(key))
        return;
    stores.logged.insert(key);
    qWarning("%s belongs to user %s and this user may not read it: nothing of it is read, and "
             "nothing is written over it; \"sudo chown %s %s\" gives it back",
             qUtf8Printable(path), qUtf8Printable(userName(owner)),
             qUtf8Printable(shellWord(userName(::geteuid()))), qUtf8Printable(shellWord(path)));
}

// Whether the open of `path` failed (`code`) because the file is another user's, whose
// mode keeps this user out; its owner.
bool isForeign(const QString& path, int code, uid_t* owner) {
    struct stat info {};
    if (code != EACCES || ::stat(QFile::encodeName(path).constData(), &info) != 0 ||
        !S_ISREG(info.st_mode) || info.st_uid == ::geteuid())
        return false;
    *owner = info.st_uid;
    return true;
}

} // namespace

QString foreignReason(uid_t owner) {
    return QCoreApplication::translate("QApplication",
                                       "tập tin thuộc về người dùng %1, bạn không đọc được nó")
        .arg(userName(owner));
}

bool foundForeign(const QString& path, uid_t* owner) {
    ForeignStores& stores = foreignStores();
    std::lock_guard<std::mutex> lock(stores.mutex);
    const auto found = stores.found.constFind(keyOf(path));
    if (found == stores.found.cend())
        return false;
    if (owner)
        *owner = found.value();
    return true;
}

bool takeForeignNotice(const QString& path, uid_t* owner) {
    ForeignStores& stores = foreignStores();
    const QString key = keyOf(path);
    std::lock_guard<std::mutex> lock(stores.mutex);
    const auto found = stores.found.constFind(key);
    if (found == stores.found.cend() || stores.told.contains(key))
        return false;
    stores.told.insert(key);
    *owner = found.value();
    return true;
}

bool foreignTold(const QString& path) {
    ForeignStores& stores = foreignStores();
    const QString key = keyOf(path);
    std::lock_guard<std::mutex> lock(stores.mutex);
    return stores.found.contains(key) && stores.told.contains(key);
}

Standing openRegularFile(const QString& path, int flags, int* fd, int* error, bool followLinks,
                         mode_t mode) {
    *fd = -1;
    const auto failed = [error](int code) {
        if (error)
            *error = code;
        return Standing::Failed;
    };
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    const int looked =
        followLinks ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info);
    if (looked == 0 && !S_ISREG(info.st_mode))
        return Standing::NotAFile;
    // What cannot be looked at (a link in a loop, a folder on the way that is no folder)
    // is no file to read; one to be made says why it cannot be.
    if (looked != 0 && !(flags & O_CREAT))
        return Standing::Missing;
    const int opened =
        ::open(name.constData(),
               flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW), mode);
    if (opened < 0) {
        const int code = errno;
        if (code == ENOENT)
            return Standing::Missing;
        // Something else took the path after it was looked at: a link, a folder, a socket.
        if ((code == ELOOP && !followLinks) || code == EISDIR || code == ENXIO)
            return Standing::NotAFile;
        return failed(code);
    }
    if (::fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(opened);
        return Standing::NotAFile;
    }
    *fd = opened;
    return Standing::Opened;
}

StoreOpening readStore(const QString& path, qint64 maxBytes, QByteArray* bytes, QString* error,
                       uid_t* owner) {
    bytes->clear();
    int fd = -1;
    int code = 0;
    const Standing standing = openRegularFile(path, O_RDONLY, &fd, &code);
    uid_t foreignOwner = 0;
    const bool foreign = standing == Standing::Failed && isForeign(path, code, &foreignOwner);
    noteRead(path, foreign, foreignOwner);
    if (foreign) {
        if (owner)
            *owner = foreignOwner;
        if (error)
            *error = foreignReason(foreignOwner);
        return StoreOpening::Foreign;
    }
    switch (standing) {
    case Standing::Missing:
        return StoreOpening::Missing;
    case Standing::NotAFile:
        return unreadable(error, notAFile());
    case Standing::Failed:
        return unreadable(error, systemError(code));
    case Standing::Opened:
        break;
    }
    StoreOpening result = StoreOpening::Opened;
    struct stat info {};
    ::fstat(fd, &info);
    // A sparse file of gigabytes takes no room on the disk and no time to make, but would
    // take every byte of memory to read.
    const Read read =
        info.st_size > maxBytes ? Read::TooLarge : readAll(fd, info.st_size, maxBytes, bytes);
    if (read != Read::Whole) {
        result = unreadable(error, read == Read::TooLarge ? tooLarge() : systemError(errno));
        bytes->clear();
        bytes->squeeze();
    }
    ::close(fd);
    return result;
}

} // namespace platform
