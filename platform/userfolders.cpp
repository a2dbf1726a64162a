#include "platform/userfolders.h"

#include "platform/rootsession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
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

bool makePrivateFolder(const QByteArray& path) {
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return isPrivateFolder(path);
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
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST && firstError == 0)
            firstError = errno;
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
    return access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0 &&
           (!hasRootsPower() || isRootsAllTheWay(folder));
}

void setWritableFolderCheck(std::function<bool(const QString&)> check) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_writableCheck = std::move(check);
}

} // namespace platform
