#pragma once
// Puts something that is no regular file where the program expects one of its files.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// `what`: "fifo", "socket" (its file, nobody listening), "symlink" (to `target`) or
// "folder" (an empty one). False when it could not be made.
inline bool placeNotAFile(const QString& what, const QString& path, const QString& target = {}) {
    const QByteArray name = QFile::encodeName(path);
    if (what == QLatin1String("fifo"))
        return ::mkfifo(name.constData(), 0600) == 0;
    if (what == QLatin1String("symlink"))
        return ::symlink(QFile::encodeName(target).constData(), name.constData()) == 0;
    if (what == QLatin1String("folder"))
        return QDir().mkdir(path);
    if (what != QLatin1String("socket"))
        return false;
    // A path longer than an address holds is bound through its folder's descriptor, as the
    // program reaches such a socket.
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    const QByteArray address = "/proc/self/fd/" + QByteArray::number(folder) + '/' +
                               QFile::encodeName(QFileInfo(path).fileName());
    sockaddr_un to{};
    to.sun_family = AF_UNIX;
    const int fd =
        size_t(address.size()) < sizeof(to.sun_path) ? ::socket(AF_UNIX, SOCK_STREAM, 0) : -1;
    bool bound = false;
    if (fd >= 0) {
        std::memcpy(to.sun_path, address.constData(), size_t(address.size()));
        bound = ::bind(fd, reinterpret_cast<sockaddr*>(&to), sizeof(to)) == 0;
        ::close(fd); // its file stays
    }
    ::close(folder);
    return bound;
}
