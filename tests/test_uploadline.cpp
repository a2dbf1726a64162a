// The upload job and the connection its chunk goes out on: the job watches the socket it
// sends on, even when libcurl opened another one after it; a service that answers before
// it has taken the chunk, and closes, is heard; and while nothing moves, the row's speed
// falls.
#include "platform/settingskeys.h"
#include "tests/twoaddressfront.h"
#include "tests/uploadfixture.h"

#include <QMutex>
#include <QtTest>

#include <atomic>

using devservice::Fault;

namespace {

constexpr int kChunk = UploadFixture::kChunk;
// At 1024 KB/s the speed limit hands out pieces of 52428 bytes; while more than that
// waits unsent in its connection, the job holds its next piece back.
constexpr int kLimit = 1024;
constexpr qint64 kHeldBack = 52428;

// The tracker's clock, moved by the test.
std::atomic<double> trackerNow{1000};
double testClock() {
    return trackerNow;
}

} // namespace

class TestUploadLine : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void watchesTheSocketItSendsOn_data();
    void watchesTheSocketItSendsOn();
    void earlyAnswerIsRead_data();
    void earlyAnswerIsRead();
    void speedFallsWhileNothingMoves();

private:
    devservice::Service& service() { return fx.service(); }
    // A stand-in with a small receive buffer, so that what it does not read waits in the
    // job's send queue, and uploads capped at `limit` KB/s (0: none), in one attempt.
    bool startWithSmallBuffer(int limit) {
        auto options = DevServiceFixture::defaultOptions();
        options.limits.receiveBuffer = 4096;
        fx.stop();
        if (!fx.start(options))
            return false;
        UploadFixture::setSetting(SettingsKeys::UseUploadLimit, limit > 0);
        UploadFixture::setSetting(SettingsKeys::UploadLimit, limit);
        UploadFixture::setSetting(SettingsKeys::UploadFailTry, 1);
        return true;
    }

    UploadFixture fx;
};

void TestUploadLine::init() {
    QVERIFY2(fx.start(), qPrintable(fx.standIn().error()));
}

void TestUploadLine::cleanup() {
    fx.stop();
}

void TestUploadLine::watchesTheSocketItSendsOn_data() {
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("halfClose"); // else: the line just stops
    QTest::addColumn<QString>("text");
    // What waits in the connection's send queue tells that nothing leaves.
    QTest::newRow("not capped: ends at the send stall") << 0 << false << "Timeout was reached";
    QTest::newRow("capped: ends at the send stall") << kLimit << false << "Timeout was reached";
    // The state of the connection tells that the service closed it.
    QTest::newRow("capped: the service closes")
        << kLimit << true << "Failed sending data to the peer";
}

void TestUploadLine::watchesTheSocketItSendsOn() {
    // The chunk's connection to "localhost" runs on the first socket libcurl opened; the
    // second, opened later for ::1, lost and was closed.
    QFETCH(int, limit);
    QFETCH(bool, halfClose);
    QFETCH(QString, text);
    QVERIFY2(startWithSmallBuffer(limit), qPrintable(fx.standIn().error()));
    service().uploadStore().setBandwidthCap(1); // a few kilobytes, then nothing
    // Only the connection's state can end the half-closed one soon.
    fx.waits().sendStall = std::chrono::milliseconds(halfClose ? 0 : 500);
    TwoAddressFront front(fx.standIn().port());
    QString error;
    if (!front.start(&error))
        QSKIP(qPrintable(error));
    // More than the front and the stand-in can hold.
    const qint64 size = 16 * kChunk;
    std::string token;
    fx.issueLocation(size, &token, "twice.bin");
    const auto job =
        fx.job(fx.writeFile("twice.bin", size), QStringLiteral("https://localhost:%1/up/%2")
                                                    .arg(front.port())
                                                    .arg(QString::fromStdString(token)));
    job->setChunkSize(int(size));
    UploadRecorder recorder(job.get());
    job->startUpload();
    QTRY_VERIFY_WITH_TIMEOUT(front.sawSecondSocket(), 10000);
    if (halfClose) {
        // Read once a look: the count rises and falls while the front takes what it can,
        // and a macro that reads it again after a look that saw it could miss it.
        QVERIFY(QTest::qWaitFor([&] { return UploadFixture::unsentTo(front.port()) > kHeldBack; },
                                10000));
        front.halfClose();
    }
    // Far before the send stall as designed (a minute) would end the half-closed one.
    QVERIFY(recorder.waitForEnd(30000));
    QCOMPARE(job->getStatusText(), text);
    QCOMPARE(job->getState(), int(UploadFile::StateFailed));
    // It went through the front. (On a busy machine the stand-in may read the post's
    // headers only after the job's short stall limit ended it.)
    QTRY_COMPARE_WITH_TIMEOUT(
        fx.locationSteps(),
        (QStringList{"GET", QStringLiteral("bytes 0-%1/%2").arg(size - 1).arg(size)}), 10000);
}

void TestUploadLine::earlyAnswerIsRead_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("posts");
    const int failed = UploadFile::StateFailed;
    QTest::newRow("the file changed") << 200 << R"({"error":"FILE_SIZE_MISS_MATCH"})" << failed
                                      << "Tập tin bị thay đổi. Vui lòng tạo lại phiên tải lên "
                                         "khác để tải lên lại."
                                      << 1;
    // A refusal counts the attempt (the only one): its reason stays.
    QTest::newRow("refused") << 400 << R"({"error":"BAD_CONTENT_RANGE"})" << failed
                             << "BAD_CONTENT_RANGE" << 1;
    // Taken as far as the service says: the next attempt asks it where to go on.
    QTest::newRow("taken: goes on")
        << 200 << R"({"offset":0})" << int(UploadFile::StateIdle) << "" << 2;
}

void TestUploadLine::earlyAnswerIsRead() {
    // The service answers the chunk's post while the capped job holds its next piece back
    // for the line, before it has read any of the body, and closes its side.
    QFETCH(int, status);
    QFETCH(QString, answer);
    QFETCH(int, state);
    QFETCH(QString, text);
    QFETCH(int, posts);
    QVERIFY2(startWithSmallBuffer(kLimit), qPrintable(fx.standIn().error()));
    const qint64 size = 4 * kChunk;
    std::string token;
    const QString location = fx.issueLocation(size, &token, "early.bin");
    Fault early = Fault::earlyReply(status, answer.toStdString());
    const quint16 port = fx.standIn().port();
    early.until = [port] { return UploadFixture::unsentTo(port) > kHeldBack; };
    service().faults().at("/up/" + token, 2, early); // the first post
    const auto job = fx.job(fx.writeFile("early.bin", size), location);
    job->setChunkSize(int(size));
    UploadRecorder recorder(job.get());
    job->startUpload();
    QVERIFY(recorder.waitForEnd(30000));

    QCOMPARE(job->getStatusText(), text);
    QCOMPARE(job->getState(), state);
    QCOMPARE(job->isFinished(), state == UploadFile::StateIdle);
    int posted = 0;
    for (const auto& request : fx.locationRequests())
        posted += request.method == "POST";
    QCOMPARE(posted, posts);
    QCOMPARE(recorder.releases(), 1);
}

void TestUploadLine::speedFallsWhileNothingMoves() {
    // The service takes a few kilobytes and freezes while the capped job holds its next
    // piece back. As the tracker's clock goes on, the row hears a falling speed.
    QVERIFY2(startWithSmallBuffer(kLimit), qPrintable(fx.standIn().error()));
    service().uploadStore().setBandwidthCap(1); // a few kilobytes, then nothing
    trackerNow = 1000;
    const qint64 size = 4 * kChunk;
    // At each SpeedChanged, the speed and the bytes the job counted as gone then; outlives
    // the job, which reports as it ends.
    struct Heard {
        double speed;
        qint64 out;
    };
    QMutex mutex;
    QList<Heard> heard;
    const auto job = fx.job(fx.writeFile("frozen.bin", size));
    job->setChunkSize(int(size));
    job->setClock(&testClock);
    connect(
        job.get(), &UploadFile::dataChanged, this,
        [&](UploadFile* cfile, UploadFile::UploadFileFlags flag) {
            if (flag != UploadFile::SpeedChanged)
                return;
            const Heard now{cfile->speed(), qRound64(cfile->progress() * double(size))};
            QMutexLocker lock(&mutex);
            heard.append(now);
        },
        Qt::DirectConnection);
    auto heardSoFar = [&] {
        QMutexLocker lock(&mutex);
        return heard;
    };
    UploadRecorder recorder(job.get());
    job->startUpload();
    const auto stop = qScopeGuard([&] {
        job->stopUpload();
        recorder.waitForEnd(30000);
    });
    // Held back, with bytes gone that the job has counted.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return UploadFixture::unsentTo(fx.standIn().port()) > kHeldBack && job->progress() > 0;
        },
        30000));

    // The clock goes on two seconds at a time, each step bringing the row one speed. The
    // service's side may still take a few bytes now and then (the kernel makes room in its
    // full buffer), so the speed is judged against what the job counted as gone: it shows
    // what went, falls while nothing more goes, and ends up near nothing once the window
    // has passed the last bytes.
    QList<Heard> steps;
    double highest = 0;
    auto settled = [&] {
        const int n = steps.size();
        return n >= 2 && steps[n - 1].out == steps[n - 2].out && steps[n - 1].speed < highest / 10;
    };
    for (double at = 1002; !settled() && at < 1400; at += 2) {
        const int before = heardSoFar().size();
        trackerNow = at;
        QTRY_VERIFY_WITH_TIMEOUT(heardSoFar().size() > before, 30000);
        steps << heardSoFar().at(before);
        highest = std::max(highest, steps.last().speed);
    }
    QString seen = QStringLiteral("speed / bytes gone at each step:");
    for (const Heard& step : qAsConst(steps))
        seen += QStringLiteral(" %1/%2").arg(step.speed).arg(step.out);
    qInfo("%s", qPrintable(seen));
    QVERIFY2(steps.first().speed > 0, qPrintable(seen));
    for (int k = 1; k < steps.size(); ++k) {
        if (steps[k].out == steps[k - 1].out && steps[k - 1].speed > 0)
            QVERIFY2(steps[k].speed < steps[k - 1].speed, qPrintable(seen));
    }
    QVERIFY2(settled(), qPrintable(seen));
    QCOMPARE(job->getState(), int(UploadFile::StateRunning)); // not ended by a stall
}

QTEST_GUILESS_MAIN(TestUploadLine)
#include "test_uploadline.moc"
