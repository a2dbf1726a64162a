#include "platform/ownthreads.h"

#include "platform/standardstreams.h"

#include <QCoreApplication>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace platform {

namespace {

struct Running {
    std::mutex mutex;
    std::condition_variable ended;
    int count = 0;
    int inTheKernel = 0;        // of `count`, those inside KernelMayHold
    bool waitsAtTheEnd = false; // the application object's destructor waits for them
};

Running& running() {
    // Never freed: the last thread counts itself out while the process ends.
    static Running* const all = new Running;
    return *all;
}

// Registered by the end of main when only threads the kernel holds are left: exit() runs
// it before any static constructed earlier is destroyed (the handlers go in the reverse of
// their registration), and the process ends there with the status main returned.
void endBeforeTheStatics(int status, void*) {
    platform::flushStandardStreams();
    std::_Exit(status);
}

// Run by the application object's destructor, at the end of main, before any static goes.
void waitAtTheEndOfMain() {
    switch (waitForOwnThreadsAtTheEnd(kOwnThreadsEndWaitMs)) {
    case ThreadsLeft::None:
        return;
    case ThreadsLeft::InTheKernel:
        // Not waited for: the kernel may never let them go.
        ::on_exit(endBeforeTheStatics, nullptr);
        return;
    case ThreadsLeft::Running:
        break;
    }
    // Going on would destroy the statics under them; the process ends where it stands.
    std::fputs("a thread of the program still runs at the end of main; the program ends "
               "without its clean-up\n",
               stderr);
    platform::flushStandardStreams();
    std::_Exit(EXIT_FAILURE);
}

void countIn() {
    Running& all = running();
    bool registerWait = false;
    {
        std::lock_guard<std::mutex> lock(all.mutex);
        ++all.count;
        registerWait = !all.waitsAtTheEnd;
        all.waitsAtTheEnd = true;
    }
    if (registerWait)
        qAddPostRoutine(waitAtTheEndOfMain);
}

void countOut() {
    Running& all = running();
    std::lock_guard<std::mutex> lock(all.mutex);
    --all.count;
    all.ended.notify_all();
}

// Adds `step` to the threads inside KernelMayHold.
void countInTheKernel(int step) {
    Running& all = running();
    std::lock_guard<std::mutex> lock(all.mutex);
    all.inTheKernel += step;
    all.ended.notify_all();
}

} // namespace

void startOwnThread(std::function<void()> work) {
    // Counted before it starts, so that a wait that follows at once sees it.
    countIn();
    std::thread([work = std::move(work)]() mutable {
        work();
        work = nullptr; // what it holds goes now, while the thread still counts
        countOut();
    }).detach();
}

OwnThreadRun::OwnThreadRun() {
    countIn();
}

OwnThreadRun::~OwnThreadRun() {
    countOut();
}

KernelMayHold::KernelMayHold() {
    countInTheKernel(1);
}

KernelMayHold::~KernelMayHold() {
    countInTheKernel(-1);
}

bool waitForOwnThreads(int timeoutMs) {
    Running& all = running();
    std::unique_lock<std::mutex> lock(all.mutex);
    const auto none = [&all] { return all.count == 0; };
    if (timeoutMs < 0) {
        all.ended.wait(lock, none);
        return true;
    }
    return all.ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), none);
}

ThreadsLeft waitForOwnThreadsAtTheEnd(int timeoutMs) {
    Running& all = running();
    std::unique_lock<std::mutex> lock(all.mutex);
    const auto onlyInTheKernel = [&all] { return all.count == all.inTheKernel; };
    if (timeoutMs < 0)
        all.ended.wait(lock, onlyInTheKernel);
    else
        all.ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), onlyInTheKernel);
    if (all.count == 0)
        return ThreadsLeft::None;
    return onlyInTheKernel() ? ThreadsLeft::InTheKernel : ThreadsLeft::Running;
}

} // namespace platform
