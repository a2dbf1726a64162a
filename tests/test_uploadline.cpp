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
        QTRY_VERIFY_WITH_TIMEOUT(UploadFixture::unsentTo(front.port()) > kHeldBack, 10000);
        front.halfClose();
    }
    QVERIFY(recorder.waitForEnd(halfClose ? 5000 : 10000));
    QCOMPARE(job->getStatusText(), text);
    QCOMPARE(job->getState(), int(UploadFile::StateFailed));
    // It went through the front.
    QCOMPARE(fx.locationSteps(),
             (QStringList{"GET", QStringLiteral("bytes 0-%1/%2").arg(size - 1).arg(size)}));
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
    QVERIFY(recorder.waitForEnd(10000));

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
    QMutex mutex;
    QList<double> speeds; // at each SpeedChanged; outlives the job, which reports as it ends
    const auto job = fx.job(fx.writeFile("frozen.bin", 4 * kChunk));
    job->setChunkSize(4 * kChunk);
    job->setClock(&testClock);
    connect(
        job.get(), &UploadFile::dataChanged, this,
        [&](UploadFile* cfile, UploadFile::UploadFileFlags flag) {
            if (flag != UploadFile::SpeedChanged)
                return;
            const double speed = cfile->speed();
            QMutexLocker lock(&mutex);
            speeds.append(speed);
        },
        Qt::DirectConnection);
    auto lastSpeed = [&] {
        QMutexLocker lock(&mutex);
        return speeds.isEmpty() ? -1.0 : speeds.last();
    };
    UploadRecorder recorder(job.get());
    job->startUpload();
    QTRY_VERIFY_WITH_TIMEOUT(UploadFixture::unsentTo(fx.standIn().port()) > kHeldBack, 10000);

    // Two seconds on: what went out shows as a speed.
    trackerNow = 1002;
    QTRY_VERIFY_WITH_TIMEOUT(lastSpeed() > 0, 5000);
    const double first = lastSpeed();
    double before = first;
    // Then less and less, as the window slides past the moment the bytes went.
    for (const double at : {1006.0, 1014.0, 1030.0}) {
        trackerNow = at;
        QTRY_VERIFY_WITH_TIMEOUT(lastSpeed() < before, 5000);
        before = lastSpeed();
    }
    QVERIFY2(before < first / 10, qPrintable(QStringLiteral("%1 after %2").arg(before).arg(first)));
    job->stopUpload();
    QVERIFY(recorder.waitForEnd(5000));
}

QTEST_GUILESS_MAIN(TestUploadLine)
#include "test_uploadline.moc"
