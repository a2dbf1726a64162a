// Preloaded into a test's child process: flock() fails with ENOLCK on every file under the
// folder BRISKO_TEST_NO_LOCKS_UNDER names, as on an NFS home without its lock daemon.
// Elsewhere it is the system's.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

bool underTheFolder(int fd) {
    const char* folder = getenv("BRISKO_TEST_NO_LOCKS_UNDER");
    if (!folder || !*folder)
        return false;
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length < 0)
        return false;
    path[length] = '\0';
    const size_t prefix = strlen(folder);
    return strncmp(path, folder, prefix) == 0 && (path[prefix] == '/' || path[prefix] == '\0');
}

} // namespace

extern "C" int flock(int fd, int operation) {
    if (underTheFolder(fd)) {
        errno = ENOLCK;
        return -1;
    }
    using Flock = int (*)(int, int);
    static const auto real = reinterpret_cast<Flock>(dlsym(RTLD_NEXT, "flock"));
    if (!real) {
        errno = ENOSYS;
        return -1;
    }
    return real(fd, operation);
}
