#include "platform/rootsession.h"

#include "platform/usertext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTranslator>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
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

// What stands at `path`, and what a link there leads to: another user's where either is.
Standing standingAt(const QString& path, uid_t* owner, gid_t* group) {
    const QByteArray name = QFile::encodeName(path);
    struct stat placed {};
    if (::lstat(name.constData(), &placed) != 0)
        return Standing::Missing;
    struct stat led {};
    if (S_ISLNK(placed.st_mode) && placed.st_uid == 0 && ::stat(name.constData(), &led) == 0)
        placed = led;
    if (placed.st_uid == 0)
        return Standing::Roots;
    *owner = placed.st_uid;
    *group = placed.st_gid;
    return Standing::Foreign;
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

// The place as the kernel finds it now: what exists of it, links and ".." resolved.
QString resolved(const QString& path) {
    for (QString at = path;; at = above(at)) {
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
// the user who owns any of it can swap what the path leads to for something else at any time.
// The first thing found that is another user's, false for none.
bool foreignOnTheWay(const QString& named, ForeignPlace* place) {
    if (named.isEmpty())
        return false;
    const QString written = named.startsWith(QLatin1Char('/'))
                                ? named
                                : QDir::currentPath() + QLatin1Char('/') + named;
    for (const QString& way : {written, QDir::cleanPath(written), resolved(written)}) {
        for (QString at = way; !at.isEmpty(); at = above(at)) {
            if (standingAt(at, &place->owner, &place->group) == Standing::Foreign) {
                place->path = at;
                return true;
            }
            if (at == QLatin1String("/"))
                break;
        }
    }
    return false;
}

void look(ForeignPlace::Kind kind, const QString& named, std::vector<ForeignPlace>* found) {
    ForeignPlace place{kind, QString(), 0, 0};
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
        return QT_TRANSLATE_NOOP("QApplication", "thư mục cài đặt");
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

std::vector<ForeignPlace> foreignPlacesOfRoot() {
    std::vector<ForeignPlace> found;
    if (::geteuid() != 0)
        return found;
    using Kind = ForeignPlace::Kind;
    // As the toolkit places them: no HOME is the root folder.
    QString home = variable("HOME");
    home = home.isEmpty() ? QStringLiteral("/") : home;
    const QString config = underHome("XDG_CONFIG_HOME", home, "/.config");
    look(Kind::Home, home, &found);
    look(Kind::Settings, config + QStringLiteral("/Brisko"), &found);
    look(Kind::Settings, config + QStringLiteral("/autostart"), &found);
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
    Refusal refusal;
    QStringList lines;
    for (const ForeignPlace& place : places) {
        lines << translated(QT_TRANSLATE_NOOP("QApplication", "%1 (%2) thuộc về người dùng %3"))
                     .arg(QDir::toNativeSeparators(place.path), translated(kindText(place.kind)),
                          userName(place.owner));
        // The display's user is the one who sits at it.
        if (refusal.user == 0 || place.kind == ForeignPlace::Kind::DisplayAuthority) {
            refusal.user = place.owner;
            refusal.group = place.group;
        }
    }
    refusal.title = translated(QT_TRANSLATE_NOOP("QApplication", "Lỗi!"));
    refusal.text =
        translated(
            QT_TRANSLATE_NOOP(
                "QApplication",
                "Brisko Tool không chạy dưới người dùng root trong phiên làm việc của người "
                "dùng khác. Những chỗ chương trình sẽ dùng thuộc về người dùng khác:\n%1\n"
                "Người dùng đó có thể thay đổi mọi tập tin ở đó, nên nếu chạy dưới root, "
                "chương trình có thể bị lừa ghi đè, trao hoặc xóa những tập tin mà chỉ root "
                "mới được động đến.\nHãy mở Brisko Tool dưới chính người dùng %2. Đừng mở nó "
                "bằng sudo -E (hay su giữ nguyên biến môi trường)."))
            .arg(lines.join(QLatin1Char('\n')), userName(refusal.user));
    return refusal;
}

bool refuseRootInAnotherUsersSession(const QString& languageFolder, Refusal* refusal) {
    const std::vector<ForeignPlace> places = foreignPlacesOfRoot();
    if (places.empty())
        return false;
    const Refusal said = rootRefusal(
        places, languageFolder.isEmpty() ? runningProgramFolder() + QStringLiteral("/lang")
                                         : languageFolder);
    std::fprintf(stderr, "%s\n", said.text.toUtf8().constData());
    std::fflush(stderr);
    if (refusal)
        *refusal = said;
    return true;
}

} // namespace platform
