#pragma once
// Keeps one running copy of the program per user: the first copy holds a lock on a lock
// file and listens on a local socket; a later copy hands its start-up message to it and
// ends. The lock file is never removed: its lock (flock) is held through a descriptor for
// the life of the process, and the kernel lets go of it however the process ends, so no
// lock is ever left behind to be judged.
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Why this copy could not take the lock although no live copy holds it.
    enum class LockFailure {
        None,
        CannotCreate,  // the lock file cannot be made or opened (a full or read-only disk)
        FolderInTheWay // a folder that cannot be removed (one with files in it) stands there
    };

    // The steps of taking the lock and of letting it go, in their order.
    enum class Step {
        InTheWay,     // something that is no lock file stands at its path
        Guarded,      // the folder's guard held to replace it, not looked at again yet
        Replaced,     // it is gone, the guard still held
        Opened,       // the lock file open, not locked yet
        Locked,       // locked: this copy is the running one, not listening yet
        Listening,    // listening for later copies
        ServerClosed, // ending: no longer listening, still locked
        LockDropped   // ending: the lock let go
    };
    // Called at every step, on the thread that takes or lets go of the lock, so that a
    // test can stop a copy between two of them. nullptr (the default) calls nothing.
    static void setStepHookForTests(void (*hook)(Step));

    // `id` names the program; copies with the same id and user share one instance.
    explicit SingleInstance(const QString& id = QStringLiteral("briskotool"),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when another copy is the running one: a live copy holds the lock, or answers
    // on the socket although its lock file is gone.
    bool isRunning() const;
    // Set when this copy could not take the lock although no live copy holds it. Such a
    // copy is not the running one and has nobody to hand over to.
    LockFailure lockFailure() const { return failure_; }
    bool lockFailed() const { return failure_ != LockFailure::None; }
    // The folder the lock file goes into, and the lock file's path.
    QString lockFolder() const { return lockFolder_; }
    QString lockPath() const { return lockPath_; }
    // Hands `message` to the running copy and waits for its acknowledgement; false when
    // there is none or a step took longer than `timeoutMs`.
    bool sendMessage(const QString& message, int timeoutMs);
    // Tries the lock again, after a hand-over that found nobody: the copy that held it may
    // have ended (or died) meanwhile. True when this copy is the running one now.
    bool takeOverIfFree();

    // Stops listening, then lets go of the lock, so that a copy started now becomes the
    // running one (a restart, or the end). Afterwards this copy is no longer the first one.
    void release();

    // Where the socket lives (a folder private to this user, beside the lock).
    QString socketPath() const { return socketPath_; }

signals:
    // A message from a later copy, on the thread of this object (the GUI thread).
    void messageReceived(const QString& message);

private:
    enum class Attempt { Taken, Held, InTheWay, Moved, Failed };

    void acquire();
    Attempt tryLock();
    // Removes what stands at the lock's path and is no lock file, under the folder's
    // guard; false (and failure_ set) when it cannot be removed.
    bool clearTheWay();
    // Sets the failure and says why, unless a copy answers all the same.
    void fail(LockFailure failure, int error);
    void listen();
    void readFrom(QLocalSocket* socket);
    bool someoneListens() const;

    QString socketPath_;
    QString lockPath_;
    QString lockFolder_;
    int lockFd_ = -1; // held for the life of the running copy; never unlinked
    int openError_ = 0;
    bool otherCopy_ = false;
    LockFailure failure_ = LockFailure::None;
    QLocalServer* server_ = nullptr;
};
