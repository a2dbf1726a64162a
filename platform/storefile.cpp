#include "platform/storefile.h"

#include <QCoreApplication>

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

} // namespace

StoreOpening openStore(QFile& file, QIODevice::OpenMode mode, QString* error) {
    const QByteArray name = QFile::encodeName(file.fileName());
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return StoreOpening::Missing;
    if (!S_ISREG(info.st_mode))
        return unreadable(error, notAFile());
    // Without waiting, and never taking a terminal as ours, whatever stands there by now.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        return code == ENOENT ? StoreOpening::Missing
                              : unreadable(error, QString::fromLocal8Bit(std::strerror(code)));
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return unreadable(error, notAFile());
    }
    // A regular file's reads never wait anyway; the flag goes, as nothing else expects it.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, mode | QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return unreadable(error, file.errorString());
    }
    return StoreOpening::Opened;
}

} // namespace platform
