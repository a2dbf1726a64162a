// What a download keeps of the server's file between its runs, and what it sends of it: a
// resume asks again for a stretch of the bytes on disk and goes on only where it came as on
// disk; the strong version its partial file came from goes out as If-Range; the history
// keeps what a later run needs to judge as this one would, and nothing it needs to keep two
// files apart; a server that never gives the file ends the run, after a few answers asked
// for at once.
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
    bool noTotal = false; // a part names no total ("/*")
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

Sent withoutTotal(Sent one) {
    one.noTotal = true;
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
    void resumeComparesAStretch_data();
    void resumeComparesAStretch();
    void killBeforeTheListKnewTheVersion_data();
    void killBeforeTheListKnewTheVersion();
    void historyKeepsTheRecord();
    void unusableRecordReadsAsNothingKnown();
    void newLocationKeepsOnlyLengths();
    void endlessRefusalsEnd();
    void quickAsksAreFew_data();
    void quickAsksAreFew();
    void weakVersionsCostNothing_data();
    void weakVersionsCostNothing();
    void storiesEndWithOneVersion_data();
    void storiesEndWithOneVersion();
    void replacedFileEndsWhole_data();
    void replacedFileEndsWhole();
    void stretchFromTheListIsNoShorterThanTheLeast();
    void lineThatCutsWithinTheLeastStretch();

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
              const ServerFile::Record& kept, bool restarts = true, qint64 length = kSize);

    ServerBench bench;
    // The script the server answers from, and what it did with it.
    std::mutex toldMutex;
    std::condition_variable toldChanged;
    QList<Sent> script;
    qint64 toldLength = kSize; // of every version of the file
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

// A resumed download asks again for the bytes on disk (all of them here: fewer than a
// stretch) and names the strong version its partial file came from, so that a server whose
// file changed sends the whole new one; what names no bytes a request may ask for (a weak
// ETag, a date that may not have settled) is neither sent nor kept.
void TestDownloadVersions::resumeNamesItsVersion_data() {
    QTest::addColumn<int>("naming");
    QTest::addColumn<QString>("ifRange"); // "-": none
    QTest::newRow("ETag") << int(Naming::Tag) << "\"n1-v1-200\"";
    QTest::newRow("settled date") << int(Naming::SettledDate) << "Mon, 01 Jan 2024 11:00:00 GMT";
    QTest::newRow("date without the answer's") << int(Naming::Date) << "-";
    QTest::newRow("renewed date") << int(Naming::RenewedDate) << "-";
    QTest::newRow("weak ETag") << int(Naming::WeakTag) << "-";
    QTest::newRow("no version") << int(Naming::None) << "-";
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
    const QByteArray held = bench.job->serverRecord().version;
    QCOMPARE(held, ifRange == "-" ? QByteArray() : ifRange.toLatin1());
    bench.job = jobOf(historyOf(*bench.job));
    QVERIFY(bench.job);
    QCOMPARE(bench.job->serverRecord().version, held);
    QVERIFY(JobRecorder(bench.job.get()).runToEnd());
    QCOMPARE(bench.job->getStatusText(), QString("Completed"));
    QCOMPARE(readFile(bench.job->getPath()), first.bytes);
    // The cut answer and the failed retry, then the new run's one request.
    const QList<Request> requests = bench.server.requests();
    QCOMPARE(requests.size(), 3);
    for (int i : {1, 2}) { // the resumes of the cut answer's bytes
        QCOMPARE(QString::fromStdString(requests[i].header("Range").value_or("")),
                 QString("bytes=0-"));
        QCOMPARE(QString::fromStdString(requests[i].header("If-Range").value_or("-")), ifRange);
    }
}

// A resume asks for the last stretch of the bytes on disk again, with the rest. What comes of
// the stretch is compared with the disk, never written again nor counted as progress: the
// file gains only what lies past it. Cut within the stretch, the answer wrote nothing; a
// stretch that differs is another file, and the whole file is asked for.
void TestDownloadVersions::resumeComparesAStretch_data() {
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("held"); // the first resume held halfway, then stopped
    QTest::addColumn<bool>("cut");  // the first resume cut within its stretch
    QTest::newRow("unchanged") << false << false << false;
    QTest::newRow("unchanged, held, stopped") << false << true << false;
    QTest::newRow("unchanged, cut within the stretch") << false << false << true;
    QTest::newRow("replaced by a file of the same length") << true << false << false;
}

void TestDownloadVersions::resumeComparesAStretch() {
    QFETCH(bool, replaced);
    QFETCH(bool, held);
    QFETCH(bool, cut);
    constexpr qint64 kFile = 400 * 1024;
    qint64 onDisk = 150 * 1024;
    const ServerKind kind{Ranges::Totals, Framing::Length, Naming::None, false};
    const Version first = makeVersion(1, kFile);
    const Version second = makeVersion(2, kFile);
    bench.server.reset(kind, replaced ? second : first);
    QVERIFY(DownloadJobFixture::writeFile(bench.path(), first.bytes.left(int(onDisk))));
    bench.job = jobOf(entryDocument(bench.path(), kFile, bench.location));
    QVERIFY(bench.job);
    if (held) {
        // Held halfway through its body: the file gains, and the progress shows, only what
        // came past the stretch.
        bench.server.holdNext(Cut::Half);
        bench.job->startDownload();
        QVERIFY(bench.server.waitUntilHeld());
        const qint64 gained = (kFile - (onDisk - ServerFile::kStretch)) / 2 - ServerFile::kStretch;
        const double expected = double(onDisk + gained) / double(kFile);
        QVERIFY2(waitFor([&] { return bench.job->progress() >= expected; }),
                 qPrintable(QString::number(bench.job->progress())));
        QCOMPARE(bench.job->progress(), expected);
        bench.job->stopDownload();
        bench.server.release();
        QVERIFY(bench.job->wait(20000));
        onDisk += gained;
        QCOMPARE(readFile(bench.path()), first.bytes.left(int(onDisk)));
        bench.server.reset(kind, first);
    }
    if (cut)
        bench.server.cutNext({Cut::FirstByte}, nullptr);
    QVERIFY(JobRecorder(bench.job.get()).runToEnd());
    QCOMPARE(bench.job->getStatusText(), QString("Completed"));
    QCOMPARE(readFile(bench.path()), (replaced ? second : first).bytes);
    QCOMPARE(bench.job->progress(), 1.0);
    // Every resume asks from a stretch before the bytes on disk end; a replaced file is then
    // asked for whole, and comes once. Cut within its stretch, an answer leaves the next
    // one a shorter stretch.
    const QString resume = QString("1 bytes=%1- | -").arg(onDisk - ServerFile::kStretch);
    if (replaced) {
        QCOMPARE(bench.server.log(), QStringList({resume, "1 - | -"}));
        QCOMPARE(bench.server.wholeTransfers(), 1);
        return;
    }
    const qint64 last = cut ? ServerFile::kStretch / 4 : ServerFile::kStretch;
    const QString again = QString("1 bytes=%1- | -").arg(onDisk - last);
    QCOMPARE(bench.server.log(), cut ? QStringList({resume, again}) : QStringList({resume}));
    QCOMPARE(bench.server.bytesSent(), (cut ? 1 : 0) + kFile - onDisk + last);
    QCOMPARE(bench.server.wholeAnswers(), 0);
}

// A kill before the list knew the version the answer named (the program had just started,
// its first write of the list still to come): the bytes on disk are of a version the list
// does not name. The server's file then replaced by one of the same length: the next start
// resumes, the stretch differs, and the new file comes whole; never the old file's first
// bytes with the new one's rest.
void TestDownloadVersions::killBeforeTheListKnewTheVersion_data() {
    QTest::addColumn<bool>("listed"); // the list had the version after all
    QTest::addColumn<bool>("ifRange");
    QTest::newRow("the version not in the list") << false << false;
    QTest::newRow("the version not in the list, If-Range honoured") << false << true;
    QTest::newRow("the version in the list") << true << false;
    QTest::newRow("the version in the list, If-Range honoured") << true << true;
}

void TestDownloadVersions::killBeforeTheListKnewTheVersion() {
    QFETCH(bool, listed);
    QFETCH(bool, ifRange);
    constexpr qint64 kFile = 600 * 1024;
    const ServerKind kind{Ranges::Totals, Framing::Length, Naming::Tag, ifRange};
    const Version first = makeVersion(1, kFile);
    const Version second = makeVersion(2, kFile);
    bench.server.reset(kind, first);
    bench.server.holdNext(Cut::Half);
    const QByteArray started = entryDocument(bench.path(), kFile, bench.location);
    bench.job = jobOf(started);
    QVERIFY(bench.job);
    bench.job->startDownload();
    QVERIFY(bench.server.waitUntilHeld());
    QVERIFY(waitFor([&] { return bench.job->serverRecord().unfinished; }));
    QCOMPARE(bench.job->serverRecord().version, bench.server.heldFor(first));
    // The list as the kill finds it, and the bytes the answer brought: once bytes went in,
    // the list says the file is the download's (it is written before the first byte), which
    // the job's thread may reach after the answer's headers on a busy machine.
    if (listed)
        QVERIFY(waitFor([&] { return bench.job->ownFile() == DownloadFile::OwnFile::Written; }));
    const QByteArray listFound = listed ? historyOf(*bench.job) : started;
    bench.job->stopDownload();
    bench.server.release();
    QVERIFY(bench.job->wait(20000));
    QVERIFY(DownloadJobFixture::writeFile(bench.path(), bench.server.heldBytes()));
    QCOMPARE(bench.server.heldBytes().size(), int(kFile / 2));
    bench.server.replace(second);
    bench.server.newRun();
    bench.job = jobOf(listFound);
    QVERIFY(bench.job);
    JobRecorder run(bench.job.get());
    QVERIFY(run.runToEnd());
    const QByteArray trace = bench.server.log().join('\n').toUtf8();
    QVERIFY2(bench.job->getStatusText() == "Completed", trace.constData());
    QVERIFY2(readFile(bench.path()) == second.bytes, trace.constData());
    // The resume, then the whole file, unless the server sent it for the If-Range.
    QVERIFY2(bench.server.requestsThisRun() == (listed && ifRange ? 1 : 2), trace.constData());
    QCOMPARE(bench.server.log().at(1).section(' ', 1, 1),
             QString("bytes=%1-").arg(kFile / 2 - ServerFile::kStretch));
}

// What a run learnt of the server's file is kept with an unfinished entry, after the
// attributes the file has always had, and read back whole. What older lists kept of weak
// versions is read and passed over.
void TestDownloadVersions::historyKeepsTheRecord() {
    DownloadFile kept("a.bin", bench.fixture.localPath("a.bin"), "", "", "1", "false",
                      "https://www.localhost/file/X", "", kSize);
    kept.setSession(bench.location);
    ServerFile::Record record;
    record.version = "\"v 1:2\"";
    record.provenLength = 250;
    record.provenVersion = "\"v 0\"";
    record.seen = {{120, {}}, {150, "\"a b:c%\""}, {150, "Mon, 01 Jan 2024 10:00:00 GMT"}};
    record.unfinished = true;
    record.wholeNeeded = true;
    record.stretch = 6000;
    kept.setServerRecord(record);
    kept.setOwnFile(DownloadFile::OwnFile::Written); // as the bytes that came make it
    const QByteArray document = DownloadHistory::document({&kept}, "u");
    QVERIFY2(document.contains("session=\"" + bench.location.toUtf8() +
                               "\" validator=\"&quot;v 1:2&quot;\" proven_size=\"250\" "
                               "proven_version=\"&quot;v 0&quot;\" "
                               "seen=\"120 150:%22a%20b%3Ac%25%22 "
                               "150:Mon%2C%2001%20Jan%202024%2010%3A00%3A00%20GMT\" "
                               "cut=\"true\" ask_whole=\"true\" stretch=\"6000\" "
                               "own_file=\"written\">a.bin</file>"),
             document.constData());
    QCOMPARE(jobOf(document)->serverRecord(), record);
    // Ends and a total that a part which brought no byte showed are tied to no file; a list
    // without that mark (as older ones) ties them to the bytes on disk.
    ServerFile::Record untied = record;
    untied.provenUntied = true;
    untied.seen[1].untied = true;
    kept.setServerRecord(untied);
    const QByteArray marked = DownloadHistory::document({&kept}, "u");
    QVERIFY2(marked.contains("proven_untied=\"true\"") &&
                 marked.contains("seen_untied=\"150:%22a%20b%3Ac%25%22\""),
             marked.constData());
    QCOMPARE(jobOf(marked)->serverRecord(), untied);
    kept.setServerRecord(record);
    // An older list's weak versions, wherever they stood, name nothing now.
    QByteArray older = document;
    older.replace("validator=\"&quot;v 1:2&quot;\"",
                  "weak_validator=\"W/&quot;v 1&quot;\" weak_last=\"W/&quot;v 2&quot;\" "
                  "weak_last_date=\"Mon, 08 Jan 2024 10:00:00 GMT\" weak_changes=\"2\"");
    older.replace("proven_version=\"&quot;v 0&quot;\"", "proven_version=\"W/&quot;v 0&quot;\"");
    older.replace("150:%22a%20b%3Ac%25%22", "150:W%2F%22a%22");
    ServerFile::Record withoutWeak = record;
    withoutWeak.version.clear();
    withoutWeak.provenVersion.clear();
    withoutWeak.seen[1].version.clear();
    QCOMPARE(jobOf(older)->serverRecord(), withoutWeak);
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
    QCOMPARE(recordOf("validator=\"&quot;ngày&quot;\""), ServerFile::Record());
    QCOMPARE(recordOf("proven_size=\"-5\" cut=\"yes\""), ServerFile::Record());
    // A stretch is shorter than the full one, and some bytes long; one shorter than the
    // least reads as the least.
    for (const char* stretch : {"0", "-4", "65536", "1e3", "99999999999"})
        QCOMPARE(recordOf(QString("stretch=\"%1\"").arg(stretch)), ServerFile::Record());
    for (const char* stretch : {"1", "1500", "4096"})
        QCOMPARE(recordOf(QString("stretch=\"%1\"").arg(stretch)).stretch,
                 ServerFile::kLeastStretch);
    QCOMPARE(recordOf("proven_size=\"1e3\" seen=\"x 12:%0D%0A :5\""), ServerFile::Record());
    // Nor what belongs to what was not kept, nor anything but "true".
    QCOMPARE(recordOf("proven_version=\"&quot;v1&quot;\" ask_whole=\"yes\""), ServerFile::Record());
    QCOMPARE(recordOf("proven_size=\"5\" proven_version=\"&quot;v1&#10;&quot;\"").provenVersion,
             QByteArray());
    // What older lists kept of weak versions is passed over, whatever it holds.
    QCOMPARE(recordOf("weak_validator=\"W/&quot;v1&quot;\" weak_last=\"W/&quot;ngày&quot;\" "
                      "weak_last_date=\"Mon, 08 Jan 2024\" weak_changes=\"-1\""),
             ServerFile::Record());
    QCOMPARE(recordOf("weak_changes=\"7\" validator=\"W/&quot;v1&quot;\""), ServerFile::Record());
    ServerFile::Record old;
    old.version = "Mon, 01 Jan 2024 10:00:00 GMT";
    QCOMPARE(recordOf("validator=\"Mon, 01 Jan 2024 10:00:00 GMT\""), old);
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
    record.version = "\"v1\"";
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

// Whole answers asked for at once, over a server without ranges or a length whose answers
// end with the connection (the service's size unknown): a few, then the usual wait. A
// server that names a new strong version at every answer never proves where its file ends,
// and gives up after its attempts; one that names two by turns, or renews its weak ones
// for a while, completes.
void TestDownloadVersions::quickAsksAreFew_data() {
    QTest::addColumn<QByteArrayList>("tags"); // the ETag of each answer, by turns; "": none
    QTest::addColumn<bool>("completes");
    QTest::addColumn<int>("wholeAnswers"); // at most
    QByteArrayList everyAnswer;
    for (int i = 0; i < 100; ++i)
        everyAnswer << "\"n" + QByteArray::number(i) + '"';
    // kQuickAsks at once, then one for each of the eleven attempts.
    QTest::newRow("a new strong ETag at every answer") << everyAnswer << false << 3 + 11;
    // One whole transfer more than a server naming one.
    QTest::newRow("two strong ETags by turns") << QByteArrayList{"\"a\"", "\"b\""} << true << 3;
    QByteArrayList settling{"W/\"r1\"", "W/\"r2\""};
    for (int i = 0; i < 98; ++i)
        settling << "W/\"s\"";
    QTest::newRow("weak ETags renewed twice, then alike") << settling << true << 2;
    QTest::newRow("no ETag") << QByteArrayList{""} << true << 2;
}

void TestDownloadVersions::quickAsksAreFew() {
    QFETCH(QByteArrayList, tags);
    QFETCH(bool, completes);
    QFETCH(int, wholeAnswers);
    const auto calls = std::make_shared<std::atomic<int>>(0);
    const QByteArray file = makeVersion(1, kSize).bytes;
    // A route of its own for each row.
    static int row = 0;
    const QString prefix = QString("/renewing%1/").arg(++row);
    bench.storage->routePrefix("GET", prefix.toStdString(), [calls, tags, file](const Request&) {
        Response whole;
        const QByteArray tag = tags.at((*calls)++ % tags.size());
        if (!tag.isEmpty())
            whole.setHeader("ETag", tag.toStdString());
        whole.body = file.toStdString();
        whole.closeDelimited = true;
        return whole;
    });
    const QString renewing = QString(bench.location).replace("/model/", prefix);
    bench.job = jobOf(entryDocument(bench.path(), 0, renewing));
    QVERIFY(bench.job);
    JobRecorder run(bench.job.get());
    QVERIFY(run.runToEnd());
    const QByteArray trace = run.texts().join(" | ").toUtf8();
    QVERIFY2(*calls <= wholeAnswers, qPrintable(QString::number(*calls) + ": " + trace));
    if (completes) {
        QVERIFY2(bench.job->getStatusText() == "Completed", trace.constData());
        QCOMPARE(readFile(bench.path()), file);
        return;
    }
    QCOMPARE(bench.job->getState(), 2);
    QCOMPARE(bench.waits.retryWaits(), 11);
}

// A server that names versions that promise no bytes (weak ETags, dates that may not have
// settled), renewed at every answer or for a while, over a line that cuts every answer
// after 8 000 bytes of a 20 000-byte file: the download completes with no more requests or
// whole answers than from the same server naming no version, also when the program ends
// at every retry and the next start goes on from the saved list. Among them one that stamps
// each answer's Last-Modified with the moment and sends no Date, so that a part and the
// whole file asked for right after it name the same one.
void TestDownloadVersions::weakVersionsCostNothing_data() {
    QTest::addColumn<int>("naming");
    QTest::addColumn<int>("ranges");
    QTest::addColumn<bool>("sizeKnown");
    QTest::addColumn<bool>("restarts");
    const int totals = int(Ranges::Totals);
    const int noTotals = int(Ranges::NoTotals);
    const QList<QPair<const char*, Naming>> namings{
        {"renewed date", Naming::RenewedDate},
        {"renewed weak ETag", Naming::RenewedWeakTag},
        {"date renewed at every run", Naming::RunDate},
        {"date of the moment without Date", Naming::MomentDate},
        {"date renewed twice", Naming::SettlingDate},
        {"weak ETag renewed twice", Naming::SettlingWeakTag}};
    for (const auto& [name, naming] : namings) {
        for (const bool restarts : {false, true}) {
            const QByteArray end = restarts ? ", restarted at every retry" : ", one run";
            QTest::newRow(name + end) << int(naming) << totals << true << restarts;
            QTest::newRow(name + (", no totals, size unknown" + end))
                << int(naming) << noTotals << false << restarts;
        }
    }
}

void TestDownloadVersions::weakVersionsCostNothing() {
    QFETCH(int, naming);
    QFETCH(int, ranges);
    QFETCH(bool, sizeKnown);
    QFETCH(bool, restarts);
    const Version file = makeVersion(1, 20000);
    const qint64 size = sizeKnown ? file.bytes.size() : 0;
    ServerKind kind{Ranges(ranges), Framing::Length, Naming::None, true};
    const Cost plain = download(kind, file, size, restarts);
    QCOMPARE(plain.text, QString("Completed"));
    kind.naming = Naming(naming);
    const Cost weak = download(kind, file, size, restarts);
    const QByteArray trace = QByteArray::number(plain.requests) + " requests, " +
                             QByteArray::number(plain.wholeAnswers) +
                             " whole answers without versions; " + weak.trace;
    QVERIFY2(weak.text == "Completed", trace.constData());
    QVERIFY2(weak.file == file.bytes, trace.constData());
    QVERIFY2(weak.requests <= plain.requests, trace.constData());
    QVERIFY2(weak.wholeAnswers <= plain.wholeAnswers, trace.constData());
}

// Downloads the file over a line that cuts every answer after 8 000 bytes, more than the
// least stretch, so that each resume it cuts brings the file further. With `restarts`, each
// retry wait ends the program: the job is stopped there, and one made from its saved entry
// goes on.
TestDownloadVersions::Cost TestDownloadVersions::download(const ServerKind& kind,
                                                          const Version& file, qint64 serviceSize,
                                                          bool restarts) {
    constexpr int kMostRuns = 12;
    bench.clear();
    bench.server.reset(kind, file);
    bench.server.cutEvery(8000);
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
            waitFor([&] { return bench.waits.isHolding() || runIsOver(*bench.job); }) &&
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
    if (!runIsOver(*bench.job))
        bench.job->stopDownload();
    if (!runEnded(*bench.job, 20000))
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

// Sequences of answers that ended "Completed" with bytes of no one version, or a cut file:
// each through the real job, the program ended at every retry wait (and where an answer is
// held) and started again from its saved entry, or not at all. Each ends with exactly one
// version, each scripted answer asked for once (or as many as the row says), none more.
void TestDownloadVersions::storiesEndWithOneVersion_data() {
    QTest::addColumn<QList<Sent>>("script");
    QTest::addColumn<bool>("sizeKnown");
    QTest::addColumn<QByteArray>("partial"); // the version kept with 100 bytes of the first
    QTest::addColumn<bool>("restarts");
    QTest::addColumn<int>("version"); // the one that completes
    QTest::addColumn<int>("asked");   // requests, when not one for each scripted answer
    const QByteArray fresh = "-";     // no partial file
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
            << QList<Sent>{closing(sent(200, 1, named(1), 30)), closing(sent(206, 1, named(2), 50)),
                           closing(sent(200, 1, named(3), 30)), closing(sent(206, 1, named(4)))}
            << false << fresh << true << 1 << -1;
    }
    // The file replaced; a part of the new one decides for the whole file; the location
    // expires at that request, and the program ends before the next location answers.
    for (const bool sizeKnown : {true, false}) {
        QTest::newRow(sizeKnown ? "asked for whole, moved, ended"
                                : "asked for whole, moved, ended, size unknown")
            << QList<Sent>{sent(206, 2, tag("\"b\"")), sent(403, 2, {}),
                           held(sent(200, 2, tag("\"n2-b\""))), sent(206, 2, tag("\"n2-b\""))}
            << sizeKnown << QByteArray("\"a\"") << true << 2 << -1;
    }
    // Ended between that decision and its request: the next start asks for the whole file
    // at once, and the part it would have had again is never asked for.
    QTest::newRow("asked for whole, ended")
        << QList<Sent>{sent(206, 2, tag("\"b\"")), held(sent(200, 2, tag("\"b\""))),
                       sent(206, 2, tag("\"b\"")), sent(200, 2, tag("\"b\""))}
        << true << QByteArray("\"a\"") << true << 2 << 3;
    // Dates renewed at two answers in a row, then one that stays; the file then replaced
    // under a new date.
    QTest::newRow("dates renewed, then settled, then the file replaced")
        << QList<Sent>{sent(200, 1, ofTheMoment(1), 40), sent(206, 1, ofTheMoment(2), 80),
                       sent(206, 1, settling(3), 120), sent(206, 2, ofTheMoment(4)),
                       sent(200, 2, ofTheMoment(5))}
        << true << fresh << true << 2 << -1;
    // Weak ETags that stay, of a file replaced twice (and a third time).
    QTest::newRow("weak ETags of a file replaced three times")
        << QList<Sent>{sent(200, 1, tag("W/\"a\""), 40), sent(206, 2, tag("W/\"b\"")),
                       sent(200, 2, tag("W/\"b\""), 40), sent(206, 3, tag("W/\"c\"")),
                       sent(200, 3, tag("W/\"c\""), 40), sent(206, 4, tag("W/\"d\"")),
                       sent(200, 4, tag("W/\"d\""))}
        << true << fresh << true << 4 << -1;
    // Weak ETags renewed at every answer, then the file replaced and named with a version
    // that promises its bytes.
    const QByteArrayList settled{"Last-Modified: Mon, 01 Jan 2024 10:00:00 GMT",
                                 "Date: Mon, 08 Jan 2024 10:00:00 GMT"};
    for (const bool sizeKnown : {true, false}) {
        for (const bool date : {false, true}) {
            const QByteArrayList named = date ? settled : tag("\"b\"");
            const QByteArray name = QByteArray("renewed weak ETags, then ") +
                                    (date ? "a settled date" : "a strong ETag") +
                                    (sizeKnown ? "" : ", size unknown");
            QTest::newRow(name.constData())
                << QList<Sent>{sent(200, 1, tag("W/\"r1\""), 40), sent(206, 1, tag("W/\"r2\""), 80),
                               sent(206, 1, tag("W/\"r3\""), 120), sent(206, 2, named),
                               sent(200, 2, named)}
                << sizeKnown << fresh << true << 2 << -1;
        }
    }
    // Weak versions across a move: the file replaced once at the old location, a 403, the
    // new location's file cut, then replaced there too.
    for (const bool dates : {false, true}) {
        const auto named = [&](int i) {
            return dates ? ofTheMoment(i) : tag("W/\"x" + QByteArray::number(i) + '"');
        };
        for (const bool sizeKnown : {true, false}) {
            for (const bool restarts : {false, true}) {
                const QByteArray name = QByteArray(dates ? "unsettled dates" : "weak ETags") +
                                        " across a move" + (sizeKnown ? "" : ", size unknown") +
                                        (restarts ? ", restarted" : "");
                QTest::newRow(name.constData())
                    << QList<Sent>{sent(200, 1, named(1), 40), sent(206, 2, named(2)),
                                   sent(403, 2, {}),           sent(200, 3, named(3), 100),
                                   sent(206, 4, named(4)),     sent(200, 4, named(4))}
                    << sizeKnown << fresh << restarts << 4 << -1;
            }
        }
    }
    // Two genuine replacements, each under a date that has not settled: one answer that
    // ignored the Range, cut, and the program ended; then a part of the third file.
    const auto dated = [](int minute, int age) {
        const QByteArray at = "Sat, 10 Feb 2024 10:0" + QByteArray::number(minute) + ":00 GMT";
        return QByteArrayList{"Last-Modified: " + at, "Date: Sat, 10 Feb 2024 10:0" +
                                                          QByteArray::number(minute) + ":" +
                                                          QByteArray::number(10 + age) + " GMT"};
    };
    for (const bool restarts : {false, true}) {
        QTest::newRow(restarts ? "two replacements under fresh dates, restarted"
                               : "two replacements under fresh dates")
            << QList<Sent>{sent(200, 1, dated(1, 0), 40), sent(200, 2, dated(2, 1), 80),
                           sent(206, 3, dated(3, 2)), sent(200, 3, dated(3, 3))}
            << false << fresh << restarts << 3 << -1;
    }
    // A server that names no version, its file replaced by one of the same length.
    for (const bool sizeKnown : {true, false}) {
        QTest::newRow(sizeKnown ? "no version, replaced by a file of the same length"
                                : "no version, replaced by a file of the same length, "
                                  "size unknown")
            << QList<Sent>{sent(206, 2, {}), sent(200, 2, {})} << sizeKnown << QByteArray() << true
            << 2 << -1;
    }
}

void TestDownloadVersions::storiesEndWithOneVersion() {
    QFETCH(QList<Sent>, script);
    QFETCH(bool, sizeKnown);
    QFETCH(QByteArray, partial);
    QFETCH(bool, restarts);
    QFETCH(int, version);
    QFETCH(int, asked);
    ServerFile::Record kept;
    if (partial != "-")
        kept.version = partial;
    const Cost cost =
        tell(script, sizeKnown ? kSize : 0,
             partial != "-" ? makeVersion(1, kSize).bytes.left(100) : QByteArray(), kept, restarts);
    QVERIFY2(cost.text == "Completed", cost.trace.constData());
    QVERIFY2(cost.file == makeVersion(version, kSize).bytes, cost.trace.constData());
    QVERIFY2(cost.requests == (asked < 0 ? script.size() : asked), cost.trace.constData());
}

// A file longer than a stretch, on a server that gives no length (its answers end with the
// connection) and no strong version, the service's size unknown: answers of the first file
// cut at two bytes, the file then replaced, and the first answer of the second cut where
// the first answer of the first was. Where an answer went past, no file ends; what was seen
// of a file is not the one after it: the second file ends whole, across a restart too.
void TestDownloadVersions::replacedFileEndsWhole_data() {
    QTest::addColumn<QList<Sent>>("script");
    QTest::addColumn<bool>("restarts"); // at every retry wait, and where an answer is held
    QTest::addColumn<int>("asked");
    const QList<QPair<const char*, QList<QByteArrayList>>> namings{
        {"no version", {{}, {}}},
        {"weak ETags", {tag("W/\"a\""), tag("W/\"b\"")}},
        {"dates that may not have settled", {settling(1), ofTheMoment(40)}}};
    for (const auto& [name, named] : namings) {
        const auto of = [&](int file, qint64 bytes = -1) {
            return closing(sent(200, file, named.at(file - 1), bytes));
        };
        const auto partOf = [&](int file) {
            return closing(withoutTotal(sent(206, file, named.at(file - 1))));
        };
        for (const bool restarts : {false, true}) {
            const QByteArray end = restarts ? ", restarted" : "";
            // Without ranges: the resume's whole answer ends before the stretch.
            QTest::newRow(QByteArray("no ranges, ") + name + end)
                << QList<Sent>{of(1, 20000), of(1, 100000), of(2, 20000), of(2), of(2)} << restarts
                << 5;
            // And once more at the byte where the first file's second answer ended.
            QTest::newRow(QByteArray("no ranges, both cut alike, ") + name + end)
                << QList<Sent>{of(1, 20000),  of(1, 100000), of(2, 20000),
                               of(2, 100000), of(2),         of(2)}
                << restarts << 6;
            // Parts without totals: the resume's stretch differs, and the whole file asked
            // for instead is cut where the first file's answer ended.
            if (restarts)
                QTest::newRow(QByteArray("parts without totals, ") + name + end)
                    << QList<Sent>{of(1, 20000), partOf(2), held(of(2)),
                                   of(2, 20000), partOf(2), partOf(2)}
                    << true << 6;
            else
                QTest::newRow(QByteArray("parts without totals, ") + name)
                    << QList<Sent>{of(1, 20000), partOf(2), of(2, 20000), partOf(2), partOf(2)}
                    << false << 5;
        }
    }
}

void TestDownloadVersions::replacedFileEndsWhole() {
    QFETCH(QList<Sent>, script);
    QFETCH(bool, restarts);
    QFETCH(int, asked);
    constexpr qint64 kLong = 200000;
    const Cost cost = tell(script, 0, QByteArray(), {}, restarts, kLong);
    QVERIFY2(cost.text == "Completed", cost.trace.constData());
    QVERIFY2(cost.file == makeVersion(2, kLong).bytes, cost.trace.constData());
    QVERIFY2(cost.requests == asked, cost.trace.constData());
}

// A list that keeps a stretch shorter than the least (an older version's, shrunk by a line
// that cut within it) is read as the least: a file replaced by one that differs only before
// the partial file's last byte is told from it.
void TestDownloadVersions::stretchFromTheListIsNoShorterThanTheLeast() {
    constexpr qint64 kFile = 400 * 1024;
    constexpr qint64 onDisk = 150 * 1024;
    const ServerKind kind{Ranges::Totals, Framing::Length, Naming::None, false};
    const Version first = makeVersion(1, kFile);
    Version second = first;
    second.number = 2;
    second.bytes[int(onDisk - 100)] = char(second.bytes.at(int(onDisk - 100)) ^ 0x5a);
    bench.server.reset(kind, second);
    QVERIFY(DownloadJobFixture::writeFile(bench.path(), first.bytes.left(int(onDisk))));
    ServerFile::Record kept;
    kept.stretch = 1;
    bench.job = jobOf(entryDocument(bench.path(), kFile, bench.location, kept));
    QVERIFY(bench.job);
    QCOMPARE(bench.job->serverRecord().stretch, ServerFile::kLeastStretch);
    QVERIFY(JobRecorder(bench.job.get()).runToEnd());
    const QByteArray trace = bench.server.log().join('\n').toUtf8();
    QVERIFY2(bench.job->getStatusText() == "Completed", trace.constData());
    QVERIFY2(readFile(bench.path()) == second.bytes, trace.constData());
    QCOMPARE(bench.server.log(),
             QStringList(
                 {QString("1 bytes=%1- | -").arg(onDisk - ServerFile::kLeastStretch), "1 - | -"}));
}

// A line that cuts every answer within the least stretch brings the file no further: each
// answer is a cut, retried after its wait, and once the attempts are spent the download
// stops as after any cut. The stretch shrinks no further, and nothing is appended to bytes
// on disk that a shorter one would have had to prove.
void TestDownloadVersions::lineThatCutsWithinTheLeastStretch() {
    constexpr qint64 kFile = 400 * 1024;
    constexpr qint64 onDisk = 150 * 1024;
    const ServerKind kind{Ranges::Totals, Framing::Length, Naming::None, false};
    const Version file = makeVersion(1, kFile);
    bench.server.reset(kind, file);
    bench.server.cutEvery(1000);
    QVERIFY(DownloadJobFixture::writeFile(bench.path(), file.bytes.left(int(onDisk))));
    bench.job = jobOf(entryDocument(bench.path(), kFile, bench.location));
    QVERIFY(bench.job);
    QVERIFY(JobRecorder(bench.job.get()).runToEnd());
    const QStringList log = bench.server.log();
    const QByteArray trace = log.join('\n').toUtf8();
    QCOMPARE(bench.job->getState(), 2);
    QCOMPARE(bench.job->getStatusText(), QString("Partial file downloaded"));
    QCOMPARE(bench.waits.retryWaits(), 11);
    QVERIFY2(readFile(bench.path()) == file.bytes.left(int(onDisk)), trace.constData());
    QCOMPARE(log.size(), 11);
    for (const QString& request : log)
        QVERIFY2(request.section('=', 1).section('-', 0, 0).toLongLong() <=
                     onDisk - ServerFile::kLeastStretch,
                 trace.constData());
    QCOMPARE(log.last(), QString("1 bytes=%1- | -").arg(onDisk - ServerFile::kLeastStretch));
    QCOMPARE(bench.job->serverRecord().stretch, ServerFile::kLeastStretch);
}

Response TestDownloadVersions::answerTold(const Request& request) {
    Sent one;
    qint64 length = kSize;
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
        length = toldLength;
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
    const QByteArray file = makeVersion(one.file, length).bytes;
    qint64 from = 0;
    if (one.status == 206 && range.startsWith("bytes=") && range.endsWith('-'))
        from = range.mid(6, range.size() - 7).toLongLong();
    else
        response.status = 200;
    if (response.status == 206)
        response.setHeader("Content-Range",
                           QString("bytes %1-%2/%3")
                               .arg(from)
                               .arg(length - 1)
                               .arg(one.noTotal ? QString("*") : QString::number(length))
                               .toStdString());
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

// Downloads what the script sends: with `restarts`, each retry wait ends the program, as
// does an answer held on its way (its entry saved at that moment); the next start goes on
// from the saved entry.
TestDownloadVersions::Cost TestDownloadVersions::tell(const QList<Sent>& answers,
                                                      qint64 serviceSize, const QByteArray& partial,
                                                      const ServerFile::Record& kept, bool restarts,
                                                      qint64 length) {
    constexpr int kMostRuns = 12;
    bench.clear();
    {
        std::lock_guard<std::mutex> lock(toldMutex);
        script = answers;
        toldLength = length;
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
        if (restarts)
            bench.waits.holdNextRetry();
        bench.job->startDownload();
        if (!waitFor(
                [&] { return bench.waits.isHolding() || isHolding() || runIsOver(*bench.job); }))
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
    if (!bench.job || !runEnded(*bench.job, 20000))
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
