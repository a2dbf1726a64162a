#include "platform/storefile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

} // namespace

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

StoreOpening readStore(const QString& path, qint64 maxBytes, QByteArray* bytes, QString* error) {
    bytes->clear();
    int fd = -1;
    int code = 0;
    switch (openRegularFile(path, O_RDONLY, &fd, &code)) {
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
