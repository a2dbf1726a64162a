#include "download/writerlock.h"

#include "transfer/transferenvironment.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that keeps being replaced while its lock is taken has a writer that is no
// download's; it is left to it.
constexpr int kReopens = 8;

// Whether the open file is still the one at `path`: its holder may have deleted or moved
// it between the open and the lock, leaving the lock on a file nobody will see.
bool stillThere(int fd, const QByteArray& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && open.st_nlink > 0 && ::stat(path.constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

} // namespace

WriterLock::WriterLock(const QString& path, int flags) {
    const QByteArray name = QFile::encodeName(path);
    TransferEnvironment& environment = TransferEnvironment::current();
    for (int opened = 0; opened <= kReopens; ++opened) {
        const int fd = ::open(name.constData(), flags | O_CLOEXEC, 0666);
        if (fd < 0)
            return;
        int locked = 0;
        do
            locked = environment.lockFile(fd, path);
        while (locked != 0 && errno == EINTR);
        if (locked != 0 && errno == EWOULDBLOCK) {
            ::close(fd);
            break;
        }
        if (stillThere(fd, name)) {
            m_fd = fd;
            // Any other failure is a file system without locks.
            m_state = locked == 0 ? State::Held : State::Unguarded;
            return;
        }
        ::close(fd);
    }
    m_state = State::Busy;
}

WriterLock WriterLock::forWriting(const QString& path) {
    return WriterLock(path, O_WRONLY | O_APPEND | O_CREAT);
}

WriterLock WriterLock::ofExisting(const QString& path) {
    return WriterLock(path, O_RDONLY | O_NONBLOCK);
}

WriterLock::~WriterLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}
