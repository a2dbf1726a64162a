#include "platform/singleinstance.h"

#include "platform/userfolders.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSysInfo>

#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// A message is a 32-bit length and that many bytes of UTF-8; the answer is kAck.
const QByteArray kAck = QByteArrayLiteral("ACK");
constexpr quint32 kMaxMessageBytes = 1 << 20; // a command line, not a file
// How long a start waits for its turn, and for a listening copy to take its call.
constexpr int kTurnWaitMs = 5000;
constexpr int kProbeMs = 1000;

// Starts take turns on this file (never removed), so that a copy judging the lock never
// sees another halfway through taking it: QLockFile creates the file before it writes
// it, and a copy killed in between leaves it empty. A lock held by a live process is
// flock()ed by it, which the kernel lets go when the process dies. Where no turn can be
// had (no such lock on this file system, a turn held too long), a start goes on without.
class StartTurn {
public:
    explicit StartTurn(const QString& path)
        : fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600)) {
        QElapsedTimer waited;
        waited.start();
        while (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || waited.hasExpired(kTurnWaitMs)) {
                qWarning("Single instance: starting without waiting for the turn (%s)",
                         qPrintable(qt_error_string(errno)));
                break;
            }
            QThread::msleep(10);
        }
    }
    ~StartTurn() {
        if (fd >= 0)
            ::close(fd);
    }
    StartTurn(const StartTurn&) = delete;
    StartTurn& operator=(const StartTurn&) = delete;

private:
    int fd;
};

enum class Holder { Alive, None, Unknown };

// Whether a live process holds the lock file (QLockFile flock()s it while it holds it).
// O_NONBLOCK: something else in its place, such as a FIFO, does not stop the start.
Holder holderOf(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Holder::Unknown; // unreadable
    Holder holder = Holder::Unknown;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        holder = Holder::None;
    else if (errno == EWOULDBLOCK)
        holder = Holder::Alive;
    ::close(fd);
    return holder;
}

bool isRegularFile(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

SingleInstance::SingleInstance(const QString& id, QObject* parent) : QObject(parent) {
    const QString folder = platform::privateTempFolder();
    socketPath_ = folder + QLatin1Char('/') + id + QStringLiteral(".socket");
    lockPath_ = folder + QLatin1Char('/') + id + QStringLiteral(".lock");
    lockFolder_ = folder;
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // A lock left by a crashed copy names a process that is gone; QLockFile then takes
    // it over. What it cannot judge (an empty or unreadable file) is judged here.
    lock_->setStaleLockTime(0);
    acquire();
}

void SingleInstance::acquire() {
    const StartTurn turn(lockPath_ + QStringLiteral(".turn"));
    otherCopy_ = false;
    lockFailed_ = false;
    // Something else in the lock's place (a folder, a FIFO, a link) is no lock; QLockFile
    // would read it as one, and block on a FIFO.
    const QFileInfo placed(lockPath_);
    if ((placed.exists() || placed.isSymLink()) && !isRegularFile(lockPath_)) {
        otherCopy_ = someoneListens();
        if (otherCopy_ || !removeAbandonedLock()) {
            lockFailed_ = !otherCopy_;
            return;
        }
    }
    primary_ = lock_->tryLock(0);
    if (!primary_ && lock_->error() == QLockFile::LockFailedError) {
        otherCopy_ = heldByLiveCopy();
        if (!otherCopy_ && removeAbandonedLock()) {
            primary_ = lock_->tryLock(0);
            otherCopy_ = !primary_ && lock_->error() == QLockFile::LockFailedError;
        }
    }
    if (primary_)
        listen();
    lockFailed_ = !primary_ && !otherCopy_;
}

bool SingleInstance::takeOverIfFree() {
    if (!primary_)
        acquire();
    return primary_;
}

bool SingleInstance::heldByLiveCopy() const {
    switch (holderOf(lockPath_)) {
    case Holder::Alive:
        return true;
    case Holder::None:
        return someoneListens();
    case Holder::Unknown:
        break;
    }
    // No flock to go by: what the file says, if it can be read.
    qint64 pid = 0;
    QString host;
    QString program;
    if (isRegularFile(lockPath_) && lock_->getLockInfo(&pid, &host, &program) && pid > 0) {
        if (!host.isEmpty() && host != QSysInfo::machineHostName())
            return true; // not ours to judge
        const bool gone = kill(pid_t(pid), 0) != 0 && errno == ESRCH;
        // A number a new process took over is no copy of ours.
        const QString running =
            QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).fileName();
        if (!gone && (running.isEmpty() || program.isEmpty() || running == program))
            return true;
    }
    return someoneListens();
}

bool SingleInstance::someoneListens() const {
    QLocalSocket probe;
    probe.connectToServer(socketPath_);
    const bool connected = probe.waitForConnected(kProbeMs);
    probe.abort();
    return connected;
}

bool SingleInstance::removeAbandonedLock() const {
    const QByteArray path = QFile::encodeName(lockPath_);
    if (::unlink(path.constData()) == 0 || errno == ENOENT)
        return true;
    // Whatever took the lock's place: an empty folder goes too.
    if (errno == EISDIR && ::rmdir(path.constData()) == 0)
        return true;
    qWarning("Single instance: cannot remove the abandoned lock %s: %s", path.constData(),
             qPrintable(qt_error_string(errno)));
    return false;
}

SingleInstance::~SingleInstance() {
    release();
}

void SingleInstance::release() {
    if (server_) {
        server_->close();
        delete server_;
        server_ = nullptr;
    }
    if (primary_) {
        lock_->unlock();
        primary_ = false;
    }
}

bool SingleInstance::isRunning() const { return otherCopy_; }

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
    if (primary_)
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
