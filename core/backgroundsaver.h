#pragma once
// Writes files on a thread of its own, so that the thread that owns the data never waits
// on the disk. A save asked for takes a snapshot of what the file will hold (in memory,
// cheap) once the events being handled are done, so a burst of requests (ten completions
// delivered together) costs one snapshot; the snapshot is a task that builds the file from
// it and commits it, on the writer thread. Snapshots are at least kSpacing apart: a save
// asked for sooner after the last one is taken when that time is up, with what the file
// will hold then, so that a list of thousands is copied once a second at most however
// many transfers report. A save taken while another runs waits; a newer one replaces a
// waiting one, so a burst of saves ends in one more write, with the newest snapshot.
// Results come back on the owner's thread. Every member is called there; what writer() gives,
// anywhere. The writer thread ends once nothing waits, and the end of the program waits for
// it (platform::startOwnThread).
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class BackgroundSaver : public QObject {
    Q_OBJECT
public:
    // Builds and commits the file, returning 0 when saved and any other number for a
    // failure the owner knows how to report. Runs on the writer thread, so it holds
    // copies only.
    using Task = std::function<int()>;
    // Takes the snapshot on the owner's thread; an empty task when there is nothing to
    // write (nobody logged in, say).
    using Snapshot = std::function<Task()>;

    // The time snapshots are spaced by, and the wake-up of a snapshot put off: the steady
    // clock and a timer, unless a test installs a fake one.
    class Clock {
    public:
        using TimePoint = std::chrono::steady_clock::time_point;
        virtual ~Clock();
        virtual TimePoint now();
        // Calls `wake` on `context`'s thread once `delay` has passed; never once `context`
        // is gone.
        virtual void wakeAfter(QObject* context, std::chrono::milliseconds delay,
                               std::function<void()> wake);

        // The clock in use: the installed one, else the real one.
        static Clock& current();
        // Makes `clock` current (not owned; null: back to the real one) and returns the
        // one it replaces. On the owners' thread, while no save is put off.
        static Clock* install(Clock* clock);
    };

    // The least time between two snapshots that save() takes.
    static constexpr std::chrono::milliseconds kSpacing{1000};

    BackgroundSaver(Snapshot snapshot, QObject* parent);
    // Does not wait: a save still running or waiting is finished by the writer thread on
    // its own; a failure of it is only logged.
    ~BackgroundSaver() override;

    // How long closing the program waits for the last save.
    static constexpr int kClosingWaitMs = 10000;

    // Asks for a save: the snapshot is taken when control is back in the event loop, or,
    // within kSpacing of the last one, when that time is up.
    void save();
    // Takes a snapshot now, however recent the last one, and hands it to the writer
    // thread without waiting; the result is reported as a save's. For what must be on its
    // way to the disk before something that comes next (a power-off).
    void saveNow();
    // Takes a snapshot now and hands it to the writer thread, without waiting (what an
    // owner about to go does: the data goes with it). Nothing is reported after it: a
    // failure is only logged.
    void handOver();
    // Takes an asked-for snapshot now, waits up to timeoutMs for the running and the
    // waiting save, then reports what is finished. False when they did not end in time.
    bool flush(int timeoutMs);

    // Hands a task to the writer thread from any thread, as a snapshot's is handed: it runs
    // after the write that runs now, in the place of one that waits, and its result is
    // reported as a save's. For a task that writes what the file holds as it stands when
    // it runs (historyfile::KeptList), so that the one it replaces loses nothing. Good for
    // as long as anything holds it, the saver gone or not.
    using Hand = std::function<void(Task)>;
    Hand writer() const;

    // What this saver did so far, for benchmarks: saves asked for, snapshots taken and the
    // time the owner's thread spent taking them.
    struct Counts {
        int asked = 0;
        int snapshots = 0;
        qint64 snapshotNs = 0;
    };
    Counts counts() const { return counted; }

signals:
    // On the owner's thread, with the result of the newest save finished since the last
    // report: a failure that a later save made good is not told.
    void saved(int result);

private:
    struct State;
    // Takes the snapshot asked for, or puts it off until kSpacing after the last one.
    void snapshotWhenDue();
    void takeSnapshot();
    Task snapshotNow();
    // Hands a task (if any) to the writer thread; `ownerGoes`: nothing is reported to
    // the owner from then on, a failure is logged.
    void hand(Task task, bool ownerGoes = false);
    static void handTo(const std::shared_ptr<State>& state, Task task, bool ownerGoes);
    static void work(std::shared_ptr<State> state);
    void deliver();

    // Shared with the writer thread, which may outlive this object.
    std::shared_ptr<State> state;
    Snapshot snapshot;
    bool snapshotAsked = false;
    bool wakeArmed = false; // a snapshot put off waits for its wake-up
    std::optional<Clock::TimePoint> lastSnapshot;
    bool delivering = false;
    Counts counted;
};
