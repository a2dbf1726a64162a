#include "platform/singleinstance.h"

#include "platform/atomicfile.h"
#include "platform/filelock.h"
#include "platform/handoverprotocol.h"
#include "platform/lockholder.h"
#include "platform/rootsession.h"
#include "platform/settingsstore.h"
#include "platform/storefile.h"
#include "platform/userfolders.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// How long a start waits for a listening copy to take its call.
constexpr int kProbeMs = 1000;
// How long a start waits for another one that is replacing what stood at the lock's path:
// a few calls, unless that one was stopped.
constexpr std::chrono::milliseconds kGuardWait{5000};
// Looks at the locks' paths before giving up; every look but the last found one changed
// by another start (or by hand) meanwhile.
constexpr int kLooks = 20;
// Looks again at a lock refused by a holder no process is found to be, a pause apart.
constexpr int kUnnamedHolderLooks = 10;
constexpr std::chrono::milliseconds kUnnamedHolderPause{25};

std::atomic<void (*)(SingleInstance::Step)> g_stepHook{nullptr};

void reached(SingleInstance::Step step) {
    if (auto* hook = g_stepHook.load())
        hook(step);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether a local socket's path fits its address (the terminating zero included).
bool fitsAnAddress(const QString& path) {
    return size_t(QFile::encodeName(path).size()) < sizeof(sockaddr_un::sun_path);
}

// The mark of a copy that ends: a shared lock on the first byte of its lock file, taken
// through a description of its own, as it stops listening. Like the lock, it goes with the
// process however that ends. Beside flock() it is a lock of another kind, which neither
// waits for nor replaces the other (where a file system makes flock() of byte-range
// locks, NFS, it cannot be taken, and the copy's start is not told as one that ends).
int markEnding(int lockFd) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(lockFd);
    const int fd = ::open(self.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct flock mark {};
    mark.l_type = F_RDLCK;
    mark.l_whence = SEEK_SET;
    mark.l_start = 0;
    mark.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &mark) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the lock file at `path` bears the mark of a copy that ends.
bool markedEnding(const QString& path) {
    int fd = -1;
    if (platform::openRegularFile(path, O_RDONLY, &fd, nullptr, false) !=
        platform::Standing::Opened)
        return false;
    struct flock asked {};
    asked.l_type = F_WRLCK;
    asked.l_whence = SEEK_SET;
    asked.l_start = 0;
    asked.l_len = 1;
    const bool marked = ::fcntl(fd, F_OFD_GETLK, &asked) == 0 && asked.l_type == F_RDLCK &&
                        asked.l_start == 0 && asked.l_len == 1;
    ::close(fd);
    return marked;
}

// The owner of a local socket that refuses this user (EACCES: it is its owner's alone);
// false when it takes the call, refuses otherwise, or is not there.
bool refusingOwner(const QString& address, uid_t* owner) {
    const QByteArray path = QFile::encodeName(address);
    sockaddr_un to{};
    to.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof(to.sun_path))
        return false;
    std::memcpy(to.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool refused =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 && errno == EACCES;
    ::close(fd);
    struct stat socket {};
    if (!refused || ::lstat(path.constData(), &socket) != 0)
        return false;
    *owner = socket.st_uid;
    return true;
}

QString cleanFolder(const QString& folder) {
    return QDir::cleanPath(QDir::current().absoluteFilePath(folder));
}

// The name of a shared folder's stand-in in the user's lock folder.
QString standInName(const QString& id, const QString& folder) {
    const QByteArray digest =
        QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha256);
    return id + QLatin1Char('-') + QString::fromLatin1(digest.toHex().left(16));
}

} // namespace

void SingleInstance::setStepHookForTests(void (*hook)(Step)) {
    g_stepHook = hook;
}

QStringList SingleInstance::defaultFolders() {
    return {platform::userDataFolder(), QFileInfo(SettingsStore::userFileName()).absolutePath()};
}

SingleInstance::SingleInstance(const QString& id, const QStringList& folders, QObject* parent)
    : QObject(parent), protocol_(new HandOverProtocol(this)) {
    connect(protocol_, &HandOverProtocol::messageReceived, this, &SingleInstance::messageReceived);
    QStringList shared;
    for (const QString& folder : folders) {
        const QString clean = cleanFolder(folder);
        if (!folder.isEmpty() && !shared.contains(clean))
            shared << clean;
    }
    const std::vector<platform::LockPlace> places = platform::userLockPlaces();
    for (const platform::LockPlace& place : places) {
        if (place.state == platform::LockPlace::State::Taken && takenPlace_.isEmpty()) {
            takenPlace_ = place.path;
            takenPlaceOwner_ = place.owner;
        }
    }
    for (const QString& folder : qAsConst(shared)) {
        platform::ForeignPlace foreign;
        const bool made = platform::makePrivateFolders(folder, nullptr, &foreign);
        const int group = int(locks_.size());
        locks_.push_back(lockAt(Lock::Kind::Shared, folder, id, !made && !foreign.path.isEmpty()));
        locks_.back().group = group;
        for (const platform::LockPlace& place : places) {
            if (place.state != platform::LockPlace::State::Usable)
                continue;
            locks_.push_back(lockAt(Lock::Kind::Own, place.path, standInName(id, folder)));
            locks_.back().group = group;
        }
    }
    // Where older versions kept theirs: the session's own private temporary folder, unless
    // it had to be replaced by another (they could not have used it either).
    const QString olderFolder =
        QDir::tempPath() + QStringLiteral("/briskotool-%1").arg(platform::systemUid());
    if (platform::privateTempFolder() == olderFolder)
        locks_.push_back(lockAt(Lock::Kind::Older, olderFolder, id));
    acquire();
}

SingleInstance::~SingleInstance() {
    release();
    for (const Lock& lock : locks_) {
        if (lock.folderFd >= 0)
            ::close(lock.folderFd);
    }
}

SingleInstance::Lock SingleInstance::lockAt(Lock::Kind kind, const QString& folder,
                                            const QString& name, bool refused) const {
    Lock lock;
    lock.kind = kind;
    lock.folder = folder;
    lock.path = folder + QLatin1Char('/') + name + QStringLiteral(".lock");
    lock.socketPath = folder + QLatin1Char('/') + name + QStringLiteral(".socket");
    // Root reaches no socket in a folder it may not take, nor opens the folder.
    lock.refused = refused;
    if (refused)
        return lock;
    lock.socketAddress = lock.socketPath;
    if (fitsAnAddress(lock.socketPath))
        return lock;
    lock.socketAddress.clear();
    // Older versions reach their socket by its path alone.
    if (kind == Lock::Kind::Older)
        return lock;
    // A socket's path has room for 107 bytes, and a home folder can be deeper than that
    // leaves. Such a path is reached through this process's own descriptor of the folder
    // (/proc/self/fd/N/NAME), which the kernel resolves to the same folder for the bind of
    // the running copy and the connect of a later one alike; the descriptor stays open as
    // long as the socket may be removed by that name.
    lock.folderFd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (lock.folderFd >= 0)
        lock.socketAddress =
            QStringLiteral("/proc/self/fd/%1/%2.socket").arg(lock.folderFd).arg(name);
    return lock;
}

QString SingleInstance::lockFolder() const {
    return locks_.empty() ? QString() : locks_.front().folder;
}

QString SingleInstance::lockPath() const {
    return locks_.empty() ? QString() : locks_.front().path;
}

QString SingleInstance::socketPath() const {
    return locks_.empty() ? QString() : locks_.front().socketPath;
}

QStringList SingleInstance::lockFolders() const {
    QStringList folders;
    for (const Lock& lock : locks_) {
        if (lock.kind != Lock::Kind::Older && !folders.contains(lock.folder))
            folders << lock.folder;
    }
    return folders;
}

void SingleInstance::acquire() {
    otherCopy_ = false;
    failure_ = LockFailure::None;
    error_ = 0;
    peers_.clear();
    inTheWay_.clear();
    otherOwner_ = 0;
    holder_ = Holder();
    heldPath_.clear();
    heldGroup_ = heldIndex_ = -1;
    foreign_.clear();
    firstError_ = 0;
    firstErrorFolder_.clear();
    openErrorFolder_.clear();
    errorFolder_.clear();
    for (int look = 0; look < kLooks; ++look) {
        if (takeAll())
            return;
    }
    // Every look found a path changed meanwhile: the first reason seen is the one to tell.
    errorFolder_ = firstErrorFolder_;
    fail(LockFailure::CannotCreate, firstError_ ? firstError_ : EAGAIN);
}

bool SingleInstance::takeAll() {
    for (size_t index = 0; index < locks_.size(); ++index) {
        Lock& lock = locks_[index];
        Attempt attempt = tryLock(lock);
        if (attempt == Attempt::InTheWay) {
            reached(Step::InTheWay);
            attempt = clearTheWay(lock);
        }
        switch (attempt) {
        case Attempt::Taken:
            break;
        case Attempt::Unusable:
            // Older versions' lock tells nothing of its own (they make it themselves).
            if (lock.kind != Lock::Kind::Older)
                openErrorFolder_ = lock.folder;
            // Its stand-in serves; what the user can mend is told.
            if (lock.kind == Lock::Kind::Shared) {
                if (!firstError_) {
                    firstError_ = openError_;
                    firstErrorFolder_ = lock.folder;
                }
                if (openError_ == EACCES || openError_ == EPERM)
                    noteForeign(lock.folder);
            }
            break;
        case Attempt::Held: {
            heldIndex_ = int(index);
            foundRunning(lock);
            // Another user's: its socket is its owner's alone, so nothing can be handed to
            // it, and running beside it would write the same files.
            uid_t owner = 0;
            const LockFailure failure = holderFailure(&owner);
            if (failure != LockFailure::None && !runningCopyListens()) {
                otherCopy_ = false;
                inTheWay_ = lock.path;
                otherOwner_ = owner;
                fail(failure, EWOULDBLOCK);
            }
            return true;
        }
        case Attempt::Moved:
            dropAll();
            return false;
        case Attempt::Failed:
            dropAll();
            return true;
        case Attempt::InTheWay:
            break;
        }
    }
    QStringList ours;
    bool holdsOne = false;
    for (const Lock& lock : locks_) {
        holdsOne = holdsOne || (lock.fd >= 0 && lock.kind != Lock::Kind::Older);
        // An older copy whose lock file was removed from under it still answers beside it.
        if (lock.fd >= 0 || lock.kind == Lock::Kind::Older)
            ours << lock.socketAddress;
    }
    if (!holdsOne) {
        dropAll();
        // A squatter at a place a later start looks in: running with a lock elsewhere
        // (a place of this start's own choosing) would let that start run beside this one.
        if (!takenPlace_.isEmpty()) {
            inTheWay_ = takenPlace_;
            otherOwner_ = takenPlaceOwner_;
            fail(LockFailure::StandInTaken, EEXIST);
        } else {
            errorFolder_ = firstError_ ? firstErrorFolder_ : openErrorFolder_;
            fail(LockFailure::CannotCreate, firstError_ ? firstError_ : openError_);
        }
        return true;
    }
    // A copy that answers although this one holds the locks lost its lock files (to a
    // hand, or to an older copy of the program that removed them): it still runs.
    const QString answering = this->answering(ours);
    if (!answering.isEmpty()) {
        dropAll();
        otherCopy_ = true;
        peers_ = QStringList{answering};
        return true;
    }
    reached(Step::Locked);
    listen();
    return true;
}

SingleInstance::Attempt SingleInstance::tryLock(Lock& lock) {
    // Root takes no lock in a folder whose way is not root's alone (one another user made
    // since root's start looked), as in a folder of another user's: its stand-ins serve.
    // Nobody else can change a way that is, and root opens its lock files there by path.
    if (lock.refused) {
        openError_ = EPERM;
        return Attempt::Unusable;
    }
    const QByteArray path = QFile::encodeName(lock.path);
    int fd = -1;
    int error = 0;
    // Only a regular file is ever opened: a FIFO or a device is not even touched, and
    // nothing here waits for a writer or a reader.
    const auto openAs = [&lock, &fd, &error](int access) {
        return platform::openRegularFile(lock.path, access | O_CREAT, &fd, &error, false);
    };
    // For writing too, as NFS locks only files open for writing; for reading alone where
    // writing is refused (a read-only disk).
    platform::Standing standing = openAs(O_RDWR);
    if (lock.kind == Lock::Kind::Older) {
        // What is no file there, or cannot be opened, no copy can hold either; an older
        // copy replaces it itself.
        if (standing != platform::Standing::Opened)
            return Attempt::Unusable;
    }
    if (standing == platform::Standing::Failed && (error == EACCES || error == EROFS))
        standing = openAs(O_RDONLY);
    if (standing == platform::Standing::Failed && error == EACCES) {
        struct stat placed {};
        if (::lstat(path.constData(), &placed) == 0 && placed.st_uid != ::geteuid()) {
            // Another user's file (root's, after a start under sudo that kept the
            // environment): replaced like anything else in the way, unless a process holds
            // it. One that may be held, where that cannot be told, is taken as held.
            const platform::LockHolding holding = platform::lockHolding(lock.path);
            if (holding.state == platform::LockHolding::State::Free)
                return Attempt::InTheWay;
            return heldBy(holding, false, placed.st_uid);
        }
        // A lock file whose mode was changed under it (it may be held all the same).
        if (::fchmodat(AT_FDCWD, path.constData(), 0600, AT_SYMLINK_NOFOLLOW) == 0)
            standing = openAs(O_RDWR);
    }
    switch (standing) {
    case platform::Standing::Opened:
        break;
    case platform::Standing::NotAFile: // a link, a folder, a FIFO, a socket, a device
        return Attempt::InTheWay;
    case platform::Standing::Missing: {
        // The folder went meanwhile, or could never be made (a full disk): made again, or
        // told why not.
        int error = 0;
        if (platform::makePrivateFolders(lock.folder, &error))
            return Attempt::Moved;
        openError_ = error;
        return Attempt::Unusable;
    }
    case platform::Standing::Failed:
        openError_ = error;
        return Attempt::Unusable;
    }
    struct stat opened {};
    ::fstat(fd, &opened);
    reached(Step::Opened);
    int refused = 0;
    platform::FileLock answer = platform::lockExclusive(fd, &refused);
    platform::LockHolding holding;
    if (answer == platform::FileLock::Held) {
        holding = platform::lockHolding(fd);
        // A holder that nothing names may be one letting go: a copy that ended between the
        // two looks, or one whose descriptor is closed while the kernel has yet to let go
        // of its lock, which a busy machine may put off for a while. Asked again for a
        // moment, so that only a holder still there is told.
        for (int round = 0;
             answer == platform::FileLock::Held && holding.pid == 0 && round < kUnnamedHolderLooks;
             ++round) {
            reached(Step::Unnamed);
            if (round > 0)
                std::this_thread::sleep_for(kUnnamedHolderPause);
            answer = platform::lockExclusive(fd, &refused);
            if (answer == platform::FileLock::Held)
                holding = platform::lockHolding(fd);
        }
    }
    if (answer != platform::FileLock::Taken) {
        ::close(fd);
        if (answer == platform::FileLock::Held)
            return heldBy(holding, true, opened.st_uid);
        // No lock to be had there: no locks on that file system (ENOLCK: NFS without its
        // lock daemon), or none through a descriptor for reading alone (EBADF, NFS).
        openError_ = refused;
        return Attempt::Unusable;
    }
    // A lock on a file that no longer stands at the path (replaced, or removed by the
    // stand-in's last holder, while it was opened) is one no later start could find.
    struct stat now {};
    if (::lstat(path.constData(), &now) != 0 || !sameFile(now, opened)) {
        ::close(fd);
        return Attempt::Moved;
    }
    lock.fd = fd;
    return Attempt::Taken;
}

SingleInstance::Attempt SingleInstance::clearTheWay(Lock& lock) {
    if (lock.kind == Lock::Kind::Older)
        return Attempt::Unusable;
    platform::FolderLock guard(lock.folder);
    switch (guard.lock(kGuardWait)) {
    case platform::FolderLock::State::Held:
        break;
    case platform::FolderLock::State::Busy:
        openError_ = EWOULDBLOCK;
        return Attempt::Unusable;
    case platform::FolderLock::State::Unsupported:
        openError_ = ENOLCK;
        return Attempt::Unusable;
    }
    reached(Step::Guarded);
    // Looked at again inside the guard: another start may have replaced it meanwhile. A
    // lock file of this user's is never removed, nor one a live process holds.
    const QByteArray path = QFile::encodeName(lock.path);
    struct stat placed {};
    if (::lstat(path.constData(), &placed) != 0 ||
        (S_ISREG(placed.st_mode) && placed.st_uid == ::geteuid()))
        return Attempt::Moved;
    if (S_ISREG(placed.st_mode)) {
        const platform::LockHolding holding = platform::lockHolding(lock.path);
        if (holding.state != platform::LockHolding::State::Free)
            return heldBy(holding, false, placed.st_uid);
    }
    const bool folder = S_ISDIR(placed.st_mode);
    if ((folder ? ::rmdir(path.constData()) : ::unlink(path.constData())) != 0 && errno != ENOENT) {
        openError_ = errno;
        // In the user's own lock folder the stand-in is passed over; in a shared folder,
        // what stands there is the user's to move.
        if (lock.kind == Lock::Kind::Own)
            return Attempt::Unusable;
        if (folder && (openError_ == ENOTEMPTY || openError_ == EEXIST)) {
            inTheWay_ = lock.path;
            fail(LockFailure::FolderInTheWay, openError_);
        } else if (placed.st_uid != ::geteuid()) {
            inTheWay_ = lock.path;
            otherOwner_ = placed.st_uid;
            fail(LockFailure::NotOurs, openError_);
        } else {
            return Attempt::Unusable;
        }
        return Attempt::Failed;
    }
    reached(Step::Replaced);
    return Attempt::Moved;
}

void SingleInstance::dropAll() {
    for (Lock& lock : locks_) {
        // The mark goes first: a copy that ends says so only while it holds the lock.
        if (lock.endFd >= 0) {
            ::close(lock.endFd);
            lock.endFd = -1;
        }
        if (lock.fd < 0)
            continue;
        if (lock.kind == Lock::Kind::Own) {
            // Removed while still held, and only while it is the file at the path.
            struct stat held {
            }, placed{};
            if (::fstat(lock.fd, &held) == 0 &&
                ::lstat(QFile::encodeName(lock.path).constData(), &placed) == 0 &&
                sameFile(held, placed))
                ::unlink(QFile::encodeName(lock.path).constData());
        }
        ::close(lock.fd);
        lock.fd = -1;
    }
}

SingleInstance::Attempt SingleInstance::heldBy(const platform::LockHolding& holding, bool opened,
                                               uid_t fileOwner) {
    holder_ = Holder();
    holder_.known = holding.pid > 0 && platform::processUser(holding.pid, &holder_.uid);
    // The table keeps the number of the process that took the lock, which may be gone while
    // a child it started holds on: a number that names nobody is not told.
    holder_.pid =
        holder_.known || (holding.pid > 0 && (::kill(holding.pid, 0) == 0 || errno != ESRCH))
            ? holding.pid
            : 0;
    if (holder_.known)
        holder_.command = platform::processCommand(holding.pid);
    holder_.opened = opened;
    holder_.fileOwner = fileOwner;
    return Attempt::Held;
}

void SingleInstance::foundRunning(const Lock& held) {
    dropAll();
    otherCopy_ = true;
    heldPath_ = held.path;
    heldGroup_ = held.group;
    peers_.clear();
    // A copy that cannot listen in the shared folder (a read-only one) listens beside its
    // stand-ins.
    if (!held.socketAddress.isEmpty())
        peers_ << held.socketAddress;
    for (const Lock& lock : locks_) {
        if (&lock != &held && held.group >= 0 && lock.group == held.group &&
            !lock.socketAddress.isEmpty())
            peers_ << lock.socketAddress;
    }
}

SingleInstance::LockFailure SingleInstance::holderFailure(uid_t* owner) const {
    if (holder_.known && holder_.uid == ::geteuid()) {
        *owner = holder_.uid;
        return ownHolderIsNoCopy() ? LockFailure::PlainProcess : LockFailure::None;
    }
    // Asked only now: a call to this user's own copy would be one it has to take.
    uid_t listener = 0;
    const bool refusing =
        std::any_of(peers_.cbegin(), peers_.cend(),
                    [&listener](const QString& peer) { return refusingOwner(peer, &listener); });
    if (holder_.known) {
        *owner = holder_.uid;
        // A copy listens beside its lock, on a socket that is its owner's alone; any other
        // holder is only what the system says of it.
        return refusing && listener == holder_.uid ? LockFailure::AnotherUsersCopy
                                                   : LockFailure::PlainProcess;
    }
    if (refusing) {
        *owner = listener;
        return listener != ::geteuid() ? LockFailure::AnotherUsersCopy : LockFailure::None;
    }
    // Held, as its lock was refused, and nothing names the holder: the one that took the
    // lock is gone, and a process it passed it to that cannot be looked at holds on (another
    // user's), which a copy never leaves; or it is of a pid namespace this one cannot see.
    if (holder_.opened)
        return holder_.pid > 0 ? LockFailure::None : LockFailure::PlainProcess;
    if (holder_.fileOwner == ::geteuid())
        return LockFailure::None;
    // Nothing names the holder. A file this user cannot open only its owner (or root) could
    // have opened to lock it, if anybody holds it.
    *owner = holder_.fileOwner;
    return LockFailure::HolderUnseen;
}

bool SingleInstance::ownHolderIsNoCopy() const {
    // A copy holds its lock through descriptors it passes to no process it starts, so the
    // holder is the copy itself, with this program's command; and only a copy marks its end.
    static const QString own = platform::processCommand(::getpid());
    return !holder_.command.isEmpty() && holder_.command != own && !runningCopyEnds();
}

void SingleInstance::fail(LockFailure failure, int error) {
    // Nobody to hand over to, unless a copy answers all the same.
    QStringList everywhere;
    for (const Lock& lock : locks_) {
        if (!lock.socketAddress.isEmpty())
            everywhere << lock.socketAddress;
    }
    const QString answering = this->answering(everywhere);
    if (!answering.isEmpty()) {
        otherCopy_ = true;
        peers_ = QStringList{answering};
        return;
    }
    failure_ = failure;
    error_ = error;
    qWarning("Single instance: cannot take the lock %s: %s",
             qUtf8Printable(inTheWay_.isEmpty() ? lockPath() : inTheWay_),
             qPrintable(qt_error_string(error)));
}

void SingleInstance::noteForeign(const QString& folder) {
    // The folder, or the nearest one above it that can be looked at: the one that is
    // another user's stops the user's files from being kept there.
    for (QString at = folder; !at.isEmpty() && at != QLatin1String("/");
         at = QFileInfo(at).path()) {
        struct stat st {};
        if (::lstat(QFile::encodeName(at).constData(), &st) == 0) {
            const bool known =
                std::any_of(foreign_.cbegin(), foreign_.cend(),
                            [&at](const ForeignFolder& seen) { return seen.path == at; });
            if (st.st_uid != ::geteuid() && !known)
                foreign_.push_back({at, st.st_uid});
            return;
        }
        if (errno != EACCES && errno != ENOENT)
            return;
    }
}

bool SingleInstance::takeOverIfFree() {
    const auto holds = [this] {
        return std::any_of(locks_.cbegin(), locks_.cend(),
                           [](const Lock& lock) { return lock.fd >= 0; });
    };
    if (!holds())
        acquire();
    return holds();
}

QString SingleInstance::answering(const QStringList& addresses) const {
    for (const QString& address : addresses) {
        if (address.isEmpty())
            continue;
        QLocalSocket probe;
        probe.connectToServer(address);
        const bool connected = probe.waitForConnected(kProbeMs);
        probe.abort();
        if (connected)
            return address;
    }
    return QString();
}

bool SingleInstance::runningCopyListens() const {
    return !answering(peers_).isEmpty();
}

bool SingleInstance::runningCopyEnds() const {
    if (!otherCopy_)
        return false;
    for (size_t index = 0; index < locks_.size(); ++index) {
        const Lock& lock = locks_[index];
        const bool held = int(index) == heldIndex_ || (heldGroup_ >= 0 && lock.group == heldGroup_);
        if (held && markedEnding(lock.path))
            return true;
    }
    return false;
}

void SingleInstance::stopListening() {
    bool closed = false;
    bool held = false;
    // Marked before the servers close: a start that finds nobody listening finds the mark.
    for (Lock& lock : locks_) {
        if (lock.fd >= 0 && lock.endFd < 0)
            lock.endFd = markEnding(lock.fd);
    }
    for (Lock& lock : locks_) {
        held = held || lock.fd >= 0;
        if (!lock.server)
            continue;
        lock.server->close(); // removes the socket file
        delete lock.server;
        lock.server = nullptr;
        closed = true;
    }
    if (closed && held)
        reached(Step::ServerClosed);
}

void SingleInstance::release() {
    stopListening();
    const bool held =
        std::any_of(locks_.cbegin(), locks_.cend(), [](const Lock& lock) { return lock.fd >= 0; });
    if (!held)
        return;
    // Only once nobody is listening: a start that comes meanwhile finds the lock held and
    // tries again. The files in the shared folders stay; removing one would let a later
    // start take a lock that the one after could not find, and older versions do not look
    // at the path again.
    dropAll();
    reached(Step::LockDropped);
}

bool SingleInstance::isRunning() const {
    return otherCopy_;
}

void SingleInstance::listen() {
    for (Lock& lock : locks_) {
        if (lock.fd >= 0 && !lock.socketAddress.isEmpty())
            lock.server = serve(lock.socketAddress);
    }
    reached(Step::Listening);
}

QLocalServer* SingleInstance::serve(const QString& address) {
    QLocalServer::removeServer(address); // a socket file left by a crashed copy
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(address)) {
        qWarning("Single instance: cannot listen on %s: %s", qPrintable(address),
                 qPrintable(server->errorString()));
        return server;
    }
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        while (QLocalSocket* socket = server->nextPendingConnection())
            protocol_->take(socket);
    });
    return server;
}

bool SingleInstance::sendMessage(const QString& message, int timeoutMs) {
    if (!otherCopy_)
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    // The first place where the running copy takes the call.
    QLocalSocket socket;
    QString peer;
    for (const QString& address : qAsConst(peers_)) {
        socket.connectToServer(address);
        if (socket.waitForConnected(int(qMax<qint64>(0, deadline.remainingTime())))) {
            peer = address;
            break;
        }
        socket.abort();
    }
    if (peer.isEmpty())
        return false;
    // Older versions listen only beside the lock they kept in the temporary folder.
    const bool older = std::any_of(locks_.cbegin(), locks_.cend(), [&peer](const Lock& lock) {
        return lock.kind == Lock::Kind::Older && lock.socketAddress == peer;
    });
    return HandOverProtocol::send(
        socket, message, older ? HandOverProtocol::Peer::Older : HandOverProtocol::Peer::Current,
        deadline);
}
