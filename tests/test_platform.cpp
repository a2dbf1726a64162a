/*
 * Checks the platform layer against the real system: file system names and free space, desktop
 * Exec quoting and the autostart entry, private folders and the temporary folder, lock folder
 * repair under a racing link, the system-actions switch and real child processes, file locks, the
 * registry's damaged copy and the regular-file opener. Several tests change process-wide state
 * (XDG_CONFIG_HOME, TMPDIR, the umask, the signal mask, SIGUSR2's disposition, the open-file
 * limit, the test lock roots) and put it back before their checks. A failing QVERIFY or QCOMPARE
 * returns at once, so restoring first keeps one failure from spoiling the tests after it.
 */
#include "platform/atomicfile.h"
#include "platform/autostart.h"
#include "platform/filelock.h"
#include "platform/openfilelimit.h"
#include "platform/recordingsystemactions.h"
#include "platform/registry.h"
#include "platform/storefile.h"
#include "platform/userfolders.h"
#include "platform/volumes.h"
#include "tests/support/filemodesinforce.h"
#include "tests/support/notafile.h"

#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Each private slot is one test; QtTest runs a slot named with _data first and then the same-named
// slot once per row it adds.
class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void fileSystemNames_data();
    void fileSystemNames();
    void fileSystemOfARealPath();
    void diskSpace();
    void execQuoting_data();
    void execQuoting();
    void autostartEntry();
    void autostartWriteFailureIsReported();
    void ownFoldersArePrivateWhateverTheUmask_data();
    void ownFoldersArePrivateWhateverTheUmask();
    void privateTempFolder();
    void unsafeTempNameIsAvoided_data();
    void unsafeTempNameIsAvoided();
    void lockFolderRepairFollowsNoLink();
    void recordingActions();
    void realProcessRuns();
    void childrenKeepOnlyTheirStandardStreams_data();
    void childrenKeepOnlyTheirStandardStreams();
    void childrenGetTheOpenFileLimitWeStartedWith();
    void fileLocks();
    void damagedRegistryIsKeptAside_data();
    void damagedRegistryIsKeptAside();
    void onlyARegularFileIsOpened_data();
    void onlyARegularFileIsOpened();
};

namespace {

// A missing or unreadable file reads as empty, so a comparison fails plainly instead of the helper
// reporting an error.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// lstat describes a link itself rather than what it leads to; on failure the zeroed struct has
// mode 0, which S_ISDIR and any mode comparison reject.
struct stat statOf(const QString& path) {
    struct stat st {};
    lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

} // namespace

// The device type only matters for fuseblk here: the tmpfs row gives "vfat" as its device type and
// still expects "tmpfs".
void TestPlatform::fileSystemNames_data() {
    QTest::addColumn<QByteArray>("mountType");
    QTest::addColumn<QByteArray>("deviceType");
    QTest::addColumn<QString>("expected");
    QTest::newRow("vfat") << QByteArray("vfat") << QByteArray() << "FAT32";
    QTest::newRow("msdos") << QByteArray("msdos") << QByteArray() << "FAT32";
    QTest::newRow("exfat") << QByteArray("exfat") << QByteArray() << "exFAT";
    QTest::newRow("ntfs") << QByteArray("ntfs") << QByteArray() << "NTFS";
    QTest::newRow("ntfs3") << QByteArray("ntfs3") << QByteArray() << "NTFS";
    QTest::newRow("ntfs-3g on fuseblk") << QByteArray("fuseblk") << QByteArray("ntfs") << "NTFS";
    QTest::newRow("fuse subtype") << QByteArray("fuse.exfat") << QByteArray() << "exFAT";
    QTest::newRow("fuseblk unknown") << QByteArray("fuseblk") << QByteArray() << "fuseblk";
    QTest::newRow("other fuse") << QByteArray("fuse.sshfs") << QByteArray() << "fuse.sshfs";
    QTest::newRow("ext4") << QByteArray("ext4") << QByteArray() << "ext4";
    QTest::newRow("tmpfs") << QByteArray("tmpfs") << QByteArray("vfat") << "tmpfs";
    QTest::newRow("nothing") << QByteArray() << QByteArray() << "unknown";
}

void TestPlatform::fileSystemNames() {
    QFETCH(QByteArray, mountType);
    QFETCH(QByteArray, deviceType);
    QFETCH(QString, expected);
    const QString name = platform::fileSystemDisplayName(mountType, deviceType);
    QCOMPARE(name, expected);
    // The download check asks whether the name begins with "FAT".
    QCOMPARE(name.startsWith("FAT"), mountType == "vfat" || mountType == "msdos");
}

// Compares the volume name for a real folder with the name built from QStorageInfo's type for the
// same folder.
void TestPlatform::fileSystemOfARealPath() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString expected =
        platform::fileSystemDisplayName(QStorageInfo(dir.path()).fileSystemType());
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    QCOMPARE(QString::fromStdString(platform::volumeFileSystemName(folder)), expected);
    // Guards against both sides agreeing only because each fell back to "unknown".
    QVERIFY(expected != "unknown");
    // A download target that doesn't exist yet lies on its parent's volume.
    const std::string later = QFile::encodeName(dir.filePath("phim mới/a.mkv")).toStdString();
    QCOMPARE(QString::fromStdString(platform::volumeFileSystemName(later)), expected);
    QCOMPARE(platform::volumeFileSystemName(""), std::string("unknown"));
}

void TestPlatform::diskSpace() {
    QTemporaryDir dir;
    // Starting at -1 makes the checks below prove that success wrote both outputs.
    qint64 total = -1, free = -1;
    QVERIFY(platform::volumeSpace(dir.path(), total, free));
    QVERIFY(total > 0);
    QVERIFY(free >= 0 && free <= total);

    // The -7 sentinel shows that a failed call, for a missing path or an empty one, leaves both
    // outputs untouched.
    total = free = -7;
    QVERIFY(!platform::volumeSpace(dir.filePath("missing/folder"), total, free));
    QVERIFY(!platform::volumeSpace(QString(), total, free));
    QCOMPARE(total, qint64(-7));
    QCOMPARE(free, qint64(-7));
}

void TestPlatform::execQuoting_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    // A path without spaces or reserved characters is written bare; a space makes the whole word
    // quoted.
    QTest::newRow("plain") << "/opt/brisko/briskotool" << QStringList() << "/opt/brisko/briskotool";
    QTest::newRow("space") << "/home/an b/briskotool" << QStringList()
                           << "\"/home/an b/briskotool\"";
    // Quoting escapes " ` $ \ with a backslash; the string value then doubles every
    // backslash, so a literal backslash ends up as four.
    QTest::newRow("reserved characters")
        << "/x/a\"b$c`d\\e" << QStringList() << "\"/x/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e\"";
    // A percent sign is doubled and needs no quotes.
    QTest::newRow("percent") << "/x/100%" << QStringList() << "/x/100%%";
    // Each argument is quoted only when it needs it; an empty argument becomes "" so it is not
    // lost.
    QTest::newRow("arguments") << "/p/briskotool" << QStringList({"-d", "a b", ""})
                               << "/p/briskotool -d \"a b\" \"\"";
    // A newline inside a word comes out as a backslash and an n, within quotes, not as a line
    // break.
    QTest::newRow("newline") << "/p/t" << QStringList({"a\nb"}) << "/p/t \"a\\nb\"";
    QTest::newRow("utf-8") << "/home/người dùng/briskotool" << QStringList()
                           << "\"/home/người dùng/briskotool\"";
}

void TestPlatform::execQuoting() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QCOMPARE(platform::desktopExecLine(program, arguments), expected);
}

void TestPlatform::autostartEntry() {
    const QString path = platform::autostartEntryPath();
    QCOMPARE(path, qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart/briskotool.desktop");
    // With no entry present, removal still reports success.
    QVERIFY(platform::removeAutostartEntry()); // none there: nothing to do

    QVERIFY(platform::writeAutostartEntry("/home/an b/briskotool"));
    // value(0) returns an empty array when there are no lines, so a missing file fails the
    // comparison rather than going out of range.
    const QList<QByteArray> lines = readAll(path).split('\n');
    QCOMPARE(lines.value(0), QByteArray("[Desktop Entry]"));
    QVERIFY(lines.contains("Type=Application"));
    QVERIFY(lines.contains("Exec=\"/home/an b/briskotool\""));

    // Writing again replaces the file: one Exec line remains, and the path without spaces is
    // unquoted.
    QVERIFY(platform::writeAutostartEntry("/opt/briskotool")); // replaced, not appended
    QCOMPARE(readAll(path).count("Exec="), 1);
    QVERIFY(readAll(path).contains("Exec=/opt/briskotool\n"));

    QVERIFY(platform::removeAutostartEntry());
    QVERIFY(!QFile::exists(path));
}

// A regular file put in the autostart folder's place makes the entry impossible to write, so
// writeAutostartEntry must report false.
void TestPlatform::autostartWriteFailureIsReported() {
    const QString folder = QFileInfo(platform::autostartEntryPath()).absolutePath();
    QDir(folder).removeRecursively();
    QFile blocker(folder); // a file where the folder should be
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Declares the expected warning so QtTest neither prints it nor treats it as unexpected.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot write .*briskotool.desktop"));
    QVERIFY(!platform::writeAutostartEntry("/opt/briskotool"));
    // Removing the blocker lets later tests create the folder again.
    QVERIFY(blocker.remove());
}

void TestPlatform::ownFoldersArePrivateWhateverTheUmask_data() {
    QTest::addColumn<int>("mask");
    // A session that lets its group write: root's group folders would be open to it.
    QTest::newRow("umask 002") << 002;
    // One that takes the owner's own bits away.
    QTest::newRow("umask 277") << 0277;
}

// The folders the program makes for itself (the autostart folder, with the settings' folder
// above it, and its stores' folders) are its owner's alone, and usable, whatever the umask.
void TestPlatform::ownFoldersArePrivateWhateverTheUmask() {
    QFETCH(int, mask);
    QTemporaryDir place;
    QVERIFY(place.isValid());
    // Both the settings folder and a three-level data folder, one name with a space, are new, so
    // every level must be made.
    const QString config = place.filePath("config");
    const QString deep = place.filePath("data/a b/c");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    // The old umask and XDG_CONFIG_HOME are put back before QVERIFY so a failure does not leave
    // them changed.
    const mode_t oldMask = umask(mode_t(mask));
    const bool written = platform::writeAutostartEntry("/opt/briskotool");
    const bool made = platform::makePrivateFolders(deep);
    umask(oldMask);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    QVERIFY(written && made);
    // Every level is checked, not just the deepest; masking with 07777 also catches set-id and
    // sticky bits, and the octal text shows the actual mode on failure.
    for (const QString& folder :
         {config, config + "/autostart", place.filePath("data"), place.filePath("data/a b"), deep})
        QCOMPARE(QString::number(statOf(folder).st_mode & 07777, 8), QStringLiteral("700"));
}

void TestPlatform::privateTempFolder() {
    const QString folder = platform::privateTempFolder();
    // The name is the effective uid after "briskotool-" under QDir::tempPath.
    QCOMPARE(folder, QDir::tempPath() + QString("/briskotool-%1").arg(geteuid()));
    const struct stat st = statOf(folder);
    QVERIFY(S_ISDIR(st.st_mode));
    QCOMPARE(st.st_uid, geteuid());
    QCOMPARE(int(st.st_mode & 0777), 0700);
    // A second call gives the same folder.
    QCOMPARE(platform::privateTempFolder(), folder);
}

// Each row puts something unusable at the expected temporary name: a link to a folder we own, our
// folder open to everyone, or a private folder belonging to another uid.
void TestPlatform::unsafeTempNameIsAvoided_data() {
    QTest::addColumn<QString>("trap");
    QTest::newRow("symlink to our own folder") << "symlink";
    QTest::newRow("open to others") << "loose";
    QTest::newRow("someone else's") << "foreign";
}

void TestPlatform::unsafeTempNameIsAvoided() {
    QFETCH(QString, trap);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString name = base.filePath(QString("briskotool-%1").arg(geteuid()));
    QTemporaryDir target;
    if (trap == "symlink") {
        QVERIFY(QFile::link(target.path(), name));
    } else {
        QVERIFY(QDir().mkdir(name));
        // The foreign case also gets 0700, so only its owner differs from a good folder.
        QVERIFY(chmod(QFile::encodeName(name).constData(), trap == "loose" ? 0777 : 0700) == 0);
        if (trap == "foreign") {
            if (geteuid() != 0)
                QSKIP("only root can hand a folder to another user");
            QVERIFY(chown(QFile::encodeName(name).constData(), 65534, 65534) == 0);
        }
    }
    const QByteArray oldTmp = qgetenv("TMPDIR");
    // QDir::tempPath follows TMPDIR on Unix, so the search happens inside base; TMPDIR is restored
    // before the checks.
    qputenv("TMPDIR", QFile::encodeName(base.path()));
    const QString folder = platform::privateTempFolder();
    qputenv("TMPDIR", oldTmp);

    // The folder chosen must avoid the prepared name yet stay inside base and be a private folder
    // of the effective user.
    QVERIFY2(folder != name, qPrintable(folder));
    QVERIFY(folder.startsWith(base.path() + '/'));
    const struct stat st = statOf(folder);
    QVERIFY(S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 0777) == 0700);
    QVERIFY(QDir(target.path()).isEmpty()); // nothing went through the link
}

// The user's lock folder is repaired where it lacks some of its owner's bits, while another
// process swaps it for a link to a file and back, as fast as it can: only the folder itself
// ever gets the repair, never what the link leads to.
void TestPlatform::lockFolderRepairFollowsNoLink() {
    // The folder is made with 0500, short of its owner's write bit, so the lock code has a repair
    // to make; target is a 0644 file reachable through the parked link.
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QByteArray place =
        QFile::encodeName(temporary.filePath(QString("briskotool-%1").arg(geteuid())));
    const QByteArray parked = QFile::encodeName(temporary.filePath("parked"));
    const QByteArray target = QFile::encodeName(temporary.filePath("target"));
    QVERIFY(QFile(QFile::decodeName(target)).open(QIODevice::WriteOnly));
    QCOMPARE(chmod(target.constData(), 0644), 0);
    QCOMPARE(mkdir(place.constData(), 0500), 0);
    QCOMPARE(symlink(target.constData(), parked.constData()), 0);
    // Points the lock code at this temporary folder, where the briskotool-<uid> name lives.
    platform::setUserLockRootsForTests(temporary.filePath("run"), temporary.path());
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        // RENAME_EXCHANGE swaps the two names in one step, so the name is at every moment either
        // the folder or the link to target.
        while (!stop) {
            renameat2(AT_FDCWD, place.constData(), AT_FDCWD, parked.constData(), RENAME_EXCHANGE);
            // The folder, parked, loses its owner's bits again.
            chmod(parked.constData(), 0500);
            renameat2(AT_FDCWD, place.constData(), AT_FDCWD, parked.constData(), RENAME_EXCHANGE);
        }
    });
    // Keeps asking for the lock places until 20000 tries pass or target's mode changes, which
    // would show a repair applied through the link.
    for (int i = 0; i < 20000 && (statOf(QFile::decodeName(target)).st_mode & 0777) == 0644; ++i)
        platform::userLockPlaces();
    // The flag is atomic so the swapper thread sees it and leaves its loop before join.
    stop = true;
    swapper.join();
    // Empty roots put the lock code back on its usual places.
    platform::setUserLockRootsForTests(QString(), QString());
    QCOMPARE(int(statOf(QFile::decodeName(target)).st_mode & 0777), 0644);
}

void TestPlatform::recordingActions() {
    // With no fake alive, systemActions() is the real implementation.
    QVERIFY(dynamic_cast<platform::RealSystemActions*>(&platform::systemActions()));
    {
        // While this object lives, systemActions() is the fake; once it goes out of scope the real
        // one returns.
        platform::RecordingSystemActions fake;
        QCOMPARE(&platform::systemActions(), static_cast<platform::SystemActions*>(&fake));
        fake.setPowerOffResult(false);
        QVERIFY(!platform::systemActions().requestPowerOff());
        QVERIFY(platform::systemActions().startDetached("vlc", {"/tmp/a b.mkv"}));
        platform::ProcessResult scripted;
        scripted.started = true;
        scripted.finished = true;
        scripted.exitCode = 2;
        // The queued result answers the next runAndWait; the one after finds the queue empty and
        // reports exit code 0.
        fake.queueRunResult(scripted);
        QCOMPARE(platform::systemActions().runAndWait("7z", {"x", "a.zip"}).exitCode, 2);
        QCOMPARE(platform::systemActions().runAndWait("7z", {"l"}).exitCode, 0);

        // The four calls are kept in order: power-off, the detached start, and both runs.
        const auto calls = fake.calls();
        QCOMPARE(calls.size(), 4);
        QCOMPARE(calls[0].kind, QString("poweroff"));
        QCOMPARE(calls[1].kind, QString("detached"));
        QCOMPARE(calls[1].arguments, QStringList{"/tmp/a b.mkv"});
        QCOMPARE(calls[2].program, QString("7z"));
    }
    QVERIFY(dynamic_cast<platform::RealSystemActions*>(&platform::systemActions()));
}

// Only harmless shell commands: nothing here powers off or starts a player.
void TestPlatform::realProcessRuns() {
    platform::RealSystemActions real;
    // "sh" fills $0 so the Vietnamese name with spaces arrives as $1 unsplit; printf prints it
    // with no newline, and stdout and stderr come back separately.
    const platform::ProcessResult run = real.runAndWait(
        "sh", {"-c", "printf '%s' \"$1\"; printf err >&2; exit 3", "sh", "tệp có dấu cách"});
    QVERIFY(run.started && run.finished);
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(QString::fromUtf8(run.output), QString("tệp có dấu cách"));
    QCOMPARE(run.errors, QByteArray("err"));

    // The wait of 100 ends long before sleep's 30 seconds, so the process counts as started but
    // not finished.
    const platform::ProcessResult slow = real.runAndWait("sleep", {"30"}, 100);
    QVERIFY(slow.started && !slow.finished);
    QVERIFY(!real.runAndWait("/nonexistent/program", {}).started);

    QTemporaryDir dir;
    const QString marker = dir.filePath("started");
    // The third argument is the working folder; pwd writes it into the marker.
    QVERIFY(real.startDetached("sh", {"-c", "pwd > \"$1\"", "sh", marker}, dir.path()));
    // A detached child is not waited for, so the test polls until the marker has content.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker) && !readAll(marker).isEmpty(), 20000);
    QCOMPARE(readAll(marker), QFile::encodeName(dir.path()) + '\n');
    QVERIFY(!real.startDetached("/nonexistent/program", {}));
    // A working folder that does not exist makes the start fail.
    QVERIFY(!real.startDetached("sh", {"-c", "true"}, dir.filePath("no such folder")));
    // The marker is a regular file without an execute bit.
    QVERIFY(!real.startDetached(marker, {})); // not executable
}

void TestPlatform::childrenKeepOnlyTheirStandardStreams_data() {
    QTest::addColumn<bool>("detached");
    QTest::newRow("started to outlive us") << true;
    QTest::newRow("waited for") << false;
}

// A program we start gets none of our descriptors but its standard streams (a download's
// open file would keep its lock for as long as a player lives), and none of the signals we
// block or ignore.
void TestPlatform::childrenKeepOnlyTheirStandardStreams() {
    QFETCH(bool, detached);
    QTemporaryDir dir;
    // Both descriptors lack O_CLOEXEC, and the second holds an flock, so a child would inherit
    // both unless the starting code closes them.
    const int loose = ::open("/dev/null", O_RDONLY); // does not close on exec
    const int locked =
        ::open(QFile::encodeName(dir.filePath("file")).constData(), O_WRONLY | O_CREAT, 0600);
    QVERIFY(loose >= 0 && locked >= 0);
    QCOMPARE(::flock(locked, LOCK_EX | LOCK_NB), 0);
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    // SIGTERM is blocked and SIGUSR2 ignored here, and a child must not start with either.
    pthread_sigmask(SIG_BLOCK, &term, nullptr);
    const auto ignored = std::signal(SIGUSR2, SIG_IGN);
    const QString report = dir.filePath("report");
    const QString status = dir.filePath("status");
    // The descriptors as the shell has them; the signal masks as a program that leaves them
    // alone has them (a shell clears the blocked ones at its start, and blocks every one of
    // its own for the moment it forks).
    const QString look = "ls /proc/$$/fd";
    platform::RealSystemActions real;
    QByteArray fds;
    if (detached) {
        // The report is written under a .new name and then renamed, so it appears only once
        // complete.
        QVERIFY(real.startDetached(
            "sh", {"-c", "(" + look + ") > \"$1.new\" && mv \"$1.new\" \"$1\"", "sh", report}));
        // cp reads its own status, giving the masks of a program that does not touch them.
        QVERIFY(real.startDetached("cp", {"/proc/self/status", status}));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(report), 20000);
        // Its last line is written last.
        QTRY_VERIFY_WITH_TIMEOUT(readAll(status).contains("nonvoluntary_ctxt_switches"), 20000);
        fds = readAll(report);
    } else {
        fds = real.runAndWait("sh", {"-c", look}).output;
        QCOMPARE(real.runAndWait("cp", {"/proc/self/status", status}).exitCode, 0);
    }
    // Disposition and mask are put back before the checks so a failure does not leave them
    // changed.
    std::signal(SIGUSR2, ignored);
    pthread_sigmask(SIG_UNBLOCK, &term, nullptr);
    ::close(loose);
    ::close(locked);
    QByteArray masks;
    for (const QByteArray& line : readAll(status).split('\n')) {
        if (line.startsWith("SigBlk:") || line.startsWith("SigIgn:"))
            masks += line + '\n';
    }
    // Only standard input, output and error reached the child.
    QCOMPARE(fds, QByteArray("0\n1\n2\n"));
    // Both masks must be all zero: nothing blocked, nothing ignored.
    QCOMPARE(masks, QByteArray("SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n"));
}

// The program takes every file its user may open; what it starts gets the limit the program
// was started with (a program built around select() breaks with more than 1024).
void TestPlatform::childrenGetTheOpenFileLimitWeStartedWith() {
    rlimit limit{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    // With a hard limit of 512 or less there is nothing above the soft limit of 512 to raise to.
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max <= 512)
        QSKIP("the hard limit of open files leaves nothing to raise here");
    const rlimit before = limit;
    // A soft limit of 512 stands for the limit the program started with.
    limit.rlim_cur = 512;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    platform::raiseOpenFileLimit();
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    // raiseOpenFileLimit must lift the soft limit to the hard one, as checked below.
    const rlim_t raised = limit.rlim_cur;
    QTemporaryDir dir;
    const QString report = dir.filePath("report");
    platform::RealSystemActions real;
    QVERIFY(real.startDetached(
        "sh", {"-c", "ulimit -Sn > \"$1.new\" && mv \"$1.new\" \"$1\"", "sh", report}));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(report), 20000);
    const QByteArray detached = readAll(report);
    const QByteArray waited = real.runAndWait("sh", {"-c", "ulimit -Sn"}).output;
    ::setrlimit(RLIMIT_NOFILE, &before);
    QCOMPARE(raised, before.rlim_max);
    // Both children report the starting 512, not the raised limit; ulimit prints it with a
    // newline.
    QCOMPARE(detached, QByteArray("512\n"));
    QCOMPARE(waited, QByteArray("512\n"));
}

// What taking a file's lock answers.
void TestPlatform::fileLocks() {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("file"));
    // Two separate opens of the same file, one writable and one read-only, so each has its own
    // lock state.
    const int first = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const int second = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(first >= 0 && second >= 0);
    int error = -1;
    QCOMPARE(platform::lockExclusive(first, &error), platform::FileLock::Taken);
    QCOMPARE(error, 0);
    // Taking the lock again through the descriptor that holds it still succeeds.
    QCOMPARE(platform::lockExclusive(first), platform::FileLock::Taken); // its own again
    // The other descriptor finds it held and gets EWOULDBLOCK at once rather than waiting.
    QCOMPARE(platform::lockExclusive(second, &error), platform::FileLock::Held);
    QCOMPARE(error, EWOULDBLOCK);
    ::close(first);
    // Closing the holder releases the lock, and the read-only descriptor can then take it.
    QCOMPARE(platform::lockExclusive(second), platform::FileLock::Taken);
    ::close(second);
    // NFS refuses an exclusive lock through a descriptor for reading alone.
    QCOMPARE(platform::lockAnswer(EBADF), platform::FileLock::NeedsWriting);
    // Other errno values are mapped without opening anything: ENOLCK and EOPNOTSUPP both mean
    // locking is unsupported.
    QCOMPARE(platform::lockAnswer(ENOLCK), platform::FileLock::Unsupported);
    QCOMPARE(platform::lockAnswer(EOPNOTSUPP), platform::FileLock::Unsupported);
}

// Cut JSON and a top-level array count as damaged; an empty file and {} do not; a sound file its
// owner cannot read counts as damaged too.
void TestPlatform::damagedRegistryIsKeptAside_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("damaged");
    QTest::newRow("cut") << QByteArray("{\"HKEY_CURRENT_USER\": {\"keys\": {\"Softw") << true
                         << true;
    QTest::newRow("not an object") << QByteArray("[1, 2]") << true << true;
    QTest::newRow("empty") << QByteArray("") << true << false;
    QTest::newRow("sound") << QByteArray("{}") << true << false;
    QTest::newRow("sound but unreadable (mode 0200)")
        << QByteArray("{\"HKEY_CURRENT_USER\": {}}") << false << true;
}

// A registry file that does not parse, or cannot be read, is read as empty, and kept
// beside the new one before the first save writes over it; the new one is readable, and
// later saves keep no further copy.
void TestPlatform::damagedRegistryIsKeptAside() {
    QFETCH(QByteArray, text);
    QFETCH(bool, readable);
    QFETCH(bool, damaged);
    QTemporaryDir folder;
    const QString path = folder.filePath("registry.json");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // WriteOwner alone leaves mode 0200: owner may write but not read.
    if (!readable)
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    const QString copy = platform::damagedCopyPath(path);
    withFileModesInForce([&] {
        // Confirms the file opens for reading exactly when the row says so, so each row tests what
        // it claims.
        QCOMPARE(QFile(path).open(QIODevice::ReadOnly), readable);
        // Loads the file, adds a DWORD under Software\X and saves, which must succeed whatever the
        // file held before.
        platform::Registry registry(path, nullptr);
        registry.setValue(platform::RegistryRoot::CurrentUser, "Software\\X", "v",
                          platform::RegistryValue::dword(1));
        QVERIFY(registry.save());
        QVERIFY(readAll(path).contains("Software"));
    });
    // A failed QCOMPARE inside the lambda returns only from the lambda, so the test stops here
    // itself.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(QFile::exists(copy), damaged);
    // The kept copy holds the original bytes.
    if (damaged)
        QCOMPARE(readAsOwner(copy), text);
    // Reloading the saved file and saving again must make no copy, since the file now parses.
    platform::Registry registry(path, nullptr);
    QVERIFY(readAll(path).contains("Software"));
    QFile::remove(copy);
    QVERIFY(registry.save());
    QVERIFY(!QFile::exists(copy));
}

// The expected standing is stored as an int because the data column holds an int.
void TestPlatform::onlyARegularFileIsOpened_data() {
    QTest::addColumn<QString>("placed"); // "file", "none", or what placeNotAFile makes
    QTest::addColumn<bool>("followLinks");
    QTest::addColumn<bool>("create");
    QTest::addColumn<int>("standing");
    // The plain-file row, the two missing rows and the followed link are the cases expected to
    // open; with create set, a missing file is made rather than reported missing.
    const int opened = int(platform::Standing::Opened);
    const int missing = int(platform::Standing::Missing);
    const int notAFile = int(platform::Standing::NotAFile);
    QTest::newRow("a file") << "file" << false << false << opened;
    QTest::newRow("nothing") << "none" << true << false << missing;
    QTest::newRow("nothing, made") << "none" << false << true << opened;
    QTest::newRow("a link to a file, followed") << "symlink" << true << false << opened;
    // Even with create set, a link is not followed and counts as not a file.
    QTest::newRow("a link to a file, not followed") << "symlink" << false << true << notAFile;
    // Never waited for: no writer comes.
    QTest::newRow("a FIFO") << "fifo" << true << false << notAFile;
    QTest::newRow("a FIFO, to be made") << "fifo" << false << true << notAFile;
    // A socket and a folder are refused like a FIFO, the folder even with create set.
    QTest::newRow("a socket") << "socket" << true << false << notAFile;
    QTest::newRow("a folder") << "folder" << true << true << notAFile;
}

// The one opener of the program's own files opens nothing but a regular file, and never
// waits for what stands there; one it makes is its owner's alone.
void TestPlatform::onlyARegularFileIsOpened() {
    QFETCH(QString, placed);
    QFETCH(bool, followLinks);
    QFETCH(bool, create);
    QFETCH(int, standing);
    QTemporaryDir folder;
    const QString path = folder.filePath("store");
    const QString target = folder.filePath("target");
    // An empty regular file, used as the copy source for "file" and as what links lead to.
    QVERIFY(QFile(target).open(QIODevice::WriteOnly));
    if (placed == "file")
        QVERIFY(QFile::copy(target, path));
    else if (placed != "none")
        QVERIFY(placeNotAFile(placed, path, target));
    int fd = -1;
    int error = 0;
    // Creating rows open read-write with O_CREAT, the rest read-only.
    const platform::Standing found = platform::openRegularFile(
        path, (create ? O_RDWR | O_CREAT : O_RDONLY), &fd, &error, followLinks);
    QCOMPARE(int(found), standing);
    // A descriptor is handed back exactly when the result is Opened.
    QCOMPARE(fd >= 0, found == platform::Standing::Opened);
    if (fd >= 0)
        ::close(fd);
    // A file the opener creates has mode 0600.
    if (placed == "none" && create)
        QCOMPARE(int(statOf(path).st_mode & 07777), 0600);
}

// Runs every slot under a QCoreApplication without a GUI; the moc include is needed because the
// Q_OBJECT class is defined in this file.
QTEST_GUILESS_MAIN(TestPlatform)
#include "test_platform.moc"
