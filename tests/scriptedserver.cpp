/*
 * Plays an HTTP file server whose behaviour a download test scripts: how answers are framed,
 * whether ranges are honoured, which version headers go out, and where an answer is cut or held.
 * answer() is called by the local service's routes with the node that served the request; it logs
 * the request, picks the first byte, and lets serve() build the body and apply any scripted cut or
 * hold, then describe() adds ETag, Last-Modified or Date. One mutex guards the scripts and
 * counters, and callbacks given by the test run after it is let go. HeldWaits shortens and can
 * hold a run's waits to retry.
 */
#include "tests/scriptedserver.h"

#include "download/downloadhistory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <utility>

using devservice::Request;
using devservice::Response;

namespace servertest {

const QString kChanged = "Tập tin trên máy chủ đã thay đổi. Vui lòng tải lại tập tin.";

QByteArray ServerKind::name() const {
    static const char* rangeNames[] = {"no ranges", "ranges", "ranges without totals"};
    static const char* framings[] = {"length", "chunked", "chunked with a wrong length", "closes"};
    static const char* namings[] = {"no version",
                                    "ETag",
                                    "weak ETag",
                                    "Last-Modified",
                                    "settled date",
                                    "renewed date",
                                    "renewed weak ETag",
                                    "date renewed at every run",
                                    "ETag, then a date",
                                    "renewed twice, then a date",
                                    "renewed twice, then a weak ETag",
                                    "date of the moment without Date"};
    // Each array is indexed by its enum's value, so each array's order follows its enum. For
    // example, ranges 1, framing 0, the second naming and ifRange give "ranges, length, ETag +
    // If-Range".
    QByteArray text = QByteArray(rangeNames[int(ranges)]) + ", " + framings[int(framing)] + ", " +
                      namings[int(naming)];
    if (ifRange)
        text += " + If-Range";
    return text;
}

Version makeVersion(int number, qint64 size) {
    // The fixture content is built with 40 + number as its third field, so version 3 uses 43.
    return {number, DownloadJobFixture::content({"/", size, quint64(40 + number), ""})};
}

void ScriptedServer::reset(const ServerKind& serverKind, const Version& first) {
    // Every script, counter and log returns to its start under the lock, so one server can serve
    // test after test.
    std::lock_guard<std::mutex> lock(mutex);
    kind = serverKind;
    current = first;
    cuts.clear();
    lineCut = 0;
    afterCut = nullptr;
    afterCutStatus = 0;
    cutDone = false;
    onAfterCut = nullptr;
    holdAt = Cut::None;
    holdSkips = 0;
    held = released = false;
    heldPrefix.clear();
    requestCount = wholeCount = wholeAnswerCount = runWholeAnswers = 0;
    bytesCount = 0;
    runStart = runCount = 0;
    requestLog.clear();
    requestList.clear();
}

void ScriptedServer::replace(const Version& next) {
    std::lock_guard<std::mutex> lock(mutex);
    current = next;
}

void ScriptedServer::cutNext(QList<Cut> list, std::function<void()> then) {
    std::lock_guard<std::mutex> lock(mutex);
    // Cuts are taken one per answer that serve() builds, in order; `then` runs only after the
    // first cut since reset().
    cuts = std::move(list);
    afterCut = std::move(then);
}

void ScriptedServer::cutEvery(qint64 bytes) {
    std::lock_guard<std::mutex> lock(mutex);
    // Zero turns this off. Otherwise, when no scripted cut or hold applies, any body longer than
    // `bytes` is cut after that many bytes.
    lineCut = bytes;
}

void ScriptedServer::answerAfterTheCut(int status, std::function<void()> then) {
    std::lock_guard<std::mutex> lock(mutex);
    // Once any cut has been served, the next request gets this status with the body "no" and
    // `then` runs. This happens a single time, because answer() sets the status back to zero.
    afterCutStatus = status;
    onAfterCut = std::move(then);
}

void ScriptedServer::holdNext(Cut where, int skipped) {
    std::lock_guard<std::mutex> lock(mutex);
    // Each answer serve() builds while a hold is set counts `skipped` down: with 2, the third
    // answer from now is held at `where`.
    holdAt = where;
    holdSkips = skipped;
}

bool ScriptedServer::waitUntilHeld() {
    std::unique_lock<std::mutex> lock(mutex);
    // True once an answer's hold has begun, if that happens within 20 seconds.
    return changed.wait_for(lock, std::chrono::seconds(20), [this] { return held; });
}

QByteArray ScriptedServer::heldBytes() const {
    std::lock_guard<std::mutex> lock(mutex);
    return heldPrefix;
}

void ScriptedServer::release() {
    std::lock_guard<std::mutex> lock(mutex);
    // Wakes a held answer. Since released stays true until reset(), any later held answer also
    // passes its wait at once.
    released = true;
    changed.notify_all();
}

void ScriptedServer::newRun() {
    std::lock_guard<std::mutex> lock(mutex);
    // Requests and bytes are counted from here on: requestsThisRun() subtracts runStart, and
    // runCount is the count RunDate renews its date by.
    runStart = requestCount;
    ++runCount;
    bytesCount = 0;
    runWholeAnswers = 0;
}

int ScriptedServer::requestsThisRun() const {
    std::lock_guard<std::mutex> lock(mutex);
    return requestCount - runStart;
}

int ScriptedServer::wholeTransfers() const {
    std::lock_guard<std::mutex> lock(mutex);
    return wholeCount;
}

int ScriptedServer::wholeAnswers() const {
    std::lock_guard<std::mutex> lock(mutex);
    return wholeAnswerCount;
}

int ScriptedServer::wholeAnswersThisRun() const {
    std::lock_guard<std::mutex> lock(mutex);
    return runWholeAnswers;
}

qint64 ScriptedServer::bytesSent() const {
    std::lock_guard<std::mutex> lock(mutex);
    return bytesCount;
}

QStringList ScriptedServer::log() const {
    std::lock_guard<std::mutex> lock(mutex);
    return requestLog;
}

QList<Request> ScriptedServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex);
    return requestList;
}

QByteArray ScriptedServer::heldFor(const Version& version) const {
    std::lock_guard<std::mutex> lock(mutex);
    // For the three namings listed, this is the validator node 1 compares an If-Range with; any
    // other naming gives an empty array.
    switch (kind.naming) {
    case Naming::Tag:
    case Naming::SettledDate:
    case Naming::TagThenDate:
        return validatorOf(version, 1);
    default:
        return QByteArray();
    }
}

QByteArray ScriptedServer::tagOf(const Version& version, int node) const {
    // Node, version number and size all enter the tag. Version 2 of 1000 bytes at node 1 gives
    // "n1-v2-1000" in quotes, so node 2 never matches node 1's tag.
    return "\"n" + QByteArray::number(node) + "-v" + QByteArray::number(version.number) + "-" +
           QByteArray::number(version.bytes.size()) + "\"";
}

// Each node stamps its copies with its own dates.
QByteArray ScriptedServer::dateOf(const Version& version, int node) const {
    // Version 3 at node 2 gives "Mon, 03 Jan 2024 12:00:00 GMT".
    return QByteArray("Mon, 0") + QByteArray::number(version.number) + " Jan 2024 1" +
           QByteArray::number(node) + ":00:00 GMT";
}

QByteArray ScriptedServer::renewedDate() const {
    // The count behind the seconds is the run count for RunDate, the request count halved for
    // MomentDate (so requests 4 and 5 share a date), and the request count otherwise. The seventh
    // request gives "Sat, 10 Feb 2024 10:00:07 GMT", and the seconds wrap every 60.
    const int count = kind.naming == Naming::RunDate      ? runCount
                      : kind.naming == Naming::MomentDate ? requestCount / 2
                                                          : requestCount;
    const int seconds = count % 60;
    return QByteArray("Sat, 10 Feb 2024 10:00:") + (seconds < 10 ? "0" : "") +
           QByteArray::number(seconds) + " GMT";
}

QByteArray ScriptedServer::renewedTag() const {
    // A new tag at every request: the seventh is "r7" in quotes.
    return "\"r" + QByteArray::number(requestCount) + "\"";
}

// A settling server renews its versions at its first two answers only.
bool ScriptedServer::settled() const {
    // answer() counts the request before describing it, so counts 1 and 2 still renew and the
    // file's own version appears from the third answer on.
    return kind.settles() && requestCount > 2;
}

bool ScriptedServer::tagged(const Version& version) const {
    // TagThenDate tags only version 1; later versions fall back to dates.
    return kind.naming == Naming::Tag || kind.naming == Naming::WeakTag ||
           (kind.naming == Naming::TagThenDate && version.number == 1);
}

// What the server compares an If-Range with.
QByteArray ScriptedServer::validatorOf(const Version& version, int node) const {
    // For weak, absent, moment or settling versions the validator is empty, so a non-empty
    // If-Range never matches and the whole file is sent.
    if (kind.naming == Naming::None || kind.naming == Naming::WeakTag ||
        kind.naming == Naming::RenewedWeakTag || kind.naming == Naming::MomentDate ||
        kind.settles())
        return QByteArray();
    if (tagged(version))
        return tagOf(version, node);
    // A renewed date is read at the current count, so it matches only while that count stays the
    // same.
    return kind.naming == Naming::RenewedDate || kind.naming == Naming::RunDate
               ? renewedDate()
               : dateOf(version, node);
}

void ScriptedServer::describe(Response& response, int node) const {
    // Headers always describe `current`, whatever version the request named.
    if (kind.naming == Naming::None)
        return;
    if (kind.naming == Naming::SettlingWeakTag) {
        response.setHeader(
            "ETag", ("W/" + (settled() ? tagOf(current, node) : renewedTag())).toStdString());
        return;
    }
    if (kind.naming == Naming::SettlingDate) {
        // Its date of the moment, then the file's own (no Date: it never looks settled).
        response.setHeader("Last-Modified",
                           (settled() ? dateOf(current, node) : renewedDate()).toStdString());
        // A Date goes out only while renewing; once settled, the Last-Modified is the file's own
        // and comes with no Date.
        if (!settled())
            response.setHeader("Date", renewedDate().toStdString());
        return;
    }
    if (kind.naming == Naming::RenewedWeakTag) {
        response.setHeader("ETag", ("W/" + renewedTag()).toStdString());
        return;
    }
    if (kind.naming == Naming::MomentDate) {
        response.setHeader("Last-Modified", renewedDate().toStdString());
        return;
    }
    if (tagged(current)) {
        const QByteArray tag = tagOf(current, node);
        response.setHeader("ETag",
                           (kind.naming == Naming::WeakTag ? "W/" + tag : tag).toStdString());
        return;
    }
    if (kind.naming == Naming::RenewedDate || kind.naming == Naming::RunDate) {
        response.setHeader("Last-Modified", renewedDate().toStdString());
        response.setHeader("Date", renewedDate().toStdString());
        return;
    }
    response.setHeader("Last-Modified", dateOf(current, node).toStdString());
    // Naming::Date sends Last-Modified alone; the other namings that reach this point add a fixed
    // Date.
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

// The file from `first` on (-1: the whole file), cut or held as scripted.
Response ScriptedServer::serve(qint64 first, std::function<void()>& then) {
    const qint64 length = current.bytes.size();
    // A first byte at or past the end is refused: with 1000 bytes, "bytes=1000-" gets 416.
    if (first >= length)
        return refuseRange(length);
    Response response;
    // A first byte of -1 asks for the whole file, and only that case counts as a whole answer.
    response.status = first >= 0 ? 206 : 200;
    if (response.status == 200) {
        ++wholeAnswerCount;
        ++runWholeAnswers;
    }
    const qint64 from = std::max<qint64>(first, 0);
    if (first >= 0)
        response.setHeader(
            "Content-Range",
            QString("bytes %1-%2/%3")
                .arg(from)
                .arg(length - 1)
                .arg(kind.ranges == Ranges::Totals ? QString::number(length) : QString("*"))
                .toStdString());
    response.body = current.bytes.mid(int(from)).toStdString();
    const qint64 body = qint64(response.body.size());
    response.chunked =
        kind.framing == Framing::Chunked || kind.framing == Framing::ChunkedWithLength;
    // Chunked, yet with a Content-Length of half the body, so the header disagrees with the
    // chunks.
    if (kind.framing == Framing::ChunkedWithLength)
        response.setHeader("Content-Length", std::to_string(body / 2));
    response.closeDelimited = kind.framing == Framing::Close;
    // Bytes of this body to keep: from 400 of 1000 bytes, Half keeps 300 and the last-byte cut
    // keeps 599; AtSize keeps what reaches kSize, or none if `from` is past it.
    const auto partOf = [&](Cut where) {
        return where == Cut::FirstByte ? 1
               : where == Cut::Half    ? body / 2
               : where == Cut::AtSize  ? std::max<qint64>(0, kSize - from)
                                       : body - 1;
    };
    // bytesCount adds only the kept bytes, not the whole body.
    const auto cutAt = [&](qint64 keep) {
        if (kind.framing == Framing::Close)
            response.body.resize(size_t(keep)); // ends as cleanly as a whole one
        else
            response.cutAfter = std::uint64_t(keep);
        bytesCount += keep;
    };
    // A scripted cut is taken even when this answer is held, so a hold uses up one entry of the
    // cut list.
    const Cut cut = takeCut();
    // holdSkips counts down only while a hold is scripted, and the hold is cleared so it applies
    // to one answer.
    if (holdAt != Cut::None && holdSkips-- == 0) {
        // Held, and cut where it was held once the test lets it go.
        const qint64 keep = partOf(holdAt);
        cutAt(keep);
        // The file's bytes up to where the hold stops, which heldBytes() returns.
        heldPrefix = current.bytes.left(int(from + keep));
        response.holdAfter = std::uint64_t(keep);
        holdAt = Cut::None;
        // The lambda takes the mutex itself, so it has to run after answer() has let the mutex go;
        // it waits at most 60 seconds for release().
        response.hold = [this] {
            std::unique_lock<std::mutex> holding(mutex);
            held = true;
            changed.notify_all();
            changed.wait_for(holding, std::chrono::seconds(60), [this] { return released; });
        };
    } else if (cut != Cut::None) {
        cutAt(partOf(cut));
        // Only the first cut since reset() hands over `then`, and answer() runs it once the mutex
        // is unlocked.
        if (!cutDone) {
            cutDone = true;
            then = std::move(afterCut);
        }
    } else if (lineCut > 0 && body > lineCut) {
        cutAt(lineCut);
    } else {
        // Only an answer that is neither cut nor held, with status 200, counts as a whole
        // transfer.
        bytesCount += body;
        if (response.status == 200)
            ++wholeCount;
    }
    return response;
}

Response ScriptedServer::answer(const Request& request, int node) {
    std::function<void()> then;
    Response response;
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++requestCount;
        const auto rangeHeader = request.header("Range");
        const auto ifRangeHeader = request.header("If-Range");
        // Each entry reads "node range | If-Range", with - for a missing header, e.g. "1
        // bytes=400- | -".
        requestLog << QString("%1 %2 | %3")
                          .arg(node)
                          .arg(QString::fromStdString(rangeHeader.value_or("-")),
                               QString::fromStdString(ifRangeHeader.value_or("-")));
        requestList << request;
        // The after-cut status takes precedence over any range, and only once.
        if (afterCutStatus != 0 && cutDone) {
            response.status = afterCutStatus;
            response.body = "no";
            afterCutStatus = 0;
            then = std::move(onAfterCut);
        } else {
            qint64 first = -1;
            const QString range = QString::fromStdString(rangeHeader.value_or(""));
            // Only an open range of the form "bytes=N-" is read, so "bytes=400-" gives 400. Any
            // other form, or a kind without ranges, serves the whole file.
            if (kind.ranges != Ranges::None && range.startsWith("bytes=") && range.endsWith('-')) {
                bool ok = false;
                first = range.mid(6, range.size() - 7).toLongLong(&ok);
                if (!ok)
                    first = -1;
            }
            // The If-Range is compared with this node's validator of `current`, so a node 2
            // request carrying node 1's tag gets the whole file.
            if (first >= 0 && kind.ifRange && ifRangeHeader &&
                QByteArray::fromStdString(*ifRangeHeader) != validatorOf(current, node))
                first = -1; // another version: the whole file
            response = serve(first, then);
        }
        describe(response, node);
    }
    // Runs with the mutex let go, so the callback can call replace() or other locking methods
    // without deadlocking on the non-recursive mutex.
    if (then)
        then();
    return response;
}

HeldWaits::HeldWaits() {
    // Installs itself over the source installed before it; the destructor puts that source back.
    replaced = install(this);
}

HeldWaits::~HeldWaits() {
    install(replaced);
}

std::chrono::milliseconds HeldWaits::duration(Wait kind, std::chrono::milliseconds designed) {
    // Account waits and waits to retry last one millisecond; every other wait keeps its designed
    // length.
    if (kind == Wait::AccountWait || kind == Wait::Retry)
        return std::chrono::milliseconds(1);
    return designed;
}

void HeldWaits::after(Wait kind, std::chrono::milliseconds designed, QObject* context,
                      std::function<void()> done) {
    // Every wait to retry is counted. Only the first one after holdNextRetry() is kept back, along
    // with its context and callback.
    if (kind == Wait::Retry) {
        std::lock_guard<std::mutex> lock(mutex);
        ++retries;
        if (holdNext) {
            holdNext = false;
            holding = true;
            heldFor = context;
            heldDone = std::move(done);
            return;
        }
    }
    TimeSource::after(kind, designed, context, std::move(done));
}

void HeldWaits::endHold() {
    std::function<void()> done;
    QPointer<QObject> context;
    {
        std::lock_guard<std::mutex> lock(mutex);
        holding = false;
        // Taken under the lock and invoked after it, queued to the context's thread; if the
        // context was destroyed, the QPointer reads null and the callback is dropped.
        done = std::exchange(heldDone, nullptr);
        context = heldFor;
    }
    if (done && context)
        QMetaObject::invokeMethod(context, std::move(done), Qt::QueuedConnection);
}

void HeldWaits::reset() {
    std::lock_guard<std::mutex> lock(mutex);
    holdNext = holding = false;
    heldFor = nullptr;
    heldDone = nullptr;
    retries = 0;
}

void HeldWaits::holdNextRetry() {
    std::lock_guard<std::mutex> lock(mutex);
    holdNext = true;
}

bool HeldWaits::waitUntilHolding() {
    // A wait starts on the GUI thread, as its events go on.
    return waitFor([this] { return isHolding(); });
}

bool HeldWaits::isHolding() const {
    std::lock_guard<std::mutex> lock(mutex);
    return holding;
}

int HeldWaits::retryWaits() const {
    std::lock_guard<std::mutex> lock(mutex);
    return retries;
}

bool ServerBench::start() {
    if (!fixture.start())
        return false;
    auto options = DevServiceFixture::defaultOptions();
    // Plain HTTP with no demo account; the two routes below are what the tests talk to.
    options.tls = false;
    options.seedDemoAccount = false;
    storage = std::make_unique<devservice::Service>(options);
    if (!storage->start())
        return false;
    // Both prefixes reach the same server. The node number changes only the tags and dates, so the
    // two URLs act as two copies of one file.
    storage->routePrefix("GET", "/model/",
                         [this](const Request& request) { return server.answer(request, 1); });
    storage->routePrefix("GET", "/node2/",
                         [this](const Request& request) { return server.answer(request, 2); });
    location = QString("http://127.0.0.1:%1/model/file.bin").arg(storage->port());
    otherNode = QString("http://127.0.0.1:%1/node2/file.bin").arg(storage->port());
    return true;
}

void ServerBench::stop() {
    // The job goes first, then the service it downloads from, then the fixture.
    job.reset();
    storage.reset();
    fixture.stop();
}

void ServerBench::clear() {
    // Drops the held waits, the job, the injected faults and the downloaded file. The scripted
    // server keeps its state until its own reset().
    waits.reset();
    job.reset();
    fixture.service().faults().clear();
    QFile::remove(path());
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // Empty when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::unique_ptr<DownloadFile> jobOf(const QByteArray& document) {
    return DownloadJobFixture::jobOf(document);
}

QByteArray entryDocument(const QString& path, qint64 size, const QString& location,
                         const ServerFile::Record& record) {
    // A history document with one entry: the written file at `path` with its size and record, with
    // its session set to `location`.
    DownloadHistory::Entry entry;
    entry.name = "model.bin";
    entry.path = path;
    entry.url = "https://www.localhost/file/MODEL";
    entry.typeFile = "1";
    entry.session = location;
    entry.size = size;
    entry.record = record;
    entry.ownFile = DownloadFile::OwnFile::Written;
    return DownloadHistory::document(QVector<DownloadHistory::Entry>{entry}, "u");
}

QByteArray historyOf(const DownloadFile& job) {
    // The const is cast away because document() takes a list of non-const pointers.
    return DownloadHistory::document(QList<DownloadFile*>{const_cast<DownloadFile*>(&job)}, "u");
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // Polls the condition, processing events and sleeping 1 ms between tries, and returns false
    // once timeoutMs has passed.
    while (!condition()) {
        if (clock.hasExpired(timeoutMs))
            return false;
        // A run's waits to retry are timers of this thread.
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return true;
}

} // namespace servertest
