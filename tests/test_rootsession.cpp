// Root in another user's session (sudo -E): the program and its companions refuse to start
// before they touch anything there, whatever the user put in its folders, and say why; so
// does root where others may write in a folder of root's on the way; root in its own session
// runs, and keeps nothing of its own in another user's folder; the user's own start after any
// of it runs as ever, and so does its start as root of a user namespace of its own. Root
// starts these copies with a user's environment, so most tests here need root, and skip for
// anyone else.
#include "download/downloadhistory.h"
#include "mainwindow/rememberedpassword.h"
#include "platform/autostart.h"
#include "platform/hostconfig.h"
#include "platform/rootsession.h"
#include "platform/settingskeys.h"
#include "platform/settingsstore.h"
#include "platform/singleinstance.h"
#include "platform/userfolders.h"
#include "platform/usertext.h"
#include "tests/support/childenvironment.h"
#include "tests/support/childsays.h"
#include "tests/support/devservicefixture.h"
#include "tests/support/environmentvalue.h"
#include "tools/devservice/demoaccount.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>
#include <QtEndian>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr uid_t kUser = 1234;  // whose session it is
constexpr uid_t kOther = 4321; // a third user, whose files the first may reach
constexpr char kRegisterArgument[] = "--register-library";

const QByteArray kRefused = "Brisko Tool không chạy dưới người dùng root trong phiên làm việc";

bool own(const QString& path, uid_t uid, gid_t gid = kUser) {
    return ::lchown(QFile::encodeName(path).constData(), uid, gid) == 0;
}

bool setMode(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

bool writeFile(const QString& path, const QByteArray& bytes, uid_t uid, gid_t gid, mode_t mode) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return own(path, uid, gid) && setMode(path, mode);
}

// Every folder of `path` below `top` made, and each one `uid`'s.
bool makeOwned(const QString& top, const QString& path, uid_t uid) {
    if (!QDir().mkpath(path))
        return false;
    for (QString at = path; at != top && at.startsWith(top); at = QFileInfo(at).path()) {
        if (!own(at, uid, uid) || !setMode(at, 0700))
            return false;
    }
    return true;
}

// Everything under `folder` as lstat sees it, and the bytes of each file and link: what no
// start of root's may change. Links are not followed.
QMap<QString, QString> snapshot(const QString& folder) {
    QMap<QString, QString> seen;
    QStringList paths{folder};
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    for (const QString& path : qAsConst(paths)) {
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            continue;
        QString what = QStringLiteral("inode %1 owner %2:%3 mode %4 size %5")
                           .arg(info.st_ino)
                           .arg(info.st_uid)
                           .arg(info.st_gid)
                           .arg(info.st_mode, 0, 8)
                           .arg(info.st_size);
        if (S_ISLNK(info.st_mode))
            what += QStringLiteral(" -> ") + QFile::symLinkTarget(path);
        if (S_ISREG(info.st_mode)) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                what += QStringLiteral(" sha256 ") +
                        QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                            .toHex()
                            .left(16);
        }
        seen.insert(path, what);
    }
    return seen;
}

QString differences(const QMap<QString, QString>& before, const QMap<QString, QString>& after) {
    QStringList said;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (after.value(it.key()) != it.value())
            said << it.key() + QStringLiteral(": ") + it.value() + QStringLiteral(" now ") +
                        after.value(it.key(), QStringLiteral("gone"));
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()))
            said << QStringLiteral("made: ") + it.key() + QStringLiteral(": ") + it.value();
    }
    return said.join(QLatin1Char('\n'));
}

// The stand-in name of a shared folder's lock in the user's lock folder.
QString standInName(const QString& folder) {
    return QStringLiteral("briskotool-") +
           QString::fromLatin1(
               QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha256)
                   .toHex()
                   .left(16)) +
           QStringLiteral(".lock");
}

// A program until it has ended or said "ready" (it runs, and listens): what it said.
struct Outcome {
    bool ended = false;
    int status = -1;
    QByteArray output, errors;
};

Outcome runUntilEndOrReady(QProcess& process, const QString& program, const QStringList& arguments,
                           const QProcessEnvironment& environment) {
    Outcome outcome;
    process.setProcessEnvironment(childEnvironment(environment));
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return outcome;
    waitUntilChild(process, [&] {
        outcome.output += process.readAllStandardOutput();
        outcome.errors += process.readAllStandardError();
        return outcome.output.contains("ready\n");
    });
    outcome.ended = process.state() == QProcess::NotRunning;
    if (outcome.ended)
        outcome.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return outcome;
}

// The refusal comes before anything; a copy that ran is ended.
void endIfRunning(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(10000);
}

// libBriskoMonitor, loaded by a process of root's with the environment it has: what its
// registration answers.
int registerLibrary() {
    void* library = dlopen(BRISKOMONITOR_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return 2;
    using Plain = int (*)();
    auto registerServer = reinterpret_cast<Plain>(dlsym(library, "DllRegisterServer"));
    std::printf("registered %08x\n", registerServer ? unsigned(registerServer()) : 0xffffffffu);
    return 0;
}

} // namespace

class TestRootSession : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void theBoxBreaksNoCommand();
    void theSessionsLanguageIsTheToolkits_data();
    void theSessionsLanguageIsTheToolkits();
    void rootOfANamespaceHasTheMappedUsersPower_data();
    void rootOfANamespaceHasTheMappedUsersPower();
    void theUsersStartAsRootOfItsOwnNamespaceRuns();
    void rootRefusesBeforeTouchingAnything_data();
    void rootRefusesBeforeTouchingAnything();
    void aPathThatReachesTheUsersIsTheUsers_data();
    void aPathThatReachesTheUsersIsTheUsers();
    void refusalSaysWhoseAndHowInTheSessionsLanguage_data();
    void refusalSaysWhoseAndHowInTheSessionsLanguage();
    void theBoxIsShownByTheLoggedInUserAlone_data();
    void theBoxIsShownByTheLoggedInUserAlone();
    void companionsRefuseToo();
    void aFolderOthersMayWriteIsNotRootsAlone_data();
    void aFolderOthersMayWriteIsNotRootsAlone();
    void rootInItsOwnSessionRuns_data();
    void rootInItsOwnSessionRuns();
    void rootsFoldersAreCheckedWhereMade_data();
    void rootsFoldersAreCheckedWhereMade();
    void anOwnerOutsideTheNamespaceIsSaidSo_data();
    void anOwnerOutsideTheNamespaceIsSaidSo();

private:
    // A home of the user's in `place`, where root's start finds the user's environment.
    struct Session;

    DevServiceFixture fixture;
    // Where every user may start it from.
    QTemporaryDir programFolder{QStringLiteral("/var/tmp/brisko-rootsession-program-XXXXXX")};
    QString program; // a copy of the program, root's, with the stand-in's CA beside it
};

struct TestRootSession::Session {
    QTemporaryDir place{QStringLiteral("/var/tmp/brisko-rootsession-XXXXXX")};
    QString home, config, settingsFolder, settingsFile, data, tmp, runtime, root, shared;

    bool make() {
        if (!place.isValid() || !setMode(place.path(), 0711))
            return false;
        home = place.filePath(QStringLiteral("home"));
        config = home + QStringLiteral("/.config");
        settingsFolder = config + QStringLiteral("/Brisko");
        settingsFile = settingsFolder + QStringLiteral("/Brisko Tool.conf");
        data = home + QStringLiteral("/.local/share/Brisko/Brisko Tool");
        tmp = home + QStringLiteral("/tmp");
        // The system's lock places, as root's start sees them in a mount namespace of its own.
        runtime = place.filePath(QStringLiteral("run/%1").arg(kUser));
        // A folder of root's, open to all, with a root-only one inside.
        root = place.filePath(QStringLiteral("root"));
        // Files the user may link to: root's and another user's, writable by all, and that
        // user's private one.
        shared = place.filePath(QStringLiteral("shared"));
        return makeOwned(place.path(), settingsFolder, kUser) &&
               makeOwned(place.path(), data, kUser) &&
               makeOwned(place.path(), home + QStringLiteral("/.cache"), kUser) &&
               makeOwned(place.path(), tmp, kUser) && QDir().mkpath(runtime) &&
               own(runtime, kUser, kUser) && setMode(runtime, 0700) &&
               QDir().mkpath(place.filePath(QStringLiteral("tmp"))) &&
               setMode(place.filePath(QStringLiteral("tmp")), 01777) &&
               QDir().mkpath(root + QStringLiteral("/private/downloads")) && setMode(root, 0755) &&
               setMode(root + QStringLiteral("/private"), 0700) &&
               writeFile(root + QStringLiteral("/shadow"), "root:$6$salt$hash:19000:0:99999:7:::\n",
                         0, 42, 0640) &&
               writeFile(root + QStringLiteral("/sudo"), "#!/bin/sh\n", 0, 0, 0644) &&
               writeFile(root + QStringLiteral("/private/keep"), "root's own\n", 0, 0, 0600) &&
               QDir().mkpath(shared) && setMode(shared, 0755) &&
               writeFile(shared + QStringLiteral("/root.lock"), "", 0, 0, 0666) &&
               writeFile(shared + QStringLiteral("/other.lock"), "", kOther, kOther, 0666) &&
               writeFile(shared + QStringLiteral("/private"), "another user's secret\n", kOther,
                         kOther, 0600);
    }

    // As sudo -E leaves it: the user's home, runtime folder and temporary folder, no
    // folders of the program's own named.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "DISPLAY", "WAYLAND_DISPLAY",
              "XAUTHORITY", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("TMPDIR"), tmp);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("BRISKO_PRINT_MESSAGES"), QStringLiteral("1"));
        // The remembered login is deciphered with this name (the user's login name else).
        environment.insert(QStringLiteral("USERNAME"), QStringLiteral("root"));
        return environment;
    }

    // `command` run by root in a mount namespace of its own, where /tmp and /run/user are
    // this session's: whatever a start does to the system's lock places stays in sight.
    QStringList inOwnSystemFolders(const QStringList& command) const {
        return QStringList{QStringLiteral("unshare"),
                           QStringLiteral("--mount"),
                           QStringLiteral("--propagation"),
                           QStringLiteral("private"),
                           QStringLiteral("--"),
                           QStringLiteral("sh"),
                           QStringLiteral("-c"),
                           QStringLiteral("mount --bind \"$1\" /tmp && mkdir -p /run/user && "
                                          "mount --bind \"$2\" /run/user && shift 2 && "
                                          "exec \"$@\""),
                           QStringLiteral("sh"),
                           place.filePath(QStringLiteral("tmp")),
                           place.filePath(QStringLiteral("run"))} +
               command;
    }
};

void TestRootSession::initTestCase() {
    QVERIFY(fixture.start());
    QVERIFY(programFolder.isValid());
    program = programFolder.filePath(QStringLiteral("briskotool"));
    QVERIFY(QFile::copy(QStringLiteral(BRISKOTOOL_PATH), program));
    QVERIFY(QFile::copy(fixture.caPath(), programFolder.filePath(QStringLiteral("ca.crt"))));
    QVERIFY(setMode(programFolder.path(), 0755) && setMode(program, 0755) &&
            setMode(programFolder.filePath(QStringLiteral("ca.crt")), 0644));
}

// Most tests start copies of root's with a user's files, which needs root (and chown to make
// them); the rest are anyone's.
void TestRootSession::init() {
    static const QSet<QByteArray> anyones{
        "theBoxBreaksNoCommand", "theSessionsLanguageIsTheToolkits",
        "rootOfANamespaceHasTheMappedUsersPower", "theUsersStartAsRootOfItsOwnNamespaceRuns",
        "anOwnerOutsideTheNamespaceIsSaidSo"};
    if (::geteuid() != 0 && !anyones.contains(QTest::currentTestFunction()))
        QSKIP("a start of root's in another user's session needs root (and chown to make one); "
              "an ordinary user's starts are the rest of the suite");
}

// The box breaks its lines where a word allows: a command copied from it must read as typed,
// in each language.
void TestRootSession::theBoxBreaksNoCommand() {
    EnvironmentValue languages("LANGUAGE", QByteArray());
    EnvironmentValue all("LC_ALL", QByteArray());
    EnvironmentValue messages("LC_MESSAGES", QByteArray());
    const QString catalogues =
        QFileInfo(QStringLiteral(BRISKOTOOL_PATH)).absolutePath() + QStringLiteral("/lang");
    platform::ForeignPlace home;
    home.path = QStringLiteral("/home/someone");
    home.user = kUser;
    for (const char* language : {"vi_VN.UTF-8", "en_US.UTF-8", "ja_JP.UTF-8"}) {
        EnvironmentValue locale("LANG", language);
        const platform::Refusal refusal = platform::rootRefusal({home}, catalogues);
        QVERIFY2(refusal.text.contains(QStringLiteral("sudo -E")), qPrintable(refusal.text));
        const QString& shown = refusal.shown;
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, shown);
        int commands = 0;
        for (int at = shown.indexOf(QStringLiteral("sudo")); at >= 0;
             at = shown.indexOf(QStringLiteral("sudo"), at + 1)) {
            const QString next = shown.mid(at + 4, 3);
            if (next.size() < 3 || !next.at(0).isSpace() || next.at(2) != QLatin1Char('E'))
                continue;
            ++commands;
            for (int inside = at + 1; inside < at + 7; ++inside) {
                breaks.setPosition(inside);
                QVERIFY2(!breaks.isAtBoundary(),
                         qPrintable(QStringLiteral("%1: a line may break at %2 of %3")
                                        .arg(QLatin1String(language))
                                        .arg(inside - at)
                                        .arg(shown.mid(at, 7))));
            }
        }
        QVERIFY2(commands > 0, qPrintable(shown));
    }
}

void TestRootSession::theSessionsLanguageIsTheToolkits_data() {
    QTest::addColumn<QByteArray>("languages"); // LANGUAGE
    QTest::addColumn<QByteArray>("all");       // LC_ALL
    QTest::addColumn<QByteArray>("messages");  // LC_MESSAGES
    QTest::addColumn<QByteArray>("lang");      // LANG
    QTest::addColumn<QString>("language");
    QTest::newRow("LANG") << QByteArray() << QByteArray() << QByteArray()
                          << QByteArray("ja_JP.UTF-8") << "ja";
    QTest::newRow("LC_MESSAGES before LANG")
        << QByteArray() << QByteArray() << QByteArray("ja") << QByteArray("en_US.UTF-8") << "ja";
    QTest::newRow("LC_ALL before the rest") << QByteArray() << QByteArray("en_GB.UTF-8")
                                            << QByteArray("ja_JP") << QByteArray("ja_JP") << "en";
    QTest::newRow("none of the program's")
        << QByteArray() << QByteArray() << QByteArray() << QByteArray("fr_FR.UTF-8") << "vi";
    QTest::newRow("none at all") << QByteArray() << QByteArray() << QByteArray() << QByteArray()
                                 << "vi";
    // LANGUAGE's list stands in for the locale, even beside C, as the toolkit reads it.
    QTest::newRow("LANGUAGE beside C")
        << QByteArray("ja:en") << QByteArray() << QByteArray() << QByteArray("C.UTF-8") << "ja";
    QTest::newRow("LANGUAGE's first of the program's")
        << QByteArray("de:en_GB:ja") << QByteArray() << QByteArray() << QByteArray("ja_JP.UTF-8")
        << "en";
    QTest::newRow("LANGUAGE beside LC_ALL")
        << QByteArray("vi:en") << QByteArray("en_US.UTF-8") << QByteArray() << QByteArray() << "vi";
    // The toolkit finds none of its catalogues then: the program's own language.
    QTest::newRow("LANGUAGE with none of the program's")
        << QByteArray("de:fr") << QByteArray() << QByteArray() << QByteArray("en_US.UTF-8") << "vi";
}

// The language the refusal speaks, and the start's boxes where the settings cannot say it:
// as the toolkit reads the session's languages before anything else is loaded.
void TestRootSession::theSessionsLanguageIsTheToolkits() {
    QFETCH(QByteArray, languages);
    QFETCH(QByteArray, all);
    QFETCH(QByteArray, messages);
    QFETCH(QByteArray, lang);
    QFETCH(QString, language);
    EnvironmentValue languagesValue("LANGUAGE", languages);
    EnvironmentValue allValue("LC_ALL", all);
    EnvironmentValue messagesValue("LC_MESSAGES", messages);
    EnvironmentValue langValue("LANG", lang);
    QCOMPARE(platform::sessionLanguage(), language);
}

void TestRootSession::rootOfANamespaceHasTheMappedUsersPower_data() {
    QTest::addColumn<QByteArray>("map"); // /proc/self/uid_map
    QTest::addColumn<bool>("roots");
    QTest::addColumn<uint>("root");  // who root is outside
    QTest::addColumn<uint>("first"); // who user 1 is outside
    QTest::newRow("the first namespace")
        << QByteArray("         0          0 4294967295\n") << true << 0u << 1u;
    QTest::newRow("a container of root's") << QByteArray("0 0 65536\n") << true << 0u << 1u;
    QTest::newRow("unshare -Ur by a user")
        << QByteArray("         0       1234          1\n") << false << 1234u << 1u;
    QTest::newRow("a container of a user's, root's line last")
        << QByteArray("1 100000 65536\n0 1000 1\n") << false << 1000u << 100000u;
    QTest::newRow("no map to read") << QByteArray() << true << 0u << 1u;
}

void TestRootSession::rootOfANamespaceHasTheMappedUsersPower() {
    QFETCH(QByteArray, map);
    QFETCH(bool, roots);
    QFETCH(uint, root);
    QFETCH(uint, first);
    QCOMPARE(platform::mapsRootToRoot(map), roots);
    QCOMPARE(uint(platform::mappedUid(map, 0)), root);
    QCOMPARE(uint(platform::mappedUid(map, 1)), first);
}

// The user's own start as root of a user namespace it made (unshare -Ur): root there is that
// user outside, and the real root's folders show as the overflow user's. It runs as the
// user's own start does, a portable copy keeping its lists beside the program, and names
// its places in the folders every user shares as the user's own, never root's (which
// would keep root's own start from running afterwards). The namespace has a mount
// namespace of its own, where /tmp is this test's.
void TestRootSession::theUsersStartAsRootOfItsOwnNamespaceRuns() {
    const bool root = ::geteuid() == 0;
    const QStringList asUser =
        root
            ? QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(kUser),
                          QStringLiteral("--regid=%1").arg(kUser), QStringLiteral("--clear-groups")}
            : QStringList();
    const QStringList inNamespace =
        asUser + QStringList{QStringLiteral("unshare"), QStringLiteral("-Urm")};
    if (QProcess::execute(inNamespace.first(), inNamespace.mid(1) + QStringList{"true"}) != 0)
        QSKIP("user namespaces are not open to users here");
    QTemporaryDir place(QStringLiteral("/var/tmp/brisko-rootsession-XXXXXX"));
    QVERIFY(place.isValid());
    const uid_t user = root ? kUser : ::geteuid();
    QVERIFY(own(place.path(), user, user));
    const QString programFolder = place.filePath(QStringLiteral("program"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XAUTHORITY", "DISPLAY", "WAYLAND_DISPLAY", "XDG_CACHE_HOME"})
        environment.remove(QString::fromLatin1(name));
    for (const auto& [variable, folder] :
         {std::pair{"HOME", "home"}, std::pair{"XDG_CONFIG_HOME", "config"},
          std::pair{"XDG_DATA_HOME", "data"}, std::pair{"TMPDIR", "tmp"},
          std::pair{"XDG_RUNTIME_DIR", "runtime"}, std::pair{"", "program"},
          std::pair{"", "system tmp"}}) {
        const QString path = place.filePath(QString::fromLatin1(folder));
        QVERIFY(makeOwned(place.path(), path, user));
        if (*variable)
            environment.insert(QString::fromLatin1(variable), path);
    }
    const QString systemTmp = place.filePath(QStringLiteral("system tmp"));
    QVERIFY(setMode(systemTmp, 01777));
    const QString usersProgram = programFolder + QStringLiteral("/briskotool");
    QVERIFY(QFile::copy(QStringLiteral(BRISKOTOOL_PATH), usersProgram));
    QVERIFY(own(usersProgram, user, user) && setMode(usersProgram, 0755));
    environment.insert(QStringLiteral("BRISKO_PRINT_MESSAGES"), QStringLiteral("1"));
    QProcess started;
    const Outcome ran = runUntilEndOrReady(
        started, inNamespace.first(),
        inNamespace.mid(1) + QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                                         QStringLiteral("mount --bind \"$1\" /tmp && shift && "
                                                        "exec \"$@\""),
                                         QStringLiteral("sh"), systemTmp, usersProgram},
        environment);
    endIfRunning(started);
    QVERIFY2(ran.output.contains("ready\n"), ran.errors.constData());
    QVERIFY2(!ran.errors.contains(kRefused), ran.errors.constData());
    QVERIFY(QFileInfo::exists(programFolder + QStringLiteral("/briskotool.lock")));
    const QString usersName = QStringLiteral("briskotool-%1").arg(user);
    for (const QString& shared : {systemTmp, place.filePath(QStringLiteral("tmp"))}) {
        const QStringList names = QDir(shared).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QVERIFY2(names.contains(usersName) && !names.contains(QStringLiteral("briskotool-0")),
                 qPrintable(shared + QStringLiteral(": ") + names.join(QStringLiteral(", "))));
    }
}

void TestRootSession::rootRefusesBeforeTouchingAnything_data() {
    QTest::addColumn<QString>("trap");
    QTest::newRow("the user's home, nothing more") << "nothing";
    // Root would replace what the link leads to, and keep the original aside.
    QTest::newRow("the settings file a link to a root-only file") << "settings to root's";
    QTest::newRow("the settings file a link to another user's private file")
        << "settings to another user's";
    // Root would give the file it opened as a lock file to the folder's owner.
    QTest::newRow("the lock files hard links to root's and another user's files") << "hard links";
    // Root would write its settings, lock files and temporary files into root's folder.
    QTest::newRow("the settings folder a link to a root folder") << "settings folder";
    // Root would make the user's lock folder, or set a mode through the link.
    QTest::newRow("the user's lock folders links to a root file") << "lock folders";
    // Root would remove the last place of a damaged copy, a folder tree with links out.
    QTest::newRow("the damaged copies' places taken, the last a folder with links to root's")
        << "damaged places";
    // Root would log in by itself and download the listed file where the list says.
    QTest::newRow("a list entry into a root-only folder, with a remembered login") << "list entry";
}

// Each trap is the user's own files and one start of root's: the start ends with status 1,
// having said why, and leaves everything as it was (no file written, moved, given away or
// changed, no folder made, root's files all there). The user's own start after it runs.
void TestRootSession::rootRefusesBeforeTouchingAnything() {
    QFETCH(QString, trap);
    Session session;
    QVERIFY(session.make());
    const QString damaged4 = session.settingsFile + QStringLiteral(".damaged.4");
    if (trap == "settings to root's") {
        QVERIFY(QFile::link(session.root + QStringLiteral("/shadow"), session.settingsFile) &&
                own(session.settingsFile, kUser, kUser));
    } else if (trap == "settings to another user's") {
        QVERIFY(QFile::link(session.shared + QStringLiteral("/private"), session.settingsFile) &&
                own(session.settingsFile, kUser, kUser));
    } else if (trap == "hard links") {
        const QByteArray rootLock =
            QFile::encodeName(session.shared + QStringLiteral("/root.lock"));
        const QByteArray otherLock =
            QFile::encodeName(session.shared + QStringLiteral("/other.lock"));
        const QString place =
            session.place.filePath(QStringLiteral("tmp/briskotool-%1").arg(kUser));
        QVERIFY(QDir().mkdir(place) && own(place, kUser, kUser) && setMode(place, 0700));
        for (const auto& [link, target] :
             {std::pair{session.data + QStringLiteral("/briskotool.lock"), rootLock},
              std::pair{session.settingsFolder + QStringLiteral("/briskotool.lock"), otherLock},
              std::pair{place + QLatin1Char('/') + standInName(session.data), rootLock},
              std::pair{place + QLatin1Char('/') + standInName(session.settingsFolder), otherLock}})
            QCOMPARE(::link(target.constData(), QFile::encodeName(link).constData()), 0);
    } else if (trap == "settings folder") {
        QVERIFY(QDir(session.settingsFolder).removeRecursively());
        QVERIFY(QFile::link(session.root, session.settingsFolder));
        QVERIFY(own(session.settingsFolder, kUser, kUser));
    } else if (trap == "lock folders") {
        for (const QString& place :
             {session.place.filePath(QStringLiteral("tmp/briskotool-%1").arg(kUser)),
              session.runtime + QStringLiteral("/briskotool")})
            QVERIFY(QFile::link(session.root + QStringLiteral("/sudo"), place) &&
                    own(place, kUser, kUser));
    } else if (trap == "damaged places") {
        QVERIFY(writeFile(session.settingsFile, "[General]\nLanguage=brisko_\xff.qm\n", kUser,
                          kUser, 0600));
        for (int i = 0; i < 4; ++i) {
            const QString kept = session.settingsFile + QStringLiteral(".damaged") +
                                 (i ? QStringLiteral(".%1").arg(i) : QString());
            QVERIFY(writeFile(kept, "[General]\n", kUser, kUser, 0600));
        }
        QVERIFY(makeOwned(session.place.path(), damaged4 + QStringLiteral("/inner/deeper"), kUser));
        QVERIFY(writeFile(damaged4 + QStringLiteral("/inner/deeper/file"), "the user's\n", kUser,
                          kUser, 0600));
        for (const auto& [target, link] :
             {std::pair{session.root, damaged4 + QStringLiteral("/to root")},
              std::pair{session.root + QStringLiteral("/private"),
                        damaged4 + QStringLiteral("/inner/to private")}})
            QVERIFY(QFile::link(target, link) && own(link, kUser, kUser));
    } else if (trap == "list entry") {
        const auto account = fixture.service().accounts().findByLogin(devservice::demo::kEmail);
        QVERIFY(account);
        // Written where root may write, then put in place: root writes nothing in the
        // user's folders, the test's own writes included.
        QTemporaryDir written;
        const QString settingsFile = written.filePath(QStringLiteral("Brisko Tool.conf"));
        {
            SettingsStore settings(settingsFile);
            const QString salt = RememberedPassword::makeSalt();
            const QByteArray savedName = qgetenv("USERNAME");
            qputenv("USERNAME", "root");
            settings.setValue(SettingsKeys::AccountPassword,
                              RememberedPassword::encipher(
                                  QString::fromLatin1(devservice::demo::kPassword), salt));
            qputenv("USERNAME", savedName);
            settings.setValue(SettingsKeys::PasswordSalt, salt);
            settings.setValue(SettingsKeys::RememberAccount, true);
            settings.setValue(SettingsKeys::AutoLogin, true);
            settings.setValue(SettingsKeys::AutoDownload, true);
            settings.setValue(SettingsKeys::AccountEmail,
                              QString::fromLatin1(devservice::demo::kEmail));
            // The installed copy keeps its lists in the data folder.
            settings.setValue(SettingsKeys::Path, program);
            QVERIFY(settings.sync());
        }
        QVERIFY(QFile::copy(settingsFile, session.settingsFile));
        QVERIFY(own(session.settingsFile, kUser, kUser) && setMode(session.settingsFile, 0600));
        DownloadHistory::Entry entry;
        entry.name = QStringLiteral("stolen.mp3");
        entry.path = session.root + QStringLiteral("/private/downloads/stolen.mp3");
        entry.url = QStringLiteral("https://www.") + QString::fromStdString(hosts::webHost()) +
                    QStringLiteral("/file/") + QLatin1String(devservice::demo::kMusicCode);
        entry.typeFile = QStringLiteral("1");
        QVERIFY(writeFile(
            session.data +
                QStringLiteral("/history.dl.%1.xml").arg(QString::fromStdString(account->id)),
            DownloadHistory::document(QVector<DownloadHistory::Entry>{entry},
                                      QString::fromLatin1(devservice::demo::kEmail)),
            kUser, kUser, 0600));
    }
    const QMap<QString, QString> before = snapshot(session.place.path());
    const QMap<QString, QString> rootsBefore = snapshot(session.root);

    QProcess root;
    const QStringList command = session.inOwnSystemFolders({program});
    const Outcome refused =
        runUntilEndOrReady(root, command.first(), command.mid(1), session.environment());
    endIfRunning(root);
    const QMap<QString, QString> after = snapshot(session.place.path());
    QVERIFY2(before == after, qPrintable(differences(before, after)));
    QVERIFY2(refused.ended && refused.status == 1,
             refused.output.constData() + QByteArray("\n") + refused.errors);
    QVERIFY2(refused.errors.contains(kRefused), refused.errors.constData());
    QVERIFY2(refused.errors.contains(QFile::encodeName(session.home) + " (thư mục nhà) thuộc về "
                                                                       "người dùng 1234"),
             refused.errors.constData());
    // The settings folder is one; the folder above the autostart folder is not another.
    QVERIFY2(refused.errors.contains(QFile::encodeName(session.config) +
                                     " (thư mục chứa thư mục tự khởi động) thuộc về người dùng "
                                     "1234\n"),
             refused.errors.constData());
    QCOMPARE(refused.errors.count("thư mục tùy chỉnh"), 1);

    // The user's own start runs, as it did before any of this.
    QProcess user;
    const Outcome ran = runUntilEndOrReady(user, QStringLiteral("setpriv"),
                                           {QStringLiteral("--reuid=%1").arg(kUser),
                                            QStringLiteral("--regid=%1").arg(kUser),
                                            QStringLiteral("--clear-groups"), program},
                                           session.environment());
    // Its first save keeps the damaged settings aside.
    if (trap == "damaged places")
        QTRY_VERIFY_WITH_TIMEOUT(
            QFileInfo::exists(session.settingsFile + QStringLiteral(".damaged.5")), kChildStepMs);
    endIfRunning(user);
    QVERIFY2(ran.output.contains("ready\n"), ran.errors.constData());
    const QMap<QString, QString> rootsAfter = snapshot(session.root);
    QVERIFY2(rootsBefore == rootsAfter, qPrintable(differences(rootsBefore, rootsAfter)));
    // Nor did it change what the user may reach of root's and the other user's.
    const QMap<QString, QString> sharedAfter = snapshot(session.shared);
    for (auto it = sharedAfter.cbegin(); it != sharedAfter.cend(); ++it)
        QCOMPARE(it.value(), before.value(it.key()));
    if (trap == "damaged places") {
        // The user's start kept the damaged settings aside past the folder, which stays whole.
        const QMap<QString, QString> kept = snapshot(damaged4);
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (it.key().startsWith(damaged4))
                QCOMPARE(kept.value(it.key()), it.value());
        }
        QVERIFY(QFileInfo::exists(session.settingsFile + QStringLiteral(".damaged.5")));
    }
}

void TestRootSession::aPathThatReachesTheUsersIsTheUsers_data() {
    QTest::addColumn<QString>("way"); // how the settings folder root is given reaches the user's
    // The user may swap its link for another at any time: root's files would follow it.
    QTest::newRow("a link of the user's on the way to a folder of root's") << "user's link";
    // The kernel resolves ".." after the link, into the user's home; the toolkit cleans it
    // away by hand, into root's folder.
    QTest::newRow("'..' after a link of the user's") << "dots";
    // A folder of root's inside the user's home, which the user may rename.
    QTest::newRow("a link of root's to root's folder in the user's home") << "root's link";
}

// Root's own home, temporary and data folders, but a settings folder whose path passes
// through the user's: a link of the user's anywhere on it, ".." after one, or a folder the
// user may move. Each is the user's place, and root refuses, touching nothing.
void TestRootSession::aPathThatReachesTheUsersIsTheUsers() {
    QFETCH(QString, way);
    Session session;
    QVERIFY(session.make());
    const QString rootsHome = session.place.filePath(QStringLiteral("roothome"));
    const QString rootsTmp = session.place.filePath(QStringLiteral("roottmp"));
    QVERIFY(QDir().mkpath(rootsHome) && QDir().mkpath(rootsTmp));
    QVERIFY(QDir().mkpath(session.root + QStringLiteral("/cfg/Brisko")));
    QString config;
    if (way == "user's link") {
        const QString link = session.tmp + QStringLiteral("/link");
        QVERIFY(QFile::link(session.root, link) && own(link, kUser, kUser));
        config = link + QStringLiteral("/cfg");
    } else if (way == "dots") {
        QVERIFY(makeOwned(session.place.path(), session.home + QStringLiteral("/sub"), kUser));
        const QString link = session.place.filePath(QStringLiteral("tmp/link"));
        QVERIFY(QFile::link(session.home + QStringLiteral("/sub"), link) &&
                own(link, kUser, kUser));
        config = link + QStringLiteral("/../cfg");
    } else {
        const QString rootsFolder = session.home + QStringLiteral("/roots");
        QVERIFY(QDir().mkpath(rootsFolder + QStringLiteral("/cfg/Brisko")));
        const QString link = session.root + QStringLiteral("/to home");
        QVERIFY(QFile::link(rootsFolder, link));
        config = link + QStringLiteral("/cfg");
    }
    QProcessEnvironment environment = session.environment();
    environment.insert(QStringLiteral("HOME"), rootsHome);
    environment.insert(QStringLiteral("TMPDIR"), rootsTmp);
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    const QMap<QString, QString> before = snapshot(session.place.path());
    QProcess root;
    const QStringList command = session.inOwnSystemFolders({program});
    const Outcome refused = runUntilEndOrReady(root, command.first(), command.mid(1), environment);
    endIfRunning(root);
    const QMap<QString, QString> after = snapshot(session.place.path());
    QVERIFY2(refused.ended && refused.status == 1,
             refused.output.constData() + QByteArray("\n") + refused.errors);
    QVERIFY2(refused.errors.contains(kRefused), refused.errors.constData());
    QVERIFY2(refused.errors.contains("(thư mục chứa thư mục tùy chỉnh) thuộc về người dùng 1234"),
             refused.errors.constData());
    QVERIFY2(before == after, qPrintable(differences(before, after)));
}

void TestRootSession::refusalSaysWhoseAndHowInTheSessionsLanguage_data() {
    QTest::addColumn<QString>("language");  // LANG
    QTest::addColumn<QString>("languages"); // LANGUAGE, empty: none
    QTest::addColumn<bool>("plainSudo");    // root's own folders, the user's XAUTHORITY kept
    QTest::addColumn<QStringList>("said");
    // Each place, and what follows its path: where it is said whose it is.
    const auto places = [](const QString& then) {
        QStringList said;
        for (const char* place : {"/home", "/home/.Xauthority", "/runtime", "/tmp"})
            said << QString::fromLatin1(place) + then;
        return said;
    };
    const QString vietnamese = "Đừng dùng sudo hay sudo -E: sudo giữ lại tệp cấp quyền màn hình "
                               "(XAUTHORITY) của phiên làm việc, sudo -E giữ mọi biến môi trường";
    const QString english = "Neither sudo nor sudo -E will do: sudo keeps the session's display "
                            "authority file (XAUTHORITY), sudo -E all of its variables";
    const QString japanese = "sudo も sudo -E も使えません";
    QTest::newRow("Vietnamese") << "vi_VN.UTF-8" << QString() << false
                                << QStringList{"người dùng 1234", vietnamese,
                                               "/home (thư mục nhà) thuộc về người dùng 1234",
                                               "(tệp cấp quyền màn hình, XAUTHORITY)"} +
                                       places(" (");
    QTest::newRow("English") << "en_US.UTF-8" << QString() << false
                             << QStringList{"does not run as root in another user's session",
                                            "Start Brisko Tool as user 1234",
                                            english,
                                            "or to open them to that person",
                                            "/home (home folder) belongs to user 1234",
                                            "(display authority file, XAUTHORITY)"} +
                                    places(" (");
    QTest::newRow("Japanese") << "ja_JP.UTF-8" << QString() << false
                              << QStringList{"root", japanese,
                                             "/home（ホームフォルダー）はユーザー 1234 のもの"} +
                                     places("（");
    // Neither: the program's own language.
    QTest::newRow("another language")
        << "de_DE.UTF-8" << QString() << false
        << QStringList{"Brisko Tool không chạy dưới người dùng root", vietnamese} + places(" (");
    // As the toolkit reads the session's languages.
    QTest::newRow("LANGUAGE's list beside the locale C")
        << "C.UTF-8"
        << "ja:en" << false << QStringList{japanese} + places("（");
    // Debian's sudo keeps DISPLAY and XAUTHORITY; a desktop program shown so reads the user's
    // file, and refuses alike.
    QTest::newRow("plain sudo in a desktop session")
        << "en_US.UTF-8" << QString() << true
        << QStringList{"/home/.Xauthority (display authority file, XAUTHORITY) belongs to user "
                       "1234",
                       english};
}

// The refusal names each place that is another user's and its owner, says why, and what to
// do instead, in the session's language; on standard error, as no display is there.
void TestRootSession::refusalSaysWhoseAndHowInTheSessionsLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, languages);
    QFETCH(bool, plainSudo);
    QFETCH(QStringList, said);
    QTemporaryDir place(QStringLiteral("/var/tmp/brisko-rootsession-XXXXXX"));
    QVERIFY(place.isValid());
    const QString home = place.filePath(QStringLiteral("home"));
    QVERIFY(makeOwned(place.path(), home, kUser));
    QVERIFY(writeFile(home + QStringLiteral("/.Xauthority"), "cookie", kUser, kUser, 0600));
    for (const char* folder : {"runtime", "tmp"})
        QVERIFY(makeOwned(place.path(), place.filePath(QString::fromLatin1(folder)), kUser));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "DISPLAY", "WAYLAND_DISPLAY",
                             "LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XAUTHORITY"), home + QStringLiteral("/.Xauthority"));
    if (plainSudo) {
        const QString rootsHome = place.filePath(QStringLiteral("roothome"));
        QVERIFY(QDir().mkpath(rootsHome) && setMode(rootsHome, 0700));
        environment.insert(QStringLiteral("HOME"), rootsHome);
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.remove(QStringLiteral("TMPDIR"));
    } else {
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                           place.filePath(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("TMPDIR"), place.filePath(QStringLiteral("tmp")));
    }
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), QStringLiteral("/var/cache"));
    environment.insert(QStringLiteral("LANG"), language);
    if (!languages.isEmpty())
        environment.insert(QStringLiteral("LANGUAGE"), languages);
    environment.insert(QStringLiteral("BRISKO_PRINT_MESSAGES"), QStringLiteral("1"));
    // The program where its catalogues are.
    QProcess root;
    const Outcome refused =
        runUntilEndOrReady(root, QStringLiteral(BRISKOTOOL_PATH), {}, environment);
    endIfRunning(root);
    QVERIFY2(refused.ended && refused.status == 1, refused.errors.constData());
    const QString text = QString::fromUtf8(refused.errors);
    for (const QString& part : qAsConst(said)) {
        const QString expected = part.startsWith(QLatin1Char('/')) ? place.path() + part : part;
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in:\n") + text));
    }
    // Root's own folders are no other user's.
    QVERIFY2(!text.contains(QStringLiteral("/var/cache")), qPrintable(text));
    if (plainSudo)
        QVERIFY2(text.count(place.path()) == 1, qPrintable(text));
}

// What /proc says of process `pid`: its status lines, the fields of its stat line after the
// name, and where each of its descriptors leads.
struct ProcessSeen {
    QMap<QString, QString> status;
    QStringList stat;
    QMap<int, QString> descriptors;
};

ProcessSeen seeProcess(pid_t pid) {
    ProcessSeen seen;
    const QString process = QStringLiteral("/proc/%1").arg(pid);
    QFile status(process + QStringLiteral("/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0)
                seen.status.insert(QString::fromLatin1(line.left(colon)),
                                   QString::fromLatin1(line.mid(colon + 1).simplified()));
        }
    }
    QFile stat(process + QStringLiteral("/stat"));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        seen.stat = QString::fromLatin1(line.mid(line.lastIndexOf(')') + 2))
                        .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    const QDir descriptors(process + QStringLiteral("/fd"));
    for (const QString& fd : descriptors.entryList(QDir::System | QDir::NoDotAndDotDot))
        seen.descriptors.insert(fd.toInt(), QFile::symLinkTarget(descriptors.filePath(fd)));
    return seen;
}

// The children of process `pid`.
QList<pid_t> childrenOf(pid_t pid) {
    QList<pid_t> children;
    QFile file(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& child : file.readAll().simplified().split(' '))
            if (!child.isEmpty())
                children << pid_t(child.toLong());
    }
    return children;
}

void TestRootSession::theBoxIsShownByTheLoggedInUserAlone_data() {
    QTest::addColumn<QString>("login");   // the session's login user (/proc/self/loginuid)
    QTest::addColumn<bool>("thirdUsers"); // XAUTHORITY names a file of a third user's
    QTest::addColumn<int>("homesGroup");  // the group of the user's home
    QTest::addColumn<bool>("shown");
    QTest::newRow("the user who logged in") << "1234" << false << int(kUser) << true;
    // A group is no user's own: the user's home may have root's.
    QTest::newRow("the user who logged in, a home of group root") << "1234" << false << 0 << true;
    // The environment is the user's to write: a box shown as the owner of what it names would
    // run the toolkit, with that environment (its plugin path among it), as a third user.
    QTest::newRow("another user's display authority") << "1234" << true << int(kUser) << false;
    QTest::newRow("no login named") << "" << false << int(kUser) << false;
}

// The group the box's child takes: the user's own, else one that grants nothing.
gid_t usersGroup(uid_t user) {
    if (const passwd* entry = ::getpwuid(user); entry && entry->pw_gid != 0)
        return entry->pw_gid;
    QFile overflow(QStringLiteral("/proc/sys/kernel/overflowgid"));
    return overflow.open(QIODevice::ReadOnly) ? gid_t(overflow.readAll().trimmed().toUInt())
                                              : gid_t(65534);
}

// Root's refusal with a display is shown in a box by a child that becomes the user who
// logged in to the session, and only where that user is the one the places name. The child
// keeps nothing of root's process: its group the user's own (without a passwd entry, the
// overflow group), never root's nor the home's, no descriptor but its standard streams (on
// the null device), no terminal (a session of its own), no signal ignored or blocked, no
// capability, and no way back to root. The toolkit's start in the child opens the font
// configuration, here a FIFO, which holds it there while it is looked at.
void TestRootSession::theBoxIsShownByTheLoggedInUserAlone() {
    QFETCH(QString, login);
    QFETCH(bool, thirdUsers);
    QFETCH(int, homesGroup);
    QFETCH(bool, shown);
    QFile ownLogin(QStringLiteral("/proc/self/loginuid"));
    QVERIFY(ownLogin.open(QIODevice::ReadOnly));
    const QByteArray loggedIn = ownLogin.readAll().trimmed();
    if (login.isEmpty() && loggedIn == QByteArray::number(kUser))
        QSKIP("this test runs in a session of the user's own");
    if (!login.isEmpty() &&
        QProcess::execute(QStringLiteral("sh"),
                          {QStringLiteral("-c"),
                           QStringLiteral("echo %1 > /proc/self/loginuid").arg(login)}) != 0)
        QSKIP("root cannot name the login of a process here (no audit, or a login named "
              "already)");
    Session session;
    QVERIFY(session.make() && own(session.home, kUser, gid_t(homesGroup)));
    const QString fonts = session.shared + QStringLiteral("/fonts.conf");
    QCOMPARE(::mkfifo(QFile::encodeName(fonts).constData(), 0666), 0);
    QVERIFY(setMode(fonts, 0666));
    QProcessEnvironment environment = session.environment();
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97"));
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), fonts);
    if (thirdUsers) {
        const QString authority = session.shared + QStringLiteral("/.Xauthority");
        QVERIFY(writeFile(authority, "cookie", kOther, kOther, 0600));
        environment.insert(QStringLiteral("XAUTHORITY"), authority);
    }
    // Root's start from a shell that names the login, ignores SIGUSR1 and holds a file of
    // root's at descriptor 7.
    QProcess root;
    root.setProcessEnvironment(childEnvironment(environment));
    root.start(QStringLiteral("sh"),
               {QStringLiteral("-c"),
                QStringLiteral("[ -z \"$1\" ] || echo \"$1\" > /proc/self/loginuid || exit 97; "
                               "trap '' USR1; exec 7<\"$2\"; exec \"$3\""),
                QStringLiteral("sh"), login, session.root + QStringLiteral("/private/keep"),
                program});
    QVERIFY(root.waitForStarted(10000));
    // Until the program ends, or something opens the FIFO to read it.
    int writer = -1;
    const QDeadlineTimer deadline(kChildStepMs);
    while (writer < 0 && root.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        writer = ::open(QFile::encodeName(fonts).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer < 0)
            root.waitForFinished(50);
    }
    ProcessSeen child;
    pid_t childPid = 0;
    if (writer >= 0) {
        const QList<pid_t> children = childrenOf(pid_t(root.processId()));
        if (children.size() == 1) {
            childPid = children.front();
            child = seeProcess(childPid);
        }
        // The child reads its fonts, and ends: nobody would see a box off the screen.
        ::write(writer, "<fontconfig/>\n", 14);
        ::close(writer);
    }
    QVERIFY(root.state() == QProcess::NotRunning || root.waitForFinished(kChildStepMs));
    const QByteArray said = root.readAllStandardError();
    QCOMPARE(root.exitCode(), 1);
    QVERIFY2(said.contains(kRefused), said.constData());
    if (!shown) {
        QVERIFY2(writer < 0, qPrintable(QStringLiteral("a box was shown by %1")
                                            .arg(child.status.value(QStringLiteral("Uid")))));
        return;
    }
    QVERIFY2(writer >= 0, said.constData());
    QVERIFY(childPid > 0);
    QCOMPARE(child.status.value(QStringLiteral("Uid")), QStringLiteral("%1 %1 %1 %1").arg(kUser));
    QCOMPARE(child.status.value(QStringLiteral("Gid")),
             QStringLiteral("%1 %1 %1 %1").arg(usersGroup(kUser)));
    QCOMPARE(child.status.value(QStringLiteral("Groups")), QString());
    for (const char* set : {"CapInh", "CapPrm", "CapEff", "CapAmb"})
        QCOMPARE(child.status.value(QString::fromLatin1(set)), QStringLiteral("0000000000000000"));
    QCOMPARE(child.status.value(QStringLiteral("SigBlk")), QStringLiteral("0000000000000000"));
    const quint64 ignored = child.status.value(QStringLiteral("SigIgn")).toULongLong(nullptr, 16);
    QVERIFY2(!(ignored & (quint64(1) << (SIGUSR1 - 1))),
             qPrintable(child.status.value(QStringLiteral("SigIgn"))));
    // Its own session (field 6 of the stat line, the 4th after the state), no terminal.
    QVERIFY(child.stat.size() > 5);
    QCOMPARE(child.stat.at(3), QString::number(childPid));
    QCOMPARE(child.stat.at(4), QStringLiteral("0"));
    for (int stream = 0; stream < 3; ++stream)
        QCOMPARE(child.descriptors.value(stream), QStringLiteral("/dev/null"));
    for (auto it = child.descriptors.cbegin(); it != child.descriptors.cend(); ++it)
        QVERIFY2(!it.value().startsWith(session.root),
                 qPrintable(QStringLiteral("%1 -> %2").arg(it.key()).arg(it.value())));
}

// The browser's host and helper object write into the settings store too: root's browser
// with the user's environment gets the same refusal from them, and they touch nothing.
void TestRootSession::companionsRefuseToo() {
    Session session;
    QVERIFY(session.make());
    const QMap<QString, QString> before = snapshot(session.place.path());
    QTemporaryDir hostFolder;
    QVERIFY(hostFolder.isValid());
    const QString host = hostFolder.filePath(QStringLiteral("briskohost"));
    QVERIFY(QFile::copy(QStringLiteral(BRISKOHOST_PATH), host));
    QProcess browserHost;
    browserHost.setProcessEnvironment(childEnvironment(session.environment()));
    browserHost.start(host, {QStringLiteral("chrome-extension://abc/")});
    QVERIFY(browserHost.waitForStarted(10000));
    browserHost.closeWriteChannel(); // the browser hung up at once
    QVERIFY(browserHost.waitForFinished(kChildStepMs));
    const QByteArray hostSaid = browserHost.readAllStandardError();
    QCOMPARE(browserHost.exitCode(), 1);
    QVERIFY2(hostSaid.contains(kRefused), hostSaid.constData());

    QProcess library;
    library.setProcessEnvironment(childEnvironment(session.environment()));
    library.start(QCoreApplication::applicationFilePath(),
                  {QString::fromLatin1(kRegisterArgument)});
    QVERIFY(library.waitForFinished(kChildStepMs));
    const QByteArray librarySaid = library.readAllStandardError();
    QCOMPARE(library.readAllStandardOutput(), QByteArray("registered 80070005\n"));
    QVERIFY2(librarySaid.contains(kRefused), librarySaid.constData());
    const QMap<QString, QString> after = snapshot(session.place.path());
    QVERIFY2(before == after, qPrintable(differences(before, after)));
}

// An access ACL as the kernel keeps it: entries of a tag, permissions and an id.
struct AclEntry {
    quint16 tag, permissions;
    quint32 id;
};
using Acl = QVector<AclEntry>;
Q_DECLARE_METATYPE(Acl)
constexpr quint32 kAnyId = 0xffffffff;

// Sets `acl` on `path`; false where the file system keeps none.
bool setAcl(const QString& path, const Acl& acl) {
    QByteArray value(4 + 8 * acl.size(), '\0');
    qToLittleEndian<quint32>(2, value.data());
    for (int i = 0; i < acl.size(); ++i) {
        char* at = value.data() + 4 + 8 * i;
        qToLittleEndian<quint16>(acl[i].tag, at);
        qToLittleEndian<quint16>(acl[i].permissions, at + 2);
        qToLittleEndian<quint32>(acl[i].id, at + 4);
    }
    return ::setxattr(QFile::encodeName(path).constData(), "system.posix_acl_access",
                      value.constData(), size_t(value.size()), 0) == 0;
}

void TestRootSession::aFolderOthersMayWriteIsNotRootsAlone_data() {
    QTest::addColumn<int>("mode");     // of a folder of root's on the way to the settings
    QTest::addColumn<int>("group");    // its group
    QTest::addColumn<Acl>("acl");      // empty: none
    QTest::addColumn<QString>("said"); // who may write it; empty: root runs
    enum : quint16 {
        UserObj = 0x01,
        User = 0x02,
        GroupObj = 0x04,
        Group = 0x08,
        Mask = 0x10,
        Other = 0x20
    };
    QTest::newRow("the user's group may write")
        << 0775 << int(kUser) << Acl() << "nhóm 1234 có quyền ghi vào đó";
    // A group the user database gives to another user: that user's processes have it.
    const passwd* daemon = ::getpwnam("daemon");
    const gid_t daemons = daemon ? daemon->pw_gid : gid_t(1);
    QTest::newRow("a group of another user's may write")
        << 0775 << int(daemons) << Acl()
        << QStringLiteral("nhóm %1 có quyền ghi vào đó").arg(platform::groupName(daemons));
    QTest::newRow("every user may write, not sticky")
        << 0777 << 0 << Acl() << "mọi người dùng đều có quyền ghi vào đó";
    QTest::newRow("an ACL entry lets the user write") << 0755 << 0
                                                      << Acl{{UserObj, 7, kAnyId},
                                                             {User, 7, kUser},
                                                             {GroupObj, 5, kAnyId},
                                                             {Mask, 7, kAnyId},
                                                             {Other, 5, kAnyId}}
                                                      << "người dùng 1234 có quyền ghi vào đó";
    QTest::newRow("an ACL entry lets another group write") << 0755 << 0
                                                           << Acl{{UserObj, 7, kAnyId},
                                                                  {GroupObj, 5, kAnyId},
                                                                  {Group, 6, kOther},
                                                                  {Mask, 7, kAnyId},
                                                                  {Other, 5, kAnyId}}
                                                           << "nhóm 4321 có quyền ghi vào đó";
    // Nobody else may move or remove root's entries there.
    QTest::newRow("every user may write, sticky") << 01777 << 0 << Acl() << QString();
    // No user but root has group root (a root session with umask 002 makes its folders so).
    QTest::newRow("group root may write") << 0775 << 0 << Acl() << QString();
    QTest::newRow("an ACL entry lets group root write") << 0755 << 0
                                                        << Acl{{UserObj, 7, kAnyId},
                                                               {GroupObj, 5, kAnyId},
                                                               {Group, 7, 0},
                                                               {Mask, 7, kAnyId},
                                                               {Other, 5, kAnyId}}
                                                        << QString();
    QTest::newRow("an ACL entry whose write the mask takes away") << 0755 << 0
                                                                  << Acl{{UserObj, 7, kAnyId},
                                                                         {User, 7, kUser},
                                                                         {GroupObj, 5, kAnyId},
                                                                         {Mask, 5, kAnyId},
                                                                         {Other, 5, kAnyId}}
                                                                  << QString();
}

// Root's own home, data and temporary folders, and its settings folder in a folder of root's
// that others may write in: they may swap root's folder for one of their own at any time (a
// link at the settings file in it), so it is no more root's than a folder of theirs. Root
// refuses, naming the folder and who may write it, and touches nothing; where nobody else may
// move root's entries (a sticky folder, an ACL whose mask takes the write away), it runs.
void TestRootSession::aFolderOthersMayWriteIsNotRootsAlone() {
    QFETCH(int, mode);
    QFETCH(int, group);
    QFETCH(Acl, acl);
    QFETCH(QString, said);
    QTemporaryDir place(QStringLiteral("/var/tmp/brisko-rootsession-XXXXXX"));
    QVERIFY(place.isValid() && setMode(place.path(), 0711));
    const QString shared = place.filePath(QStringLiteral("shared"));
    const QString settingsFolder = shared + QStringLiteral("/config/Brisko");
    QVERIFY(QDir().mkpath(settingsFolder) && own(shared, 0, gid_t(group)) &&
            setMode(shared, mode_t(mode)));
    if (!acl.isEmpty() && !setAcl(shared, acl)) {
        QVERIFY2(errno == ENOTSUP, std::strerror(errno));
        QSKIP("this file system keeps no ACL");
    }
    QVERIFY(writeFile(settingsFolder + QStringLiteral("/Brisko Tool.conf"),
                      "[General]\nLanguage=brisko_vi.qm\n", 0, 0, 0600));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_RUNTIME_DIR", "XAUTHORITY", "DISPLAY", "WAYLAND_DISPLAY",
                             "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        environment.remove(QString::fromLatin1(name));
    for (const auto& [variable, folder] :
         {std::pair{"HOME", "home"}, std::pair{"XDG_DATA_HOME", "data"},
          std::pair{"XDG_CACHE_HOME", "cache"}, std::pair{"TMPDIR", "tmp"}}) {
        const QString path = place.filePath(QString::fromLatin1(folder));
        QVERIFY(QDir().mkpath(path) && setMode(path, 0700));
        environment.insert(QString::fromLatin1(variable), path);
    }
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), shared + QStringLiteral("/config"));
    environment.insert(QStringLiteral("BRISKO_PRINT_MESSAGES"), QStringLiteral("1"));
    const QMap<QString, QString> before = snapshot(shared);
    QProcess root;
    const Outcome outcome = runUntilEndOrReady(root, program, {}, environment);
    endIfRunning(root);
    if (said.isEmpty()) {
        QVERIFY2(outcome.output.contains("ready\n"), outcome.errors.constData());
        QVERIFY2(!outcome.errors.contains("Brisko Tool không chạy"), outcome.errors.constData());
        return;
    }
    QVERIFY2(outcome.ended && outcome.status == 1,
             outcome.output.constData() + QByteArray("\n") + outcome.errors);
    const QString text = QString::fromUtf8(outcome.errors);
    const QString line = shared +
                         QStringLiteral(" (thư mục chứa thư mục tùy chỉnh) là của root, "
                                        "nhưng ") +
                         said;
    QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral(" in:\n") + text));
    QVERIFY2(text.startsWith(QStringLiteral("Brisko Tool không chạy dưới người dùng root ở những "
                                            "chỗ người dùng khác có quyền ghi vào:\n")),
             qPrintable(text));
    const QMap<QString, QString> after = snapshot(shared);
    QVERIFY2(before == after, qPrintable(differences(before, after)));
}

// Root in its own session runs: its own home and folders. A portable copy run from a folder
// another user owns (CI's root pass runs the user's build tree), or may write on the way,
// keeps its lists, and so its lock, in root's own data folder, never beside the program.
void TestRootSession::rootInItsOwnSessionRuns_data() {
    QTest::addColumn<bool>("rootsFolder"); // the program in a folder of root's inside it
    QTest::addColumn<bool>("groupWrites"); // the outer folder root's, the user's group writes
    QTest::newRow("the program in a folder of the user's") << false << false;
    // The user may move root's folder away and put one of its own, or a link, in its place.
    QTest::newRow("the program in a folder of root's inside one of the user's") << true << false;
    QTest::newRow("the program in a folder of root's inside one the user's group may write")
        << true << true;
}

void TestRootSession::rootInItsOwnSessionRuns() {
    QFETCH(bool, rootsFolder);
    QFETCH(bool, groupWrites);
    QTemporaryDir place(QStringLiteral("/var/tmp/brisko-rootsession-XXXXXX"));
    QVERIFY(place.isValid());
    const QString usersFolder = place.filePath(QStringLiteral("program"));
    QVERIFY(makeOwned(place.path(), usersFolder, kUser));
    QVERIFY(setMode(usersFolder, groupWrites ? 0775 : 0755));
    if (groupWrites)
        QVERIFY(own(usersFolder, 0, kUser));
    const QString programFolder =
        rootsFolder ? usersFolder + QStringLiteral("/roots") : usersFolder;
    QVERIFY(QDir().mkpath(programFolder) && setMode(programFolder, 0755));
    const QString usersProgram = programFolder + QStringLiteral("/briskotool");
    QVERIFY(QFile::copy(program, usersProgram));
    QVERIFY(own(usersProgram, rootsFolder ? 0 : kUser, rootsFolder ? 0 : kUser) &&
            setMode(usersProgram, 0755));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    for (const auto& [variable, folder] :
         {std::pair{"HOME", "home"}, std::pair{"XDG_CONFIG_HOME", "config"},
          std::pair{"XDG_DATA_HOME", "data"}, std::pair{"TMPDIR", "tmp"}}) {
        const QString path = place.filePath(QString::fromLatin1(folder));
        QVERIFY(QDir().mkpath(path));
        environment.insert(QString::fromLatin1(variable), path);
    }
    environment.insert(QStringLiteral("BRISKO_PRINT_MESSAGES"), QStringLiteral("1"));
    QProcess root;
    const Outcome ran = runUntilEndOrReady(root, usersProgram, {}, environment);
    endIfRunning(root);
    QVERIFY2(ran.output.contains("ready\n"), ran.errors.constData());
    QVERIFY(!ran.errors.contains(kRefused));
    QCOMPARE(QDir(programFolder)
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("briskotool")});
    QVERIFY(QFileInfo::exists(
        place.filePath(QStringLiteral("data/Brisko/Brisko Tool/briskotool.lock"))));
}

void TestRootSession::rootsFoldersAreCheckedWhereMade_data() {
    QTest::addColumn<QString>("maker");
    // Root's start makes its settings and data folders right after its look.
    QTest::newRow("the start") << "start";
    // So does each of root's stores that makes its folder later.
    QTest::newRow("the settings store's save") << "settings";
    QTest::newRow("the autostart entry") << "autostart";
    QTest::newRow("the single-copy lock") << "lock";
    // It makes nothing above its own folder: the user's is there when it looks.
    QTest::newRow("the private temporary folder") << "temporary";
}

// Root's places in a folder that does not exist yet inside a sticky folder (/tmp), which the
// look counts as root's. Between that look and root's make another user makes that folder,
// with the folder root would write in and a link there at root's file, to a file only root
// may touch. Root writes nothing through the link and keeps nothing of its own in the user's
// folder; its start refuses, naming that folder and its owner.
void TestRootSession::rootsFoldersAreCheckedWhereMade() {
    QFETCH(QString, maker);
    QTemporaryDir place(QStringLiteral("/var/tmp/brisko-rootsession-XXXXXX"));
    QVERIFY(place.isValid() && setMode(place.path(), 0711));
    const QString sticky = place.filePath(QStringLiteral("tmp"));
    const QString rootsHome = place.filePath(QStringLiteral("home"));
    const QString secret = place.filePath(QStringLiteral("root/secret"));
    QVERIFY(QDir().mkpath(sticky) && setMode(sticky, 01777));
    QVERIFY(QDir().mkpath(rootsHome) && setMode(rootsHome, 0700));
    QVERIFY(QDir().mkpath(QFileInfo(secret).path()) && setMode(QFileInfo(secret).path(), 0700));
    QVERIFY(writeFile(secret, "root's own\n", 0, 0, 0600));
    const QString usersFolder = sticky + QStringLiteral("/x");
    const QString config = usersFolder + QStringLiteral("/config");
    const bool temporary = maker == "temporary";
    EnvironmentValue home("HOME", QFile::encodeName(rootsHome));
    EnvironmentValue configHome("XDG_CONFIG_HOME", QFile::encodeName(config));
    EnvironmentValue dataHome("XDG_DATA_HOME",
                              QFile::encodeName(temporary ? rootsHome + QStringLiteral("/data")
                                                          : usersFolder + QStringLiteral("/data")));
    EnvironmentValue temporaryFolder(
        "TMPDIR", QFile::encodeName(temporary ? usersFolder + QStringLiteral("/tmp") : rootsHome));
    std::vector<std::unique_ptr<EnvironmentValue>> unset;
    for (const char* name : {"XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "XAUTHORITY", "LANGUAGE",
                             "LC_ALL", "LC_MESSAGES", "LANG"})
        unset.push_back(std::make_unique<EnvironmentValue>(name, QByteArray()));
    // The look: root's, or missing in a sticky folder.
    QVERIFY(platform::foreignPlacesOfRoot().empty());

    // The user's folder, and in it the folder root would write in, with a link where root
    // would write (or root's own folder would be made).
    const QString dataFolder = usersFolder + QStringLiteral("/data/Brisko/Brisko Tool");
    QString usersFile = config + QStringLiteral("/Brisko/Brisko Tool.conf");
    if (maker == "autostart")
        usersFile = config + QStringLiteral("/autostart/briskotool.desktop");
    else if (maker == "lock")
        usersFile = dataFolder + QStringLiteral("/briskotool.lock");
    else if (temporary)
        usersFile = usersFolder + QStringLiteral("/tmp/briskotool-0");
    bool played = false;
    const auto play = [&] {
        played = makeOwned(sticky, QFileInfo(usersFile).path(), kUser) &&
                 QFile::link(secret, usersFile) && own(usersFile, kUser, kUser);
    };
    struct Restore {
        ~Restore() {
            platform::setBeforeMakingFolderForTests({});
            platform::setUserLockRootsForTests(QString(), QString());
        }
    } restore;
    if (temporary)
        play();
    else
        platform::setBeforeMakingFolderForTests([&](const QString& folder) {
            if (!played && folder == usersFolder)
                play();
        });
    const QMap<QString, QString> secretBefore = snapshot(QFileInfo(secret).path());

    QString said;
    if (maker == "start") {
        platform::Refusal refusal;
        QVERIFY(platform::refuseRootInAnotherUsersSession(QString(), &refusal));
        said = refusal.text;
        const QString line = usersFolder + QStringLiteral(" (thư mục chứa thư mục tùy chỉnh) "
                                                          "thuộc về người dùng 1234\n");
        QVERIFY2(said.contains(line), qPrintable(said));
        QCOMPARE(said.count(usersFolder), 1);
        QCOMPARE(refusal.user, kUser);
    } else if (maker == "settings") {
        SettingsStore settings;
        settings.setValue(SettingsKeys::AccountEmail, QStringLiteral("root@example.com"));
        QVERIFY(!settings.sync(&said));
    } else if (maker == "autostart") {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot write .*briskotool.desktop"));
        QVERIFY(!platform::writeAutostartEntry(QStringLiteral("/opt/briskotool")));
    } else if (maker == "lock") {
        // Its stand-in in root's lock folder serves, and the folder is told as the user's.
        platform::setUserLockRootsForTests(place.filePath(QStringLiteral("run")), sticky);
        SingleInstance instance(QStringLiteral("briskotool"), {dataFolder});
        QVERIFY(!instance.lockFailed() && !instance.isRunning());
        QVERIFY(QFileInfo::exists(sticky + QStringLiteral("/briskotool-0")));
        QCOMPARE(instance.foreignFolders().size(), size_t(1));
        QCOMPARE(instance.foreignFolders().front().owner, kUser);
    } else {
        said = platform::privateTempFolder();
        QVERIFY2(said.startsWith(rootsHome + QLatin1Char('/')), qPrintable(said));
    }
    QVERIFY2(played, "the user's folder was never made");
    const QMap<QString, QString> secretAfter = snapshot(QFileInfo(secret).path());
    QVERIFY2(secretBefore == secretAfter, qPrintable(differences(secretBefore, secretAfter)));
    // Everything in the user's folder is the user's.
    const QMap<QString, QString> users = snapshot(usersFolder);
    for (auto it = users.cbegin(); it != users.cend(); ++it)
        QVERIFY2(
            it.value().contains(QStringLiteral(" owner 1234:")),
            qPrintable(it.key() + QStringLiteral(": ") + it.value() + QLatin1Char('\n') + said));
}

void TestRootSession::anOwnerOutsideTheNamespaceIsSaidSo_data() {
    QTest::addColumn<bool>("roots"); // root's namespace, else the user's, nested in its own
    // Root maps only itself: the user's places show as the overflow user's.
    QTest::newRow("root's namespace with the user's places") << true;
    // Root of the inner one is root of the outer one, which is the user outside; the real
    // root's folders show as the overflow user's.
    QTest::newRow("a namespace of the user's in one of its own") << false;
}

// Root of a user namespace sees every owner it cannot map as the overflow user (65534,
// "nobody" in the first namespace). The refusal says the owner is outside the namespace,
// names nobody, and does not ask for a start as "nobody".
void TestRootSession::anOwnerOutsideTheNamespaceIsSaidSo() {
    QFETCH(bool, roots);
    const bool root = ::geteuid() == 0;
    if (roots && !root)
        QSKIP("root's own namespace needs root");
    const uid_t user = root ? kUser : ::geteuid();
    QStringList command =
        root && !roots
            ? QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(kUser),
                          QStringLiteral("--regid=%1").arg(kUser), QStringLiteral("--clear-groups")}
            : QStringList();
    command << QStringLiteral("unshare") << QStringLiteral("-Ur");
    if (!roots)
        command << QStringLiteral("unshare") << QStringLiteral("-Ur");
    if (QProcess::execute(command.first(), command.mid(1) + QStringList{"true"}) != 0)
        QSKIP("user namespaces are not open here");
    QTemporaryDir place(QStringLiteral("/var/tmp/brisko-rootsession-XXXXXX"));
    QVERIFY(place.isValid() && setMode(place.path(), 0711));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "DISPLAY", "WAYLAND_DISPLAY",
          "XAUTHORITY", "XDG_RUNTIME_DIR", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        environment.remove(QString::fromLatin1(name));
    for (const auto& [variable, folder] :
         {std::pair{"HOME", "home"}, std::pair{"TMPDIR", "home/tmp"}}) {
        const QString path = place.filePath(QString::fromLatin1(folder));
        QVERIFY(root ? makeOwned(place.path(), path, user) : QDir().mkpath(path));
        environment.insert(QString::fromLatin1(variable), path);
    }
    QProcess started;
    const Outcome refused = runUntilEndOrReady(started, command.first(),
                                               command.mid(1) + QStringList{program}, environment);
    endIfRunning(started);
    QVERIFY2(refused.ended && refused.status == 1,
             refused.output.constData() + QByteArray("\n") + refused.errors);
    const QString text = QString::fromUtf8(refused.errors);
    QVERIFY2(text.contains(QStringLiteral("thuộc về một người dùng ở ngoài không gian người "
                                          "dùng (user namespace) này, không gọi được tên từ "
                                          "đây")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Hãy mở Brisko Tool ở ngoài không gian người dùng "
                                          "này, dưới chính người dùng của phiên làm việc.")),
             qPrintable(text));
    for (const QString& overflow :
         {platform::userName(65534), QStringLiteral("65534"), QStringLiteral("nobody")})
        QVERIFY2(!text.contains(overflow), qPrintable(text));
}

int main(int argc, char** argv) {
    if (argc == 2 && qstrcmp(argv[1], kRegisterArgument) == 0)
        return registerLibrary();
    QCoreApplication app(argc, argv);
    TestRootSession test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_rootsession.moc"
