// The start of a download job: the FAT and free-space checks on a faked volume, a job
// without a libcurl handle, and every kind of answer of the download-session request.
#include "api/apiresult.h"
#include "core/ruridudi.h"
#include "download/tabledownloadmodel.h"
#include "tests/downloadjobfixture.h"

#include <QtTest>

using devservice::Fault;

namespace {

const char kSessionPath[] = "/api/session/download";
const QString kNoHandle = "Không tạo được kết nối để tải tập tin.";
const QString kFat = "Phân vùng FAT32 không thể chứa tập tin lớn hơn 4GB. Vui lòng chọn đường "
                     "dẫn khác để tải.";
const QString kNoSpace = "Không đủ dung lượng trống để lưu trữ tập tin";

Json::Value jsonOf(const std::string& body) {
    Json::Value value;
    brisko::json::parse(body, value);
    return value;
}

} // namespace

class TestDownloadStart : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void volumeChecks_data();
    void volumeChecks();
    void sessionReplies_data();
    void sessionReplies();
    void lineFailuresOfTheLocation_data();
    void lineFailuresOfTheLocation();
    void aLineFailureAfterA403();
    void aLineSilentPastItsBound();
    void startAllReturnsBeforeTheLocations();
    void stopWhileTheLocationIsAskedFor();

private:
    devservice::Service& service() { return fixture.service(); }

    DownloadJobFixture fixture;
};

void TestDownloadStart::init() {
    QVERIFY(fixture.start());
}

void TestDownloadStart::cleanup() {
    fixture.stop();
}

void TestDownloadStart::volumeChecks_data() {
    QTest::addColumn<QString>("fileSystem");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("present");   // bytes already on disk; -1: no file
    QTest::addColumn<bool>("wrote");       // the download wrote them; else another program
    QTest::addColumn<qint64>("freeBytes"); // -1: the volume does not answer
    QTest::addColumn<QString>("status");

    const qint64 fatLimit = 4294966272LL;
    const qint64 ample = qint64(1) << 40;
    // A job that passes its checks goes on to its run, which finds no libcurl handle.
    QTest::newRow("FAT32, largest file")
        << "FAT32" << fatLimit << -1LL << false << ample << kNoHandle;
    QTest::newRow("FAT32, one byte more")
        << "FAT32" << fatLimit + 1 << -1LL << false << ample << kFat;
    QTest::newRow("any FAT") << "FAT16" << fatLimit + 1 << -1LL << false << ample << kFat;
    QTest::newRow("exFAT, 5 GB") << "exFAT" << 5000000000LL << -1LL << false << ample << kNoHandle;
    QTest::newRow("NTFS, 5 GB") << "NTFS" << 5000000000LL << -1LL << false << ample << kNoHandle;
    QTest::newRow("not enough room") << "ext4" << 1000LL << -1LL << false << 999LL << kNoSpace;
    QTest::newRow("just enough room") << "ext4" << 1000LL << -1LL << false << 1000LL << kNoHandle;
    QTest::newRow("a partial file needs only the rest")
        << "ext4" << 1000LL << 900LL << true << 100LL << kNoHandle;
    QTest::newRow("the rest does not fit") << "ext4" << 1000LL << 900LL << true << 99LL << kNoSpace;
    QTest::newRow("a complete file fits anywhere")
        << "ext4" << 1000LL << 1000LL << true << 0LL << kNoHandle;
    // The download takes a free name beside it: the whole file needs room.
    QTest::newRow("another program's file counts for nothing")
        << "ext4" << 1000LL << 900LL << false << 100LL << kNoSpace;
    QTest::newRow("volume not answering: no check")
        << "unknown" << 1000LL << -1LL << false << -1LL << kNoHandle;
}

void TestDownloadStart::volumeChecks() {
    QFETCH(QString, fileSystem);
    QFETCH(qint64, size);
    QFETCH(qint64, present);
    QFETCH(bool, wrote);
    QFETCH(qint64, freeBytes);
    FakeTransferEnvironment volume;
    volume.fileSystem = fileSystem.toStdString();
    volume.spaceAnswers = freeBytes >= 0;
    volume.freeBytes = freeBytes;
    volume.handlesFail = true;

    DownloadFile job("f.bin", fixture.localPath("f.bin"), "code", "", "1", "false",
                     fixture.shareLink(DownloadJobFixture::kSmall.path), "", size);
    job.setSession(fixture.issueLocation(DownloadJobFixture::kSmall));
    if (present >= 0)
        QVERIFY(DownloadJobFixture::writeFile(job.getPath(), QByteArray(int(present), 'a')));
    if (wrote)
        job.setOwnFile(DownloadFile::OwnFile::Written);
    service().requests().clear();
    JobRecorder run(&job);
    QVERIFY(run.runToEnd());
    QCOMPARE(job.getState(), 4);
    QTEST(job.getStatusText(), "status");
    QCOMPARE(run.releases(), 1);
    QCOMPARE(service().requests().size(), size_t(0));
}

void TestDownloadStart::sessionReplies_data() {
    QTest::addColumn<QStringList>("replies"); // scripted answers, in order; "": the real one
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("logins"); // re-logins the job made

    const QString expired = R"({"code":201,"msg":"Phiên làm việc đã hết hạn"})";
    const QString linkFailed = "Tạo link thất bại!";
    // A job given a location downloads it.
    QTest::newRow("a location") << QStringList{""} << "" << 3 << "Completed" << 0;
    QTest::newRow("with its password, as UTF-8")
        << QStringList{""} << "mật khẩu" << 3 << "Completed" << 0;
    QTest::newRow("empty location")
        << QStringList{R"({"code":200,"msg":"OK","location":""})"} << "" << 4 << linkFailed << 0;
    QTest::newRow("no location") << QStringList{R"({"code":200,"msg":"OK"})"} << "" << 4
                                 << linkFailed << 0;
    QTest::newRow("not a web location")
        << QStringList{R"({"code":200,"location":"file:///etc/passwd"})"} << "" << 4 << linkFailed
        << 0;
    QTest::newRow("ftp location") << QStringList{R"({"code":200,"location":"ftp://127.0.0.1/f"})"}
                                  << "" << 4 << linkFailed << 0;
    QTest::newRow("password needed")
        << QStringList{R"({"code":123,"msg":"Sai mật khẩu"})"} << "" << 7
        << "Tập tin có mật khẩu. Double click để nhập mật khẩu!" << 0;
    QTest::newRow("password wrong") << QStringList{R"({"code":123,"msg":"Sai mật khẩu"})"} << "sai"
                                    << 7 << "Mật khẩu không đúng. Vui lòng nhập lại!" << 0;
    QTest::newRow("too many addresses")
        << QStringList{R"({"code":124,"msg":"Multiple IP download"})"} << "" << 4
        << "Quá số IP cho phép. Tài khoản của quý khách đang được sử dụng quá số IP cho phép." << 0;
    QTest::newRow("other refusal, shown as sent")
        << QStringList{R"({"code":21,"msg":"Liên kết không tồn tại"})"} << "" << 4
        << "Liên kết không tồn tại" << 0;
    QTest::newRow("expired once: one re-login, one repeat")
        << QStringList{expired, ""} << "" << 3 << "Completed" << 1;
    QTest::newRow("expired twice: a failure")
        << QStringList{expired, expired} << "" << 4 << "Phiên làm việc đã hết hạn" << 1;
    QTest::newRow("not JSON") << QStringList{"<html>Bad gateway</html>"} << "" << 4 << "" << 0;
}

void TestDownloadStart::sessionReplies() {
    QFETCH(QStringList, replies);
    QFETCH(QString, password);
    DownloadFile job("small.bin", fixture.localPath("small.bin"), "code", "", "1", "false",
                     fixture.shareLink(DownloadJobFixture::kSmall.path), password,
                     DownloadJobFixture::kSmall.size);
    for (const QString& reply : replies) {
        if (reply.isEmpty())
            break;
        const bool json = reply.startsWith('{');
        service().faults().next(
            kSessionPath,
            Fault::status(200, reply.toStdString(), json ? "application/json" : "text/html"));
    }
    service().requests().clear();
    JobRecorder run(&job);
    QVERIFY(run.runToEnd());
    QTEST(job.getState(), "state");
    QTEST(job.getStatusText(), "status");
    // "Starting" first, from the start; the answer's text last, from the job's thread.
    QCOMPARE(run.texts().value(0), QStringLiteral("Starting"));
    QTEST(run.texts().value(run.texts().size() - 1), "status");
    QTEST(int(service().requests().forPath("/api/user/login").size()), "logins");
    QCOMPARE(run.releases(), 1);
    const auto sent = service().requests().forPath(kSessionPath);
    QCOMPARE(int(sent.size()), replies.size());
    for (const auto& request : sent) {
        const Json::Value body = jsonOf(request.body);
        QCOMPARE(QString::fromStdString(body["password"].asString()), password);
        QCOMPARE(body["zipflag"].asBool(), false);
        QCOMPARE(QString::fromStdString(body["url"].asString()),
                 fixture.shareLink(DownloadJobFixture::kSmall.path));
    }
    // Only a location of the service is ever fetched.
    const auto gets = fixture.locationRequests();
    QCOMPARE(gets.size(), size_t(job.getState() == 3 ? 1 : 0));
}

void TestDownloadStart::lineFailuresOfTheLocation_data() {
    // What the first location requests meet, one each: "cut" (the reply cut off after its
    // headers; libcurl sends a request again by itself only when a kept connection brought
    // nothing), or "STATUS BODY" (a body in braces is sent as JSON); with "login:" before it,
    // what the first re-login meets. The requests after them are answered by the service. No
    // connection at all is the queue's test (test_downloadqueue).
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("status");    // at the end
    QTest::addColumn<QStringList>("shown"); // while the row waited, in order
    QTest::addColumn<int>("asked");         // location requests

    // As the run shows the same failures of its own transfer, in the user's language.
    const QString cut = "Transferred a partial file"; // libcurl's text
    const QString unavailable = "Service is not available";
    // The line's: the row waits to retry, as after a cut, and completes once it answers.
    QTest::newRow("a reply cut off") << QStringList{"cut"} << 3 << "Completed" << QStringList{cut}
                                     << 2;
    QTest::newRow("cut off twice")
        << QStringList{"cut", "cut"} << 3 << "Completed" << QStringList{cut, cut} << 3;
    QTest::newRow("gateways' server errors")
        << QStringList{"500 <html>Internal Server Error</html>", "502 <html>Bad gateway</html>",
                       "504 <html>Gateway Timeout</html>"}
        << 3 << "Completed" << QStringList{unavailable, unavailable, unavailable} << 4;
    // A page of a gateway is the line's, even one whose text reads as a JSON number.
    QTest::newRow("a gateway's page that reads as JSON")
        << QStringList{"502 502 Bad Gateway"} << 3 << "Completed" << QStringList{unavailable}
        << 2;
    // Eleven attempts in all, as after cuts; the row then stops with the failure shown.
    QTest::newRow("a line that never answers: eleven attempts")
        << QStringList(QVector<QString>(11, "502 <html>Bad gateway</html>").toList())
        << int(DownloadFile::StateStopped) << unavailable
        << QStringList(QVector<QString>(11, unavailable).toList()) << 11;
    // What the service answers ends the row, whatever came before it.
    QTest::newRow("a server error, then the file is gone")
        << QStringList{"503 <html>busy</html>", R"(200 {"code":21,"msg":"Liên kết không tồn tại"})"}
        << 4 << "Liên kết không tồn tại" << QStringList{unavailable} << 2;
    QTest::newRow("no reply, then a password asked for")
        << QStringList{"cut", R"(200 {"code":123,"msg":"Sai mật khẩu"})"} << 7
        << "Tập tin có mật khẩu. Double click để nhập mật khẩu!" << QStringList{cut} << 2;
    QTest::newRow("a page that is no answer of the service's, not a server error (404)")
        << QStringList{"404 <html>Not Found</html>"} << 4 << "HTTP error code: 404" << QStringList{}
        << 1;
    QTest::newRow("a timed-out request, then one refused for the moment")
        << QStringList{"408 <html>Request Timeout</html>", "429 <html>Too Many Requests</html>"}
        << 3 << "Completed" << QStringList{unavailable, unavailable} << 3;
    // The service's own answer in its JSON, whatever its code or HTTP status, is no failure
    // of the line: one request, and the row ends with what the service said. The IP limit is
    // told by its text, whatever the code.
    const QString ipLimit =
        "Quá số IP cho phép. Tài khoản của quý khách đang được sử dụng quá số IP cho phép.";
    QTest::newRow("the service busy, in its JSON")
        << QStringList{R"(503 {"code":503,"msg":"Máy chủ đang bận"})"} << 4 << "Máy chủ đang bận"
        << QStringList{} << 1;
    QTest::newRow("the IP limit with code and HTTP status 429")
        << QStringList{R"(429 {"code":429,"msg":"Multiple IP download"})"} << 4 << ipLimit
        << QStringList{} << 1;
    QTest::newRow("the IP limit with code 503")
        << QStringList{R"(200 {"code":503,"msg":"Multiple IP download"})"} << 4 << ipLimit
        << QStringList{} << 1;
    QTest::newRow("a removed file with code 500")
        << QStringList{R"(200 {"code":500,"msg":"Tập tin đã bị xoá"})"} << 4 << "Tập tin đã bị xoá"
        << QStringList{} << 1;
    QTest::newRow("the service's own 408")
        << QStringList{R"(408 {"code":408,"msg":"Hết thời gian chờ"})"} << 4 << "Hết thời gian chờ"
        << QStringList{} << 1;
    QTest::newRow("a server error in the service's JSON")
        << QStringList{R"(500 {"code":500,"msg":"Lỗi máy chủ"})"} << 4 << "Lỗi máy chủ"
        << QStringList{} << 1;
    // An expired session logs in again: a re-login the line keeps from the service is the
    // line's failure too; one the service refuses ends the row with the expiry.
    const QString expired = R"(200 {"code":201,"msg":"Phiên làm việc đã hết hạn"})";
    QTest::newRow("expired, and the re-login's reply cut off")
        << QStringList{expired, "login:cut"} << 3 << "Completed" << QStringList{cut} << 2;
    QTest::newRow("expired, and the re-login refused")
        << QStringList{expired, R"(login:200 {"code":7,"msg":"Sai mật khẩu"})"} << 4
        << "Phiên làm việc đã hết hạn" << QStringList{} << 1;
    QTest::newRow("expired, and the re-login refused in JSON with 503")
        << QStringList{expired, R"(login:503 {"code":503,"msg":"Máy chủ đang bận"})"} << 4
        << "Phiên làm việc đã hết hạn" << QStringList{} << 1;
}

// A location request that fails for the line after something answered (a reply cut off, a
// gateway's page) is a failed attempt of the run: the row shows the failure as the run shows
// its own, waits to retry holding nothing, with the waits of a run that was cut, and asks
// again. What the service answers in its JSON ends the row at once.
void TestDownloadStart::lineFailuresOfTheLocation() {
    QFETCH(QStringList, faults);
    QFETCH(QStringList, shown);
    for (QString fault : faults) {
        const bool login = fault.startsWith("login:");
        const std::string path = login ? "/api/user/login" : kSessionPath;
        if (login)
            fault.remove(0, 6);
        if (fault == "cut") {
            service().faults().next(path, Fault::cutMidReply(0));
        } else {
            const int space = fault.indexOf(' ');
            const QString body = fault.mid(space + 1);
            const char* type = body.startsWith('{') ? "application/json" : "text/html";
            service().faults().next(
                path, Fault::status(fault.left(space).toInt(), body.toStdString(), type));
        }
    }
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    service().requests().clear();
    JobRecorder run(job.get());
    QVERIFY(run.runToEnd(60000));
    QTEST(job->getState(), "state");
    QTEST(job->getStatusText(), "status");
    QTEST(int(service().requests().forPath(kSessionPath).size()), "asked");
    QCOMPARE(run.releases(), 1);

    // Each failure was shown as the row parked to wait: 10 s, 11 s, ... as designed.
    QCOMPARE(run.placesGivenBack(), shown.size());
    QList<qint64> waits;
    for (int i = 0; i < shown.size(); ++i)
        waits << 10000 + 1000 * i;
    QCOMPARE(fixture.waits.designed(TimeSource::Wait::Retry), waits);
    QStringList failures;
    for (const QString& text : run.texts()) {
        if (!QStringList{"Starting", "Downloading", "Completed"}.contains(text))
            failures << text;
    }
    QCOMPARE(failures.mid(0, shown.size()), shown);

    const bool completed = job->getState() == 3;
    QCOMPARE(fixture.locationRequests().size(), size_t(completed ? 1 : 0));
    if (completed)
        QCOMPARE(
            DownloadJobFixture::fileSha256(job->getPath()),
            DownloadJobFixture::sha256(DownloadJobFixture::content(DownloadJobFixture::kSmall)));
    else // a run that wrote nothing leaves nothing behind
        QVERIFY(!QFile::exists(job->getPath()));
}

// The storage refuses the kept location (403), and the reply to the request for a new one is
// cut off: the run waits to retry, asks again first, and completes.
void TestDownloadStart::aLineFailureAfterA403() {
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    job->setSession(fixture.issueLocation(DownloadJobFixture::kSmall));
    service().locationFaults().next(devservice::LocationFault::withStatus(403));
    service().faults().next(kSessionPath, Fault::cutMidReply(0));
    service().requests().clear();
    JobRecorder run(job.get());
    QVERIFY(run.runToEnd());
    QCOMPARE(job->getStatusText(), QString("Completed"));
    QCOMPARE(run.placesGivenBack(), 1);
    QCOMPARE(service().requests().forPath(kSessionPath).size(), size_t(2));
    // The refused location, then the new one: nothing asked of the old one while it waited.
    QCOMPARE(fixture.locationRequests().size(), size_t(2));
    QCOMPARE(DownloadJobFixture::fileSha256(job->getPath()),
             DownloadJobFixture::sha256(DownloadJobFixture::content(DownloadJobFixture::kSmall)));
}

// Nothing answers at all (the service is gone: no connection), for longer than the bound of
// a silent line (made short here): the first failures wait for the line without spending
// attempts; past the bound, every failure spends one again, and the row stops after its
// eleven attempts, with the run's own text of a connection that could not be made.
void TestDownloadStart::aLineSilentPastItsBound() {
    fixture.waits.lineSilence = std::chrono::milliseconds(300);
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    service().stop();
    JobRecorder run(job.get());
    QVERIFY(run.runToEnd(60000));
    QCOMPARE(job->getState(), int(DownloadFile::StateStopped));
    QCOMPARE(job->getStatusText(),
             QString("Lỗi kết nối máy chủ. Vui lòng kiểm tra lại kết nối mạng."));
    QCOMPARE(run.releases(), 1);
    // Waits for the line first (10 s, 15 s, ... a minute at most), then the eleven attempts'.
    const QList<qint64> waits = fixture.waits.designed(TimeSource::Wait::Retry);
    QList<qint64> attempts;
    for (int i = 0; i < 11; ++i)
        attempts << 10000 + 1000 * i;
    QVERIFY2(waits.size() > attempts.size(), qPrintable(QString::number(waits.size())));
    QCOMPARE(waits.mid(waits.size() - attempts.size()), attempts);
    const QList<qint64> forTheLine = waits.mid(0, waits.size() - attempts.size());
    QCOMPARE(forTheLine.mid(0, 3), (QList<qint64>{10000, 15000, 22500}).mid(0, forTheLine.size()));
    QVERIFY(*std::max_element(forTheLine.begin(), forTheLine.end()) <= 60000);
    QVERIFY(!QFile::exists(job->getPath()));
}

void TestDownloadStart::startAllReturnsBeforeTheLocations() {
    // The service takes its time over every location.
    for (int i = 0; i < 3; ++i)
        service().faults().next(kSessionPath, Fault::wait(std::chrono::milliseconds(3000)));
    auto locked = fixture.job(DownloadJobFixture::kProtected, "locked.bin");
    locked->setPassword(QString()); // refused: 123
    auto first = fixture.job(DownloadJobFixture::kSmall, "first.bin");
    auto second = fixture.job(DownloadJobFixture::kSmall, "second.bin");
    TableDownloadModel model;
    model.setMaxThreads(2);
    model.addJobs({locked.get(), first.get(), second.get()});
    QList<DownloadFile*> completed;
    connect(&model, &TableDownloadModel::downloadComplete,
            [&completed](DownloadFile* job) { completed << job; });

    model.queueItem(-1);
    // Back at once: the two started jobs wait for their locations on their own threads.
    for (DownloadFile* job : {locked.get(), first.get()}) {
        QCOMPARE(job->getState(), int(DownloadFile::StateRunning));
        QCOMPARE(job->getStatusText(), QStringLiteral("Starting"));
        QVERIFY(job->getSession().isEmpty());
    }
    QCOMPARE(second->getStatusText(), QStringLiteral("Queued"));
    QCOMPARE(model.runningCount(), 2);

    // The refusal reaches the job's texts as before, and its place goes to the next job.
    QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 2, 30000);
    QCOMPARE(locked->getState(), int(DownloadFile::StatePassword));
    QCOMPARE(locked->getStatusText(),
             QString::fromUtf8("Tập tin có mật khẩu. Double click để nhập mật khẩu!"));
    QCOMPARE(QSet<DownloadFile*>(completed.begin(), completed.end()),
             QSet<DownloadFile*>({first.get(), second.get()}));
    QVERIFY(locked->wait(20000) && first->wait(20000) && second->wait(20000));
    // A thread's last release is a queued signal that may still be on its way.
    QTRY_COMPARE_WITH_TIMEOUT(model.runningCount(), 0, 20000);
}

void TestDownloadStart::stopWhileTheLocationIsAskedFor() {
    service().faults().next(kSessionPath, Fault::wait(std::chrono::milliseconds(500)));
    auto job = fixture.job(DownloadJobFixture::kSmall, "small.bin");
    JobRecorder run(job.get());
    job->startDownload();
    job->stopDownload();
    QVERIFY(job->wait(20000));
    // Stopped while the request was on the wire: idle, no text, the place given back.
    QCOMPARE(job->getState(), int(DownloadFile::StateIdle));
    QVERIFY(job->getStatusText().isEmpty());
    QCOMPARE(run.releases(), 1);
    QVERIFY(job->getSession().isEmpty());
    QCOMPARE(fixture.locationRequests().size(), size_t(0));
}

QTEST_GUILESS_MAIN(TestDownloadStart)
#include "test_downloadstart.moc"
