// Files of the program's own on a disk that fills up while they are written: the old file
// stays whole and the failure is reported, whether the write fails on the way or only in
// the last flush; the settings store likewise. Originals kept aside, within their bound, on
// file systems with and without a swap of two names or hard links, and what a crash at
// each step of a replace leaves. Stores and their folders are their owner's alone.
#include "platform/atomicfile.h"
#include "platform/registry.h"
#include "platform/settingsstore.h"
#include "platform/userfolders.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/filesystemkinds.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Every fsync of a folder in this process: which folder, on which thread, and what the
// watched file held at that moment.
struct FolderSync {
    QString folder;
    std::thread::id thread;
    QByteArray watched;
};

std::mutex syncsMutex;
std::vector<FolderSync> folderSyncs;
QByteArray watchedFile; // under syncsMutex

std::vector<FolderSync> syncsOf(const QString& folder) {
    std::lock_guard<std::mutex> lock(syncsMutex);
    std::vector<FolderSync> found;
    for (const FolderSync& sync : folderSyncs)
        if (sync.folder == folder)
            found.push_back(sync);
    return found;
}

void watch(const QString& path) {
    std::lock_guard<std::mutex> lock(syncsMutex);
    folderSyncs.clear();
    watchedFile = QFile::encodeName(path);
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Only the file itself: nothing half-written is left beside it.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

// Stands in for the C library's fsync in this program, to see the folder syncs.
extern "C" int fsync(int fd) {
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        char target[4096];
        const ssize_t length =
            ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), target,
                       sizeof target);
        std::lock_guard<std::mutex> lock(syncsMutex);
        QByteArray watched;
        const int file = ::open(watchedFile.constData(), O_RDONLY | O_CLOEXEC);
        if (file >= 0) {
            char buffer[256];
            ssize_t n = 0;
            while ((n = ::read(file, buffer, sizeof buffer)) > 0)
                watched.append(buffer, int(n));
            ::close(file);
        }
        folderSyncs.push_back(
            {QFile::decodeName(QByteArray(target, int(std::max<ssize_t>(length, 0)))),
             std::this_thread::get_id(), watched});
    }
    return real(fd);
}

namespace {

using filesystemkinds::Kind;
using FileSystemAs = filesystemkinds::PlayedAs;

void addFileSystemColumn() {
    QTest::addColumn<int>("fileSystem");
}

// Every file's bytes in the folder, by name.
QMap<QString, QByteArray> contentsOf(const QString& folder) {
    QMap<QString, QByteArray> contents;
    for (const QString& name : filesIn(folder))
        contents.insert(name, readAll(folder + '/' + name));
    return contents;
}

int modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777)
                                                                    : -1;
}

// What stands beside the store at `path` but its kept copies, each of which is its owner's
// alone (the test fails when one is not).
QStringList besidesKeptCopies(const QString& path) {
    const QFileInfo store(path);
    QStringList others;
    for (const QString& name :
         QDir(store.path())
             .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        bool kept = false;
        for (int i = 0; i < platform::kDamagedCopies && !kept; ++i)
            kept = name == QFileInfo(platform::damagedCopyPath(path, i)).fileName();
        if (kept && modeOf(store.dir().filePath(name)) != 0600)
            others << name + " (mode " + QString::number(modeOf(store.dir().filePath(name)), 8) +
                          ")";
        else if (!kept && name != store.fileName())
            others << name;
    }
    return others;
}

void writeWithMode(const QString& path, const QByteArray& bytes, int mode) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
    file.close();
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
}

} // namespace

class TestAtomicFile : public QObject {
    Q_OBJECT
private slots:
    void replacesWhole();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void settingsSurviveAFullDisk();
    void replaceSyncsItsFolderAfterTheRename();
    void settingsSyncTheirFolderOnTheWriterThread();
    void damagedCopiesAreKeptBounded_data();
    void damagedCopiesAreKeptBounded();
    void crashAtEachStepLosesNothing_data();
    void crashAtEachStepLosesNothing();
    void crashesLeaveNothingForTwoWritersAtOnce();
    void peerHoldingTheFolderCostsOneWait();
    void storesAreTheirOwnersAlone();
    void aSaveGivesNothingAway_data();
    void aSaveGivesNothingAway();
    void keptPlacesThatAreNoFilesArePassedOver_data();
    void keptPlacesThatAreNoFilesArePassedOver();
};

void TestAtomicFile::replacesWhole() {
    QTemporaryDir folder;
    const QString path = folder.filePath("a.xml");
    QVERIFY(platform::writeFileAtomically(path, "old"));
    QVERIFY(platform::writeFileAtomically(path, QByteArray(50000, 'n')));
    QCOMPARE(readAll(path), QByteArray(50000, 'n'));
    QCOMPARE(filesIn(folder.path()), QStringList{"a.xml"});
    QString error;
    QVERIFY(!platform::writeFileAtomically(folder.filePath("missing/a.xml"), "x", &error));
    QVERIFY(!error.isEmpty());
}

void TestAtomicFile::fullDiskKeepsTheOldFile_data() {
    QTest::addColumn<int>("size");
    // Qt buffers up to 16 KiB and writes that only when the file is closed; QSaveFile
    // then renamed the cut file over the old one and reported success.
    QTest::newRow("a small document, cut in the last flush") << 6 * 1024;
    QTest::newRow("a large document, cut on the way") << 64 * 1024;
}

void TestAtomicFile::fullDiskKeepsTheOldFile() {
    QFETCH(int, size);
    QTemporaryDir folder;
    const QString path = folder.filePath("history.dl.1.xml");
    const QByteArray old = "<downloadfiles/>\n";
    QVERIFY(platform::writeFileAtomically(path, old));
    QString error;
    const bool saved = withFileSizeLimit(
        2048, [&] { return platform::writeFileAtomically(path, QByteArray(size, 'x'), &error); });
    QVERIFY(!saved);
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(path), old);
    QCOMPARE(filesIn(folder.path()), QStringList{"history.dl.1.xml"});
}

void TestAtomicFile::settingsSurviveAFullDisk() {
    QTemporaryDir folder;
    const QString path = folder.filePath("Brisko Tool.conf");
    {
        SettingsStore store(path);
        store.setValue("Language", "vi");
        store.setValue("Download_Dir", QString::fromUtf8("/home/u/Tải về"));
        QVERIFY(store.sync());
    }
    const QByteArray old = readAll(path);
    QVERIFY(old.contains("Language=vi"));
    SettingsStore store(path);
    store.setValue("Upload_limit", QString(6000, '7'));
    QVERIFY(!withFileSizeLimit(2048, [&] { return store.sync(); }));
    QCOMPARE(readAll(path), old);
    QCOMPARE(filesIn(folder.path()), QStringList{"Brisko Tool.conf"});
    // The change is still pending, and goes out once there is room. (A QSettings keeps
    // reporting its first error: another store asks.)
    QVERIFY(SettingsStore(path).sync());
    const QByteArray now = readAll(path);
    QVERIFY(now.contains("Upload_limit=" + QByteArray(6000, '7')));
    QVERIFY(now.contains("Language=vi"));
}

// The new name is on the disk only once the folder is synced: after the rename, so that a
// power cut cannot bring the older file back.
void TestAtomicFile::replaceSyncsItsFolderAfterTheRename() {
    QTemporaryDir folder;
    const QString path = folder.filePath("history.ul.1.xml");
    QVERIFY(platform::writeFileAtomically(path, "old"));
    watch(path);
    QVERIFY(platform::writeFileAtomically(path, "new"));
    const std::vector<FolderSync> syncs = syncsOf(QDir(folder.path()).canonicalPath());
    QCOMPARE(int(syncs.size()), 1);
    QCOMPARE(syncs.front().watched, QByteArray("new"));
}

// A settings write the GUI thread asked for syncs the folder on the writer thread.
void TestAtomicFile::settingsSyncTheirFolderOnTheWriterThread() {
    QTemporaryDir folder;
    const QString path = folder.filePath("Brisko Tool.conf");
    watch(path);
    bool saved = false;
    {
        SettingsStore store(path);
        store.setValue("Language", "vi");
        store.whenSaved(nullptr, [&](bool ok, const QString&) { saved = ok; });
    }
    QTRY_VERIFY_WITH_TIMEOUT(saved, 20000);
    const std::vector<FolderSync> syncs = syncsOf(QDir(folder.path()).canonicalPath());
    QCOMPARE(int(syncs.size()), 1);
    QVERIFY(syncs.front().thread != std::this_thread::get_id());
    QCOMPARE(syncs.front().watched, QByteArray("[General]\nLanguage=vi\n"));
}

void TestAtomicFile::damagedCopiesAreKeptBounded_data() {
    addFileSystemColumn();
    QTest::newRow("two names swapped in one step") << int(Kind::Full);
    QTest::newRow("no swap: a second name first") << int(Kind::NoSwap);
    QTest::newRow("no swap, no hard links") << int(Kind::NoSwapNoLinks);
}

// Each damage keeps its own copy, up to a few: the first copies stay, and past the bound
// the newest takes the last place. No way of keeping one writes over an earlier copy.
void TestAtomicFile::damagedCopiesAreKeptBounded() {
    QFETCH(int, fileSystem);
    QTemporaryDir folder;
    const QString path = folder.filePath("registry.json");
    platform::ReplaceOptions damaged;
    damaged.keepOriginal = true;
    FileSystemAs kind{Kind(fileSystem)};
    QStringList expected{"registry.json"};
    for (int i = 0; i <= platform::kDamagedCopies; ++i) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("damage " + QByteArray::number(i));
        file.close();
        QString error;
        QCOMPARE(platform::replaceFile(path, "sound", damaged, &error),
                 platform::ReplaceResult::Replaced);
        QCOMPARE(readAll(path), QByteArray("sound"));
    }
    for (int i = 0; i < platform::kDamagedCopies; ++i) {
        const int kept = i == platform::kDamagedCopies - 1 ? platform::kDamagedCopies : i;
        QCOMPARE(readAll(platform::damagedCopyPath(path, i)), "damage " + QByteArray::number(kept));
        expected << QFileInfo(platform::damagedCopyPath(path, i)).fileName();
    }
    expected.sort();
    QCOMPARE(filesIn(folder.path()), expected);
}

void TestAtomicFile::crashAtEachStepLosesNothing_data() {
    addFileSystemColumn();
    QTest::addColumn<int>("step");
    QTest::addColumn<QByteArray>("atPath"); // what the path holds after the crash
    QTest::addColumn<QByteArray>("aside");  // what the first kept place holds
    const int full = int(Kind::Full);
    const int noSwap = int(Kind::NoSwap);
    const int noLinks = int(Kind::NoSwapNoLinks);
    const QByteArray old = "old, damaged";
    QTest::newRow("written") << full << int(platform::ReplaceStep::Written) << old << QByteArray();
    QTest::newRow("swapped") << full << int(platform::ReplaceStep::Swapped) << QByteArray("new")
                             << QByteArray();
    QTest::newRow("kept aside") << full << int(platform::ReplaceStep::KeptAside)
                                << QByteArray("new") << old;
    QTest::newRow("no swap: written")
        << noSwap << int(platform::ReplaceStep::Written) << old << QByteArray();
    QTest::newRow("no swap: a second name aside")
        << noSwap << int(platform::ReplaceStep::KeptAside) << old << old;
    // The one gap left where the file system has neither: the path holds nothing until
    // the new file takes it. The original is kept aside, the new file beside it.
    QTest::newRow("no swap, no hard links: moved aside")
        << noLinks << int(platform::ReplaceStep::KeptAside) << QByteArray() << old;
}

// A replace stopped after each of its steps, as by a crash, loses neither the original nor
// the new file, and leaves the path holding one of them whole; the next save after it
// replaces what it finds and keeps the original.
void TestAtomicFile::crashAtEachStepLosesNothing() {
    QFETCH(int, fileSystem);
    QFETCH(int, step);
    QFETCH(QByteArray, atPath);
    QFETCH(QByteArray, aside);
    QTemporaryDir folder;
    const QString path = folder.filePath("history.dl.1.xml");
    const QByteArray old = "old, damaged";
    // From before stores were their owners' alone: a crash must not leave it open to all.
    writeWithMode(path, old, 0644);
    platform::ReplaceOptions damaged;
    damaged.keepOriginal = true;
    FileSystemAs kind{Kind(fileSystem)};
    platform::setReplaceStopForTests(platform::ReplaceStep(step));
    const platform::ReplaceResult stopped = platform::replaceFile(path, "new", damaged);
    platform::setReplaceStopForTests(platform::ReplaceStep::None);
    QCOMPARE(stopped, platform::ReplaceResult::Failed);

    QCOMPARE(readAll(path), atPath);
    QCOMPARE(QFileInfo::exists(path), !atPath.isEmpty());
    QCOMPARE(readAll(platform::damagedCopyPath(path)), aside);
    const QList<QByteArray> left = contentsOf(folder.path()).values();
    QVERIFY(left.contains(old));
    QVERIFY(left.contains("new"));

    // The next start finds the old file again (then keeps it aside) or the new one. Its
    // save clears what the crash left: the store and its kept copies stay, the original
    // among them, and nobody else may read them.
    platform::ReplaceOptions next;
    next.keepOriginal = atPath == old;
    QString error;
    QCOMPARE(platform::replaceFile(path, "newer", next, &error), platform::ReplaceResult::Replaced);
    QCOMPARE(readAll(path), QByteArray("newer"));
    QCOMPARE(besidesKeptCopies(path), QStringList());
    QVERIFY(contentsOf(folder.path()).values().contains(old));
}

// Saves of one store run at once (the program and the browser host both write the settings
// and the registry) after crashes of earlier saves: each save clears what the crashes left,
// and none takes away a file another one is still writing.
void TestAtomicFile::crashesLeaveNothingForTwoWritersAtOnce() {
    QTemporaryDir folder;
    const QString path = folder.filePath("registry.json");
    writeWithMode(path, "old, damaged", 0644);
    platform::ReplaceOptions damaged;
    damaged.keepOriginal = true;
    for (const platform::ReplaceStep step :
         {platform::ReplaceStep::Written, platform::ReplaceStep::Swapped,
          platform::ReplaceStep::Written}) {
        platform::setReplaceStopForTests(step);
        const platform::ReplaceResult stopped = platform::replaceFile(path, "crashed", damaged);
        platform::setReplaceStopForTests(platform::ReplaceStep::None);
        QCOMPARE(stopped, platform::ReplaceResult::Failed);
    }
    QVERIFY(!besidesKeptCopies(path).isEmpty());

    const auto writer = [&path](char letter, QString* failure) {
        for (int i = 0; i < 60 && failure->isEmpty(); ++i) {
            QString error;
            if (!platform::writeFileAtomically(path, QByteArray(64 * 1024 + i, letter), &error))
                *failure = QString("save %1 of writer %2 failed: %3").arg(i).arg(letter).arg(error);
        }
    };
    QString failureA, failureB;
    std::thread a(writer, 'a', &failureA);
    std::thread b(writer, 'b', &failureB);
    a.join();
    b.join();
    QCOMPARE(failureA, QString());
    QCOMPARE(failureB, QString());
    QCOMPARE(besidesKeptCopies(path), QStringList());
    // The original the second crash swapped out of the path is one of the kept copies.
    QCOMPARE(readAll(platform::damagedCopyPath(path)), QByteArray("old, damaged"));
}

std::atomic<int> folderWaits{0};

// A peer that keeps a folder's lock (the browser host, or another copy, stopped in the
// middle of a save): the saves there, of any store, wait for it once, a short while, and
// are made all the same, whole. What a crash left there stays for a save that has the lock.
void TestAtomicFile::peerHoldingTheFolderCostsOneWait() {
    QTemporaryDir folder;
    const QString path = folder.filePath("history.dl.1.xml");
    const QString settingsPath = folder.filePath("Brisko Tool.conf");
    writeWithMode(path, "old", 0600);
    platform::setReplaceStopForTests(platform::ReplaceStep::Written);
    QCOMPARE(platform::replaceFile(path, "crashed"), platform::ReplaceResult::Failed);
    platform::setReplaceStopForTests(platform::ReplaceStep::None);
    const QStringList leftovers = besidesKeptCopies(path);
    QCOMPARE(leftovers.size(), 1);

    const int peer =
        ::open(QFile::encodeName(folder.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QCOMPARE(::flock(peer, LOCK_EX), 0);
    folderWaits = 0;
    platform::setFolderWaitHookForTests([] { ++folderWaits; });
    QString error;
    QCOMPARE(platform::replaceFile(path, "first", {}, &error), platform::ReplaceResult::Replaced);
    SettingsStore settings(settingsPath);
    settings.setValue("Language", "brisko_en.qm");
    QVERIFY2(settings.sync(&error), qPrintable(error));
    QCOMPARE(platform::replaceFile(path, "second", {}, &error), platform::ReplaceResult::Replaced);
    QCOMPARE(folderWaits.load(), 1);
    QCOMPARE(readAll(path), QByteArray("second"));
    QVERIFY(readAll(settingsPath).contains("Language=brisko_en.qm"));
    QVERIFY(besidesKeptCopies(path).contains(leftovers.first()));

    ::close(peer);
    QCOMPARE(platform::replaceFile(path, "third", {}, &error), platform::ReplaceResult::Replaced);
    platform::setFolderWaitHookForTests(nullptr);
    QCOMPARE(besidesKeptCopies(path), QStringList{QStringLiteral("Brisko Tool.conf")});
    QCOMPARE(folderWaits.load(), 1);
}

// Every store is its owner's alone (0600), also where an older file was open to others;
// the folders made for them are too (0700), while folders there already stay as they are.
void TestAtomicFile::storesAreTheirOwnersAlone() {
    QTemporaryDir top;
    const QString open = top.filePath("open.xml");
    {
        QFile file(open);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    QCOMPARE(::chmod(QFile::encodeName(open).constData(), 0644), 0);
    QVERIFY(platform::writeFileAtomically(open, "new"));
    QCOMPARE(modeOf(open), 0600);

    QCOMPARE(::chmod(QFile::encodeName(top.path()).constData(), 0755), 0);
    const QString config = top.filePath("config/Brisko");
    const QString settingsPath = config + "/Brisko Tool.conf";
    SettingsStore settings(settingsPath);
    settings.setValue("AccountPassword", "secret");
    QVERIFY(settings.sync());
    QCOMPARE(modeOf(settingsPath), 0600);
    QCOMPARE(modeOf(config), 0700);
    QCOMPARE(modeOf(top.filePath("config")), 0700);
    QCOMPARE(modeOf(top.path()), 0755);

    platform::Registry registry(top.filePath("elsewhere/registry.json"), nullptr);
    registry.setValue(platform::RegistryRoot::CurrentUser, "Software\\X", "v",
                      platform::RegistryValue::dword(1));
    QVERIFY(registry.save());
    QCOMPARE(modeOf(top.filePath("elsewhere/registry.json")), 0600);
    QCOMPARE(modeOf(top.filePath("elsewhere")), 0700);
}

void TestAtomicFile::aSaveGivesNothingAway_data() {
    QTest::addColumn<QString>("before"); // what stands at the path before the save
    QTest::newRow("nothing") << "nothing";
    QTest::newRow("the folder's owner's file") << "the owner's";
    QTest::newRow("a third user's file") << "a third user's";
}

// A save in a folder of root's inside another user's (root's tests in a folder of the user's)
// makes the writer's own file, its owner's alone: nothing is ever given to another user. (Root
// makes no folder of its own there: makePrivateFolders refuses a way that is not root's.)
void TestAtomicFile::aSaveGivesNothingAway() {
    if (::geteuid() != 0)
        QSKIP("only root can write into a folder of another user's and give files away");
    QFETCH(QString, before);
    constexpr uid_t kUser = 1234;
    QTemporaryDir top;
    const QString home = top.filePath("home");
    QVERIFY(QDir().mkpath(home));
    QCOMPARE(::chown(QFile::encodeName(home).constData(), kUser, kUser), 0);
    const QString folder = home + "/.config/Brisko";
    for (const QString& made : {home + "/.config", folder})
        QCOMPARE(::mkdir(QFile::encodeName(made).constData(), 0700), 0);
    const QString path = folder + "/Brisko Tool.conf";
    if (before != "nothing") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nLanguage=brisko_vi.qm\n");
        file.close();
        const uid_t owner = before == "the owner's" ? kUser : 4321;
        QCOMPARE(::chown(QFile::encodeName(path).constData(), owner, owner), 0);
    }
    QVERIFY(platform::writeFileAtomically(path, "[General]\nLanguage=brisko_ja.qm\n"));
    QCOMPARE(QFileInfo(path).ownerId(), ::geteuid());
    QCOMPARE(QFileInfo(path).groupId(), ::getegid());
    QCOMPARE(modeOf(path), 0600);
}

void TestAtomicFile::keptPlacesThatAreNoFilesArePassedOver_data() {
    addFileSystemColumn();
    QTest::addColumn<int>("folders"); // the last places (from the last kept copy's on) taken
    for (const auto& [kind, name] : {std::pair{Kind::Full, "two names swapped in one step"},
                                     std::pair{Kind::NoSwap, "no swap: a second name first"},
                                     std::pair{Kind::NoSwapNoLinks, "no swap, no hard links"}}) {
        QTest::newRow(qPrintable(QString::fromLatin1(name) + ", the last place a folder"))
            << int(kind) << 1;
        // The last place and as many names again past it.
        QTest::newRow(qPrintable(QString::fromLatin1(name) + ", every name past it a folder"))
            << int(kind) << platform::kDamagedCopies + 1;
    }
}

// Every place for a damaged copy is taken, and the last one (and maybe the names past it) by a
// folder tree with a link inside to a folder elsewhere: no folder is removed, nothing in it or
// behind its link. The newest copy goes to the next free name past the folders, and takes it
// again at the next damage; where there is none, the save fails, says so (naming the file
// and its places, in the program's language), and leaves the damaged file at its path.
void TestAtomicFile::keptPlacesThatAreNoFilesArePassedOver() {
    QFETCH(int, fileSystem);
    QFETCH(int, folders);
    QTemporaryDir top;
    const QString folder = top.filePath("config");
    const QString elsewhere = top.filePath("elsewhere");
    QVERIFY(QDir().mkpath(folder) && QDir().mkpath(elsewhere + "/inside"));
    QVERIFY(QFile(elsewhere + "/keep").open(QIODevice::WriteOnly));
    QVERIFY(QFile(elsewhere + "/inside/keep").open(QIODevice::WriteOnly));
    const QString path = folder + "/Brisko Tool.conf";
    const int last = platform::kDamagedCopies - 1;
    for (int i = 0; i < last; ++i)
        writeWithMode(platform::damagedCopyPath(path, i), "copy " + QByteArray::number(i), 0600);
    for (int i = last; i < last + folders; ++i) {
        const QString tree = platform::damagedCopyPath(path, i);
        QVERIFY(QDir().mkpath(tree + "/inner"));
        writeWithMode(tree + "/inner/file", "inside", 0600);
        QVERIFY(QFile::link(elsewhere, tree + "/inner/out"));
        QVERIFY(QFile::link(elsewhere + "/inside", tree + "/out"));
    }
    const auto everything = [&top] {
        QStringList seen;
        QDirIterator it(top.path(),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString at = it.next();
            if (!at.endsWith("/Brisko Tool.conf"))
                seen << at + ' ' + QString::fromLatin1(readAll(at).toHex());
        }
        seen.sort();
        return seen;
    };
    const QStringList before = everything();
    platform::ReplaceOptions damaged;
    damaged.keepOriginal = true;
    FileSystemAs kind{Kind(fileSystem)};
    const int spare = last + folders;
    const bool room = spare < 2 * platform::kDamagedCopies;
    for (int damage = 0; damage < 2; ++damage) {
        writeWithMode(path, "damage " + QByteArray::number(damage), 0600);
        QString error;
        const platform::ReplaceResult result =
            platform::replaceFile(path, "sound", damaged, &error);
        if (!room) {
            QCOMPARE(result, platform::ReplaceResult::Failed);
            // In the program's language, as the box it reaches is: the file, its places.
            QVERIFY2(error.startsWith(QString::fromUtf8("Không giữ lại được tập tin cũ ") + path +
                                      ' ') &&
                         error.contains("Brisko Tool.conf.damaged đến Brisko Tool.conf.damaged." +
                                        QString::number(2 * platform::kDamagedCopies - 1)),
                     qPrintable(error));
            QCOMPARE(readAll(path), "damage " + QByteArray::number(damage));
            continue;
        }
        QCOMPARE(result, platform::ReplaceResult::Replaced);
        QCOMPARE(readAll(path), QByteArray("sound"));
        QCOMPARE(readAll(platform::damagedCopyPath(path, spare)),
                 "damage " + QByteArray::number(damage));
    }
    QStringList after = everything();
    after.removeAll(platform::damagedCopyPath(path, spare) + ' ' +
                    QString::fromLatin1(QByteArray("damage 1").toHex()));
    QCOMPARE(after, before);
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "test_atomicfile.moc"
