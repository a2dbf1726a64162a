// What a download keeps of the server's file between its runs, and what it sends of it: the
// version its partial file came from goes out as If-Range only when strong; the history
// keeps all that a later run needs to judge as this one would, also that a server renews
// its versions at every answer; a server that never gives the file ends the run.
#include "download/downloadhistory.h"
#include "tests/scriptedserver.h"

#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <mutex>

using devservice::Request;
using devservice::Response;
using namespace servertest;

namespace {

// What the scripted server sends for one request, whatever was asked.
struct Sent {
    int status = 200;     // 206: the file from the range asked for (whole when none was)
    int file = 1;         // the version of the server's file it is of
    QByteArrayList lines; // the versions it names
    qint64 bytes = -1;    // body bytes that go out, then the answer is cut; -1: all
    bool close = false;   // no length: the body ends with the connection, also when cut
    bool held = false;    // held before it goes out: the program ends while it is on its way
};

Sent sent(int status, int file, const QByteArrayList& lines, qint64 bytes = -1) {
    Sent one;
    one.status = status;
    one.file = file;
    one.lines = lines;
    one.bytes = bytes;
    return one;
}

Sent closing(Sent one) {
    one.close = true;
    return one;
}

Sent held(Sent one) {
    one.held = true;
    return one;
}

// A date of the moment: renewed at every answer, as a dynamic server's.
QByteArrayList ofTheMoment(int second) {
    const QByteArray stamp = "Sat, 10 Feb 2024 10:00:" + QByteArray(second < 10 ? "0" : "") +
                             QByteArray::number(second) + " GMT";
    return {"Last-Modified: " + stamp, "Date: " + stamp};
}

// A date that stays, not yet a minute old at the answer's `second`.
QByteArrayList settling(int second) {
    return {"Last-Modified: Sat, 10 Feb 2024 10:00:30 GMT",
            "Date: Sat, 10 Feb 2024 10:00:" + QByteArray::number(30 + second) + " GMT"};
}

QByteArrayList tag(const QByteArray& value) {
    return {"ETag: " + value};
}

} // namespace

Q_DECLARE_METATYPE(QList<Sent>)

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
    void storiesEndWithOneVersion_data();
    void storiesEndWithOneVersion();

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
    Response answerTold(const Request& request);
    Cost tell(const QList<Sent>& script, qint64 serviceSize, const QByteArray& partial,
              const ServerFile::Record& kept);

    ServerBench bench;
    // The script the server answers from, and what it did with it.
    std::mutex toldMutex;
    std::condition_variable toldChanged;
    QList<Sent> script;
    int told = 0;
    int wholeTold = 0;
    QStringList toldLog;
    bool holding = false;
    bool letGo = false;
};

void TestDownloadVersions::initTestCase() {
    QVERIFY(bench.start());
    for (const char* node : {"/told/", "/told2/"})
        bench.storage->routePrefix("GET", node,
                                   [this](const Request& request) { return answerTold(request); });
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
    record.provenVersion = "W/\"v 0\"";
    record.seen = {{120, {}}, {150, "\"a b:c%\""}, {150, "Mon, 01 Jan 2024 10:00:00 GMT"}};
    record.unfinished = true;
    record.wholeNeeded = true;
    record.lastWeak = "W/\"v 2\"";
    record.lastWeakDate = "Mon, 08 Jan 2024 10:00:00 GMT";
    record.weakChanges = 1;
    kept.setServerRecord(record);
    const QByteArray document = DownloadHistory::document({&kept}, "u");
    QVERIFY2(document.contains("session=\"" + bench.location.toUtf8() +
                               "\" weak_validator=\"W/&quot;v 1:2&quot;\" proven_size=\"250\" "
                               "proven_version=\"W/&quot;v 0&quot;\" "
                               "seen=\"120 150:%22a%20b%3Ac%25%22 "
                               "150:Mon%2C%2001%20Jan%202024%2010%3A00%3A00%20GMT\" "
                               "cut=\"true\" ask_whole=\"true\" weak_last=\"W/&quot;v 2&quot;\" "
                               "weak_last_date=\"Mon, 08 Jan 2024 10:00:00 GMT\" "
                               "weak_changes=\"1\">a.bin</file>"),
             document.constData());
    QCOMPARE(jobOf(document)->serverRecord(), record);
    // A strong version goes in the attribute older versions read and send.
    record.version = {"\"v1\"", true};
    record.lastWeak.clear();
    record.lastWeakDate.clear();
    record.weakChanges = ServerFile::kRenewedChanges;
    kept.setServerRecord(record);
    QCOMPARE(jobOf(DownloadHistory::document({&kept}, "u"))->serverRecord(), record);
    // Nothing of it stays with a finished download.
    kept.setFinished(true);
    const QByteArray finished = DownloadHistory::document({&kept}, "u");
    for (const char* name : {"validator", "proven_", "seen", "cut", "ask_whole", "weak_"})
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
    // Nor what belongs to what was not kept, nor anything but "true".
    QCOMPARE(recordOf("proven_version=\"&quot;v1&quot;\" weak_last_date=\"Mon, 08 Jan 2024\" "
                      "ask_whole=\"yes\""),
             ServerFile::Record());
    QCOMPARE(recordOf("proven_size=\"5\" proven_version=\"&quot;v1&#10;&quot;\"").provenVersion,
             QByteArray());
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
    QTest::addColumn<int>("framing");
    const int date = int(Naming::RenewedDate);
    const int tag = int(Naming::RenewedWeakTag);
    const int totals = int(Ranges::Totals);
    const int noTotals = int(Ranges::NoTotals);
    const int length = int(Framing::Length);
    QTest::newRow("renewed date, one run") << date << totals << true << false << length;
    QTest::newRow("renewed weak ETag, one run") << tag << totals << true << false << length;
    QTest::newRow("renewed date, restarted at every retry")
        << date << totals << true << true << length;
    QTest::newRow("renewed weak ETag, restarted at every retry")
        << tag << totals << true << true << length;
    QTest::newRow("renewed date, no totals, size unknown, restarted at every retry")
        << date << noTotals << false << true << length;
    QTest::newRow("renewed weak ETag, no totals, size unknown, restarted at every retry")
        << tag << noTotals << false << true << length;
    // Its answers within a run share a date: one change a run.
    QTest::newRow("date renewed at every run, restarted at every retry")
        << int(Naming::RunDate) << totals << true << true << length;
    // Renewed at two answers, then named alike.
    for (const int naming : {int(Naming::SettlingDate), int(Naming::SettlingWeakTag)}) {
        const QByteArray name =
            naming == int(Naming::SettlingDate) ? "date renewed twice" : "weak ETag renewed twice";
        for (const bool restarts : {false, true}) {
            const QByteArray end = restarts ? ", restarted at every retry" : ", one run";
            QTest::newRow(name + end) << naming << totals << true << restarts << length;
            QTest::newRow(name + ", no totals, size unknown" + end)
                << naming << noTotals << false << restarts << length;
        }
    }
}

void TestDownloadVersions::renewedVersionsCostLittle() {
    QFETCH(int, naming);
    QFETCH(int, ranges);
    QFETCH(bool, sizeKnown);
    QFETCH(bool, restarts);
    QFETCH(int, framing);
    const Version file = makeVersion(1, 1000);
    const qint64 size = sizeKnown ? file.bytes.size() : 0;
    ServerKind kind{Ranges(ranges), Framing(framing), Naming::None, true};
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

// Sequences of answers that ended "Completed" with bytes of no one version, or a cut file,
// when what an answer proved or decided was forgotten, or what one taught was never
// unlearnt: each through the real job, the program ended at every retry wait (and where an
// answer is held) and started again from its saved entry. Each ends with exactly one
// version, each scripted answer asked for once (or as many as the row says), none more.
void TestDownloadVersions::storiesEndWithOneVersion_data() {
    QTest::addColumn<QList<Sent>>("script");
    QTest::addColumn<bool>("sizeKnown");
    QTest::addColumn<bool>("partial"); // 100 bytes of the first version, of ETag "a"
    QTest::addColumn<int>("version");  // the one that completes
    QTest::addColumn<int>("asked");    // requests, when not one for each scripted answer
    // A part's total outlives a whole answer that ends with the connection (the Range
    // ignored once), which proves nothing: its cut at the first one's byte completes
    // nothing.
    for (const int naming : {0, 1, 2}) {
        const auto named = [&](int i) {
            return naming == 0   ? QByteArrayList()
                   : naming == 1 ? ofTheMoment(i)
                                 : tag("W/\"r" + QByteArray::number(i) + '"');
        };
        const char* names[] = {"a cut at a byte seen before, no version",
                               "a cut at a byte seen before, renewed dates",
                               "a cut at a byte seen before, renewed weak ETags"};
        QTest::newRow(names[naming])
            << QList<Sent>{closing(sent(200, 1, named(1), 30)), closing(sent(206, 1, named(2), 20)),
                           closing(sent(200, 1, named(3), 30)), closing(sent(206, 1, named(4)))}
            << false << false << 1 << -1;
    }
    // The file replaced; a part of the new one decides for the whole file; the location
    // expires at that request, and the program ends before the next location answers.
    for (const bool sizeKnown : {true, false}) {
        QTest::newRow(sizeKnown ? "asked for whole, moved, ended"
                                : "asked for whole, moved, ended, size unknown")
            << QList<Sent>{sent(206, 2, tag("\"b\"")), sent(403, 2, {}),
                           held(sent(200, 2, tag("\"n2-b\""))), sent(206, 2, tag("\"n2-b\""))}
            << sizeKnown << true << 2 << -1;
    }
    // Ended between that decision and its request: the next start asks for the whole file
    // at once, and the part it would have had again is never asked for.
    QTest::newRow("asked for whole, ended")
        << QList<Sent>{sent(206, 2, tag("\"b\"")), held(sent(200, 2, tag("\"b\""))),
                       sent(206, 2, tag("\"b\"")), sent(200, 2, tag("\"b\""))}
        << true << true << 2 << 3;
    // Dates renewed at two answers in a row, then one that stays: named again at another
    // moment, it is a version again. The file then replaced under a new date.
    QTest::newRow("dates renewed, then settled, then the file replaced")
        << QList<Sent>{sent(200, 1, ofTheMoment(1), 40), sent(206, 1, ofTheMoment(2)),
                       sent(200, 1, ofTheMoment(3), 40), sent(206, 1, settling(4), 40),
                       sent(206, 1, settling(5), 40),    sent(200, 1, settling(6), 40),
                       sent(206, 2, ofTheMoment(7)),     sent(200, 2, ofTheMoment(8))}
        << true << false << 2 << -1;
    // Weak ETags that stay, of a file replaced twice (and a third time): named again
    // between the changes, they are never taken for renewed ones.
    QTest::newRow("weak ETags of a file replaced three times")
        << QList<Sent>{sent(200, 1, tag("W/\"a\""), 40), sent(206, 2, tag("W/\"b\"")),
                       sent(200, 2, tag("W/\"b\""), 40), sent(206, 3, tag("W/\"c\"")),
                       sent(200, 3, tag("W/\"c\""), 40), sent(206, 4, tag("W/\"d\"")),
                       sent(200, 4, tag("W/\"d\""))}
        << true << false << 4 << -1;
    // Weak ETags renewed at every answer, then the file replaced and named with a version
    // that promises its bytes: those written under the renewed ones are of no version.
    const QByteArrayList settled{"Last-Modified: Mon, 01 Jan 2024 10:00:00 GMT",
                                 "Date: Mon, 08 Jan 2024 10:00:00 GMT"};
    for (const bool sizeKnown : {true, false}) {
        for (const bool date : {false, true}) {
            const QByteArrayList named = date ? settled : tag("\"b\"");
            const QByteArray name = QByteArray("renewed weak ETags, then ") +
                                    (date ? "a settled date" : "a strong ETag") +
                                    (sizeKnown ? "" : ", size unknown");
            QTest::newRow(name.constData()) << QList<Sent>{sent(200, 1, tag("W/\"r1\""), 40),
                                                           sent(206, 1, tag("W/\"r2\"")),
                                                           sent(200, 1, tag("W/\"r3\""), 80),
                                                           sent(206, 1, tag("W/\"r4\""), 40),
                                                           sent(206, 2, named),
                                                           sent(200, 2, named)}
                                            << sizeKnown << false << 2 << -1;
        }
    }
}

void TestDownloadVersions::storiesEndWithOneVersion() {
    QFETCH(QList<Sent>, script);
    QFETCH(bool, sizeKnown);
    QFETCH(bool, partial);
    QFETCH(int, version);
    QFETCH(int, asked);
    ServerFile::Record kept;
    if (partial)
        kept.version = {"\"a\"", true};
    const Cost cost = tell(script, sizeKnown ? kSize : 0,
                           partial ? makeVersion(1, kSize).bytes.left(100) : QByteArray(), kept);
    QVERIFY2(cost.text == "Completed", cost.trace.constData());
    QVERIFY2(cost.file == makeVersion(version, kSize).bytes, cost.trace.constData());
    QVERIFY2(cost.requests == (asked < 0 ? script.size() : asked), cost.trace.constData());
}

Response TestDownloadVersions::answerTold(const Request& request) {
    Sent one;
    const QString range = QString::fromStdString(request.header("Range").value_or(""));
    {
        std::unique_lock<std::mutex> lock(toldMutex);
        toldLog << QString("%1 %2 | %3")
                       .arg(QString::fromStdString(request.path()), range.isEmpty() ? "-" : range,
                            QString::fromStdString(request.header("If-Range").value_or("-")));
        if (told >= script.size()) {
            ++told;
            Response unscripted;
            unscripted.status = 500;
            return unscripted;
        }
        one = script.at(told++);
        if (one.held) {
            holding = true;
            toldChanged.notify_all();
            toldChanged.wait_for(lock, std::chrono::seconds(60), [this] { return letGo; });
        }
    }
    Response response;
    response.status = one.status;
    for (const QByteArray& line : one.lines) {
        const int colon = line.indexOf(':');
        response.setHeader(line.left(colon).toStdString(), line.mid(colon + 2).toStdString());
    }
    if (one.status == 403)
        return response;
    const QByteArray file = makeVersion(one.file, kSize).bytes;
    qint64 from = 0;
    if (one.status == 206 && range.startsWith("bytes=") && range.endsWith('-'))
        from = range.mid(6, range.size() - 7).toLongLong();
    else
        response.status = 200;
    if (response.status == 206)
        response.setHeader(
            "Content-Range",
            QString("bytes %1-%2/%3").arg(from).arg(kSize - 1).arg(kSize).toStdString());
    response.body = file.mid(int(from)).toStdString();
    response.closeDelimited = one.close;
    if (one.bytes >= 0 && one.bytes < qint64(response.body.size())) {
        if (one.close)
            response.body.resize(size_t(one.bytes));
        else
            response.cutAfter = std::uint64_t(one.bytes);
    }
    if (response.status == 200 && !response.cutAfter &&
        qint64(response.body.size()) == file.size()) {
        std::lock_guard<std::mutex> lock(toldMutex);
        ++wholeTold;
    }
    return response;
}

// Downloads what the script sends: each retry wait ends the program, as does an answer held
// on its way (its entry saved at that moment); the next start goes on from the saved entry.
TestDownloadVersions::Cost TestDownloadVersions::tell(const QList<Sent>& answers,
                                                      qint64 serviceSize, const QByteArray& partial,
                                                      const ServerFile::Record& kept) {
    constexpr int kMostRuns = 12;
    bench.clear();
    {
        std::lock_guard<std::mutex> lock(toldMutex);
        script = answers;
        told = wholeTold = 0;
        toldLog.clear();
        holding = letGo = false;
    }
    const QString first = QString(bench.location).replace("/model/", "/told/");
    const QString second = QString(bench.otherNode).replace("/node2/", "/told2/");
    bench.fixture.service().faults().next(
        "/api/session/download",
        devservice::Fault::status(200, "{\"code\":200,\"msg\":\"OK\",\"location\":\"" +
                                           second.toStdString() + "\"}"));
    Cost cost;
    if (!partial.isEmpty() && !DownloadJobFixture::writeFile(bench.path(), partial))
        return cost;
    bench.job = jobOf(entryDocument(bench.path(), serviceSize, first, kept));
    const auto isHolding = [this] {
        std::lock_guard<std::mutex> lock(toldMutex);
        return holding && !letGo;
    };
    while (bench.job && ++cost.runs <= kMostRuns) {
        bench.waits.reset();
        bench.waits.holdNextRetry();
        bench.job->startDownload();
        if (!waitFor(
                [&] { return bench.waits.isHolding() || isHolding() || !bench.job->isRunning(); }))
            break;
        if (!bench.waits.isHolding() && !isHolding())
            break; // it ended
        // The program ends: what its list holds now is what the next start finds.
        const QByteArray saved = historyOf(*bench.job);
        bench.job->stopDownload();
        const bool ended = bench.job->wait(20000);
        {
            // Only once the program is gone: nothing of the held answer reaches it.
            std::lock_guard<std::mutex> lock(toldMutex);
            letGo = true;
            toldChanged.notify_all();
        }
        if (!ended)
            return cost;
        bench.job = jobOf(saved);
    }
    if (!bench.job || !bench.job->wait(20000))
        return cost;
    cost.text = bench.job->getStatusText();
    cost.file = readFile(bench.path());
    std::lock_guard<std::mutex> lock(toldMutex);
    cost.requests = told;
    cost.wholeAnswers = wholeTold;
    cost.trace = QString("%1: %2 runs, %3 requests, %4 whole transfers, %5 bytes:\n%6")
                     .arg(cost.text)
                     .arg(cost.runs)
                     .arg(cost.requests)
                     .arg(cost.wholeAnswers)
                     .arg(cost.file.size())
                     .arg(toldLog.join('\n'))
                     .toUtf8();
    return cost;
}

QTEST_GUILESS_MAIN(TestDownloadVersions)
#include "test_downloadversions.moc"
