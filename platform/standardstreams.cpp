/*
 * Writes out whatever is still buffered in standard output, then in standard error.
 */
#include "platform/standardstreams.h"

#include <cstdio>

namespace platform {

void flushStandardStreams() {
    std::fflush(stdout);
    std::fflush(stderr);
}

} // namespace platform
