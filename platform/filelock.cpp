/*
 * Takes a file's flock without waiting, trying again whenever a signal interrupts the call, and
 * turns the final errno into a lock answer, where 0 means Taken.
 */
#include "platform/filelock.h"

#include <cerrno>
#include <sys/file.h>

namespace platform {

FileLock lockAnswer(int error) {
    switch (error) {
    case 0:
        return FileLock::Taken;
    case EWOULDBLOCK:
        return FileLock::Held;
    case EBADF:
        return FileLock::NeedsWriting;
    default:
        return FileLock::Unsupported;
    }
}

FileLock lockExclusive(int fd, int* error) {
    int code = 0;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        code = errno;
        if (code != EINTR)
            break;
        // Reset here so that a lock taken on the next try reports 0: a leftover EINTR would reach
        // lockAnswer as Unsupported.
        code = 0;
    }
    if (error)
        *error = code;
    return lockAnswer(code);
}

} // namespace platform
