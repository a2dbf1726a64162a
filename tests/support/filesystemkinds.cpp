/*
 * Replaces renameat2, link and linkat for the whole process. Each replacement either fails the way
 * a file system lacking the feature would, or passes the call to the next definition found through
 * dlsym(RTLD_NEXT). Two process-wide atomic flags, set by PlayedAs, choose between these. Full
 * clears both flags, NoSwap refuses only renameat2 with nonzero flags, and NoSwapNoLinks also
 * refuses hard links. The destructor clears both flags, so PlayedAs objects do not nest.
 */
#include "tests/support/filesystemkinds.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>

namespace {

std::atomic<bool> g_noRenameFlags{false};
std::atomic<bool> g_noHardLinks{false};

template <class Function> Function* next(const char* name) {
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

} // namespace

namespace filesystemkinds {

PlayedAs::PlayedAs(Kind kind) {
    g_noRenameFlags = kind != Kind::Full;
    g_noHardLinks = kind == Kind::NoSwapNoLinks;
}

PlayedAs::~PlayedAs() {
    g_noRenameFlags = false;
    g_noHardLinks = false;
}

} // namespace filesystemkinds

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                         unsigned int flags) {
    // The real function is looked up once, on the first call.
    static const auto real =
        next<int(int, const char*, int, const char*, unsigned int)>("renameat2");
    // A call with flags 0 is a plain rename and always passes through.
    if (flags != 0 && g_noRenameFlags) {
        errno = EINVAL;
        return -1;
    }
    return real(fromFolder, from, toFolder, to, flags);
}

extern "C" int link(const char* from, const char* to) {
    static const auto real = next<int(const char*, const char*)>("link");
    if (g_noHardLinks) {
        errno = EPERM;
        return -1;
    }
    return real(from, to);
}

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    static const auto real = next<int(int, const char*, int, const char*, int)>("linkat");
    if (g_noHardLinks) {
        errno = EPERM;
        return -1;
    }
    return real(fromFolder, from, toFolder, to, flags);
}
