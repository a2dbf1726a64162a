#include "platform/rootsession.h"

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

// The access ACL of `name` (followed where it is a link); false where it has none, or none
// can be read.
bool readAcl(const QByteArray& name, bool follow, QByteArray* acl) {
    const auto get = [&](void* value, size_t size) {
        return follow ? ::getxattr(name.constData(), kAccessAcl, value, size)
                      : ::lgetxattr(name.constData(), kAccessAcl, value, size);
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0)
            return false;
        acl->resize(int(size));
        const ssize_t read = get(acl->data(), size_t(acl->size()));
        if (read >= 0) {
            acl->resize(int(read));
            return acl->size() >= 4 && (acl->size() - 4) % 8 == 0 &&
                   qFromLittleEndian<quint32>(acl->constData()) == kAclVersion;
        }
        if (errno != ERANGE) // else it grew meanwhile
            return false;
    }
    return false;
}

// Who besides root may write in the folder of root's that `info` describes: every user where
// others may; else, where the mode's group bits allow writing (the group's, or an ACL's mask,
// which every entry but the owner's and others' passes through), a user an ACL entry names,
// else the group an entry names or the folder's own. Group root counts too: a group has
// whatever members the group database lists, and every process started with it. In a sticky
// folder nobody else may move or remove root's entries. False where root alone may write.
bool othersMayWrite(const QByteArray& name, const struct stat& info, bool follow,
                    ForeignPlace* place) {
    using Writer = ForeignPlace::Writer;
    if (!S_ISDIR(info.st_mode) || (info.st_mode & S_ISVTX))
        return false;
    if (info.st_mode & S_IWOTH) {
        place->writer = Writer::Everyone;
        return true;
    }
    if (!(info.st_mode & S_IWGRP))
        return false;
    // Where the ACL cannot be read, its mask stands for all of it.
    place->writer = Writer::Group;
    place->group = info.st_gid;
    QByteArray acl;
    if (!readAcl(name, follow, &acl))
        return true;
    bool group = false;
    for (int at = 4; at < acl.size(); at += 8) {
        const quint16 tag = qFromLittleEndian<quint16>(acl.constData() + at);
        const quint16 permissions = qFromLittleEndian<quint16>(acl.constData() + at + 2);
        const quint32 id = qFromLittleEndian<quint32>(acl.constData() + at + 4);
        if (!(permissions & kWrite))
            continue;
        if (tag == kAclUser && id != 0) {
            place->writer = Writer::User;
            place->user = uid_t(id);
            return true;
        }
        if (!group && (tag == kAclOwningGroup || tag == kAclGroup)) {
            place->group = tag == kAclGroup ? gid_t(id) : info.st_gid;
            group = true;
        }
    }
    return group;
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
        place->writer = ForeignPlace::Writer::Owner;
        place->user = placed.st_uid;
        return Standing::Foreign;
    }
    return othersMayWrite(name, placed, follow, place) ? Standing::Foreign : Standing::Roots;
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

void look(ForeignPlace::Kind kind, const QString& named, std::vector<ForeignPlace>* found) {
    ForeignPlace place;
    place.kind = kind;
    if (!foreignOnTheWay(named, &place))
        return;
    for (const ForeignPlace& known : *found) {
        if (known.path == place.path)
            return;
    }
    found->push_back(place);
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

std::vector<ForeignPlace> foreignPlacesOfRoot() {
    std::vector<ForeignPlace> found;
    if (!hasRootsPower())
        return found;
    using Kind = ForeignPlace::Kind;
    // As the toolkit places them: no HOME is the root folder.
    QString home = variable("HOME");
    home = home.isEmpty() ? QStringLiteral("/") : home;
    const QString config = underHome("XDG_CONFIG_HOME", home, "/.config");
    look(Kind::Home, home, &found);
    look(Kind::Settings, config + QStringLiteral("/Brisko"), &found);
    look(Kind::Autostart, config + QStringLiteral("/autostart"), &found);
    look(Kind::Data,
         underHome("XDG_DATA_HOME", home, "/.local/share") + QStringLiteral("/Brisko/Brisko Tool"),
         &found);
    look(Kind::Cache,
         underHome("XDG_CACHE_HOME", home, "/.cache") + QStringLiteral("/Brisko/Brisko Tool"),
         &found);
    look(Kind::Runtime, variable("XDG_RUNTIME_DIR"), &found);
    look(Kind::Temporary, variable("TMPDIR"), &found);
    look(Kind::DisplayAuthority, variable("XAUTHORITY"), &found);
    return found;
}

bool isRootsAllTheWay(const QString& path) {
    ForeignPlace place;
    return !foreignOnTheWay(path, &place);
}

Refusal rootRefusal(const std::vector<ForeignPlace>& places, const QString& languageFolder) {
    QTranslator catalogue;
    const QString language = sessionLanguage();
    if (language != QLatin1String("vi"))
        catalogue.load(QStringLiteral("brisko_") + language, languageFolder);
    const auto translated = [&catalogue](const char* source) {
        const QString text = catalogue.translate("QApplication", source);
        return text.isEmpty() ? QString::fromUtf8(source) : text;
    };
    using Writer = ForeignPlace::Writer;
    Refusal refusal;
    QStringList lines;
    for (const ForeignPlace& place : places) {
        QString kind = translated(kindText(place.kind));
        if (place.above)
            kind = translated(QT_TRANSLATE_NOOP("QApplication", "thư mục chứa %1")).arg(kind);
        const QString path = QDir::toNativeSeparators(place.path);
        switch (place.writer) {
        case Writer::Owner:
            lines << translated(QT_TRANSLATE_NOOP("QApplication", "%1 (%2) thuộc về người dùng %3"))
                         .arg(path, kind, userName(place.user));
            // The display's user is the one who sits at it.
            if (refusal.user == 0 || place.kind == ForeignPlace::Kind::DisplayAuthority)
                refusal.user = place.user;
            break;
        case Writer::Group:
            lines << translated(QT_TRANSLATE_NOOP("QApplication",
                                                  "%1 (%2) là của root, nhưng nhóm %3 có quyền "
                                                  "ghi vào đó"))
                         .arg(path, kind, groupName(place.group));
            break;
        case Writer::User:
            lines << translated(QT_TRANSLATE_NOOP("QApplication",
                                                  "%1 (%2) là của root, nhưng người dùng %3 có "
                                                  "quyền ghi vào đó"))
                         .arg(path, kind, userName(place.user));
            break;
        case Writer::Everyone:
            lines << translated(QT_TRANSLATE_NOOP("QApplication",
                                                  "%1 (%2) là của root, nhưng mọi người dùng đều "
                                                  "có quyền ghi vào đó"))
                         .arg(path, kind);
            break;
        }
    }
    refusal.title = translated(QT_TRANSLATE_NOOP("QApplication", "Lỗi!"));
    const QString opening =
        refusal.user != 0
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
    const QString instead =
        refusal.user != 0
            ? translated(
                  QT_TRANSLATE_NOOP(
                      "QApplication",
                      "Hãy mở Brisko Tool dưới chính người dùng %1. Đừng dùng sudo hay sudo -E: "
                      "sudo giữ lại tệp cấp quyền màn hình (XAUTHORITY) của phiên làm việc, "
                      "sudo -E giữ mọi biến môi trường của nó, và su cũng vậy khi giữ chúng."))
                  .arg(userName(refusal.user))
            : translated(QT_TRANSLATE_NOOP(
                  "QApplication",
                  "Hãy để những thư mục đó chỉ root mới ghi được (không cho nhóm, mọi người "
                  "hay một mục ACL quyền ghi), hoặc mở Brisko Tool với những thư mục chỉ root "
                  "mới ghi được."));
    refusal.text =
        QStringList{opening, lines.join(QLatin1Char('\n')), why, instead}.join(QLatin1Char('\n'));
    // A terminal's text is copied as it stands; a box breaks its lines where a word allows.
    refusal.shown = refusal.text;
    refusal.shown.replace(QStringLiteral("sudo -E"), QStringLiteral("sudo\u00a0\u2011E"));
    return refusal;
}

bool refuseRootInAnotherUsersSession(const QString& languageFolder, Refusal* refusal) {
    const std::vector<ForeignPlace> places = foreignPlacesOfRoot();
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
