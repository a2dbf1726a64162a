// The watcher of the files that waiting downloads wait for, on its own: which file system a
// folder lies on, what a round of looks costs the GUI thread, and that nothing waits for a
// look the kernel holds (a network share that stopped answering), neither the watcher's end
// nor the program's, while every other thread of the program's own is still waited for.
#include "download/downloadfile.h"
#include "download/writerwatch.h"
#include "platform/ownthreads.h"
#include "platform/volumes.h"
#include "tests/hungshares.h"
#include "tests/shortwaits.h"
#include "tests/support/heldflock.h"

#include <QDir>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

std::unique_ptr<DownloadFile> jobAt(const QString& path) {
    return std::make_unique<DownloadFile>(QFileInfo(path).fileName(), path, "code", "", "1",
                                          "false", "https://www.localhost/file/code", "", 4000);
}

} // namespace

class TestWriterWatch : public QObject {
    Q_OBJECT
private slots:
    void mountPointOfAPath_data();
    void mountPointOfAPath();
    void aRoundCostsTheGuiWhatCameBackFree_data();
    void aRoundCostsTheGuiWhatCameBackFree();
    void nothingWaitsForALookTheKernelHolds();

private:
    ShortWaits waits;
};

void TestWriterWatch::mountPointOfAPath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("mountPoint");
    QTest::newRow("under a share") << "/mnt/nas/phim/a"
                                   << "/mnt/nas";
    QTest::newRow("the mount point itself") << "/mnt/nas"
                                            << "/mnt/nas";
    QTest::newRow("a sibling whose name begins alike") << "/mnt/nas2/a"
                                                       << "/";
    QTest::newRow("the deepest of two") << "/mnt/nas/usb/a"
                                        << "/mnt/nas/usb";
    QTest::newRow("a space, escaped in the table") << "/media/Ổ đĩa/x"
                                                   << "/media/Ổ đĩa";
    QTest::newRow("a backslash, escaped in the table") << "/srv/a\\b/c"
                                                       << "/srv/a\\b";
    QTest::newRow("nothing but the root") << "/home/u/Tải về"
                                          << "/";
}

void TestWriterWatch::mountPointOfAPath() {
    QFETCH(QString, path);
    QFETCH(QString, mountPoint);
    const QByteArray table = "22 1 0:21 / / rw - ext4 /dev/sda1 rw\n"
                             "40 22 0:40 / /mnt/nas rw - cifs //nas/x rw\n"
                             "41 40 8:17 / /mnt/nas/usb rw - vfat /dev/sdb1 rw\n"
                             "42 22 8:33 / /media/\xe1\xbb\x94\\040\xc4\x91\xc4\xa9\x61 rw - "
                             "exfat /dev/sdc1 rw\n"
                             "43 22 0:50 / /srv/a\\134b rw - nfs srv:/a rw\n"
                             "not a line of the table\n";
    QCOMPARE(platform::mountPointOf(path, platform::mountPoints(table)), mountPoint);
    // Without a table every folder is on one file system.
    QCOMPARE(platform::mountPointOf(path, platform::mountPoints(QByteArray())), QString("/"));
}

void TestWriterWatch::aRoundCostsTheGuiWhatCameBackFree_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("folders");
    QTest::newRow("300 rows in 300 folders") << 300 << 300;
    QTest::newRow("300 rows in one folder") << 300 << 1;
    QTest::newRow("1200 rows in 40 folders") << 1200 << 40;
}

// Downloads wait for files another writer holds, on one disk. Rounds that find nothing free
// cost the GUI thread a step, whatever the number of rows and folders; a download found free
// costs a step for it and its file, and the disk's list made again at the next round (a
// step for each folder, and for each file of its folder).
void TestWriterWatch::aRoundCostsTheGuiWhatCameBackFree() {
    QFETCH(int, rows);
    QFETCH(int, folders);
    constexpr int kFreed = 10;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    std::vector<std::unique_ptr<DownloadFile>> jobs;
    std::vector<std::unique_ptr<HeldFlock>> holders;
    for (int i = 0; i < rows; ++i) {
        const QString folder = dir.filePath(QString("thư mục %1").arg(i % folders));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QString("/tệp %1.bin").arg(i);
        holders.push_back(std::make_unique<HeldFlock>(path));
        QVERIFY(holders.back()->held());
        jobs.push_back(jobAt(path));
    }
    waits.clear();
    const auto rounds = [this] { return waits.designed(TimeSource::Wait::WriterLook).size(); };
    WriterWatch watch;
    QList<DownloadFile*> freed;
    connect(&watch, &WriterWatch::fileFree, this, [&freed](DownloadFile* job) { freed << job; });
    for (const auto& job : jobs)
        watch.watch(job.get(), job->getPath());

    // The first round lists every folder's files; the one after the first look lists the
    // folders again, with the real paths that look found.
    QTRY_VERIFY_WITH_TIMEOUT(watch.stepsTaken() >= qint64(rows) + 2 * folders + 2, 60000);
    const qint64 stepsBefore = watch.stepsTaken();
    const int roundsBefore = rounds();
    QTRY_VERIFY_WITH_TIMEOUT(rounds() >= roundsBefore + 20, 60000);
    const qint64 idleSteps = watch.stepsTaken() - stepsBefore;
    const int idleRounds = rounds() - roundsBefore;
    QVERIFY2(idleSteps <= qint64(idleRounds + 1),
             qPrintable(QString("%1 steps in %2 rounds").arg(idleSteps).arg(idleRounds)));
    QVERIFY(freed.isEmpty());

    // The other writer lets go of a few files, one in every so many.
    const qint64 stepsThen = watch.stepsTaken();
    const int roundsThen = rounds();
    QSet<DownloadFile*> letGo;
    for (int i = 0; i < kFreed; ++i) {
        const int row = i * (rows / kFreed) + i % folders;
        holders[size_t(row)]->release();
        letGo << jobs[size_t(row)].get();
    }
    QTRY_COMPARE_WITH_TIMEOUT(freed.size(), kFreed, 60000);
    QCOMPARE(QSet<DownloadFile*>(freed.begin(), freed.end()), letGo);
    // Past the answers, a round after them makes the list again.
    const int roundsAfter = rounds();
    QTRY_VERIFY_WITH_TIMEOUT(rounds() >= roundsAfter + 3, 60000);
    const qint64 steps = watch.stepsTaken() - stepsThen;
    const int spent = rounds() - roundsThen;
    const qint64 listsMade = qint64(kFreed) * (folders + rows / folders);
    QVERIFY2(steps <= qint64(spent + 1) + listsMade + 2 * kFreed,
             qPrintable(QString("%1 steps in %2 rounds").arg(steps).arg(spent)));
    for (DownloadFile* job : letGo)
        QVERIFY(!watch.watches(job));
}

// A look into a share that stopped answering stays in the kernel. The program's end would
// neither wait for it nor take it for a fault, while it still waits for any other thread
// of its own; the watcher goes without waiting for it, the look still held; once the share
// answers, the look's thread ends like any other.
void TestWriterWatch::nothingWaitsForALookTheKernelHolds() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString share = dir.filePath("mạng");
    QVERIFY(QDir().mkpath(share));
    const QString path = share + "/a.bin";
    HeldFlock holder(path);
    QVERIFY(holder.held());
    auto job = jobAt(path);
    HungShares disk({share}); // lets go before it goes
    disk.hang();
    auto watch = std::make_unique<WriterWatch>();
    watch->watch(job.get(), path);
    QTRY_COMPARE_WITH_TIMEOUT(disk.looksHung(), 1, 60000);
    QCOMPARE(platform::waitForOwnThreadsAtTheEnd(0), platform::ThreadsLeft::InTheKernel);

    // Any other thread of the program's own is still waited for.
    QSemaphore go;
    platform::startOwnThread([&go] { go.acquire(); });
    QCOMPARE(platform::waitForOwnThreadsAtTheEnd(0), platform::ThreadsLeft::Running);
    go.release();
    QCOMPARE(platform::waitForOwnThreadsAtTheEnd(60000), platform::ThreadsLeft::InTheKernel);

    watch.reset();
    QVERIFY(disk.stillHangs());
    QCOMPARE(disk.looksHung(), 1);
    QCOMPARE(platform::waitForOwnThreadsAtTheEnd(0), platform::ThreadsLeft::InTheKernel);

    disk.letGo();
    QVERIFY(platform::waitForOwnThreads(60000));
    QCOMPARE(platform::waitForOwnThreadsAtTheEnd(0), platform::ThreadsLeft::None);
}

QTEST_GUILESS_MAIN(TestWriterWatch)
#include "test_writerwatch.moc"
