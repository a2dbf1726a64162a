// The download queue with real jobs against the stand-in, where downloads wait: a download
// that waited (to retry after a cut, or for another program that held its file) transfers
// again only with a place of the queue, so no more transfers run at once than the user
// allows; and hundreds of downloads whose files another program holds cost the program
// neither a thread nor an open file each while they wait, and all complete once the files
// are free, with the usual limit of open files.
#include "download/tabledownloadmodel.h"
#include "tests/downloadjobfixture.h"
#include "tests/heldretry.h"
#include "tests/support/heldflock.h"
#include "tools/devservice/faultscript.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <QtTest>

#include <atomic>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using devservice::Fault;

namespace {

const QString kQueued = "Queued";
const QString kWriterElsewhere =
    "Tập tin đang được một chương trình khác ghi. Đang chờ chương trình đó ghi xong.";

// The threads of this process now.
int threadCount() {
    return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Another program holding the lock of each of the files (made where missing) until it is
// let go of or it ends; its own process, so its descriptors are not the test's.
class LockHolder {
public:
    bool hold(const QStringList& paths) {
        std::vector<QByteArray> names;
        for (const QString& path : paths)
            names.push_back(QFile::encodeName(path));
        int ready[2];
        int release[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(release, O_CLOEXEC) != 0)
            return false;
        child = ::fork();
        if (child < 0)
            return false;
        if (child == 0) {
            // Only calls that are safe after a fork of a program with threads. Of the
            // descriptors it inherits it uses only its ends of the pipes; the others go
            // with it when it ends.
            ::close(ready[0]);
            ::close(release[1]);
            char held = 1;
            for (const QByteArray& name : names) {
                const int fd = ::open(name.constData(), O_WRONLY | O_CREAT, 0600);
                if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
                    held = 0;
            }
            if (::write(ready[1], &held, 1) != 1)
                ::_exit(1);
            char go = 0;
            while (::read(release[0], &go, 1) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        releaseFd = release[1];
        char held = 0;
        const bool told = ::read(ready[0], &held, 1) == 1;
        ::close(ready[0]);
        return told && held == 1;
    }
    // Lets go of every file at once, and waits for the program's end.
    void letGo() {
        if (child <= 0)
            return;
        ::close(releaseFd);
        int status = 0;
        ::waitpid(child, &status, 0);
        child = 0;
    }
    ~LockHolder() { letGo(); }

private:
    pid_t child = 0;
    int releaseFd = -1;
};

} // namespace

class TestDownloadQueue : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void waitedDownloadsTransferOnlyWithAPlace();
    void heldFilesCostNothingWhileTheyWait();

private:
    devservice::Service& service() { return fixture.service(); }
    DownloadJobFixture fixture;
};

void TestDownloadQueue::init() {
    QVERIFY(fixture.start());
}

void TestDownloadQueue::cleanup() {
    fixture.stop();
}

// One place. The first download's answer is cut, so it waits to retry; the second finds its
// file held by another program and waits for it; the third takes the place and its answer is
// held at the server. Both waits end while it is held: neither of the two transfers beside
// it. Each waits in line, shown as queued, and goes on once the place is free.
void TestDownloadQueue::waitedDownloadsTransferOnlyWithAPlace() {
    fixture.waits.stallLimit = std::chrono::milliseconds(0); // as designed: a minute
    HeldRetry retries;
    const TestFile& file = DownloadJobFixture::kSmall;
    std::vector<std::unique_ptr<DownloadFile>> jobs;
    QStringList paths; // of the locations
    for (const char* name : {"cut.bin", "held.bin", "long.bin"}) {
        jobs.push_back(fixture.job(file, name));
        const QString location = fixture.issueLocation(file);
        jobs.back()->setSession(location);
        paths << QUrl(location).path();
    }
    DownloadFile* cut = jobs[0].get();
    DownloadFile* held = jobs[1].get();
    DownloadFile* held_at_server = jobs[2].get();

    std::atomic<bool> heldAnswer{false};
    std::atomic<bool> letGo{false};
    std::atomic<int> besides{0}; // transfers that began while the held answer was on its way
    const auto arrives = [&] {
        if (heldAnswer && !letGo)
            ++besides;
        return true;
    };
    service().faults().next(paths[0].toStdString(), Fault::cutMidReply(1000));
    service().faults().next(paths[0].toStdString(), Fault::waitFor(arrives));
    service().faults().next(paths[1].toStdString(), Fault::waitFor(arrives));
    service().faults().next(paths[2].toStdString(), Fault::waitFor([&] {
                                heldAnswer = true;
                                return letGo.load();
                            }));
    HeldFlock holder(held->getPath());
    QVERIFY(holder.held());

    TableDownloadModel queue; // gone before the jobs
    queue.setMaxThreads(1);
    queue.addJobs({cut, held, held_at_server});
    queue.queueItem(-1);
    QTRY_VERIFY_WITH_TIMEOUT(heldAnswer, 30000);
    QCOMPARE(held->getStatusText(), kWriterElsewhere);
    QVERIFY(retries.waitUntilWaiting());
    retries.release();
    holder.release();
    // Both waits are over; each waits for the place, unless it took none.
    QTRY_VERIFY_WITH_TIMEOUT(
        (cut->getStatusText() == kQueued && held->getStatusText() == kQueued) || besides > 0,
        30000);
    QCOMPARE(besides.load(), 0);
    QCOMPARE(cut->getState(), 1);
    QCOMPARE(held->getState(), 1);
    letGo = true;
    QTRY_VERIFY_WITH_TIMEOUT(
        cut->isFinished() && held->isFinished() && held_at_server->isFinished(), 60000);
    QCOMPARE(besides.load(), 0);
    for (const auto& job : jobs)
        QCOMPARE(DownloadJobFixture::fileSha256(job->getPath()),
                 DownloadJobFixture::sha256(DownloadJobFixture::content(file)));
}

// Three hundred downloads whose files another program holds, two places, and the usual
// limit of 1024 open files: while they wait, the program has no more threads than with
// none waiting; once the files are free, every one completes.
void TestDownloadQueue::heldFilesCostNothingWhileTheyWait() {
    constexpr int kRows = 300;
    rlimit limit{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit before = limit;
    limit.rlim_cur = std::min<rlim_t>(1024, limit.rlim_max);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    const std::shared_ptr<void> restore(nullptr,
                                        [before](void*) { ::setrlimit(RLIMIT_NOFILE, &before); });

    const TestFile file{"/nhỏ.bin", 4000, 31, ""};
    QVERIFY(fixture.addFile(file));
    const QString location = fixture.issueLocation(file);
    std::vector<std::unique_ptr<DownloadFile>> jobs;
    QList<DownloadFile*> rows;
    QStringList paths;
    for (int i = 0; i < kRows; ++i) {
        jobs.push_back(fixture.job(file, QString("tệp %1.bin").arg(i, 3, 10, QChar('0'))));
        jobs.back()->setSession(location);
        rows << jobs.back().get();
        paths << jobs.back()->getPath();
    }
    LockHolder other;
    QVERIFY(other.hold(paths));
    const int threadsBefore = threadCount();

    TableDownloadModel queue; // gone before the jobs
    queue.setMaxThreads(2);
    queue.addJobs(rows);
    queue.queueItem(-1);
    const auto allWait = [&] {
        for (const DownloadFile* job : rows) {
            if (job->getStatusText() != kWriterElsewhere)
                return false;
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(allWait(), 60000);
    // A few for the places and the look at the files, not one for each download.
    QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= threadsBefore + 8, 30000);
    QCOMPARE(fixture.locationRequests().size(), size_t(0));

    other.letGo();
    const auto allFinished = [&] {
        for (const DownloadFile* job : rows) {
            if (!job->isFinished())
                return false;
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(allFinished(), 120000);
    const QByteArray wanted = DownloadJobFixture::sha256(DownloadJobFixture::content(file));
    for (const QString& path : paths)
        QCOMPARE(DownloadJobFixture::fileSha256(path), wanted);
    QCOMPARE(fixture.locationRequests().size(), size_t(kRows));
}

QTEST_GUILESS_MAIN(TestDownloadQueue)
#include "test_downloadqueue.moc"
