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

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// Reads what `fd` holds up to its end; false, with errno, on a failed read.
bool readAll(int fd, qint64 sizeHint, QByteArray* bytes) {
    bytes->clear();
    bytes->reserve(int(qBound<qint64>(0, sizeHint, 64 * 1024 * 1024)) + 1);
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes->append(buffer, int(got));
    }
}

} // namespace

StoreOpening readStore(const QString& path, QByteArray* bytes, QString* error) {
    bytes->clear();
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return StoreOpening::Missing;
    if (!S_ISREG(info.st_mode))
        return unreadable(error, notAFile());
    // Without waiting, and never taking a terminal as ours, whatever stands there by now.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        return code == ENOENT ? StoreOpening::Missing : unreadable(error, systemError(code));
    }
    StoreOpening result = StoreOpening::Opened;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result = unreadable(error, notAFile());
    } else if (!readAll(fd, info.st_size, bytes)) {
        result = unreadable(error, systemError(errno));
        bytes->clear();
    }
    ::close(fd);
    return result;
}

} // namespace platform
