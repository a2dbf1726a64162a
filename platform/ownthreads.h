#pragma once
// Threads of the program's own that nobody joins: the writers that finish what a closed
// window handed over, the update check, a player's set-up. Each is counted from its start
// until its work has returned, so that the end of the program can wait for them: nothing
// of ours may run on another thread once main returns, when the statics it uses (ours,
// Qt's, the C++ library's) are destroyed under it.
//
// The application object's destructor (the end of main) waits for them by itself; an end
// that leaves through exit() without destroying it (programexit) waits itself.
#include <functional>

namespace platform {

// Runs `work` on a new thread of its own, counted while it runs.
void startOwnThread(std::function<void()> work);

// Counts the calling thread among them while it lives: for a thread started otherwise (a
// transfer job's, which its tab stops and waits for a while, and may have to leave
// running when it does not stop in time).
class OwnThreadRun {
public:
    OwnThreadRun();
    ~OwnThreadRun();
    OwnThreadRun(const OwnThreadRun&) = delete;
    OwnThreadRun& operator=(const OwnThreadRun&) = delete;
};

// Waits up to `timeoutMs` (-1: no limit) for every thread started by startOwnThread to have
// returned from its work. False when some still run.
bool waitForOwnThreads(int timeoutMs);

// How long the end of main waits for them before it ends the process where it stands.
constexpr int kOwnThreadsEndWaitMs = 30000;

} // namespace platform
