#pragma once
// An exclusive flock on a file (made where missing), held by this process, as another
// program that writes the file holds it: until release() or until the object goes.
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

class HeldFlock {
public:
    explicit HeldFlock(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0)
            release();
    }
    ~HeldFlock() { release(); }
    HeldFlock(const HeldFlock&) = delete;
    HeldFlock& operator=(const HeldFlock&) = delete;

    bool held() const { return fd_ >= 0; }
    void release() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};
