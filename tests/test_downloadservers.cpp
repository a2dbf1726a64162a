// Download jobs against servers whose every answer is scripted by the kind of server they
// are: with byte ranges or without, a length or none, chunked or ending with the connection,
// naming their file's version (ETag, weak ETag, Last-Modified) or not, honouring If-Range
// or not. Whole runs of a real job go through cut answers, stops and restarts (the job
// saved to the history and read back, as the tab does between two sessions), with the
// server's file replaced before, between or during them. Over every case:
//  - a sound server's file ends "Completed", byte for byte, within a few attempts and with
//    at most two whole transfers (or, where the service's size no longer fits the server's
//    file, ends telling so);
//  - no job ends "Completed" with anything but exactly one version of the server's file.
#include "download/downloadhistory.h"
#include "tests/downloadjobfixture.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

using devservice::Request;
using devservice::Response;

namespace {

constexpr qint64 kSize = 200;
const QString kChanged = "Tập tin trên máy chủ đã thay đổi. Vui lòng tải lại tập tin.";

enum class Ranges { None, Totals, NoTotals }; // NoTotals: "/*" totals and bare 416 answers
enum class Framing { Length, Chunked, Close };
enum class Validator { None, Strong, Weak, Date };

struct ServerKind {
    Ranges ranges = Ranges::Totals;
    Framing framing = Framing::Length;
    Validator validator = Validator::None;
    bool ifRange = false; // evaluates If-Range (a mismatch gets the whole file)

    QByteArray name() const {
        static const char* rangeNames[] = {"no ranges", "ranges", "ranges without totals"};
        static const char* framings[] = {"length", "chunked", "closes"};
        static const char* validators[] = {"no version", "ETag", "weak ETag", "Last-Modified"};
        QByteArray text = QByteArray(rangeNames[int(ranges)]) + ", " + framings[int(framing)] +
                          ", " + validators[int(validator)];
        if (ifRange)
            text += " + If-Range";
        return text;
    }
};

// One version of the server's file.
struct Version {
    QByteArray bytes;
    QByteArray tag;  // strong ETag
    QByteArray date; // Last-Modified

    QByteArray validator(Validator kind) const {
        switch (kind) {
        case Validator::Strong:
            return tag;
        case Validator::Weak:
            return "W/" + tag;
        case Validator::Date:
            return date;
        case Validator::None:
            break;
        }
        return QByteArray();
    }
};

Version makeVersion(int number, qint64 size) {
    Version version;
    version.bytes = DownloadJobFixture::content({"/", size, quint64(40 + number), ""});
    version.tag = "\"v" + QByteArray::number(number) + "-" + QByteArray::number(size) + "\"";
    version.date = number == 1 ? "Mon, 01 Jan 2024 10:00:00 GMT" : "Tue, 02 Jan 2024 11:30:00 GMT";
    return version;
}

enum class Start { Fresh, Partial, PartialOfUnknownVersion }; // the latter: no validator kept
enum class Cut { None, FirstByte, Half, AllButOne };          // of the first answer's body
enum class Replace { No, SameLength, Longer, Shorter };

// What happens to one download. The file is replaced before the first run when it starts
// from a partial file, else between the attempts after the cut, or between the runs when
// the user stops the job after the cut (and the next answer, which fails) and starts it
// again.
struct Story {
    bool sizeKnown = false;
    Start start = Start::Fresh;
    Cut cut = Cut::None;
    bool restart = false;
    Replace replace = Replace::No;

    qint64 replacedSize() const {
        return replace == Replace::Longer    ? kSize + 50
               : replace == Replace::Shorter ? kSize - 50
                                             : kSize;
    }
    QByteArray name() const {
        static const char* starts[] = {"fresh", "partial", "partial of unknown version"};
        static const char* cuts[] = {"", ", cut after a byte", ", cut halfway",
                                     ", cut a byte short"};
        static const char* replacements[] = {"", ", replaced", ", replaced by a longer file",
                                             ", replaced by a shorter file"};
        return QByteArray(starts[int(start)]) + cuts[int(cut)] + (restart ? ", restarted" : "") +
               replacements[int(replace)] + (sizeKnown ? ", size known" : ", size unknown");
    }
};

// What a careful client makes of the story. Nothing when no client can tell: a file
// replaced by a server that names no versions, unless a length tells.
struct Expected {
    int version = 1; // the version that completes; 0: the job ends telling of a change
};

std::optional<Expected> expectedOf(const ServerKind& kind, const Story& story) {
    if (story.replace == Replace::No)
        return Expected{1};
    const bool otherLength = story.replace != Replace::SameLength;
    if (story.sizeKnown && otherLength)
        return Expected{0}; // the service's size is no longer the server's file's
    if (kind.ranges == Ranges::None)
        return Expected{2}; // every answer is the whole file
    const bool validatorKept =
        story.start != Start::PartialOfUnknownVersion || story.cut != Cut::None;
    if (kind.validator != Validator::None && validatorKept)
        return Expected{2};
    // A length proven in the run before the file changed: the cut answer's, when it named
    // one (a whole answer's Content-Length, a part's total).
    const bool wholeFirst = story.start == Start::Fresh;
    const bool lengthProven =
        story.cut != Cut::None && !story.restart &&
        (wholeFirst ? kind.framing == Framing::Length : kind.ranges == Ranges::Totals);
    if (otherLength && lengthProven)
        return Expected{0};
    return std::nullopt;
}

// A server of one kind over one version of its file at a time, with its answers cut or
// failed as scripted. Answers on the stand-in's threads.
class ScriptedServer {
public:
    void reset(const ServerKind& serverKind, const Version& first) {
        std::lock_guard<std::mutex> lock(mutex);
        kind = serverKind;
        current = first;
        cut = Cut::None;
        afterCut = nullptr;
        failAfterCut = cutDone = false;
        onFailure = nullptr;
        requestCount = wholeCount = 0;
        runStart = 0;
        requestLog.clear();
        requestList.clear();
    }
    void replace(const Version& next) {
        std::lock_guard<std::mutex> lock(mutex);
        current = next;
    }
    // The next answer is cut; `then` runs once it is made.
    void cutNext(Cut where, std::function<void()> then) {
        std::lock_guard<std::mutex> lock(mutex);
        cut = where;
        afterCut = std::move(then);
    }
    // The answer after the cut one fails with 500; `then` runs before it goes out.
    void failAfterTheCut(std::function<void()> then) {
        std::lock_guard<std::mutex> lock(mutex);
        failAfterCut = true;
        onFailure = std::move(then);
    }
    void newRun() {
        std::lock_guard<std::mutex> lock(mutex);
        runStart = requestCount;
    }
    int requestsThisRun() const {
        std::lock_guard<std::mutex> lock(mutex);
        return requestCount - runStart;
    }
    // 200 answers whose body went out whole.
    int wholeTransfers() const {
        std::lock_guard<std::mutex> lock(mutex);
        return wholeCount;
    }
    QStringList log() const {
        std::lock_guard<std::mutex> lock(mutex);
        return requestLog;
    }
    QList<Request> requests() const {
        std::lock_guard<std::mutex> lock(mutex);
        return requestList;
    }

    Response answer(const Request& request);

private:
    Response refuseRange(qint64 length) const;
    void describe(Response& response) const;

    mutable std::mutex mutex;
    ServerKind kind;
    Version current;
    Cut cut = Cut::None;
    std::function<void()> afterCut;
    bool failAfterCut = false;
    bool cutDone = false;
    std::function<void()> onFailure;
    int requestCount = 0;
    int wholeCount = 0;
    int runStart = 0;
    QStringList requestLog;
    QList<Request> requestList;
};

void ScriptedServer::describe(Response& response) const {
    if (kind.validator == Validator::Date)
        response.setHeader("Last-Modified", current.date.toStdString());
    else if (kind.validator != Validator::None)
        response.setHeader("ETag", current.validator(kind.validator).toStdString());
}

Response ScriptedServer::refuseRange(qint64 length) const {
    Response response;
    response.status = 416;
    if (kind.ranges == Ranges::Totals)
        response.setHeader("Content-Range", "bytes */" + std::to_string(length));
    return response;
}

Response ScriptedServer::answer(const Request& request) {
    std::function<void()> then;
    Response response;
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++requestCount;
        const auto rangeHeader = request.header("Range");
        const auto ifRangeHeader = request.header("If-Range");
        requestLog << QString("%1 | %2").arg(QString::fromStdString(rangeHeader.value_or("-")),
                                             QString::fromStdString(ifRangeHeader.value_or("-")));
        requestList << request;
        if (failAfterCut && cutDone) {
            failAfterCut = cutDone = false;
            response.status = 500;
            response.body = "busy";
            then = std::move(onFailure);
        } else {
            const qint64 length = current.bytes.size();
            qint64 first = -1;
            const QString range = QString::fromStdString(rangeHeader.value_or(""));
            if (kind.ranges != Ranges::None && range.startsWith("bytes=") && range.endsWith('-')) {
                bool ok = false;
                first = range.mid(6, range.size() - 7).toLongLong(&ok);
                if (!ok)
                    first = -1;
            }
            if (first >= 0 && kind.ifRange && ifRangeHeader &&
                QByteArray::fromStdString(*ifRangeHeader) != current.validator(kind.validator))
                first = -1; // another version: the whole file
            if (first >= length) {
                response = refuseRange(length);
            } else {
                response.status = first >= 0 ? 206 : 200;
                const qint64 from = std::max<qint64>(first, 0);
                if (first >= 0)
                    response.setHeader("Content-Range", QString("bytes %1-%2/%3")
                                                            .arg(from)
                                                            .arg(length - 1)
                                                            .arg(kind.ranges == Ranges::Totals
                                                                     ? QString::number(length)
                                                                     : QString("*"))
                                                            .toStdString());
                response.body = current.bytes.mid(int(from)).toStdString();
                response.chunked = kind.framing == Framing::Chunked;
                response.closeDelimited = kind.framing == Framing::Close;
                if (cut != Cut::None) {
                    const qint64 body = qint64(response.body.size());
                    const qint64 keep = cut == Cut::FirstByte ? 1
                                        : cut == Cut::Half    ? body / 2
                                                              : body - 1;
                    if (kind.framing == Framing::Close)
                        response.body.resize(size_t(keep)); // ends as cleanly as a whole one
                    else
                        response.cutAfter = std::uint64_t(keep);
                    cut = Cut::None;
                    cutDone = true;
                    then = std::move(afterCut);
                } else if (response.status == 200) {
                    ++wholeCount;
                }
            }
            describe(response);
        }
    }
    if (then)
        then();
    return response;
}

// Retry waits last a millisecond, but one that the test holds until it stops the job.
class HeldWaits : public TimeSource {
public:
    HeldWaits() { replaced = install(this); }
    ~HeldWaits() override { install(replaced); }

    std::chrono::milliseconds duration(Wait kind, std::chrono::milliseconds designed) override {
        if (kind == Wait::AccountWait)
            return std::chrono::milliseconds(1);
        if (kind != Wait::Retry)
            return designed;
        std::lock_guard<std::mutex> lock(mutex);
        ++retries;
        if (!holdNext)
            return std::chrono::milliseconds(1);
        holdNext = false;
        holding = true;
        changed.notify_all();
        return std::chrono::minutes(10);
    }

    void reset() {
        std::lock_guard<std::mutex> lock(mutex);
        holdNext = holding = false;
        retries = 0;
    }
    void holdNextRetry() {
        std::lock_guard<std::mutex> lock(mutex);
        holdNext = true;
    }
    bool waitUntilHolding() {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [this] { return holding; });
    }
    int retryWaits() const {
        std::lock_guard<std::mutex> lock(mutex);
        return retries;
    }

private:
    TimeSource* replaced = nullptr;
    mutable std::mutex mutex;
    std::condition_variable changed;
    bool holdNext = false;
    bool holding = false;
    int retries = 0;
};

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The jobs a history document holds, read as the tab reads its file.
std::unique_ptr<DownloadFile> jobOf(const QByteArray& document) {
    QXmlStreamReader reader(document);
    while (!reader.atEnd() && !(reader.isStartElement() && reader.name() == "downloadfiles"))
        reader.readNext();
    const QList<DownloadFile*> jobs = DownloadHistory::parseDownloadList(reader, {});
    if (jobs.size() != 1) {
        qDeleteAll(jobs);
        return nullptr;
    }
    return std::unique_ptr<DownloadFile>(jobs.first());
}

// An unfinished entry as this program writes it, with the validator of its partial file
// when one is given.
QByteArray entryDocument(const QString& path, qint64 size, const QString& location,
                         const QByteArray& validator) {
    QByteArray document;
    QXmlStreamWriter writer(&document);
    writer.writeStartDocument();
    writer.writeStartElement("downloadfiles");
    writer.writeStartElement("file");
    writer.writeAttribute("path", path);
    writer.writeAttribute("desc", "");
    writer.writeAttribute("url", "https://www.localhost/file/MODEL");
    writer.writeAttribute("size", QString::number(size));
    writer.writeAttribute("type_file", "1");
    writer.writeAttribute("session", location);
    if (!validator.isEmpty())
        writer.writeAttribute("validator", QString::fromLatin1(validator));
    writer.writeCharacters("model.bin");
    writer.writeEndDocument();
    return document;
}

// A program restart: the job as the history keeps it.
std::unique_ptr<DownloadFile> restarted(const DownloadFile& job) {
    return jobOf(
        DownloadHistory::document(QList<DownloadFile*>{const_cast<DownloadFile*>(&job)}, "u"));
}

} // namespace

Q_DECLARE_METATYPE(ServerKind)
Q_DECLARE_METATYPE(Story)

class TestDownloadServers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void soundServersComplete_data() { everyServer_data(); }
    void soundServersComplete();
    void onlyOneVersionCompletes_data() { everyServer_data(); }
    void onlyOneVersionCompletes();
    void resumeNamesItsVersion_data();
    void resumeNamesItsVersion();
    void historyKeepsTheVersion();
    void endlessRefusalsEnd();

private:
    void everyServer_data();
    // Plays the row's story; the versions the server held.
    void play(Version& first, Version& second);

    DownloadJobFixture fixture;
    HeldWaits waits;
    ScriptedServer server;
    QString location;
    std::unique_ptr<DownloadFile> job;
    QStringList texts; // of the last run
    int lastRunWaits = 0;
};

void TestDownloadServers::initTestCase() {
    QVERIFY(fixture.start());
    fixture.service().routePrefix(
        "GET", "/model/", [this](const Request& request) { return server.answer(request); });
    location = QString("https://127.0.0.1:%1/model/file.bin").arg(fixture.port());
}

void TestDownloadServers::cleanupTestCase() {
    job.reset();
    fixture.stop();
}

void TestDownloadServers::init() {
    waits.reset();
    texts.clear();
    job.reset();
    QFile::remove(fixture.localPath("model.bin"));
}

void TestDownloadServers::everyServer_data() {
    QTest::addColumn<ServerKind>("kind");
    QTest::addColumn<Story>("story");
    // Without ranges every answer is the whole file: the version it names changes nothing.
    // With them, a date is tried where it matters most, as If-Range.
    QList<ServerKind> kinds;
    for (const Framing framing : {Framing::Length, Framing::Chunked, Framing::Close}) {
        kinds.append({Ranges::None, framing, Validator::None, false});
        kinds.append({Ranges::None, framing, Validator::Strong, false});
        for (const Ranges ranges : {Ranges::Totals, Ranges::NoTotals}) {
            kinds.append({ranges, framing, Validator::None, false});
            kinds.append({ranges, framing, Validator::Strong, false});
            kinds.append({ranges, framing, Validator::Strong, true});
            kinds.append({ranges, framing, Validator::Weak, false});
            kinds.append({ranges, framing, Validator::Date, true});
        }
    }
    QList<Story> stories;
    for (const bool known : {true, false}) {
        stories.append({known, Start::Fresh});
        for (const Cut cut : {Cut::FirstByte, Cut::Half, Cut::AllButOne})
            stories.append({known, Start::Fresh, cut});
        stories.append({known, Start::Fresh, Cut::Half, true});
        stories.append({known, Start::Partial});
        stories.append({known, Start::PartialOfUnknownVersion});
        stories.append({known, Start::Partial, Cut::Half, true});
        for (const Replace replace : {Replace::SameLength, Replace::Longer, Replace::Shorter}) {
            stories.append({known, Start::Fresh, Cut::Half, false, replace});
            stories.append({known, Start::Partial, Cut::None, false, replace});
            if (replace == Replace::Shorter)
                continue;
            stories.append({known, Start::Fresh, Cut::Half, true, replace});
            stories.append({known, Start::PartialOfUnknownVersion, Cut::None, false, replace});
            stories.append({known, Start::PartialOfUnknownVersion, Cut::Half, true, replace});
        }
    }
    for (const ServerKind& kind : kinds) {
        for (const Story& story : stories) {
            if (!expectedOf(kind, story))
                continue;
            const QByteArray name = kind.name() + "; " + story.name();
            QTest::newRow(name.constData()) << kind << story;
        }
    }
}

void TestDownloadServers::play(Version& first, Version& second) {
    QFETCH(ServerKind, kind);
    QFETCH(Story, story);
    first = makeVersion(1, kSize);
    second = makeVersion(2, story.replacedSize());
    server.reset(kind, first);
    const QString path = fixture.localPath("model.bin");
    QByteArray validator;
    if (story.start != Start::Fresh) {
        QVERIFY(DownloadJobFixture::writeFile(path, first.bytes.left(int(kSize / 2))));
        if (story.start == Start::Partial)
            validator = first.validator(kind.validator);
    }
    job = jobOf(entryDocument(path, story.sizeKnown ? kSize : 0, location, validator));
    QVERIFY(job);
    const Version next = second;
    const bool replaced = story.replace != Replace::No;
    if (replaced && story.cut == Cut::None)
        server.replace(next);
    if (story.cut != Cut::None) {
        std::function<void()> then;
        if (replaced && !story.restart)
            then = [this, next] { server.replace(next); };
        server.cutNext(story.cut, then);
    }
    if (story.restart) {
        server.failAfterTheCut([this] { waits.holdNextRetry(); });
        job->startDownload();
        QVERIFY(waits.waitUntilHolding());
        job->stopDownload();
        QVERIFY(job->wait(20000));
        QCOMPARE(job->getState(), 2);
        if (replaced)
            server.replace(next);
        job = restarted(*job);
        QVERIFY(job);
        server.newRun();
    }
    const int waitsBefore = waits.retryWaits();
    JobRecorder run(job.get());
    QVERIFY(run.runToEnd());
    texts = run.texts();
    lastRunWaits = waits.retryWaits() - waitsBefore;
}

void TestDownloadServers::soundServersComplete() {
    QFETCH(ServerKind, kind);
    QFETCH(Story, story);
    Version first, second;
    play(first, second);
    if (QTest::currentTestFailed())
        return;
    const QByteArray trace = (texts.join(" | ") + "\n" + server.log().join("\n")).toUtf8();
    const Expected expected = *expectedOf(kind, story);
    QVERIFY2(server.requestsThisRun() <= 4, trace.constData());
    if (expected.version == 0) {
        QVERIFY2(job->getState() == 4 && job->getStatusText() == kChanged, trace.constData());
        return;
    }
    // Only a cut answer is a failure to wait after; a run without one never waits.
    QVERIFY2(lastRunWaits <= (story.cut != Cut::None && !story.restart ? 1 : 0), trace.constData());
    QVERIFY2(job->getStatusText() == "Completed", trace.constData());
    QVERIFY2(readFile(job->getPath()) == (expected.version == 1 ? first : second).bytes,
             trace.constData());
    QVERIFY2(server.wholeTransfers() <= 2, trace.constData());
}

void TestDownloadServers::onlyOneVersionCompletes() {
    Version first, second;
    play(first, second);
    if (QTest::currentTestFailed())
        return;
    const QByteArray file = readFile(job->getPath());
    const QByteArray trace = (texts.join(" | ") + "\n" + server.log().join("\n")).toUtf8();
    if (job->getState() == 3)
        QVERIFY2(file == first.bytes || file == second.bytes, trace.constData());
    else
        QVERIFY2(job->getStatusText() != "Completed", trace.constData());
}

// A resumed download names the version its partial file came from, so that a server whose
// file changed sends the whole new one; a weak ETag can't name bytes, so none goes.
void TestDownloadServers::resumeNamesItsVersion_data() {
    QTest::addColumn<int>("validator");
    QTest::addColumn<QString>("ifRange"); // "-": none
    QTest::newRow("ETag") << int(Validator::Strong) << "\"v1-200\"";
    QTest::newRow("Last-Modified") << int(Validator::Date) << "Mon, 01 Jan 2024 10:00:00 GMT";
    QTest::newRow("weak ETag") << int(Validator::Weak) << "-";
    QTest::newRow("no version") << int(Validator::None) << "-";
}

void TestDownloadServers::resumeNamesItsVersion() {
    QFETCH(int, validator);
    QFETCH(QString, ifRange);
    const ServerKind kind{Ranges::Totals, Framing::Length, Validator(validator), true};
    const Version first = makeVersion(1, kSize);
    server.reset(kind, first);
    // Cut, stopped, and started again after a restart of the program.
    server.cutNext(Cut::Half, nullptr);
    server.failAfterTheCut([this] { waits.holdNextRetry(); });
    job = jobOf(entryDocument(fixture.localPath("model.bin"), kSize, location, QByteArray()));
    QVERIFY(job);
    job->startDownload();
    QVERIFY(waits.waitUntilHolding());
    job->stopDownload();
    QVERIFY(job->wait(20000));
    job = restarted(*job);
    QVERIFY(job);
    QVERIFY(JobRecorder(job.get()).runToEnd());
    QCOMPARE(job->getStatusText(), QString("Completed"));
    QCOMPARE(readFile(job->getPath()), first.bytes);
    // The cut answer and the failed retry, then the new run's one request.
    const QList<Request> requests = server.requests();
    QCOMPARE(requests.size(), 3);
    for (int i : {1, 2}) { // the resumes of the cut answer's bytes
        QCOMPARE(QString::fromStdString(requests[i].header("Range").value_or("")),
                 QString("bytes=%1-").arg(kSize / 2));
        QCOMPARE(QString::fromStdString(requests[i].header("If-Range").value_or("-")), ifRange);
    }
}

// The version of a partial file is kept with its entry, after the attributes the file has
// always had and only while the download is unfinished. What could break a header line or
// the document is never kept, whether it came from a server or a hand-edited file.
void TestDownloadServers::historyKeepsTheVersion() {
    DownloadFile kept("a.bin", fixture.localPath("a.bin"), "", "", "1", "false",
                      "https://www.localhost/file/X", "", kSize);
    kept.setSession(location);
    kept.setValidator("\"v1\"");
    const QByteArray document = DownloadHistory::document({&kept}, "u");
    QVERIFY2(document.contains("session=\"" + location.toUtf8() +
                               "\" validator=\"&quot;v1&quot;\">a.bin</file>"),
             document.constData());
    QCOMPARE(jobOf(document)->getValidator(), QString("\"v1\""));
    kept.setFinished(true);
    QVERIFY(!DownloadHistory::document({&kept}, "u").contains("validator"));

    for (const QString& unsafe : {QString("\"v1\"\r\nX-Injected: 1"), QString("W/\"ngày\"")}) {
        kept.setValidator(unsafe);
        QCOMPARE(kept.getValidator(), QString());
        const auto loaded = jobOf(entryDocument(kept.getPath(), kSize, location, unsafe.toUtf8()));
        QVERIFY(loaded);
        QCOMPARE(loaded->getValidator(), QString());
    }
}

// A server that answers every request, whole or not, with another version that it never
// sends: each answer asks for the file again at once, but not for ever.
void TestDownloadServers::endlessRefusalsEnd() {
    const auto calls = std::make_shared<std::atomic<int>>(0);
    fixture.service().routePrefix("GET", "/refusing/", [calls](const Request&) {
        Response refusal;
        refusal.status = 416;
        refusal.setHeader("ETag", "\"n" + std::to_string(++*calls) + "\"");
        return refusal;
    });
    const QString path = fixture.localPath("model.bin");
    QVERIFY(DownloadJobFixture::writeFile(path, makeVersion(1, kSize).bytes.left(100)));
    const QString refusing = QString(location).replace("/model/", "/refusing/");
    job = jobOf(entryDocument(path, 0, refusing, "\"v1\""));
    QVERIFY(job);
    JobRecorder run(job.get());
    QVERIFY(run.runToEnd());
    QCOMPARE(job->getState(), 2);
    QCOMPARE(job->getStatusText(), QString("Service is not available"));
    QCOMPARE(waits.retryWaits(), 11);
    QVERIFY2(*calls <= 11 + 32, qPrintable(QString::number(*calls)));
    QCOMPARE(readFile(path).size(), 100);
}

QTEST_GUILESS_MAIN(TestDownloadServers)
#include "test_downloadservers.moc"
