#pragma once
// Keeps one running copy of the program per user: the first copy holds a lock on a lock
// file and listens on a local socket; a later copy hands its start-up message to it and
// ends. Both live in the user's data folder, which every session of the user finds,
// whatever its temporary folder or runtime folder. The lock file is never removed: its
// lock (flock) is held through a descriptor for the life of the process, and the kernel
// lets go of it however the process ends, so no lock is ever left behind to be judged.
//
// Copies of older versions kept both in the temporary folder of their session
// ($TMPDIR/briskotool-UID). The running copy holds that lock too, and listens beside it,
// where its session has that folder: an older copy started there finds it and hands over,
// and a start that finds an older copy holding it hands over to that one.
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
        CannotCreate,   // the lock file cannot be made or opened (a full or read-only disk)
        FolderInTheWay, // a folder that cannot be removed (one with files in it) stands there
        NotOurs         // another user's file stands there, or the folder is another user's,
                        // and cannot be replaced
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
    // What stands in the way, for NotOurs: the lock file's path or its folder's.
    QString notOursPath() const { return notOursPath_; }
    // Hands `message` to the running copy and waits for its acknowledgement; false when
    // there is none or a step took longer than `timeoutMs`.
    bool sendMessage(const QString& message, int timeoutMs);
    // Whether the running copy listens: one that holds the lock but does not is ending
    // (or is not listening yet).
    bool runningCopyListens() const { return someoneListens(peerAddress_); }
    // Tries the lock again, after a hand-over that found nobody: the copy that held it may
    // have ended (or died) meanwhile. True when this copy is the running one now.
    bool takeOverIfFree();

    // Stops listening: a copy started from now on finds the lock held and nobody to hand
    // over to, and tries again until the lock is let go (the first step of the end).
    void stopListening();
    // Stops listening, then lets go of the lock, so that a copy started now becomes the
    // running one (a restart, or the end once its files are written). Afterwards this copy
    // is no longer the first one.
    void release();

    // Where the socket lives (beside the lock).
    QString socketPath() const { return socketPath_; }

signals:
    // A message from a later copy, on the thread of this object (the GUI thread).
    void messageReceived(const QString& message);

private:
    enum class Attempt { Taken, Held, InTheWay, Moved, Failed };

    void acquire();
    Attempt tryLock();
    // Takes the lock older versions kept in the session's temporary folder as well; false
    // when an older copy holds it (the hand-over then goes to its socket).
    bool takeOlderLock();
    // Removes what stands at the lock's path and is no lock file, under the folder's
    // guard; false (and failure_ set) when it cannot be removed.
    bool clearTheWay();
    // Sets the failure and says why, unless a copy answers all the same.
    void fail(LockFailure failure, int error);
    void listen();
    QLocalServer* serve(const QString& address);
    void readFrom(QLocalSocket* socket);
    // Whether a copy answers at `address` (this one's socket when empty).
    bool someoneListens(const QString& address = QString()) const;

    QString socketPath_;
    QString socketAddress_; // what the socket is reached by (see the constructor)
    QString lockPath_;
    QString lockFolder_;
    QString notOursPath_;
    QString olderLockPath_;   // empty where the session's temporary folder is not the usual
    QString olderSocketPath_; // empty where it cannot be reached by its path
    QString peerAddress_;     // where the running copy listens
    int folderFd_ = -1;       // the lock's folder, for a socket address too long for a path
    int lockFd_ = -1;         // held for the life of the running copy; never unlinked
    int olderLockFd_ = -1;    // held with it
    int openError_ = 0;
    bool otherCopy_ = false;
    LockFailure failure_ = LockFailure::None;
    QLocalServer* server_ = nullptr;
    QLocalServer* olderServer_ = nullptr;
};
