#include "platform/userfolders.h"

#include "platform/rootsession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex g_mutex;
QString g_programFileOverride;
std::function<bool(const QString&)> g_writableCheck;
// Made once per temporary base when the usual name there can't be used.
QString g_fallbackBase;
QString g_fallbackTemp;
// Called between a look at a missing folder and its make (tests); a mutex of its own, as
// folders are made under the other.
std::mutex g_hookMutex;
std::function<void(const QString&)> g_beforeMaking;
// Where the user's lock folder may be.
QString g_runtimeRoot = QStringLiteral("/run/user");
QString g_temporaryRoot = QStringLiteral("/tmp");

// A folder is the user's private one when it is a real folder (not a link), the user's own
// and closed to everyone else. One missing some of the owner's bits is repaired, through a
// descriptor of that very folder: a link put in its place meanwhile is never followed.
bool isPrivateFolder(const QByteArray& path) {
    struct stat st {};
    const auto privateOne = [&st] {
        return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
    };
    if (lstat(path.constData(), &st) != 0 || !privateOne())
        return false;
    if ((st.st_mode & 0700) == 0700)
        return true;
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool repaired = ::fstat(fd, &st) == 0 && privateOne() && ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return repaired;
}

// How much of a way a walk makes where it is missing.
enum class Making { All, Last, None };

// A walk from the root folder down to a folder, holding a descriptor of the folder it is in.
class FolderWalk {
public:
    FolderWalk(Making making, platform::ForeignPlace* foreign)
        : making_(making), foreign_(foreign), strict_(platform::hasRootsPower()),
          // Root reads each folder's ACL through its descriptor; anyone else passes through.
          access_((strict_ ? O_RDONLY : O_PATH) | O_DIRECTORY | O_CLOEXEC) {}
    ~FolderWalk() {
        if (at_ >= 0)
            ::close(at_);
    }
    FolderWalk(const FolderWalk&) = delete;
    FolderWalk& operator=(const FolderWalk&) = delete;

    // The descriptor of `folder` (the caller's to close), or -1 with `error` set.
    int open(const QString& folder, int* error) {
        pending_ =
            QDir::current().absoluteFilePath(folder).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        int code = enter(::open("/", access_));
        while (code == 0 && !pending_.isEmpty()) {
            const QString name = pending_.takeFirst();
            if (name == QLatin1String("."))
                continue;
            if (name == QLatin1String("..")) { // the kernel's way: the folder's own parent
                if (!names_.isEmpty())
                    names_.removeLast();
                code = enter(::openat(at_, "..", access_));
                continue;
            }
            code = step(name);
        }
        if (code != 0) {
            if (error)
                *error = code;
            return -1;
        }
        const int fd = at_;
        at_ = -1;
        return fd;
    }

private:
    QString pathTo(const QString& name = QString()) const {
        QStringList parts = names_;
        if (!name.isEmpty())
            parts << name;
        return QLatin1Char('/') + parts.join(QLatin1Char('/'));
    }

    // Goes on in the folder open at `fd`; 0, or the errno that stops the walk.
    int enter(int fd) {
        if (fd < 0)
            return errno;
        if (at_ >= 0)
            ::close(at_);
        at_ = fd;
        return rootsAlone() ? 0 : EPERM;
    }

    // Into `name` in the folder it is in: made where missing, opened without following a
    // link; a link found there is followed by what it says. 0, or the errno that stops it.
    int step(const QString& name) {
        const QByteArray entry = QFile::encodeName(name);
        bool made = false;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int fd = ::openat(at_, entry.constData(), access_ | O_NOFOLLOW);
            if (fd >= 0) {
                // The umask takes bits away from a folder made; none of its own are added.
                struct stat info {};
                if (made && ::fstat(fd, &info) == 0 && (info.st_mode & 07777) != 0700)
                    ::fchmodat(at_, entry.constData(), 0700, 0);
                names_ << name;
                return enter(fd);
            }
            const int openError = errno;
            if (openError == ENOENT &&
                (making_ == Making::All || (making_ == Making::Last && pending_.isEmpty()))) {
                beforeMaking(pathTo(name));
                if (::mkdirat(at_, entry.constData(), 0700) == 0)
                    made = true;
                else if (errno != EEXIST) // else somebody made it meanwhile: looked at as found
                    return errno;
                continue;
            }
            struct stat placed {};
            if ((openError != ELOOP && openError != ENOTDIR) ||
                ::fstatat(at_, entry.constData(), &placed, AT_SYMLINK_NOFOLLOW) != 0 ||
                !S_ISLNK(placed.st_mode))
                return openError;
            return follow(entry, name, placed.st_uid);
        }
        return EAGAIN;
    }

    // A link: for root, a link of another user's is that user's place (the folder it stands
    // in is root's alone only where it is sticky); what it leads to is walked as written.
    int follow(const QByteArray& entry, const QString& name, uid_t owner) {
        if (strict_ && owner != 0) {
            if (foreign_) {
                foreign_->path = pathTo(name);
                foreign_->above = !pending_.isEmpty();
                foreign_->setOwner(owner);
            }
            return EPERM;
        }
        if (++links_ > 40)
            return ELOOP;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t size =
            ::readlinkat(at_, entry.constData(), target.data(), size_t(target.size()));
        if (size < 0 || size >= target.size())
            return size < 0 ? errno : ENAMETOOLONG;
        target.resize(int(size));
        pending_ = QFile::decodeName(target).split(QLatin1Char('/'), Qt::SkipEmptyParts) + pending_;
        if (!target.startsWith('/'))
            return 0;
        names_.clear();
        return enter(::open("/", access_));
    }

    // Whether the folder it is in may be gone through: for root, one of root's alone.
    bool rootsAlone() {
        if (!strict_)
            return true;
        platform::ForeignPlace seen;
        if (platform::isRootsAloneFolder(at_, &seen))
            return true;
        if (foreign_) {
            seen.kind = foreign_->kind;
            seen.path = pathTo();
            seen.above = !pending_.isEmpty();
            *foreign_ = seen;
        }
        return false;
    }

    static void beforeMaking(const QString& path) {
        std::function<void(const QString&)> hook;
        {
            std::lock_guard<std::mutex> lock(g_hookMutex);
            hook = g_beforeMaking;
        }
        if (hook)
            hook(path);
    }

    const Making making_;
    platform::ForeignPlace* const foreign_;
    const bool strict_;
    const int access_;
    int at_ = -1;         // the folder it is in
    QStringList names_;   // the names from the root folder down to it
    QStringList pending_; // what is left to walk
    int links_ = 0;
};

bool openedFolder(const QString& folder, Making making, int* error = nullptr,
                  platform::ForeignPlace* foreign = nullptr) {
    const int fd = FolderWalk(making, foreign).open(folder, error);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// The user's private folder at `path`, made where missing in a folder that is there.
bool makePrivateFolder(const QByteArray& path) {
    return openedFolder(QFile::decodeName(path), Making::Last) && isPrivateFolder(path);
}

QString makeFallbackTemp(const QString& base, const QString& name) {
    // Only in a temporary folder the walk goes through: for root, one that is root's alone
    // all the way, which nobody else can change afterwards. Made 0700 whatever the umask.
    QByteArray pattern = QFile::encodeName(base + '/' + name + QStringLiteral("-XXXXXX"));
    if (openedFolder(base, Making::None) && mkdtemp(pattern.data()) && makePrivateFolder(pattern))
        return QFile::decodeName(pattern);
    // Last resort: a folder inside our own data folder, which nobody else can reach.
    const QString inData = platform::userDataFolder() + QStringLiteral("/tmp");
    platform::makePrivateFolders(platform::userDataFolder());
    if (makePrivateFolder(QFile::encodeName(inData)))
        return inData;
    qWarning("No private temporary folder could be made under %s", qPrintable(base));
    return inData;
}

} // namespace

namespace platform {

QString userDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

bool makePrivateFolders(const QString& folder, int* error, ForeignPlace* foreign) {
    return openedFolder(folder, Making::All, error, foreign);
}

void setBeforeMakingFolderForTests(std::function<void(const QString& folder)> hook) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_beforeMaking = std::move(hook);
}

QString privateTempFolder() {
    const QString base = QDir::tempPath(); // $TMPDIR, else /tmp
    const QString name = QStringLiteral("briskotool-%1").arg(systemUid());
    const QString path = base + '/' + name;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_fallbackBase == base && isPrivateFolder(QFile::encodeName(g_fallbackTemp)))
        return g_fallbackTemp;
    if (makePrivateFolder(QFile::encodeName(path)))
        return path;
    g_fallbackBase = base;
    g_fallbackTemp = makeFallbackTemp(base, name);
    return g_fallbackTemp;
}

std::vector<LockPlace> userLockPlaces() {
    QString runtimeRoot, temporaryRoot;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        runtimeRoot = g_runtimeRoot;
        temporaryRoot = g_temporaryRoot;
    }
    const uid_t owner = geteuid();
    const QByteArray uid = QByteArray::number(qulonglong(systemUid()));
    const auto placeAt = [](const QByteArray& path) {
        LockPlace place;
        place.path = QFile::decodeName(path);
        if (makePrivateFolder(path)) {
            place.state = LockPlace::State::Usable;
            return place;
        }
        // The user's own folder that cannot be had now (no descriptor left to open it) is
        // not taken.
        struct stat st {};
        if (lstat(path.constData(), &st) == 0 && !isPrivateFolder(path)) {
            place.state = LockPlace::State::Taken;
            place.owner = st.st_uid;
        }
        return place;
    };
    std::vector<LockPlace> places;
    // The runtime folder systemd makes at a login; it goes with the user's last session.
    const QByteArray runtime = QFile::encodeName(runtimeRoot) + '/' + uid;
    struct stat st {};
    if (lstat(runtime.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == owner &&
        (st.st_mode & 077) == 0)
        places.push_back(placeAt(runtime + "/briskotool"));
    else
        places.push_back(
            {QFile::decodeName(runtime + "/briskotool"), LockPlace::State::Unusable, 0});
    places.push_back(placeAt(QFile::encodeName(temporaryRoot) + "/briskotool-" + uid));
    return places;
}

void setUserLockRootsForTests(const QString& runtimeRoot, const QString& temporaryRoot) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_runtimeRoot = runtimeRoot.isEmpty() ? QStringLiteral("/run/user") : runtimeRoot;
    g_temporaryRoot = temporaryRoot.isEmpty() ? QStringLiteral("/tmp") : temporaryRoot;
}

QString programFilePath() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_programFileOverride.isEmpty())
            return g_programFileOverride;
    }
    return QCoreApplication::applicationFilePath();
}

QString programFolder() {
    return QFileInfo(programFilePath()).absolutePath();
}

void setProgramFilePathOverride(const QString& filePath) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_programFileOverride = filePath;
}

bool isWritableFolder(const QString& folder) {
    std::function<bool(const QString&)> check;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        check = g_writableCheck;
    }
    if (check)
        return check(folder);
    return access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0 &&
           (!hasRootsPower() || isRootsAllTheWay(folder));
}

void setWritableFolderCheck(std::function<bool(const QString&)> check) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_writableCheck = std::move(check);
}

} // namespace platform
