#include "download/writerlock.h"

#include "platform/filelock.h"
#include "platform/storefile.h"
#include "transfer/transferenvironment.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that keeps being replaced while its lock is taken has a writer that is no
// download's; it is left to it.
constexpr int kReopens = 8;

// The names of the files this program's downloads hold, so that another download of it
// that finds one held can say which download holds it.
using FileId = std::pair<dev_t, ino_t>;
struct Holders {
    std::mutex mutex;
    std::map<FileId, QString> names;
};

Holders& holders() {
    // Never freed: a download's thread that the end could not wait for may still let go
    // of its file while the process ends.
    static Holders* const all = new Holders;
    return *all;
}

FileId idOf(const struct stat& info) {
    return {info.st_dev, info.st_ino};
}

// Whether the open file is still the one at `path`: its holder may have deleted or moved
// it between the open and the lock, leaving the lock on a file nobody will see. A link at
// the path, even to the file, is not the file there.
bool stillThere(int fd, const QByteArray& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && open.st_nlink > 0 && ::lstat(path.constData(), &named) == 0 &&
           S_ISREG(named.st_mode) && idOf(open) == idOf(named);
}

bool isLink(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool writingRefused(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY;
}

} // namespace

WriterLock::WriterLock(const QString& path, int access, const QString& holder) : m_path(path) {
    const QByteArray name = QFile::encodeName(path);
    TransferEnvironment& environment = TransferEnvironment::current();
    // What cannot be locked for writing (a file its owner made read-only, a read-only
    // disk) is looked at through a descriptor for reading, to move or delete it.
    const bool create = access & O_CREAT;
    const bool onlyNew = access & O_EXCL;
    const int plain = access & ~(O_CREAT | O_EXCL);
    for (int opened = 0; opened <= kReopens; ++opened) {
        int fd = -1;
        int error = 0;
        bool made = false;
        // Nothing but a regular file is opened, without waiting, and never through a link: a
        // FIFO there would hold the open until a reader came, and a link would lead the
        // download into a file of another folder, or make one there. A file to be made is
        // made here alone (exclusively), so that the lock knows it made it.
        platform::Standing standing = platform::Standing::Missing;
        if (!onlyNew)
            standing = platform::openRegularFile(path, plain, &fd, &error, false, 0666);
        if (standing == platform::Standing::Missing && create) {
            standing =
                platform::openRegularFile(path, plain | O_CREAT | O_EXCL, &fd, &error, false, 0666);
            made = standing == platform::Standing::Opened;
            // Something stands there meanwhile (another writer's file, a link): looked at
            // again, at the next round.
            if (standing == platform::Standing::Failed && error == EEXIST) {
                if (onlyNew) {
                    m_state = State::NoFile;
                    return;
                }
                continue;
            }
        }
        if (standing == platform::Standing::Failed && !create && writingRefused(error))
            standing = platform::openRegularFile(path, O_RDONLY, &fd, &error, false);
        if (standing == platform::Standing::NotAFile) {
            m_state = isLink(name) ? State::Link : State::NotAFile;
            return;
        }
        if (standing != platform::Standing::Opened) {
            m_state = State::NoFile;
            return;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        const platform::FileLock lock = environment.lockFile(fd, path);
        if (lock == platform::FileLock::Held) {
            struct stat info {};
            if (::fstat(fd, &info) == 0) {
                Holders& all = holders();
                std::lock_guard<std::mutex> guard(all.mutex);
                const auto known = all.names.find(idOf(info));
                if (known != all.names.end())
                    m_heldBy = known->second;
            }
            ::close(fd);
            break;
        }
        if (stillThere(fd, name)) {
            m_fd = fd;
            m_made = made;
            // Whoever holds the lock of a file opened for reading alone (NFS) cannot be
            // told; nothing else can guard it either.
            m_state = lock == platform::FileLock::Taken ? State::Held : State::Unguarded;
            if (m_state == State::Held && !holder.isEmpty()) {
                struct stat info {};
                ::fstat(fd, &info);
                Holders& all = holders();
                std::lock_guard<std::mutex> guard(all.mutex);
                all.names[idOf(info)] = holder;
                m_named = true;
            }
            return;
        }
        ::close(fd);
    }
    m_state = State::Busy;
}

WriterLock WriterLock::forWriting(const QString& path, const QString& holder) {
    return WriterLock(path, O_WRONLY | O_APPEND | O_CREAT, holder);
}

WriterLock WriterLock::forNewFile(const QString& path, const QString& holder) {
    return WriterLock(path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL, holder);
}

WriterLock WriterLock::ofExisting(const QString& path) {
    return WriterLock(path, O_WRONLY | O_APPEND, QString());
}

WriterLock::WriterLock(WriterLock&& other) noexcept
    : m_path(std::move(other.m_path)), m_fd(std::exchange(other.m_fd, -1)),
      m_state(std::exchange(other.m_state, State::NoFile)), m_heldBy(std::move(other.m_heldBy)),
      m_named(std::exchange(other.m_named, false)), m_made(std::exchange(other.m_made, false)) {}

WriterLock& WriterLock::operator=(WriterLock&& other) noexcept {
    if (this != &other) {
        release();
        m_path = std::move(other.m_path);
        m_fd = std::exchange(other.m_fd, -1);
        m_state = std::exchange(other.m_state, State::NoFile);
        m_heldBy = std::move(other.m_heldBy);
        m_named = std::exchange(other.m_named, false);
        m_made = std::exchange(other.m_made, false);
    }
    return *this;
}

WriterLock::~WriterLock() {
    release();
}

void WriterLock::release() {
    if (m_fd < 0)
        return;
    if (m_named) {
        // Forgotten before the lock goes: nobody finds the name of a holder that let go.
        struct stat info {};
        ::fstat(m_fd, &info);
        Holders& all = holders();
        std::lock_guard<std::mutex> guard(all.mutex);
        all.names.erase(idOf(info));
        m_named = false;
    }
    ::close(m_fd);
    m_fd = -1;
    m_state = State::NoFile;
    m_made = false;
}

bool WriterLock::removeIfEmpty() {
    // Only under a lock that guards the file: without one, another writer may be about to
    // write into it. Whoever opened it meanwhile and takes its lock once this one lets go
    // finds it no longer at the path (stillThere), and opens the path afresh.
    if (m_state != State::Held)
        return false;
    struct stat open {};
    if (::fstat(m_fd, &open) != 0 || open.st_size != 0 || !stillAtPath())
        return false;
    m_made = false;
    return ::unlink(QFile::encodeName(m_path).constData()) == 0;
}

WriterLock::Identity WriterLock::identity() const {
    return identityOf(m_fd);
}

WriterLock::Identity WriterLock::identityOf(int fd) {
    struct stat open {};
    if (fd < 0 || ::fstat(fd, &open) != 0)
        return {};
    Identity found;
    found.device = open.st_dev;
    found.inode = open.st_ino;
    struct statx born {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &born) == 0 &&
        (born.stx_mask & STATX_BTIME) && born.stx_ino == open.st_ino) {
        found.born = true;
        found.bornSeconds = born.stx_btime.tv_sec;
        found.bornNanoseconds = qint32(born.stx_btime.tv_nsec);
    }
    // No privilege is needed to name a file's handle, only to open one.
    union {
        struct file_handle head;
        char room[sizeof(struct file_handle) + MAX_HANDLE_SZ];
    } handle{};
    handle.head.handle_bytes = MAX_HANDLE_SZ;
    int mount = 0;
    if (::name_to_handle_at(fd, "", &handle.head, &mount, AT_EMPTY_PATH) == 0 &&
        handle.head.handle_bytes > 0)
        found.handle = QByteArray::number(handle.head.handle_type) + ':' +
                       QByteArray(reinterpret_cast<const char*>(handle.head.f_handle),
                                  int(handle.head.handle_bytes))
                           .toHex();
    return found;
}

WriterLock::Identity WriterLock::identityAt(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info {};
    const Identity found =
        ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? identityOf(fd) : Identity();
    ::close(fd);
    return found;
}

bool WriterLock::Identity::operator==(const Identity& other) const {
    if (inode != other.inode)
        return false;
    if (device != 0 && other.device != 0 && device != other.device)
        return false;
    if (!handle.isEmpty() && !other.handle.isEmpty() && handle != other.handle)
        return false;
    return !(born && other.born) ||
           (bornSeconds == other.bornSeconds && bornNanoseconds == other.bornNanoseconds);
}

QString WriterLock::Identity::text() const {
    if (!known())
        return QString();
    QString out = QString::number(quint64(inode));
    if (!handle.isEmpty())
        out += QLatin1String(" h=") + QString::fromLatin1(handle);
    if (born)
        out += QStringLiteral(" b=%1.%2")
                   .arg(bornSeconds)
                   .arg(bornNanoseconds, 9, 10, QLatin1Char('0'));
    return out;
}

WriterLock::Identity WriterLock::Identity::fromText(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Identity read;
    bool number = false;
    if (parts.isEmpty() || (read.inode = ino_t(parts.first().toULongLong(&number)), !number) ||
        read.inode == 0)
        return {};
    for (int i = 1; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if (part.startsWith(QLatin1String("h="))) {
            const QByteArray handle = part.mid(2).toLatin1().toLower();
            const int colon = handle.indexOf(':');
            const QByteArray hex = handle.mid(colon + 1);
            bool typed = false;
            handle.left(colon).toInt(&typed);
            if (!typed || hex.isEmpty() || QByteArray::fromHex(hex).toHex() != hex)
                return {};
            read.handle = handle;
        } else if (part.startsWith(QLatin1String("b="))) {
            const QStringList time = part.mid(2).split(QLatin1Char('.'));
            bool seconds = false;
            bool nanoseconds = false;
            read.bornSeconds = time.value(0).toLongLong(&seconds);
            read.bornNanoseconds = time.value(1).toInt(&nanoseconds);
            if (time.size() != 2 || !seconds || !nanoseconds || read.bornNanoseconds < 0 ||
                read.bornNanoseconds > 999999999)
                return {};
            read.born = true;
        } else {
            return {};
        }
    }
    return read;
}

bool WriterLock::stillAtPath() const {
    return m_fd >= 0 && stillThere(m_fd, QFile::encodeName(m_path));
}
