// Download jobs fetching real HTTPS locations from the stand-in, checked byte for byte:
// fresh and resumed downloads, expired locations, failing and misbehaving servers,
// stops at every stage, completion that is proven by the length, and the one writer of
// a file (another holding it, a file system without locks).
#include "core/ruridudi.h"
#include "download/downloadhistory.h"
#include "download/tabledownloadmodel.h"
#include "download/writerlock.h"
#include "platform/settingskeys.h"
#include "platform/settingsstore.h"
#include "tests/downloadjobfixture.h"
#include "tests/heldretry.h"
#include "tests/support/filemodesinforce.h"
#include "tests/support/heldflock.h"
#include "tools/devservice/locationfaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTcpServer>
#include <QUrl>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using devservice::Fault;
using devservice::LocationFault;

Q_DECLARE_METATYPE(LocationFault)

namespace {

using F = DownloadFile::DownloadFileFlags;
const QString kPartial = "Partial file downloaded";
const QString kUnavailable = "Service is not available";
const QString kStopped = "Dừng";
const QString kServerFileChanged = "Tập tin trên máy chủ đã thay đổi. Vui lòng tải lại tập tin.";
const QString kWriterElsewhere =
    "Tập tin đang được một chương trình khác ghi. Đang chờ chương trình đó ghi xong.";
const QString kLostFile =
    "Tập tin đang tải đã bị một chương trình khác thay đổi hoặc xóa; đang tải lại vào %1.";

// Where a resume of `present` bytes on disk asks the server to start: their last 64 KiB
// are asked for again (all of them when fewer).
qint64 resumedFrom(qint64 present) {
    return std::max<qint64>(0, present - 64 * 1024);
}

QList<qint64> retryWaits(int count) {
    QList<qint64> waits;
    for (int i = 0; i < count; ++i)
        waits.append(10000 + 1000 * i);
    return waits;
}

// Runs `act` when the queue's watcher of the files that downloads wait for is about to wait
// for its `nth` look since the last act; the waits themselves are the fixture's.
class AtWriterLook : public TimeSource {
public:
    AtWriterLook() : replaced(TimeSource::install(this)) {}
    ~AtWriterLook() override { TimeSource::install(replaced); }
    void then(int nth, std::function<void()> what) {
        QMutexLocker lock(&mutex);
        left = nth;
        act = std::move(what);
    }
    int looks() const {
        QMutexLocker lock(&mutex);
        return count;
    }
    std::chrono::milliseconds duration(Wait kind, std::chrono::milliseconds designed) override {
        if (kind == Wait::WriterLook) {
            std::function<void()> now;
            {
                QMutexLocker lock(&mutex);
                ++count;
                if (act && --left == 0)
                    now = std::exchange(act, nullptr);
            }
            if (now)
                now();
        }
        return replaced->duration(kind, designed);
    }
    void after(Wait kind, std::chrono::milliseconds designed, QObject* context,
               std::function<void()> done) override {
        replaced->after(kind, designed, context, std::move(done));
    }

private:
    mutable QMutex mutex;
    int count = 0;
    int left = 0;
    std::function<void()> act;
    TimeSource* replaced;
};

// Runs `check` as each wait to retry starts (on the test's thread, once the run has parked
// for it); the waits themselves are those of the source installed before.
class AtRetryWait : public TimeSource {
public:
    explicit AtRetryWait(std::function<void()> check)
        : check(std::move(check)), replaced(TimeSource::install(this)) {}
    ~AtRetryWait() override { TimeSource::install(replaced); }
    std::chrono::milliseconds duration(Wait kind, std::chrono::milliseconds designed) override {
        return replaced->duration(kind, designed);
    }
    void after(Wait kind, std::chrono::milliseconds designed, QObject* context,
               std::function<void()> done) override {
        if (kind == Wait::Retry)
            check();
        replaced->after(kind, designed, context, std::move(done));
    }

private:
    std::function<void()> check;
    TimeSource* replaced;
};

// Whether no writer holds the file at `path` (or nothing stands there).
bool lockFree(const QString& path) {
    return WriterLock::ofExisting(path).state() != WriterLock::State::Busy;
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file as another program leaves it: its bytes, and which file it is and when it changed.
struct StandingFile {
    QByteArray bytes;
    ino_t inode = 0;
    struct timespec modified {};

    static StandingFile at(const QString& path) {
        StandingFile file;
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return file;
        file.bytes = bytesOf(path);
        file.inode = info.st_ino;
        file.modified = info.st_mtim;
        return file;
    }
    bool operator==(const StandingFile& other) const {
        return bytes == other.bytes && inode == other.inode &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

// Whether a descriptor of this process has the file at `path` open.
bool openHere(const QString& path) {
    const QDir fds("/proc/self/fd");
    for (const QString& fd :
         fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(fds.filePath(fd)) == QFileInfo(path).canonicalFilePath())
            return true;
    }
    return false;
}

} // namespace

class TestDownloadFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void freshDownload();
    void resumesPartialFile_data();
    void resumesPartialFile();
    void unreadablePartialFileIsAskedForWhole();
    void completeFileNeedsNoRequest();
    void longerLocalFileIsLeftAlone();
    void anotherWriterHoldsTheFile_data();
    void anotherWriterHoldsTheFile();
    void locklessFileSystem_data();
    void locklessFileSystem();
    void refusedRunLeavesTheFolderAsItWas_data();
    void refusedRunLeavesTheFolderAsItWas();
    void aWriterThatOpenedTheFileBeforeItWentGetsItsOwn();
    void zipResumes();
    void expiredLocation_data();
    void expiredLocation();
    void relinkAfterFailureGoesOn();
    void serviceFailures_data();
    void serviceFailures();
    void completionIsProven_data();
    void completionIsProven();
    void redirectEndsAtOnce_data();
    void redirectEndsAtOnce();
    void serverFileOfAnotherSize_data();
    void serverFileOfAnotherSize();
    void unknownSizeTrustsTheServer_data();
    void unknownSizeTrustsTheServer();
    void wholeAnswerToAResume();
    void wholeAnswerOverTheBytesOnDiskIsFollowed();
    void serverFileShrank();
    void silentLocationReplaced();
    void stallIsRetried();
    void keptLocationMustBeWeb();
    void noSpeedLimit_data();
    void noSpeedLimit();
    void limitSwitchedOffWhileWaitingToRetry();
    void stopDuringTransfer_data();
    void stopDuringTransfer();
    void stopShowsTheBytesOnDisk();
    void stopDuringRetryWait_data();
    void stopDuringRetryWait();
    void parkedMidRunKeepsItsAttempts();
    void nothingWrittenLeavesTheFolderAsItWas_data();
    void nothingWrittenLeavesTheFolderAsItWas();
    void anotherProgramsFileStaysAsItIs_data();
    void anotherProgramsFileStaysAsItIs();
    void aRestartFindsWhatTheListSays_data();
    void aRestartFindsWhatTheListSays();
    void aRestartAfterAWaitFindsTheFileAsItWasLeft_data();
    void aRestartAfterAWaitFindsTheFileAsItWasLeft();
    void stopDuringRelink();
    void stopDuringAccountWait();

private:
    devservice::Service& service() { return fixture.service(); }
    // The one download of `list` (of the small file, at "small.bin") runs to its end: with the
    // file it finds standing (`left`), resuming it, when that is its own; else beside it.
    void restartsFrom(const QByteArray& list, const StandingFile& left, bool itsOwn);
    bool downloaded(const DownloadFile& job, const TestFile& file) {
        return DownloadJobFixture::fileSha256(job.getPath()) ==
               DownloadJobFixture::sha256(DownloadJobFixture::content(file));
    }

    DownloadJobFixture fixture;
};

void TestDownloadFile::init() {
    QVERIFY(fixture.start());
    SettingsStore().remove(SettingsKeys::UseDownloadLimit);
}

void TestDownloadFile::cleanup() {
    fixture.stop();
}

void TestDownloadFile::freshDownload() {
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    JobRecorder run(job.get());
    QVERIFY(run.runToEnd());
    QCOMPARE(job->getState(), 3);
    QCOMPARE(job->getStatusText(), QString("Completed"));
    QVERIFY(job->isFinished());
    QVERIFY(downloaded(*job, DownloadJobFixture::kSmall));
    QCOMPARE(run.texts().mid(0, 2), (QStringList{"Starting", "Downloading"}));
    QCOMPARE(run.flags().mid(run.flags().size() - 2),
             (QList<int>{F::StatusChanged, F::DownloadDone}));
    QCOMPARE(run.releases(), 1);
    QCOMPARE(fixture.sessionRequests(), 1);
    const auto gets = fixture.locationRequests();
    QCOMPARE(gets.size(), size_t(1));
    QVERIFY(!gets[0].header("Range"));
    // The location is kept for a later run.
    QVERIFY(job->getSession().contains("/dl/"));
}

void TestDownloadFile::resumesPartialFile_data() {
    QTest::addColumn<qint64>("present");
    QTest::newRow("one byte") << 1LL;
    QTest::newRow("half") << 150000LL;
    QTest::newRow("all but one byte") << 299999LL;
}

void TestDownloadFile::resumesPartialFile() {
    QFETCH(qint64, present);
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    QVERIFY(DownloadJobFixture::writePartial(
        *job, DownloadJobFixture::content(DownloadJobFixture::kSmall, 0, present)));
    JobRecorder run(job.get());
    QVERIFY(run.runToEnd());
    QCOMPARE(job->getStatusText(), QString("Completed"));
    QVERIFY(downloaded(*job, DownloadJobFixture::kSmall));
    const auto gets = fixture.locationRequests();
    QCOMPARE(gets.size(), size_t(1));
    // The rest, with a stretch of the bytes on disk again, to compare.
    QCOMPARE(QString::fromStdString(gets[0].header("Range").value_or("")),
             QString("bytes=%1-").arg(resumedFrom(present)));
}

// A partial file that the download may write but not read (mode 0200) can't show that it
// continues the server's file: it is asked for whole, never continued unproven.
void TestDownloadFile::unreadablePartialFileIsAskedForWhole() {
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    const QString path = job->getPath();
    QVERIFY(DownloadJobFixture::writePartial(
        *job, DownloadJobFixture::content(DownloadJobFixture::kSmall, 0, 150000)));
    QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    JobRecorder run(job.get());
    bool inForce = false;
    bool ran = false;
    withFileModesInForce([&] {
        inForce = !QFile(path).open(QIODevice::ReadOnly);
        ran = inForce && run.runToEnd();
    });
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    if (!inForce)
        QSKIP("file modes are not in force here");
    QVERIFY(ran);
    QCOMPARE(job->getStatusText(), QString("Completed"));
    QVERIFY(downloaded(*job, DownloadJobFixture::kSmall));
    const auto gets = fixture.locationRequests();
    QCOMPARE(gets.size(), size_t(1));
    QVERIFY(!gets[0].header("Range"));
}

void TestDownloadFile::completeFileNeedsNoRequest() {
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    QVERIFY(DownloadJobFixture::writePartial(
        *job, DownloadJobFixture::content(DownloadJobFixture::kSmall)));
    job->setSession(fixture.issueLocation(DownloadJobFixture::kSmall));
    service().requests().clear();
    JobRecorder run(job.get());
    QVERIFY(run.runToEnd());
    QCOMPARE(job->getState(), 3);
    QCOMPARE(job->getStatusText(), QString("Completed"));
    QCOMPARE(run.flags(), (QList<int>{F::StatusChanged, F::StatusChanged, F::DownloadDone}));
    QCOMPARE(service().requests().size(), size_t(0));
}

void TestDownloadFile::longerLocalFileIsLeftAlone() {
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    const QByteArray mine = DownloadJobFixture::content(DownloadJobFixture::kSmall) + "more";
    QVERIFY(DownloadJobFixture::writePartial(*job, mine));
    job->setSession(fixture.issueLocation(DownloadJobFixture::kSmall));
    service().requests().clear();
    JobRecorder run(job.get());
    QVERIFY(run.runToEnd());
    QCOMPARE(job->getState(), 4);
    QVERIFY(job->getStatusText().startsWith("Tập tin trên máy lớn hơn"));
    QVERIFY(!job->isFinished());
    QCOMPARE(DownloadJobFixture::fileSha256(job->getPath()), DownloadJobFixture::sha256(mine));
    QCOMPARE(service().requests().size(), size_t(0));
    QVERIFY(fixture.waits.designed(TimeSource::Wait::Retry).isEmpty());
    QCOMPARE(run.releases(), 1);
}

void TestDownloadFile::anotherWriterHoldsTheFile_data() {
    QTest::addColumn<bool>("locationKept");
    QTest::addColumn<bool>("paused"); // during the wait, then started again
    QTest::newRow("a kept location") << true << false;
    QTest::newRow("no location yet: asked for once the file is free") << false << false;
    QTest::newRow("paused during the wait, started again") << true << true;
}

void TestDownloadFile::anotherWriterHoldsTheFile() {
    // Another copy of the program is resuming the same partial file, for longer than every
    // retry wait together: the job waits for as long as the file is held, writes nothing,
    // cuts nothing, asks for nothing (not even a location) and spends no attempt, and says
    // what it waits for; it holds neither its thread nor its place meanwhile, but its run
    // lives; then it goes on from where the other left the file.
    QFETCH(bool, locationKept);
    QFETCH(bool, paused);
    const TestFile& file = DownloadJobFixture::kSmall;
    auto job = fixture.job(file, "small.bin");
    const QString path = job->getPath();
    QVERIFY(DownloadJobFixture::writePartial(*job, DownloadJobFixture::content(file, 0, 100000)));
    if (locationKept)
        job->setSession(fixture.issueLocation(file));
    service().requests().clear();
    int other = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    QVERIFY(other >= 0);
    QCOMPARE(::flock(other, LOCK_EX | LOCK_NB), 0);
    AtWriterLook looks;
    JobRecorder run(job.get());
    TableDownloadModel queue; // gone before the job
    queue.addJob(job.get());
    const auto waitsWithoutItsThread = [&] {
        return job->isParked() && !job->isRunning() && queue.runningCount() == 0 &&
               queue.liveRunCount() == 1;
    };
    if (paused) {
        // A look far longer than any test: only the stop can end the wait.
        fixture.waits.writerLook = std::chrono::minutes(10);
        queue.queueItem(0);
        QTRY_VERIFY_WITH_TIMEOUT(waitsWithoutItsThread(), 20000);
        queue.stopItem(0);
        fixture.waits.writerLook = std::chrono::milliseconds(5);
        QCOMPARE(job->getState(), 2);
        QCOMPARE(job->getStatusText(), kStopped);
        QCOMPARE(queue.liveRunCount(), 0);
        QCOMPARE(service().requests().size(), size_t(0));
        QCOMPARE(run.releases(), 1);
    }
    QByteArray whileHeld;
    size_t requestsWhileHeld = 0;
    QString textWhileHeld;
    int stateWhileHeld = -1;
    bool parkedWhileHeld = false;
    // Eleven attempts' waits are spent by then, had the wait counted as failures.
    looks.then(15, [&] {
        whileHeld = bytesOf(path);
        requestsWhileHeld = service().requests().size();
        textWhileHeld = job->getStatusText();
        stateWhileHeld = job->getState();
        parkedWhileHeld = waitsWithoutItsThread();
        const QByteArray more = DownloadJobFixture::content(file, 100000, 50000);
        if (::write(other, more.constData(), size_t(more.size())) != more.size())
            whileHeld.clear();
        ::close(other);
        other = -1;
    });
    queue.queueItem(0);
    QTRY_VERIFY_WITH_TIMEOUT(job->isFinished() && queue.liveRunCount() == 0, 30000);
    if (other >= 0)
        ::close(other);
    QCOMPARE(whileHeld, DownloadJobFixture::content(file, 0, 100000));
    QCOMPARE(requestsWhileHeld, size_t(0));
    QCOMPARE(textWhileHeld, kWriterElsewhere);
    QCOMPARE(stateWhileHeld, int(DownloadFile::StateWaiting));
    QVERIFY(parkedWhileHeld);
    QCOMPARE(job->getStatusText(), QString("Completed"));
    QVERIFY(downloaded(*job, file));
    QCOMPARE(fixture.sessionRequests(), locationKept ? 0 : 1);
    const auto gets = fixture.locationRequests();
    QCOMPARE(gets.size(), size_t(1));
    QCOMPARE(QString::fromStdString(gets[0].header("Range").value_or("")),
             QString("bytes=%1-").arg(resumedFrom(150000)));
    // Its place went back for each wait, and no retry wait was spent; each run ended once.
    QCOMPARE(run.placesGivenBack(), paused ? 2 : 1);
    QCOMPARE(run.releases(), paused ? 2 : 1);
    QVERIFY(fixture.waits.designed(TimeSource::Wait::Retry).isEmpty());
    QVERIFY(looks.looks() >= 15);
}

void TestDownloadFile::locklessFileSystem_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<qint64>("present");
    QTest::newRow("NFS without its lock daemon, fresh") << ENOLCK << 0LL;
    QTest::newRow("NFS without its lock daemon, resumed") << ENOLCK << 100000LL;
    QTest::newRow("no locks at all, resumed") << EOPNOTSUPP << 100000LL;
}

void TestDownloadFile::locklessFileSystem() {
    // Where the file cannot be locked, it is written unguarded, as it always was.
    QFETCH(int, error);
    QFETCH(qint64, present);
    FakeTransferEnvironment lockless;
    lockless.lockError = error;
    const TestFile& file = DownloadJobFixture::kSmall;
    auto job = fixture.job(file, "small.bin");
    if (present > 0)
        QVERIFY(
            DownloadJobFixture::writePartial(*job, DownloadJobFixture::content(file, 0, present)));
    JobRecorder run(job.get());
    QVERIFY(run.runToEnd());
    QCOMPARE(job->getStatusText(), QString("Completed"));
    QVERIFY(downloaded(*job, file));
    QVERIFY(lockless.locksAsked > 0);
    QVERIFY(!run.texts().contains(kWriterElsewhere));
    QVERIFY(fixture.waits.designed(TimeSource::Wait::Retry).isEmpty());
}

void TestDownloadFile::refusedRunLeavesTheFolderAsItWas_data() {
    QTest::addColumn<QString>("file");      // in the account; a path not there is gone
    QTest::addColumn<QString>("password");  // given with the download
    QTest::addColumn<QString>("fault");     // of the location request: "", cut, empty, stop
    QTest::addColumn<QByteArray>("before"); // what stood at the path; null: nothing
    QTest::addColumn<int>("state");
    const QByteArray nothing;
    const QString none; // no password, no fault
    const QString locked = DownloadJobFixture::kProtected.path;
    const QString right = DownloadJobFixture::kProtected.password;
    QTest::newRow("password asked for") << locked << none << none << nothing << 7;
    QTest::newRow("wrong password") << locked << "sai" << none << nothing << 7;
    QTest::newRow("file gone") << "/không còn.bin" << none << none << nothing << 4;
    QTest::newRow("no location") << locked << right << "empty" << nothing << 4;
    // No reply to any of its eleven attempts: it stops once they are spent.
    QTest::newRow("no connection") << locked << right << "cut" << nothing << 2;
    QTest::newRow("stopped while asking") << locked << right << "stop" << nothing << 3;
    // What stood there is another program's: the run takes a free name beside it, and
    // removes only the file it made there.
    QTest::newRow("an empty file stood there") << locked << none << none << QByteArray("") << 7;
    QTest::newRow("a partial file stood there")
        << locked << none << none
        << DownloadJobFixture::content(DownloadJobFixture::kProtected, 0, 700) << 7;
}

// A download refused before it wrote a byte (the password, a file gone, no location, a line
// that never answers, a stop) leaves the folder as it was: the file its lock made goes with
// it, so adding the link again takes the same name. What stood at the path stays as it was.
void TestDownloadFile::refusedRunLeavesTheFolderAsItWas() {
    QFETCH(QString, file);
    QFETCH(QString, password);
    QFETCH(QString, fault);
    QFETCH(QByteArray, before);
    QFETCH(int, state);
    const QString name = QString::fromUtf8("Hợp đồng thuê nhà.pdf");
    DownloadFile job(name, fixture.localPath(name), "code", "", "1", "false",
                     fixture.shareLink(file), password, DownloadJobFixture::kProtected.size);
    const QString path = job.getPath();
    if (!before.isNull())
        QVERIFY(DownloadJobFixture::writeFile(path, before));
    const QDir folder = QFileInfo(job.getPath()).dir();
    const QStringList standing = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const char* session = "/api/session/download";
    std::atomic<bool> answer{false};
    if (fault == "cut") {
        // A connection dropped at once may be asked again: every asking finds none.
        for (int i = 0; i < 24; ++i)
            service().faults().next(session, Fault::cutBeforeReply());
    } else if (fault == "empty") {
        service().faults().next(session, Fault::status(200, R"({"code":200,"location":""})"));
    } else if (fault == "stop") {
        service().faults().next(session, Fault::waitFor([&answer] { return answer.load(); }));
    }
    const int asked = service().faults().calls(session);
    JobRecorder run(&job);
    job.startDownload();
    if (fault == "stop") {
        QTRY_COMPARE_WITH_TIMEOUT(service().faults().calls(session), asked + 1, 20000);
        // The file is the run's while it asks: its lock made it.
        QVERIFY(QFileInfo::exists(job.getPath()));
        job.stopDownload();
        answer = true;
    }
    QVERIFY(runEnded(job, 60000));
    QCOMPARE(job.getState(), state);
    QCOMPARE(run.releases(), 1);
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), standing);
    if (!before.isNull())
        QCOMPARE(bytesOf(path), before);
    QCOMPARE(fixture.locationRequests().size(), size_t(0));
}

// Another writer (another copy of the program) opened the file a refused run made, and takes
// its lock only once the run has removed it: it never writes into the file that went, but
// makes its own at the path.
void TestDownloadFile::aWriterThatOpenedTheFileBeforeItWentGetsItsOwn() {
    // Holds the next lock asked for, after the open, until the test lets it go.
    class HeldLock : public FakeTransferEnvironment {
    public:
        platform::FileLock lockFile(int fd, const QString& path) override {
            std::unique_lock<std::mutex> lock(mutex);
            if (holdNext) {
                holdNext = false;
                holding = true;
                changed.notify_all();
                changed.wait(lock, [this] { return !holding; });
            }
            lock.unlock();
            return FakeTransferEnvironment::lockFile(fd, path);
        }
        void release() {
            std::lock_guard<std::mutex> lock(mutex);
            holding = false;
            changed.notify_all();
        }
        bool waitUntilHolding() {
            std::unique_lock<std::mutex> lock(mutex);
            return changed.wait_for(lock, std::chrono::seconds(20), [this] { return holding; });
        }
        std::mutex mutex;
        std::condition_variable changed;
        bool holdNext = false;
        bool holding = false;
    } environment;
    auto job = fixture.job(DownloadJobFixture::kProtected, "khoá.bin");
    job->setPassword(QString());
    const char* session = "/api/session/download";
    std::atomic<bool> answer{false};
    service().faults().next(session, Fault::waitFor([&answer] { return answer.load(); }));
    const int asked = service().faults().calls(session);
    job->startDownload();
    QTRY_COMPARE_WITH_TIMEOUT(service().faults().calls(session), asked + 1, 20000);
    const QString path = job->getPath();
    QVERIFY(QFileInfo::exists(path));

    // The other writer opens the file the run made, and is about to lock it.
    environment.holdNext = true;
    WriterLock other;
    std::thread peer([&] { other = WriterLock::forWriting(path); });
    // A failed check ends the test here: the other writer is let go and joined first.
    const auto joined = qScopeGuard([&] {
        if (peer.joinable()) {
            environment.release();
            peer.join();
        }
    });
    QVERIFY(environment.waitUntilHolding());
    answer = true; // the password is asked for: the run ends, and its file goes
    QVERIFY(job->wait(30000));
    QCOMPARE(job->getState(), 7);
    QVERIFY(!QFileInfo::exists(path));
    environment.release();
    peer.join();
    QCOMPARE(other.state(), WriterLock::State::Held);
    QVERIFY(other.stillAtPath());
    QCOMPARE(::write(other.descriptor(), "x", 1), ssize_t(1));
    QCOMPARE(bytesOf(path), QByteArray("x"));
}

void TestDownloadFile::zipResumes() {
    // The zip's size is unknown beforehand: a clean, complete answer ends it.
    auto whole = fixture.zipJob("whole.zip");
    QVERIFY(JobRecorder(whole.get()).runToEnd());
    QCOMPARE(whole->getStatusText(), QString("Completed"));
    QFile wholeFile(whole->getPath());
    QVERIFY(wholeFile.open(QIODevice::ReadOnly));
    const QByteArray zip = wholeFile.readAll();
    QVERIFY(zip.startsWith("PK\x03\x04"));
    QVERIFY(zip.size() > 75000);

    auto part = fixture.zipJob("part.zip");
    QVERIFY(DownloadJobFixture::writePartial(*part, zip.left(zip.size() / 2)));
    QVERIFY(JobRecorder(part.get()).runToEnd());
    QCOMPARE(part->getStatusText(), QString("Completed"));
    QCOMPARE(DownloadJobFixture::fileSha256(part->getPath()), DownloadJobFixture::sha256(zip));

    // Already whole: the server's "nothing left" names the same length.
    auto again = fixture.zipJob("whole.zip");
    QVERIFY(JobRecorder(again.get()).runToEnd());
    QCOMPARE(again->getStatusText(), QString("Completed"));
    QCOMPARE(DownloadJobFixture::fileSha256(again->getPath()), DownloadJobFixture::sha256(zip));
}

void TestDownloadFile::expiredLocation_data() {
    QTest::addColumn<int>("scripted"); // 403 answers scripted in a row; 0: a real expiry
    QTest::addColumn<int>("sessions"); // session requests the job makes
    QTest::newRow("the location expired") << 0 << 1;
    QTest::newRow("three times in a row") << 3 << 3;
}

void TestDownloadFile::expiredLocation() {
    QFETCH(int, scripted);
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    job->setSession(fixture.issueLocation(DownloadJobFixture::kSmall));
    if (scripted == 0)
        service().downloads().expireAll();
    for (int i = 0; i < scripted; ++i)
        service().locationFaults().next(LocationFault::withStatus(403));
    service().requests().clear();
    JobRecorder run(job.get());
    QVERIFY(run.runToEnd());
    QCOMPARE(job->getStatusText(), QString("Completed"));
    QVERIFY(downloaded(*job, DownloadJobFixture::kSmall));
    QTEST(fixture.sessionRequests(), "sessions");
    // New locations are asked for at once, without a retry wait.
    QVERIFY(fixture.waits.designed(TimeSource::Wait::Retry).isEmpty());
    QCOMPARE(run.releases(), 1);
}

void TestDownloadFile::relinkAfterFailureGoesOn() {
    // A failure gives the place back; a 403 after it (the service was restarted) brings
    // a new location, and the run goes on with it instead of pretending a pause.
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    job->setSession(fixture.issueLocation(DownloadJobFixture::kSmall));
    service().locationFaults().next(LocationFault::withStatus(500));
    service().locationFaults().next(LocationFault::withStatus(403));
    service().requests().clear();
    JobRecorder run(job.get());
    QVERIFY(run.runToEnd());
    QCOMPARE(job->getState(), 3);
    QCOMPARE(job->getStatusText(), QString("Completed"));
    QVERIFY(downloaded(*job, DownloadJobFixture::kSmall));
    QVERIFY(!run.texts().contains(kStopped));
    QCOMPARE(fixture.sessionRequests(), 1);
    QCOMPARE(fixture.locationRequests().size(), size_t(3));
    QCOMPARE(fixture.waits.designed(TimeSource::Wait::Retry), retryWaits(1));
    QCOMPARE(run.placesGivenBack(), 1);
    QCOMPARE(run.releases(), 1);
}

void TestDownloadFile::serviceFailures_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("failures");
    QTest::addColumn<QString>("endText");
    QTest::addColumn<int>("endState");
    QTest::newRow("404 once") << 404 << 1 << "Completed" << 3;
    QTest::newRow("500 twice") << 500 << 2 << "Completed" << 3;
    QTest::newRow("500 to the end: eleven attempts") << 500 << 11 << kUnavailable << 2;
}

void TestDownloadFile::serviceFailures() {
    QFETCH(int, status);
    QFETCH(int, failures);
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    const QString location = fixture.issueLocation(DownloadJobFixture::kSmall);
    job->setSession(location);
    for (int i = 0; i < failures; ++i)
        service().locationFaults().next(LocationFault::withStatus(status));
    service().requests().clear();
    // Each wait holds nothing: the run has parked, its file (empty: the lock made it) kept
    // closed, without its lock, so that its name stays the download's.
    int parkedWaits = 0;
    const AtRetryWait waits([&] {
        const QFileInfo kept(job->getPath());
        if (job->isParked() && kept.exists() && kept.size() == 0 && lockFree(kept.filePath()) &&
            !openHere(kept.filePath()))
            ++parkedWaits;
    });
    JobRecorder run(job.get());
    QVERIFY(run.runToEnd());
    QTEST(job->getStatusText(), "endText");
    QTEST(job->getState(), "endState");
    QVERIFY(run.texts().contains(kUnavailable));
    // The attempts spent and the waits' growth go on across the parks: eleven at most.
    QCOMPARE(fixture.waits.designed(TimeSource::Wait::Retry), retryWaits(failures));
    QCOMPARE(parkedWaits, failures);
    QCOMPARE(fixture.locationRequests().size(), size_t(std::min(failures + 1, 11)));
    // Each wait to retry gives the place back; the run ends once.
    QCOMPARE(run.placesGivenBack(), failures);
    QCOMPARE(run.releases(), 1);
    // A location that answers, if only with errors, is kept for the next start.
    QCOMPARE(job->getSession(), location);
    // Not a byte of an error page reached the file: a run that wrote nothing leaves none.
    if (job->getState() == 3)
        QVERIFY(downloaded(*job, DownloadJobFixture::kSmall));
    else
        QVERIFY(!QFileInfo::exists(job->getPath()));
}

void TestDownloadFile::completionIsProven_data() {
    QTest::addColumn<LocationFault>("fault");
    QTest::addColumn<qint64>("present");  // bytes of the file present, all wrong
    QTest::addColumn<QString>("failure"); // "": no failure on the way
    QTest::newRow("cut short") << LocationFault::cutShort(1000) << 0LL << kPartial;
    QTest::newRow("ends cleanly, but short") << LocationFault::endEarly(1000) << 0LL << kPartial;
    QTest::newRow("ends cleanly, but short, resumed")
        << LocationFault::endEarly(1000) << 500LL << kPartial;
    QTest::newRow("whole file instead of the range: written afresh")
        << LocationFault::ignoreRange() << 7000LL << QString();
    QTest::newRow("a part that doesn't say where it starts: never appended")
        << LocationFault::wholeAsPartial() << 7000LL << kPartial;
}

void TestDownloadFile::completionIsProven() {
    QFETCH(LocationFault, fault);
    QFETCH(qint64, present);
    QFETCH(QString, failure);
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    if (present > 0) {
        QByteArray bytes = DownloadJobFixture::content(DownloadJobFixture::kSmall, 0, present);
        if (fault.kind == LocationFault::Kind::IgnoreRange)
            bytes.fill('x'); // appending the whole file to these would show
        QVERIFY(DownloadJobFixture::writePartial(*job, bytes));
    }
    job->setSession(fixture.issueLocation(DownloadJobFixture::kSmall));
    service().locationFaults().next(fault);
    JobRecorder run(job.get());
    QVERIFY(run.runToEnd());
    QCOMPARE(job->getStatusText(), QString("Completed"));
    QVERIFY(downloaded(*job, DownloadJobFixture::kSmall));
    if (failure.isEmpty()) {
        QVERIFY(fixture.waits.designed(TimeSource::Wait::Retry).isEmpty());
    } else {
        QVERIFY2(run.texts().contains(failure), qPrintable(run.texts().join('|')));
        QCOMPARE(fixture.waits.designed(TimeSource::Wait::Retry), retryWaits(1));
        QCOMPARE(run.texts().filter("Completed").size(), 1);
    }
}

// A location that sends the download elsewhere: the job does not follow, writes nothing,
// says so at once and keeps no location, so that the next start asks for a new one.
void TestDownloadFile::redirectEndsAtOnce_data() {
    QTest::addColumn<int>("status");
    for (const int status : {301, 302, 303, 307, 308})
        QTest::newRow(QByteArray::number(status).constData()) << status;
}

void TestDownloadFile::redirectEndsAtOnce() {
    QFETCH(int, status);
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    const QByteArray present = DownloadJobFixture::content(DownloadJobFixture::kSmall, 0, 7000);
    QVERIFY(DownloadJobFixture::writePartial(*job, present));
    job->setSession(fixture.issueLocation(DownloadJobFixture::kSmall));
    LocationFault fault = LocationFault::redirect("https://127.0.0.1:1/elsewhere");
    fault.status = status;
    service().locationFaults().next(fault);
    JobRecorder run(job.get());
    QVERIFY(run.runToEnd());
    QCOMPARE(job->getState(), 4);
    QCOMPARE(job->getStatusText(),
             QString("Máy chủ tải xuống chuyển sang địa chỉ khác. Vui lòng thử lại sau."));
    QCOMPARE(fixture.locationRequests().size(), size_t(1));
    QVERIFY(fixture.waits.designed(TimeSource::Wait::Retry).isEmpty());
    QCOMPARE(DownloadJobFixture::fileSha256(job->getPath()), DownloadJobFixture::sha256(present));
    QCOMPARE(job->getSession(), QString());
    QCOMPARE(run.releases(), 1);
}

// An answer that proves the server's file longer or shorter than the service's size is
// another file than the one asked for: no retry mends that, and none of it is kept, so
// that starting the job again never finds it "Completed" either.
void TestDownloadFile::serverFileOfAnotherSize_data() {
    QTest::addColumn<LocationFault>("fault");
    QTest::newRow("announces half the file") << LocationFault::wrongLength(150000);
    QTest::newRow("announces 5000 bytes more") << LocationFault::wrongLength(305000);
    QTest::newRow("a body that never ends") << LocationFault::endless();
}

void TestDownloadFile::serverFileOfAnotherSize() {
    QFETCH(LocationFault, fault);
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    job->setSession(fixture.issueLocation(DownloadJobFixture::kSmall));
    for (int run = 0; run < 2; ++run) {
        service().requests().clear();
        service().locationFaults().next(fault);
        JobRecorder recorder(job.get());
        QVERIFY(recorder.runToEnd());
        QCOMPARE(job->getState(), 4);
        QCOMPARE(job->getStatusText(), kServerFileChanged);
        QVERIFY(!job->isFinished());
        QCOMPARE(fixture.locationRequests().size(), size_t(1));
        QVERIFY(fixture.waits.designed(TimeSource::Wait::Retry).isEmpty());
        QCOMPARE(recorder.releases(), 1);
        QCOMPARE(QFileInfo(job->getPath()).size(), 0LL);
    }
}

void TestDownloadFile::unknownSizeTrustsTheServer_data() {
    QTest::addColumn<QString>("contentRange");  // of a scripted first answer; "": none scripted
    QTest::addColumn<QString>("contentLength"); // "": the stand-in's own
    QTest::addColumn<int>("bodyBytes");
    QTest::newRow("the server's total completes it") << ""
                                                     << "" << 0;
    // Numbers that cannot be used must not pass for "no number given": the short body
    // would end cleanly and complete the file. The attempt is refused; the retry completes.
    QTest::newRow("a length beyond any offset") << "bytes 1000-1009/*"
                                                << "9223372036854775807" << 10;
    QTest::newRow("a length past 64 bits") << "bytes 1000-1009/*"
                                           << "18446744073709551616" << 10;
    QTest::newRow("a total past 64 bits") << "bytes 1000-1099/18446744073709551615"
                                          << "" << 100;
    QTest::newRow("a negative total") << "bytes 1000-1099/-1"
                                      << "" << 100;
    QTest::newRow("a total that is no number") << "bytes 1000-1099/abc"
                                               << "" << 100;
    QTest::newRow("a total short of the range's end") << "bytes 1000-1099/1050"
                                                      << "" << 100;
}

void TestDownloadFile::unknownSizeTrustsTheServer() {
    // An old history entry whose size could not be fetched has size 0: that is no size,
    // so the partial file is resumed and the server's total completes it.
    QFETCH(QString, contentRange);
    QFETCH(QString, contentLength);
    QFETCH(int, bodyBytes);
    const TestFile& file = DownloadJobFixture::kSmall;
    DownloadFile job("small.bin", fixture.localPath("small.bin"), "", "", "1", "false",
                     fixture.shareLink(file.path), "", 0);
    QVERIFY(DownloadJobFixture::writePartial(job, DownloadJobFixture::content(file, 0, 1000)));
    const QString location = fixture.issueLocation(file);
    job.setSession(location);
    if (!contentRange.isEmpty()) {
        devservice::Response reply;
        reply.status = 206;
        reply.setHeader("Content-Range", contentRange.toStdString());
        if (!contentLength.isEmpty()) {
            // The body then ends where the connection closes.
            reply.setHeader("Content-Length", contentLength.toStdString());
            reply.closeDelimited = true;
        }
        reply.body = DownloadJobFixture::content(file, 1000, bodyBytes).toStdString();
        Fault fault;
        fault.reply = reply;
        service().faults().next(QUrl(location).path(QUrl::FullyEncoded).toStdString(), fault);
    }
    JobRecorder run(&job);
    QVERIFY(run.runToEnd());
    QCOMPARE(job.getStatusText(), QString("Completed"));
    QVERIFY(downloaded(job, file));
    if (!contentRange.isEmpty()) {
        QVERIFY2(run.texts().contains(curl_easy_strerror(CURLE_WEIRD_SERVER_REPLY)),
                 qPrintable(run.texts().join('|')));
        QCOMPARE(fixture.waits.designed(TimeSource::Wait::Retry), retryWaits(1));
    }
}

void TestDownloadFile::wholeAnswerToAResume() {
    // A resume answered with the whole file, which is empty: the partial bytes are not
    // the file, whatever the answer's body holds (here nothing).
    const TestFile& file = DownloadJobFixture::kSmall;
    DownloadFile job("small.bin", fixture.localPath("small.bin"), "", "", "1", "false",
                     fixture.shareLink(file.path), "", 0);
    QVERIFY(DownloadJobFixture::writePartial(job, QByteArray(1000, 'x')));
    const QString location = fixture.issueLocation(file);
    job.setSession(location);
    service().faults().next(QUrl(location).path(QUrl::FullyEncoded).toStdString(),
                            Fault::status(200, "", "application/octet-stream"));
    JobRecorder run(&job);
    QVERIFY(run.runToEnd());
    QCOMPARE(job.getStatusText(), QString("Completed"));
    QCOMPARE(QFileInfo(job.getPath()).size(), 0LL);
}

// A server that can't resume sends the file whole: while its bytes pass those on disk, the
// row follows them (a fraction from 0, a speed, a time left) and says it checks the part it
// has; once past them, it downloads as ever.
void TestDownloadFile::wholeAnswerOverTheBytesOnDiskIsFollowed() {
    const TestFile& file = DownloadJobFixture::kSmall;
    const qint64 onDisk = 200000;
    service().locationFaults().setBandwidth(60000);
    auto job = fixture.job(file, "small.bin");
    QVERIFY(DownloadJobFixture::writePartial(*job, DownloadJobFixture::content(file, 0, onDisk)));
    job->setSession(fixture.issueLocation(file));
    service().locationFaults().next(LocationFault::ignoreRange());
    struct Refresh {
        QString text;
        double progress;
        double speed;
        QString remaining;
    };
    QMutex mutex;
    QList<Refresh> refreshes; // at each refresh of the row's figures
    connect(
        job.get(), &DownloadFile::dataChanged, job.get(),
        [&](DownloadFile* changed, DownloadFile::DownloadFileFlags flag) {
            if (flag != DownloadFile::RemainingChanged)
                return;
            const Refresh shown{changed->getStatusText(), changed->progress(), changed->speed(),
                                changed->remainingText()};
            QMutexLocker lock(&mutex);
            refreshes.append(shown);
        },
        Qt::DirectConnection);
    JobRecorder run(job.get());
    QVERIFY(run.runToEnd(60000));
    QCOMPARE(job->getStatusText(), QString("Completed"));
    QVERIFY(downloaded(*job, file));
    const QString checking = "Đang kiểm tra phần đã tải";
    const QStringList texts = run.texts();
    QCOMPARE(texts.mid(texts.size() - 4),
             (QStringList{"Downloading", checking, "Downloading", "Completed"}));
    // As at any start, the first refresh comes before a second's worth of bytes.
    QMutexLocker lock(&mutex);
    QList<double> whileChecking;
    bool moving = false;
    for (const Refresh& shown : qAsConst(refreshes)) {
        if (shown.text != checking)
            continue;
        whileChecking << shown.progress;
        moving = moving || (shown.progress > 0 && shown.speed > 0 && !shown.remaining.isEmpty());
    }
    QVERIFY(moving);
    QVERIFY(std::is_sorted(whileChecking.begin(), whileChecking.end()));
    QVERIFY(whileChecking.last() <= double(onDisk) / double(file.size));
}

void TestDownloadFile::serverFileShrank() {
    // The server's file is now shorter than what was downloaded of it: not a disk fault,
    // and no retry can mend it.
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    const QByteArray partial = DownloadJobFixture::content(DownloadJobFixture::kSmall, 0, 100);
    QVERIFY(DownloadJobFixture::writePartial(*job, partial));
    const QString location = fixture.issueLocation(DownloadJobFixture::kSmall);
    job->setSession(location);
    devservice::Response reply;
    reply.status = 416;
    reply.setHeader("Content-Range", "bytes */50");
    Fault fault;
    fault.reply = reply;
    service().faults().next(QUrl(location).path(QUrl::FullyEncoded).toStdString(), fault);
    JobRecorder run(job.get());
    QVERIFY(run.runToEnd());
    QCOMPARE(job->getState(), 4);
    QCOMPARE(job->getStatusText(), kServerFileChanged);
    QVERIFY(!job->isFinished());
    QVERIFY(fixture.waits.designed(TimeSource::Wait::Retry).isEmpty());
    QCOMPARE(run.releases(), 1);
    QCOMPARE(DownloadJobFixture::fileSha256(job->getPath()), DownloadJobFixture::sha256(partial));
}

void TestDownloadFile::silentLocationReplaced() {
    // A kept location nobody answers at, while the service answers: the line is up, so the
    // run asks the service for a new location at once. The silent server cost one attempt,
    // and the partial file is resumed at the new location.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    const QByteArray partial = DownloadJobFixture::content(DownloadJobFixture::kSmall, 0, 5000);
    QVERIFY(DownloadJobFixture::writePartial(*job, partial));
    const QString silent = QString("https://127.0.0.1:%1/dl/silent").arg(port);
    job->setSession(silent);
    JobRecorder run(job.get());
    QVERIFY(run.runToEnd());
    QCOMPARE(job->getStatusText(), QString("Completed"));
    QVERIFY(downloaded(*job, DownloadJobFixture::kSmall));
    QVERIFY(run.texts().contains("Lỗi kết nối máy chủ. Vui lòng kiểm tra lại kết nối mạng."));
    QCOMPARE(fixture.waits.designed(TimeSource::Wait::Retry), retryWaits(1));
    QCOMPARE(fixture.sessionRequests(), 1);
    QVERIFY(job->getSession() != silent);
    const auto gets = fixture.locationRequests();
    QCOMPARE(gets.size(), size_t(1));
    QCOMPARE(QString::fromStdString(gets[0].header("Range").value_or("")),
             QString("bytes=%1-").arg(resumedFrom(5000)));
}

void TestDownloadFile::stallIsRetried() {
    fixture.waits.stallLimit = std::chrono::milliseconds(1000);
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    job->setSession(fixture.issueLocation(DownloadJobFixture::kSmall));
    service().locationFaults().next(LocationFault::stallAfter(20000, std::chrono::seconds(8)));
    JobRecorder run(job.get());
    QVERIFY(run.runToEnd());
    QCOMPARE(job->getStatusText(), QString("Completed"));
    QVERIFY(downloaded(*job, DownloadJobFixture::kSmall));
    QVERIFY(run.texts().contains(curl_easy_strerror(CURLE_OPERATION_TIMEDOUT)));
    QCOMPARE(fixture.waits.designed(TimeSource::Wait::Retry), retryWaits(1));
    const auto gets = fixture.locationRequests();
    QCOMPARE(QString::fromStdString(gets.back().header("Range").value_or("")),
             QString("bytes=%1-").arg(resumedFrom(20000)));
}

void TestDownloadFile::keptLocationMustBeWeb() {
    // A kept location that is not http(s) (a tampered history) is never fetched.
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    job->setSession("file:///etc/passwd");
    JobRecorder run(job.get());
    QVERIFY(run.runToEnd());
    QCOMPARE(job->getStatusText(), QString("Completed"));
    QVERIFY(downloaded(*job, DownloadJobFixture::kSmall));
    QCOMPARE(fixture.sessionRequests(), 1);
}

void TestDownloadFile::noSpeedLimit_data() {
    QTest::addColumn<QString>("limit");
    QTest::newRow("zero") << "0";
    QTest::newRow("negative") << "-5";
    QTest::newRow("not a number") << "schnell";
}

void TestDownloadFile::noSpeedLimit() {
    QFETCH(QString, limit);
    SettingsStore settings;
    settings.setValue(SettingsKeys::UseDownloadLimit, "true");
    settings.setValue(SettingsKeys::DownloadLimit, limit);
    settings.sync();
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    QVERIFY(JobRecorder(job.get()).runToEnd());
    QCOMPARE(job->getStatusText(), QString("Completed"));
    QVERIFY(downloaded(*job, DownloadJobFixture::kSmall));
}

// The speed limit switched off while a download waits to retry: its next attempt goes at
// the line's pace, not at the old limit's (1 KiB/s: the file in five minutes).
void TestDownloadFile::limitSwitchedOffWhileWaitingToRetry() {
    SettingsStore settings;
    settings.setValue(SettingsKeys::UseDownloadLimit, "true");
    settings.setValue(SettingsKeys::DownloadLimit, "1");
    settings.sync();
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    job->setSession(fixture.issueLocation(DownloadJobFixture::kSmall));
    service().locationFaults().next(LocationFault::withStatus(500));
    const AtRetryWait limitOff([] {
        SettingsStore options;
        options.setValue(SettingsKeys::UseDownloadLimit, "false");
        options.sync();
    });
    QVERIFY(JobRecorder(job.get()).runToEnd(60000));
    QCOMPARE(job->getStatusText(), QString("Completed"));
    QVERIFY(downloaded(*job, DownloadJobFixture::kSmall));
}

void TestDownloadFile::stopDuringTransfer_data() {
    QTest::addColumn<bool>("speedLimit");
    QTest::newRow("a slow server") << false;
    QTest::newRow("held to the speed limit") << true;
}

void TestDownloadFile::stopDuringTransfer() {
    QFETCH(bool, speedLimit);
    // Six seconds for the file, either way.
    if (speedLimit) {
        SettingsStore settings;
        settings.setValue(SettingsKeys::UseDownloadLimit, "true");
        settings.setValue(SettingsKeys::DownloadLimit, "50");
        settings.sync();
    } else {
        service().locationFaults().setBandwidth(50000);
    }
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    JobRecorder run(job.get());
    job->startDownload();
    QTRY_VERIFY(run.flags().contains(F::ProgressChanged)); // bytes are arriving
    job->stopDownload();
    // A job the stop did not end would have the whole file in six seconds.
    QVERIFY(job->wait(30000));
    QCOMPARE(job->getState(), 2);
    QCOMPARE(job->getStatusText(), kStopped);
    QVERIFY(QFileInfo(job->getPath()).size() < DownloadJobFixture::kSmall.size);
    QCOMPARE(job->speed(), 0.0);
    QCOMPARE(run.releases(), 1);
    // Refreshes come as speed, progress, time left.
    const QList<int> flags = run.flags();
    const int progress = flags.indexOf(F::ProgressChanged);
    QCOMPARE(flags.mid(progress - 1, 3),
             (QList<int>{F::SpeedChanged, F::ProgressChanged, F::RemainingChanged}));
    // What arrived is right, and the next run goes on from there.
    service().locationFaults().setBandwidth(0);
    SettingsStore().remove(SettingsKeys::UseDownloadLimit);
    QVERIFY(run.runToEnd());
    QVERIFY(downloaded(*job, DownloadJobFixture::kSmall));
    QCOMPARE(fixture.sessionRequests(), 1);
}

// A paused job's row and history entry show what the file holds, not the last of the
// once-a-second refreshes before the pause.
void TestDownloadFile::stopShowsTheBytesOnDisk() {
    service().locationFaults().setBandwidth(50000);
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    QMutex mutex;
    QList<double> shown; // the progress at each refresh of the row
    connect(
        job.get(), &DownloadFile::dataChanged, job.get(),
        [&](DownloadFile* changed, DownloadFile::DownloadFileFlags flag) {
            if (flag != DownloadFile::ProgressChanged)
                return;
            const double progress = changed->progress();
            QMutexLocker lock(&mutex);
            shown.append(progress);
        },
        Qt::DirectConnection);
    const auto lastShown = [&] {
        QMutexLocker lock(&mutex);
        return shown.isEmpty() ? -1.0 : shown.last();
    };
    job->startDownload();
    QTRY_VERIFY(lastShown() > 0);
    // Bytes have come since the last refresh.
    const double refreshed = lastShown();
    QTRY_VERIFY(job->progress() > refreshed);
    job->stopDownload();
    QVERIFY(job->wait(30000));
    QCOMPARE(job->getState(), 2);
    const qint64 onDisk = QFileInfo(job->getPath()).size();
    QVERIFY(onDisk > 0 && onDisk < DownloadJobFixture::kSmall.size);
    const double fraction = double(onDisk) / double(DownloadJobFixture::kSmall.size);
    QCOMPARE(lastShown(), fraction);
    QCOMPARE(DownloadHistory::snapshot({job.get()}).first().progress, fraction);
}

// A download waiting to retry holds no thread, no file and no place, yet its run lives; a
// stop ends it at once.
void TestDownloadFile::stopDuringRetryWait_data() {
    QTest::addColumn<bool>("partial"); // else the run made its file and wrote nothing
    QTest::newRow("a partial file") << true;
    QTest::newRow("the empty file the run made") << false;
}

void TestDownloadFile::stopDuringRetryWait() {
    QFETCH(bool, partial);
    fixture.waits.retry = std::chrono::minutes(1);
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    const QByteArray bytes = DownloadJobFixture::content(DownloadJobFixture::kSmall, 0, 5000);
    if (partial)
        QVERIFY(DownloadJobFixture::writePartial(*job, bytes));
    job->setSession(fixture.issueLocation(DownloadJobFixture::kSmall));
    service().locationFaults().next(LocationFault::withStatus(500));
    JobRecorder run(job.get());
    TableDownloadModel queue; // gone before the job
    queue.addJob(job.get());
    queue.queueItem(0);
    QTRY_COMPARE(fixture.waits.designed(TimeSource::Wait::Retry).size(), 1);
    QTRY_VERIFY(!job->isRunning());
    QVERIFY(job->waitsToRetry());
    QVERIFY(lockFree(job->getPath()));
    QCOMPARE(queue.runningCount(), 0);
    QCOMPARE(queue.liveRunCount(), 1);
    QCOMPARE(job->getStatusText(), kUnavailable);
    QCOMPARE(QFileInfo(job->getPath()).size(), partial ? bytes.size() : 0);
    queue.stopItem(0);
    QCOMPARE(job->getState(), 2);
    QCOMPARE(job->getStatusText(), kStopped);
    QVERIFY(!job->isParked());
    // The empty file the run made goes as it ends, on the run's thread.
    if (partial)
        QCOMPARE(queue.liveRunCount(), 0);
    else
        QTRY_COMPARE_WITH_TIMEOUT(queue.liveRunCount(), 0, 20000);
    QCOMPARE(run.placesGivenBack(), 1);
    QCOMPARE(run.releases(), 1);
    if (partial)
        QCOMPARE(bytesOf(job->getPath()), bytes);
    else
        QVERIFY(!QFileInfo::exists(job->getPath()));
    QCOMPARE(job->getStatusText(), kStopped);
    QCOMPARE(fixture.locationRequests().size(), size_t(1));
}

// A run waiting to retry lets go of its file; another program takes it meanwhile, so the
// run's next attempt waits for it, parked without its thread. Freed, it goes on with what it
// had spent: its eleventh attempt is its last, and the waits grow on.
void TestDownloadFile::parkedMidRunKeepsItsAttempts() {
    HeldRetry retries; // the first wait lasts until the test ends it
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    const QString path = job->getPath();
    const QByteArray partial = DownloadJobFixture::content(DownloadJobFixture::kSmall, 0, 5000);
    QVERIFY(DownloadJobFixture::writePartial(*job, partial));
    job->setSession(fixture.issueLocation(DownloadJobFixture::kSmall));
    for (int i = 0; i < 11; ++i)
        service().locationFaults().next(LocationFault::withStatus(500));
    service().requests().clear();
    JobRecorder run(job.get());
    TableDownloadModel queue; // gone before the job
    queue.addJob(job.get());
    queue.queueItem(0);
    QVERIFY(retries.waitUntilWaiting());
    std::optional<HeldFlock> other;
    other.emplace(path);
    QVERIFY(other->held());
    retries.release();
    QTRY_VERIFY_WITH_TIMEOUT(job->getStatusText() == kWriterElsewhere && !job->isRunning(), 30000);
    QVERIFY(job->isParked() && !job->waitsToRetry());
    QCOMPARE(queue.liveRunCount(), 1);
    QCOMPARE(fixture.locationRequests().size(), size_t(1));
    other.reset();
    QTRY_VERIFY_WITH_TIMEOUT(queue.liveRunCount() == 0, 60000);
    QCOMPARE(job->getState(), 2);
    QCOMPARE(job->getStatusText(), kUnavailable);
    QCOMPARE(fixture.locationRequests().size(), size_t(11));
    QCOMPARE(retries.designed(), retryWaits(11));
    QCOMPARE(run.releases(), 1);
    QCOMPARE(bytesOf(path), partial);
}

void TestDownloadFile::nothingWrittenLeavesTheFolderAsItWas_data() {
    QTest::addColumn<QByteArray>("before");    // what stood at the path; null: nothing
    QTest::addColumn<QByteArray>("meanwhile"); // what another program writes during a wait
    QTest::addColumn<QStringList>("atWaits");  // beside what stood there, at each wait
    // Every answer is taken, and cut before its first byte; else an error page.
    QTest::addColumn<bool>("headersOnly");
    const QByteArray nothing;
    const QString own = "small.bin";
    const QString beside = "small (2).bin";
    QTest::newRow("nothing stood there")
        << nothing << nothing << QStringList(QVector<QString>(11, own).toList()) << false;
    QTest::newRow("nothing stood there, every answer cut before its first byte")
        << nothing << nothing << QStringList(QVector<QString>(11, own).toList()) << true;
    QTest::newRow("an empty file stood there")
        << QByteArray("") << nothing << QStringList(QVector<QString>(11, beside).toList()) << false;
    QTest::newRow("an empty file stood there, every answer cut before its first byte")
        << QByteArray("") << nothing << QStringList(QVector<QString>(11, beside).toList()) << true;
    // Into the empty file the download made, which it kept through its wait: bytes it never
    // wrote, so the file is that program's.
    QTest::newRow("another program wrote the file during a wait")
        << nothing << DownloadJobFixture::content(DownloadJobFixture::kSmall, 0, 700)
        << QStringList(QVector<QString>(5, own).toList() +
                       QVector<QString>(6, beside + "|" + own).toList())
        << false;
}

// Every attempt answered with an error page, or with an answer cut before its first byte: the
// run writes nothing. It keeps its name through its waits (the empty file it made stands,
// closed), and at its end leaves the folder as it was. What stood there before, or what
// another program wrote meanwhile, stays.
void TestDownloadFile::nothingWrittenLeavesTheFolderAsItWas() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, meanwhile);
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    const QString path = job->getPath();
    if (!before.isNull())
        QVERIFY(DownloadJobFixture::writeFile(path, before));
    const QDir folder = QFileInfo(path).dir();
    const QStringList standing = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    job->setSession(fixture.issueLocation(DownloadJobFixture::kSmall));
    QFETCH(bool, headersOnly);
    for (int i = 0; i < 11; ++i)
        service().locationFaults().next(headersOnly ? LocationFault::cutShort(0)
                                                    : LocationFault::withStatus(500));
    QStringList atWaits;
    const AtRetryWait atWait([&] {
        QStringList added = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        for (const QString& name : standing)
            added.removeOne(name);
        QString seen = added.join('|');
        if (QFileInfo(job->getPath()).size() != 0)
            seen += " (not empty)";
        atWaits << seen;
        if (atWaits.size() == 5 && !meanwhile.isNull()) {
            QVERIFY(lockFree(path));
            QVERIFY(DownloadJobFixture::writeFile(path, meanwhile));
        }
    });
    JobRecorder run(job.get());
    QVERIFY(run.runToEnd());
    QCOMPARE(job->getState(), 2);
    QTEST(atWaits, "atWaits");
    QStringList after = standing;
    if (!meanwhile.isNull())
        after << QFileInfo(path).fileName();
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), after);
    if (!before.isNull())
        QCOMPARE(bytesOf(path), before);
    if (!meanwhile.isNull())
        QCOMPARE(bytesOf(path), meanwhile);
}

void TestDownloadFile::anotherProgramsFileStaysAsItIs_data() {
    // When the other program comes: "queued" (before the download's first run), or during
    // its first wait to retry, after an attempt that brought nothing (an error page, or an
    // answer cut before its first byte) or half the file.
    QTest::addColumn<QString>("when");
    // What it does at the download's path: "writes" (its own file, or into the download's
    // file: open, cut and write, as cp does), "replaces" (writes a file of its own beside it
    // and renames it over), "deletes" (the user deletes the download's file, and the program
    // saves a new one of that name, which ext4 gives the inode number the deleted one had),
    // or "locks" (takes the file's lock, writes, and lets go only once the download has found
    // it held, or not at all when the download never waits).
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("waits"); // the download waits for it to let go
    QTest::newRow("a queued download's path") << "queued"
                                              << "writes" << false;
    QTest::newRow("a queued download's path, locked") << "queued"
                                                      << "locks" << false;
    QTest::newRow("into the empty file of a download waiting to retry") << "nothing written"
                                                                        << "writes" << false;
    QTest::newRow("over the empty file of a download waiting to retry") << "nothing written"
                                                                        << "replaces" << false;
    QTest::newRow("into the empty file of a download waiting to retry, locked, then let go")
        << "nothing written"
        << "locks" << true;
    QTest::newRow("into the empty file of a download whose answer brought no byte")
        << "nothing came"
        << "writes" << false;
    QTest::newRow("into the partial file of a download waiting to retry") << "half written"
                                                                          << "writes" << false;
    QTest::newRow("over the partial file of a download waiting to retry") << "half written"
                                                                          << "replaces" << false;
    QTest::newRow("at the name of the partial file deleted during a wait") << "half written"
                                                                           << "deletes" << false;
}

// Another program saves a file of 50 000 bytes at a download's path, of the download's name
// (a browser, another downloader), before the download's first run or while it waits to
// retry. The file is that program's: it keeps its bytes, its inode and its time of change,
// and the download lands whole beside it, under a free name that its row and its list show.
void TestDownloadFile::anotherProgramsFileStaysAsItIs() {
    QFETCH(QString, when);
    QFETCH(QString, how);
    QFETCH(bool, waits);
    const TestFile& file = DownloadJobFixture::kSmall;
    auto job = fixture.job(file, "small.bin");
    const QString path = job->getPath();
    const QString beside = fixture.localPath("small (2).bin");
    job->setSession(fixture.issueLocation(file));
    // Saved at the name of a file the user deleted, it has the length that file had: only
    // which file it is tells it from the download's.
    const QByteArray theirs = QByteArray(how == "deletes" ? int(file.size / 2) : 50000, 'o');
    std::optional<HeldFlock> holder;
    StandingFile left;
    const auto comeAndSave = [&] {
        if (how == "deletes")
            QVERIFY(QFile::remove(path));
        if (how == "replaces") {
            QVERIFY(DownloadJobFixture::writeFile(path + ".part", theirs));
            QCOMPARE(::rename(QFile::encodeName(path + ".part").constData(),
                              QFile::encodeName(path).constData()),
                     0);
        } else {
            if (how == "locks") {
                holder.emplace(path);
                QVERIFY(holder->held());
            }
            QVERIFY(DownloadJobFixture::writeFile(path, theirs));
        }
        left = StandingFile::at(path);
    };
    if (when == "queued")
        comeAndSave();
    else if (when == "nothing written")
        service().locationFaults().next(LocationFault::withStatus(500));
    else if (when == "nothing came")
        service().locationFaults().next(LocationFault::cutShort(0));
    else
        service().locationFaults().next(LocationFault::cutShort(quint64(file.size / 2)));
    int waitsToRetry = 0;
    const AtRetryWait atWait([&] {
        if (waitsToRetry++ == 0 && when != "queued")
            comeAndSave();
    });
    JobRecorder run(job.get());
    QStringList shownPaths;   // as the row shows the download
    TableDownloadModel queue; // gone before the job
    queue.setHeaderLabels(QVector<QString>(8).toList());
    connect(&queue, &QAbstractItemModel::dataChanged, [&](const QModelIndex& from) {
        if (from.row() == 0 && from.column() == 0)
            shownPaths << queue.index(0, 0).data().toString() + " " +
                              queue.index(0, 6).data().toString();
    });
    queue.addJob(job.get());
    queue.queueItem(0);
    if (waits) {
        QTRY_VERIFY_WITH_TIMEOUT(job->writerWait() != DownloadFile::WriterWait::None, 30000);
        QCOMPARE(job->getStatusText(), kWriterElsewhere);
        holder.reset();
    }
    QTRY_VERIFY_WITH_TIMEOUT(job->isFinished(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(queue.liveRunCount(), 0, 30000);
    QCOMPARE(run.texts().contains(kWriterElsewhere), waits);
    // Where the download had written bytes, the row says they went.
    QCOMPARE(run.texts().contains(kLostFile.arg("small (2).bin")), when == "half written");
    QVERIFY(StandingFile::at(path) == left);
    QCOMPARE(StandingFile::at(path).bytes, theirs);
    QCOMPARE(job->getPath(), beside);
    QCOMPARE(job->getName(), QString("small (2).bin"));
    QVERIFY(downloaded(*job, file));
    QCOMPARE(shownPaths, QStringList{"small (2).bin " + beside});
    QCOMPARE(job->kept().path, beside);
    QCOMPARE(QDir(fixture.localPath("")).entryList(QDir::Files),
             (QStringList{"small (2).bin", "small.bin"}));
}

void TestDownloadFile::aRestartFindsWhatTheListSays_data() {
    // As the list says it: "made", "none", "written", or nothing (a list of an earlier
    // version, which said "written" by saying nothing).
    QTest::addColumn<QString>("ownFile");
    QTest::addColumn<double>("progress");  // the fraction done the list keeps
    QTest::addColumn<QByteArray>("found"); // at the path
    QTest::addColumn<bool>("itsOwn");      // the download goes on with it
    const QByteArray empty("");
    const QByteArray theirs(50000, 'o');
    const QByteArray partial = DownloadJobFixture::content(DownloadJobFixture::kSmall, 0, 100000);
    // Killed while it waited: the empty file it made and kept is its own.
    QTest::newRow("the empty file it made") << "made" << 0.0 << empty << true;
    QTest::newRow("the file it made, written by another program")
        << "made" << 0.0 << theirs << false;
    QTest::newRow("a download that never wrote, an empty file there")
        << "none" << 0.0 << empty << false;
    QTest::newRow("a download that never wrote, a file there") << "none" << 0.0 << theirs << false;
    QTest::newRow("a download that wrote, its partial file there")
        << "written" << 0.0 << partial << true;
    // That version took whatever stood at the path for the file a download wrote: so does
    // this one, where the list shows it wrote bytes. One that shows none (a queued download,
    // or one killed right after it made its file) owns none.
    QTest::newRow("a list of an earlier version, a partial file there")
        << "" << 1.0 / 3.0 << partial << true;
    QTest::newRow("a list of an earlier version showing no byte, a file there")
        << "" << 0.0 << theirs << false;
    QTest::newRow("a list of an earlier version showing no byte, an empty file there")
        << "" << 0.0 << empty << false;
}

// The program ends while a download waits (or before it starts), and starts again from its
// list: what the list says the download has of the file decides whether the file at its path
// is its own.
void TestDownloadFile::aRestartFindsWhatTheListSays() {
    QFETCH(QString, ownFile);
    QFETCH(double, progress);
    QFETCH(QByteArray, found);
    QFETCH(bool, itsOwn);
    const TestFile& file = DownloadJobFixture::kSmall;
    const QString path = fixture.localPath("small.bin");
    QVERIFY(DownloadJobFixture::writeFile(path, found));
    const StandingFile left = StandingFile::at(path);
    DownloadFile::Kept entry;
    entry.name = "small.bin";
    entry.path = path;
    entry.url = fixture.shareLink(file.path);
    entry.typeFile = "1";
    entry.session = fixture.issueLocation(file);
    entry.size = file.size;
    entry.progress = progress;
    entry.ownFile = ownFile == "made"   ? DownloadFile::OwnFile::Made
                    : ownFile == "none" ? DownloadFile::OwnFile::None
                                        : DownloadFile::OwnFile::Written;
    QByteArray list = DownloadHistory::document(QVector<DownloadFile::Kept>{entry}, "u");
    if (ownFile.isEmpty())
        list.replace(" own_file=\"written\"", "");
    QCOMPARE(list.contains("own_file="), !ownFile.isEmpty());
    restartsFrom(list, left, itsOwn);
}

void TestDownloadFile::restartsFrom(const QByteArray& list, const StandingFile& left, bool itsOwn) {
    const QString path = fixture.localPath("small.bin");
    const std::unique_ptr<DownloadFile> job = DownloadJobFixture::jobOf(list);
    QVERIFY(job);
    JobRecorder run(job.get());
    QVERIFY(run.runToEnd());
    QCOMPARE(job->getStatusText(), QString("Completed"));
    QVERIFY(downloaded(*job, DownloadJobFixture::kSmall));
    if (itsOwn) {
        QCOMPARE(job->getPath(), path);
        const qint64 found = left.bytes.size();
        QCOMPARE(
            QString::fromStdString(fixture.locationRequests().back().header("Range").value_or("")),
            found == 0 ? QString() : QString("bytes=%1-").arg(resumedFrom(found)));
    } else {
        QCOMPARE(job->getPath(), fixture.localPath("small (2).bin"));
        QVERIFY(StandingFile::at(path) == left);
    }
}

void TestDownloadFile::aRestartAfterAWaitFindsTheFileAsItWasLeft_data() {
    // What the first answer brought: nothing (cut before its first byte), or half the file.
    QTest::addColumn<QString>("first");
    // What another program does while the program is gone: nothing, "writes" into the file
    // (open, cut and write, as cp does), or "deletes" it and saves one of that name (which
    // ext4 gives the inode number the deleted one had).
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("itsOwn");
    QTest::newRow("the empty file it made") << "nothing came"
                                            << "" << true;
    QTest::newRow("the empty file it made, written by another program") << "nothing came"
                                                                        << "writes" << false;
    QTest::newRow("its partial file") << "half written"
                                      << "" << true;
    QTest::newRow("its partial file, cut and written by another program") << "half written"
                                                                          << "writes" << false;
    QTest::newRow("its partial file deleted, another saved at its name") << "half written"
                                                                         << "deletes" << false;
}

// The program is killed while a download waits to retry, with the list as the download left
// it then; another program comes; the program starts again from the list. The download goes
// on with the file it left, and leaves any other file as it stands.
void TestDownloadFile::aRestartAfterAWaitFindsTheFileAsItWasLeft() {
    QFETCH(QString, first);
    QFETCH(QString, meanwhile);
    QFETCH(bool, itsOwn);
    const TestFile& file = DownloadJobFixture::kSmall;
    HeldRetry held; // the killed run stays where it was: parked, holding nothing
    auto killed = fixture.job(file, "small.bin");
    const QString path = killed->getPath();
    killed->setSession(fixture.issueLocation(file));
    const qint64 came = first == "nothing came" ? 0 : file.size / 2;
    service().locationFaults().next(LocationFault::cutShort(quint64(came)));
    killed->startDownload();
    QVERIFY(held.waitUntilWaiting());
    QCOMPARE(QFileInfo(path).size(), came);
    const QByteArray list = DownloadHistory::document(QList<DownloadFile*>{killed.get()}, "u");
    // Saved at the name of a file the user deleted, it has the length that file had: only
    // which file it is tells it from the download's.
    if (meanwhile == "deletes")
        QVERIFY(QFile::remove(path));
    if (!meanwhile.isEmpty())
        QVERIFY(DownloadJobFixture::writeFile(
            path, QByteArray(meanwhile == "deletes" ? int(came) : 50000, 'o')));
    const StandingFile left = StandingFile::at(path);

    restartsFrom(list, left, itsOwn);
    killed->stopDownload();
}

void TestDownloadFile::stopDuringRelink() {
    // The stop arrives while the job's thread waits for a new location: the run ends
    // idle, with nothing to show.
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    job->setSession(fixture.issueLocation(DownloadJobFixture::kSmall));
    const int before = service().faults().calls("/api/session/download");
    service().locationFaults().next(LocationFault::withStatus(403));
    service().faults().next("/api/session/download", Fault::wait(std::chrono::milliseconds(800)));
    JobRecorder run(job.get());
    job->startDownload();
    QTRY_COMPARE(service().faults().calls("/api/session/download"), before + 1);
    job->stopDownload();
    QVERIFY(job->wait(30000));
    QCOMPARE(job->getState(), 3);
    QCOMPARE(job->getStatusText(), QString());
    QCOMPARE(job->getSession(), QString());
    QCOMPARE(run.releases(), 1);
}

void TestDownloadFile::stopDuringAccountWait() {
    fixture.waits.accountWait = std::chrono::milliseconds(250);
    currentUser->setLevel(2);
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    job->setSession(fixture.issueLocation(DownloadJobFixture::kSmall));
    service().requests().clear();
    JobRecorder run(job.get());
    job->startDownload();
    QTRY_COMPARE(job->getState(), 1);
    job->stopDownload();
    // The wait runs to its end; then the run stops without a transfer.
    QVERIFY(job->wait(30000));
    QCOMPARE(job->getState(), 2);
    QCOMPARE(job->getStatusText(), QString("Chờ 0 s"));
    QCOMPARE(run.texts(), (QStringList{"Starting", "Chờ 1 s", "Chờ 0 s", "Chờ 0 s"}));
    QCOMPARE(fixture.waits.designed(TimeSource::Wait::AccountWait), QList<qint64>{1000});
    QCOMPARE(service().requests().size(), size_t(0));
}

QTEST_GUILESS_MAIN(TestDownloadFile)
#include "test_downloadfile.moc"
