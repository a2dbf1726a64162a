#include "core/backgroundsaver.h"

#include "platform/mainthread.h"
#include "platform/ownthreads.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

struct BackgroundSaver::State {
    std::mutex mutex;
    std::condition_variable idle; // nothing runs or waits any more
    Task waiting;
    bool running = false;
    bool threadStarted = false;       // a writer thread is in work(); it ends once nothing waits
    BackgroundSaver* owner = nullptr; // cleared, under the mutex, before the owner goes
    std::optional<int> unreported;    // the newest finished save's result, not yet told
};

namespace {

std::atomic<BackgroundSaver::Clock*> installedClock{nullptr};

} // namespace

BackgroundSaver::Clock::~Clock() = default;

BackgroundSaver::Clock::TimePoint BackgroundSaver::Clock::now() {
    return std::chrono::steady_clock::now();
}

void BackgroundSaver::Clock::wakeAfter(QObject* context, std::chrono::milliseconds delay,
                                       std::function<void()> wake) {
    QTimer::singleShot(delay, context, std::move(wake));
}

BackgroundSaver::Clock& BackgroundSaver::Clock::current() {
    static Clock real;
    Clock* installed = installedClock.load();
    return installed ? *installed : real;
}

BackgroundSaver::Clock* BackgroundSaver::Clock::install(Clock* clock) {
    return installedClock.exchange(clock);
}

BackgroundSaver::BackgroundSaver(Snapshot snapshot, QObject* parent)
    : QObject(parent), state(std::make_shared<State>()), snapshot(std::move(snapshot)) {
    state->owner = this;
}

BackgroundSaver::~BackgroundSaver() {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->owner = nullptr;
}

void BackgroundSaver::save() {
    ++counted.asked;
    if (snapshotAsked)
        return;
    snapshotAsked = true;
    QMetaObject::invokeMethod(this, &BackgroundSaver::snapshotWhenDue, Qt::QueuedConnection);
}

void BackgroundSaver::saveNow() {
    ++counted.asked;
    snapshotAsked = true;
    takeSnapshot();
}

void BackgroundSaver::snapshotWhenDue() {
    // Taken already (by a flush), or put off: its wake-up comes.
    if (!snapshotAsked || wakeArmed)
        return;
    Clock& clock = Clock::current();
    const Clock::TimePoint now = clock.now();
    if (lastSnapshot && now < *lastSnapshot + kSpacing) {
        wakeArmed = true;
        const auto wait =
            std::chrono::ceil<std::chrono::milliseconds>(*lastSnapshot + kSpacing - now);
        clock.wakeAfter(this, wait, [this] {
            wakeArmed = false;
            snapshotWhenDue(); // the last snapshot may be newer than when this was put off
        });
        return;
    }
    takeSnapshot();
}

void BackgroundSaver::handOver() {
    snapshotAsked = false;
    // The owner is going: from the hand-over on, the writer thread logs what fails.
    hand(snapshotNow(), true);
}

void BackgroundSaver::takeSnapshot() {
    if (!snapshotAsked)
        return; // taken already by a flush
    snapshotAsked = false;
    lastSnapshot = Clock::current().now();
    if (Task task = snapshotNow())
        hand(std::move(task));
}

BackgroundSaver::Task BackgroundSaver::snapshotNow() {
    QElapsedTimer clock;
    clock.start();
    Task task = snapshot();
    ++counted.snapshots;
    counted.snapshotNs += clock.nsecsElapsed();
    return task;
}

void BackgroundSaver::hand(Task task, bool ownerGoes) {
    handTo(state, std::move(task), ownerGoes);
}

BackgroundSaver::Hand BackgroundSaver::writer() const {
    return [state = state](Task task) { handTo(state, std::move(task), false); };
}

void BackgroundSaver::handTo(const std::shared_ptr<State>& state, Task task, bool ownerGoes) {
    bool startThread = false;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        if (ownerGoes)
            state->owner = nullptr;
        // The replaced task (an older snapshot) is freed below, outside the lock.
        if (task)
            std::swap(state->waiting, task);
        startThread = state->waiting && !state->threadStarted;
        state->threadStarted = state->threadStarted || startThread;
    }
    // A writer thread that runs takes the task when its write ends; one is started when
    // none runs. It is one of the program's own threads, so the end of the program waits
    // for it.
    if (startThread)
        platform::startOwnThread([state]() mutable { work(std::move(state)); });
}

void BackgroundSaver::work(std::shared_ptr<State> state) {
    std::unique_lock<std::mutex> lock(state->mutex);
    for (;;) {
        if (!state->waiting) {
            // Nothing left to write: the thread ends; the next save starts another.
            state->threadStarted = false;
            return;
        }
        Task task = std::move(state->waiting);
        state->waiting = nullptr;
        state->running = true;
        lock.unlock();
        const int result = task();
        task = nullptr; // its snapshot goes now, not at the next save
        lock.lock();
        state->running = false;
        if (!state->waiting)
            state->idle.notify_all();
        if (BackgroundSaver* owner = state->owner) {
            state->unreported = result;
            // Posted while the owner can't be destroyed: its destructor takes the mutex.
            QMetaObject::invokeMethod(owner, [owner] { owner->deliver(); }, Qt::QueuedConnection);
        } else if (result != 0) {
            platform::warnOnMainThread(
                QStringLiteral("a file handed over by a closed window could not be written (%1)")
                    .arg(result));
        }
    }
}

bool BackgroundSaver::flush(int timeoutMs) {
    takeSnapshot();
    bool done = false;
    {
        std::unique_lock<std::mutex> lock(state->mutex);
        done = state->idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
            return !state->running && !state->waiting;
        });
    }
    deliver();
    return done;
}

void BackgroundSaver::deliver() {
    // A receiver that opens a message box runs an event loop: results that arrive
    // meanwhile wait for it to return, so reports never nest.
    if (delivering)
        return;
    delivering = true;
    for (;;) {
        int result = 0;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            if (!state->unreported)
                break;
            // The file holds what the newest save left; older results are history.
            result = *state->unreported;
            state->unreported.reset();
        }
        emit saved(result);
    }
    delivering = false;
}
