#pragma once
// Threads of the program's own that nobody joins: the writers that finish what a closed
// window handed over, the update check, a player's set-up, the looks at the files waiting
// downloads wait for. Each is counted from its start until its work has returned, so that
// the end of the program can wait for them: nothing of ours may run on another thread once
// main returns, when the statics it uses (ours, Qt's, the C++ library's) are destroyed
// under it.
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

// Marks the calling thread, one of startOwnThread's, while it lives: the thread is in calls
// that the kernel may hold for good (an open or a lock on a network share that stopped
// answering), which nothing in the program can end. The end waits for nothing such a
// thread does, and takes it for no fault: the process ends where it stands, with its usual
// status, and without the clean-up that the thread, back from the kernel at any moment,
// could trip over. What the thread uses meanwhile must outlive every object the end could
// destroy (its own, or never freed).
class KernelMayHold {
public:
    KernelMayHold();
    ~KernelMayHold();
    KernelMayHold(const KernelMayHold&) = delete;
    KernelMayHold& operator=(const KernelMayHold&) = delete;
};

// Waits up to `timeoutMs` (-1: no limit) for every thread started by startOwnThread to have
// returned from its work, those the kernel may hold too. False when some still run.
bool waitForOwnThreads(int timeoutMs);

// What the end of the program finds once it has waited for its threads.
enum class ThreadsLeft {
    None,        // every one has returned
    InTheKernel, // only threads the kernel may hold (KernelMayHold): left to the process's end
    Running,     // a thread of ours still runs
};
// Waits as above, but not for threads inside KernelMayHold: what is left, taken at one moment.
ThreadsLeft waitForOwnThreadsAtTheEnd(int timeoutMs);

// How long the end of main waits for them before it ends the process where it stands.
constexpr int kOwnThreadsEndWaitMs = 30000;

} // namespace platform
