// A download's file belongs to the download alone: a program started while it writes (a
// player, xdg-open) inherits nothing of it, and the download goes on after a cut and after
// a pause; a second download of the same file in this program waits for the first and
// says which one it waits for; what stands at the path and is no file is refused at once.
#include "core/mediaplayerinfo.h"
#include "download/tabledownloadmodel.h"
#include "platform/systemactions.h"
#include "tests/scriptedserver.h"
#include "tests/support/processhandle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace servertest;

namespace {

const QString kCompleted = "Completed";
const QString kLostFile =
    "Tập tin đang tải đã bị một chương trình khác thay đổi hoặc xóa; đang tải lại vào %1.";
const QString kNotAFile = "Đường dẫn tải về là thư mục hoặc tập tin đặc biệt, không phải tập "
                          "tin thường. Vui lòng chọn đường dẫn khác để tải.";

// A player, or xdg-open: it writes its process id where the test says, then waits as one.
const char kChildScript[] = "#!/bin/sh\n"
                            "echo $$ > \"$BRISKO_TEST_CHILD_PID.new\"\n"
                            "mv \"$BRISKO_TEST_CHILD_PID.new\" \"$BRISKO_TEST_CHILD_PID\"\n"
                            "exec sleep 600\n";

// The looks at the files downloads wait for come at once, and are counted.
class QuickLooks : public TimeSource {
public:
    QuickLooks() : replaced(install(this)) {}
    ~QuickLooks() override { install(replaced); }
    std::chrono::milliseconds duration(Wait kind, std::chrono::milliseconds designed) override {
        if (kind != Wait::WriterLook)
            return replaced->duration(kind, designed);
        ++count;
        return std::chrono::milliseconds(1);
    }
    // A wait to retry is the replaced source's, held or not.
    void after(Wait kind, std::chrono::milliseconds designed, QObject* context,
               std::function<void()> done) override {
        if (kind == Wait::Retry)
            return replaced->after(kind, designed, context, std::move(done));
        TimeSource::after(kind, designed, context, std::move(done));
    }
    std::atomic<int> count{0};

private:
    TimeSource* replaced;
};

// What each descriptor of a process names.
QMap<int, QString> descriptorsOf(qint64 pid) {
    QMap<int, QString> held;
    const QDir fds(QString("/proc/%1/fd").arg(pid));
    for (const QString& name :
         fds.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        held.insert(name.toInt(), QFile::symLinkTarget(fds.filePath(name)));
    return held;
}

} // namespace

class TestDownloadWriter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void startedProgramHoldsNothing_data();
    void startedProgramHoldsNothing();
    void fileDescriptorsCloseOnExec();
    void secondDownloadOfAFileWaits();
    void noFileAtThePath_data();
    void noFileAtThePath();
    void linkAtThePath_data();
    void linkAtThePath();
    void anotherProgramWritesWhileItDownloads_data();
    void anotherProgramWritesWhileItDownloads();

private:
    std::unique_ptr<DownloadFile> makeJob(const QString& name, const QString& path);
    // Starts the child as the program starts a player or xdg-open, and waits until it runs.
    qint64 startChild(const QString& how, const QString& media);

    ServerBench bench;
    QTemporaryDir programs; // the stand-ins of a player and of xdg-open
    QByteArray path;        // PATH before the test's
    qint64 child = 0;
    ProcessHandle childHeld; // the child, which is not ours
};

void TestDownloadWriter::initTestCase() {
    QVERIFY(bench.start());
    for (const char* name : {"player", "xdg-open"}) {
        QFile script(programs.filePath(name));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(kChildScript);
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(programs.path()) + ':' + path);
    qputenv("BRISKO_TEST_CHILD_PID", QFile::encodeName(programs.filePath("child.pid")));
}

void TestDownloadWriter::cleanupTestCase() {
    qputenv("PATH", path);
    bench.stop();
}

void TestDownloadWriter::init() {
    bench.clear();
    // What an earlier case left beside the download's file (free names, links) goes too.
    QDir folder(bench.fixture.localPath(""));
    for (const QString& name :
         folder.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        QVERIFY(folder.remove(name));
}

void TestDownloadWriter::cleanup() {
    childHeld.signal(SIGKILL);
    childHeld.reset();
    child = 0;
    QFile::remove(programs.filePath("child.pid"));
}

std::unique_ptr<DownloadFile> TestDownloadWriter::makeJob(const QString& name,
                                                          const QString& path) {
    auto job = std::make_unique<DownloadFile>(name, path, "", "", "1", "false",
                                              "https://www.localhost/file/" + name, "", kSize);
    job->setSession(bench.location);
    return job;
}

qint64 TestDownloadWriter::startChild(const QString& how, const QString& media) {
    if (how == "player") {
        MediaPlayerInfo player;
        player.id = MEDIAPLAYER_VLC;
        player.path = programs.filePath("player");
        if (!player.startPlayer(media))
            return 0;
    } else if (!platform::openUrl(QUrl::fromLocalFile(media).toString())) {
        return 0;
    }
    // Its own process, not a thread of ours: it is looked at until it sleeps, past the files
    // its start opens and closes (its libraries, the locale), with a bound far past a loaded
    // machine's start of a shell. sleep waits for nothing but its time, so once it runs,
    // "S" (asleep) in its stat says it is there.
    qint64 pid = 0;
    const bool running = waitFor(
        [&] {
            QFile written(programs.filePath("child.pid"));
            if (pid == 0 && written.open(QIODevice::ReadOnly))
                pid = written.readAll().trimmed().toLongLong();
            QFile stat(QString("/proc/%1/stat").arg(pid));
            if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
                return false;
            // "PID (NAME) STATE ...".
            const QByteArray fields = stat.readAll();
            return fields.contains(" (sleep) ") &&
                   fields.mid(fields.lastIndexOf(')') + 1).trimmed().startsWith('S');
        },
        120000);
    // Not our child (its starter ended at once): held by a descriptor of its own while it is
    // still that sleep, and ended through it whatever became of it.
    childHeld = ProcessHandle(pid_t(pid), [](pid_t pid) {
        QFile stat(QString("/proc/%1/stat").arg(pid));
        return stat.open(QIODevice::ReadOnly) && stat.readAll().contains(" (sleep) ");
    });
    if (!running) {
        childHeld.signal(SIGKILL);
        childHeld.reset();
    }
    return running && childHeld.held() ? pid : 0;
}

void TestDownloadWriter::startedProgramHoldsNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("paused"); // else the answer is cut
    for (const char* how : {"player", "xdg-open"}) {
        QTest::newRow(qPrintable(QString("%1, then a cut").arg(how))) << how << false;
        QTest::newRow(qPrintable(QString("%1, then a pause").arg(how))) << how << true;
    }
}

// A program started while an answer arrives holds nothing of ours: not the download's
// file (nor its lock), not its connection, nothing but its standard streams on the null
// device. The download's next attempt, or its next start, has its file.
void TestDownloadWriter::startedProgramHoldsNothing() {
    QFETCH(QString, how);
    QFETCH(bool, paused);
    const Version file = makeVersion(1, kSize);
    bench.server.reset({Ranges::Totals, Framing::Length, Naming::None, false}, file);
    bench.server.holdNext(Cut::Half);
    bench.job = makeJob("video.mkv", bench.path());
    JobRecorder run(bench.job.get());
    bench.job->startDownload();
    QVERIFY(bench.server.waitUntilHeld());

    child = startChild(how, bench.path());
    QVERIFY(child > 0);
    const QMap<int, QString> held = descriptorsOf(child);
    QStringList seen;
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        seen << QString("%1 %2").arg(it.key()).arg(it.value());
    QVERIFY2(seen == (QStringList{"0 /dev/null", "1 /dev/null", "2 /dev/null"}),
             qPrintable(seen.join(", ")));

    if (paused) {
        bench.job->stopDownload();
        bench.server.release();
        QVERIFY(bench.job->wait(20000));
        QCOMPARE(bench.job->getState(), int(DownloadFile::StateStopped));
        QVERIFY(run.runToEnd());
    } else {
        bench.server.release();
        QVERIFY(runEnded(*bench.job, 20000));
    }
    QVERIFY(childHeld.signal(0)); // it lived all along
    QCOMPARE(bench.job->getStatusText(), kCompleted);
    QCOMPARE(readFile(bench.path()), file.bytes);
    QCOMPARE(bench.server.requests().size(), 2); // the cut answer, then the rest
}

// Every descriptor the download holds of its file, the stream it writes through included,
// closes on exec: nothing started by anyone in this process (not only through the program's
// own starter, which closes the rest anyway) inherits it.
void TestDownloadWriter::fileDescriptorsCloseOnExec() {
    const Version file = makeVersion(1, kSize);
    bench.server.reset({Ranges::Totals, Framing::Length, Naming::None, false}, file);
    bench.server.holdNext(Cut::Half);
    bench.job = makeJob("video.mkv", bench.path());
    bench.job->startDownload();
    QVERIFY(bench.server.waitUntilHeld());
    QStringList held;
    const QMap<int, QString> descriptors = descriptorsOf(::getpid());
    for (auto it = descriptors.cbegin(); it != descriptors.cend(); ++it) {
        if (it.value() != bench.path())
            continue;
        const int flags = ::fcntl(it.key(), F_GETFD);
        held << QString("%1%2").arg(it.key()).arg(
            flags >= 0 && (flags & FD_CLOEXEC) ? "" : " inherited");
    }
    bench.server.release();
    QVERIFY(runEnded(*bench.job, 20000));
    QCOMPARE(held.size(), 2); // its lock's, and the stream's
    QVERIFY2(!held.join(' ').contains("inherited"), qPrintable(held.join(", ")));
}

// Two downloads of this program with one file: the second waits for the first as long as
// it writes, asks nothing meanwhile, holds no thread and no place of the queue, and says
// which download it waits for. Once the first waits to retry (its answer was cut), holding
// nothing, the second finds a file it never wrote: it leaves it to the first, takes a free
// name beside it and completes there; the first, back, completes its own.
void TestDownloadWriter::secondDownloadOfAFileWaits() {
    QuickLooks looks;
    const Version file = makeVersion(1, kSize);
    bench.server.reset({Ranges::Totals, Framing::Length, Naming::None, false}, file);
    bench.server.holdNext(Cut::Half);
    bench.waits.holdNextRetry(); // the first's wait after the cut
    bench.job = makeJob("video.mkv", bench.path());
    auto second = makeJob("video (copy).mkv", bench.path());
    JobRecorder firstRun(bench.job.get());
    JobRecorder secondRun(second.get());
    TableDownloadModel queue; // gone before the jobs
    queue.addJobs({bench.job.get(), second.get()});
    queue.queueItem(0);
    QVERIFY(bench.server.waitUntilHeld());
    queue.queueItem(1);
    // Longer than every retry wait of a run together.
    QTRY_VERIFY_WITH_TIMEOUT(looks.count > 20, 30000);
    QCOMPARE(second->getState(), int(DownloadFile::StateWaiting));
    QCOMPARE(second->getStatusText(),
             QString("Tập tin đang được một tải xuống khác trong danh sách (video.mkv, "
                     "https://www.localhost/file/video.mkv) ghi. Đang chờ tải xuống đó xong."));
    QCOMPARE(second->writerWait(), DownloadFile::WriterWait::OtherDownload);
    QVERIFY(second->isParked() && !second->isRunning());
    QCOMPARE(queue.runningCount(), 1); // its place went back for the wait
    QCOMPARE(queue.liveRunCount(), 2); // its run lives
    QCOMPARE(bench.server.requests().size(), 1);
    QCOMPARE(secondRun.releases(), 0);
    bench.server.release();
    QVERIFY(bench.waits.waitUntilHolding());
    QTRY_VERIFY_WITH_TIMEOUT(second->isFinished(), 30000);
    QCOMPARE(second->getStatusText(), kCompleted);
    const QString beside = bench.fixture.localPath("model (2).bin");
    QCOMPARE(second->getPath(), beside);
    QCOMPARE(second->getName(), QString("model (2).bin"));
    QCOMPARE(readFile(beside), file.bytes);
    QCOMPARE(readFile(bench.path()), file.bytes.left(int(kSize / 2)));
    QCOMPARE(bench.server.requests().size(), 2);
    QVERIFY(bench.job->waitsToRetry());
    bench.waits.endHold();
    QTRY_VERIFY_WITH_TIMEOUT(queue.liveRunCount() == 0, 30000);
    QCOMPARE(bench.job->getStatusText(), kCompleted);
    QCOMPARE(readFile(bench.path()), file.bytes);
    // The cut answer, the second's whole file, and the first's rest.
    QCOMPARE(bench.server.requests().size(), 3);
    QCOMPARE(bench.waits.retryWaits(), 1); // the first download's, after the cut
    QCOMPARE(firstRun.releases(), 1);
    QCOMPARE(secondRun.releases(), 1);
}

void TestDownloadWriter::noFileAtThePath_data() {
    QTest::addColumn<bool>("fifo"); // else a folder
    QTest::newRow("a FIFO") << true;
    QTest::newRow("a folder") << false;
}

// What stands at the path and is no regular file is refused at once, and left as it is.
void TestDownloadWriter::noFileAtThePath() {
    QFETCH(bool, fifo);
    const QByteArray at = QFile::encodeName(bench.path());
    QCOMPARE(fifo ? ::mkfifo(at.constData(), 0600) : ::mkdir(at.constData(), 0700), 0);
    bench.server.reset({}, makeVersion(1, kSize));
    bench.job = makeJob("video.mkv", bench.path());
    JobRecorder run(bench.job.get());
    const bool ended = run.runToEnd();
    if (!ended) {
        // Blocked in the open: a reader lets it go, so that the test can end.
        const int reader = ::open(at.constData(), O_RDONLY | O_NONBLOCK);
        bench.job->stopDownload();
        bench.job->wait();
        ::close(reader);
    }
    QVERIFY(ended);
    // Stopped with the text, as a file that can't be opened stops a download.
    QCOMPARE(bench.job->getState(), int(DownloadFile::StateStopped));
    QCOMPARE(bench.job->getStatusText(), kNotAFile);
    QCOMPARE(bench.server.requests().size(), 0);
    QCOMPARE(run.releases(), 1);
    struct stat standing {};
    QCOMPARE(::stat(at.constData(), &standing), 0);
    QVERIFY(fifo ? S_ISFIFO(standing.st_mode) : S_ISDIR(standing.st_mode));
    if (fifo)
        QFile::remove(bench.path());
    else
        QDir().rmdir(bench.path());
}

void TestDownloadWriter::linkAtThePath_data() {
    // Where the link leads: "nowhere" (a file of another folder that does not exist yet),
    // "another's" (another program's file there), or "its own" (the download's partial file,
    // moved to that folder, a link left in its place).
    QTest::addColumn<QString>("to");
    QTest::newRow("a link that leads nowhere") << "nowhere";
    QTest::newRow("a link to another program's file") << "another's";
    QTest::newRow("a link to the download's partial file, moved") << "its own";
}

// A symbolic link at a download's path is not the download's file, wherever it leads: the
// download makes nothing through it and writes nothing into what it leads to. It takes a
// free name beside it and completes there; the link stays as it was.
void TestDownloadWriter::linkAtThePath() {
    QFETCH(QString, to);
    const Version file = makeVersion(1, kSize);
    bench.server.reset({Ranges::Totals, Framing::Length, Naming::None, false}, file);
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("model.bin");
    const QByteArray standing =
        to == "its own" ? file.bytes.left(int(kSize / 2)) : QByteArray(5000, 'o');
    bench.job = makeJob("model.bin", bench.path());
    if (to == "its own") {
        // Written by a run of the download, then moved away behind its back.
        bench.server.cutNext({Cut::Half}, nullptr);
        bench.waits.holdNextRetry();
        bench.job->startDownload();
        QVERIFY(bench.waits.waitUntilHolding());
        QCOMPARE(readFile(bench.path()), standing);
        QCOMPARE(::rename(QFile::encodeName(bench.path()).constData(),
                          QFile::encodeName(target).constData()),
                 0);
    } else if (to == "another's") {
        QVERIFY(DownloadJobFixture::writeFile(target, standing));
    }
    QVERIFY(QFile::link(target, bench.path()));
    JobRecorder run(bench.job.get());
    if (to == "its own")
        bench.waits.endHold();
    else
        bench.job->startDownload();
    QVERIFY(runEnded(*bench.job, 20000));
    QCOMPARE(bench.job->getStatusText(), kCompleted);
    const QString beside = bench.fixture.localPath("model (2).bin");
    QCOMPARE(bench.job->getPath(), beside);
    QCOMPARE(readFile(beside), file.bytes);
    QCOMPARE(QFileInfo(bench.path()).symLinkTarget(), target);
    if (to == "nowhere")
        QVERIFY(!QFileInfo::exists(target));
    else
        QCOMPARE(readFile(target), standing);
}

void TestDownloadWriter::anotherProgramWritesWhileItDownloads_data() {
    // What another program does to the file while an answer comes: "writes" (opens it, cut,
    // and writes its own bytes, as cp or curl -o onto the name), "replaces" (saves a file of
    // its own beside it and renames it over), or "deletes" it.
    QTest::addColumn<QString>("how");
    // The download's bytes came past its buffer, so that part of them is on disk.
    QTest::addColumn<bool>("onDisk");
    // The answer after the loss is cut, and the next brings the file whole over the bytes
    // on disk: the row still says where the download went, after the compare too.
    QTest::addColumn<bool>("cutAgain");
    QTest::newRow("written, nothing of the download on disk yet") << "writes" << false << false;
    QTest::newRow("written, part of the download on disk") << "writes" << true << false;
    QTest::newRow("replaced") << "replaces" << true << false;
    QTest::newRow("replaced, then cut and sent whole") << "replaces" << true << true;
    QTest::newRow("deleted") << "deletes" << true << false;
}

// The file changes behind a running download's back. Whatever the answer proved, the download
// does not complete with a file that does not hold exactly what it wrote: it writes nothing
// more into that file, which stays as the other program left it, says what happened and
// downloads again, under a free name where something stands at its own.
void TestDownloadWriter::anotherProgramWritesWhileItDownloads() {
    QFETCH(QString, how);
    QFETCH(bool, onDisk);
    QFETCH(bool, cutAgain);
    const qint64 size = onDisk ? 3 * 1024 * 1024 : 200000;
    const QByteArray body = makeVersion(1, size).bytes;
    // The first answer stops once two thirds of it went out, until the other program is done.
    std::mutex mutex;
    std::condition_variable changed;
    bool reached = false;
    bool done = false;
    int answers = 0;
    bench.storage->routePrefix("GET", "/written/", [&](const devservice::Request&) {
        devservice::Response answer;
        answer.body = body.toStdString();
        std::lock_guard<std::mutex> lock(mutex);
        if (answers == 1 && cutAgain)
            answer.cutAfter = quint64(size / 2);
        if (answers++ == 0) {
            answer.holdAfter = quint64(size * 2 / 3);
            answer.hold = [&] {
                std::unique_lock<std::mutex> held(mutex);
                reached = true;
                changed.notify_all();
                changed.wait(held, [&] { return done; });
            };
        }
        return answer;
    });
    const auto letGo = qScopeGuard([&] {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
        changed.notify_all();
    });
    bench.job = std::make_unique<DownloadFile>("model.bin", bench.path(), "", "", "1", "false",
                                               "https://www.localhost/file/written", "", size);
    bench.job->setSession(
        QString("http://127.0.0.1:%1/written/model.bin").arg(bench.storage->port()));
    JobRecorder run(bench.job.get());
    bench.job->startDownload();
    {
        std::unique_lock<std::mutex> lock(mutex);
        QVERIFY(changed.wait_for(lock, std::chrono::seconds(60), [&] { return reached; }));
    }
    // The bytes that went out reach the file as the download takes them.
    if (onDisk)
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(bench.path()).size() > 0, 60000);
    else
        QCOMPARE(QFileInfo(bench.path()).size(), qint64(0));
    const QByteArray theirs(50000, 'o');
    if (how == "writes") {
        QVERIFY(DownloadJobFixture::writeFile(bench.path(), theirs));
    } else if (how == "replaces") {
        QVERIFY(DownloadJobFixture::writeFile(bench.path() + ".part", theirs));
        QCOMPARE(::rename(QFile::encodeName(bench.path() + ".part").constData(),
                          QFile::encodeName(bench.path()).constData()),
                 0);
    } else {
        QVERIFY(QFile::remove(bench.path()));
    }
    struct stat left {};
    QCOMPARE(::stat(QFile::encodeName(bench.path()).constData(), &left), how == "deletes" ? -1 : 0);
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
        changed.notify_all();
    }
    QVERIFY(runEnded(*bench.job, 60000));
    QCOMPARE(bench.job->getStatusText(), kCompleted);
    const QString name = how == "deletes" ? "model.bin" : "model (2).bin";
    QCOMPARE(bench.job->getPath(), bench.fixture.localPath(name));
    QVERIFY(readFile(bench.job->getPath()) == body);
    QVERIFY(run.texts().contains(kLostFile.arg(name)));
    if (cutAgain) {
        const QStringList texts = run.texts();
        QCOMPARE(texts.mid(texts.size() - 4),
                 (QStringList{kLostFile.arg(name), "Đang kiểm tra phần đã tải", kLostFile.arg(name),
                              kCompleted}));
    }
    if (how != "deletes") {
        struct stat now {};
        QCOMPARE(::stat(QFile::encodeName(bench.path()).constData(), &now), 0);
        QCOMPARE(now.st_ino, left.st_ino);
        QCOMPARE(now.st_mtim.tv_nsec, left.st_mtim.tv_nsec);
        QCOMPARE(readFile(bench.path()), theirs);
    }
    QCOMPARE(answers, cutAgain ? 3 : 2);
}

QTEST_GUILESS_MAIN(TestDownloadWriter)
#include "test_downloadwriter.moc"
