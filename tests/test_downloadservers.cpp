// Download jobs against servers whose every answer is scripted by the kind of server they
// are: with byte ranges or without, a length or none, chunked or ending with the connection,
// naming their file's versions in one way or another (or not at all), honouring If-Range or
// not. Whole runs of a real job go through cut answers, stops and restarts (the job saved
// to the history and read back, as the tab does between two sessions, also in the middle of
// an answer, as the program's end and a kill find it), expired locations and the server's
// file replaced before, between or during them. Over every case:
//  - a sound server's file ends "Completed", byte for byte, with at most three requests
//    more than the answers cut and two whole transfers more than the cuts of a server
//    without ranges; a server with ranges sends no byte of an unchanged file twice. Or,
//    where the service's size no longer fits the server's file, the job ends telling so;
//  - no job ends "Completed" with anything but exactly one version of the server's file.
#include "download/downloadhistory.h"
#include "tests/downloadjobfixture.h"

#include <QFile>
#include <QFileInfo>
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
// How the server names the versions of its file.
enum class Naming {
    None,
    Tag,         // a strong ETag
    WeakTag,     // a weak ETag, which names no bytes
    Date,        // Last-Modified without a Date: nobody can tell it settled
    SettledDate, // Last-Modified a week before the answer's Date
    RenewedDate, // Last-Modified renewed at every answer, as a dynamic server's is
    TagThenDate, // an ETag for the first version; the next has only a settled date
};

struct ServerKind {
    Ranges ranges = Ranges::Totals;
    Framing framing = Framing::Length;
    Naming naming = Naming::None;
    bool ifRange = false; // evaluates If-Range (a mismatch gets the whole file)

    // Whether a careful client can hold the version of the bytes it has.
    bool namesBytes() const {
        return naming == Naming::Tag || naming == Naming::SettledDate ||
               naming == Naming::TagThenDate;
    }
    QByteArray name() const {
        static const char* rangeNames[] = {"no ranges", "ranges", "ranges without totals"};
        static const char* framings[] = {"length", "chunked", "closes"};
        static const char* namings[] = {"no version",    "ETag",          "weak ETag",
                                        "Last-Modified", "settled date",  "renewed date",
                                        "ETag, then a date"};
        QByteArray text = QByteArray(rangeNames[int(ranges)]) + ", " + framings[int(framing)] +
                          ", " + namings[int(naming)];
        if (ifRange)
            text += " + If-Range";
        return text;
    }
};

// One version of the server's file.
struct Version {
    int number = 1;
    QByteArray bytes;
};

Version makeVersion(int number, qint64 size) {
    return {number, DownloadJobFixture::content({"/", size, quint64(40 + number), ""})};
}

enum class Start { Fresh, Partial, PartialOfUnknownVersion }; // the latter: no version kept
// Where the first answer's body is cut: after a byte, half of it, all but a byte, or where
// the service's size ends (all of a file of that size: a chunked answer whose last chunk
// never comes).
enum class Cut { None, FirstByte, Half, AllButOne, AtSize };
// Which answers are cut: the first; the first two alike; every other one, at other bytes.
enum class Cuts { Once, TwiceAlike, EveryOther };
// How the run is interrupted after the first answer: not; the user's stop during the
// retry wait after it; or in the middle of that answer, with the history taken there (as
// the program's end and a kill take it). A new run then starts from the history.
enum class Interrupt { None, AfterFailure, MidAnswer };
enum class Replace { No, SameLength, Longer, Shorter };

// What happens to one download. The file is replaced before the first request when it
// starts from a partial file or `early` says so, else between the attempts after the cut,
// or between the runs when the run is interrupted. A moved download's location expires at
// the request after the first answer; the service hands one on another storage node,
// which serves the same file (or the replaced one) under versions of its own.
struct Story {
    bool sizeKnown = false;
    Start start = Start::Fresh;
    Cut cut = Cut::None;
    Cuts cuts = Cuts::Once;
    Interrupt interrupt = Interrupt::None;
    Replace replace = Replace::No;
    bool early = false;
    bool moved = false;

    qint64 replacedSize() const {
        return replace == Replace::Longer    ? kSize + 50
               : replace == Replace::Shorter ? kSize - 50
                                             : kSize;
    }
    bool replacedFirst() const {
        return replace != Replace::No && (cut == Cut::None || early);
    }
    // The answers cut: the bound on requests and whole transfers grows with them.
    int cutCount() const {
        if (cut == Cut::None || interrupt == Interrupt::MidAnswer)
            return 0;
        return cuts == Cuts::Once ? 1 : 2;
    }
    QByteArray name() const {
        static const char* starts[] = {"fresh", "partial", "partial of unknown version"};
        static const char* cutNames[] = {"", ", cut after a byte", ", cut halfway",
                                         ", cut a byte short", ", cut at the size"};
        static const char* cutsNames[] = {"", " twice alike", ", every other answer cut"};
        static const char* interrupts[] = {"", ", restarted", ", restarted mid-answer"};
        static const char* replacements[] = {"", ", replaced", ", replaced by a longer file",
                                             ", replaced by a shorter file"};
        QByteArray text = starts[int(start)];
        if (interrupt == Interrupt::MidAnswer)
            text += cut == Cut::Half ? ", held halfway" : ", held";
        else
            text += QByteArray(cutNames[int(cut)]) + (cut != Cut::None ? cutsNames[int(cuts)] : "");
        text += QByteArray(interrupts[int(interrupt)]) + (moved ? ", moved" : "") +
                replacements[int(replace)] + (early ? " first" : "");
        return text + (sizeKnown ? ", size known" : ", size unknown");
    }
};

// What a careful client makes of the story. Nothing when no client can tell: a file
// replaced by one of the same length, by a server that names no versions of its bytes or
// at a location whose versions compare with nothing the client holds.
struct Expected {
    // The version that completes; 0: the job ends telling of a change; -1: it gives up
    // after its attempts, as after any cut, when nothing can prove the change.
    int version = 1;
};

std::optional<Expected> expectedOf(const ServerKind& kind, const Story& story) {
    // Nor can a cut at the same byte twice be told from the file's end, without a size,
    // unless the two cut answers name two versions.
    if (kind.ranges == Ranges::None && kind.framing == Framing::Close && !story.sizeKnown &&
        story.cut != Cut::None && story.cuts == Cuts::TwiceAlike &&
        !(kind.namesBytes() && story.replace != Replace::No))
        return std::nullopt;
    if (story.replace == Replace::No)
        return Expected{1};
    const bool otherLength = story.replace != Replace::SameLength;
    // A server without ranges or a length ends every answer with the connection: a file
    // shorter than the service's size looks like a cut at the same byte every time.
    const bool unframed = kind.ranges == Ranges::None && kind.framing == Framing::Close;
    if (story.sizeKnown && unframed && story.replace == Replace::Shorter)
        return Expected{-1};
    if (story.sizeKnown && otherLength)
        return Expected{0}; // the service's size is no longer the server's file's
    if (kind.ranges == Ranges::None)
        return Expected{2}; // every answer is the whole file
    if (story.replacedFirst() && story.start == Start::Fresh)
        return Expected{2}; // there is nothing of the first version to continue
    // The version of the bytes on disk is held: kept with a partial file, or named by the
    // first answer of the run.
    const bool versionHeld = story.start == Start::Partial || story.cut != Cut::None;
    if (kind.namesBytes() && versionHeld && !story.moved)
        return Expected{2};
    // A length proven in the run before the file changed: the first answer's, when it
    // named one (a whole answer's Content-Length, a part's total).
    const bool wholeFirst = story.start == Start::Fresh;
    const bool lengthProven =
        story.cut != Cut::None && story.interrupt == Interrupt::None &&
        (wholeFirst ? kind.framing == Framing::Length : kind.ranges == Ranges::Totals);
    if (otherLength && lengthProven)
        return Expected{0};
    return std::nullopt;
}

// A server of one kind over one version of its file at a time, on two storage nodes, with
// its answers cut, held or failed as scripted. Answers on the stand-in's threads.
class ScriptedServer {
public:
    void reset(const ServerKind& serverKind, const Version& first) {
        std::lock_guard<std::mutex> lock(mutex);
        kind = serverKind;
        current = first;
        cuts.clear();
        afterCut = nullptr;
        afterCutStatus = 0;
        cutDone = false;
        onAfterCut = nullptr;
        holdAt = Cut::None;
        held = released = false;
        requestCount = wholeCount = 0;
        bytesCount = 0;
        runStart = 0;
        requestLog.clear();
        requestList.clear();
    }
    void replace(const Version& next) {
        std::lock_guard<std::mutex> lock(mutex);
        current = next;
    }
    // The coming answers are cut as listed (Cut::None: not cut); `then` runs once the
    // first is made.
    void cutNext(QList<Cut> list, std::function<void()> then) {
        std::lock_guard<std::mutex> lock(mutex);
        cuts = std::move(list);
        afterCut = std::move(then);
    }
    // The answer after the first cut one has this status; `then` runs before it goes out.
    void answerAfterTheCut(int status, std::function<void()> then) {
        std::lock_guard<std::mutex> lock(mutex);
        afterCutStatus = status;
        onAfterCut = std::move(then);
    }
    // The next answer stops once `where` of its body went out, until release(), and is cut
    // there.
    void holdNext(Cut where) {
        std::lock_guard<std::mutex> lock(mutex);
        holdAt = where;
    }
    bool waitUntilHeld() {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [this] { return held; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }
    void newRun() {
        std::lock_guard<std::mutex> lock(mutex);
        runStart = requestCount;
        bytesCount = 0;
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
    // Body bytes of the file that went out in 200 and 206 answers of the last run.
    qint64 bytesSent() const {
        std::lock_guard<std::mutex> lock(mutex);
        return bytesCount;
    }
    QStringList log() const {
        std::lock_guard<std::mutex> lock(mutex);
        return requestLog;
    }
    QList<Request> requests() const {
        std::lock_guard<std::mutex> lock(mutex);
        return requestList;
    }
    // The strong validator a careful client holds for `version` at the first node.
    QByteArray heldFor(const Version& version) const {
        std::lock_guard<std::mutex> lock(mutex);
        return kind.namesBytes() ? validatorOf(version, 1) : QByteArray();
    }

    Response answer(const Request& request, int node);

private:
    QByteArray tagOf(const Version& version, int node) const {
        return "\"n" + QByteArray::number(node) + "-v" + QByteArray::number(version.number) +
               "-" + QByteArray::number(version.bytes.size()) + "\"";
    }
    // Each node stamps its copies with its own dates.
    QByteArray dateOf(const Version& version, int node) const {
        return QByteArray("Mon, 0") + QByteArray::number(version.number) + " Jan 2024 1" +
               QByteArray::number(node) + ":00:00 GMT";
    }
    QByteArray renewedDate() const {
        const int seconds = requestCount % 60;
        return QByteArray("Sat, 10 Feb 2024 10:00:") + (seconds < 10 ? "0" : "") +
               QByteArray::number(seconds) + " GMT";
    }
    bool tagged(const Version& version) const {
        return kind.naming == Naming::Tag || kind.naming == Naming::WeakTag ||
               (kind.naming == Naming::TagThenDate && version.number == 1);
    }
    // What the server compares an If-Range with.
    QByteArray validatorOf(const Version& version, int node) const {
        if (kind.naming == Naming::None || kind.naming == Naming::WeakTag)
            return QByteArray();
        if (tagged(version))
            return tagOf(version, node);
        return kind.naming == Naming::RenewedDate ? renewedDate() : dateOf(version, node);
    }
    void describe(Response& response, int node) const;
    Response refuseRange(qint64 length) const;
    Cut takeCut();

    mutable std::mutex mutex;
    std::condition_variable changed;
    ServerKind kind;
    Version current;
    QList<Cut> cuts;
    std::function<void()> afterCut;
    int afterCutStatus = 0;
    bool cutDone = false;
    std::function<void()> onAfterCut;
    Cut holdAt = Cut::None;
    bool held = false;
    bool released = false;
    int requestCount = 0;
    int wholeCount = 0;
    qint64 bytesCount = 0;
    int runStart = 0;
    QStringList requestLog;
    QList<Request> requestList;
};

void ScriptedServer::describe(Response& response, int node) const {
    if (kind.naming == Naming::None)
        return;
    if (tagged(current)) {
        const QByteArray tag = tagOf(current, node);
        response.setHeader("ETag",
                           (kind.naming == Naming::WeakTag ? "W/" + tag : tag).toStdString());
        return;
    }
    if (kind.naming == Naming::RenewedDate) {
        response.setHeader("Last-Modified", renewedDate().toStdString());
        response.setHeader("Date", renewedDate().toStdString());
        return;
    }
    response.setHeader("Last-Modified", dateOf(current, node).toStdString());
    if (kind.naming != Naming::Date)
        response.setHeader("Date", "Mon, 08 Jan 2024 10:00:00 GMT");
}

Response ScriptedServer::refuseRange(qint64 length) const {
    Response response;
    response.status = 416;
    if (kind.ranges == Ranges::Totals)
        response.setHeader("Content-Range", "bytes */" + std::to_string(length));
    return response;
}

Cut ScriptedServer::takeCut() {
    return cuts.isEmpty() ? Cut::None : cuts.takeFirst();
}

Response ScriptedServer::answer(const Request& request, int node) {
    std::function<void()> then;
    Response response;
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++requestCount;
        const auto rangeHeader = request.header("Range");
        const auto ifRangeHeader = request.header("If-Range");
        requestLog << QString("%1 %2 | %3")
                          .arg(node)
                          .arg(QString::fromStdString(rangeHeader.value_or("-")),
                               QString::fromStdString(ifRangeHeader.value_or("-")));
        requestList << request;
        if (afterCutStatus != 0 && cutDone) {
            response.status = afterCutStatus;
            response.body = "no";
            afterCutStatus = 0;
            then = std::move(onAfterCut);
            describe(response, node);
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
                QByteArray::fromStdString(*ifRangeHeader) != validatorOf(current, node))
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
                const qint64 body = qint64(response.body.size());
                const auto partOf = [&](Cut where) {
                    return where == Cut::FirstByte ? 1
                           : where == Cut::Half    ? body / 2
                           : where == Cut::AtSize  ? std::max<qint64>(0, kSize - from)
                                                   : body - 1;
                };
                const Cut cut = takeCut();
                if (holdAt != Cut::None) {
                    // Held, and cut where it was held once the test lets it go.
                    const qint64 keep = partOf(holdAt);
                    if (kind.framing == Framing::Close)
                        response.body.resize(size_t(keep));
                    else
                        response.cutAfter = std::uint64_t(keep);
                    response.holdAfter = std::uint64_t(keep);
                    holdAt = Cut::None;
                    response.hold = [this] {
                        std::unique_lock<std::mutex> holding(mutex);
                        held = true;
                        changed.notify_all();
                        changed.wait_for(holding, std::chrono::seconds(60),
                                         [this] { return released; });
                    };
                    bytesCount += keep;
                } else if (cut != Cut::None) {
                    const qint64 keep = partOf(cut);
                    if (kind.framing == Framing::Close)
                        response.body.resize(size_t(keep)); // ends as cleanly as a whole one
                    else
                        response.cutAfter = std::uint64_t(keep);
                    bytesCount += keep;
                    if (!cutDone) {
                        cutDone = true;
                        then = std::move(afterCut);
                    }
                } else {
                    bytesCount += body;
                    if (response.status == 200)
                        ++wholeCount;
                }
            }
            describe(response, node);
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

// The history of a job as the tab writes it at this moment.
QByteArray historyOf(const DownloadFile& job) {
    return DownloadHistory::document(QList<DownloadFile*>{const_cast<DownloadFile*>(&job)}, "u");
}

// Waits for a condition that a job's thread brings about.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.hasExpired(timeoutMs))
            return false;
        QThread::msleep(1);
    }
    return true;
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
    void everyServer_data();
    void everyServer();
    void resumeNamesItsVersion_data();
    void resumeNamesItsVersion();
    void historyKeepsTheVersion();
    void endlessRefusalsEnd();

private:
    // Plays the row's story; the versions the server held.
    void play(Version& first, Version& second);
    void interrupt(const Story& story, const Version& first, const Version& next);

    DownloadJobFixture fixture;
    HeldWaits waits;
    ScriptedServer server;
    QString location;
    QString otherNode;
    std::unique_ptr<DownloadFile> job;
    QStringList texts; // of the last run
    int lastRunWaits = 0;
    qint64 onDiskAtStart = 0; // of the last run
};

void TestDownloadServers::initTestCase() {
    QVERIFY(fixture.start());
    fixture.service().routePrefix("GET", "/model/", [this](const Request& request) {
        return server.answer(request, 1);
    });
    fixture.service().routePrefix("GET", "/node2/", [this](const Request& request) {
        return server.answer(request, 2);
    });
    location = QString("https://127.0.0.1:%1/model/file.bin").arg(fixture.port());
    otherNode = QString("https://127.0.0.1:%1/node2/file.bin").arg(fixture.port());
}

void TestDownloadServers::cleanupTestCase() {
    job.reset();
    fixture.stop();
}

void TestDownloadServers::init() {
    waits.reset();
    texts.clear();
    job.reset();
    fixture.service().faults().clear();
    QFile::remove(fixture.localPath("model.bin"));
}

void TestDownloadServers::everyServer_data() {
    QTest::addColumn<ServerKind>("kind");
    QTest::addColumn<Story>("story");
    // Without ranges every answer is the whole file: the version it names changes nothing.
    // With them, each way of naming versions, the dates where it matters most, as If-Range.
    QList<ServerKind> kinds;
    for (const Framing framing : {Framing::Length, Framing::Chunked, Framing::Close}) {
        kinds.append({Ranges::None, framing, Naming::None, false});
        kinds.append({Ranges::None, framing, Naming::Tag, false});
        for (const Ranges ranges : {Ranges::Totals, Ranges::NoTotals}) {
            kinds.append({ranges, framing, Naming::None, false});
            kinds.append({ranges, framing, Naming::Tag, false});
            kinds.append({ranges, framing, Naming::Tag, true});
            kinds.append({ranges, framing, Naming::WeakTag, false});
            kinds.append({ranges, framing, Naming::Date, true});
            kinds.append({ranges, framing, Naming::SettledDate, true});
            kinds.append({ranges, framing, Naming::RenewedDate, true});
            kinds.append({ranges, framing, Naming::TagThenDate, false});
            kinds.append({ranges, framing, Naming::TagThenDate, true});
        }
    }
    QList<Story> stories;
    for (const bool known : {true, false}) {
        Story story;
        story.sizeKnown = known;
        const auto add = [&](Start start, Cut cut, Interrupt interrupt, Replace replace) {
            Story added = story;
            added.start = start;
            added.cut = cut;
            added.interrupt = interrupt;
            added.replace = replace;
            stories.append(added);
        };
        add(Start::Fresh, Cut::None, Interrupt::None, Replace::No);
        for (const Cut cut : {Cut::FirstByte, Cut::Half, Cut::AllButOne})
            add(Start::Fresh, cut, Interrupt::None, Replace::No);
        add(Start::Partial, Cut::None, Interrupt::None, Replace::No);
        add(Start::PartialOfUnknownVersion, Cut::None, Interrupt::None, Replace::No);
        for (const Interrupt interrupt : {Interrupt::AfterFailure, Interrupt::MidAnswer}) {
            add(Start::Fresh, Cut::Half, interrupt, Replace::No);
            add(Start::Partial, Cut::Half, interrupt, Replace::No);
        }
        for (const Replace replace : {Replace::SameLength, Replace::Longer, Replace::Shorter}) {
            add(Start::Fresh, Cut::Half, Interrupt::None, replace);
            add(Start::Partial, Cut::None, Interrupt::None, replace);
            add(Start::Fresh, Cut::Half, Interrupt::MidAnswer, replace);
            if (replace == Replace::Shorter)
                continue;
            add(Start::Fresh, Cut::Half, Interrupt::AfterFailure, replace);
            add(Start::Partial, Cut::Half, Interrupt::MidAnswer, replace);
            add(Start::PartialOfUnknownVersion, Cut::None, Interrupt::None, replace);
            add(Start::PartialOfUnknownVersion, Cut::Half, Interrupt::AfterFailure, replace);
        }
        // Cuts that repeat: alike, and on every other answer; alike also across a change.
        for (const Cuts cuts : {Cuts::TwiceAlike, Cuts::EveryOther}) {
            for (const Start start : {Start::Fresh, Start::Partial}) {
                add(start, Cut::Half, Interrupt::None, Replace::No);
                stories.back().cuts = cuts;
            }
        }
        add(Start::Fresh, Cut::Half, Interrupt::None, Replace::SameLength);
        stories.back().cuts = Cuts::TwiceAlike;
        // All of the service's size came, but not the answer's end.
        add(Start::Fresh, Cut::AtSize, Interrupt::None, Replace::No);
        add(Start::Fresh, Cut::AtSize, Interrupt::None, Replace::Longer);
        stories.back().early = true;
        // The location expires after the first answer.
        for (const Replace replace : {Replace::No, Replace::SameLength, Replace::Longer}) {
            add(Start::Fresh, Cut::Half, Interrupt::None, replace);
            stories.back().moved = true;
            add(Start::Partial, Cut::Half, Interrupt::None, replace);
            stories.back().moved = true;
        }
    }
    for (const ServerKind& kind : kinds) {
        for (const Story& story : stories) {
            // A cut at the size is a chunked answer's; versions don't change what it tells.
            if (story.cut == Cut::AtSize && (kind.framing != Framing::Chunked ||
                                             kind.naming != Naming::Tag || kind.ifRange))
                continue;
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
            validator = server.heldFor(first);
    }
    job = jobOf(entryDocument(path, story.sizeKnown ? kSize : 0, location, validator));
    QVERIFY(job);
    const Version next = second;
    const bool replaced = story.replace != Replace::No;
    if (story.replacedFirst())
        server.replace(next);
    if (story.cut != Cut::None && story.interrupt != Interrupt::MidAnswer) {
        std::function<void()> then;
        if (replaced && !story.replacedFirst() && story.interrupt == Interrupt::None &&
            !story.moved)
            then = [this, next] { server.replace(next); };
        QList<Cut> cuts{story.cut};
        if (story.cuts == Cuts::TwiceAlike)
            cuts << story.cut;
        else if (story.cuts == Cuts::EveryOther)
            cuts << Cut::None << Cut::AllButOne << Cut::None << Cut::FirstByte;
        server.cutNext(cuts, then);
    }
    if (story.moved) {
        // The next request after the cut finds the location expired; the service hands
        // one on the other node, which has the replaced file by then.
        server.answerAfterTheCut(403, [this, replaced, next] {
            if (replaced)
                server.replace(next);
        });
        fixture.service().faults().next(
            "/api/session/download",
            devservice::Fault::status(
                200, "{\"code\":200,\"msg\":\"OK\",\"location\":\"" + otherNode.toStdString() +
                         "\"}"));
    }
    if (story.interrupt != Interrupt::None) {
        interrupt(story, first, next);
        if (QTest::currentTestFailed())
            return;
    }
    onDiskAtStart = QFileInfo(path).size();
    const int waitsBefore = waits.retryWaits();
    JobRecorder run(job.get());
    QVERIFY(run.runToEnd());
    texts = run.texts();
    lastRunWaits = waits.retryWaits() - waitsBefore;
}

// Stops the run after its first answer and starts the job again from its history.
void TestDownloadServers::interrupt(const Story& story, const Version& first,
                                    const Version& next) {
    QByteArray history;
    if (story.interrupt == Interrupt::AfterFailure) {
        server.answerAfterTheCut(500, [this] { waits.holdNextRetry(); });
        job->startDownload();
        QVERIFY(waits.waitUntilHolding());
        job->stopDownload();
        QVERIFY(job->wait(20000));
        QCOMPARE(job->getState(), 2);
        history = historyOf(*job);
    } else {
        // The history as the program's end, or a kill after the last save, finds it: the
        // bytes that came are on disk, and the answer that brought them named its version.
        // The answer then ends there.
        server.holdNext(story.cut);
        job->startDownload();
        QVERIFY(server.waitUntilHeld());
        const QByteArray named = server.heldFor(first);
        // Until the job has taken the answer. A job that never holds the version it named
        // goes on after the bound, and the row then shows what its history lacks.
        waitFor([&] { return job->getValidator().toLatin1() == named; }, 10000);
        history = historyOf(*job);
        job->stopDownload();
        server.release();
        QVERIFY(job->wait(20000));
    }
    if (story.replace != Replace::No)
        server.replace(next);
    job = jobOf(history);
    QVERIFY(job);
    server.newRun();
}

void TestDownloadServers::everyServer() {
    QFETCH(ServerKind, kind);
    QFETCH(Story, story);
    Version first, second;
    play(first, second);
    if (QTest::currentTestFailed())
        return;
    const QByteArray file = readFile(job->getPath());
    const QByteArray trace = (texts.join(" | ") + "\n" + server.log().join("\n")).toUtf8();
    // Only one version ever completes.
    if (job->getState() == 3)
        QVERIFY2(file == first.bytes || file == second.bytes, trace.constData());
    else
        QVERIFY2(job->getStatusText() != "Completed", trace.constData());

    // A sound server's file completes, or the job tells of the change.
    const Expected expected = *expectedOf(kind, story);
    if (expected.version < 0) {
        QVERIFY2(job->getState() == 2 && job->getStatusText() == "Partial file downloaded",
                 trace.constData());
        return;
    }
    const int cuts = story.cutCount();
    QVERIFY2(server.requestsThisRun() <= cuts + 3, trace.constData());
    if (expected.version == 0) {
        QVERIFY2(job->getState() == 4 && job->getStatusText() == kChanged, trace.constData());
        return;
    }
    // Only a cut answer is a failure to wait after; a run without one never waits.
    QVERIFY2(lastRunWaits <= (story.interrupt == Interrupt::None ? cuts : 0), trace.constData());
    QVERIFY2(job->getStatusText() == "Completed", trace.constData());
    QVERIFY2(file == (expected.version == 1 ? first : second).bytes, trace.constData());
    QVERIFY2(server.wholeTransfers() <= 2 + (kind.ranges == Ranges::None ? cuts : 0),
             trace.constData());
    // Where the server continues its file, nothing of the unchanged file comes twice.
    if (kind.ranges != Ranges::None && story.replace == Replace::No)
        QVERIFY2(onDiskAtStart + server.bytesSent() <= kSize, trace.constData());
}

// A resumed download names the version its partial file came from, so that a server whose
// file changed sends the whole new one; what names no bytes (a weak ETag, a date that may
// not have settled) is never sent.
void TestDownloadServers::resumeNamesItsVersion_data() {
    QTest::addColumn<int>("naming");
    QTest::addColumn<QString>("ifRange"); // "-": none
    QTest::newRow("ETag") << int(Naming::Tag) << "\"n1-v1-200\"";
    QTest::newRow("settled date") << int(Naming::SettledDate) << "Mon, 01 Jan 2024 11:00:00 GMT";
    QTest::newRow("date without the answer's") << int(Naming::Date) << "-";
    QTest::newRow("renewed date") << int(Naming::RenewedDate) << "-";
    QTest::newRow("weak ETag") << int(Naming::WeakTag) << "-";
    QTest::newRow("no version") << int(Naming::None) << "-";
}

void TestDownloadServers::resumeNamesItsVersion() {
    QFETCH(int, naming);
    QFETCH(QString, ifRange);
    const ServerKind kind{Ranges::Totals, Framing::Length, Naming(naming), true};
    const Version first = makeVersion(1, kSize);
    server.reset(kind, first);
    // Cut, stopped, and started again after a restart of the program.
    server.cutNext({Cut::Half}, nullptr);
    server.answerAfterTheCut(500, [this] { waits.holdNextRetry(); });
    job = jobOf(entryDocument(fixture.localPath("model.bin"), kSize, location, QByteArray()));
    QVERIFY(job);
    job->startDownload();
    QVERIFY(waits.waitUntilHolding());
    job->stopDownload();
    QVERIFY(job->wait(20000));
    job = jobOf(historyOf(*job));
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
// the document, or names no bytes, is never kept, whether it came from a server or a
// hand-edited file. It belongs to the kept location.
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

    for (const QString& unusable :
         {QString("\"v1\"\r\nX-Injected: 1"), QString("W/\"ngày\""), QString("W/\"v1\"")}) {
        kept.setValidator(unusable);
        QCOMPARE(kept.getValidator(), QString());
        const auto loaded =
            jobOf(entryDocument(kept.getPath(), kSize, location, unusable.toUtf8()));
        QVERIFY(loaded);
        QCOMPARE(loaded->getValidator(), QString());
    }
    kept.setValidator("\"v1\"");
    kept.setSession(otherNode);
    QCOMPARE(kept.getValidator(), QString());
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
