// Who holds a lock, as the lock table tells it: never "free" where the table cannot see
// every holder (a pid namespace of its own), and a holder named only where it is certain
// (on btrfs a line of the table may be another file's of the same inode number).
#include "platform/lockholder.h"
#include "tests/support/btrfsmount.h"
#include "tests/support/heldflock.h"
#include "tests/support/passedonholder.h"
#include "tests/support/plainholder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(PassedOnHolder::Kind)

namespace {

constexpr char kHoldingArgument[] = "--holding";

// Run as its own process (--holding PATH): what lockHolding says of the file at PATH.
int sayHolding(const char* path) {
    const platform::LockHolding holding = platform::lockHolding(QFile::decodeName(path));
    const char* state = holding.state == platform::LockHolding::State::Held   ? "held"
                        : holding.state == platform::LockHolding::State::Free ? "free"
                                                                              : "unknown";
    std::printf("%s %lld\n", state, static_cast<long long>(holding.pid));
    return 0;
}

// What a process started as `command` (this program with --holding PATH at its end) said.
QByteArray holdingSaidBy(const QStringList& command, QByteArray* errors = nullptr) {
    QProcess child;
    child.start(command.first(), command.mid(1));
    if (!child.waitForFinished(60000))
        child.kill();
    if (errors)
        *errors = child.readAllStandardError();
    return child.readAllStandardOutput().trimmed();
}

QString said(const char* state, pid_t pid) {
    return QStringLiteral("%1 %2").arg(QLatin1String(state)).arg(pid);
}

// This program where another user may run it.
QString programFor(const QTemporaryDir& place) {
    const QString copy = place.filePath(QStringLiteral("test_lockholder"));
    QFile::copy(QCoreApplication::applicationFilePath(), copy);
    ::chmod(QFile::encodeName(place.path()).constData(), 0755);
    ::chmod(QFile::encodeName(copy).constData(), 0755);
    return copy;
}

} // namespace

class TestLockHolder : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { btrfs_.reset(); }
    void aTableThatCannotSeeEveryHolderNeverSaysFree();
    void aHolderIsNamedOnlyWhereCertain_data();
    void aHolderIsNamedOnlyWhereCertain();
    void aLockPassedOnIsNamedByItsHolder_data();
    void aLockPassedOnIsNamedByItsHolder();

private:
    std::unique_ptr<BtrfsMount> btrfs_;
};

// A start inside a sandbox or container with a pid namespace and a /proc of its own: the
// lock table there leaves out every lock whose holder it cannot see. The lock is "held" by
// a process outside, and must never read as free from inside.
void TestLockHolder::aTableThatCannotSeeEveryHolderNeverSaysFree() {
    if (!platform::everyLockIsSeen())
        QSKIP("this machine's /proc is that of a pid namespace of its own already: no start "
              "here can tell a free lock");
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        QSKIP("unshare (util-linux) is not installed");
    QTemporaryDir place;
    QVERIFY(place.isValid());
    const QString path = place.filePath(QStringLiteral("briskotool.lock"));
    const QString self = QCoreApplication::applicationFilePath();
    // An ordinary user has a pid namespace of its own only inside a user namespace.
    QStringList inside{unshare};
    if (::geteuid() != 0)
        inside << QStringLiteral("--user") << QStringLiteral("--map-root-user");
    inside << QStringLiteral("--pid") << QStringLiteral("--fork") << QStringLiteral("--mount-proc")
           << self << QString::fromLatin1(kHoldingArgument) << path;
    const QStringList outside{self, QString::fromLatin1(kHoldingArgument), path};

    auto held = std::make_unique<HeldFlock>(path);
    QVERIFY(held->held());
    QCOMPARE(holdingSaidBy(outside), said("held", ::getpid()).toUtf8());
    QByteArray errors;
    const QByteArray fromInside = holdingSaidBy(inside, &errors);
    if (fromInside.isEmpty())
        QSKIP(qPrintable("no pid namespace can be made here: " + QString::fromLocal8Bit(errors)));
    QCOMPARE(fromInside, QByteArray("unknown 0"));
    held.reset();
    QCOMPARE(holdingSaidBy(outside), QByteArray("free 0"));
    QCOMPARE(holdingSaidBy(inside), QByteArray("unknown 0"));
}

void TestLockHolder::aHolderIsNamedOnlyWhereCertain_data() {
    QTest::addColumn<bool>("ownHeld"); // the lock file is held by this user's own process
    // A copy of the user's own holds its lock file in a subvolume; another user's process
    // holds an unrelated file of the top level with the same inode number.
    QTest::newRow("the user's own holder") << true;
    // Nobody holds root's lock file of an earlier start; the other file is held.
    QTest::newRow("nobody, beside another file held") << false;
}

// On btrfs every subvolume numbers its inodes from 256 and the lock table names the file
// system's one device, so two files share a line's name. The holder named is the one that
// holds this file, or none; a reader that cannot tell does not say free either.
void TestLockHolder::aHolderIsNamedOnlyWhereCertain() {
    QFETCH(bool, ownHeld);
    if (!btrfs_)
        btrfs_ = std::make_unique<BtrfsMount>(QStringLiteral("/tmp"));
    if (!btrfs_->isValid())
        QSKIP(qPrintable("no btrfs to run on: " + btrfs_->why()));
    constexpr uid_t kOther = 65534;
    constexpr uid_t kUser = 1234;
    // Where every user may look.
    QCOMPARE(::chmod(QFile::encodeName(btrfs_->place()).constData(), 0711), 0);
    QCOMPARE(::chmod(QFile::encodeName(btrfs_->subvolume()).constData(), 0755), 0);
    QTemporaryDir folder(btrfs_->subvolume() + QStringLiteral("/lock-XXXXXX"));
    QVERIFY(folder.isValid());
    QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    const QString lock = folder.filePath(QStringLiteral("briskotool.lock"));
    QFile made(lock);
    QVERIFY(made.open(QIODevice::WriteOnly));
    made.close();
    QCOMPARE(::chmod(QFile::encodeName(lock).constData(), 0600), 0);
    struct stat lockInfo {};
    QCOMPARE(::stat(QFile::encodeName(lock).constData(), &lockInfo), 0);
    // A file of the top level with the same inode number.
    QString other;
    const QString top = btrfs_->place() + QStringLiteral("/top");
    for (int i = 0; i < 1000 && other.isEmpty(); ++i) {
        const QString candidate = top + QStringLiteral("/other-%1-%2").arg(ownHeld).arg(i);
        QFile file(candidate);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(candidate).constData(), &info), 0);
        if (info.st_ino == lockInfo.st_ino)
            other = candidate;
    }
    QVERIFY2(!other.isEmpty(), "no file of the top level took the lock file's inode number");
    QCOMPARE(::chmod(QFile::encodeName(other).constData(), 0644), 0);

    // Taken first, so that the other one's line comes first in the table.
    std::unique_ptr<HeldFlock> own;
    if (ownHeld) {
        own = std::make_unique<HeldFlock>(lock);
        QVERIFY(own->held());
    }
    PlainHolder theirs(other, kOther);
    QVERIFY2(theirs.holding(), qPrintable(theirs.why()));

    if (ownHeld) {
        const int fd = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        const platform::LockHolding holding = platform::lockHolding(fd);
        ::close(fd);
        QCOMPARE(holding.state, platform::LockHolding::State::Held);
        QCOMPARE(holding.pid, ::getpid());
        return;
    }
    // Root, who may look at every process's files, finds that nobody holds it.
    const platform::LockHolding holding = platform::lockHolding(lock);
    QCOMPARE(holding.state, platform::LockHolding::State::Free);
    // An ordinary user, who may not, names nobody and does not say free.
    QTemporaryDir programPlace(QStringLiteral("/tmp/lockholder-XXXXXX"));
    QVERIFY(programPlace.isValid());
    const QString program = programFor(programPlace);
    const QByteArray asUser =
        holdingSaidBy({QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(kUser),
                       QStringLiteral("--regid=%1").arg(kUser), QStringLiteral("--clear-groups"),
                       program, QString::fromLatin1(kHoldingArgument), lock});
    QCOMPARE(asUser, QByteArray("held 0"));
}

void TestLockHolder::aLockPassedOnIsNamedByItsHolder_data() {
    QTest::addColumn<PassedOnHolder::Kind>("kind");
    QTest::addColumn<bool>("theirs"); // the holder is another user's
    for (const bool theirs : {false, true}) {
        const QString whose = theirs ? QStringLiteral("another user's ") : QString();
        QTest::newRow(qPrintable(whose + "flock killed, its command holds on"))
            << PassedOnHolder::Kind::FlockKilled << theirs;
        QTest::newRow(qPrintable(whose + "script, its child holds on"))
            << PassedOnHolder::Kind::ScriptChild << theirs;
    }
}

// The lock table names the process that took the lock, which is gone while a child it left
// holds on: the holder named is that child, where its open files can be looked at (this
// user's own, or any for root); where they cannot, the file is held and nobody is named,
// never the gone one.
void TestLockHolder::aLockPassedOnIsNamedByItsHolder() {
    QFETCH(PassedOnHolder::Kind, kind);
    QFETCH(bool, theirs);
    if (theirs && ::geteuid() != 0)
        QSKIP("a process of another user needs root to start (setpriv); the rows of the "
              "user's own holder run as an ordinary user too");
    constexpr uid_t kOther = 65534;
    constexpr uid_t kUser = 1234;
    // Where every user may look.
    QTemporaryDir place(QStringLiteral("/tmp/passedon-XXXXXX"));
    QVERIFY(place.isValid());
    QCOMPARE(::chmod(QFile::encodeName(place.path()).constData(), 0755), 0);
    const QString lock = place.filePath(QStringLiteral("briskotool.lock"));
    QFile made(lock);
    QVERIFY(made.open(QIODevice::WriteOnly));
    made.close();
    QCOMPARE(::chmod(QFile::encodeName(lock).constData(), 0644), 0);
    PassedOnHolder holder(lock, kind, theirs ? kOther : ::geteuid());
    QVERIFY2(holder.holding(), qPrintable(holder.why()));

    const platform::LockHolding byPath = platform::lockHolding(lock);
    QCOMPARE(byPath.state, platform::LockHolding::State::Held);
    QCOMPARE(byPath.pid, holder.pid());
    const int fd = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    const platform::LockHolding byFile = platform::lockHolding(fd);
    ::close(fd);
    QCOMPARE(byFile.pid, holder.pid());
    if (!theirs)
        return;
    // An ordinary user may not look at another user's open files.
    QTemporaryDir programPlace(QStringLiteral("/tmp/lockholder-XXXXXX"));
    QVERIFY(programPlace.isValid());
    const QByteArray asUser =
        holdingSaidBy({QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(kUser),
                       QStringLiteral("--regid=%1").arg(kUser), QStringLiteral("--clear-groups"),
                       programFor(programPlace), QString::fromLatin1(kHoldingArgument), lock});
    QCOMPARE(asUser, QByteArray("held 0"));
}

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], kHoldingArgument) == 0)
        return sayHolding(argv[2]);
    QCoreApplication app(argc, argv);
    TestLockHolder test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_lockholder.moc"
