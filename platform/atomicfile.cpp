#include "platform/atomicfile.h"

#include "platform/filelock.h"
#include "platform/storefile.h"
#include "platform/userfolders.h"
#include "platform/writefailure.h"

#include <QCoreApplication>
#include <QDir>

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// How many links a path may go through before it counts as a loop, as the kernel counts.
constexpr int kMaxLinks = 40;

// What the name of a save's temporary file holds after the file's own name: this, the
// number of the inode the save found at the path (0 for none), a dot and mkostemp's six
// letters and digits. The number tells the original, once swapped out of the path, from
// the new file written there.
constexpr char kSavingMark[] = ".saving.";
constexpr int kRandomLetters = 6;

std::atomic<int> g_stopAt{int(ReplaceStep::None)};
std::atomic<void (*)(ReplaceStep)> g_stepHook{nullptr};
std::atomic<void (*)()> g_folderWaitHook{nullptr};

// Whether a replace that reached `step` stops there (a test's crash).
bool stopsAt(ReplaceStep step) {
    if (auto* hook = g_stepHook.load())
        hook(step);
    return g_stopAt.load() == int(step);
}

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

QString folderOf(const QString& absolute) {
    const int slash = absolute.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : absolute.left(slash);
}

// Why a step in `folder` failed (`code`, an errno), as a box tells it.
QString failureIn(const QString& folder, int code) {
    return writeFailureText(code, folder);
}

bool isFolder(const QString& path);

// Why a step that gives `temp` (a save's temporary file) a name, or swaps it with `file`,
// failed (`code`, an errno). ENOENT in a folder that is there means that one of the two went
// meanwhile (someone moved or removed it), which the folder's own text would not tell.
QString failureOfRename(const QByteArray& temp, const QString& file, int code) {
    const QString folder = folderOf(file);
    if (code != ENOENT || !isFolder(folder))
        return failureIn(folder, code);
    struct stat info {};
    const QString gone = ::lstat(temp.constData(), &info) != 0 ? QFile::decodeName(temp) : file;
    return sentences(
        QCoreApplication::translate("QApplication",
                                    "Tập tin %1 biến mất trong khi lưu %2: có chương trình khác "
                                    "vừa dời hoặc xóa nó.")
            .arg(QDir::toNativeSeparators(gone), QDir::toNativeSeparators(file)),
        QCoreApplication::translate("QApplication", "Hãy thử lưu lại."));
}

// Syncs the folder, so that a name just given in it is on the disk. A file system that
// cannot sync a folder, or a folder that cannot be opened for it, has nothing more to give.
bool syncFolder(const QString& folder, QString* error) {
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    if (!synced && error)
        *error = failureIn(folder, errno);
    ::close(fd);
    return synced;
}

struct DamagedFiles {
    std::mutex mutex;
    QSet<QString> paths;
};

DamagedFiles& damagedFiles() {
    // Never freed: a writer thread may still ask while the process ends.
    static DamagedFiles* const files = new DamagedFiles;
    return *files;
}

bool isNoted(const QString& path) {
    DamagedFiles& files = damagedFiles();
    std::lock_guard<std::mutex> lock(files.mutex);
    return files.paths.contains(path);
}

void forgetNote(const QString& path) {
    DamagedFiles& files = damagedFiles();
    std::lock_guard<std::mutex> lock(files.mutex);
    files.paths.remove(path);
}

bool isFolder(const QString& path) {
    struct stat info {};
    return ::stat(encoded(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Where a store's file is written, and what stands there now.
struct Place {
    enum Standing { Missing, Regular, Other };
    QString file;
    Standing standing = Missing;
};

// Follows links from `path` to the file they lead to. Nothing in a path is cleaned away by
// hand ("x/../y" through a link is the kernel's to resolve). False (and why) when what
// stands there cannot be told.
bool locate(const QString& path, Place* place, QString* error) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QString at = absolute;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        const QByteArray name = encoded(at);
        struct stat info {};
        if (::lstat(name.constData(), &info) != 0) {
            if (errno != ENOENT && errno != ENOTDIR) {
                const int code = errno;
                *error = failureIn(folderOf(at), code);
                return false;
            }
            // A link into a folder that is not there (a disk not mounted, say) leads nowhere
            // a file can be written: the link itself gives way, and is kept aside.
            if (hop > 0 && !isFolder(folderOf(at)))
                *place = {absolute, Place::Other};
            else
                *place = {at, Place::Missing};
            return true;
        }
        if (!S_ISLNK(info.st_mode)) {
            const bool regular = S_ISREG(info.st_mode);
            // A link to what is no file (a folder, a FIFO, a device) gives way itself:
            // what it leads to is not the program's to move.
            *place = {hop > 0 && !regular ? absolute : at, regular ? Place::Regular : Place::Other};
            return true;
        }
        QByteArray target(4096, '\0');
        const ssize_t length = ::readlink(name.constData(), target.data(), size_t(target.size()));
        if (length < 0) {
            const int code = errno;
            *error = failureIn(folderOf(at), code);
            return false;
        }
        target.truncate(int(length));
        const QString next = QFile::decodeName(target);
        at = next.startsWith(QLatin1Char('/')) ? next : folderOf(at) + QLatin1Char('/') + next;
    }
    // Links in a loop lead nowhere either.
    *place = {absolute, Place::Other};
    return true;
}

bool unsupported(int code) {
    return code == EINVAL || code == ENOSYS || code == EOPNOTSUPP;
}

// Gives `from` the name `to` unless something has it already (EEXIST then): a rename that
// refuses to replace; where the file system has none, a second name and the first taken
// away; where it has neither, a look and a plain rename (nobody but this program writes
// these names).
bool renameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (!unsupported(errno))
        return false;
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return true;
    }
    if (errno == EEXIST)
        return false;
    struct stat info {};
    if (::lstat(to.constData(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

// A kept copy holds what the store held (a remembered password, say): nobody else may
// read it, where it is ours to close. Changed through a descriptor of the file looked at,
// so that nothing put in its place meanwhile is changed instead; one its owner may not
// read stays as it is.
void closeToOthers(const QByteArray& kept) {
    struct stat info {};
    const auto toClose = [&info] {
        return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) != 0;
    };
    if (::lstat(kept.constData(), &info) != 0 || !toClose())
        return;
    const int fd =
        ::open(kept.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::fstat(fd, &info) == 0 && toClose())
        ::fchmod(fd, info.st_mode & 07700);
    ::close(fd);
}

enum class Keep { Move, SecondName };

// How many names past the last place a copy may take where the last places hold what is
// no file.
constexpr int kSpareNames = kDamagedCopies;

// Why the original of `file` could not be kept aside (`code`, an errno; EEXIST: every place
// for it is taken by what is no file), as a box tells it.
QString notKeptAside(const QString& file, int code) {
    const QString shown = QDir::toNativeSeparators(file);
    if (code == EEXIST)
        return QCoreApplication::translate(
                   "QApplication",
                   "Không giữ lại được tập tin cũ %1 bên cạnh nó: mọi chỗ dành cho nó, từ %2 đến "
                   "%3, đều đã có thứ không phải tập tin. Hãy di chuyển hoặc xóa bớt chúng.")
            .arg(shown, QFileInfo(damagedCopyPath(file)).fileName(),
                 QFileInfo(damagedCopyPath(file, kDamagedCopies + kSpareNames - 1)).fileName());
    return sentences(
        QCoreApplication::translate("QApplication", "Không giữ lại được tập tin cũ %1 bên cạnh nó.")
            .arg(shown),
        failureIn(folderOf(file), code));
}

// Whether a kept copy may give way to a newer one there: a file, or a link (the link goes,
// never what it leads to). A folder, or anything else that is no file, is never removed.
bool givesWay(const struct stat& info) {
    return S_ISREG(info.st_mode) || S_ISLNK(info.st_mode);
}

// Puts `from` into the first free place beside `file` (damagedCopyPath): moved, or given a
// second name there (the file system must have them), never over a copy kept earlier but
// for the last, which the newest takes once every place is taken. A last place that is
// no file or link is passed over for the next name, and where every name is taken so the
// copy cannot be kept (the caller fails). `kept` is where it went.
bool keepAside(const QByteArray& from, const QString& file, Keep how, QByteArray* kept,
               QString* error) {
    for (int attempt = 0; attempt < 2 * kDamagedCopies; ++attempt) {
        int index = -1;
        bool taken = false; // by a copy that gives way
        for (int i = 0; i < kDamagedCopies + kSpareNames && index < 0; ++i) {
            struct stat info {};
            if (::lstat(encoded(damagedCopyPath(file, i)).constData(), &info) != 0) {
                if (errno != ENOENT) {
                    *error = notKeptAside(file, errno);
                    return false;
                }
                index = i;
            } else if (i >= kDamagedCopies - 1 && givesWay(info)) {
                index = i;
                taken = true;
            }
        }
        if (index < 0) {
            *error = notKeptAside(file, EEXIST);
            return false;
        }
        *kept = encoded(damagedCopyPath(file, index));
        // Removed, never replaced by a rename: a folder put there meanwhile stays (unlink
        // refuses it), and is passed over at the next look.
        if (taken && ::unlink(kept->constData()) != 0 && errno != ENOENT) {
            if (errno == EISDIR)
                continue;
            *error = notKeptAside(file, errno);
            return false;
        }
        const bool done = how == Keep::Move ? renameNoReplace(from, *kept)
                                            : ::link(from.constData(), kept->constData()) == 0;
        if (done) {
            closeToOthers(*kept);
            return true;
        }
        if (errno != EEXIST && errno != ENOTEMPTY) {
            struct stat source {};
            const int code = errno;
            *error = code == ENOENT && ::lstat(from.constData(), &source) != 0
                         ? failureOfRename(from, file, code)
                         : notKeptAside(file, code);
            return false;
        }
        // Taken meanwhile: the next free place.
    }
    *error = notKeptAside(file, EEXIST);
    return false;
}

QByteArray savingPrefix(const QString& file) {
    return encoded(file.mid(file.lastIndexOf(QLatin1Char('/')) + 1)) + kSavingMark;
}

// The inode that stands at `file` itself (a link's own), 0 for none.
quint64 inodeAt(const QString& file) {
    struct stat info {};
    return ::lstat(encoded(file).constData(), &info) == 0 ? quint64(info.st_ino) : 0;
}

// Whether `name` is that of a temporary file of a save of the file whose prefix
// (savingPrefix) is given, and the inode number it names.
bool isTemporaryName(const QByteArray& name, const QByteArray& prefix, quint64* inode) {
    if (!name.startsWith(prefix))
        return false;
    const QByteArray rest = name.mid(prefix.size());
    const int dot = rest.indexOf('.');
    if (dot <= 0 || rest.size() - dot - 1 != kRandomLetters)
        return false;
    for (int i = 0; i < rest.size(); ++i) {
        const char c = rest.at(i);
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (i != dot && !(digit || (i > dot && letter)))
            return false;
    }
    bool ok = false;
    *inode = rest.left(dot).toULongLong(&ok);
    return ok;
}

// A save's hold on its temporary file: the file's lock, taken as the file is made and held,
// through a descriptor of its own, until the save is over (or its process ends). What
// crashes left is told from what a save still writes by that lock alone: a save that goes on
// without its folder's lock (another holder kept it past the wait) loses nothing to
// another save's clearing.
class TemporaryHold {
public:
    TemporaryHold() = default;
    ~TemporaryHold() { release(); }
    TemporaryHold(const TemporaryHold&) = delete;
    TemporaryHold& operator=(const TemporaryHold&) = delete;
    void hold(int fd) {
        release();
        m_fd = fd;
    }
    void release() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

// Whether `name` still leads to the file open at `fd`.
bool stillNamed(const QByteArray& name, int fd) {
    struct stat named {};
    struct stat open {};
    return ::lstat(name.constData(), &named) == 0 && ::fstat(fd, &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// How often a save makes its temporary file again when another save's clearing took it
// between its making and its lock (a moment's bad luck, not a state that lasts).
constexpr int kTemporaryTries = 10;

// Makes the temporary file of a save of `file` (kSavingMark, with the inode `original` that
// stands at the path), readable by its owner alone, and holds it (TemporaryHold). Its
// descriptor, or -1 (and why).
int makeTemporary(const QString& file, quint64 original, QByteArray* temp, TemporaryHold* hold,
                  QString* error) {
    for (int attempt = 0; attempt < kTemporaryTries; ++attempt) {
        *temp = encoded(file) + kSavingMark + QByteArray::number(original) + '.' +
                QByteArray(kRandomLetters, 'X');
        const int fd = ::mkostemp(temp->data(), O_CLOEXEC);
        if (fd < 0) {
            const int code = errno;
            *error = failureIn(folderOf(file), code);
            return -1;
        }
        const FileLock answer = lockExclusive(fd);
        if (answer == FileLock::Taken && stillNamed(*temp, fd)) {
            const int held = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
            if (held < 0) {
                const int code = errno;
                *error = failureIn(folderOf(file), code);
                ::unlink(temp->constData());
                ::close(fd);
                return -1;
            }
            hold->hold(held);
            return fd;
        }
        // Where the file system has no locks, no save clears anything (it has no folder's
        // lock either).
        if (answer != FileLock::Taken && answer != FileLock::Held)
            return fd;
        // Held, or gone: another save clearing the folder found it unheld the moment it was
        // made, and takes it away.
        ::close(fd);
    }
    *error = failureOfRename(*temp, file, ENOENT);
    return -1;
}

// Writes the new file beside `file` (makeTemporary), every byte on the disk. Nothing is left
// of it on failure.
bool writeBeside(const QString& file, quint64 original, const QByteArray& bytes, QByteArray* temp,
                 TemporaryHold* hold, QString* error) {
    const int fd = makeTemporary(file, original, temp, hold, error);
    if (fd < 0)
        return false;
    bool written = ::fchmod(fd, 0600) == 0;
    for (qint64 done = 0; written && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        done += n > 0 ? n : 0;
        if (n == 0)
            errno = ENOSPC;
    }
    written = written && ::fsync(fd) == 0;
    int code = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        code = errno;
    }
    if (written)
        return true;
    *error = failureIn(folderOf(file), code);
    ::unlink(temp->constData());
    hold->release();
    return false;
}

// Opens the file at `path` (never through a link, nor waiting for a FIFO's peer) and tries
// its lock, through a descriptor open for writing where the file system asks for one: the
// descriptor (-1 when none could be opened) and `answer`.
int tryLock(const QByteArray& path, FileLock* answer) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(path.constData(), O_RDONLY | kFlags);
    if (fd >= 0 && (*answer = lockExclusive(fd)) == FileLock::NeedsWriting) {
        ::close(fd);
        fd = ::open(path.constData(), O_RDWR | kFlags);
        if (fd >= 0)
            *answer = lockExclusive(fd);
    }
    return fd;
}

// Whether a save under way holds the file at `path` (TemporaryHold), or that cannot be told.
// A save that swapped its new file in holds it there until its original is kept aside.
bool heldBySave(const QByteArray& path) {
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    FileLock answer = FileLock::Unsupported;
    const int fd = tryLock(path, &answer);
    if (fd < 0)
        return errno != ENOENT;
    const bool held = answer != FileLock::Taken || !stillNamed(path, fd);
    ::close(fd);
    return held;
}

// What crashes left of earlier saves of `file`: a temporary file no save holds
// (TemporaryHold), its save having ended without taking the path. One that holds the inode
// its name gives is an original swapped out of the path and not yet moved aside, and is kept
// aside now (its save, while it lasts, holds its new file at the path); any other is a new
// file that never took the path, and goes. Run with the folder locked, so that no two
// clear at once.
void clearLeftovers(const QString& file) {
    const QByteArray folder = encoded(folderOf(file));
    const QByteArray prefix = savingPrefix(file);
    std::vector<std::pair<QByteArray, quint64>> found;
    DIR* const dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        quint64 inode = 0;
        const QByteArray name(entry->d_name);
        if (isTemporaryName(name, prefix, &inode))
            found.emplace_back(folder + '/' + name, inode);
    }
    ::closedir(dir);
    for (const auto& [at, inode] : found) {
        struct stat info {};
        if (::lstat(at.constData(), &info) != 0)
            continue;
        if (inode != 0 && quint64(info.st_ino) == inode) {
            if (heldBySave(encoded(file)))
                continue;
            QByteArray kept;
            QString why;
            keepAside(at, file, Keep::Move, &kept, &why);
        } else if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
            // Taken away while its lock is ours: a save that made it this moment finds it
            // gone once it has the lock, and makes another.
            FileLock answer = FileLock::Unsupported;
            const int fd = tryLock(at, &answer);
            if (fd < 0)
                continue;
            if (answer == FileLock::Taken && stillNamed(at, fd))
                ::unlink(at.constData());
            ::close(fd);
        }
    }
}

// The new file at `temp` takes the place of `file`, whose original is kept aside.
//
// Where the file system can swap two names in one step, it does: the new file, written
// and synced, stands at the path at once and the original under the temporary name, and
// only then does the original move aside. A crash at any moment leaves the path holding
// one of the two whole, and the other beside it. Renaming the original aside first
// would leave nothing at the path between the two renames, and a crash there would start
// the program with an empty store.
bool swapIn(const QByteArray& temp, const QString& file, bool regular, QString* error) {
    const QByteArray target = encoded(file);
    QByteArray kept;
    if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) ==
        0) {
        if (stopsAt(ReplaceStep::Swapped))
            return false;
        if (keepAside(temp, file, Keep::Move, &kept, error))
            return !stopsAt(ReplaceStep::KeptAside);
        // Nowhere to keep it: it goes back, as if nothing had happened.
        if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(),
                        RENAME_EXCHANGE) == 0)
            ::unlink(temp.constData());
        return false;
    }
    if (!unsupported(errno)) {
        const int code = errno;
        *error = failureOfRename(temp, file, code);
        ::unlink(temp.constData());
        return false;
    }
    // No swap on this file system. A second name keeps the original at the path until the
    // new file takes it; without one (FAT, or a file or folder not ours to link), the
    // original moves aside first, and a crash before the next rename leaves the path empty,
    // with the original aside and the new file beside it.
    const bool linked = regular && keepAside(target, file, Keep::SecondName, &kept, error);
    if (!linked && !keepAside(target, file, Keep::Move, &kept, error)) {
        ::unlink(temp.constData());
        return false;
    }
    if (stopsAt(ReplaceStep::KeptAside))
        return false;
    if (::rename(temp.constData(), target.constData()) == 0)
        return true;
    const int code = errno;
    *error = failureOfRename(temp, file, code);
    ::unlink(temp.constData());
    if (!linked)
        ::rename(kept.constData(), target.constData());
    return false;
}

// Takes the folder's lock for a save of `file` and clears what crashes left there. Where
// no lock is to be had, or another holder keeps it, what they left stays for a later save
// that has it, and this one goes on without clearing.
void lockAndClear(FolderLock& lock, const QString& file) {
    if (lock.lockForSave() == FolderLock::State::Held)
        clearLeftovers(file);
}

bool toKeep(const Place& place, const QString& path, const ReplaceOptions& options) {
    return place.standing == Place::Other ||
           (place.standing == Place::Regular && (options.keepOriginal || isNoted(path)));
}

// The folders whose lock a thread of this process holds, so that it takes one again at
// once, and those whose holder kept them past a save's wait, so that saves do not wait for
// them again until one was had.
struct FolderId {
    dev_t device;
    ino_t inode;
    bool operator==(const FolderId& other) const {
        return device == other.device && inode == other.inode;
    }
};

struct HeldFolder {
    FolderId folder;
    std::thread::id thread;
};

struct HeldFolders {
    std::mutex mutex;
    std::vector<HeldFolder> held;
    std::vector<FolderId> busy;
};

HeldFolders& heldFolders() {
    // Never freed: a writer thread may still let go of a lock while the process ends.
    static HeldFolders* const folders = new HeldFolders;
    return *folders;
}

} // namespace

FolderLock::FolderLock(const QString& folder)
    : m_fd(::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    struct stat info {};
    if (m_fd >= 0 && ::fstat(m_fd, &info) == 0) {
        m_device = info.st_dev;
        m_inode = info.st_ino;
    }
}

FolderLock::~FolderLock() {
    if (m_held) {
        HeldFolders& folders = heldFolders();
        std::lock_guard<std::mutex> lock(folders.mutex);
        for (auto it = folders.held.begin(); it != folders.held.end(); ++it) {
            if (it->folder == FolderId{m_device, m_inode} &&
                it->thread == std::this_thread::get_id()) {
                folders.held.erase(it);
                break;
            }
        }
    }
    if (m_fd >= 0)
        ::close(m_fd); // lets go of the lock
}

FolderLock::State FolderLock::lock(std::chrono::milliseconds wait) {
    if (m_fd < 0)
        return State::Unsupported;
    const FolderId folder{m_device, m_inode};
    HeldFolders& folders = heldFolders();
    {
        std::lock_guard<std::mutex> lock(folders.mutex);
        for (const HeldFolder& held : folders.held) {
            if (held.folder == folder && held.thread == std::this_thread::get_id())
                return State::Held; // by an outer lock, which lets go of it
        }
    }
    const auto until = std::chrono::steady_clock::now() + wait;
    for (bool waiting = false;; waiting = true) {
        const FileLock answer = lockExclusive(m_fd);
        if (answer == FileLock::Taken)
            break;
        if (answer != FileLock::Held)
            return State::Unsupported;
        if (std::chrono::steady_clock::now() >= until)
            return State::Busy;
        if (auto* hook = g_folderWaitHook.load(); hook && !waiting)
            hook();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::lock_guard<std::mutex> lock(folders.mutex);
    folders.held.push_back({folder, std::this_thread::get_id()});
    m_held = true;
    return State::Held;
}

FolderLock::State FolderLock::lockForSave() {
    const FolderId folder{m_device, m_inode};
    HeldFolders& folders = heldFolders();
    bool waitedInVain = false;
    {
        std::lock_guard<std::mutex> lock(folders.mutex);
        waitedInVain =
            std::find(folders.busy.begin(), folders.busy.end(), folder) != folders.busy.end();
    }
    const State state = lock(waitedInVain ? std::chrono::milliseconds(0) : kSaveLockWait);
    if (m_fd < 0)
        return state;
    std::lock_guard<std::mutex> lock(folders.mutex);
    const auto known = std::find(folders.busy.begin(), folders.busy.end(), folder);
    if (state == State::Busy && known == folders.busy.end())
        folders.busy.push_back(folder);
    else if (state == State::Held && known != folders.busy.end())
        folders.busy.erase(known);
    return state;
}

bool flushAndSync(QFileDevice& file) {
    return file.flush() && ::fsync(file.handle()) == 0;
}

bool flushAndSync(std::FILE* file) {
    return std::fflush(file) == 0 && ::fsync(fileno(file)) == 0;
}

QString damagedCopyPath(const QString& path, int index) {
    const QString first = path + QStringLiteral(".damaged");
    return index == 0 ? first : first + QLatin1Char('.') + QString::number(index);
}

void noteDamaged(const QString& path) {
    DamagedFiles& files = damagedFiles();
    std::lock_guard<std::mutex> lock(files.mutex);
    files.paths.insert(path);
}

ReplaceResult replaceFile(const QString& path, const QByteArray& bytes,
                          const ReplaceOptions& options, QString* error) {
    QString why;
    const auto failed = [&](ReplaceResult result) {
        if (error)
            *error = why;
        return result;
    };
    if (ForeignStore found; foundForeign(path, &found)) {
        why = foreignReason(path, found);
        return failed(ReplaceResult::Foreign);
    }
    Place place;
    if (!locate(path, &place, &why))
        return failed(ReplaceResult::Failed);
    const QString folder = folderOf(place.file);
    FolderLock lock(folder);
    lockAndClear(lock, place.file);
    qint64 freeBytes = 0;
    if (options.freeSpace && options.freeSpace(folder, &freeBytes) &&
        bytes.size() > freeBytes + options.slack) {
        why = failureIn(folder, ENOSPC);
        return failed(ReplaceResult::NoRoom);
    }
    QByteArray temp;
    TemporaryHold hold;
    if (!writeBeside(place.file, inodeAt(place.file), bytes, &temp, &hold, &why))
        return failed(ReplaceResult::Failed);
    if (stopsAt(ReplaceStep::Written))
        return failed(ReplaceResult::Failed);
    if (toKeep(place, path, options)) {
        if (!swapIn(temp, place.file, place.standing == Place::Regular, &why))
            return failed(ReplaceResult::Failed);
    } else if (::rename(temp.constData(), encoded(place.file).constData()) != 0) {
        why = failureOfRename(temp, place.file, errno);
        ::unlink(temp.constData());
        return failed(ReplaceResult::Failed);
    }
    forgetNote(path);
    return syncFolder(folder, &why) ? ReplaceResult::Replaced : failed(ReplaceResult::Failed);
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    return replaceFile(path, bytes, {}, error) == ReplaceResult::Replaced;
}

bool removeFile(const QString& path, const ReplaceOptions& options, QString* error) {
    QString why;
    if (ForeignStore found; foundForeign(path, &found)) {
        if (error)
            *error = foreignReason(path, found);
        return false;
    }
    Place place;
    bool removed = locate(path, &place, &why);
    std::unique_ptr<FolderLock> lock;
    if (removed) {
        lock = std::make_unique<FolderLock>(folderOf(place.file));
        lockAndClear(*lock, place.file);
    }
    if (removed && place.standing != Place::Missing) {
        const QByteArray name = encoded(place.file);
        QByteArray kept;
        if (toKeep(place, path, options)) {
            removed = keepAside(name, place.file, Keep::Move, &kept, &why);
        } else if (::unlink(name.constData()) != 0) {
            removed = false;
            const int code = errno;
            why = failureIn(folderOf(place.file), code);
        }
        removed = removed && syncFolder(folderOf(place.file), &why);
    }
    if (removed)
        forgetNote(path);
    else if (error)
        *error = why;
    return removed;
}

void setReplaceStopForTests(ReplaceStep step) {
    g_stopAt = int(step);
}

void setReplaceStepHookForTests(void (*hook)(ReplaceStep)) {
    g_stepHook = hook;
}

void setFolderWaitHookForTests(void (*hook)()) {
    g_folderWaitHook = hook;
}

} // namespace platform
