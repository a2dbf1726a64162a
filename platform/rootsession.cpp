#include "platform/rootsession.h"

#include "platform/userfolders.h"
#include "platform/usertext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTranslator>
#include <QtEndian>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <grp.h>
#include <map>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {

namespace {

// Read before the application object exists, as the toolkit would read them.
QString variable(const char* name) {
    return QFile::decodeName(qgetenv(name));
}

QString underHome(const char* name, const QString& home, const char* fallback) {
    const QString set = variable(name);
    return set.isEmpty() ? home + QLatin1String(fallback) : set;
}

enum class Standing { Missing, Roots, Foreign };

// An ACL as the kernel keeps it in a file's extended attribute: a version, then entries of a
// tag, the permissions and a user or group id, little-endian.
constexpr char kAccessAcl[] = "system.posix_acl_access";
constexpr quint32 kAclVersion = 2;
constexpr quint16 kAclUser = 0x02, kAclOwningGroup = 0x04, kAclGroup = 0x08;
constexpr quint16 kWrite = 2;

// What the kernel keeps of a file's access ACL: none (the mode says it all), the entries,
// or something that cannot be read.
enum class AclRead { None, Read, Unreadable };

// The access ACL through `get` (getxattr's way of reading, at a name or a descriptor).
AclRead readAcl(const std::function<ssize_t(void*, size_t)>& get, QByteArray* acl) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0)
            return errno == ENODATA || errno == ENOTSUP ? AclRead::None : AclRead::Unreadable;
        acl->resize(int(size));
        const ssize_t read = get(acl->data(), size_t(acl->size()));
        if (read >= 0) {
            acl->resize(int(read));
            return acl->size() >= 4 && (acl->size() - 4) % 8 == 0 &&
                           qFromLittleEndian<quint32>(acl->constData()) == kAclVersion
                       ? AclRead::Read
                       : AclRead::Unreadable;
        }
        if (errno != ERANGE) // else it grew meanwhile
            return AclRead::Unreadable;
    }
    return AclRead::Unreadable;
}

// The number of a proc file (/proc/sys/kernel/overflowuid), `fallback` where it says none.
qulonglong numberIn(const char* file, qulonglong fallback) {
    QFile read(QString::fromLatin1(file));
    bool number = false;
    const qulonglong value =
        read.open(QIODevice::ReadOnly) ? read.readAll().trimmed().toULongLong(&number) : 0;
    return number ? value : fallback;
}

QByteArray contentOf(const char* file) {
    QFile read(QString::fromLatin1(file));
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
}

// Whether a user or group id the kernel gave is one it could not map into this user namespace:
// the overflow id, which no line of the namespace's map takes in.
bool outsideUser(uid_t uid) {
    return uid == numberIn("/proc/sys/kernel/overflowuid", 65534) &&
           isUnmapped(contentOf("/proc/self/uid_map"), uid);
}

bool outsideGroup(gid_t gid) {
    return gid == numberIn("/proc/sys/kernel/overflowgid", 65534) &&
           isUnmapped(contentOf("/proc/self/gid_map"), gid);
}

void namesGroup(gid_t group, ForeignPlace* place) {
    place->writer = ForeignPlace::Writer::Group;
    place->group = group;
    place->outside = outsideGroup(group);
}

// Who besides root may write in the folder of root's that `info` describes, its ACL read
// through `getAcl`: every user where others may; else, where the mode's group bits allow
// writing (the group's, or an ACL's mask, which every entry but the owner's and others'
// passes through), a user an ACL entry names, or a group an entry names or the folder's own,
// unless that group is root's alone (isRootsGroup). In a sticky folder nobody else may move
// or remove root's entries. False where root alone may write.
bool othersMayWrite(const struct stat& info, const std::function<ssize_t(void*, size_t)>& getAcl,
                    ForeignPlace* place) {
    if (!S_ISDIR(info.st_mode) || (info.st_mode & S_ISVTX))
        return false;
    if (info.st_mode & S_IWOTH) {
        place->writer = ForeignPlace::Writer::Everyone;
        return true;
    }
    if (!(info.st_mode & S_IWGRP))
        return false;
    QByteArray acl;
    switch (readAcl(getAcl, &acl)) {
    case AclRead::None: // the group bits are the group's own
        if (isRootsGroup(info.st_gid))
            return false;
        namesGroup(info.st_gid, place);
        return true;
    case AclRead::Unreadable: // its mask stands for all of it
        namesGroup(info.st_gid, place);
        return true;
    case AclRead::Read:
        break;
    }
    for (int at = 4; at < acl.size(); at += 8) {
        const quint16 tag = qFromLittleEndian<quint16>(acl.constData() + at);
        const quint16 permissions = qFromLittleEndian<quint16>(acl.constData() + at + 2);
        const quint32 id = qFromLittleEndian<quint32>(acl.constData() + at + 4);
        if (!(permissions & kWrite))
            continue;
        if (tag == kAclUser && id != 0) {
            place->writer = ForeignPlace::Writer::User;
            place->user = uid_t(id);
            place->outside = outsideUser(uid_t(id));
            return true;
        }
        const gid_t group = tag == kAclGroup ? gid_t(id) : info.st_gid;
        if ((tag == kAclOwningGroup || tag == kAclGroup) && !isRootsGroup(group)) {
            namesGroup(group, place);
            return true;
        }
    }
    return false;
}

// What stands at `path`, and what a link of root's there leads to: not root's alone where
// either is another user's, or a folder of root's others may write in.
Standing standingAt(const QString& path, ForeignPlace* place) {
    const QByteArray name = QFile::encodeName(path);
    struct stat placed {};
    if (::lstat(name.constData(), &placed) != 0)
        return Standing::Missing;
    struct stat led {};
    const bool follow =
        S_ISLNK(placed.st_mode) && placed.st_uid == 0 && ::stat(name.constData(), &led) == 0;
    if (follow)
        placed = led;
    if (placed.st_uid != 0) {
        place->setOwner(placed.st_uid);
        return Standing::Foreign;
    }
    const auto getAcl = [&name, follow](void* value, size_t size) {
        return follow ? ::getxattr(name.constData(), kAccessAcl, value, size)
                      : ::lgetxattr(name.constData(), kAccessAcl, value, size);
    };
    return othersMayWrite(placed, getAcl, place) ? Standing::Foreign : Standing::Roots;
}

// The folder a path names its last part in, as written: nothing is cleaned away (".." after
// a link is the kernel's to resolve, and lstat does so).
QString above(const QString& path) {
    QString at = path;
    while (at.size() > 1 && at.endsWith(QLatin1Char('/')))
        at.chop(1);
    const int slash = at.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : at.left(slash);
}

// The place as the kernel finds it now: what exists of it, links and ".." resolved; `whole`
// says whether all of it exists.
QString resolved(const QString& path, bool* whole) {
    *whole = true;
    for (QString at = path;; at = above(at), *whole = false) {
        char real[PATH_MAX];
        if (::realpath(QFile::encodeName(at).constData(), real))
            return QFile::decodeName(real);
        if (at == QLatin1String("/"))
            return QString();
    }
}

// Whatever stands on the way to `named`, from the place itself up to the root folder, as the
// path is written (a link anywhere on it, and what ".." after one leads to), as the toolkit
// cleans it, and as the kernel resolves it now (a link of root's into another user's folder):
// the user who owns any of it, or may write in a folder of root's on it, can swap what the
// path leads to for something else at any time. The first thing found that is not root's
// alone, false for none.
bool foreignOnTheWay(const QString& named, ForeignPlace* place) {
    if (named.isEmpty())
        return false;
    const QString written =
        named.startsWith(QLatin1Char('/')) ? named : QDir::currentPath() + QLatin1Char('/') + named;
    bool whole = true;
    const QString real = resolved(written, &whole);
    for (const auto& [way, all] :
         {std::pair{written, true}, std::pair{QDir::cleanPath(written), true},
          std::pair{real, whole}}) {
        for (QString at = way; !at.isEmpty(); at = above(at)) {
            if (standingAt(at, place) == Standing::Foreign) {
                place->path = at;
                place->above = at != way || !all;
                return true;
            }
            if (at == QLatin1String("/"))
                break;
        }
    }
    return false;
}

// Each place is told once, for the first kind that found it.
void note(const ForeignPlace& place, std::vector<ForeignPlace>* found) {
    for (const ForeignPlace& known : *found) {
        if (known.path == place.path)
            return;
    }
    found->push_back(place);
}

void look(ForeignPlace::Kind kind, const QString& named, std::vector<ForeignPlace>* found) {
    ForeignPlace place;
    place.kind = kind;
    if (foreignOnTheWay(named, &place))
        note(place, found);
}

const char* kindText(ForeignPlace::Kind kind) {
    switch (kind) {
    case ForeignPlace::Kind::Home:
        return QT_TRANSLATE_NOOP("QApplication", "thư mục nhà");
    case ForeignPlace::Kind::Settings:
        return QT_TRANSLATE_NOOP("QApplication", "thư mục tùy chỉnh");
    case ForeignPlace::Kind::Autostart:
        return QT_TRANSLATE_NOOP("QApplication", "thư mục tự khởi động");
    case ForeignPlace::Kind::Data:
        return QT_TRANSLATE_NOOP("QApplication", "thư mục dữ liệu");
    case ForeignPlace::Kind::Cache:
        return QT_TRANSLATE_NOOP("QApplication", "thư mục bộ nhớ đệm");
    case ForeignPlace::Kind::Runtime:
        return QT_TRANSLATE_NOOP("QApplication", "thư mục chạy, XDG_RUNTIME_DIR");
    case ForeignPlace::Kind::Temporary:
        return QT_TRANSLATE_NOOP("QApplication", "thư mục tạm, TMPDIR");
    case ForeignPlace::Kind::DisplayAuthority:
        return QT_TRANSLATE_NOOP("QApplication", "tệp cấp quyền màn hình, XAUTHORITY");
    }
    return "";
}

QString runningProgramFolder() {
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

} // namespace

void ForeignPlace::setOwner(uid_t owner) {
    writer = Writer::Owner;
    user = owner;
    outside = outsideUser(owner);
}

namespace {

// Where a user map (lines of "first inside, first outside, count") takes `uid`; false where
// no line has it.
bool mapThrough(const QByteArray& uidMap, uid_t uid, qulonglong* mapped) {
    for (const QByteArray& line : uidMap.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        bool numbers[3] = {};
        if (fields.size() != 3)
            continue;
        const qulonglong inside = fields[0].toULongLong(&numbers[0]);
        const qulonglong outside = fields[1].toULongLong(&numbers[1]);
        const qulonglong count = fields[2].toULongLong(&numbers[2]);
        if (numbers[0] && numbers[1] && numbers[2] && uid >= inside && uid - inside < count) {
            *mapped = outside + (uid - inside);
            return true;
        }
    }
    return false;
}

} // namespace

bool mapsRootToRoot(const QByteArray& uidMap) {
    qulonglong outside = 0;
    return mapThrough(uidMap, 0, &outside) ? outside == 0 : uidMap.trimmed().isEmpty();
}

uid_t mappedUid(const QByteArray& uidMap, uid_t uid) {
    qulonglong outside = 0;
    return mapThrough(uidMap, uid, &outside) ? uid_t(outside) : uid;
}

uid_t systemUid() {
    QFile map(QStringLiteral("/proc/self/uid_map"));
    return map.open(QIODevice::ReadOnly) ? mappedUid(map.readAll(), ::geteuid()) : ::geteuid();
}

bool hasRootsPower() {
    if (::geteuid() != 0)
        return false;
    QFile map(QStringLiteral("/proc/self/uid_map"));
    return !map.open(QIODevice::ReadOnly) || mapsRootToRoot(map.readAll());
}

bool isUnmapped(const QByteArray& idMap, qulonglong id) {
    qulonglong outside = 0;
    return !idMap.trimmed().isEmpty() && !mapThrough(idMap, uid_t(id), &outside);
}

namespace {

// Each place root's process would use, as the toolkit places them, and the kind it is.
std::vector<std::pair<ForeignPlace::Kind, QString>> rootsPlaces() {
    using Kind = ForeignPlace::Kind;
    // No HOME is the root folder.
    QString home = variable("HOME");
    home = home.isEmpty() ? QStringLiteral("/") : home;
    const QString config = underHome("XDG_CONFIG_HOME", home, "/.config");
    return {{Kind::Home, home},
            {Kind::Settings, config + QStringLiteral("/Brisko")},
            {Kind::Autostart, config + QStringLiteral("/autostart")},
            {Kind::Data, underHome("XDG_DATA_HOME", home, "/.local/share") +
                             QStringLiteral("/Brisko/Brisko Tool")},
            {Kind::Cache,
             underHome("XDG_CACHE_HOME", home, "/.cache") + QStringLiteral("/Brisko/Brisko Tool")},
            {Kind::Runtime, variable("XDG_RUNTIME_DIR")},
            {Kind::Temporary, variable("TMPDIR")},
            {Kind::DisplayAuthority, variable("XAUTHORITY")}};
}

// Root's settings and data folders, which every start makes (its lock is in each), made
// now through makePrivateFolders: each one found not root's alone, made by another user
// since the look, joins `found`.
void makeRootsFolders(std::vector<ForeignPlace>* found) {
    for (const auto& [kind, path] : rootsPlaces()) {
        if (kind != ForeignPlace::Kind::Settings && kind != ForeignPlace::Kind::Data)
            continue;
        ForeignPlace place;
        place.kind = kind;
        if (!makePrivateFolders(path, nullptr, &place) && !place.path.isEmpty())
            note(place, found);
    }
}

} // namespace

std::vector<ForeignPlace> foreignPlacesOfRoot() {
    std::vector<ForeignPlace> found;
    if (!hasRootsPower())
        return found;
    for (const auto& [kind, path] : rootsPlaces())
        look(kind, path, &found);
    return found;
}

bool isRootsAllTheWay(const QString& path) {
    ForeignPlace place;
    return !foreignOnTheWay(path, &place);
}

bool isRootsAloneFolder(int fd, ForeignPlace* place) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return false;
    if (info.st_uid != 0) {
        place->setOwner(info.st_uid);
        return false;
    }
    const auto getAcl = [fd](void* value, size_t size) {
        return ::fgetxattr(fd, kAccessAcl, value, size);
    };
    return !othersMayWrite(info, getAcl, place);
}

bool isRootsGroup(gid_t gid) {
    if (outsideGroup(gid))
        return false;
    static std::mutex mutex;
    static std::map<gid_t, bool> known;
    std::lock_guard<std::mutex> lock(mutex);
    if (const auto it = known.find(gid); it != known.end())
        return it->second;
    const auto decide = [gid] {
        std::vector<char> buffer(16384);
        group entry{};
        group* found = nullptr;
        int error = 0;
        while ((error = ::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found)) ==
                   ERANGE &&
               buffer.size() < (size_t(1) << 24))
            buffer.resize(buffer.size() * 4);
        if (error != 0 || !found)
            return false;
        std::vector<char> userBuffer(16384);
        for (char** member = found->gr_mem; member && *member; ++member) {
            passwd user{};
            passwd* named = nullptr;
            if (::getpwnam_r(*member, &user, userBuffer.data(), userBuffer.size(), &named) != 0 ||
                !named || named->pw_uid != 0)
                return false;
        }
        // Every user whose own group it is. The enumeration is the process's one: the mutex
        // keeps this one whole.
        // A list that cannot be read to its end may hold one.
        bool others = false;
        bool whole = false;
        ::setpwent();
        while (!others && !whole) {
            passwd user{};
            passwd* next = nullptr;
            const int read = ::getpwent_r(&user, userBuffer.data(), userBuffer.size(), &next);
            if (read == ERANGE && userBuffer.size() < (size_t(1) << 24))
                userBuffer.resize(userBuffer.size() * 4);
            else if (read == ENOENT)
                whole = true;
            else if (read != 0 || !next)
                break;
            else
                others = next->pw_gid == gid && next->pw_uid != 0;
        }
        ::endpwent();
        return whole && !others;
    };
    return known[gid] = decide();
}

namespace {

using Translated = std::function<QString(const char*)>;

// The line that names `place` and whose it is, or who may write in it. An id from outside the
// user namespace is the overflow id, which names nobody: so it is said.
QString placeLine(const ForeignPlace& place, const Translated& translated) {
    using Writer = ForeignPlace::Writer;
    QString kind = translated(kindText(place.kind));
    if (place.above)
        kind = translated(QT_TRANSLATE_NOOP("QApplication", "thư mục chứa %1")).arg(kind);
    const QString path = QDir::toNativeSeparators(place.path);
    switch (place.writer) {
    case Writer::Owner:
        if (place.outside)
            return translated(QT_TRANSLATE_NOOP("QApplication",
                                                "%1 (%2) thuộc về một người dùng ở ngoài không "
                                                "gian người dùng (user namespace) này, không gọi "
                                                "được tên từ đây"))
                .arg(path, kind);
        return translated(QT_TRANSLATE_NOOP("QApplication", "%1 (%2) thuộc về người dùng %3"))
            .arg(path, kind, userName(place.user));
    case Writer::Group:
        if (place.outside)
            return translated(QT_TRANSLATE_NOOP("QApplication",
                                                "%1 (%2) là của root, nhưng một nhóm ở ngoài "
                                                "không gian người dùng này có quyền ghi vào đó"))
                .arg(path, kind);
        return translated(QT_TRANSLATE_NOOP("QApplication",
                                            "%1 (%2) là của root, nhưng nhóm %3 có quyền ghi "
                                            "vào đó"))
            .arg(path, kind, groupName(place.group));
    case Writer::User:
        if (place.outside)
            return translated(QT_TRANSLATE_NOOP("QApplication",
                                                "%1 (%2) là của root, nhưng một người dùng ở "
                                                "ngoài không gian người dùng này có quyền ghi "
                                                "vào đó"))
                .arg(path, kind);
        return translated(QT_TRANSLATE_NOOP("QApplication",
                                            "%1 (%2) là của root, nhưng người dùng %3 có quyền "
                                            "ghi vào đó"))
            .arg(path, kind, userName(place.user));
    case Writer::Everyone:
        return translated(QT_TRANSLATE_NOOP("QApplication",
                                            "%1 (%2) là của root, nhưng mọi người dùng đều có "
                                            "quyền ghi vào đó"))
            .arg(path, kind);
    }
    return QString();
}

} // namespace

Refusal rootRefusal(const std::vector<ForeignPlace>& places, const QString& languageFolder) {
    QTranslator catalogue;
    const QString language = sessionLanguage();
    if (language != QLatin1String("vi"))
        catalogue.load(QStringLiteral("brisko_") + language, languageFolder);
    const Translated translated = [&catalogue](const char* source) {
        const QString text = catalogue.translate("QApplication", source);
        return text.isEmpty() ? QString::fromUtf8(source) : text;
    };
    Refusal refusal;
    QStringList lines;
    bool ownedOutside = false;
    for (const ForeignPlace& place : places) {
        lines << placeLine(place, translated);
        if (place.writer != ForeignPlace::Writer::Owner)
            continue;
        ownedOutside = ownedOutside || place.outside;
        // The display's user is the one who sits at it; one outside has no number here.
        if (!place.outside &&
            (refusal.user == 0 || place.kind == ForeignPlace::Kind::DisplayAuthority))
            refusal.user = place.user;
    }
    refusal.title = translated(QT_TRANSLATE_NOOP("QApplication", "Lỗi!"));
    const QString opening =
        refusal.user != 0 || ownedOutside
            ? translated(QT_TRANSLATE_NOOP(
                  "QApplication",
                  "Brisko Tool không chạy dưới người dùng root trong phiên làm việc của người "
                  "dùng khác. Những chỗ chương trình sẽ dùng không phải của riêng root:"))
            : translated(QT_TRANSLATE_NOOP("QApplication",
                                           "Brisko Tool không chạy dưới người dùng root ở "
                                           "những chỗ người dùng khác có quyền ghi vào:"));
    const QString why = translated(QT_TRANSLATE_NOOP(
        "QApplication",
        "Người có quyền ghi ở đó có thể thay mọi tập tin trong đó bất cứ lúc nào, nên nếu chạy "
        "dưới root, chương trình có thể bị lừa ghi đè hay xóa những tập tin mà chỉ root mới "
        "được động đến, hoặc mở chúng cho người đó."));
    // Debian's sudo keeps the display's variables, as sudo does by default: a start through
    // it in a desktop session is refused too.
    QString instead;
    if (refusal.user != 0)
        instead = translated(QT_TRANSLATE_NOOP(
                                 "QApplication",
                                 "Hãy mở Brisko Tool dưới chính người dùng %1. Đừng dùng sudo hay "
                                 "sudo -E: sudo giữ lại tệp cấp quyền màn hình (XAUTHORITY) của "
                                 "phiên làm việc, sudo -E giữ mọi biến môi trường của nó, và su "
                                 "cũng vậy khi giữ chúng."))
                      .arg(userName(refusal.user));
    else if (ownedOutside)
        instead = translated(QT_TRANSLATE_NOOP("QApplication",
                                               "Hãy mở Brisko Tool ở ngoài không gian người dùng "
                                               "này, dưới chính người dùng của phiên làm việc."));
    else
        instead = translated(QT_TRANSLATE_NOOP(
            "QApplication",
            "Hãy để những thư mục đó chỉ root mới ghi được (không cho nhóm, mọi người hay một mục "
            "ACL quyền ghi), hoặc mở Brisko Tool với những thư mục chỉ root mới ghi được."));
    refusal.text =
        QStringList{opening, lines.join(QLatin1Char('\n')), why, instead}.join(QLatin1Char('\n'));
    // A terminal's text is copied as it stands; a box breaks its lines where a word allows.
    refusal.shown = refusal.text;
    refusal.shown.replace(QStringLiteral("sudo -E"), QStringLiteral("sudo\u00a0\u2011E"));
    return refusal;
}

bool refuseRootInAnotherUsersSession(const QString& languageFolder, Refusal* refusal) {
    std::vector<ForeignPlace> places = foreignPlacesOfRoot();
    if (places.empty() && hasRootsPower())
        makeRootsFolders(&places);
    if (places.empty())
        return false;
    const Refusal said = rootRefusal(places, languageFolder.isEmpty()
                                                 ? runningProgramFolder() + QStringLiteral("/lang")
                                                 : languageFolder);
    std::fprintf(stderr, "%s\n", said.text.toUtf8().constData());
    std::fflush(stderr);
    if (refusal)
        *refusal = said;
    return true;
}

} // namespace platform
