#pragma once
// Puts something that is no regular file where the program expects one of its files.
#include <QDir>
#include <QFile>
#include <QString>

#include <cstring>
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
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd); // its file stays
    return bound;
}
