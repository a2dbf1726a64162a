#include "platform/singleinstance.h"

#include "platform/atomicfile.h"
#include "platform/storefile.h"
#include "platform/userfolders.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A message is a 32-bit length and that many bytes of UTF-8; the answer is kAck.
const QByteArray kAck = QByteArrayLiteral("ACK");
constexpr quint32 kMaxMessageBytes = 1 << 20; // a command line, not a file
// How long a start waits for a listening copy to take its call.
constexpr int kProbeMs = 1000;
// How long a start waits for another one that is replacing what stood at the lock's path:
// a few calls, unless that one was stopped.
constexpr std::chrono::milliseconds kGuardWait{5000};
// Looks at the lock's path before giving up; every look but the last found it changed by
// another start (or by hand) meanwhile.
constexpr int kLooks = 20;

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

} // namespace

void SingleInstance::setStepHookForTests(void (*hook)(Step)) {
    g_stepHook = hook;
}

SingleInstance::SingleInstance(const QString& id, QObject* parent) : QObject(parent) {
    lockFolder_ = platform::userDataFolder();
    platform::makePrivateFolders(lockFolder_);
    socketPath_ = lockFolder_ + QLatin1Char('/') + id + QStringLiteral(".socket");
    lockPath_ = lockFolder_ + QLatin1Char('/') + id + QStringLiteral(".lock");
    // A socket's path has room for 107 bytes, and a home folder can be deeper than that
    // leaves. Such a path is reached through this process's own descriptor of the folder
    // (/proc/self/fd/N/NAME), which the kernel resolves to the same folder for the bind of
    // the running copy and the connect of a later one alike; the descriptor stays open as
    // long as the socket may be removed by that name.
    socketAddress_ = socketPath_;
    if (!fitsAnAddress(socketPath_)) {
        folderFd_ =
            ::open(QFile::encodeName(lockFolder_).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folderFd_ >= 0)
            socketAddress_ = QStringLiteral("/proc/self/fd/%1/%2.socket").arg(folderFd_).arg(id);
    }
    // Where older versions kept theirs: the session's own private temporary folder, unless
    // it had to be replaced by another (they could not have used it either).
    const QString olderFolder =
        QDir::tempPath() + QStringLiteral("/briskotool-%1").arg(::geteuid());
    if (platform::privateTempFolder() == olderFolder) {
        olderLockPath_ = olderFolder + QLatin1Char('/') + id + QStringLiteral(".lock");
        const QString olderSocket = olderFolder + QLatin1Char('/') + id + QStringLiteral(".socket");
        if (fitsAnAddress(olderSocket))
            olderSocketPath_ = olderSocket;
    }
    acquire();
}

SingleInstance::~SingleInstance() {
    release();
    if (folderFd_ >= 0)
        ::close(folderFd_);
}

void SingleInstance::acquire() {
    otherCopy_ = false;
    failure_ = LockFailure::None;
    peerAddress_ = socketAddress_;
    for (int look = 0; look < kLooks; ++look) {
        switch (tryLock()) {
        case Attempt::Taken:
            // A copy that answers although this one holds the lock lost its lock file (to a
            // hand, or to an older copy of the program that removed it): it still runs. One
            // of an older version holds its own lock.
            if (someoneListens() || !takeOlderLock()) {
                ::close(lockFd_);
                lockFd_ = -1;
                otherCopy_ = true;
                return;
            }
            reached(Step::Locked);
            listen();
            return;
        case Attempt::Held:
            otherCopy_ = true;
            return;
        case Attempt::InTheWay:
            reached(Step::InTheWay);
            if (!clearTheWay())
                return;
            break;
        case Attempt::Moved:
            break;
        case Attempt::Failed:
            fail(LockFailure::CannotCreate, openError_);
            return;
        }
    }
    fail(LockFailure::CannotCreate, EAGAIN);
}

SingleInstance::Attempt SingleInstance::tryLock() {
    const QByteArray path = QFile::encodeName(lockPath_);
    int fd = -1;
    int error = 0;
    // Only a regular file is ever opened: a FIFO or a device is not even touched, and
    // nothing here waits for a writer or a reader.
    const auto openAs = [this, &fd, &error](int access) {
        return platform::openRegularFile(lockPath_, access | O_CREAT, &fd, &error, false);
    };
    // For writing too, as NFS locks only files open for writing; for reading alone where
    // writing is refused (a read-only disk).
    platform::Standing standing = openAs(O_RDWR);
    if (standing == platform::Standing::Failed && (error == EACCES || error == EROFS))
        standing = openAs(O_RDONLY);
    if (standing == platform::Standing::Failed && error == EACCES) {
        // Another user's file (root's, after a start under sudo that kept the environment):
        // the folder is this user's, and it is replaced like anything else in the way.
        struct stat placed {};
        if (::lstat(path.constData(), &placed) == 0 && placed.st_uid != ::geteuid())
            return Attempt::InTheWay;
        // A lock file whose mode was changed under it (it may be held all the same).
        if (::fchmodat(AT_FDCWD, path.constData(), 0600, AT_SYMLINK_NOFOLLOW) == 0)
            standing = openAs(O_RDWR);
    }
    switch (standing) {
    case platform::Standing::Opened:
        break;
    case platform::Standing::NotAFile: // a link, a folder, a FIFO, a socket, a device
        return Attempt::InTheWay;
    case platform::Standing::Missing: // the folder went meanwhile
        return Attempt::Moved;
    case platform::Standing::Failed:
        openError_ = error;
        return Attempt::Failed;
    }
    struct stat opened {};
    ::fstat(fd, &opened);
    reached(Step::Opened);
    int locked = 0;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        openError_ = errno;
        ::close(fd);
        return openError_ == EWOULDBLOCK ? Attempt::Held : Attempt::Failed;
    }
    // A lock on a file that no longer stands at the path (replaced while it was opened)
    // is one no later start could find.
    struct stat now {};
    if (::lstat(path.constData(), &now) != 0 || !sameFile(now, opened)) {
        ::close(fd);
        return Attempt::Moved;
    }
    lockFd_ = fd;
    return Attempt::Taken;
}

bool SingleInstance::takeOlderLock() {
    if (olderLockPath_.isEmpty())
        return true;
    // An older copy whose lock file was removed from under it still answers beside it.
    if (!olderSocketPath_.isEmpty() && someoneListens(olderSocketPath_)) {
        peerAddress_ = olderSocketPath_;
        return false;
    }
    // What is no file there, or cannot be opened, no copy can hold either; an older copy
    // replaces it itself.
    int fd = -1;
    if (platform::openRegularFile(olderLockPath_, O_RDWR | O_CREAT, &fd, nullptr, false) !=
        platform::Standing::Opened)
        return true;
    int locked = 0;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        olderLockFd_ = fd;
        return true;
    }
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    if (held && !olderSocketPath_.isEmpty())
        peerAddress_ = olderSocketPath_;
    return !held;
}

bool SingleInstance::clearTheWay() {
    platform::FolderLock guard(lockFolder_);
    switch (guard.lock(kGuardWait)) {
    case platform::FolderLock::State::Held:
        break;
    case platform::FolderLock::State::Busy:
        fail(LockFailure::CannotCreate, EWOULDBLOCK);
        return false;
    case platform::FolderLock::State::Unsupported:
        fail(LockFailure::CannotCreate, ENOLCK);
        return false;
    }
    reached(Step::Guarded);
    // Looked at again inside the guard: another start may have replaced it meanwhile, and
    // a lock file of this user's is never removed.
    const QByteArray path = QFile::encodeName(lockPath_);
    struct stat placed {};
    if (::lstat(path.constData(), &placed) != 0 ||
        (S_ISREG(placed.st_mode) && placed.st_uid == ::geteuid()))
        return true;
    const bool folder = S_ISDIR(placed.st_mode);
    if ((folder ? ::rmdir(path.constData()) : ::unlink(path.constData())) != 0 && errno != ENOENT) {
        const int error = errno;
        if (folder && (error == ENOTEMPTY || error == EEXIST)) {
            fail(LockFailure::FolderInTheWay, error);
        } else if (placed.st_uid != ::geteuid()) {
            notOursPath_ = lockPath_;
            fail(LockFailure::NotOurs, error);
        } else {
            fail(LockFailure::CannotCreate, error);
        }
        return false;
    }
    reached(Step::Replaced);
    return true;
}

void SingleInstance::fail(LockFailure failure, int error) {
    // Nobody to hand over to, unless a copy answers all the same.
    otherCopy_ = someoneListens();
    if (otherCopy_)
        return;
    // A folder of another user's (made by a start under sudo) is no full or read-only disk.
    struct stat folder {};
    if (failure == LockFailure::CannotCreate && (error == EACCES || error == EPERM) &&
        ::stat(QFile::encodeName(lockFolder_).constData(), &folder) == 0 &&
        folder.st_uid != ::geteuid()) {
        failure = LockFailure::NotOurs;
        notOursPath_ = lockFolder_;
    }
    failure_ = failure;
    qWarning("Single instance: cannot take the lock %s: %s", qUtf8Printable(lockPath_),
             qPrintable(qt_error_string(error)));
}

bool SingleInstance::takeOverIfFree() {
    if (lockFd_ < 0)
        acquire();
    return lockFd_ >= 0;
}

bool SingleInstance::someoneListens(const QString& address) const {
    QLocalSocket probe;
    probe.connectToServer(address.isEmpty() ? socketAddress_ : address);
    const bool connected = probe.waitForConnected(kProbeMs);
    probe.abort();
    return connected;
}

void SingleInstance::stopListening() {
    bool closed = false;
    for (QLocalServer** server : {&server_, &olderServer_}) {
        if (!*server)
            continue;
        (*server)->close(); // removes the socket file
        delete *server;
        *server = nullptr;
        closed = true;
    }
    if (closed && lockFd_ >= 0)
        reached(Step::ServerClosed);
}

void SingleInstance::release() {
    stopListening();
    if (lockFd_ < 0)
        return;
    // Only once nobody is listening: a start that comes meanwhile finds the lock held and
    // tries again. The files stay; removing one would let a later start take a lock that
    // the one after could not find.
    if (olderLockFd_ >= 0)
        ::close(olderLockFd_);
    olderLockFd_ = -1;
    ::close(lockFd_);
    lockFd_ = -1;
    reached(Step::LockDropped);
}

bool SingleInstance::isRunning() const {
    return otherCopy_;
}

void SingleInstance::listen() {
    server_ = serve(socketAddress_);
    if (olderLockFd_ >= 0 && !olderSocketPath_.isEmpty())
        olderServer_ = serve(olderSocketPath_);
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
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
            readFrom(socket);
        }
    });
    return server;
}

void SingleInstance::readFrom(QLocalSocket* socket) {
    if (socket->property("done").toBool())
        return;
    if (socket->bytesAvailable() < qint64(sizeof(quint32)))
        return;
    QByteArray header = socket->peek(sizeof(quint32));
    quint32 length = 0;
    QDataStream(header) >> length;
    if (length > kMaxMessageBytes) {
        qWarning("Single instance: refused a message of %u bytes", length);
        socket->setProperty("done", true);
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < qint64(sizeof(quint32) + length))
        return; // the rest is on its way
    socket->read(sizeof(quint32));
    const QString message = QString::fromUtf8(socket->read(length));
    socket->setProperty("done", true);
    socket->write(kAck);
    socket->flush();
    // Delivered from the event loop, not from inside this socket's signal: a receiver
    // that runs a dialog would otherwise return into a socket that its sender's hang-up
    // has freed meanwhile.
    QMetaObject::invokeMethod(
        this, [this, message] { emit messageReceived(message); }, Qt::QueuedConnection);
}

bool SingleInstance::sendMessage(const QString& message, int timeoutMs) {
    if (lockFd_ >= 0)
        return false;
    QElapsedTimer clock;
    clock.start();
    auto left = [&] { return qMax(0, timeoutMs - int(clock.elapsed())); };

    QLocalSocket socket;
    socket.connectToServer(peerAddress_);
    if (!socket.waitForConnected(left()))
        return false;
    const QByteArray bytes = message.toUtf8();
    QByteArray frame;
    QDataStream(&frame, QIODevice::WriteOnly) << quint32(bytes.size());
    frame += bytes;
    socket.write(frame);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(left()))
            return false;
    }
    QByteArray answer;
    while (answer.size() < kAck.size()) {
        if (!socket.waitForReadyRead(left()))
            return false;
        answer += socket.readAll();
    }
    return answer.startsWith(kAck);
}
