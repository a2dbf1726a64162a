// The single running copy: the lock and the hand-over within one process, and copies of
// this program (started with --copy) that stop between the steps of taking and letting go
// of the lock while others start (tests/singleinstancecopies.h).
#include "app/startup.h"
#include "platform/singleinstance.h"
#include "platform/userfolders.h"
#include "tests/singleinstancecopies.h"
#include "tests/support/btrfsmount.h"
#include "tests/support/environmentvalue.h"
#include "tests/support/filemodesinforce.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/fullfilesystem.h"
#include "tests/support/notafile.h"
#include "tests/support/passedonholder.h"
#include "tests/support/plainholder.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The lock of the copy `id` in the data folder, which is made here: a test function run
// alone finds it as one run after others does.
QString lockPathOf(const QString& id) {
    QDir().mkpath(platform::userDataFolder());
    return platform::userDataFolder() + QLatin1Char('/') + id + QStringLiteral(".lock");
}

// Where older versions kept their lock, and listened: the session's temporary folder.
QString olderPathOf(const QString& id, const char* suffix) {
    return platform::privateTempFolder() + QLatin1Char('/') + id + QLatin1String(suffix);
}

// Whether some open file holds the lock (flock) of the file at `path`.
bool isHeld(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// Runs `run` while this process can open no file more.
template <class Run> auto withoutFreeDescriptors(Run run) {
    rlimit previous{};
    getrlimit(RLIMIT_NOFILE, &previous);
    const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::close(lowestFree);
    rlimit limited = previous;
    limited.rlim_cur = rlim_t(lowestFree);
    setrlimit(RLIMIT_NOFILE, &limited);
    const auto result = run();
    setrlimit(RLIMIT_NOFILE, &previous);
    return result;
}

// What reaches the local socket at a path as a copy listening there is reached: the path,
// or, where it is longer than an address holds, this process's descriptor of its folder.
class SocketAddress {
public:
    explicit SocketAddress(const QString& path) : address_(path) {
        const QFileInfo socket(path);
        if (size_t(QFile::encodeName(path).size()) < sizeof(sockaddr_un::sun_path))
            return;
        folder_ = ::open(QFile::encodeName(socket.absolutePath()).constData(),
                         O_PATH | O_DIRECTORY | O_CLOEXEC);
        address_ = QStringLiteral("/proc/self/fd/%1/%2").arg(folder_).arg(socket.fileName());
    }
    ~SocketAddress() {
        if (folder_ >= 0)
            ::close(folder_);
    }
    SocketAddress(const SocketAddress&) = delete;
    SocketAddress& operator=(const SocketAddress&) = delete;
    const QString& address() const { return address_; }

private:
    QString address_;
    int folder_ = -1;
};

// The lock of the file at `path`, held through a descriptor in flight in a socket's queue,
// which no process has in its table: the lock no process is found holding that a copy
// leaves for a moment when it closes its descriptor, while the kernel has yet to let go.
class InFlightHolder {
public:
    explicit InFlightHolder(const QString& path) {
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        char byte = 0;
        iovec data{&byte, 1};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
        msghdr message{};
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* passed = CMSG_FIRSTHDR(&message);
        passed->cmsg_level = SOL_SOCKET;
        passed->cmsg_type = SCM_RIGHTS;
        passed->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(passed), &fd, sizeof(int));
        holding_ = ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                   ::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, sockets_) == 0 &&
                   ::sendmsg(sockets_[0], &message, 0) == 1;
        ::close(fd);
    }
    ~InFlightHolder() { letGo(); }
    InFlightHolder(const InFlightHolder&) = delete;
    InFlightHolder& operator=(const InFlightHolder&) = delete;
    bool holding() const { return holding_; }
    // The queue goes with its sockets, and the lock with the descriptor in it.
    void letGo() {
        for (int& socket : sockets_) {
            if (socket >= 0)
                ::close(socket);
            socket = -1;
        }
    }

private:
    int sockets_[2] = {-1, -1};
    bool holding_ = false;
};

// What a start that looks again at a lock no process is found holding is to meet: the
// holder lets go at the look numbered `g_letGoAt` (none at -1).
InFlightHolder* g_inFlight = nullptr;
int g_letGoAt = -1;
int g_unnamedLooks = 0;
void onUnnamedHolder(SingleInstance::Step step) {
    if (step != SingleInstance::Step::Unnamed)
        return;
    if (g_unnamedLooks++ == g_letGoAt && g_inFlight)
        g_inFlight->letGo();
}

} // namespace

namespace {

// The btrfs file system of the rows that need one, mounted at the first of them and
// unmounted once the tests are done.
std::unique_ptr<BtrfsMount> g_btrfs;
BtrfsMount& btrfs() {
    if (!g_btrfs)
        g_btrfs = std::make_unique<BtrfsMount>();
    return *g_btrfs;
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { g_btrfs.reset(); }
    void secondCopyHandsItsMessageOver();
    void noRunningCopyMeansNoHandOver();
    void staleLockDoesNotBlock();
    void releaseLetsGoButKeepsTheLockFile();
    void lockNeedsNoRoomOnTheDisk();
    void lockThatCannotBeOpenedIsNoRunningCopy();
    void anotherUsersPlaceIsTakenOverOrTold_data();
    void anotherUsersPlaceIsTakenOverOrTold();
    void copiesOfOneUserFindEachOther_data();
    void copiesOfOneUserFindEachOther();
    void startsWhereverTheDataFolderIs_data();
    void startsWhereverTheDataFolderIs();
    void lockFolderIsLookedForInBothPlaces_data();
    void lockFolderIsLookedForInBothPlaces();
    void squattedLockPlaceIsTold_data();
    void squattedLockPlaceIsTold();
    void abandonedLockIsTakenOver_data();
    void abandonedLockIsTakenOver();
    void folderWithFilesIsNotReplaced();
    void olderCopiesAndThisOneShareTheLock();
    void olderCopiesAndThisOneHandOverToEachOther();
    void copiesStartingTogetherMakeOneRunningCopy();
    void copyStoppedAtEachStep_data();
    void copyStoppedAtEachStep();
    void aMessageGivenUpOnIsNeverOpened();
    void aCopyWhoseEndBeganOpensNothing_data();
    void aCopyWhoseEndBeganOpensNothing();
    void aHolderThatIsNoCopyIsNamed_data();
    void aHolderThatIsNoCopyIsNamed();
    void aHolderLettingGoIsNoOtherProgram_data();
    void aHolderLettingGoIsNoOtherProgram();
    void aFullDiskIsToldAsFull();
};

void TestSingleInstance::secondCopyHandsItsMessageOver() {
    SingleInstance first("handover");
    QVERIFY(!first.isRunning());
    QSignalSpy received(&first, &SingleInstance::messageReceived);

    std::atomic<int> sent{-1};
    std::atomic<bool> wasRunning{false};
    // The later copy blocks while it waits for the answer, so it runs on its own thread
    // while this one's event loop lets the first copy answer.
    std::thread later([&] {
        SingleInstance second("handover");
        wasRunning = second.isRunning();
        sent = second.sendMessage(QString::fromUtf8("-d|https://www.localhost/file/Ă B|L2"), 60000);
    });
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 60000);
    later.join();
    QVERIFY(wasRunning);
    QCOMPARE(sent.load(), 1);
    QCOMPARE(received.at(0).at(0).toString(),
             QString::fromUtf8("-d|https://www.localhost/file/Ă B|L2"));
}

void TestSingleInstance::noRunningCopyMeansNoHandOver() {
    SingleInstance only("alone");
    QVERIFY(!only.isRunning());
    QVERIFY(!only.sendMessage("x", 500)); // the running copy itself sends nothing
}

void TestSingleInstance::staleLockDoesNotBlock() {
    // A lock left behind by a copy that crashed: its process no longer exists.
    QFile lock(lockPathOf("stale"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write("999999\nbriskotool\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    SingleInstance next("stale");
    QVERIFY(!next.isRunning());
}

// A restart, or the end: the next copy runs. The lock file stays where it is; only the
// socket goes.
void TestSingleInstance::releaseLetsGoButKeepsTheLockFile() {
    const QString id = QStringLiteral("restart");
    SingleInstance running(id);
    QVERIFY(!running.isRunning());
    QVERIFY(SingleInstance(id).isRunning());
    running.release();
    QVERIFY(!QFileInfo::exists(running.socketPath()));
    QVERIFY(QFileInfo(lockPathOf(id)).isFile());
    QVERIFY(!isHeld(lockPathOf(id)));
    SingleInstance next(id);
    QVERIFY(!next.isRunning());
    QVERIFY(isHeld(lockPathOf(id)));
}

// A disk that takes no byte more keeps no copy from running: its lock needs none.
void TestSingleInstance::lockNeedsNoRoomOnTheDisk() {
    struct Seen {
        bool running, failed;
    };
    const Seen seen = withFileSizeLimit(0, [] {
        SingleInstance full("full");
        return Seen{full.isRunning(), full.lockFailed()};
    });
    QVERIFY(!seen.running);
    QVERIFY(!seen.failed);
}

// A lock file that cannot be made or opened means no other copy: this one neither runs
// nor hands over, and says so; nothing is left behind.
void TestSingleInstance::lockThatCannotBeOpenedIsNoRunningCopy() {
    struct Seen {
        bool running;
        SingleInstance::LockFailure failure;
        bool sent;
    };
    const Seen seen = withoutFreeDescriptors([] {
        SingleInstance none("nofile");
        return Seen{none.isRunning(), none.lockFailure(), none.sendMessage("x", 500)};
    });
    QVERIFY(!seen.running);
    QCOMPARE(seen.failure, SingleInstance::LockFailure::CannotCreate);
    QVERIFY(!seen.sent);
    SingleInstance later("nofile");
    QVERIFY(!later.isRunning());
    QVERIFY(!later.lockFailed());
    // A live copy's lock is no failure.
    SingleInstance second("nofile");
    QVERIFY(second.isRunning());
    QVERIFY(!second.lockFailed());
}

void TestSingleInstance::anotherUsersPlaceIsTakenOverOrTold_data() {
    QTest::addColumn<QString>("fileSystem");
    QTest::addColumn<QString>("placed");
    QTest::addColumn<QString>("outcome");
    for (const char* fileSystem : {"", "btrfs"}) {
        const QString on = *fileSystem ? QStringLiteral(", on btrfs") : QString();
        const QString kind = QString::fromLatin1(fileSystem);
        // Left by a start under sudo that kept the environment: root's, 0600.
        QTest::newRow(qPrintable("another user's lock file" + on)) << kind << "file"
                                                                   << "taken";
        // A copy so started still runs: its lock is never removed, and it cannot be handed
        // over to (its socket is its owner's alone).
        QTest::newRow(qPrintable("another user's lock file, held" + on)) << kind << "held file"
                                                                         << "told";
        // One the user may open, and so lock, all the same.
        QTest::newRow(qPrintable("another user's lock file, held, readable to all" + on))
            << kind << "held readable file"
            << "told";
        // The user's own lock file of an earlier start, which such a copy opened and holds:
        // the holder is the process, not the file's owner.
        QTest::newRow(qPrintable("the user's lock file, held by another user's copy" + on))
            << kind << "own file held"
            << "told";
    }
    // Nothing of the user's can be made there: the stand-in in the user's lock folder
    // serves, and the folder is told with its owner.
    QTest::newRow("another user's data folder") << QString() << "folder"
                                                << "stand-in";
}

// What another user left where the lock goes: a file of theirs in the user's own folder is
// taken over unless a process holds it; a lock file that another user's process holds is
// that user's copy, whoever owns the file; a folder of theirs, where nothing of the user's
// can be made, leaves the lock to its stand-in and is told, never as a full or read-only
// disk. On btrfs too, where stat() and the lock table name other devices.
void TestSingleInstance::anotherUsersPlaceIsTakenOverOrTold() {
    if (::geteuid() != 0)
        QSKIP("giving a file to another user needs root (chown); startsWhereverTheDataFolderIs "
              "covers the stand-in as an ordinary user");
    QFETCH(QString, fileSystem);
    QFETCH(QString, placed);
    QFETCH(QString, outcome);
    if (!fileSystem.isEmpty() && !btrfs().isValid())
        QSKIP(qPrintable("no btrfs to run on: " + btrfs().why()));
    constexpr uid_t kOther = 65534;
    QTemporaryDir data(fileSystem.isEmpty() ? QDir::tempPath() + QStringLiteral("/data-XXXXXX")
                                            : btrfs().subvolume() + QStringLiteral("/data-XXXXXX"));
    QVERIFY(data.isValid());
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QString path, folder, socket;
    {
        const SingleInstance first("theirs");
        path = first.lockPath();
        folder = first.lockFolder();
        socket = first.socketPath();
    }
    const QByteArray other = QFile::encodeName(placed == "folder" ? folder : path);
    if (placed != "own file held") {
        QCOMPARE(::chmod(other.constData(), placed == "folder"               ? 0700
                                            : placed == "held readable file" ? 0644
                                                                             : 0600),
                 0);
        QCOMPARE(::chown(other.constData(), kOther, kOther), 0);
    }
    // The live copy of theirs: holding its lock file, listening beside it.
    std::unique_ptr<ForeignHolder> theirs;
    struct stat before {};
    if (placed.contains("held")) {
        theirs = std::make_unique<ForeignHolder>(path, socket, kOther);
        QVERIFY(theirs->holding());
        QCOMPARE(::stat(other.constData(), &before), 0);
    }

    struct Seen {
        bool running = false;
        SingleInstance::LockFailure failure = SingleInstance::LockFailure::None;
        QString inTheWay;
        uid_t owner = 0;
        std::vector<SingleInstance::ForeignFolder> foreign;
        bool laterFindsIt = false;
        bool held = false;
    } seen;
    withFileModesInForce([&] {
        SingleInstance next("theirs");
        seen = {next.isRunning(),
                next.lockFailure(),
                next.inTheWayPath(),
                next.otherOwner(),
                next.foreignFolders(),
                false,
                false};
        seen.laterFindsIt = SingleInstance("theirs").isRunning();
        seen.held = isHeld(path);
    });
    struct stat after {};
    const bool stillThere = ::stat(other.constData(), &after) == 0 &&
                            after.st_ino == before.st_ino && QFileInfo::exists(socket);
    theirs.reset();
    QCOMPARE(::chown(QFile::encodeName(folder).constData(), ::geteuid(), ::getegid()), 0);
    qputenv("XDG_DATA_HOME", savedData);
    QVERIFY(!seen.running);
    if (outcome == "taken") {
        QCOMPARE(seen.failure, SingleInstance::LockFailure::None);
        QVERIFY(seen.held);
        QCOMPARE(QFileInfo(path).ownerId(), ::geteuid());
    } else if (outcome == "told") {
        QCOMPARE(seen.failure, SingleInstance::LockFailure::AnotherUsersCopy);
        QCOMPARE(seen.inTheWay, path);
        QCOMPARE(seen.owner, kOther);
        QVERIFY2(stillThere, "their lock file or socket was removed");
    } else {
        QCOMPARE(seen.failure, SingleInstance::LockFailure::None);
        QCOMPARE(int(seen.foreign.size()), 1);
        QCOMPARE(seen.foreign.front().path, folder);
        QCOMPARE(seen.foreign.front().owner, kOther);
        QVERIFY(seen.laterFindsIt);
    }
}

void TestSingleInstance::copiesOfOneUserFindEachOther_data() {
    QTest::addColumn<QStringList>("variables"); // what the later copy's session has otherwise
    QTest::addColumn<bool>("both");             // and the running copy's too
    // A desktop launcher and a terminal, a login shell that sets its own.
    QTest::newRow("another temporary folder") << QStringList{"TMPDIR"} << false;
    QTest::newRow("another runtime folder") << QStringList{"XDG_RUNTIME_DIR"} << false;
    // Deeper than a socket's path has room for.
    QTest::newRow("a data folder past a socket's path") << QStringList{"XDG_DATA_HOME"} << true;
    // The settings are the same: so are the account, its transfers and their files.
    QTest::newRow("another data folder and temporary folder, the same settings")
        << QStringList{"XDG_DATA_HOME", "TMPDIR"} << false;
}

// Two starts of one user whose sessions differ: the later one finds the running one and
// hands its message over.
void TestSingleInstance::copiesOfOneUserFindEachOther() {
    QFETCH(QStringList, variables);
    QFETCH(bool, both);
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    QMap<QString, QString> other;
    for (const QString& variable : qAsConst(variables)) {
        QString value = elsewhere.filePath(variable);
        if (variable == "XDG_DATA_HOME" && both)
            value += QLatin1Char('/') + QString(120, QLatin1Char('d'));
        QVERIFY(QDir().mkpath(value));
        other.insert(variable, value);
    }
    const QString id = "sessions-" + variables.join('-');
    Copy a("A"), b("B");
    QVERIFY(a.start(id, QString(), both ? other : QMap<QString, QString>()));
    QVERIFY2(a.waitFor("running"), a.transcript().constData());
    handsOverThenEnds(a, b, id, other);
}

void TestSingleInstance::startsWhereverTheDataFolderIs_data() {
    QTest::addColumn<QString>("folder");
    // An NFS home without its lock daemon: flock() fails with ENOLCK there.
    QTest::newRow("without locks") << "no locks";
    QTest::newRow("read-only, with the lock file of an earlier start") << "read-only, lock file";
    QTest::newRow("read-only, no lock file") << "read-only";
    // After a start under sudo that kept the environment made it (root's, 0700).
    QTest::newRow("another user's") << "another user's";
}

// The data folder cannot hold the lock or its socket: the first copy runs all the same,
// with the lock's stand-in in the user's lock folder, and the next start finds it there
// and hands its message over. What the user must mend, and only that, is told.
void TestSingleInstance::startsWhereverTheDataFolderIs() {
    QFETCH(QString, folder);
    if (folder == "another user's" && ::geteuid() != 0)
        QSKIP("giving a folder to another user needs root (chown); the rows before cover the "
              "stand-in as an ordinary user");
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    const QString data = platform::userDataFolder();
    qputenv("XDG_DATA_HOME", savedData);
    const QString id = QStringLiteral("wherever");
    QVERIFY(QDir().mkpath(data));
    QMap<QString, QString> environment{{"XDG_DATA_HOME", home.path()},
                                       {"BRISKO_TEST_MODES_IN_FORCE", "1"}};
    const QByteArray path = QFile::encodeName(data);
    if (folder == "no locks") {
        environment.insert("LD_PRELOAD", QStringLiteral(NOLOCKS_PATH));
        environment.insert("BRISKO_TEST_NO_LOCKS_UNDER", data);
        // The preloaded library comes before the sanitizer's.
        environment.insert("ASAN_OPTIONS", "verify_asan_link_order=0");
    } else if (folder.startsWith("read-only")) {
        if (folder.endsWith("lock file")) {
            QFile earlier(data + QLatin1Char('/') + id + QStringLiteral(".lock"));
            QVERIFY(earlier.open(QIODevice::WriteOnly));
        }
        QCOMPARE(::chmod(path.constData(), 0500), 0);
    } else {
        QCOMPARE(::chown(path.constData(), 65534, 65534), 0);
    }

    Copy a("A"), b("B");
    QVERIFY(a.start(id, QString(), environment));
    const bool ran = a.waitFor("running");
    if (ran) {
        QVERIFY(b.start(id, QString(), environment));
        b.finish();
    }
    ::chmod(path.constData(), 0700);
    QCOMPARE(::chown(path.constData(), ::geteuid(), ::getegid()), 0);
    QVERIFY2(ran, a.transcript().constData());
    QVERIFY2(b.said("handed over"), transcripts({&a, &b}).constData());
    QVERIFY2(a.waitFor("message B"), a.transcript().constData());
    QCOMPARE(a.said("foreign " + path + " 65534"), folder == "another user's");
    a.write("end");
    QVERIFY2(a.finish() && a.said("ended"), a.transcript().constData());
}

void TestSingleInstance::lockFolderIsLookedForInBothPlaces_data() {
    QTest::addColumn<bool>("appears"); // the runtime folder appears between the two starts, or goes
    // A login after a start from cron, su or a container's shell.
    QTest::newRow("the runtime folder appears") << true;
    // The last session ends while the copy runs on (lingering).
    QTest::newRow("the runtime folder goes") << false;
}

// The place of the user's lock folder is chosen at each start, and the runtime folder
// comes and goes with the user's sessions: a start looks in both places, so a copy started
// before the runtime folder appeared, or went, is found by one started after, wherever the
// shared folders cannot hold the lock (a home without locks) and their temporary folders
// differ.
void TestSingleInstance::lockFolderIsLookedForInBothPlaces() {
    QFETCH(bool, appears);
    NoLocksHome home;
    QVERIFY(home.make());
    if (!appears)
        QVERIFY(home.makeRuntime());
    const QString id = QStringLiteral("places-%1").arg(appears);
    Copy a("A"), b("B");
    QVERIFY(a.start(id, QString(), home.environment("A")));
    QVERIFY2(a.waitFor("running"), a.transcript().constData());
    QVERIFY(appears ? home.makeRuntime() : QDir(home.runtime()).removeRecursively());
    handsOverThenEnds(a, b, id, home.environment("B"));
}

void TestSingleInstance::squattedLockPlaceIsTold_data() {
    QTest::addColumn<QString>("placed");
    QTest::addColumn<bool>("runtime"); // the user's runtime folder is there
    for (const char* placed : {"folder", "file", "symlink", "fifo"})
        QTest::newRow(placed) << QString::fromLatin1(placed) << false;
    // The runtime folder's place serves; a start without one would be told.
    QTest::newRow("a folder, beside the runtime folder") << "folder" << true;
}

// Another local user made /tmp/briskotool-UID first where the stand-in is needed (a home
// without locks) and there is no runtime folder (su, cron, containers): nothing is taken
// over, no other place of the start's own choosing is used (a later start could not find
// it), and the start says whose thing stands where, rather than blaming the disk.
void TestSingleInstance::squattedLockPlaceIsTold() {
    if (::geteuid() != 0)
        QSKIP("making a file another user's needs root (chown)");
    QFETCH(QString, placed);
    QFETCH(bool, runtime);
    constexpr uid_t kOther = 65534;
    NoLocksHome home;
    QVERIFY(home.make());
    QVERIFY(!runtime || home.makeRuntime());
    const QString squatted = home.temporaryPlace();
    if (placed == "file") {
        QFile file(squatted);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(placeNotAFile(placed, squatted, home.place.path()));
    }
    QCOMPARE(::lchown(QFile::encodeName(squatted).constData(), kOther, kOther), 0);

    const QString id = QStringLiteral("squatted-") + placed + (runtime ? "-runtime" : "");
    Copy a("A"), b("B");
    QVERIFY(a.start(id, QString(), home.environment("A")));
    QVERIFY(a.settle());
    if (runtime) {
        QVERIFY2(a.runs(), a.transcript().constData());
        handsOverThenEnds(a, b, id, home.environment("B"));
        if (QTest::currentTestFailed())
            return;
    } else {
        a.finish();
        QVERIFY2(a.said("failure StandInTaken " + QFile::encodeName(squatted) + ' ' +
                        QByteArray::number(kOther)),
                 a.transcript().constData());
    }
    struct stat still {};
    QCOMPARE(::lstat(QFile::encodeName(squatted).constData(), &still), 0);
    QCOMPARE(still.st_uid, kOther);
}

void TestSingleInstance::abandonedLockIsTakenOver_data() {
    QTest::addColumn<QString>("left");
    QTest::addColumn<bool>("running");
    // A copy of an older kind killed between making its lock and writing it, or whose lock
    // never reached the disk before a crash.
    QTest::newRow("empty") << "empty" << false;
    QTest::newRow("only the start of a number") << "cut" << false;
    QTest::newRow("a dead copy's") << "dead" << false;
    QTest::newRow("unreadable") << "unreadable" << false;
    QTest::newRow("a folder in its place") << "folder" << false;
    // Nothing holds the file, but a copy answers on the socket (its lock file was removed
    // from under it): it is the running one.
    QTest::newRow("empty, beside a copy that listens") << "listening" << true;
}

// A lock that nothing alive holds, and with nobody listening, is taken over: this copy
// runs, and the next one hands over to it.
void TestSingleInstance::abandonedLockIsTakenOver() {
    QFETCH(QString, left);
    QFETCH(bool, running);
    const QString id = "abandoned-" + left;
    const QString path = lockPathOf(id);
    std::unique_ptr<SingleInstance> listening;
    if (left == "listening") {
        listening = std::make_unique<SingleInstance>(id);
        QVERIFY(!listening->isRunning());
        QVERIFY(QFile::remove(path)); // its lock stays on the file that is gone
    }
    if (left == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else {
        QFile lock(path);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        if (left == "cut")
            lock.write("9");
        else if (left == "dead")
            lock.write("999999\nbriskotool\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();
        if (left == "unreadable")
            QVERIFY(lock.setPermissions(QFileDevice::WriteOwner));
    }

    SingleInstance next(id);
    QCOMPARE(next.isRunning(), running);
    QVERIFY(!next.lockFailed());
    QCOMPARE(isHeld(path), !running);
    if (running)
        return;
    QSignalSpy received(&next, &SingleInstance::messageReceived);
    std::atomic<bool> sent{false};
    std::thread later([&] {
        SingleInstance after(id);
        sent = after.isRunning() && after.sendMessage("-d|L1", 60000);
    });
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 60000);
    later.join();
    QVERIFY(sent);
}

// A folder with files at the lock's path is not the program's to remove: the start says
// what stands there, and the files stay.
void TestSingleInstance::folderWithFilesIsNotReplaced() {
    const QString path = lockPathOf("infolder");
    QVERIFY(QDir().mkdir(path));
    QFile kept(path + QStringLiteral("/kept.txt"));
    QVERIFY(kept.open(QIODevice::WriteOnly));
    QCOMPARE(kept.write("kept"), qint64(4));
    kept.close();

    {
        SingleInstance blocked("infolder");
        QVERIFY(!blocked.isRunning());
        QCOMPARE(blocked.lockFailure(), SingleInstance::LockFailure::FolderInTheWay);
        QCOMPARE(blocked.lockPath(), path);
    }
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));
    kept.close();
    QVERIFY(kept.remove());

    // Emptied, it is replaced by the lock.
    SingleInstance next("infolder");
    QVERIFY(!next.lockFailed());
    QVERIFY(!next.isRunning());
    QVERIFY(QFileInfo(path).isFile());
}

// An older copy of the program takes its lock in the session's temporary folder through
// QLockFile, which flock()s that file: this one holds that lock too, so that each sees the
// other's, and the older one's judging of stale locks cannot take the lock from this one,
// even when the file still names a copy long gone.
void TestSingleInstance::olderCopiesAndThisOneShareTheLock() {
    const QString id = QStringLiteral("older");
    const QString path = olderPathOf(id, ".lock");
    {
        QLockFile older(path);
        older.setStaleLockTime(0);
        QVERIFY(older.tryLock(0));
        SingleInstance later(id);
        QVERIFY(later.isRunning());
        QVERIFY(!later.lockFailed());
        QVERIFY(!isHeld(lockPathOf(id)));
    }
    QFile left(path);
    QVERIFY(left.open(QIODevice::WriteOnly));
    left.write("999999\nbriskotool\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    left.close();

    SingleInstance running(id);
    QVERIFY(!running.isRunning());
    QLockFile older(path);
    older.setStaleLockTime(0);
    QVERIFY(!older.tryLock(0));
    QCOMPARE(older.error(), QLockFile::LockFailedError);
    QVERIFY(isHeld(path));
    QVERIFY(isHeld(lockPathOf(id)));
    running.release();
    QVERIFY(!isHeld(path));
}

// The hand-over goes either way: to an older copy that listens beside its lock, and from
// an older start to this one, which listens there too.
void TestSingleInstance::olderCopiesAndThisOneHandOverToEachOther() {
    const QString id = QStringLiteral("older-handover");
    // Older versions reach their socket by its path alone, so none listened in a temporary
    // folder deeper than an address holds: the two meet in a shorter one.
    std::unique_ptr<QTemporaryDir> shorter;
    std::unique_ptr<EnvironmentValue> temporary;
    if (QFile::encodeName(olderPathOf(id, ".socket")).size() >= 100) {
        shorter = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/brisko-XXXXXX"));
        QVERIFY(shorter->isValid());
        temporary =
            std::make_unique<EnvironmentValue>("TMPDIR", QFile::encodeName(shorter->path()));
    }
    {
        QLockFile olderLock(olderPathOf(id, ".lock"));
        QVERIFY(olderLock.tryLock(0));
        QLocalServer olderCopy;
        QVERIFY(olderCopy.listen(olderPathOf(id, ".socket")));
        std::atomic<bool> sent{false};
        std::thread later([&] {
            SingleInstance start(id);
            sent = start.isRunning() && start.sendMessage("-d|L1", 60000);
        });
        // The start looks whether anybody answers first: calls that bring nothing.
        QByteArray frame;
        QLocalSocket* call = nullptr;
        while (frame.size() < 4 + 5 && olderCopy.waitForNewConnection(10000)) {
            call = olderCopy.nextPendingConnection();
            while (frame.size() < 4 + 5 && call->waitForReadyRead(60000))
                frame += call->readAll();
        }
        if (call && frame.size() == 4 + 5) {
            call->write("ACK");
            call->waitForBytesWritten(10000);
        }
        later.join();
        QCOMPARE(frame.mid(4), QByteArray("-d|L1"));
        QVERIFY(sent);
    }

    SingleInstance running(id);
    QVERIFY(!running.isRunning());
    QSignalSpy received(&running, &SingleInstance::messageReceived);
    std::atomic<bool> sent{false};
    std::thread olderStart([&] {
        QLocalSocket socket;
        socket.connectToServer(olderPathOf(id, ".socket"));
        QByteArray frame("\0\0\0\5-d|L2", 9);
        sent = socket.waitForConnected(60000) && socket.write(frame) == 9 &&
               socket.waitForReadyRead(60000) && socket.readAll() == "ACK";
    });
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 60000);
    olderStart.join();
    QVERIFY(sent);
    QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("-d|L2"));
}

// Copies started at the same moment: one runs, the others find it, none takes the lock
// from under another or ends up with none.
void TestSingleInstance::copiesStartingTogetherMakeOneRunningCopy() {
    constexpr int kCopies = 4;
    for (int round = 0; round < 25; ++round) {
        std::atomic<int> ready{0};
        std::atomic<int> first{0};
        std::atomic<int> later{0};
        std::atomic<int> looked{0};
        std::vector<std::thread> copies;
        for (int i = 0; i < kCopies; ++i) {
            copies.emplace_back([&] {
                ++ready;
                while (ready.load() < kCopies)
                    std::this_thread::yield();
                SingleInstance copy("together");
                if (copy.isRunning())
                    ++later;
                else if (!copy.lockFailed())
                    ++first;
                // Each holds its own until all have looked.
                ++looked;
                while (looked.load() < kCopies)
                    std::this_thread::yield();
            });
        }
        for (std::thread& copy : copies)
            copy.join();
        QCOMPARE(first.load(), 1);
        QCOMPARE(later.load(), kCopies - 1);
    }
}

void TestSingleInstance::copyStoppedAtEachStep_data() {
    QTest::addColumn<QString>("placed");   // what stands at the lock's path at first
    QTest::addColumn<QString>("stop");     // the step copy A stops at
    QTest::addColumn<bool>("aEnds");       // A runs first, and stops on its way out
    QTest::addColumn<bool>("aKilled");     // A is killed there (kill -9), not let go on
    QTest::addColumn<QByteArray>("bSays"); // what copy B says, started meanwhile, before A goes on
    QTest::addColumn<int>("times");
    QTest::addColumn<QByteArray>("runner"); // the copy that runs in the end; empty: either

    const QString none;
    QTest::newRow("start: lock file opened")
        << none << "Opened" << false << false << QByteArray("running") << 1 << QByteArray("B");
    QTest::newRow("start: locked, not listening yet")
        << none << "Locked" << false << false << QByteArray("step Opened") << 2 << QByteArray("A");
    QTest::newRow("start: listening, not answering yet")
        << none << "Listening" << false << false << QByteArray("step Opened") << 1
        << QByteArray("A");
    QTest::newRow("end: server closed, lock still held")
        << none << "ServerClosed" << true << false << QByteArray("step Opened") << 2
        << QByteArray("B");
    QTest::newRow("end: lock let go, process still there")
        << none << "LockDropped" << true << false << QByteArray("running") << 1 << QByteArray("B");
    QTest::newRow("killed holding the lock, not listening")
        << none << "Locked" << false << true << QByteArray("step Opened") << 2 << QByteArray("B");
    QTest::newRow("killed while it listens") << none << "Listening" << false << true
                                             << QByteArray("step Opened") << 1 << QByteArray("B");
    QTest::newRow("a FIFO, A inside the guard")
        << "fifo"
        << "Guarded" << false << false << QByteArray("step InTheWay") << 1 << QByteArray();
    QTest::newRow("a FIFO, A has removed it")
        << "fifo"
        << "Replaced" << false << false << QByteArray("running") << 1 << QByteArray("B");
    QTest::newRow("a socket, A stopped before the guard")
        << "socket"
        << "InTheWay" << false << false << QByteArray("step InTheWay") << 1 << QByteArray();
    QTest::newRow("a symlink, A inside the guard")
        << "symlink"
        << "Guarded" << false << false << QByteArray("step InTheWay") << 1 << QByteArray();
    QTest::newRow("an empty folder, A has removed it")
        << "folder"
        << "Replaced" << false << false << QByteArray("running") << 1 << QByteArray("B");
}

// Copy A stops at a step of its start or of its end while copy B starts; then A goes on
// (or is killed), and copy C starts. At no moment do two copies hold the lock, B either
// hands its message over or runs, and C always finds the one that runs.
void TestSingleInstance::copyStoppedAtEachStep() {
    QFETCH(QString, placed);
    QFETCH(QString, stop);
    QFETCH(bool, aEnds);
    QFETCH(bool, aKilled);
    QFETCH(QByteArray, bSays);
    QFETCH(int, times);
    QFETCH(QByteArray, runner);
    static int round = 0;
    const QString id = QStringLiteral("steps%1").arg(++round);
    const QString path = lockPathOf(id);
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString target = elsewhere.filePath(QStringLiteral("target"));
    QFile targetFile(target);
    QVERIFY(targetFile.open(QIODevice::WriteOnly) && targetFile.write("target") == 6);
    targetFile.close();
    QVERIFY(placed.isEmpty() || placeNotAFile(placed, path, target));

    Copy a("A"), b("B"), c("C");
    const std::vector<Copy*> copies{&a, &b, &c};
    QVERIFY(a.start(id, stop));
    if (aEnds) {
        QVERIFY2(a.waitFor("running"), a.transcript().constData());
        a.write("end");
    }
    QVERIFY2(a.waitFor("stopped " + stop.toUtf8()), a.transcript().constData());
    QVERIFY2(holders(copies) <= 1, transcripts(copies).constData());

    QVERIFY(b.start(id, QString()));
    QVERIFY2(b.waitFor(bSays, times), transcripts(copies).constData());
    QVERIFY2(holders(copies) <= 1, transcripts(copies).constData());
    if (aKilled)
        a.kill();
    else
        a.write("go");

    QVERIFY2(a.settle() && b.settle(), transcripts(copies).constData());
    QVERIFY2(holders(copies) <= 1, transcripts(copies).constData());
    Copy* running = nullptr;
    for (Copy* copy : {&a, &b}) {
        if (copy->runs()) {
            QVERIFY2(!running, transcripts(copies).constData());
            running = copy;
        }
    }
    QVERIFY2(running, transcripts(copies).constData());
    if (!runner.isEmpty())
        QCOMPARE(running->name(), runner);
    // The other one handed its message over to it, or ended as it was told to, or was
    // killed.
    for (Copy* copy : {&a, &b}) {
        if (copy == running || copy->said("ended") || (copy == &a && aKilled))
            continue;
        QVERIFY2(copy->said("handed over"), transcripts(copies).constData());
    }

    QVERIFY(c.start(id, QString()));
    QVERIFY2(c.finish() && c.said("handed over"), transcripts(copies).constData());
    QVERIFY2(holders(copies) <= 1, transcripts(copies).constData());
    running->write("end");
    QVERIFY2(running->finish() && running->said("ended"), transcripts(copies).constData());
    for (const Copy* copy : {&a, &b, &c}) {
        if (copy != running && copy->said("handed over"))
            QVERIFY2(running->said("message " + copy->name()), transcripts(copies).constData());
    }

    // What stood there was replaced by the lock file; a link's target is left as it was.
    QVERIFY(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
    QVERIFY(targetFile.open(QIODevice::ReadOnly));
    QCOMPARE(targetFile.readAll(), QByteArray("target"));
}

// A copy that takes no message while a start tries (stopped, or hung for a while) and
// answers later never opens what that start gave up on: the start told the user that the
// copy does not answer and to start again, and the links are opened once, from that start.
void TestSingleInstance::aMessageGivenUpOnIsNeverOpened() {
    const QString id = QStringLiteral("given-up");
    SingleInstance running(id);
    QVERIFY(!running.isRunning());
    QSignalSpy received(&running, &SingleInstance::messageReceived);
    // This thread's event loop does not turn while the start tries: the copy is as good as
    // stopped, though the system takes the start's calls and messages.
    startup::HandOver gaveUp;
    std::thread start([&] {
        SingleInstance later(id);
        gaveUp = startup::handOver(later, QStringLiteral("-d|given up"), 1000, 50);
    });
    start.join();
    QVERIFY(gaveUp.otherCopyRuns);
    QVERIFY(!gaveUp.delivered);
    // It answers again, and the user starts once more.
    std::atomic<bool> sent{false};
    std::thread again([&] {
        SingleInstance later(id);
        sent = later.sendMessage(QStringLiteral("-d|again"), 60000);
    });
    QTRY_VERIFY_WITH_TIMEOUT(!received.isEmpty() &&
                                 received.last().at(0).toString() == QLatin1String("-d|again"),
                             60000);
    again.join();
    QVERIFY(sent);
    QStringList opened;
    for (const QList<QVariant>& message : qAsConst(received))
        opened << message.at(0).toString();
    QCOMPARE(opened, QStringList{QStringLiteral("-d|again")});
}

// The running copy has answered a start's message and its end begins before the start's
// word that it has the answer: the copy opens nothing and never says it did, so the start
// is not told that it handed over (it then finds the copy ending, waits, and runs with its
// own message). Without the end, the copy says so and opens the message once.
void TestSingleInstance::aCopyWhoseEndBeganOpensNothing_data() {
    QTest::addColumn<bool>("ends");
    QTest::newRow("its end begins between the answer and the word") << true;
    QTest::newRow("it runs on") << false;
}

void TestSingleInstance::aCopyWhoseEndBeganOpensNothing() {
    QFETCH(bool, ends);
    SingleInstance running(QStringLiteral("ending-%1").arg(ends));
    QVERIFY(!running.isRunning());
    QSignalSpy received(&running, &SingleInstance::messageReceived);
    const SocketAddress socketAddress(running.socketPath());
    const QString address = socketAddress.address();
    // The start, step by step as a start of this version speaks.
    std::atomic<bool> answered{false};
    std::atomic<bool> goOn{false};
    std::atomic<bool> done{false};
    QByteArray lastWord;
    std::thread start([&] {
        QLocalSocket socket;
        socket.connectToServer(address);
        if (!socket.waitForConnected(60000))
            return void(done = true);
        const QByteArray message = "-d|ending";
        QByteArray frame;
        QDataStream(&frame, QIODevice::WriteOnly) << (quint32(message.size()) | 0x80000000u);
        socket.write(frame + message);
        socket.waitForBytesWritten(60000);
        QByteArray answer;
        while (answer.size() < 3 && socket.waitForReadyRead(60000))
            answer += socket.readAll();
        answered = answer == "ACK";
        while (!goOn)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        socket.write("TAKEN");
        socket.waitForBytesWritten(60000);
        // The copy's word, or its hang-up.
        while (lastWord.size() < 6 && socket.waitForReadyRead(60000))
            lastWord += socket.readAll();
        lastWord += socket.readAll();
        done = true;
    });
    // A failed check ends the test here: the start is let go and joined first.
    const auto joined = qScopeGuard([&] {
        goOn = true;
        if (start.joinable())
            start.join();
    });
    QTRY_VERIFY_WITH_TIMEOUT(answered || done, 60000);
    QVERIFY(answered);
    if (ends)
        running.stopListening();
    goOn = true;
    QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
    start.join();
    QCoreApplication::processEvents();
    if (ends) {
        QVERIFY2(lastWord.isEmpty(), lastWord.constData());
        QVERIFY(received.isEmpty());
    } else {
        QCOMPARE(lastWord, QByteArray("OPENED"));
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 60000);
        QCOMPARE(received.first().at(0).toString(), QStringLiteral("-d|ending"));
    }
}

void TestSingleInstance::aHolderThatIsNoCopyIsNamed_data() {
    QTest::addColumn<QString>("holder");
    QTest::addColumn<bool>("theirs"); // another user's
    QTest::addColumn<QString>("command");
    for (const bool theirs : {false, true}) {
        const QString whose = theirs ? QStringLiteral("another user's ") : QString();
        // flock(1) itself holds, waiting for its command.
        QTest::newRow(qPrintable(whose + "flock")) << "flock" << theirs << "flock";
        // The one that took the lock is gone: the child it left holds on.
        QTest::newRow(qPrintable(whose + "flock killed, its command holds on"))
            << "flock killed" << theirs << "sleep";
        QTest::newRow(qPrintable(whose + "script, its child holds on"))
            << "script" << theirs << "sleep";
    }
}

// A lock file in a program folder every user reaches, held by a process that is no copy of
// the program (flock(1), or a child left holding it, no socket): the start names what is
// known, the user, the process and its command, and does not call it a copy of Brisko Tool,
// the user's own or another's.
void TestSingleInstance::aHolderThatIsNoCopyIsNamed() {
    QFETCH(QString, holder);
    QFETCH(bool, theirs);
    QFETCH(QString, command);
    if (theirs && ::geteuid() != 0)
        QSKIP("a process of another user needs root to start (setpriv); the rows of the "
              "user's own process run as an ordinary user too");
    const uid_t user = theirs ? 4322 : ::geteuid();
    QTemporaryDir shared(QStringLiteral("/tmp/program-XXXXXX"));
    QVERIFY(shared.isValid());
    QCOMPARE(::chmod(QFile::encodeName(shared.path()).constData(), 0755), 0);
    const QString lock = shared.filePath(QStringLiteral("plain.lock"));
    {
        QFile file(lock);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(::chmod(QFile::encodeName(lock).constData(), 0644), 0);
    QCOMPARE(::chown(QFile::encodeName(lock).constData(), user, user), 0);
    std::unique_ptr<PlainHolder> flock;
    std::unique_ptr<PassedOnHolder> passedOn;
    pid_t pid = 0;
    if (holder == "flock") {
        flock = std::make_unique<PlainHolder>(lock, user);
        QVERIFY2(flock->holding(), qPrintable(flock->why()));
        pid = flock->pid();
    } else {
        passedOn =
            std::make_unique<PassedOnHolder>(lock,
                                             holder == "script" ? PassedOnHolder::Kind::ScriptChild
                                                                : PassedOnHolder::Kind::FlockKilled,
                                             user);
        QVERIFY2(passedOn->holding(), qPrintable(passedOn->why()));
        pid = passedOn->pid();
    }
    struct Seen {
        SingleInstance::LockFailure failure = SingleInstance::LockFailure::None;
        uid_t owner = 0;
        pid_t pid = 0;
        QString command, path;
    } seen;
    {
        // As root, with every right root has: it may look at any process's open files.
        SingleInstance start(QStringLiteral("plain"), {shared.path()});
        seen = {start.lockFailure(), start.otherOwner(), start.holderPid(), start.holderCommand(),
                start.inTheWayPath()};
    }
    QCOMPARE(seen.failure, SingleInstance::LockFailure::PlainProcess);
    QCOMPARE(seen.owner, user);
    QCOMPARE(seen.pid, pid);
    QCOMPARE(seen.command, command);
    QCOMPARE(seen.path, lock);
    QVERIFY(isHeld(lock));
}

void TestSingleInstance::aHolderLettingGoIsNoOtherProgram_data() {
    QTest::addColumn<int>("letGoAt");
    QTest::newRow("lets go as it is asked again") << 0;
    QTest::newRow("lets go after a few looks") << 3;
    QTest::newRow("holds on") << -1;
}

// A lock refused whose holder no process is found to be may be a copy's that is letting go
// (its descriptor closed, the kernel not done with it on a busy machine): the start asks
// again for a moment and runs once it is let go; one still held after that is told as a
// holder that is no copy, as ever.
void TestSingleInstance::aHolderLettingGoIsNoOtherProgram() {
    QFETCH(int, letGoAt);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString lock = folder.filePath(QStringLiteral("unnamed.lock"));
    InFlightHolder holder(lock);
    QVERIFY(holder.holding());
    QVERIFY(isHeld(lock));
    g_inFlight = &holder;
    g_letGoAt = letGoAt;
    g_unnamedLooks = 0;
    SingleInstance::setStepHookForTests(&onUnnamedHolder);
    const auto unhook = qScopeGuard([] {
        SingleInstance::setStepHookForTests(nullptr);
        g_inFlight = nullptr;
    });
    SingleInstance start(QStringLiteral("unnamed"), {folder.path()});
    if (letGoAt >= 0) {
        QCOMPARE(g_unnamedLooks, letGoAt + 1);
        QVERIFY(!start.lockFailed());
        QVERIFY(!start.isRunning());
        QVERIFY(isHeld(lock));
        holder.letGo();
        QVERIFY(isHeld(lock)); // by the start
    } else {
        QVERIFY(g_unnamedLooks > 1);
        QCOMPARE(start.lockFailure(), SingleInstance::LockFailure::PlainProcess);
        QCOMPARE(start.holderPid(), pid_t(0));
        QCOMPARE(start.inTheWayPath(), lock);
        QVERIFY(isHeld(lock));
    }
}

// No folder can hold a lock as the disk is full (none of them can even be made): the start
// says so, with the disk's own reason, not that something kept changing.
void TestSingleInstance::aFullDiskIsToldAsFull() {
    const FullFileSystem fullDisk;
    if (!fullDisk.mounted())
        QSKIP(qPrintable(fullDisk.why()));
    QVERIFY2(fullDisk.isValid(), qPrintable(fullDisk.why()));
    const QString disk = fullDisk.path();
    platform::setUserLockRootsForTests(disk + QStringLiteral("/run"),
                                       disk + QStringLiteral("/tmp"));
    SingleInstance::LockFailure failure = SingleInstance::LockFailure::None;
    int error = 0;
    QString errorFolder;
    {
        EnvironmentValue temporary("TMPDIR", QFile::encodeName(disk));
        EnvironmentValue data("XDG_DATA_HOME", QFile::encodeName(disk + QStringLiteral("/data")));
        SingleInstance full(QStringLiteral("full"), {disk + QStringLiteral("/data/app")});
        failure = full.lockFailure();
        error = full.error();
        errorFolder = full.errorFolder();
    }
    platform::setUserLockRootsForTests(QString(), QString());
    QCOMPARE(failure, SingleInstance::LockFailure::CannotCreate);
    QCOMPARE(error, ENOSPC);
    // The first folder it was met in.
    QCOMPARE(errorFolder, disk + QStringLiteral("/data/app"));
}

int main(int argc, char** argv) {
    if (argc > 4 && qstrcmp(argv[1], kCopyArgument) == 0)
        return copy::run(argc, argv);
    if (argc > 4 && qstrcmp(argv[1], kHoldArgument) == 0)
        return holder::run(argv);
    QCoreApplication app(argc, argv);
    TestSingleInstance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_singleinstance.moc"
