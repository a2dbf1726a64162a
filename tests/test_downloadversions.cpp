// What a download keeps of the server's file between its runs, and what it sends of it: the
// version its partial file came from goes out as If-Range only when strong; the history
// keeps all that a later run needs to judge as this one would, also that a server renews
// its versions at every answer; a server that never gives the file ends the run.
#include "download/downloadhistory.h"
#include "tests/scriptedserver.h"

#include <QtTest>

#include <atomic>

using devservice::Request;
using devservice::Response;
using namespace servertest;

class TestDownloadVersions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void resumeNamesItsVersion_data();
    void resumeNamesItsVersion();
    void historyKeepsTheRecord();
    void unusableRecordReadsAsNothingKnown();
    void newLocationKeepsOnlyLengths();
    void endlessRefusalsEnd();
    void renewedVersionsCostLittle_data();
    void renewedVersionsCostLittle();

private:
    struct Cost {
        QString text;
        QByteArray file;
        int requests = 0;
        int wholeAnswers = 0;
        int runs = 0;
        QByteArray trace;
    };
    Cost download(const ServerKind& kind, const Version& file, qint64 serviceSize, bool restarts);

    ServerBench bench;
};

void TestDownloadVersions::initTestCase() {
    QVERIFY(bench.start());
}

void TestDownloadVersions::cleanupTestCase() {
    bench.stop();
}

void TestDownloadVersions::init() {
    bench.clear();
}

// A resumed download names the version its partial file came from, so that a server whose
// file changed sends the whole new one; what names no bytes a request may ask for (a weak
// ETag, a date that may not have settled) is never sent, though it is kept.
void TestDownloadVersions::resumeNamesItsVersion_data() {
    QTest::addColumn<int>("naming");
    QTest::addColumn<QString>("ifRange"); // "-": none
    QTest::addColumn<int>("requests");
    QTest::newRow("ETag") << int(Naming::Tag) << "\"n1-v1-200\"" << 3;
    QTest::newRow("settled date") << int(Naming::SettledDate) << "Mon, 01 Jan 2024 11:00:00 GMT"
                                  << 3;
    QTest::newRow("date without the answer's") << int(Naming::Date) << "-" << 3;
    // The restart's part names another date than the one kept: the whole file comes.
    QTest::newRow("renewed date") << int(Naming::RenewedDate) << "-" << 4;
    QTest::newRow("weak ETag") << int(Naming::WeakTag) << "-" << 3;
    QTest::newRow("no version") << int(Naming::None) << "-" << 3;
}

void TestDownloadVersions::resumeNamesItsVersion() {
    QFETCH(int, naming);
    QFETCH(QString, ifRange);
    const ServerKind kind{Ranges::Totals, Framing::Length, Naming(naming), true};
    const Version first = makeVersion(1, kSize);
    bench.server.reset(kind, first);
    // Cut, stopped, and started again after a restart of the program.
    bench.server.cutNext({Cut::Half}, nullptr);
    bench.server.answerAfterTheCut(500, [this] { bench.waits.holdNextRetry(); });
    bench.job = jobOf(entryDocument(bench.path(), kSize, bench.location));
    QVERIFY(bench.job);
    bench.job->startDownload();
    QVERIFY(bench.waits.waitUntilHolding());
    bench.job->stopDownload();
    QVERIFY(bench.job->wait(20000));
    const FileVersion held = bench.job->serverRecord().version;
    QCOMPARE(held.isEmpty(), Naming(naming) == Naming::None);
    bench.job = jobOf(historyOf(*bench.job));
    QVERIFY(bench.job);
    QCOMPARE(bench.job->serverRecord().version, held);
    QVERIFY(JobRecorder(bench.job.get()).runToEnd());
    QCOMPARE(bench.job->getStatusText(), QString("Completed"));
    QCOMPARE(readFile(bench.job->getPath()), first.bytes);
    // The cut answer and the failed retry, then the new run's requests.
    const QList<Request> requests = bench.server.requests();
    QTEST(int(requests.size()), "requests");
    for (int i : {1, 2}) { // the resumes of the cut answer's bytes
        QCOMPARE(QString::fromStdString(requests[i].header("Range").value_or("")),
                 QString("bytes=%1-").arg(kSize / 2));
        QCOMPARE(QString::fromStdString(requests[i].header("If-Range").value_or("-")), ifRange);
    }
}

// What a run learnt of the server's file is kept with an unfinished entry, after the
// attributes the file has always had, and read back whole.
void TestDownloadVersions::historyKeepsTheRecord() {
    DownloadFile kept("a.bin", bench.fixture.localPath("a.bin"), "", "", "1", "false",
                      "https://www.localhost/file/X", "", kSize);
    kept.setSession(bench.location);
    ServerFile::Record record;
    record.version = {"W/\"v 1:2\"", false};
    record.provenLength = 250;
    record.seen = {{120, {}}, {150, "\"a b:c%\""}, {150, "Mon, 01 Jan 2024 10:00:00 GMT"}};
    record.unfinished = true;
    record.lastWeak = "W/\"v 2\"";
    record.weakChanges = 1;
    kept.setServerRecord(record);
    const QByteArray document = DownloadHistory::document({&kept}, "u");
    QVERIFY2(document.contains("session=\"" + bench.location.toUtf8() +
                               "\" weak_validator=\"W/&quot;v 1:2&quot;\" proven_size=\"250\" "
                               "seen=\"120 150:%22a%20b%3Ac%25%22 "
                               "150:Mon%2C%2001%20Jan%202024%2010%3A00%3A00%20GMT\" "
                               "cut=\"true\" weak_last=\"W/&quot;v 2&quot;\" "
                               "weak_changes=\"1\">a.bin</file>"),
             document.constData());
    QCOMPARE(jobOf(document)->serverRecord(), record);
    // A strong version goes in the attribute older versions read and send.
    record.version = {"\"v1\"", true};
    record.lastWeak.clear();
    record.weakChanges = ServerFile::kRenewedChanges;
    kept.setServerRecord(record);
    QCOMPARE(jobOf(DownloadHistory::document({&kept}, "u"))->serverRecord(), record);
    // Nothing of it stays with a finished download.
    kept.setFinished(true);
    const QByteArray finished = DownloadHistory::document({&kept}, "u");
    for (const char* name : {"validator", "proven_size", "seen", "cut", "weak_"})
        QVERIFY2(!finished.contains(name), finished.constData());
}

// What could break a header line or the document, or is no count, is never kept, whether it
// came from a hand-edited file or an older one; a validator older versions kept (strong, or
// a date they could not judge) is sent as before.
void TestDownloadVersions::unusableRecordReadsAsNothingKnown() {
    const auto recordOf = [&](const QString& attributes) {
        QByteArray document =
            entryDocument(bench.fixture.localPath("a.bin"), kSize, bench.location);
        document.replace("session=", attributes.toUtf8() + " session=");
        const auto loaded = jobOf(document);
        ServerFile::Record lost;
        lost.provenLength = -2;
        return loaded ? loaded->serverRecord() : lost;
    };
    QCOMPARE(recordOf("validator=\"&quot;v1&quot;&#13;&#10;X-Injected: 1\""), ServerFile::Record());
    QCOMPARE(recordOf("weak_validator=\"W/&quot;ngày&quot;\""), ServerFile::Record());
    QCOMPARE(recordOf("proven_size=\"-5\" cut=\"yes\""), ServerFile::Record());
    QCOMPARE(recordOf("proven_size=\"1e3\" seen=\"x 12:%0D%0A :5\""), ServerFile::Record());
    QCOMPARE(recordOf("weak_last=\"W/&quot;ngày&quot;\" weak_changes=\"-1\""),
             ServerFile::Record());
    ServerFile::Record renewed;
    renewed.weakChanges = ServerFile::kRenewedChanges;
    QCOMPARE(recordOf("weak_changes=\"7\""), renewed);
    ServerFile::Record old;
    old.version = {"Mon, 01 Jan 2024 10:00:00 GMT", true};
    QCOMPARE(recordOf("validator=\"Mon, 01 Jan 2024 10:00:00 GMT\""), old);
    old.version = {"W/\"v1\"", false};
    QCOMPARE(recordOf("validator=\"W/&quot;v1&quot;\""), old);
    QString many;
    for (int i = 0; i < ServerFile::kMaxSeen + 4; ++i)
        many += QString::number(i) + ' ';
    // The newest usable ones.
    many += "x 12:%0D%0A";
    QCOMPARE(recordOf("seen=\"" + many + "\"").seen.size(), ServerFile::kMaxSeen);
    QCOMPARE(recordOf("seen=\"" + many + "\"").seen.first().length, 4);
    QCOMPARE(recordOf("seen=\"" + many + "\"").seen.last().length, ServerFile::kMaxSeen + 3);
}

// Setting a location is a plain setter (the history reader needs no order); taking a new
// one for the download drops the old location's versions and keeps what lengths told.
void TestDownloadVersions::newLocationKeepsOnlyLengths() {
    DownloadFile kept("a.bin", bench.fixture.localPath("a.bin"), "", "", "1", "false",
                      "https://www.localhost/file/X", "", kSize);
    ServerFile::Record record;
    record.version = {"\"v1\"", true};
    record.provenLength = kSize;
    record.seen = {{150, "\"v1\""}};
    record.unfinished = true;
    kept.setServerRecord(record);
    kept.setSession(bench.location);
    QCOMPARE(kept.serverRecord(), record);
    kept.takeLocation(bench.otherNode);
    QCOMPARE(kept.getSession(), bench.otherNode);
    QCOMPARE(kept.serverRecord(), record.elsewhere());
    QCOMPARE(kept.serverRecord().provenLength, kSize);
    QVERIFY(kept.serverRecord().version.isEmpty());
}

// A server that answers every request, whole or not, with another version that it never
// sends: each answer asks for the file again at once, but not for ever.
void TestDownloadVersions::endlessRefusalsEnd() {
    const auto calls = std::make_shared<std::atomic<int>>(0);
    bench.storage->routePrefix("GET", "/refusing/", [calls](const Request&) {
        Response refusal;
        refusal.status = 416;
        refusal.setHeader("ETag", "\"n" + std::to_string(++*calls) + "\"");
        return refusal;
    });
    const QString path = bench.path();
    QVERIFY(DownloadJobFixture::writeFile(path, makeVersion(1, kSize).bytes.left(100)));
    const QString refusing = QString(bench.location).replace("/model/", "/refusing/");
    ServerFile::Record record;
    record.version = {"\"v1\"", true};
    bench.job = jobOf(entryDocument(path, 0, refusing, record));
    QVERIFY(bench.job);
    JobRecorder run(bench.job.get());
    QVERIFY(run.runToEnd());
    QCOMPARE(bench.job->getState(), 2);
    QCOMPARE(bench.job->getStatusText(), QString("Service is not available"));
    QCOMPARE(bench.waits.retryWaits(), 11);
    QVERIFY2(*calls <= 11 + ServerFile::kQuickAsks, qPrintable(QString::number(*calls)));
    QCOMPARE(readFile(path).size(), 100);
}

// A server that renews its versions that promise no bytes at every answer, over a line
// that cuts every answer after 300 bytes of a 1 000-byte file: the download completes with
// at most two requests and one whole answer more than from the same server naming no
// version, also when the program ends at every retry and the next start goes on from the
// saved list.
void TestDownloadVersions::renewedVersionsCostLittle_data() {
    QTest::addColumn<int>("naming");
    QTest::addColumn<int>("ranges");
    QTest::addColumn<bool>("sizeKnown");
    QTest::addColumn<bool>("restarts");
    const int date = int(Naming::RenewedDate);
    const int tag = int(Naming::RenewedWeakTag);
    const int totals = int(Ranges::Totals);
    const int noTotals = int(Ranges::NoTotals);
    QTest::newRow("renewed date, one run") << date << totals << true << false;
    QTest::newRow("renewed weak ETag, one run") << tag << totals << true << false;
    QTest::newRow("renewed date, restarted at every retry") << date << totals << true << true;
    QTest::newRow("renewed weak ETag, restarted at every retry") << tag << totals << true << true;
    QTest::newRow("renewed date, no totals, size unknown, restarted at every retry")
        << date << noTotals << false << true;
    QTest::newRow("renewed weak ETag, no totals, size unknown, restarted at every retry")
        << tag << noTotals << false << true;
    // Its answers within a run share a date: one change a run.
    QTest::newRow("date renewed at every run, restarted at every retry")
        << int(Naming::RunDate) << totals << true << true;
}

void TestDownloadVersions::renewedVersionsCostLittle() {
    QFETCH(int, naming);
    QFETCH(int, ranges);
    QFETCH(bool, sizeKnown);
    QFETCH(bool, restarts);
    const Version file = makeVersion(1, 1000);
    const qint64 size = sizeKnown ? file.bytes.size() : 0;
    ServerKind kind{Ranges(ranges), Framing::Length, Naming::None, true};
    const Cost plain = download(kind, file, size, restarts);
    QCOMPARE(plain.text, QString("Completed"));
    kind.naming = Naming(naming);
    const Cost renewed = download(kind, file, size, restarts);
    const QByteArray trace = QByteArray::number(plain.requests) + " requests, " +
                             QByteArray::number(plain.wholeAnswers) +
                             " whole answers without versions; " + renewed.trace;
    QVERIFY2(renewed.text == "Completed", trace.constData());
    QVERIFY2(renewed.file == file.bytes, trace.constData());
    QVERIFY2(renewed.requests <= plain.requests + 2, trace.constData());
    QVERIFY2(renewed.wholeAnswers <= plain.wholeAnswers + 1, trace.constData());
}

// Downloads the file over a line that cuts every answer after 300 bytes. With `restarts`,
// each retry wait ends the program: the job is stopped there, and one made from its saved
// entry goes on.
TestDownloadVersions::Cost TestDownloadVersions::download(const ServerKind& kind,
                                                          const Version& file, qint64 serviceSize,
                                                          bool restarts) {
    constexpr int kMostRuns = 12;
    bench.clear();
    bench.server.reset(kind, file);
    bench.server.cutEvery(300);
    bench.job = jobOf(entryDocument(bench.path(), serviceSize, bench.location));
    Cost cost;
    if (!bench.job)
        return cost;
    for (;;) {
        ++cost.runs;
        bench.waits.reset();
        if (restarts)
            bench.waits.holdNextRetry();
        bench.job->startDownload();
        const bool ended =
            waitFor([&] { return bench.waits.isHolding() || !bench.job->isRunning(); }) &&
            !bench.waits.isHolding();
        if (ended || cost.runs == kMostRuns)
            break;
        bench.job->stopDownload();
        if (!bench.job->wait(20000))
            return cost;
        bench.job = jobOf(historyOf(*bench.job));
        if (!bench.job)
            return cost;
        bench.server.newRun();
    }
    if (bench.job->isRunning())
        bench.job->stopDownload();
    if (!bench.job->wait(20000))
        return cost;
    cost.text = bench.job->getStatusText();
    cost.file = readFile(bench.path());
    cost.requests = bench.server.requests().size();
    cost.wholeAnswers = bench.server.wholeAnswers();
    cost.trace = QString("%1 runs, %2 requests, %3 whole answers:\n%4")
                     .arg(cost.runs)
                     .arg(cost.requests)
                     .arg(cost.wholeAnswers)
                     .arg(bench.server.log().join('\n'))
                     .toUtf8();
    return cost;
}

QTEST_GUILESS_MAIN(TestDownloadVersions)
#include "test_downloadversions.moc"
