// The download queue with real jobs against the stand-in, where downloads wait: a download
// that waited (to retry after a cut, or for another program that held its file) transfers
// again only with a place of the queue, so no more transfers run at once than the user
// allows; hundreds of downloads that wait (for files another program holds, or to retry
// behind a line that cuts every answer) cost the program neither a thread nor an open file
// each, and all complete once the files are free or the line answers, with the usual limit
// of open files; and network shares that stop answering hold back only their own
// downloads, at a bounded cost in threads.
#include "download/tabledownloadmodel.h"
#include "tests/downloadjobfixture.h"
#include "tests/heldretry.h"
#include "tests/hungshares.h"
#include "tests/support/heldflock.h"
#include "tools/devservice/faultscript.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <algorithm>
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

bool allFinished(const QList<DownloadFile*>& rows) {
    return std::all_of(rows.begin(), rows.end(),
                       [](const DownloadFile* job) { return job->isFinished(); });
}

// The open descriptors of this process now.
int descriptorCount() {
    return int(QDir("/proc/self/fd")
                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)
                   .size());
}

// The soft limit of open files lowered to `soft` (or the hard limit, when that is lower) for
// its lifetime.
class OpenFileLimit {
public:
    explicit OpenFileLimit(rlim_t soft) {
        lowered = ::getrlimit(RLIMIT_NOFILE, &before) == 0;
        rlimit limit = before;
        limit.rlim_cur = std::min<rlim_t>(soft, limit.rlim_max);
        lowered = lowered && ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
    }
    ~OpenFileLimit() {
        if (lowered)
            ::setrlimit(RLIMIT_NOFILE, &before);
    }
    bool isLowered() const { return lowered; }

private:
    rlimit before{};
    bool lowered = false;
};

// The most threads and descriptors the process had while it was sampled, every few
// milliseconds of the test's event loop, beside those it had at the start.
class ResourceSampler {
public:
    ResourceSampler() {
        QObject::connect(&timer, &QTimer::timeout, [this] { sample(); });
        timer.start(10);
    }
    void sample() {
        threads = std::max(threads, threadCount());
        descriptors = std::max(descriptors, descriptorCount());
    }
    // What grew past the bound a queue of a few places sets, whatever its rows: empty when
    // nothing did.
    QString pastThePlaces() {
        sample();
        QStringList past;
        if (threads > threadsBefore + 12)
            past << QString("%1 threads, %2 before").arg(threads).arg(threadsBefore);
        if (descriptors > descriptorsBefore + 48)
            past << QString("%1 descriptors, %2 before").arg(descriptors).arg(descriptorsBefore);
        return past.join(", ");
    }
    int threads = 0;
    int descriptors = 0;

private:
    const int threadsBefore = threadCount();
    const int descriptorsBefore = descriptorCount();
    QTimer timer;
};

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
    void aCutLineCostsNothingWhileRowsWait();
    void startRightAfterAPauseIsKept_data();
    void startRightAfterAPauseIsKept();
    void aLineDownForAMomentFailsNoRow();
    void aServiceDownForAWhileFailsNoRow();
    void aLineDownLongerThanTheAttemptsFailsNoRow_data();
    void aLineDownLongerThanTheAttemptsFailsNoRow();
    void aHungShareHoldsBackOnlyItsDownloads_data();
    void aHungShareHoldsBackOnlyItsDownloads();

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
    // Its file, which another program holds: one it never wrote would be left to that one.
    held->setOwnFile(DownloadFile::OwnFile::Written);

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
    const OpenFileLimit limit(1024);
    QVERIFY(limit.isLowered());

    const TestFile file{"/nhỏ.bin", 4000, 31, ""};
    QVERIFY(fixture.addFile(file));
    const QString location = fixture.issueLocation(file);
    std::vector<std::unique_ptr<DownloadFile>> jobs;
    QList<DownloadFile*> rows;
    QStringList paths;
    for (int i = 0; i < kRows; ++i) {
        jobs.push_back(fixture.job(file, QString("tệp %1.bin").arg(i, 3, 10, QChar('0'))));
        jobs.back()->setSession(location);
        // Their files, which another program holds (another copy of this one, say).
        jobs.back()->setOwnFile(DownloadFile::OwnFile::Written);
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
    QTRY_VERIFY_WITH_TIMEOUT(allFinished(rows), 120000);
    const QByteArray wanted = DownloadJobFixture::sha256(DownloadJobFixture::content(file));
    for (const QString& path : paths)
        QCOMPARE(DownloadJobFixture::fileSha256(path), wanted);
    QCOMPARE(fixture.locationRequests().size(), size_t(kRows));
}

// Three hundred downloads, two places, the usual limit of 1024 open files, and a line that
// cuts every answer for a while: each download that fails gives its place back and waits to
// retry without its thread, its connection or its file, so the queue starts the next one,
// which fails too. Threads and descriptors stay where the places put them, whatever the
// number of rows; once the line answers, every download completes.
void TestDownloadQueue::aCutLineCostsNothingWhileRowsWait() {
    constexpr int kRows = 300;
    const OpenFileLimit limit(1024);
    QVERIFY(limit.isLowered());
    fixture.waits.retry = std::chrono::milliseconds(1000);
    const TestFile file{"/dòng.bin", 20000, 41, ""};
    QVERIFY(fixture.addFile(file));
    std::vector<std::unique_ptr<DownloadFile>> jobs;
    QList<DownloadFile*> rows;
    std::vector<std::string> locations; // one of each download's own, to count its attempts
    for (int i = 0; i < kRows; ++i) {
        jobs.push_back(fixture.job(file, QString("tệp %1.bin").arg(i, 3, 10, QChar('0'))));
        const QString location = fixture.issueLocation(file);
        jobs.back()->setSession(location);
        rows << jobs.back().get();
        locations.push_back(QUrl(location).path().toStdString());
    }
    service().locationFaults().setCutEvery(1000);
    ResourceSampler used;

    TableDownloadModel queue; // gone before the jobs
    queue.setMaxThreads(2);
    queue.addJobs(rows);
    queue.queueItem(-1);
    // The line cuts until every download has been cut once, or one has been cut five times
    // (far from its eleventh attempt, whatever the machine's pace).
    const auto cutLongEnough = [&] {
        int started = 0;
        for (const std::string& location : locations) {
            const int attempts = service().faults().calls(location);
            if (attempts >= 5)
                return true;
            started += attempts > 0 ? 1 : 0;
        }
        return started == kRows;
    };
    QTRY_VERIFY_WITH_TIMEOUT(cutLongEnough(), 120000);
    const int liveWhileCut = queue.liveRunCount();
    service().locationFaults().setCutEvery(0);
    QTRY_VERIFY_WITH_TIMEOUT(allFinished(rows), 240000);
    // Many downloads waited at once, and cost nothing each.
    QVERIFY2(liveWhileCut > 20, qPrintable(QString::number(liveWhileCut)));
    const QString past = used.pastThePlaces();
    QVERIFY2(past.isEmpty(), qPrintable(past));
    const QByteArray wanted = DownloadJobFixture::sha256(DownloadJobFixture::content(file));
    for (const DownloadFile* job : rows) {
        QCOMPARE(job->getStatusText(), QString("Completed"));
        QCOMPARE(DownloadJobFixture::fileSha256(job->getPath()), wanted);
    }
}

void TestDownloadQueue::startRightAfterAPauseIsKept_data() {
    QTest::addColumn<bool>("waiting"); // the download waits to retry; else it transfers
    QTest::newRow("while it waits to retry") << true;
    QTest::newRow("while it transfers") << false;
}

// "Tạm dừng", then at once "Bắt đầu", before the run's end is back from its thread (the
// empty file a waiting run made goes on that thread): the start is not dropped, and the
// download is queued once its run has ended, and completes.
void TestDownloadQueue::startRightAfterAPauseIsKept() {
    QFETCH(bool, waiting);
    HeldRetry retries;
    const TestFile& file = DownloadJobFixture::kSmall;
    auto job = fixture.job(file, "tạm dừng.bin");
    job->setSession(fixture.issueLocation(file));
    if (waiting)
        service().locationFaults().next(devservice::LocationFault::withStatus(500));
    else
        service().locationFaults().setBandwidth(2000);
    TableDownloadModel queue; // gone before the job
    queue.addJobs({job.get()});
    queue.queueItem(0);
    if (waiting)
        QVERIFY(retries.waitUntilWaiting());
    else
        QTRY_VERIFY_WITH_TIMEOUT(job->progress() > 0, 30000);
    queue.stopItem(0);
    queue.queueItem(0);
    if (!waiting)
        service().locationFaults().setBandwidth(0);
    retries.release();
    QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), 60000);
    QCOMPARE(DownloadJobFixture::fileSha256(job->getPath()),
             DownloadJobFixture::sha256(DownloadJobFixture::content(file)));
}

// One place, three downloads without a location yet. The line drops while the first
// transfers: it waits to retry and gives its place back, and the queue starts the second,
// then the third, whose location requests meet the dead line. Each waits to retry as the
// first does, its run alive (no power-off comes), and all three complete once the line is
// back.
void TestDownloadQueue::aLineDownForAMomentFailsNoRow() {
    fixture.waits.retry = std::chrono::milliseconds(300);
    const TestFile& file = DownloadJobFixture::kSmall;
    std::vector<std::unique_ptr<DownloadFile>> jobs;
    QList<DownloadFile*> rows;
    for (const char* name : {"một.bin", "hai.bin", "ba.bin"}) {
        jobs.push_back(fixture.job(file, name));
        rows << jobs.back().get();
    }
    JobRecorder second(rows[1]);
    JobRecorder third(rows[2]);
    // The first still transfers when the line drops.
    service().locationFaults().setBandwidth(100000);

    TableDownloadModel queue; // gone before the jobs
    int idle = 0;
    connect(&queue, &TableDownloadModel::queueDownloadComplete, [&idle] { ++idle; });
    queue.setMaxThreads(1);
    queue.addJobs(rows);
    queue.queueItem(-1);
    QTRY_VERIFY_WITH_TIMEOUT(rows[0]->progress() > 0, 30000);
    service().stop();
    const auto metTheDeadLine = [](const JobRecorder& run) {
        return run.texts().contains("Lỗi kết nối máy chủ. Vui lòng kiểm tra lại kết nối mạng.");
    };
    QTRY_VERIFY_WITH_TIMEOUT(metTheDeadLine(second) && metTheDeadLine(third), 60000);
    QCOMPARE(queue.liveRunCount(), 3);
    QCOMPARE(idle, 0);
    service().locationFaults().setBandwidth(0);
    QVERIFY(service().restart());

    QTRY_VERIFY_WITH_TIMEOUT(allFinished(rows), 120000);
    const QByteArray wanted = DownloadJobFixture::sha256(DownloadJobFixture::content(file));
    for (const DownloadFile* job : rows)
        QCOMPARE(DownloadJobFixture::fileSha256(job->getPath()), wanted);
    QTRY_COMPARE_WITH_TIMEOUT(queue.liveRunCount(), 0, 30000);
    QCOMPARE(idle, 1); // once all three were done
    QCOMPARE(second.releases(), 1);
    QCOMPARE(third.releases(), 1);
}

// Three hundred downloads, two places, and a service that does not answer for a while, half of
// them with a location kept from before and half without: every one waits to retry, holding
// nothing, and completes once the service is back.
void TestDownloadQueue::aServiceDownForAWhileFailsNoRow() {
    constexpr int kRows = 300;
    const OpenFileLimit limit(1024);
    QVERIFY(limit.isLowered());
    // Long enough that no download spends its eleven attempts before every one has met the
    // dead service once, whatever the machine's pace.
    fixture.waits.retry = std::chrono::milliseconds(5000);
    const TestFile file{"/mất mạng.bin", 20000, 43, ""};
    QVERIFY(fixture.addFile(file));
    std::vector<std::unique_ptr<DownloadFile>> jobs;
    std::vector<std::unique_ptr<JobRecorder>> runs;
    QList<DownloadFile*> rows;
    for (int i = 0; i < kRows; ++i) {
        jobs.push_back(fixture.job(file, QString("tệp %1.bin").arg(i, 3, 10, QChar('0'))));
        if (i % 2 == 0)
            jobs.back()->setSession(fixture.issueLocation(file));
        rows << jobs.back().get();
        runs.push_back(std::make_unique<JobRecorder>(jobs.back().get()));
    }
    service().stop();
    ResourceSampler used;

    TableDownloadModel queue; // gone before the jobs
    int idle = 0;
    connect(&queue, &TableDownloadModel::queueDownloadComplete, [&idle] { ++idle; });
    queue.setMaxThreads(2);
    queue.addJobs(rows);
    queue.queueItem(-1);
    const auto everyOneFailed = [&] {
        for (const auto& run : runs) {
            if (run->placesGivenBack() == 0)
                return false;
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(everyOneFailed(), 120000);
    QCOMPARE(queue.liveRunCount(), kRows);
    QCOMPARE(idle, 0);
    for (const auto& run : runs)
        QCOMPARE(run->releases(), 0);
    QVERIFY(service().restart());

    QTRY_VERIFY_WITH_TIMEOUT(allFinished(rows), 240000);
    const QString past = used.pastThePlaces();
    QVERIFY2(past.isEmpty(), qPrintable(past));
    const QByteArray wanted = DownloadJobFixture::sha256(DownloadJobFixture::content(file));
    for (const DownloadFile* job : rows)
        QCOMPARE(DownloadJobFixture::fileSha256(job->getPath()), wanted);
    QTRY_COMPARE_WITH_TIMEOUT(idle, 1, 30000);
}

void TestDownloadQueue::aLineDownLongerThanTheAttemptsFailsNoRow_data() {
    QTest::addColumn<int>("places");
    QTest::newRow("one place") << 1;
    QTest::newRow("two places") << 2;
}

// Downloads, some with a location kept from before and some without, the first transferring
// when the line goes down: nothing answers at all (no connection to the storage nor to the
// service) for longer than a row's eleven attempts would wait. No row spends its attempts
// meanwhile: each waits for the line, holding nothing, with waits that grow to a minute and
// no more, the queue never runs empty, and every row completes once the line is back.
void TestDownloadQueue::aLineDownLongerThanTheAttemptsFailsNoRow() {
    QFETCH(int, places);
    constexpr int kRows = 6;
    constexpr int kElevenAttempts = 11;
    const TestFile file{"/mất kết nối.bin", 300000, 47, ""};
    QVERIFY(fixture.addFile(file));
    std::vector<std::unique_ptr<DownloadFile>> jobs;
    std::vector<std::unique_ptr<JobRecorder>> runs;
    QList<DownloadFile*> rows;
    for (int i = 0; i < kRows; ++i) {
        jobs.push_back(fixture.job(file, QString("tệp %1.bin").arg(i)));
        if (i % 2 == 0)
            jobs.back()->setSession(fixture.issueLocation(file));
        rows << jobs.back().get();
        runs.push_back(std::make_unique<JobRecorder>(jobs.back().get()));
    }
    // The first still transfers when the line goes down.
    service().locationFaults().setBandwidth(100000);
    ResourceSampler used;

    TableDownloadModel queue; // gone before the jobs
    int idle = 0;
    connect(&queue, &TableDownloadModel::queueDownloadComplete, [&idle] { ++idle; });
    queue.setMaxThreads(places);
    queue.addJobs(rows);
    queue.queueItem(-1);
    QTRY_VERIFY_WITH_TIMEOUT(rows[0]->progress() > 0, 30000);
    service().stop();
    // Every row has waited more often than its attempts would have let it.
    const auto waitedLongEnough = [&] {
        return std::all_of(runs.begin(), runs.end(), [](const auto& run) {
            return run->placesGivenBack() > kElevenAttempts + 1;
        });
    };
    const auto anyEnded = [&] {
        return std::any_of(runs.begin(), runs.end(),
                           [](const auto& run) { return run->releases() > 0; });
    };
    QTRY_VERIFY_WITH_TIMEOUT(waitedLongEnough() || anyEnded(), 120000);
    QCOMPARE(queue.liveRunCount(), kRows);
    QCOMPARE(idle, 0);
    const QString noConnection = "Lỗi kết nối máy chủ. Vui lòng kiểm tra lại kết nối mạng.";
    for (int i = 0; i < kRows; ++i) {
        QCOMPARE(runs[i]->releases(), 0);
        QVERIFY2(runs[i]->texts().contains(noConnection), qPrintable(runs[i]->texts().join("|")));
    }
    // The waits grew to a minute, never more.
    const QList<qint64> waits = fixture.waits.designed(TimeSource::Wait::Retry);
    QCOMPARE(*std::max_element(waits.begin(), waits.end()), qint64(60000));
    service().locationFaults().setBandwidth(0);
    QVERIFY(service().restart());

    QTRY_VERIFY_WITH_TIMEOUT(allFinished(rows), 120000);
    const QString past = used.pastThePlaces();
    QVERIFY2(past.isEmpty(), qPrintable(past));
    const QByteArray wanted = DownloadJobFixture::sha256(DownloadJobFixture::content(file));
    for (const DownloadFile* job : qAsConst(rows))
        QCOMPARE(DownloadJobFixture::fileSha256(job->getPath()), wanted);
    QTRY_COMPARE_WITH_TIMEOUT(idle, 1, 30000);
}

void TestDownloadQueue::aHungShareHoldsBackOnlyItsDownloads_data() {
    QTest::addColumn<int>("shares");
    QTest::addColumn<int>("foldersEach");
    QTest::newRow("one folder on a share") << 1 << 1;
    QTest::newRow("200 folders on one share") << 1 << 200;
    QTest::newRow("three shares of 20 folders") << 3 << 20;
    QTest::newRow("more shares than look threads") << WriterWatch::kLookThreads + 6 << 2;
    QTest::newRow("as many shares as there may be look threads")
        << WriterWatch::kMostLookThreads << 1;
}

// Downloads wait for files another program holds, each in a folder of its own on network
// shares, beside one on the machine's own disk. The shares stop answering: a look into one
// stays inside the lock until the test lets go. Each share costs one look, and one thread,
// however many folders wait on it; the program's threads stay within the look threads'
// bound whatever hangs. With fewer hung shares than there may be look threads, the download
// on the machine's disk is found free and completes while every share still hangs; with as
// many, it waits like them. Once the shares answer again, every download completes.
void TestDownloadQueue::aHungShareHoldsBackOnlyItsDownloads() {
    QFETCH(int, shares);
    QFETCH(int, foldersEach);
    const bool fewer = shares < WriterWatch::kMostLookThreads;
    const TestFile& file = DownloadJobFixture::kSmall;
    const QString location = fixture.issueLocation(file);
    QStringList sharePaths;
    std::vector<std::unique_ptr<DownloadFile>> jobs;
    QList<DownloadFile*> rows;
    QStringList onShares;
    for (int share = 0; share < shares; ++share) {
        const QString name = QString("mạng-%1").arg(share);
        sharePaths << fixture.localPath(name);
        for (int folder = 0; folder < foldersEach; ++folder) {
            const QString at = QString("%1/thư mục %2").arg(name).arg(folder);
            QVERIFY(QDir().mkpath(fixture.localPath(at)));
            jobs.push_back(fixture.job(file, at + "/a.bin"));
            jobs.back()->setSession(location);
            jobs.back()->setOwnFile(DownloadFile::OwnFile::Written); // held by another program
            rows << jobs.back().get();
            onShares << jobs.back()->getPath();
        }
    }
    QVERIFY(QDir().mkpath(fixture.localPath("máy")));
    auto local = fixture.job(file, "máy/b.bin");
    local->setSession(location);
    local->setOwnFile(DownloadFile::OwnFile::Written);
    rows << local.get();
    LockHolder other;
    QVERIFY(other.hold(onShares));
    HeldFlock localHolder(local->getPath());
    QVERIFY(localHolder.held());
    HungShares disk(sharePaths); // lets go before it goes
    const int threadsBefore = threadCount();

    TableDownloadModel queue; // gone before the jobs
    queue.setMaxThreads(2);
    queue.addJobs(rows);
    queue.queueItem(-1);
    const auto allWait = [&] {
        return std::all_of(rows.begin(), rows.end(), [](const DownloadFile* job) {
            return job->getStatusText() == kWriterElsewhere && !job->isRunning();
        });
    };
    QTRY_VERIFY_WITH_TIMEOUT(allWait(), 60000);
    ResourceSampler used;
    disk.hang();
    const int hungAtMost = std::min(shares, WriterWatch::kMostLookThreads);
    QTRY_VERIFY_WITH_TIMEOUT(disk.sharesHung() == hungAtMost, 60000);
    localHolder.release();
    if (fewer) {
        QTRY_VERIFY_WITH_TIMEOUT(local->isFinished(), 60000);
        QVERIFY(disk.stillHangs());
        QCOMPARE(DownloadJobFixture::fileSha256(local->getPath()),
                 DownloadJobFixture::sha256(DownloadJobFixture::content(file)));
    } else {
        // Rounds go by; no more looks go into the shares, which hold every look thread.
        const int rounds = fixture.waits.designed(TimeSource::Wait::WriterLook).size();
        QTRY_VERIFY_WITH_TIMEOUT(
            fixture.waits.designed(TimeSource::Wait::WriterLook).size() > rounds + 20, 60000);
    }
    // One look into each share, not one for each folder, nor again while it hangs.
    QCOMPARE(disk.looksHung(), hungAtMost);
    for (const DownloadFile* job : qAsConst(rows)) {
        if (job != local.get())
            QCOMPARE(job->getStatusText(), kWriterElsewhere);
    }
    used.sample();
    QVERIFY2(used.threads <= threadsBefore + WriterWatch::kMostLookThreads + 4,
             qPrintable(QString("%1 threads, %2 before").arg(used.threads).arg(threadsBefore)));

    disk.letGo();
    other.letGo();
    QTRY_VERIFY_WITH_TIMEOUT(allFinished(rows), 240000);
    const QByteArray wanted = DownloadJobFixture::sha256(DownloadJobFixture::content(file));
    for (const DownloadFile* job : qAsConst(rows))
        QCOMPARE(DownloadJobFixture::fileSha256(job->getPath()), wanted);
}

QTEST_GUILESS_MAIN(TestDownloadQueue)
#include "test_downloadqueue.moc"
