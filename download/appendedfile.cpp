#include "download/appendedfile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Held before it goes out: a write of this many bytes costs its two looks little.
constexpr int kBuffer = 1024 * 1024;

// The length of the open file; -1 when it can't be told. Only the length is asked for: NFS
// sends the bytes a client holds to the server before it tells the times.
qint64 lengthOf(int fd) {
    struct statx info {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_SIZE, &info) == 0 && (info.stx_mask & STATX_SIZE))
        return qint64(info.stx_size);
    struct stat plain {};
    return ::fstat(fd, &plain) == 0 ? qint64(plain.st_size) : -1;
}

} // namespace

AppendedFile::~AppendedFile() {
    if (fd >= 0)
        ::close(fd);
}

bool AppendedFile::open(int writerFd, qint64 length) {
    fd = ::fcntl(writerFd, F_DUPFD_CLOEXEC, 0);
    written = length;
    held.reserve(kBuffer);
    return fd >= 0;
}

bool AppendedFile::asWritten() {
    if (!changed && lengthOf(fd) != written)
        changed = true;
    return !changed;
}

bool AppendedFile::write(const char* data, size_t bytes) {
    if (changed || writeFailed)
        return false;
    held.append(data, int(bytes));
    return held.size() < kBuffer || flush();
}

bool AppendedFile::flush() {
    if (changed || writeFailed)
        return false;
    if (held.isEmpty())
        return true;
    if (!asWritten())
        return false;
    qint64 done = 0;
    while (done < held.size()) {
        const ssize_t out = ::write(fd, held.constData() + done, size_t(held.size() - done));
        if (out < 0 && errno == EINTR)
            continue;
        if (out <= 0) {
            writeFailed = true;
            break;
        }
        done += out;
        written += out;
    }
    held.remove(0, int(done));
    return asWritten() && !writeFailed;
}

bool AppendedFile::cutAt(qint64 at) {
    // Never another program's file.
    if (!flush() || !asWritten())
        return false;
    if (::ftruncate(fd, off_t(at)) != 0) {
        writeFailed = true;
        return false;
    }
    written = at;
    return asWritten();
}

bool AppendedFile::close() {
    const bool sent = flush() && asWritten();
    if (fd < 0)
        return false;
    const bool closed = ::close(fd) == 0;
    fd = -1;
    if (!closed && !changed)
        writeFailed = true;
    return sent && closed;
}
