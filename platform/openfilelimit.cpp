#include "platform/openfilelimit.h"

#include <sys/resource.h>

namespace platform {

namespace {

// Written once before any thread starts, only read afterwards (in forked children too).
bool raised = false;
rlim_t startedWith = 0;

} // namespace

void raiseOpenFileLimit() {
    struct rlimit limit {};
    if (raised || ::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max)
        return;
    const rlim_t before = limit.rlim_cur;
    limit.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    startedWith = before;
    raised = true;
}

void restoreOpenFileLimit() {
    struct rlimit limit {};
    if (!raised || ::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    limit.rlim_cur = startedWith < limit.rlim_max ? startedWith : limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

} // namespace platform
