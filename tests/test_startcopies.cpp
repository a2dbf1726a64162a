// Start-up as copies of the real program live it: a later start hands its command line to
// the running copy; what a copy that is gone left behind, a copy that ends, one that takes
// no message, another user's copy and what stands at the lock's path do to a start; and
// what a start that does not run leaves alone.
#include "platform/settingsstore.h"
#include "platform/singleinstance.h"
#include "platform/userfolders.h"
#include "platform/usertext.h"
#include "tests/support/btrfsmount.h"
#include "tests/support/childenvironment.h"
#include "tests/support/childsays.h"
#include "tests/support/devservicefixture.h"
#include "tests/support/notafile.h"
#include "tests/support/olderlistener.h"
#include "tests/support/passedonholder.h"
#include "tests/support/plainholder.h"
#include "tests/support/processhandle.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocalServer>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The lock of briskotool's running copy, in its data folder.
QString programLock() {
    return QProcessEnvironment::systemEnvironment().value(QStringLiteral("XDG_DATA_HOME")) +
           QStringLiteral("/Brisko/Brisko Tool/briskotool.lock");
}

// The running copy's lock, cleared of what an earlier case left there.
QString clearedLock() {
    const QString lock = programLock();
    QFile::remove(lock);
    QDir(lock).removeRecursively();
    QDir().mkpath(QFileInfo(lock).absolutePath());
    return lock;
}

// Whether some open file holds the lock (flock) of the file at `path`.
bool isHeld(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const bool held = ::flock(file.handle(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    return held;
}

constexpr uid_t kUser = 1234; // the user whose session root's starts find

// A session of that user's in `place`: home, settings, data and temporary folders, all the
// user's, no runtime folder; copies say what they receive.
QProcessEnvironment usersEnvironment(const QString& place) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [variable, folder] :
         {std::pair{"HOME", "home"}, std::pair{"XDG_CONFIG_HOME", "config"},
          std::pair{"XDG_DATA_HOME", "data"}, std::pair{"TMPDIR", "tmp"}}) {
        const QString path = QDir(place).filePath(QString::fromLatin1(folder));
        QDir().mkpath(path);
        ::chown(QFile::encodeName(path).constData(), kUser, kUser);
        environment.insert(QString::fromLatin1(variable), path);
    }
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("BRISKO_PRINT_MESSAGES"), QStringLiteral("1"));
    return environment;
}

// Everything under `folder`, as lstat sees it. Under ThreadSanitizer, whose runtime makes
// and removes a file of its own in TMPDIR before main, a folder's time of change is left out:
// what is in it still counts.
QStringList everythingIn(const QString& folder) {
#ifdef __SANITIZE_THREAD__
    constexpr bool folderTimes = false;
#else
    constexpr bool folderTimes = true;
#endif
    QStringList seen;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {};
        ::lstat(QFile::encodeName(path).constData(), &info);
        seen << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(path)
                    .arg(info.st_ino)
                    .arg(info.st_uid)
                    .arg(info.st_mode, 0, 8)
                    .arg(folderTimes || !S_ISDIR(info.st_mode) ? info.st_mtim.tv_nsec : 0);
    }
    seen.sort();
    return seen;
}

// A start of root's with the user's environment `environment`, whose folders are in
// `place`: why it was no refusal that left everything there as it was; empty when it was.
QString rootsStartRefusal(const QString& program, const QString& place,
                          const QProcessEnvironment& environment) {
    const QStringList before = everythingIn(place);
    QProcess root;
    root.setProcessEnvironment(childEnvironment(environment));
    root.start(program, QStringList());
    QByteArray output, errors;
    // Until it has ended, or runs.
    waitUntilChild(root, [&] {
        output += root.readAllStandardOutput();
        errors += root.readAllStandardError();
        return output.contains("ready\n");
    });
    const bool ended = root.state() == QProcess::NotRunning;
    if (!ended)
        root.kill();
    root.waitForFinished(10000);
    errors += root.readAllStandardError();
    if (!ended || root.exitStatus() != QProcess::NormalExit || root.exitCode() != 1 ||
        !errors.contains("Brisko Tool không chạy dưới người dùng root"))
        return QStringLiteral("root's start ran: ") + QString::fromUtf8(errors);
    const QStringList after = everythingIn(place);
    if (after != before)
        return QStringLiteral("root's start changed the user's folders:\n") +
               after.join(QLatin1Char('\n'));
    return QString();
}

// A copy of root's of an older version that a start with the user's environment left
// running, as this process (root's) plays it: it holds a lock file in the user's folder and
// listens beside it on a socket that is root's alone.
class OlderRootCopy {
public:
    OlderRootCopy(const QString& lock, const QString& socket) {
        fd_ = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        server_.setSocketOptions(QLocalServer::UserAccessOption);
        QLocalServer::removeServer(socket);
        runs_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0 && server_.listen(socket);
    }
    ~OlderRootCopy() {
        server_.close();
        if (fd_ >= 0)
            ::close(fd_);
    }
    OlderRootCopy(const OlderRootCopy&) = delete;
    OlderRootCopy& operator=(const OlderRootCopy&) = delete;
    bool runs() const { return runs_; }

private:
    int fd_ = -1;
    QLocalServer server_;
    bool runs_ = false;
};

// briskotool in `folder`, a folder of its own: a portable copy keeps its transfer lists,
// and so a lock, beside the program.
QString programIn(const QString& folder) {
    const QString binary = folder + QStringLiteral("/briskotool");
    if (::link(BRISKOTOOL_PATH, QFile::encodeName(binary).constData()) != 0)
        QFile::copy(QStringLiteral(BRISKOTOOL_PATH), binary);
    return binary;
}

// The folders of the user 1234 under `place` (home, settings, data, temporary), where root's
// processes reach them too, and the environment of a start that keeps its files there.
bool makeTheUsersFolders(const QString& place, QProcessEnvironment* environment) {
    *environment = usersEnvironment(place);
    const QDir at(place);
    for (const char* folder : {"config/Brisko", "data/Brisko/Brisko Tool"}) {
        if (!at.mkpath(QString::fromLatin1(folder)))
            return false;
    }
    QProcess own;
    own.start(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("1234:1234"),
                                        at.filePath(QStringLiteral("config")),
                                        at.filePath(QStringLiteral("data"))});
    return own.waitForFinished(10000) && own.exitCode() == 0;
}

// Removes the socket files in `folders` that the process `pid` listens on (a cleaner of
// /tmp, a user tidying), known by the process that answers a call there: it listens nowhere
// a start looks any more. How many it removed.
int removeSocketsOf(pid_t pid, const QStringList& folders) {
    int removed = 0;
    for (const QString& folder : folders) {
        // Reached through the folder's descriptor, however deep it is.
        const int at =
            ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (at < 0)
            continue;
        for (const QString& name :
             QDir(folder).entryList({QStringLiteral("*.socket")}, QDir::System | QDir::Hidden)) {
            const QByteArray address =
                "/proc/self/fd/" + QByteArray::number(at) + '/' + QFile::encodeName(name);
            sockaddr_un to{};
            to.sun_family = AF_UNIX;
            if (size_t(address.size()) >= sizeof to.sun_path)
                continue;
            std::memcpy(to.sun_path, address.constData(), size_t(address.size()));
            const int call = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            ucred listener{};
            socklen_t size = sizeof listener;
            const bool its =
                ::connect(call, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 &&
                ::getsockopt(call, SOL_SOCKET, SO_PEERCRED, &listener, &size) == 0 &&
                listener.pid == pid;
            ::close(call);
            if (its && ::unlinkat(at, QFile::encodeName(name).constData(), 0) == 0)
                ++removed;
        }
        ::close(at);
    }
    return removed;
}

} // namespace

Q_DECLARE_METATYPE(PassedOnHolder::Kind)

class TestStartCopies : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void laterCopyHandsItsMessageOver_data();
    void laterCopyHandsItsMessageOver();
    void runningCopyEndsThroughItsEndOnSigterm();
    void aStartHandsOverToThePreviousVersion();
    void abandonedLockIsTakenOverByTheNextStart_data();
    void abandonedLockIsTakenOverByTheNextStart();
    void silentRunningCopyIsTold_data();
    void silentRunningCopyIsTold();
    void aProcessThatIsNoCopyIsTold_data();
    void aProcessThatIsNoCopyIsTold();
    void aStartDuringAnEndWaitsAndRuns();
    void startsThatShareTheirFilesAreOneCopy_data();
    void startsThatShareTheirFilesAreOneCopy();
    void anotherUsersCopyIsToldAndLeftAlone_data();
    void anotherUsersCopyIsToldAndLeftAlone();
    void folderAtTheLockIsTold();
    void usersStartAfterRoots_data();
    void usersStartAfterRoots();

private:
    // Starts briskotool as the running copy, which says "ready" once it listens, where it
    // shows its login window; what it prints goes to `output`.
    bool startRunningCopy(QProcess& copy, QByteArray& output);

    DevServiceFixture fixture;
    QTemporaryDir workFolder;
    QTemporaryDir programFolder;
    QString program; // the copies' program
    QProcess first;
    QByteArray firstOutput;
};

void TestStartCopies::initTestCase() {
    // The copies started here talk to the stand-in only, never to the real hosts.
    QVERIFY(fixture.start());
    QVERIFY(workFolder.isValid() && programFolder.isValid());
    program = programIn(programFolder.path());
    QVERIFY(QFileInfo(program).isExecutable());
}

void TestStartCopies::cleanupTestCase() {
    if (first.state() != QProcess::NotRunning) {
        first.terminate();
        first.waitForFinished(10000);
    }
}

void TestStartCopies::laterCopyHandsItsMessageOver_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("received");
    QTest::addColumn<bool>("otherSession"); // its own temporary and runtime folders
    QTest::newRow("links") << QStringList{"-d", "L1", "L2"} << "-d|L1|L2" << false;
    QTest::newRow("a Vietnamese link") << QStringList{"-d", "https://www.localhost/file/Phim Việt"}
                                       << "-d|https://www.localhost/file/Phim Việt" << false;
    QTest::newRow("a local file, made absolute")
        << QStringList{"Ảnh 1.jpg"} << "WORK/Ảnh 1.jpg" << false;
    QTest::newRow("nothing") << QStringList() << "" << false;
    // A terminal beside a desktop launcher, a login shell that sets its own.
    QTest::newRow("from another session") << QStringList{"-d", "L3"} << "-d|L3" << true;
}

void TestStartCopies::laterCopyHandsItsMessageOver() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, received);
    QFETCH(bool, otherSession);
    received.replace(QStringLiteral("WORK"), workFolder.path());

    // The first copy runs for every row.
    if (first.state() == QProcess::NotRunning)
        QVERIFY(startRunningCopy(first, firstOutput));
    firstOutput.clear();

    QProcess later;
    later.setWorkingDirectory(workFolder.path());
    QTemporaryDir session;
    if (otherSession) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), session.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), session.path());
        later.setProcessEnvironment(environment);
    }
    later.start(program, arguments);
    QVERIFY(later.waitForFinished(kChildStepMs));
    QCOMPARE(later.exitStatus(), QProcess::NormalExit);
    QCOMPARE(later.exitCode(), 0);

    const QByteArray line = "message (gui thread): " + received.toUtf8() + "\n";
    QVERIFY2(waitUntilSaid(first, firstOutput, line), firstOutput.constData());
    QCOMPARE(first.state(), QProcess::Running);
}

bool TestStartCopies::startRunningCopy(QProcess& copy, QByteArray& output) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BRISKO_PRINT_MESSAGES"), QStringLiteral("1"));
    // It ends through its own end (runningCopyEndsThroughItsEndOnSigterm).
    copy.setProcessEnvironment(childEnvironment(environment));
    copy.setProcessChannelMode(QProcess::SeparateChannels);
    copy.start(program, QStringList());
    return copy.waitForStarted(10000) && waitUntilSaid(copy, output, "ready\n");
}

// The running copy, at its login dialog, gets a SIGTERM (a logout of the desktop, a kill):
// it ends through its own end, letting go of its lock, and then by the signal, as if it
// had not caught it, so that whoever started it sees why it ended.
void TestStartCopies::runningCopyEndsThroughItsEndOnSigterm() {
    if (first.state() == QProcess::NotRunning)
        QVERIFY(startRunningCopy(first, firstOutput));
    first.terminate();
    QVERIFY(first.waitForFinished(kChildStepMs));
    QCOMPARE(first.exitStatus(), QProcess::CrashExit);
    QCOMPARE(first.exitCode(), SIGTERM);
    QVERIFY(!isHeld(programLock()));
}

// A start after an update, while the version before the mark of a start's message still
// runs: it holds the lock of the data folder and listens beside it, hanging up unanswered on
// a marked message. The start hands its link over all the same, once, and ends with 0.
void TestStartCopies::aStartHandsOverToThePreviousVersion() {
    const QString lock = clearedLock();
    QLockFile held(lock); // flock()s it, as that version did
    QVERIFY(held.tryLock(0));
    OlderListener previous(QFileInfo(lock).absolutePath() + QStringLiteral("/briskotool.socket"));
    QVERIFY(previous.listening());
    QProcess later;
    later.start(program, {QStringLiteral("-d"), QStringLiteral("L1")});
    QVERIFY(later.waitForStarted(10000));
    // A start that does not hand over shows a box, which waits for the user.
    QByteArray errors;
    const bool told = waitUntilSaid(later, errors, "cannot run", QProcess::StandardError);
    if (later.state() != QProcess::NotRunning) {
        later.kill();
        later.waitForFinished(10000);
    }
    QVERIFY2(!told, errors.constData());
    QCOMPARE(later.exitStatus(), QProcess::NormalExit);
    QCOMPARE(later.exitCode(), 0);
    QVERIFY(previous.waitForOpened(1));
    QCOMPARE(previous.opened(), QStringList{QStringLiteral("-d|L1")});
}

void TestStartCopies::abandonedLockIsTakenOverByTheNextStart_data() {
    QTest::addColumn<QString>("left");
    // A copy killed between making its lock and writing it, or whose lock never reached
    // the disk before a crash, left it empty.
    QTest::newRow("an empty lock") << "empty";
    QTest::newRow("a dead copy's lock") << "dead";
    QTest::newRow("an unreadable lock") << "unreadable";
    QTest::newRow("a folder in the lock's place") << "folder";
    // Nothing at our paths may make a start wait.
    QTest::newRow("a FIFO in the lock's place") << "fifo";
    QTest::newRow("a socket in the lock's place") << "socket";
    QTest::newRow("a symlink in the lock's place") << "symlink";
    QTest::newRow("a FIFO where starts once took turns") << "turn";
}

// What a copy that is gone left behind blocks no start: the next one takes the lock over
// and runs (it listens, and shows its login window), and the one after hands over to it.
void TestStartCopies::abandonedLockIsTakenOverByTheNextStart() {
    QFETCH(QString, left);
    const QString lock = clearedLock();
    const QString turn = lock + QStringLiteral(".turn");
    QFile::remove(turn);
    QTemporaryDir elsewhere;
    if (left == "turn") {
        QVERIFY(placeNotAFile(QStringLiteral("fifo"), turn));
    } else if (left != "empty" && left != "dead" && left != "unreadable") {
        QVERIFY(placeNotAFile(left, lock, elsewhere.filePath(QStringLiteral("target"))));
    } else {
        QFile file(lock);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (left == "dead")
            file.write("999999\nbriskotool\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        file.close();
        if (left == "unreadable")
            QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
    }

    QProcess running;
    QByteArray output;
    const bool ready = startRunningCopy(running, output);
    QVERIFY2(ready, qPrintable(QStringLiteral("ended with %1 before it ran: %2")
                                   .arg(running.exitCode())
                                   .arg(QString::fromUtf8(output))));
    QProcess later;
    later.start(program, {QStringLiteral("-d"), QStringLiteral("L1")});
    QVERIFY(later.waitForFinished(kChildStepMs));
    QCOMPARE(later.exitStatus(), QProcess::NormalExit);
    QCOMPARE(later.exitCode(), 0);
    QVERIFY2(waitUntilSaid(running, output, "message (gui thread): -d|L1\n"), output.constData());
    running.terminate();
    QVERIFY(running.waitForFinished(kChildStepMs));
    QVERIFY(QFileInfo(lock).isFile() && !QFileInfo(lock).isSymLink());
    QFile::remove(turn);
}

void TestStartCopies::silentRunningCopyIsTold_data() {
    QTest::addColumn<bool>("listens");
    // It hangs, or was stopped.
    QTest::newRow("a copy that listens but never answers") << true;
    // Its sockets were removed from under it (a cleaner of /tmp, a user tidying), or it could
    // listen nowhere; and it never said that it ends. A copy of the program: a process of
    // another command holding the lock is told as such, not as a copy.
    QTest::newRow("a copy that listens nowhere") << false;
}

// A live copy that holds the lock but takes no message and has not said that it ends: a
// later start says why it cannot run, naming the lock, within the hand-over's budget,
// instead of waiting for it in the window of a copy that ends or ending without a word. A
// start that does not run writes nothing: not even a settings file it took for damaged.
void TestStartCopies::silentRunningCopyIsTold() {
    QFETCH(bool, listens);
    const QString lock = clearedLock();
    QLockFile held(lock);
    const QString socketPath =
        QFileInfo(lock).absolutePath() + QStringLiteral("/briskotool.socket");
    QLocalServer::removeServer(socketPath);
    // The system takes the call, nobody answers. Reached through the folder's descriptor,
    // as the program reaches a socket deeper than an address holds; the descriptor outlives
    // the server, which removes its socket by that name.
    struct Folder {
        int fd;
        ~Folder() { ::close(fd); }
    } folder{::open(QFile::encodeName(QFileInfo(lock).absolutePath()).constData(),
                    O_PATH | O_DIRECTORY | O_CLOEXEC)};
    QVERIFY(folder.fd >= 0);
    QLocalServer hung;
    // A copy of the program, with settings of its own, whose every socket is gone.
    QProcess running;
    const auto stopped = qScopeGuard([&running] {
        running.kill();
        running.waitForFinished(10000);
    });
    QTemporaryDir runningSettings;
    if (listens) {
        QVERIFY(held.tryLock(0));
        QVERIFY(hung.listen(QStringLiteral("/proc/self/fd/%1/briskotool.socket").arg(folder.fd)));
    } else {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), runningSettings.path());
        environment.insert(QStringLiteral("BRISKO_PRINT_MESSAGES"), QStringLiteral("1"));
        running.setProcessEnvironment(childEnvironment(environment));
        running.start(program, QStringList());
        QByteArray output;
        QVERIFY2(running.waitForStarted(10000) && waitUntilSaid(running, output, "ready\n"),
                 running.readAllStandardError().constData());
        // Wherever it listens: beside each lock, and beside each stand-in in the user's
        // lock folder.
        QStringList folders{QFileInfo(lock).absolutePath(),
                            runningSettings.filePath(QStringLiteral("Brisko")),
                            QFileInfo(program).absolutePath(),
                            QDir::tempPath() + QStringLiteral("/briskotool-%1").arg(::geteuid())};
        for (const platform::LockPlace& place : platform::userLockPlaces())
            folders << place.path;
        QVERIFY(removeSocketsOf(pid_t(running.processId()), folders) > 0);
    }
    // A settings file with a byte that is not UTF-8: a copy that ran would keep it aside
    // and write a sound one.
    const QString settingsFile = SettingsStore::userFileName();
    const QString settingsFolder = QFileInfo(settingsFile).absolutePath();
    QVERIFY(QDir().mkpath(settingsFolder));
    const QByteArray damaged = "[General]\nLanguage=brisko_vi.qm\nUpload_Dir=/t\xff\n";
    {
        QFile file(settingsFile);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(damaged), qint64(damaged.size()));
    }
    const QStringList before = QDir(settingsFolder).entryList(QDir::Files);

    QProcess later;
    later.start(program, {QStringLiteral("-d"), QStringLiteral("L1")});
    QVERIFY(later.waitForStarted(10000));
    const QByteArray told = "cannot run: a running copy holds the single-copy lock but takes no "
                            "message (lock file " +
                            QFile::encodeName(lock);
    QByteArray errors;
    waitUntilSaid(later, errors, told, QProcess::StandardError);
    // Its box waits for the user.
    const bool boxWaits = later.state() == QProcess::Running;
    later.kill();
    QVERIFY(later.waitForFinished(10000));
    QVERIFY2(errors.contains(told), errors.constData());
    QVERIFY2(!errors.contains("waiting for the running copy to end"), errors.constData());
    QVERIFY(boxWaits);
    QFile file(settingsFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), damaged);
    QCOMPARE(QDir(settingsFolder).entryList(QDir::Files), before);
    QFile::remove(settingsFile);
}

void TestStartCopies::aProcessThatIsNoCopyIsTold_data() {
    QTest::addColumn<PassedOnHolder::Kind>("kind");
    QTest::addColumn<bool>("roots"); // root's, and the start an ordinary user's
    // `flock LOCK sleep 40`, and flock killed while its sleep keeps the lock.
    QTest::newRow("flock killed, its command holds on")
        << PassedOnHolder::Kind::FlockKilled << false;
    QTest::newRow("a script left a child holding it") << PassedOnHolder::Kind::ScriptChild << false;
    // Whose open files the user may not look at: no process can be named.
    QTest::newRow("root's flock killed, its command holds on")
        << PassedOnHolder::Kind::FlockKilled << true;
}

// The process that took the running copy's lock is gone, and one it left holds on: no copy
// of the program (a copy's lock goes with it). The start names the holder where the user may
// look at its open files, or says that a process that cannot be seen holds the lock; never
// that Brisko Tool runs and does not answer.
void TestStartCopies::aProcessThatIsNoCopyIsTold() {
    QFETCH(PassedOnHolder::Kind, kind);
    QFETCH(bool, roots);
    if (roots && ::geteuid() != 0)
        QSKIP("starting the program as another user than the holder's needs root");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QStringList command{program, QStringLiteral("-d"), QStringLiteral("L1")};
    QTemporaryDir place(QStringLiteral("/tmp/brisko-holder-XXXXXX"));
    QString lock = clearedLock();
    if (roots) {
        // The user's own folders, where root's process reaches them too.
        QVERIFY(place.isValid());
        QCOMPARE(::chmod(QFile::encodeName(place.path()).constData(), 0711), 0);
        QVERIFY(makeTheUsersFolders(place.path(), &environment));
        lock = place.filePath(QStringLiteral("data/Brisko/Brisko Tool/briskotool.lock"));
        QFile made(lock);
        QVERIFY(made.open(QIODevice::WriteOnly));
        made.close();
        QCOMPARE(::chown(QFile::encodeName(lock).constData(), kUser, kUser), 0);
        command =
            QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(kUser),
                        QStringLiteral("--regid=%1").arg(kUser), QStringLiteral("--clear-groups")} +
            command;
    } else {
        QFile made(lock);
        QVERIFY(made.open(QIODevice::WriteOnly));
    }
    PassedOnHolder holder(lock, kind);
    QVERIFY2(holder.holding(), qPrintable(holder.why()));

    QProcess later;
    later.setProcessEnvironment(childEnvironment(environment));
    later.start(command.first(), command.mid(1));
    QVERIFY(later.waitForStarted(10000));
    // The line that says why, whole.
    QByteArray errors;
    later.setReadChannel(QProcess::StandardError);
    waitUntilChild(later, [&] {
        errors += later.readAll();
        const int told = errors.indexOf("cannot run");
        return told >= 0 && errors.indexOf('\n', told) > told;
    });
    // Its box waits for the user.
    const bool boxWaits = later.state() == QProcess::Running;
    later.kill();
    QVERIFY(later.waitForFinished(10000));
    const QByteArray told =
        roots ? "cannot run: a process that cannot be seen from here holds the single-copy lock " +
                    QFile::encodeName(lock)
              : "cannot run: process " + QByteArray::number(holder.pid()) + " (sleep) of user " +
                    platform::userName(::geteuid()).toUtf8() + " holds the single-copy lock " +
                    QFile::encodeName(lock);
    QVERIFY2(errors.contains(told), errors.constData());
    QVERIFY2(!errors.contains("takes no message"), errors.constData());
    QVERIFY(boxWaits);
    QVERIFY(isHeld(lock));
}

// A start that finds the running copy ending (it said so as it stopped listening, and
// holds its lock until its files are written) says at once that it waits, in a window, and
// once that copy has let go it runs as the new copy, with its own link.
void TestStartCopies::aStartDuringAnEndWaitsAndRuns() {
    const QString lock = clearedLock();
    auto ending = std::make_unique<SingleInstance>(QStringLiteral("briskotool"));
    QVERIFY(!ending->isRunning() && !ending->lockFailed());
    ending->stopListening();
    QProcess start;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BRISKO_PRINT_MESSAGES"), QStringLiteral("1"));
    start.setProcessEnvironment(childEnvironment(environment));
    start.start(program, {QStringLiteral("-d"), QStringLiteral("L1")});
    QVERIFY(start.waitForStarted(10000));
    const QByteArray waiting = "waiting for the running copy to end";
    QByteArray errors;
    waitUntilSaid(start, errors, waiting, QProcess::StandardError);
    QVERIFY2(errors.contains(waiting) && !errors.contains("cannot run"), errors.constData());
    QCOMPARE(start.state(), QProcess::Running);

    ending.reset();
    QByteArray output;
    waitUntilSaid(start, output, "ready\n");
    QVERIFY2(output.contains("message (own): -d|L1\nready\n"), output.constData());
    QVERIFY(isHeld(lock));
    start.terminate();
    QVERIFY(start.waitForFinished(kChildStepMs));
}

void TestStartCopies::startsThatShareTheirFilesAreOneCopy_data() {
    QTest::addColumn<bool>("oneProgram"); // both run one portable program file
    // Two sessions, or a start under another environment: every per-user folder differs
    // but one.
    QTest::newRow("the same settings, all else apart") << false;
    QTest::newRow("the same portable program folder, all else apart") << true;
}

// Two starts that share their settings, or the portable program folder that keeps their
// transfer lists, are one copy: the later one hands its links over, whatever their other
// folders.
void TestStartCopies::startsThatShareTheirFilesAreOneCopy() {
    QFETCH(bool, oneProgram);
    QTemporaryDir place;
    QVERIFY(place.isValid());
    QProcessEnvironment environments[2];
    QString programs[2];
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment& environment = environments[i];
        environment = QProcessEnvironment::systemEnvironment();
        const QString own = place.filePath(QString::number(i));
        for (const char* variable :
             {"XDG_DATA_HOME", "TMPDIR", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"}) {
            if (!oneProgram && qstrcmp(variable, "XDG_CONFIG_HOME") == 0)
                continue;
            QVERIFY(QDir().mkpath(own + QLatin1Char('/') + QLatin1String(variable)));
            environment.insert(QLatin1String(variable),
                               own + QLatin1Char('/') + QLatin1String(variable));
        }
        QVERIFY(QDir().mkpath(own + QStringLiteral("/program")));
        programs[i] = oneProgram ? program : programIn(own + QStringLiteral("/program"));
    }
    environments[0].insert(QStringLiteral("BRISKO_PRINT_MESSAGES"), QStringLiteral("1"));
    QProcess running;
    running.setProcessEnvironment(childEnvironment(environments[0]));
    running.start(programs[0], QStringList());
    QVERIFY(running.waitForStarted(10000));
    QByteArray output;
    QVERIFY2(waitUntilSaid(running, output, "ready\n"), running.readAllStandardError().constData());

    QProcess later;
    later.setProcessEnvironment(childEnvironment(environments[1]));
    later.start(programs[1], {QStringLiteral("-d"), QStringLiteral("L2")});
    const bool ended = later.waitForFinished(kChildStepMs);
    if (!ended)
        later.kill();
    // One that ran beside the first hands nothing over.
    const bool handed = ended && waitUntilSaid(running, output, "message (gui thread): -d|L2\n");
    running.terminate();
    QVERIFY(running.waitForFinished(kChildStepMs));
    QVERIFY2(ended && later.exitCode() == 0, "the later start ran beside the first");
    QVERIFY2(handed, output.constData());
}

void TestStartCopies::anotherUsersCopyIsToldAndLeftAlone_data() {
    QTest::addColumn<bool>("onBtrfs");   // the user's folders on a btrfs subvolume
    QTest::addColumn<bool>("userFirst"); // the user's own start made the lock files before
    for (const bool onBtrfs : {false, true}) {
        const QString on = onBtrfs ? QStringLiteral(", on btrfs") : QString();
        QTest::newRow(qPrintable("root's lock files" + on)) << onBtrfs << false; // made by root
        QTest::newRow(qPrintable("the user's lock files, root's copy holding them" + on))
            << onBtrfs << true;
    }
}

// A start by root with the user's environment (sudo -E) refuses and leaves the user's folders
// as they were. A copy of root's of an older version, started so, still runs and holds lock
// files in the user's folders, the ones it made or the ones the user's earlier start made:
// the user's start removes nothing of it, does not run beside it and does not wait for it as
// for a copy that ends, but says whose copy runs; it keeps nothing aside either.
void TestStartCopies::anotherUsersCopyIsToldAndLeftAlone() {
    if (::geteuid() != 0)
        QSKIP("starting a copy as another user needs root; test_singleinstance covers another "
              "user's live lock in process where it can");
    QFETCH(bool, onBtrfs);
    QFETCH(bool, userFirst);
    // The user's own folders, where both can reach them.
    std::unique_ptr<BtrfsMount> btrfs;
    if (onBtrfs) {
        btrfs = std::make_unique<BtrfsMount>(QStringLiteral("/tmp"));
        if (!btrfs->isValid())
            QSKIP(qPrintable("no btrfs to run on: " + btrfs->why()));
        QVERIFY(QFile(btrfs->place())
                    .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner | QFileDevice::ExeOther));
    }
    QTemporaryDir place((onBtrfs ? btrfs->subvolume() : QStringLiteral("/tmp")) +
                        QStringLiteral("/brisko-sudo-XXXXXX"));
    QVERIFY(place.isValid());
    QVERIFY(QFile(place.path())
                .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                QFileDevice::ExeOwner | QFileDevice::ExeOther));
    QProcessEnvironment environment;
    QVERIFY(makeTheUsersFolders(place.path(), &environment));
    const QString data = place.filePath(QStringLiteral("data"));
    const QStringList asUser{QStringLiteral("--reuid=%1").arg(kUser),
                             QStringLiteral("--regid=%1").arg(kUser),
                             QStringLiteral("--clear-groups"), program};
    if (userFirst) {
        QProcess earlier;
        earlier.setProcessEnvironment(childEnvironment(environment));
        earlier.start(QStringLiteral("setpriv"), asUser);
        QByteArray output;
        QVERIFY(earlier.waitForStarted(10000) && waitUntilSaid(earlier, output, "ready\n"));
        earlier.terminate();
        QVERIFY(earlier.waitForFinished(kChildStepMs));
    }
    const QString settingsFolder = place.filePath(QStringLiteral("config/Brisko"));
    const QString settingsFile = settingsFolder + QStringLiteral("/Brisko Tool.conf");
    struct stat settingsBefore {};
    ::stat(QFile::encodeName(settingsFile).constData(), &settingsBefore);
    const QString refusal = rootsStartRefusal(program, place.path(), environment);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));

    const QString lock = data + QStringLiteral("/Brisko/Brisko Tool/briskotool.lock");
    const QString socket = data + QStringLiteral("/Brisko/Brisko Tool/briskotool.socket");
    OlderRootCopy root(lock, socket);
    QVERIFY(root.runs());
    const uint lockOwner = userFirst ? kUser : 0u;
    QCOMPARE(QFileInfo(lock).ownerId(), lockOwner);

    QProcess user;
    user.setProcessEnvironment(childEnvironment(environment));
    user.start(QStringLiteral("setpriv"),
               asUser + QStringList{QStringLiteral("-d"), QStringLiteral("L1")});
    QVERIFY(user.waitForStarted(10000));
    const QByteArray told =
        "cannot run: a copy of user root holds the single-copy lock " + QFile::encodeName(lock);
    QByteArray errors;
    waitUntilSaid(user, errors, told, QProcess::StandardError);
    const bool boxWaits = user.state() == QProcess::Running;
    user.kill();
    user.waitForFinished(10000);
    const bool kept =
        isHeld(lock) && QFileInfo(socket).exists() && QFileInfo(lock).ownerId() == lockOwner;
    const QStringList keptAside =
        QDir(settingsFolder).entryList({QStringLiteral("*.damaged*")}, QDir::Files);
    struct stat settingsAfter {};
    ::stat(QFile::encodeName(settingsFile).constData(), &settingsAfter);
    QVERIFY2(errors.contains(told), errors.constData());
    QVERIFY2(!errors.contains("waiting for the running copy to end"), errors.constData());
    QVERIFY(boxWaits);
    QVERIFY2(kept, "root's lock file or socket was removed");
    // The start that did not run kept nothing aside and wrote nothing.
    QCOMPARE(keptAside, QStringList());
    QCOMPARE(settingsAfter.st_ino, settingsBefore.st_ino);
    QCOMPARE(settingsAfter.st_mtim.tv_nsec, settingsBefore.st_mtim.tv_nsec);
}

// A folder with files in it stands where the lock belongs: it is not the program's to
// remove, so the start says what stands there, and where, instead of blaming the disk.
void TestStartCopies::folderAtTheLockIsTold() {
    const QString lock = clearedLock();
    QVERIFY(QDir().mkpath(lock + QStringLiteral("/inside")));
    QProcess blocked;
    blocked.start(program, QStringList());
    QVERIFY(blocked.waitForStarted(10000));
    QByteArray errors;
    const QByteArray told =
        "cannot run: a folder stands at the single-copy lock's path " + QFile::encodeName(lock);
    QVERIFY2(waitUntilSaid(blocked, errors, told, QProcess::StandardError), errors.constData());
    // Its box waits for the user.
    QCOMPARE(blocked.state(), QProcess::Running);
    blocked.kill();
    QVERIFY(blocked.waitForFinished(10000));
    QVERIFY(QFileInfo(lock + QStringLiteral("/inside")).isDir());
    clearedLock();
}

void TestStartCopies::usersStartAfterRoots_data() {
    QTest::addColumn<QString>("before"); // what stands in the user's folders before
    // The first start is root's, with the user's environment (sudo -E): it refuses and makes
    // nothing, and the user's start runs as the first.
    QTest::newRow("the first start is root's") << "nothing";
    // An older version's start under sudo -E left them root's and closed to the user: root's
    // start refuses all the same, and the user's start runs with its lock's stand-ins and
    // says whose the folders are.
    QTest::newRow("the folders are root's, closed") << "closed folders";
    // A copy of root's of an older version holds root's own lock file in the user's folder,
    // and the user starts inside a sandbox with a pid namespace and a /proc of its own,
    // whose lock table leaves out root's lock.
    QTest::newRow("root's lock file, the start in a pid namespace of its own") << "namespace";
}

// What root's starts with the user's environment leave, now and from older versions: the
// user's start runs where nothing of root's holds its files, and otherwise sees root's copy
// however the folders stand (it says that a lock it cannot look into may be held, removes
// nothing, and does not run beside it).
void TestStartCopies::usersStartAfterRoots() {
    if (::geteuid() != 0)
        QSKIP("starting a copy as another user needs root");
    QFETCH(QString, before);
    QTemporaryDir place(QStringLiteral("/tmp/brisko-root-XXXXXX"));
    QVERIFY(place.isValid());
    QCOMPARE(::chmod(QFile::encodeName(place.path()).constData(), 0711), 0);
    const QProcessEnvironment environment = usersEnvironment(place.path());
    const QString dataFolder = place.filePath(QStringLiteral("data/Brisko/Brisko Tool"));
    const QString settingsFolder = place.filePath(QStringLiteral("config/Brisko"));
    const QString lock = dataFolder + QStringLiteral("/briskotool.lock");
    std::unique_ptr<PlainHolder> olderRoot;
    if (before == "closed folders") {
        QVERIFY(QDir().mkpath(dataFolder) && QDir().mkpath(settingsFolder));
        for (const QString& folder :
             {place.filePath(QStringLiteral("data/Brisko")), dataFolder, settingsFolder})
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    } else if (before == "namespace") {
        QVERIFY(QDir().mkpath(dataFolder) && QDir().mkpath(settingsFolder));
        QProcess own;
        own.start(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("1234:1234"),
                                            place.filePath(QStringLiteral("data")),
                                            place.filePath(QStringLiteral("config"))});
        QVERIFY(own.waitForFinished(10000) && own.exitCode() == 0);
        QFile file(lock);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QCOMPARE(::chmod(QFile::encodeName(lock).constData(), 0600), 0);
        olderRoot = std::make_unique<PlainHolder>(lock, 0);
        QVERIFY2(olderRoot->holding(), qPrintable(olderRoot->why()));
    }
    if (!olderRoot) {
        const QString refusal = rootsStartRefusal(program, place.path(), environment);
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    }

    QStringList command{QStringLiteral("setpriv"),
                        QStringLiteral("--reuid=%1").arg(kUser),
                        QStringLiteral("--regid=%1").arg(kUser),
                        QStringLiteral("--clear-groups"),
                        program,
                        QStringLiteral("-d"),
                        QStringLiteral("L1")};
    if (olderRoot)
        command = QStringList{QStringLiteral("unshare"), QStringLiteral("--pid"),
                              QStringLiteral("--fork"), QStringLiteral("--mount-proc"),
                              QStringLiteral("--kill-child")} +
                  command;
    QProcess user;
    user.setProcessEnvironment(childEnvironment(environment));
    user.start(command.first(), command.mid(1));
    QVERIFY(user.waitForStarted(10000));
    QByteArray told = "ready\n";
    if (before == "closed folders")
        told = "the folder " + QFile::encodeName(place.filePath(QStringLiteral("data/Brisko"))) +
               " belongs to user root";
    else if (olderRoot)
        told = "cannot run: the single-copy lock " + QFile::encodeName(lock) + " is user root's";
    QByteArray said;
    waitUntilSaid(user, said, told,
                  told == "ready\n" ? QProcess::StandardOutput : QProcess::StandardError);
    const bool boxWaits = user.state() == QProcess::Running;
    // The start in its own pid namespace is unshare's child, which outlives unshare's kill
    // (setpriv's change of user drops the signal unshare sets for it): it goes first.
    if (olderRoot && user.state() == QProcess::Running) {
        const pid_t unshare = pid_t(user.processId());
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(unshare));
        if (children.open(QIODevice::ReadOnly)) {
            for (const QByteArray& child : children.readAll().split(' ')) {
                // Signalled only while still unshare's: once unshare has reaped it, its number
                // is anyone's.
                const ProcessHandle held(pid_t(child.trimmed().toLongLong()), [unshare](pid_t pid) {
                    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
                    const QByteArray line = stat.open(QIODevice::ReadOnly) ? stat.readAll() : "";
                    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
                    return fields.size() > 1 && fields.at(1).toLongLong() == unshare;
                });
                held.signal(SIGKILL);
            }
        }
    }
    user.kill();
    user.waitForFinished(10000);
    QVERIFY2(said.contains(told), said.constData());
    QVERIFY2(!said.contains("waiting for the running copy to end"), said.constData());
    QVERIFY(boxWaits);
    if (olderRoot) {
        QVERIFY(olderRoot->holding());
        QVERIFY2(isHeld(lock), "root's lock was removed");
    } else if (before == "nothing") {
        // The user's start ran as the first copy: its lock, in the user's own folder.
        QCOMPARE(QFileInfo(lock).ownerId(), uint(kUser));
    } else {
        // Root's folder keeps nothing of the user's: its lock is in its stand-ins.
        QVERIFY(!QFileInfo::exists(lock));
    }
}

QTEST_MAIN(TestStartCopies)
#include "test_startcopies.moc"
