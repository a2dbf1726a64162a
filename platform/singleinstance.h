#pragma once
// Keeps one running copy of the program for the files it keeps: the first copy holds a
// lock on a lock file in each folder whose files copies share (the data folder, the
// settings' folder and, for a portable copy, the program folder that keeps its transfer
// lists), and listens on a local socket beside each; a later start that finds any of them
// held hands its start-up message to the copy that holds it and ends. So two starts that
// share the settings or the lists are one copy, whatever their temporary, runtime or data
// folders. The lock files there are never removed: a lock (flock) is held through a
// descriptor for the life of the process, and the kernel lets go of it however the
// process ends, so no lock is ever left behind to be judged.
//
// Each of those folders also has a stand-in in each place of the user's own lock folder
// (platform::userLockPlaces: the runtime folder's and /tmp's, looked at by every start,
// whatever the session's variables), named after the folder, which the running copy holds
// and listens beside as well. It serves where the folder itself cannot hold a lock or a
// socket (one that belongs to another user, is read-only, or whose file system has no
// locks), and it keeps copies of one user together where they might judge the folder
// differently.
//
// Copies of older versions kept their lock in the temporary folder of their session
// ($TMPDIR/briskotool-UID). The running copy holds that lock too, and listens beside it,
// where its session has that folder: an older copy started there finds it and hands over,
// and a start that finds an older copy holding it hands over to that one.
//
// Who holds a lock is asked of the lock itself: the file's flock where it can be opened,
// else /proc/locks (platform::lockHolding), which also names the holding process and so its
// user. A lock file that may be held is never removed. Another user's copy (one started
// with sudo that kept the environment) cannot be reached (its socket is its owner's
// alone), so the start says so; so it does of a process that is no copy and holds a lock
// (flock(1), or a child a script left holding one), naming it where it can. A copy that ends
// marks its locks as it stops listening (see runningCopyEnds).
#include <QObject>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <vector>

class HandOverProtocol;
class QLocalServer;

namespace platform {
struct LockHolding;
}

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Why this copy can neither run nor hand over.
    enum class LockFailure {
        None,
        CannotCreate,     // no lock file could be made or locked, in the shared folders nor in
                          // the user's lock folder: error() says why
        FolderInTheWay,   // a folder that cannot be removed (one with files in it) stands
                          // at a lock's path
        NotOurs,          // another user's file stands at a lock's path and cannot be removed
        AnotherUsersCopy, // a copy of another user's holds a lock and listens beside it, on a
                          // socket that is otherOwner()'s alone: it cannot be handed over to
        PlainProcess,     // a live process that is no copy holds a lock and listens nowhere
                          // this user can see: otherOwner()'s process holderPid(), whose
                          // command is holderCommand(); or (holderPid() 0) one whose
                          // open files cannot be looked at from here
        HolderUnseen,     // otherOwner()'s lock file, which this user cannot open, may be held,
                          // but no holder can be seen from here (a pid namespace of its own, or
                          // a lock table line that may be another file's)
        StandInTaken      // no lock could be held where the files are, and something of
                          // otherOwner()'s stands at the place of the user's lock folder
                          // (inTheWayPath()) that a later start would look in
    };

    // The steps of taking the lock and of letting it go, in their order.
    enum class Step {
        InTheWay,     // something that is no lock file stands at its path
        Guarded,      // the folder's guard held to replace it, not looked at again yet
        Replaced,     // it is gone, the guard still held
        Opened,       // a lock file open, not locked yet
        Unnamed,      // its lock refused, and no process found holding it: asked again
        Locked,       // every lock taken: this copy is the running one, not listening yet
        Listening,    // listening for later copies
        ServerClosed, // ending: no longer listening, still locked
        LockDropped   // ending: the locks let go
    };
    // Called at every step, on the thread that takes or lets go of the lock, so that a
    // test can stop a copy between two of them. nullptr (the default) calls nothing.
    static void setStepHookForTests(void (*hook)(Step));

    // A folder of another user's where this copy's files would be kept: it can keep
    // nothing there (a start under sudo that kept the environment made it).
    struct ForeignFolder {
        QString path;
        uid_t owner;
    };

    // The folders whose files copies share: the data folder first, then the settings'.
    static QStringList defaultFolders();

    // `id` names the program; copies with the same id that share any of `folders` are one.
    explicit SingleInstance(const QString& id = QStringLiteral("briskotool"),
                            const QStringList& folders = defaultFolders(),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when another copy is the running one: a live copy holds one of the locks, or
    // answers on a socket although its lock file is gone.
    bool isRunning() const;
    // Set when this copy can neither run nor hand over: it is not the running one and has
    // nobody to hand over to.
    LockFailure lockFailure() const { return failure_; }
    bool lockFailed() const { return failure_ != LockFailure::None; }
    // The errno of a CannotCreate failure, and the folder it is about (one of lockFolders()).
    int error() const { return error_; }
    QString errorFolder() const { return errorFolder_.isEmpty() ? lockFolder() : errorFolder_; }
    // The first shared folder (the data folder), its lock file's path, and its socket.
    QString lockFolder() const;
    QString lockPath() const;
    QString socketPath() const;
    // Every folder where a lock file was looked for, shared ones first.
    QStringList lockFolders() const;
    // The lock file's path a failure is about: what stands there (FolderInTheWay,
    // NotOurs), or what another user's copy holds (AnotherUsersCopy); and whose it is.
    QString inTheWayPath() const { return inTheWay_; }
    uid_t otherOwner() const { return otherOwner_; }
    // The shared folders that belong to another user, found while taking the lock.
    const std::vector<ForeignFolder>& foreignFolders() const { return foreign_; }

    // Hands `message` to the running copy and waits for its acknowledgement; false when
    // there is none or a step took longer than `timeoutMs`.
    bool sendMessage(const QString& message, int timeoutMs);
    // Whether the running copy listens.
    bool runningCopyListens() const;
    // Whether the running copy has said that it ends: it marks its locks before it stops
    // listening, and lets go of them once its files are written. One that holds its lock
    // and neither listens nor says so is silent (not listening yet, its sockets removed
    // from under it, or unable to listen anywhere).
    bool runningCopyEnds() const;
    // The lock file found held (the first one, where a copy answered without holding one),
    // and the process that holds it where the system names it (0 otherwise).
    QString heldLockPath() const { return heldPath_.isEmpty() ? lockPath() : heldPath_; }
    pid_t holderPid() const { return holder_.pid; }
    // Its command name, where the system names it ("briskotool", "flock").
    QString holderCommand() const { return holder_.command; }
    // Tries the lock again, after a hand-over that found nobody: the copy that held it may
    // have ended (or died) meanwhile. True when this copy is the running one now.
    bool takeOverIfFree();

    // Marks the locks as those of a copy that ends, and stops listening: a copy started from
    // now on finds the lock held and nobody to hand over to, and waits until the lock is let
    // go (the first step of the end).
    void stopListening();
    // Stops listening, then lets go of the locks, so that a copy started now becomes the
    // running one (a restart, or the end once its files are written). Afterwards this copy
    // is no longer the first one.
    void release();

signals:
    // A message from a later copy, on the thread of this object (the GUI thread).
    void messageReceived(const QString& message);

private:
    // One lock file and the socket beside it.
    struct Lock {
        enum class Kind {
            Shared, // in a folder whose files copies share
            Own,    // its stand-in in a place of the user's lock folder
            Older   // older versions' in the session's temporary folder
        };
        Kind kind = Kind::Shared;
        QString folder;
        QString path;
        QString socketPath;
        QString socketAddress; // what the socket is reached by (see lockAt)
        int group = -1;        // the shared lock a stand-in stands for, and the shared one itself
        int folderFd = -1;     // the folder, for a socket address too long for a path
        // For root: the way to the folder is not root's alone (makePrivateFolders), and
        // nothing is made or opened there.
        bool refused = false;
        int fd = -1;    // held while this copy runs
        int endFd = -1; // the mark of its end (markEnding)
        QLocalServer* server = nullptr;
    };
    // Who holds a lock found held.
    struct Holder {
        pid_t pid = 0;
        bool known = false; // uid is the holder's
        uid_t uid = 0;
        QString command;
        bool opened = false; // the lock file could be opened
        uid_t fileOwner = 0;
    };
    enum class Attempt { Taken, Held, InTheWay, Moved, Unusable, Failed };

    Lock lockAt(Lock::Kind kind, const QString& folder, const QString& name,
                bool refused = false) const;
    void acquire();
    // Takes every lock it can; false when the attempt is to be made again (something at
    // a path changed meanwhile).
    bool takeAll();
    Attempt tryLock(Lock& lock);
    // Removes what stands at a lock's path and is no lock file, under the folder's guard.
    Attempt clearTheWay(Lock& lock);
    // Lets go of every lock taken (a stand-in's file goes with it: only copies of this
    // version use those, and they look at the path again once they have locked).
    void dropAll();
    // The file is held by another process, which may be another user's: what holds it.
    Attempt heldBy(const platform::LockHolding& holding, bool opened, uid_t fileOwner);
    // Another copy runs: the hand-over goes to the sockets of the lock it holds.
    void foundRunning(const Lock& held);
    // Whether what holds the lock found held is a failure: another user's (its user as the
    // system names the holding process: a copy where its socket refuses this user, else a
    // process; else as the socket that refuses this user; else, for a file this user cannot
    // open, the file's owner, whose holder cannot be seen), or a process that is no copy.
    // None for a copy of this user's.
    LockFailure holderFailure(uid_t* owner) const;
    // Whether this user's holder named by the system is no copy: its command is not this
    // program's, and it has not said that it ends as a copy does.
    bool ownHolderIsNoCopy() const;
    void fail(LockFailure failure, int error);
    void noteForeign(const QString& folder);
    void listen();
    QLocalServer* serve(const QString& address);
    // The first of `addresses` where a copy answers; empty when none does.
    QString answering(const QStringList& addresses) const;

    HandOverProtocol* protocol_; // what a later start says, and what it is answered
    std::vector<Lock> locks_;
    QStringList peers_; // where the running copy may listen
    QString inTheWay_;
    uid_t otherOwner_ = 0;
    Holder holder_;
    QString heldPath_;
    int heldGroup_ = -1;
    int heldIndex_ = -1;
    // A place of the user's lock folder that something else stands at, and its owner.
    QString takenPlace_;
    uid_t takenPlaceOwner_ = 0;
    std::vector<ForeignFolder> foreign_;
    int openError_ = 0;
    QString openErrorFolder_;
    int firstError_ = 0; // of every look of one acquire()
    QString firstErrorFolder_;
    int error_ = 0;
    QString errorFolder_;
    bool otherCopy_ = false;
    LockFailure failure_ = LockFailure::None;
};
