#include "platform/userfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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
// Where the user's lock folder may be.
QString g_runtimeRoot = QStringLiteral("/run/user");
QString g_temporaryRoot = QStringLiteral("/tmp");

// A folder is the owner's private one when it is a real folder (not a link), owned by them
// and closed to everyone else. An owner-only folder missing some of the owner's bits is
// repaired.
bool isPrivateFolder(const QByteArray& path, uid_t owner = geteuid()) {
    struct stat st {};
    if (lstat(path.constData(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != owner || (st.st_mode & 077) != 0)
        return false;
    if ((st.st_mode & 0700) != 0700 && chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

// Made for `owner` (another user's for root's copy): given to them at once, while nobody
// else can have put anything in its place, or not kept.
bool makePrivateFolder(const QByteArray& path, uid_t owner = geteuid(), gid_t group = getegid()) {
    if (mkdir(path.constData(), 0700) == 0) {
        if (owner != geteuid() &&
            fchownat(AT_FDCWD, path.constData(), owner, group, AT_SYMLINK_NOFOLLOW) != 0) {
            rmdir(path.constData());
            return false;
        }
    } else if (errno != EEXIST) {
        return false;
    }
    return isPrivateFolder(path, owner);
}

QString makeFallbackTemp(const QString& base, const QString& name) {
    QByteArray pattern = QFile::encodeName(base + '/' + name + QStringLiteral("-XXXXXX"));
    if (mkdtemp(pattern.data()))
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

bool makePrivateFolders(const QString& folder, int* error) {
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    int firstError = 0;
    const auto make = [&firstError](const QString& path) {
        const QByteArray name = QFile::encodeName(path);
        if (::mkdir(name.constData(), 0700) != 0) {
            if (errno != EEXIST && firstError == 0)
                firstError = errno;
            return;
        }
        const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            giveToOwnerOf(QFileInfo(path).path(), fd);
            ::close(fd);
        }
    };
    // Each folder from the top down; one there already (ours or not) is passed through.
    for (int slash = absolute.indexOf(QLatin1Char('/'), 1); slash != -1;
         slash = absolute.indexOf(QLatin1Char('/'), slash + 1))
        make(absolute.left(slash));
    make(absolute);
    const bool there = QFileInfo(absolute).isDir();
    if (!there && error)
        *error = firstError ? firstError : ENOENT;
    return there;
}

void giveToOwnerOf(const QString& folder, int fd) {
    struct stat owner {
    }, made{};
    if (geteuid() != 0 || ::stat(QFile::encodeName(folder).constData(), &owner) != 0 ||
        ::fstat(fd, &made) != 0 || made.st_uid == owner.st_uid)
        return;
    if (::fchown(fd, owner.st_uid, owner.st_gid) != 0)
        qWarning("%s could not be given to its folder's owner: %s", qUtf8Printable(folder),
                 std::strerror(errno));
}

bool homeOwnerOf(const QString& folder, uid_t* uid, gid_t* gid) {
    if (geteuid() != 0)
        return false;
    for (QString at = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
         !at.isEmpty() && at != QLatin1String("/"); at = QFileInfo(at).path()) {
        struct stat st {};
        if (lstat(QFile::encodeName(at).constData(), &st) == 0 && st.st_uid != 0) {
            *uid = st.st_uid;
            *gid = st.st_gid;
            return true;
        }
    }
    return false;
}

QString privateTempFolder() {
    const QString base = QDir::tempPath(); // $TMPDIR, else /tmp
    const QString name = QStringLiteral("briskotool-%1").arg(geteuid());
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
    return lockPlacesOf(geteuid(), getegid());
}

std::vector<LockPlace> lockPlacesOf(uid_t owner, gid_t group) {
    QString runtimeRoot, temporaryRoot;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        runtimeRoot = g_runtimeRoot;
        temporaryRoot = g_temporaryRoot;
    }
    const QByteArray uid = QByteArray::number(qulonglong(owner));
    const auto placeAt = [owner, group](const QByteArray& path) {
        LockPlace place;
        place.path = QFile::decodeName(path);
        if (makePrivateFolder(path, owner, group)) {
            place.state = LockPlace::State::Usable;
            return place;
        }
        struct stat st {};
        if (lstat(path.constData(), &st) == 0) {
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
    const QByteArray name = QFile::encodeName(folder);
    struct stat st {};
    return access(name.constData(), W_OK | X_OK) == 0 &&
           (geteuid() != 0 || (::stat(name.constData(), &st) == 0 && st.st_uid == 0));
}

void setWritableFolderCheck(std::function<bool(const QString&)> check) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_writableCheck = std::move(check);
}

} // namespace platform
