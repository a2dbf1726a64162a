/*
 * Tracks one silence: next() times it from its first call and grows each wait, and answered()
 * resets both for the next silence.
 */
#include "transfer/linesilence.h"

#include "core/timesource.h"

#include <algorithm>

void LineSilence::answered() {
    silentFor.invalidate();
    last = std::chrono::milliseconds(0);
    made = 0;
}

bool LineSilence::next(std::chrono::milliseconds first, std::chrono::milliseconds& wait) {
    if (!silentFor.isValid())
        silentFor.start();
    const auto bound = TimeSource::current().duration(
        TimeSource::Wait::LineSilence,
        std::chrono::duration_cast<std::chrono::milliseconds>(kSilenceBound));
    if (silentFor.elapsed() >= bound.count())
        return false;
    // With first at 2000 ms, the waits run 2000, 3000, 4500 and so on, each capped at kLongest.
    last = made == 0 ? std::min(first, kLongest) : std::min(last * 3 / 2, kLongest);
    ++made;
    wait = last;
    return true;
}
