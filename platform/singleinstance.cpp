#include "platform/singleinstance.h"

#include "platform/userfolders.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A message is a 32-bit length and that many bytes of UTF-8; the answer is kAck.
const QByteArray kAck = QByteArrayLiteral("ACK");
constexpr quint32 kMaxMessageBytes = 1 << 20; // a command line, not a file
// How long a start waits for a listening copy to take its call.
constexpr int kProbeMs = 1000;
// How long a start waits for another one that is replacing what stood at the lock's path:
// a few calls, unless that one was stopped.
constexpr int kGuardWaitMs = 5000;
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

// Held while a start looks at what stands at the lock's path and replaces it, so that it
// never removes a lock file another start has just put there: the lock's folder itself,
// flock()ed. Waited for without blocking, for a bounded time.
class FolderGuard {
public:
    explicit FolderGuard(const QString& folder)
        : fd_(::open(QFile::encodeName(folder).constData(),
                     O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) {
        QElapsedTimer waited;
        waited.start();
        while (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || waited.hasExpired(kGuardWaitMs)) {
                const int error = errno == EINTR ? EWOULDBLOCK : errno;
                ::close(fd_);
                fd_ = -1;
                errno = error;
                break;
            }
            QThread::msleep(5);
        }
        error_ = fd_ < 0 ? errno : 0;
    }
    ~FolderGuard() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FolderGuard(const FolderGuard&) = delete;
    FolderGuard& operator=(const FolderGuard&) = delete;

    bool held() const { return fd_ >= 0; }
    int error() const { return error_; }

private:
    int fd_;
    int error_ = 0;
};

} // namespace

void SingleInstance::setStepHookForTests(void (*hook)(Step)) {
    g_stepHook = hook;
}

SingleInstance::SingleInstance(const QString& id, QObject* parent) : QObject(parent) {
    const QString folder = platform::privateTempFolder();
    socketPath_ = folder + QLatin1Char('/') + id + QStringLiteral(".socket");
    lockPath_ = folder + QLatin1Char('/') + id + QStringLiteral(".lock");
    lockFolder_ = folder;
    acquire();
}

SingleInstance::~SingleInstance() {
    release();
}

void SingleInstance::acquire() {
    otherCopy_ = false;
    failure_ = LockFailure::None;
    for (int look = 0; look < kLooks; ++look) {
        switch (tryLock()) {
        case Attempt::Taken:
            // A copy that answers although this one holds the lock lost its lock file (to a
            // hand, or to an older copy of the program that removed it): it still runs.
            if (someoneListens()) {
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
    // Only a regular file is ever opened: a FIFO or a device is not even touched, and
    // nothing here waits for a writer or a reader.
    struct stat placed {};
    if (::lstat(path.constData(), &placed) == 0 && !S_ISREG(placed.st_mode))
        return Attempt::InTheWay;
    const auto openAs = [&path](int access) {
        return ::open(path.constData(), access | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC,
                      0600);
    };
    // For writing too, as NFS locks only files open for writing; for reading alone where
    // writing is refused (a read-only disk).
    int fd = openAs(O_RDWR);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = openAs(O_RDONLY);
    // A lock file whose mode was changed under it (it may be held all the same).
    if (fd < 0 && errno == EACCES &&
        ::fchmodat(AT_FDCWD, path.constData(), 0600, AT_SYMLINK_NOFOLLOW) == 0)
        fd = openAs(O_RDWR);
    if (fd < 0) { // ELOOP: a link; EISDIR: a folder; ENXIO: a socket
        openError_ = errno;
        return errno == ELOOP || errno == EISDIR || errno == ENXIO ? Attempt::InTheWay
                                                                   : Attempt::Failed;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd); // something else took the path after it was looked at
        return Attempt::InTheWay;
    }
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

bool SingleInstance::clearTheWay() {
    const FolderGuard guard(lockFolder_);
    if (!guard.held()) {
        fail(LockFailure::CannotCreate, guard.error());
        return false;
    }
    reached(Step::Guarded);
    // Looked at again inside the guard: another start may have replaced it meanwhile, and
    // a lock file is never removed.
    const QByteArray path = QFile::encodeName(lockPath_);
    struct stat placed {};
    if (::lstat(path.constData(), &placed) != 0 || S_ISREG(placed.st_mode))
        return true;
    const bool folder = S_ISDIR(placed.st_mode);
    if ((folder ? ::rmdir(path.constData()) : ::unlink(path.constData())) != 0 && errno != ENOENT) {
        fail(folder ? LockFailure::FolderInTheWay : LockFailure::CannotCreate, errno);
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
    failure_ = failure;
    qWarning("Single instance: cannot take the lock %s: %s", qUtf8Printable(lockPath_),
             qPrintable(qt_error_string(error)));
}

bool SingleInstance::takeOverIfFree() {
    if (lockFd_ < 0)
        acquire();
    return lockFd_ >= 0;
}

bool SingleInstance::someoneListens() const {
    QLocalSocket probe;
    probe.connectToServer(socketPath_);
    const bool connected = probe.waitForConnected(kProbeMs);
    probe.abort();
    return connected;
}

void SingleInstance::release() {
    if (server_) {
        server_->close(); // removes the socket file
        delete server_;
        server_ = nullptr;
    }
    if (lockFd_ < 0)
        return;
    reached(Step::ServerClosed);
    // Only once nobody is listening: a start that comes meanwhile finds the lock held and
    // tries again. The file stays; removing it would let a later start take a lock that
    // the one after could not find.
    ::close(lockFd_);
    lockFd_ = -1;
    reached(Step::LockDropped);
}

bool SingleInstance::isRunning() const {
    return otherCopy_;
}

void SingleInstance::listen() {
    QLocalServer::removeServer(socketPath_); // a socket file left by a crashed copy
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketPath_)) {
        qWarning("Single instance: cannot listen on %s: %s", qPrintable(socketPath_),
                 qPrintable(server_->errorString()));
        return;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
            readFrom(socket);
        }
    });
    reached(Step::Listening);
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
    socket.connectToServer(socketPath_);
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
