#include "platform/storefile.h"

#include "platform/usertext.h"
#include "platform/writefailure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

StoreOpening unreadable(QString* error, const QString& why) {
    if (error)
        *error = why;
    return StoreOpening::Unreadable;
}

QString notAFile() {
    return QCoreApplication::translate("QApplication", "không phải là tập tin thường");
}

QString tooLarge() {
    return QCoreApplication::translate("QApplication", "tập tin quá lớn");
}

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

enum class Read { Whole, TooLarge, Failed };

// Reads what `fd` holds up to its end, but never more than `maxBytes`; Failed (with
// errno) on a failed read.
Read readAll(int fd, qint64 sizeHint, qint64 maxBytes, QByteArray* bytes) {
    bytes->clear();
    bytes->reserve(int(qBound<qint64>(0, sizeHint, maxBytes)) + 1);
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            return Read::Whole;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Read::Failed;
        }
        if (bytes->size() + qint64(got) > maxBytes)
            return Read::TooLarge; // it grew while it was read
        bytes->append(buffer, int(got));
    }
}

// The stores whose last read found them Foreign, with what keeps the user out, and those
// the user was told of.
struct ForeignStores {
    std::mutex mutex;
    QHash<QString, ForeignStore> found;
    QSet<QString> told;
    QSet<QString> logged;
    QHash<QString, uid_t> toldFolders; // and whose each was
};

ForeignStores& foreignStores() {
    // Never freed: a writer thread may still ask while the process ends.
    static ForeignStores* const stores = new ForeignStores;
    return *stores;
}

QString keyOf(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

// Notes what this read found of the store at `path`: Foreign (`found`), or not.
void noteRead(const QString& path, const ForeignStore* found) {
    ForeignStores& stores = foreignStores();
    const QString key = keyOf(path);
    std::lock_guard<std::mutex> lock(stores.mutex);
    if (!found) {
        stores.found.remove(key);
        return;
    }
    stores.found.insert(key, *found);
    if (stores.logged.contains(key))
        return;
    stores.logged.insert(key);
    const QByteArray mend = foreignMend(path, *found).toUtf8();
    if (found->folder.isEmpty())
        qWarning("%s belongs to user %s and this user may not read it: nothing of it is read, and "
                 "nothing is written over it; \"%s\" gives it back",
                 qUtf8Printable(path), qUtf8Printable(userName(found->owner)), mend.constData());
    else
        qWarning("%s is inside %s, a folder of user %s that this user may not open: nothing of "
                 "it is read, and nothing is written over it; \"%s\" lets this user in again",
                 qUtf8Printable(path), qUtf8Printable(found->folder),
                 qUtf8Printable(userName(found->owner)), mend.constData());
}

// How many links a path may go through before it counts as a loop, as the kernel counts.
constexpr int kMaxLinks = 40;

// The first folder on the way to `path`, from the top, that this user may not search (as
// the system walks the path: each link followed where it stands), and its owner. False
// when the walk meets nothing there (that is missing), or what is no folder, before any
// such folder: nothing is kept out of sight behind it.
bool unsearchableOnTheWay(const QString& path, ForeignStore* found, int hops = 0) {
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::current().filePath(path);
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString at;
    for (int i = 0; i < parts.size(); ++i) {
        const QString above = at.isEmpty() ? QStringLiteral("/") : at;
        at += QLatin1Char('/') + parts.at(i);
        const QByteArray name = QFile::encodeName(at);
        struct stat info {};
        if (::lstat(name.constData(), &info) != 0)
            return false;
        if (S_ISLNK(info.st_mode)) {
            QByteArray target(4096, '\0');
            const ssize_t length =
                ::readlink(name.constData(), target.data(), size_t(target.size()));
            if (length <= 0 || hops >= kMaxLinks)
                return false;
            target.truncate(int(length));
            QString next = QFile::decodeName(target);
            if (!QDir::isAbsolutePath(next))
                next = above + QLatin1Char('/') + next;
            for (int rest = i + 1; rest < parts.size(); ++rest)
                next += QLatin1Char('/') + parts.at(rest);
            return unsearchableOnTheWay(next, found, hops + 1);
        }
        if (i == parts.size() - 1 || !S_ISDIR(info.st_mode))
            return false;
        // Asked of the system itself, which knows the modes, the access lists and what this
        // process may pass over.
        struct stat inside {};
        if (::stat((name + "/.").constData(), &inside) != 0 && errno == EACCES) {
            found->folder = QDir::cleanPath(at);
            found->owner = info.st_uid;
            return true;
        }
    }
    return false;
}

// Whether the store at `path`, which could not be looked at or opened (`code`), is one this
// user is kept out of, and by what.
bool isForeign(const QString& path, int code, ForeignStore* found) {
    if (code != EACCES)
        return false;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
        // The file itself: another user's whose mode keeps this user out. One of the user's
        // own is damaged, and kept aside as such.
        if (!S_ISREG(info.st_mode) || info.st_uid == ::geteuid())
            return false;
        *found = {QString(), info.st_uid};
        return true;
    }
    return unsearchableOnTheWay(path, found);
}

} // namespace

bool keptOutNow(const QString& path, ForeignStore* now) {
    int fd = -1;
    int code = 0;
    const Standing standing = openRegularFile(path, O_RDONLY, &fd, &code);
    if (fd >= 0)
        ::close(fd);
    return (standing == Standing::Failed || standing == Standing::Missing) &&
           isForeign(path, code, now);
}

namespace {

// What keeps the user out of the store at `path` while `found` does.
QString reasonKeptOut(const QString& path, const ForeignStore& found) {
    if (found.folder.isEmpty())
        return QCoreApplication::translate("QApplication",
                                           "Tập tin %1 thuộc về người dùng %2, bạn không đọc "
                                           "được nó.")
            .arg(QDir::toNativeSeparators(path), userName(found.owner));
    if (found.owner != ::geteuid())
        return QCoreApplication::translate("QApplication",
                                           "Thư mục %1 thuộc về người dùng %2, bạn không mở "
                                           "được nó.")
            .arg(QDir::toNativeSeparators(found.folder), userName(found.owner));
    return QCoreApplication::translate("QApplication",
                                       "Thư mục %1 của bạn không cho chính bạn mở nó.")
        .arg(QDir::toNativeSeparators(found.folder));
}

// The store at `path`, which kept the user out when it was read, given back since: this run
// (or login) never read it, and so writes nothing into it.
QString reasonGivenBack(const QString& path) {
    return QCoreApplication::translate("QApplication",
                                       "Khi chương trình đọc tập tin %1, bạn chưa mở được nó, nên "
                                       "chương trình không đọc và không ghi gì vào nó; giờ bạn đã "
                                       "mở được nó.")
        .arg(QDir::toNativeSeparators(path));
}

QString reasonNow(const QString& path, const ForeignStore* now) {
    return now ? reasonKeptOut(path, *now) : reasonGivenBack(path);
}

// What lets the user in again while `now` keeps the user out (or nothing does: null), and
// when the store is read then.
QString whatToDoNow(const QString& path, const ForeignStore* now, ReadAgain when) {
    const bool login = when == ReadAgain::AtLogin;
    if (!now)
        return login ? QCoreApplication::translate("QApplication",
                                                   "Hãy đăng nhập lại để chương trình đọc nó.")
                     : QCoreApplication::translate(
                           "QApplication", "Hãy mở lại chương trình để chương trình đọc nó.");
    QString text;
    if (now->folder.isEmpty())
        text =
            login
                ? QCoreApplication::translate("QApplication",
                                              "Hãy trả tập tin lại cho bạn, chẳng hạn bằng lệnh:\n"
                                              "%1\nrồi đăng nhập lại.")
                : QCoreApplication::translate("QApplication",
                                              "Hãy trả tập tin lại cho bạn, chẳng hạn bằng lệnh:\n"
                                              "%1\nrồi mở lại chương trình.");
    else if (now->owner != ::geteuid())
        text =
            login ? QCoreApplication::translate("QApplication",
                                                "Hãy trả thư mục đó và mọi thứ trong nó lại cho "
                                                "bạn, chẳng hạn bằng lệnh:\n%1\nrồi đăng nhập lại.")
                  : QCoreApplication::translate("QApplication",
                                                "Hãy trả thư mục đó và mọi thứ trong nó lại cho "
                                                "bạn, chẳng hạn bằng lệnh:\n%1\nrồi mở lại chương "
                                                "trình.");
    else
        text = login ? QCoreApplication::translate(
                           "QApplication", "Hãy cho phép chính bạn mở thư mục đó, chẳng hạn bằng "
                                           "lệnh:\n%1\nrồi đăng nhập lại.")
                     : QCoreApplication::translate(
                           "QApplication", "Hãy cho phép chính bạn mở thư mục đó, chẳng hạn bằng "
                                           "lệnh:\n%1\nrồi mở lại chương trình.");
    return text.arg(foreignMend(path, *now));
}

} // namespace

QString foreignMend(const QString& path, const ForeignStore& found) {
    const QString user = shellWord(userName(::geteuid()));
    if (found.folder.isEmpty())
        return QStringLiteral("sudo chown %1 %2").arg(user, shellWord(path));
    if (found.owner != ::geteuid())
        return QStringLiteral("sudo chown -R %1 %2").arg(user, shellWord(found.folder));
    return QStringLiteral("chmod u+rwx ") + shellWord(found.folder);
}

QString foreignReason(const QString& path, const ForeignStore&) {
    ForeignStore now;
    return reasonNow(path, keptOutNow(path, &now) ? &now : nullptr);
}

QString foreignWhatToDo(const QString& path, const ForeignStore& now, ReadAgain when) {
    return whatToDoNow(path, &now, when);
}

QString foreignRefusal(const QString& path, ReadAgain when) {
    // Looked at once, so that both say the same.
    ForeignStore seen;
    const ForeignStore* now = keptOutNow(path, &seen) ? &seen : nullptr;
    return sentences(reasonNow(path, now), whatToDoNow(path, now, when));
}

bool foundForeign(const QString& path, ForeignStore* found) {
    ForeignStores& stores = foreignStores();
    std::lock_guard<std::mutex> lock(stores.mutex);
    const auto at = stores.found.constFind(keyOf(path));
    if (at == stores.found.cend())
        return false;
    if (found)
        *found = at.value();
    return true;
}

bool takeForeignNotice(const QString& path, ForeignStore* found) {
    ForeignStores& stores = foreignStores();
    const QString key = keyOf(path);
    std::lock_guard<std::mutex> lock(stores.mutex);
    const auto at = stores.found.constFind(key);
    if (at == stores.found.cend() || stores.told.contains(key))
        return false;
    stores.told.insert(key);
    *found = at.value();
    return true;
}

void renewForeignNotice(const QString& path) {
    ForeignStores& stores = foreignStores();
    std::lock_guard<std::mutex> lock(stores.mutex);
    stores.told.remove(keyOf(path));
}

bool foreignTold(const QString& path) {
    ForeignStores& stores = foreignStores();
    const QString key = keyOf(path);
    std::lock_guard<std::mutex> lock(stores.mutex);
    return stores.found.contains(key) && stores.told.contains(key);
}

bool takeFolderNotice(const QString& folder, uid_t owner) {
    ForeignStores& stores = foreignStores();
    const QString key = QDir::cleanPath(keyOf(folder));
    std::lock_guard<std::mutex> lock(stores.mutex);
    if (stores.toldFolders.contains(key))
        return false;
    stores.toldFolders.insert(key, owner);
    return true;
}

bool folderTold(const QString& folder) {
    ForeignStores& stores = foreignStores();
    const QString key = QDir::cleanPath(keyOf(folder));
    std::lock_guard<std::mutex> lock(stores.mutex);
    for (auto at = stores.toldFolders.cbegin(); at != stores.toldFolders.cend(); ++at) {
        if (at.key() == key)
            return true;
        // `sudo chown -R` gives back all that another user's folder holds.
        const QString inside = at.key() == QLatin1String("/") ? at.key() : at.key() + '/';
        if (at.value() != ::geteuid() && key.startsWith(inside))
            return true;
    }
    return false;
}

Standing openRegularFile(const QString& path, int flags, int* fd, int* error, bool followLinks,
                         mode_t mode) {
    *fd = -1;
    const auto failed = [error](int code) {
        if (error)
            *error = code;
        return Standing::Failed;
    };
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    const int looked =
        followLinks ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info);
    if (looked == 0 && !S_ISREG(info.st_mode))
        return Standing::NotAFile;
    // What cannot be looked at (a link in a loop, a folder on the way that is no folder)
    // is no file to read; one to be made says why it cannot be.
    if (looked != 0 && !(flags & O_CREAT)) {
        if (error)
            *error = errno;
        return Standing::Missing;
    }
    const int opened =
        ::open(name.constData(),
               flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW), mode);
    if (opened < 0) {
        const int code = errno;
        if (code == ENOENT) {
            if (error)
                *error = code;
            return Standing::Missing;
        }
        // Something else took the path after it was looked at: a link, a folder, a socket.
        if ((code == ELOOP && !followLinks) || code == EISDIR || code == ENXIO)
            return Standing::NotAFile;
        return failed(code);
    }
    if (::fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(opened);
        return Standing::NotAFile;
    }
    *fd = opened;
    return Standing::Opened;
}

StoreOpening readStore(const QString& path, qint64 maxBytes, QByteArray* bytes, QString* error,
                       ForeignStore* found) {
    bytes->clear();
    int fd = -1;
    int code = 0;
    const Standing standing = openRegularFile(path, O_RDONLY, &fd, &code);
    ForeignStore keptOut;
    const bool foreign = (standing == Standing::Failed || standing == Standing::Missing) &&
                         isForeign(path, code, &keptOut);
    noteRead(path, foreign ? &keptOut : nullptr);
    if (foreign) {
        if (found)
            *found = keptOut;
        if (error)
            *error = foreignReason(path, keptOut);
        return StoreOpening::Foreign;
    }
    switch (standing) {
    case Standing::Missing:
        return StoreOpening::Missing;
    case Standing::NotAFile:
        return unreadable(error, notAFile());
    case Standing::Failed:
        return unreadable(error, systemError(code));
    case Standing::Opened:
        break;
    }
    StoreOpening result = StoreOpening::Opened;
    struct stat info {};
    ::fstat(fd, &info);
    // A sparse file of gigabytes takes no room on the disk and no time to make, but would
    // take every byte of memory to read.
    const Read read =
        info.st_size > maxBytes ? Read::TooLarge : readAll(fd, info.st_size, maxBytes, bytes);
    if (read != Read::Whole) {
        result = unreadable(error, read == Read::TooLarge ? tooLarge() : systemError(errno));
        bytes->clear();
        bytes->squeeze();
    }
    ::close(fd);
    return result;
}

} // namespace platform
