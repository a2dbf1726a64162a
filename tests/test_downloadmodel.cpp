// The judge of a download's answers, through the real run (its attempts, its waits to retry,
// the list written and read back across a restart), against a model server: seeded
// sequences of answers from a server with one set of habits (how it names its file's
// versions, whether it gives a length, ranges, totals, the service's size), cut anywhere
// (before its status line, at its headers, at an end an earlier answer showed, inside the
// stretch, at the bytes on disk), its file replaced between answers (by another, a shorter
// one that keeps its first bytes, a longer one, the same bytes under a new version), and
// the download stopped at a wait to retry and started again from its list entry. On every
// sequence:
//  - nothing completes unless the bytes on disk are exactly one version of the file;
//  - a sound server (one version, honest answers, only cuts) completes, byte for byte, with
//    no wait but after a cut, at most three requests more than the answers cut and one more
//    for each start from the list (a clean end the run before had yet to confirm is not
//    kept), at most two whole transfers more than the cuts of a server without ranges, and
//    never the whole file from a server with ranges to a download that has some of it;
//  - a sound server's bytes, once on disk, stay there, and between runs the row and the
//    list show the bytes on disk;
//  - once the server is sound again after its file was replaced, the download completes
//    with the file it has now, or tells of the change, or (where no client can tell the
//    new end from a cut) fails as after any cut.
// No client can tell a cut from the end where a whole answer ends with the connection at a
// byte where an answer ended before (or at the service's size), with nothing of its file
// past it: the model makes no such cut (the README lists it).
//
// Beside it, two tables of cases through the real run: a short end after a longer answer,
// and whole answers over the bytes on disk that bring nothing, or less than they hold.
//
// BRISKO_MODEL_SEED=<n> plays sequence n alone and prints its trace; BRISKO_MODEL_SEQUENCES=<n>
// plays n sequences (default kSequences). A failure names its seed.
#include "tests/scriptedserver.h"

#include <QFileInfo>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <random>
#include <set>

using devservice::Request;
using devservice::Response;
using namespace servertest;

namespace {

constexpr int kSequences = 400;
// Beside them, each run plays one of kSlices slices of kSliceSize seeds from kFirstSliced on.
constexpr quint64 kSliceSize = 200;
constexpr quint64 kSlices = 1000000;
constexpr quint64 kFirstSliced = 1000001;
// What one sequence may take: it ends there, whatever came of it.
constexpr int kMostRequests = 48;
constexpr int kMostRuns = 4;
// No run asks more often than this, whatever the server: its eleven attempts, the answers
// asked again at once between them, and room to spare.
constexpr int kMostRunRequests = 60;
// Answers a sound server gives after the last fault within which a download of a replaced
// file ends: a run's eleven attempts, and one more.
constexpr int kSoundTail = 12;
// The file of the case table: a zip made on the fly, say, of unknown size.
constexpr qint64 kIssueLength = 327680;

const QString kPartial = "Partial file downloaded";

QByteArray dateOf(int day) {
    return "Mon, " + QByteArray(day < 10 ? "0" : "") + QByteArray::number(day) +
           " Jan 2024 10:00:00 GMT";
}

// How a server answers.
struct Habits {
    Ranges ranges = Ranges::None;
    Framing framing = Framing::Close; // Length, Chunked or Close
    // None, Tag, WeakTag, SettledDate, Date (unsettled) or RenewedWeakTag
    Naming naming = Naming::None;
    bool ifRange = false;   // a mismatched If-Range gets the whole file
    bool sizeGiven = false; // the service gives the first version's length
    // A 416 says "bytes */*": without totals, rather than nothing; with them, where parts
    // name the file's length (a front that refuses ranges by itself, say).
    bool starRefusal = false;

    QByteArray describe() const {
        static const char* rangeNames[] = {"no ranges", "ranges", "ranges without totals"};
        static const char* framings[] = {"length", "chunked", "", "closes"};
        QByteArray naming_;
        switch (naming) {
        case Naming::None:
            naming_ = "no version";
            break;
        case Naming::Tag:
            naming_ = "ETag";
            break;
        case Naming::WeakTag:
            naming_ = "weak ETag";
            break;
        case Naming::SettledDate:
            naming_ = "settled date";
            break;
        case Naming::Date:
            naming_ = "unsettled date";
            break;
        case Naming::RenewedWeakTag:
            naming_ = "renewed weak ETag";
            break;
        default:
            naming_ = "?";
            break;
        }
        return QByteArray(rangeNames[int(ranges)]) + ", " + framings[int(framing)] + ", " +
               naming_ + (ifRange ? " + If-Range" : "") +
               (sizeGiven ? ", size given" : ", size unknown");
    }
};

// What the server is about to answer, before it decides how the answer ends.
struct Shape {
    int status = 0;  // 200, 206 or 416; 0 before the server knows which
    qint64 from = 0; // where its body starts in the file
    qint64 body = 0; // its body's length
    qint64 disk = 0; // bytes on disk as the request came
};

// How one answer ends.
struct Plan {
    enum Cut { None, Drop, After } cut = None; // Drop: before its status line
    qint64 keep = 0;                           // After: body bytes that go out
};

// The model server: one file that may be replaced, answered with the habits given, each
// answer ended as the sequence's plan says.
class ModelServer {
public:
    using Decide = std::function<Plan(ModelServer&, const Shape&)>;

    // `sound`: the file is never replaced, and the bytes on disk are watched at every request.
    void reset(const Habits& given, const QByteArray& bytes, const QString& diskPath,
               bool sound = false) {
        std::lock_guard<std::mutex> lock(mutex);
        habits = given;
        watchDisk = sound;
        lastDisk = 0;
        diskFault.clear();
        versions = {bytes};
        path = diskPath;
        decide = nullptr;
        requests = cuts = wholeTransfers = wholeOverBytes = lastFault = 0;
        runRequests = runCuts = 0;
        maxReach = 0;
        rangesIgnored = false;
        ends.clear();
        if (habits.sizeGiven)
            ends[bytes.size()].insert(0);
        runaway = false;
        trace.clear();
    }
    void setDecide(Decide given) {
        std::lock_guard<std::mutex> lock(mutex);
        decide = std::move(given);
    }
    void newRun() {
        std::lock_guard<std::mutex> lock(mutex);
        runRequests = runCuts = 0;
        trace << "-- a new run, from the list";
    }

    // Called from a plan, under the lock: the server's file is replaced.
    void replace(const QByteArray& bytes, const char* how) {
        versions << bytes;
        lastFault = requests;
        maxReach = 0;
        trace << QString("   file replaced (%1): version %2, %3 bytes")
                     .arg(how)
                     .arg(versions.size())
                     .arg(bytes.size());
    }
    // Called from a plan, under the lock: from now on a request for a range gets the whole
    // file, as from a server (or a proxy before it) that keeps no ranges.
    void ignoreRanges() {
        if (habits.ranges == Ranges::None || rangesIgnored)
            return;
        rangesIgnored = true;
        trace << "   the server ignores ranges from now on";
    }
    const QByteArray& current() const { return versions.last(); }
    const Habits& kind() const { return habits; }
    // Where an answer of the current version reached, as far as any did.
    qint64 reach() const { return maxReach; }
    // Whether `end` is a byte where an answer ended with the connection, or a length the
    // server showed, of a file whose bytes up to there are the current one's: a whole answer
    // cut there at the file's farthest reach looks like its end to any client.
    bool endShown(qint64 end) const {
        const auto shown = ends.find(end);
        if (shown == ends.end())
            return false;
        const QByteArray head = current().left(int(end));
        return std::any_of(shown->second.begin(), shown->second.end(), [&](int version) {
            return versions.at(version).left(int(end)) == head;
        });
    }
    QList<qint64> endsSeen() const {
        QList<qint64> all;
        for (const auto& shown : ends)
            all << shown.first;
        return all;
    }

    // A field the server's thread writes, read under the lock.
    template <typename T>
    T locked(const T& field) const {
        std::lock_guard<std::mutex> lock(mutex);
        return field;
    }
    QList<QByteArray> allVersions() const { return locked(versions); }
    int requestCount() const { return locked(requests); }
    int cutCount() const { return locked(cuts); }
    // Answers since the last that was cut or came after the file was replaced: a sound
    // server's.
    int soundAnswers() const {
        std::lock_guard<std::mutex> lock(mutex);
        return requests - lastFault;
    }
    int runRequestCount() const { return locked(runRequests); }
    int runCutCount() const { return locked(runCuts); }
    int wholeTransferCount() const { return locked(wholeTransfers); }
    int wholeOverBytesCount() const { return locked(wholeOverBytes); }
    bool ranAway() const { return locked(runaway); }
    bool ignoresRanges() const { return locked(rangesIgnored); }
    // Where a sound server's bytes on disk, as a request found them, were not what the
    // request before it found, or more of it; empty while they were.
    QString diskFaultSeen() const { return locked(diskFault); }
    void note(const QString& line) {
        std::lock_guard<std::mutex> lock(mutex);
        trace << line;
    }
    QStringList traceLines() const { return locked(trace); }

    Response answer(const Request& request) {
        std::lock_guard<std::mutex> lock(mutex);
        ++requests;
        ++runRequests;
        // A run that asks on and on, as no bound on its requests would let it: it is told the
        // service is unavailable, so that it ends after its attempts.
        if (runRequests > kMostRunRequests) {
            if (!runaway)
                trace << QString("#%1 more than %2 requests in a run").arg(requests).arg(
                             kMostRunRequests);
            runaway = true;
            Response refused;
            refused.status = 503;
            return refused;
        }
        Shape shape;
        const QByteArray disk = readFile(path);
        shape.disk = disk.size();
        if (watchDisk && diskFault.isEmpty()) {
            if (!versions.first().startsWith(disk))
                diskFault = QString("request %1 found %2 bytes on disk that are not the file's "
                                    "first ones")
                                .arg(requests)
                                .arg(disk.size());
            else if (disk.size() < lastDisk)
                diskFault = QString("request %1 found %2 bytes on disk after %3")
                                .arg(requests)
                                .arg(disk.size())
                                .arg(lastDisk);
            lastDisk = disk.size();
        }
        const QString range = QString::fromStdString(request.header("Range").value_or(""));
        const auto ifRangeHeader = request.header("If-Range");
        // The plan may replace the file before it answers: decide on a shape of the file as
        // it will be.
        Plan plan;
        if (decide)
            plan = decide(*this, shape); // a first call with the shape unknown: replacements
        const QByteArray& file = current();
        const qint64 length = file.size();
        qint64 first = -1;
        if (habits.ranges != Ranges::None && !rangesIgnored && range.startsWith("bytes=") &&
            range.endsWith('-')) {
            bool ok = false;
            first = range.mid(6, range.size() - 7).toLongLong(&ok);
            if (!ok)
                first = -1;
        }
        if (first >= 0 && habits.ifRange && ifRangeHeader &&
            QByteArray::fromStdString(*ifRangeHeader) != validator())
            first = -1;
        shape.status = first >= length ? 416 : first >= 0 ? 206 : 200;
        shape.from = std::max<qint64>(first, 0);
        shape.body = shape.status == 416 ? 0 : length - shape.from;
        plan = decide ? decide(*this, shape) : Plan();
        Response response;
        response.status = shape.status;
        describe(response);
        QString told = QString::number(shape.status);
        if (shape.status == 416) {
            if (habits.ranges == Ranges::Totals && !habits.starRefusal)
                response.setHeader("Content-Range", "bytes */" + std::to_string(length));
            else if (habits.starRefusal)
                response.setHeader("Content-Range", "bytes */*");
        } else {
            if (shape.status == 206) {
                const QString total =
                    habits.ranges == Ranges::Totals ? QString::number(length) : QString("*");
                response.setHeader("Content-Range", QString("bytes %1-%2/%3")
                                                        .arg(shape.from)
                                                        .arg(length - 1)
                                                        .arg(total)
                                                        .toStdString());
                told += QString(" %1-%2/%3").arg(shape.from).arg(length - 1).arg(total);
            }
            response.body = file.mid(int(shape.from)).toStdString();
            response.chunked = habits.framing == Framing::Chunked;
            response.closeDelimited = habits.framing == Framing::Close;
        }
        qint64 delivered = shape.body;
        switch (plan.cut) {
        case Plan::None:
            break;
        case Plan::Drop:
            response.dropConnection = true;
            delivered = -1;
            told += ", dropped before its status line";
            break;
        case Plan::After:
            delivered = plan.keep;
            if (habits.framing == Framing::Close)
                response.body.resize(size_t(plan.keep));
            else
                response.cutAfter = std::uint64_t(plan.keep);
            told += QString(", cut after %1 body bytes").arg(plan.keep);
            break;
        }
        const bool cut = plan.cut != Plan::None;
        if (cut) {
            lastFault = requests;
            ++cuts;
            ++runCuts;
        }
        if (shape.status == 200 && !cut)
            ++wholeTransfers;
        if (shape.status == 200 && shape.disk > 0 && !rangesIgnored)
            ++wholeOverBytes;
        if (delivered >= 0 && shape.status != 416) {
            const qint64 end = shape.from + delivered;
            maxReach = std::max(maxReach, end);
            if (shape.status == 200 && habits.framing == Framing::Close)
                ends[end].insert(versions.size() - 1);
        }
        // A part's range shows where its file goes, once its headers went out; the file's,
        // where a client can tell that the part is of it: it continues the bytes on disk, it
        // ends within them, or it brought a byte that differs from them.
        if (shape.status == 206 && delivered >= 0 &&
            (length < shape.disk || differsWithin(disk, file, shape.from, delivered) ||
             file.startsWith(disk)))
            maxReach = std::max(maxReach, length);
        if (!cut || (shape.status == 206 && delivered >= 0) ||
            (shape.status == 416 && habits.ranges == Ranges::Totals && !habits.starRefusal))
            ends[length].insert(versions.size() - 1);
        trace << QString("#%1 disk %2, Range %3, If-Range %4 -> %5")
                     .arg(requests)
                     .arg(shape.disk)
                     .arg(range.isEmpty() ? "-" : range)
                     .arg(QString::fromStdString(ifRangeHeader.value_or("-")), told);
        return response;
    }

private:
    // Whether the first `delivered` bytes of a part from `from` hold a byte that differs
    // from the disk's.
    static bool differsWithin(const QByteArray& disk, const QByteArray& file, qint64 from,
                              qint64 delivered) {
        const qint64 last = std::min({qint64(disk.size()), qint64(file.size()), from + delivered});
        for (qint64 i = from; i < last; ++i) {
            if (disk.at(int(i)) != file.at(int(i)))
                return true;
        }
        return false;
    }

    // The validator an If-Range must name to get a part.
    QByteArray validator() const {
        const int number = versions.size();
        switch (habits.naming) {
        case Naming::Tag:
            return "\"v" + QByteArray::number(number) + '"';
        case Naming::SettledDate:
        case Naming::Date:
            return dateOf(number);
        default:
            return QByteArray();
        }
    }
    void describe(Response& response) const {
        const int number = versions.size();
        switch (habits.naming) {
        case Naming::Tag:
            response.setHeader("ETag", validator().toStdString());
            break;
        case Naming::WeakTag:
            response.setHeader("ETag", "W/\"v" + std::to_string(number) + '"');
            break;
        case Naming::RenewedWeakTag:
            response.setHeader("ETag", "W/\"r" + std::to_string(requests) + '"');
            break;
        case Naming::SettledDate:
            response.setHeader("Last-Modified", dateOf(number).toStdString());
            response.setHeader("Date", dateOf(number + 10).toStdString());
            break;
        case Naming::Date:
            response.setHeader("Last-Modified", dateOf(number).toStdString());
            break;
        default:
            break;
        }
    }

    mutable std::mutex mutex;
    Habits habits;
    QList<QByteArray> versions;
    QString path;
    Decide decide;
    int requests = 0;
    int cuts = 0;
    int lastFault = 0;
    int runRequests = 0;
    int runCuts = 0;
    int wholeTransfers = 0;
    int wholeOverBytes = 0;
    qint64 maxReach = 0;
    bool rangesIgnored = false;
    bool watchDisk = false;
    qint64 lastDisk = 0;
    QString diskFault;
    std::map<qint64, std::set<int>> ends; // and the versions that showed them
    bool runaway = false;
    QStringList trace;
};

// A seeded sequence: the server's habits, its file, what happens to it between answers, and
// how its answers end. Half the sequences draw each of these on its own; the other half play
// a situation that the judge must see through, its details drawn:
//  - the line cuts whole answers that end with the connection at one byte, after the first
//    came whole (to a download that has nothing of the file, or after parts);
//  - the file is replaced by another, whose bytes differ from the first ones, while whole
//    answers end with the connection;
//  - the file shrinks to a length within the last stretch of the bytes on disk, keeping its
//    first bytes, on a server of parts that ends its answers with the connection;
//  - the file is replaced by another of its length after parts, every byte another, and the
//    server ignores ranges from then on;
//  - the line cuts every answer after a few body bytes, and the file changes a few bytes
//    just before the end of the bytes on disk;
//  - the file grows after a part's total proved its length, and the server then ignores
//    ranges, its whole answers ending with the connection;
//  - the file is another at every answer (made for each one);
//  - the line cuts every answer after a number of body bytes within the stretch a resume
//    asks for at first, but past the least one, the server sound: the file comes, a little
//    at each answer.
class Sequence {
public:
    enum class Situation {
        None,
        ShortEnds,
        ReplacedUnderWholeAnswers,
        ShrankAfterParts,
        ReplacedAfterParts,
        EditedUnderCutStretches,
        GrewAfterTotal,
        Renewed,
        CutWithinStretches,
    };
    static constexpr int kSituations = 8;

    explicit Sequence(quint64 seed) : seed(seed), random(seed * 0x9E3779B97F4A7C15ULL + 1) {
        habits.ranges = Ranges(pick(3));
        static const Framing framings[] = {Framing::Length, Framing::Chunked, Framing::Close};
        habits.framing = framings[pick(3)];
        static const Naming namings[] = {Naming::None,        Naming::Tag,  Naming::WeakTag,
                                         Naming::SettledDate, Naming::Date, Naming::RenewedWeakTag};
        habits.naming = namings[pick(6)];
        habits.ifRange = habits.ranges != Ranges::None && chance(0.5);
        habits.sizeGiven = chance(0.4);
        // A server that keeps ranges may stop at some answer (a proxy before it that fetches
        // the whole file, say), its file as it was.
        if (habits.ranges != Ranges::None && chance(0.3))
            ignoreRangesAt = 1 + pick(8);
        sound = chance(0.5);
        first = bytes(sizeOfClass(pick(5)));
        mostCuts = sound ? pick(8) : 3 + pick(12);
        mostRestarts = pick(3);
        cutChance = 0.6 + 0.1 * pick(4);
        firstWhole = chance(0.3);
        line = Line(pick(3));
        lineAt = line == Line::SameByte ? byteOfTheFile() : countOfBodyBytes();
        if (chance(0.5))
            situate(Situation(1 + pick(kSituations)));
        habits.starRefusal = starForced || (habits.ranges != Ranges::None && chance(0.5));
    }

    QByteArray describe() const {
        static const char* situations[] = {"",
                                           ", short ends",
                                           ", replaced under whole answers",
                                           ", shrank after parts",
                                           ", replaced after parts",
                                           ", edited under cut stretches",
                                           ", grew after a total",
                                           ", renewed",
                                           ", cut within stretches"};
        return "seed " + QByteArray::number(seed) + situations[int(situation)] + ": " +
               habits.describe() + (habits.starRefusal ? ", 416 says bytes */*" : "") +
               (ignoreRangesAt > 0
                    ? ", ranges ignored from answer " + QByteArray::number(ignoreRangesAt)
                    : QByteArray()) +
               ", " + QByteArray::number(first.size()) + " bytes, " +
               (sound ? "sound" : "replaced") + ", at most " + QByteArray::number(mostCuts) +
               " cuts" + lineText() + (firstWhole ? ", the first answer whole" : "") +
               (confirmed ? ", changed as its end was confirmed, the first answer cut at " +
                                QByteArray::number(firstCut)
                          : QByteArray()) +
               (secondCut > 0 ? ", the second at " + QByteArray::number(secondCut)
                              : QByteArray());
    }

    // Called twice for each answer: first with the shape unknown (status 0) but for the
    // bytes on disk, where what happens between answers happens (the server's file replaced,
    // the server that stops keeping ranges; another program that writes into the file on
    // disk would be one more, with what the download must then do in checkSequence); then
    // with the answer's shape, for how it ends.
    Plan plan(ModelServer& server, Shape shape, HeldWaits& waits) {
        if (shape.status == 0) {
            ++answers;
            if (situation == Situation::Renewed) {
                if (answers > 1)
                    server.replace(bytes(server.current().size()), "made again");
            } else if (change != Change::None) {
                if (answers >= changeAt && replacements == 0)
                    replaceFile(server, shape.disk, change);
            } else if (!sound && replacements < 2 && chance(0.2)) {
                replaceFile(server, shape.disk, Change(1 + pick(kChanges)));
            }
            if (answers == ignoreRangesAt)
                server.ignoreRanges();
            return {};
        }
        Plan plan;
        // The first answer cut, the second brings the rest of the file, and the line cuts
        // the answers to the request that confirms it.
        if (confirmed && answers <= 2) {
            if (answers == 1 && shape.status == 200) {
                ++cuts;
                return Plan{Plan::After, firstCut};
            }
            if (answers == 2 && shape.status == 206 && secondCut > shape.from) {
                ++cuts;
                return Plan{Plan::After, secondCut - shape.from};
            }
            return plan;
        }
        if (cuts >= mostCuts || (firstWhole && answers == 1) || !chance(cutChance))
            return plan;
        plan = cutOf(server, shape);
        if (plan.cut == Plan::None)
            return plan;
        ++cuts;
        // Stopped at the wait to retry that follows, and started again from the list.
        if (restarts < mostRestarts && chance(0.3)) {
            ++restarts;
            waits.holdNextRetry();
        }
        return plan;
    }

    int replaced() const { return replacements; }
    // Whether the file shrank to within the bytes on disk as the request that confirms its
    // end went out, on a server that keeps ranges: the part or the 416 that answers it says so.
    bool shrankUnderRanges() const { return confirmed && shrankWithin; }

    quint64 seed;
    Habits habits;
    bool sound = false;
    QByteArray first;

private:
    // How the line cuts: anywhere, at one byte of the file whatever the answer, or after a
    // number of body bytes of each answer.
    enum class Line { Anywhere, SameByte, SameCount };
    // How the file changes.
    enum class Change {
        None,
        Another,      // other bytes, of its length or another
        EveryByte,    // its length, every byte another
        Shrank,       // its first bytes
        ShrankWithin, // its first bytes, ending within the last stretch of the bytes on disk
        Grew,         // more bytes after its own
        Edited,       // a few bytes other, just before the end of the bytes on disk
        Shorter,      // other bytes, shorter than it, longer than the bytes on disk
        Renamed,      // the same bytes under a new version
    };
    static constexpr int kChanges = 8;

    int pick(int count) { return int(random() % quint64(count)); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }
    qint64 between(qint64 low, qint64 high) {
        return low + qint64(random() % quint64(high - low + 1));
    }
    // A byte of the file, or of the first answer's headers (0).
    qint64 byteOfTheFile() { return chance(0.2) ? 0 : between(0, first.size() - 1); }
    // A count of body bytes, up to twice the least stretch.
    qint64 countOfBodyBytes() { return between(0, 2 * ServerFile::kLeastStretch); }

    // The situation's habits and events, over those drawn.
    void situate(Situation chosen) {
        situation = chosen;
        if (chosen != Situation::EditedUnderCutStretches &&
            chosen != Situation::CutWithinStretches) {
            habits.framing = Framing::Close;
            habits.sizeGiven = false;
        }
        switch (chosen) {
        case Situation::ShortEnds:
            // After a whole answer, or after parts that showed where the file goes, the
            // server ignoring ranges from then on.
            sound = true;
            line = Line::SameByte;
            lineAt = byteOfTheFile();
            mostCuts = 2 + pick(6);
            if (chance(0.6)) {
                habits.ranges = Ranges::NoTotals;
                ignoreRangesAt = 2 + pick(2);
                firstWhole = false;
            } else {
                habits.ranges = Ranges::None;
                firstWhole = chance(0.7);
            }
            break;
        case Situation::ReplacedUnderWholeAnswers:
            sound = false;
            habits.ranges = Ranges::None;
            firstWhole = true;
            change = chance(0.7) ? Change::Another : Change::EveryByte;
            changeAt = 2 + pick(2);
            mostCuts = 2 + pick(5);
            line = chance(0.5) ? Line::SameByte : Line::Anywhere;
            lineAt = byteOfTheFile();
            break;
        case Situation::ShrankAfterParts:
            sound = false;
            habits.ranges = chance(0.7) ? Ranges::NoTotals : Ranges::Totals;
            first = bytes(sizeOfClass(3 + pick(2)));
            change = chance(0.8) ? Change::ShrankWithin : Change::Shrank;
            changeAt = 2 + pick(4);
            cutChance = 0.8;
            line = chance(0.7) ? Line::SameByte : Line::Anywhere;
            lineAt = between(0, first.size() / 3);
            // Or as the request that confirms where the file ends goes out, the line then
            // cutting every answer after a number of body bytes within the stretch a resume
            // asks for, parts and whole answers alike.
            if (chance(0.5)) {
                habits.ranges = Ranges::NoTotals;
                ignoreRangesAt = 0;
                confirmed = true;
                change = Change::ShrankWithin;
                changeAt = 3;
                firstCut = between(ServerFile::kStretch, first.size() - ServerFile::kStretch);
                line = Line::SameCount;
                lineAt = between(1, ServerFile::kStretch / 4 - 1);
                cutChance = 0.9;
                mostCuts = 4 + pick(6);
                // Or, on a server whose parts name the file's length and whose 416 does
                // not, the second answer is cut too, and the file shrinks to before the
                // stretch asked for next, past where the first answer was cut: a 416.
                if (first.size() > 4 * ServerFile::kStretch && chance(0.4)) {
                    habits.ranges = Ranges::Totals;
                    starForced = true;
                    change = Change::Shrank;
                    firstCut = between(ServerFile::kStretch / 2, first.size() / 4);
                    secondCut = between(first.size() / 2, first.size() - 1);
                    shrinkTo = between(firstCut, secondCut - ServerFile::kStretch - 1);
                }
            }
            break;
        case Situation::ReplacedAfterParts:
            sound = false;
            habits.ranges = chance(0.7) ? Ranges::NoTotals : Ranges::Totals;
            habits.ifRange = false;
            change = chance(0.5) ? Change::EveryByte : chance(0.6) ? Change::Shorter : Change::Another;
            changeAt = 2 + pick(3);
            ignoreRangesAt = changeAt + 1 + pick(2);
            line = Line::SameByte;
            lineAt = byteOfTheFile();
            break;
        case Situation::EditedUnderCutStretches:
            sound = false;
            habits.ranges = chance(0.5) ? Ranges::NoTotals : Ranges::Totals;
            habits.ifRange = false;
            habits.naming = chance(0.5) ? Naming::None : Naming::WeakTag;
            ignoreRangesAt = 0;
            first = bytes(sizeOfClass(2 + pick(3)));
            change = Change::Edited;
            changeAt = 4 + pick(6);
            line = Line::SameCount;
            lineAt = between(1, ServerFile::kLeastStretch);
            cutChance = 0.8;
            mostCuts = 6 + pick(8);
            // Or as the request that confirms where the file ends goes out, on a server
            // whose answers name no length.
            if (chance(0.5)) {
                habits.framing = Framing::Close;
                habits.sizeGiven = false;
                habits.ranges = Ranges::NoTotals;
                ignoreRangesAt = 0;
                first = bytes(sizeOfClass(3 + pick(2)));
                confirmed = true;
                changeAt = 3;
                firstCut = between(ServerFile::kStretch, first.size() - ServerFile::kStretch);
            }
            break;
        case Situation::GrewAfterTotal:
            sound = false;
            habits.ranges = Ranges::Totals;
            change = Change::Grew;
            changeAt = 3 + pick(2);
            ignoreRangesAt = changeAt;
            mostCuts = 1 + pick(4);
            break;
        case Situation::Renewed:
            sound = false;
            habits.ranges = Ranges::None;
            break;
        case Situation::CutWithinStretches:
            sound = true;
            habits.ranges = chance(0.5) ? Ranges::NoTotals : Ranges::Totals;
            ignoreRangesAt = 0;
            first = bytes(between(ServerFile::kStretch, 2 * ServerFile::kStretch));
            line = Line::SameCount;
            lineAt = between(ServerFile::kStretch / 2, ServerFile::kStretch - 1);
            cutChance = 1;
            mostCuts = kMostRequests;
            break;
        case Situation::None:
            break;
        }
    }

    // Tiny, around the least stretch, around the stretch, large, and the case table's.
    qint64 sizeOfClass(int sizeClass) {
        switch (sizeClass) {
        case 0:
            return between(1, 300);
        case 1:
            return between(300, 3 * ServerFile::kLeastStretch);
        case 2:
            return between(ServerFile::kStretch - 5000, ServerFile::kStretch + 5000);
        case 3:
            return between(2 * ServerFile::kStretch, 330000);
        default:
            return kIssueLength;
        }
    }
    QByteArray bytes(qint64 size) {
        QByteArray out(int(size), Qt::Uninitialized);
        for (qint64 i = 0; i < size; i += 8) {
            const quint64 word = random();
            std::memcpy(out.data() + i, &word, size_t(std::min<qint64>(8, size - i)));
        }
        return out;
    }

    // `disk`: the bytes on disk as the coming request found them.
    void replaceFile(ModelServer& server, qint64 disk, Change how) {
        const QByteArray old = server.current();
        // What needs bytes on disk waits for them.
        if ((how == Change::ShrankWithin || how == Change::Edited) &&
            (disk <= 1 || disk > old.size()))
            return;
        ++replacements;
        const int before = server.current().size();
        switch (how) {
        case Change::Shorter:
            if (disk + 1 < old.size()) {
                server.replace(bytes(between(disk + 1, old.size() - 1)), "another, shorter");
                break;
            }
            Q_FALLTHROUGH();
        case Change::Another:
            server.replace(bytes(chance(0.5) ? old.size() : sizeOfClass(pick(4))), "another");
            break;
        case Change::EveryByte: {
            QByteArray other = old;
            for (char& byte : other)
                byte = char(~byte);
            server.replace(other, "every byte another");
            break;
        }
        case Change::Shrank:
            if (old.size() > 1) {
                server.replace(
                    old.left(int(shrinkTo > 0 ? shrinkTo : between(1, old.size() - 1))),
                    "shrank");
                break;
            }
            Q_FALLTHROUGH();
        case Change::Grew:
            server.replace(old + bytes(between(1, old.size())), "grew");
            break;
        case Change::ShrankWithin:
            server.replace(old.left(int(between(std::max<qint64>(1, disk - ServerFile::kStretch),
                                                std::max<qint64>(1, disk - 1 - pick(2) *
                                                                             ServerFile::kStretch /
                                                                             4)))),
                           "shrank within the bytes on disk");
            break;
        case Change::Edited: {
            // Where the least stretch a resume compares still covers them.
            QByteArray edited = old;
            const qint64 at = std::max<qint64>(0, disk - between(1, ServerFile::kLeastStretch));
            for (qint64 i = at; i < std::min<qint64>(disk, at + between(1, 16)); ++i)
                edited[int(i)] = char(~edited.at(int(i)));
            server.replace(edited, "a few bytes other");
            break;
        }
        case Change::Renamed:
        case Change::None:
            server.replace(old, "the same bytes, a new version");
            break;
        }
        if (server.current().size() < before && server.current().size() < disk &&
            old.startsWith(server.current()))
            shrankWithin = true;
    }

    QByteArray lineText() const {
        switch (line) {
        case Line::SameByte:
            return ", the line cuts at byte " + QByteArray::number(lineAt);
        case Line::SameCount:
            return ", the line cuts after " + QByteArray::number(lineAt) + " body bytes";
        case Line::Anywhere:
            break;
        }
        return QByteArray();
    }

    // Where the answer is cut, if anywhere a cut can't pass for the end.
    Plan cutOf(const ModelServer& server, const Shape& shape) {
        if (shape.status == 416 || chance(0.1))
            return {Plan::Drop, 0};
        const bool chunked = server.kind().framing == Framing::Chunked;
        // A chunked answer cut after all its bytes still misses its last chunk.
        const qint64 most = chunked ? shape.body : shape.body - 1;
        if (most < 0)
            return {};
        QList<qint64> places{0, between(0, most), most};
        for (const qint64 end : server.endsSeen())
            places << end - shape.from; // where an answer ended, or a length shown
        if (shape.disk > shape.from) {
            places << between(0, shape.disk - shape.from - 1); // inside the stretch
            places << shape.disk - shape.from;                 // at the bytes on disk
        }
        // A line that cuts at one place cuts every answer it can there.
        if (line == Line::SameByte && lineAt >= shape.from && lineAt - shape.from <= most)
            places = {lineAt - shape.from};
        else if (line == Line::SameCount)
            places = {lineAt};
        const qint64 keep = places.at(pick(places.size()));
        if (keep < 0 || keep > most)
            return {};
        // A whole answer that ends with the connection, cut where an answer ended before or
        // the server showed a length, with nothing of its file past that byte: no client
        // can tell it from the end.
        const qint64 end = shape.from + keep;
        if (shape.status == 200 && server.kind().framing == Framing::Close &&
            server.endShown(end) && end >= server.reach())
            return {};
        return {Plan::After, keep};
    }

    std::mt19937_64 random;
    Situation situation = Situation::None;
    Change change = Change::None; // the situation's, at answer changeAt
    int changeAt = 0;
    bool firstWhole = false; // the line never cuts the first answer
    bool confirmed = false;  // the file changes as its end is confirmed
    qint64 firstCut = 0;     // then where the first answer is cut
    qint64 secondCut = 0;    // the byte where the second is, if it is
    qint64 shrinkTo = 0;     // the length the file shrinks to, if given
    bool starForced = false; // a 416 says "bytes */*"
    Line line = Line::Anywhere;
    qint64 lineAt = 0;
    int ignoreRangesAt = 0; // the answer from which ranges are ignored; 0: none
    int answers = 0;
    int mostCuts = 0;
    int mostRestarts = 0;
    double cutChance = 0.3;
    int cuts = 0;
    int restarts = 0;
    int replacements = 0;
    bool shrankWithin = false;
};

// How a sequence ended.
struct Ending {
    bool completed = false;
    int state = 0;
    QString text;
    QByteArray file;
    int runs = 0;
    int restarts = 0;
    int waits = 0;
    QString failure; // what a check found, empty when none
};

} // namespace

class TestDownloadModel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void shortEndAfterLongerAnswer_data();
    void shortEndAfterLongerAnswer();
    void wholeAnswerKeepsTheBytesOnDisk_data();
    void wholeAnswerKeepsTheBytesOnDisk();
    void partShowsWhereTheFileGoes_data();
    void partShowsWhereTheFileGoes();
    void modelServer();

private:
    // Runs the job until its run ends, or until the wait to retry held for a restart has
    // begun; then stops it, and returns its state.
    Ending runJob(Ending ending);
    // Starts the job again from the list the tab writes of it.
    bool restartFromList();
    QString checkBetweenRuns(const Sequence& sequence, const Ending& ending, qint64& proven,
                             double progress);
    QString checkSequence(const Sequence& sequence, Ending& ending);
    QString checkReplaced(const Sequence& sequence, const Ending& ending,
                          const QList<QByteArray>& versions);
    static QList<quint64> seedsToPlay();
    QString location() const;

    ServerBench bench;
    ModelServer model;
};

void TestDownloadModel::initTestCase() {
    QVERIFY(bench.start());
    bench.storage->routePrefix("GET", "/seq/",
                               [this](const Request& request) { return model.answer(request); });
}

void TestDownloadModel::cleanupTestCase() {
    bench.stop();
}

void TestDownloadModel::init() {
    bench.clear();
}

// A plan is the test's: it goes with the job.
void TestDownloadModel::cleanup() {
    bench.job.reset();
    model.setDecide(nullptr);
}

QString TestDownloadModel::location() const {
    return QString("http://127.0.0.1:%1/seq/file.bin").arg(bench.storage->port());
}

Ending TestDownloadModel::runJob(Ending ending) {
    ++ending.runs;
    bench.job->startDownload();
    DownloadFile& job = *bench.job;
    if (!waitFor([&] { return runIsOver(job) || bench.waits.isHolding(); }, 120000)) {
        ending.failure = "the run did not end";
        return ending;
    }
    if (bench.waits.isHolding()) {
        job.stopDownload();
        ++ending.restarts;
    }
    if (!job.wait(60000)) {
        ending.failure = "the job's thread did not end";
        return ending;
    }
    ending.waits += bench.waits.retryWaits();
    bench.waits.reset();
    ending.state = job.getState();
    ending.text = job.getStatusText();
    ending.completed = job.isFinished();
    ending.file = readFile(bench.path());
    return ending;
}

bool TestDownloadModel::restartFromList() {
    const QByteArray history = historyOf(*bench.job);
    bench.job = jobOf(history);
    model.newRun();
    if (!bench.job)
        return false;
    // A run stopped after failures that no answer came to forgets its location: the
    // service hands out one at the same server.
    if (bench.job->getSession().isEmpty()) {
        model.note("   a new location");
        bench.fixture.service().faults().next(
            "/api/session/download",
            devservice::Fault::status(200, "{\"code\":200,\"msg\":\"OK\",\"location\":\"" +
                                               location().toStdString() + "\"}"));
    }
    return true;
}

// The cases of a short end after a longer answer, each through the real run: a server
// without ranges or a length, the size unknown (a zip made on the fly), whose first answer
// brings the whole file and ends cleanly; every later answer is the whole file again, cut
// after C bytes. The run asks again, as for the first answer of its version, and no later
// answer ends the file: the cut ones are cuts, whatever versions they name, and the whole
// file stays on disk through them, within one run, across a restart through the list, and
// from a list an earlier version wrote (its `seen` holding both lengths, its file cut to C
// bytes). Once the line carries the whole file again, the next start completes it.
void TestDownloadModel::shortEndAfterLongerAnswer_data() {
    QTest::addColumn<int>("naming");
    QTest::addColumn<qint64>("cutAt");
    QTest::addColumn<QString>("how");
    const QList<QPair<const char*, Naming>> namings{{"strong ETag", Naming::Tag},
                                                    {"settled date", Naming::SettledDate},
                                                    {"weak ETag", Naming::WeakTag},
                                                    {"no version", Naming::None}};
    for (const auto& naming : namings) {
        for (const qint64 cutAt : {qint64(0), qint64(1000)}) {
            for (const char* how : {"one run", "across a restart", "earlier list"}) {
                const QByteArray name = QByteArray(naming.first) + ", cut after " +
                                        QByteArray::number(cutAt) + ", " + how;
                QTest::newRow(name.constData()) << int(naming.second) << cutAt << QString(how);
            }
        }
    }
}

void TestDownloadModel::shortEndAfterLongerAnswer() {
    QFETCH(int, naming);
    QFETCH(qint64, cutAt);
    QFETCH(QString, how);
    Habits habits;
    habits.naming = Naming(naming);
    const QByteArray file = makeVersion(1, kIssueLength).bytes;
    const QString path = bench.path();
    model.reset(habits, file, path);
    const bool earlierList = how == "earlier list";
    const bool restart = how == "across a restart";
    // The line cuts every answer but the first; `lineBack` mends it.
    std::atomic<bool> lineBack{false};
    std::atomic<int> answers{0};
    model.setDecide([&](ModelServer&, const Shape& shape) {
        if (shape.status == 0)
            return Plan();
        const int number = ++answers;
        if (lineBack || (number == 1 && !earlierList))
            return Plan();
        if (number == 2 && restart)
            bench.waits.holdNextRetry();
        return Plan{Plan::After, cutAt};
    });
    ServerFile::Record record;
    if (earlierList) {
        // What the version before this one left: both lengths seen, the file cut to C bytes.
        QVERIFY(DownloadJobFixture::writeFile(path, file.left(int(cutAt))));
        record.seen = {{kIssueLength, {}}, {cutAt, {}}};
    }
    bench.job = jobOf(entryDocument(path, 0, location(), record));
    QVERIFY(bench.job);
    Ending ending = runJob({});
    QVERIFY2(ending.failure.isEmpty(), qPrintable(ending.failure));
    if (restart) {
        QCOMPARE(ending.restarts, 1);
        QVERIFY(restartFromList());
        QVERIFY(historyOf(*bench.job).contains("seen=\"327680"));
        ending = runJob(ending);
        QVERIFY2(ending.failure.isEmpty(), qPrintable(ending.failure));
    }
    const QByteArray trace = model.traceLines().join('\n').toUtf8();
    QVERIFY2(!ending.completed, trace.constData());
    QCOMPARE(ending.text, kPartial);
    // The bytes proven stay: the whole file, or what the earlier version left.
    QVERIFY2(ending.file == (earlierList ? file.left(int(cutAt)) : file), trace.constData());
    // The line is back: the next start completes the file with the first answer that
    // agrees with the length seen.
    lineBack = true;
    QVERIFY(restartFromList());
    ending = runJob(ending);
    QVERIFY2(ending.failure.isEmpty(), qPrintable(ending.failure));
    QVERIFY2(ending.completed, trace.constData());
    QVERIFY(ending.file == file);
    QCOMPARE(model.runRequestCount(), 1);
}

// A server without ranges, whose first answer is cut after some of the file; every later
// answer is the whole file again, cut after C bytes (C = 0: its headers alone). Each of them
// leaves the bytes on disk as they are, whatever its framing and whether the size is
// known: the run fails as after any cut, with the row and the list showing those bytes,
// and the next start on a sound line completes the file.
void TestDownloadModel::wholeAnswerKeepsTheBytesOnDisk_data() {
    QTest::addColumn<int>("framing");
    QTest::addColumn<bool>("sizeGiven");
    QTest::addColumn<qint64>("cutAt");
    for (const Framing framing : {Framing::Length, Framing::Chunked, Framing::Close}) {
        for (const bool sizeGiven : {true, false}) {
            for (const qint64 cutAt : {qint64(0), qint64(1000)}) {
                Habits habits;
                habits.framing = framing;
                habits.sizeGiven = sizeGiven;
                const QByteArray name =
                    habits.describe() + ", then cut after " + QByteArray::number(cutAt);
                QTest::newRow(name.constData()) << int(framing) << sizeGiven << cutAt;
            }
        }
    }
}

void TestDownloadModel::wholeAnswerKeepsTheBytesOnDisk() {
    QFETCH(int, framing);
    QFETCH(bool, sizeGiven);
    QFETCH(qint64, cutAt);
    constexpr qint64 kFirst = 200000;
    Habits habits;
    habits.framing = Framing(framing);
    habits.sizeGiven = sizeGiven;
    const QByteArray file = makeVersion(1, kIssueLength).bytes;
    const QString path = bench.path();
    model.reset(habits, file, path);
    std::atomic<bool> lineBack{false};
    std::atomic<int> answers{0};
    model.setDecide([&](ModelServer&, const Shape& shape) {
        if (shape.status == 0 || lineBack)
            return Plan();
        return Plan{Plan::After, ++answers == 1 ? kFirst : cutAt};
    });
    bench.job = jobOf(entryDocument(path, sizeGiven ? kIssueLength : 0, location(), {}));
    QVERIFY(bench.job);
    Ending ending = runJob({});
    QVERIFY2(ending.failure.isEmpty(), qPrintable(ending.failure));
    const QByteArray trace = model.traceLines().join('\n').toUtf8();
    QVERIFY2(!ending.completed, trace.constData());
    QVERIFY2(ending.file == file.left(int(kFirst)), trace.constData());
    if (sizeGiven)
        QCOMPARE(bench.job->progress(), double(kFirst) / double(kIssueLength));
    QVERIFY(restartFromList());
    if (sizeGiven)
        QVERIFY(qAbs(bench.job->progress() * double(kIssueLength) - double(kFirst)) <= 1.0);
    lineBack = true;
    ending = runJob(ending);
    QVERIFY2(ending.failure.isEmpty(), qPrintable(ending.failure));
    QVERIFY2(ending.completed, qPrintable(model.traceLines().join('\n')));
    QVERIFY(ending.file == file);
}

// A server that sends parts without totals and ends its answers with the connection, the
// size unknown; its file changes after parts of it came, and a part of the new file shows
// where that one goes. Whole answers cut short of that are cuts, two alike at C or not,
// within one run or across a restart; the next whole answer completes the new file:
//  - shrank: the file (A) came as a whole answer cut at 250 000 and its rest as a part; it
//    then keeps its first 300 000 bytes (B). A part of B, cut, ends within the bytes on
//    disk; whole answers are cut at C (C = 0: their headers alone).
//  - replaced: the file came as a whole answer cut at 150 000; it is then replaced by
//    another of its length whose every byte differs (B). A part of B, whole or cut before
//    its first byte (it brought nothing, and still says where B goes); then the server
//    ignores ranges, and its whole answers are cut at C.
void TestDownloadModel::partShowsWhereTheFileGoes_data() {
    QTest::addColumn<bool>("shrank");
    QTest::addColumn<int>("naming");
    QTest::addColumn<qint64>("cutAt");
    QTest::addColumn<bool>("restart");
    QTest::addColumn<bool>("noByte");
    const QList<QPair<const char*, Naming>> shrinking{{"no version", Naming::None},
                                                      {"weak ETag", Naming::WeakTag},
                                                      {"unsettled date", Naming::Date}};
    const QList<QPair<const char*, Naming>> replacing{{"no version", Naming::None},
                                                      {"strong ETag", Naming::Tag},
                                                      {"weak ETag", Naming::WeakTag}};
    for (const bool shrank : {true, false}) {
        for (const auto& naming : shrank ? shrinking : replacing) {
            const QList<qint64> cuts = shrank ? QList<qint64>{0, 200000}
                                              : QList<qint64>{200000, kIssueLength - 1};
            for (const qint64 cutAt : cuts) {
                for (const bool restart : {false, true}) {
                    for (const bool noByte : shrank ? QList<bool>{false}
                                                    : QList<bool>{false, true}) {
                        const QByteArray name =
                            QByteArray(shrank ? "shrank" : "replaced") + ", " + naming.first +
                            ", cut at " + QByteArray::number(cutAt) +
                            (restart ? ", across a restart" : "") +
                            (noByte ? ", the part brought no byte" : "");
                        QTest::newRow(name.constData())
                            << shrank << int(naming.second) << cutAt << restart << noByte;
                    }
                }
            }
        }
    }
}

void TestDownloadModel::partShowsWhereTheFileGoes() {
    QFETCH(bool, shrank);
    QFETCH(int, naming);
    QFETCH(qint64, cutAt);
    QFETCH(bool, restart);
    QFETCH(bool, noByte);
    Habits habits;
    habits.ranges = Ranges::NoTotals;
    habits.naming = Naming(naming);
    habits.starRefusal = true;
    const QByteArray first = makeVersion(1, kIssueLength).bytes;
    QByteArray next = first.left(300000);
    if (!shrank) {
        next = first;
        for (char& byte : next)
            byte = char(~byte);
    }
    const QString path = bench.path();
    model.reset(habits, first, path);
    std::atomic<int> answers{0};
    int wholeCuts = 0;
    model.setDecide([&](ModelServer& server, const Shape& shape) {
        if (shape.status == 0) {
            const int number = ++answers;
            if (number == (shrank ? 3 : 2))
                server.replace(next, shrank ? "shrank" : "every byte another");
            if (!shrank && number == 3)
                server.ignoreRanges();
            if (restart && number == (shrank ? 3 : 2))
                bench.waits.holdNextRetry();
            return Plan();
        }
        switch (answers) {
        case 1:
            return Plan{Plan::After, shrank ? 250000 : 150000};
        case 2:
            return noByte ? Plan{Plan::After, 0} : Plan();
        default:
            if (shape.status == 206)
                return Plan{Plan::After, 1000};
            if (shape.status == 200 && wholeCuts < 2) {
                ++wholeCuts;
                return Plan{Plan::After, cutAt};
            }
            return Plan();
        }
    });
    bench.job = jobOf(entryDocument(path, 0, location(), {}));
    QVERIFY(bench.job);
    Ending ending = runJob({});
    QVERIFY2(ending.failure.isEmpty(), qPrintable(ending.failure));
    if (restart) {
        QCOMPARE(ending.restarts, 1);
        QVERIFY(restartFromList());
        ending = runJob(ending);
        QVERIFY2(ending.failure.isEmpty(), qPrintable(ending.failure));
    }
    const QByteArray trace = model.traceLines().join('\n').toUtf8();
    QVERIFY2(ending.completed, trace.constData());
    QVERIFY2(ending.file == next, trace.constData());
}

// Between runs the row shows what the file holds, and a sound server's bytes, once on
// disk, stay there: no answer throws away what earlier ones proved.
QString TestDownloadModel::checkBetweenRuns(const Sequence& sequence, const Ending& ending,
                                            qint64& proven, double progress) {
    const qint64 onDisk = ending.file.size();
    if (sequence.habits.sizeGiven &&
        qAbs(progress * double(sequence.first.size()) - double(onDisk)) > 0.5)
        return QString("the progress shown is %1 with %2 bytes on disk").arg(progress).arg(onDisk);
    if (!sequence.sound)
        return QString();
    if (!sequence.first.startsWith(ending.file))
        return QString("%1 bytes on disk that are not the file's first ones").arg(onDisk);
    if (onDisk < proven)
        return QString("%1 bytes on disk after %2").arg(onDisk).arg(proven);
    proven = onDisk;
    return QString();
}

QString TestDownloadModel::checkSequence(const Sequence& sequence, Ending& ending) {
    if (!ending.failure.isEmpty())
        return ending.failure;
    if (model.ranAway())
        return QString("a run asked more than %1 times").arg(kMostRunRequests);
    const QList<QByteArray> versions = model.allVersions();
    if (ending.completed && !versions.contains(ending.file))
        return QString("completed with %1 bytes that are no version of the file")
            .arg(ending.file.size());
    if (!sequence.sound)
        return checkReplaced(sequence, ending, versions);
    const QString diskFault = model.diskFaultSeen();
    if (!diskFault.isEmpty())
        return diskFault;
    if (!ending.completed)
        return QString("a sound server's file did not complete: %1").arg(ending.text);
    if (ending.file != sequence.first)
        return "a sound server's file completed with other bytes";
    const int cuts = model.cutCount();
    if (ending.waits > cuts)
        return QString("%1 waits to retry after %2 cuts").arg(ending.waits).arg(cuts);
    const int fromList = ending.runs - 1;
    if (model.requestCount() > cuts + 3 + fromList)
        return QString("%1 requests for %2 cuts and %3 starts from the list")
            .arg(model.requestCount())
            .arg(cuts)
            .arg(fromList);
    if ((sequence.habits.ranges == Ranges::None || model.ignoresRanges()) &&
        model.wholeTransferCount() > cuts + 2)
        return QString("%1 whole transfers for %2 cuts").arg(model.wholeTransferCount()).arg(cuts);
    if (sequence.habits.ranges != Ranges::None && model.wholeOverBytesCount() > 0)
        return QString("the whole file came %1 times to a download that had some of it")
            .arg(model.wholeOverBytesCount());
    return QString();
}

// Once the server is sound again after its file was replaced, the download ends as the
// README says: it completes with the file the server has, or tells of the change. Only
// where no client can tell the new file's end from a cut does it fail as after any cut:
// a server that ends its answers with the connection, whose file is now shorter than the
// service's size, or a part of the one before it under no version that promises bytes.
QString TestDownloadModel::checkReplaced(const Sequence& sequence, const Ending& ending,
                                         const QList<QByteArray>& versions) {
    const QByteArray& now = versions.last();
    if (ending.completed)
        return ending.file == now ? QString() : "completed with a file the server no longer has";
    if (model.soundAnswers() < kSoundTail)
        return QString();
    if (ending.text == kChanged)
        return QString();
    const Habits& habits = sequence.habits;
    const bool strong = habits.naming == Naming::Tag || habits.naming == Naming::SettledDate;
    // Shorter than a file before it, with the same first bytes: where a resume's part or 416
    // says so, the whole file's answers complete it; else its whole answers short of where
    // the old file went are cuts.
    bool shrank = false;
    for (const QByteArray& before : versions)
        shrank = shrank || (before.size() > now.size() &&
                            before.startsWith(now.left(std::min(now.size(), 16))));
    if (habits.framing == Framing::Close &&
        ((habits.sizeGiven && now.size() < sequence.first.size()) ||
         (shrank && !strong && !sequence.shrankUnderRanges())))
        return QString();
    return QString("a sound server's replaced file neither completed nor was told of: %1")
        .arg(ending.text);
}

// The seeds a run plays: BRISKO_MODEL_SEED's alone (a number, or "first-last" for a range,
// as to measure what the test finds); else the first BRISKO_MODEL_SEQUENCES
// (kSequences by default), and beside them, unless BRISKO_MODEL_SEQUENCES is given, a slice
// of kSliceSize further seeds: BRISKO_MODEL_SLICE's, or one drawn afresh at every run, so
// that each run tries sequences no run before it may have tried.
QList<quint64> TestDownloadModel::seedsToPlay() {
    QList<quint64> seeds;
    const QByteArray only = qgetenv("BRISKO_MODEL_SEED");
    if (!only.isEmpty()) {
        const QList<QByteArray> ends = only.split('-');
        const quint64 last = ends.last().toULongLong();
        for (quint64 seed = ends.first().toULongLong(); seed <= last; ++seed)
            seeds << seed;
        return seeds;
    }
    const bool counted = qEnvironmentVariableIsSet("BRISKO_MODEL_SEQUENCES");
    const int count =
        counted ? qEnvironmentVariableIntValue("BRISKO_MODEL_SEQUENCES") : kSequences;
    for (int i = 1; i <= count; ++i)
        seeds << quint64(i);
    if (counted)
        return seeds;
    const QByteArray given = qgetenv("BRISKO_MODEL_SLICE");
    const quint64 slice = given.isEmpty() ? std::random_device()() % kSlices : given.toULongLong();
    const quint64 first = kFirstSliced + slice * kSliceSize;
    for (quint64 seed = first; seed < first + kSliceSize; ++seed)
        seeds << seed;
    qInfo("seeds 1-%d and the slice %llu: %llu-%llu (BRISKO_MODEL_SLICE=%llu plays it again)",
          count, static_cast<unsigned long long>(slice), static_cast<unsigned long long>(first),
          static_cast<unsigned long long>(first + kSliceSize - 1),
          static_cast<unsigned long long>(slice));
    return seeds;
}

void TestDownloadModel::modelServer() {
    const QList<quint64> seeds = seedsToPlay();
    const bool replay = seeds.size() == 1 && qEnvironmentVariableIsSet("BRISKO_MODEL_SEED");
    if (qEnvironmentVariableIsSet("BRISKO_MODEL_SEED"))
        qInfo("seeds %llu-%llu", static_cast<unsigned long long>(seeds.first()),
              static_cast<unsigned long long>(seeds.last()));
    QStringList failures;
    int completed = 0;
    int changed = 0;
    int requests = 0;
    int cuts = 0;
    int replaced = 0;
    int judged = 0;
    int restarts = 0;
    for (const quint64 seed : seeds) {
        bench.clear();
        Sequence sequence(seed);
        const QString path = bench.path();
        model.reset(sequence.habits, sequence.first, path, sequence.sound);
        model.setDecide([&sequence, this](ModelServer& server, const Shape& shape) {
            return sequence.plan(server, shape, bench.waits);
        });
        bench.job = jobOf(entryDocument(path, sequence.habits.sizeGiven ? sequence.first.size() : 0,
                                        location(), {}));
        QVERIFY(bench.job);
        Ending ending;
        qint64 proven = 0;
        for (;;) {
            ending = runJob(ending);
            if (!ending.failure.isEmpty() || ending.completed ||
                ending.state == DownloadFile::StateFailed)
                break;
            ending.failure = checkBetweenRuns(sequence, ending, proven, bench.job->progress());
            if (!ending.failure.isEmpty() || ending.runs >= kMostRuns ||
                model.requestCount() >= kMostRequests)
                break;
            model.note(QString("   run ended: %1").arg(ending.text));
            QVERIFY(restartFromList());
            // So does the list, to the byte it keeps (a fraction of the size, six digits,
            // read back truncated).
            const double size = double(sequence.first.size());
            const double listed = bench.job->progress() * size;
            const double onDisk = double(ending.file.size());
            if (sequence.habits.sizeGiven && onDisk < size &&
                (listed < onDisk - 1.01 || listed > onDisk + 0.5)) {
                ending.failure = QString("the list keeps a progress of %1 with %2 bytes on disk")
                                     .arg(bench.job->progress())
                                     .arg(ending.file.size());
                break;
            }
        }
        completed += ending.completed;
        changed += ending.state == DownloadFile::StateFailed;
        requests += model.requestCount();
        cuts += model.cutCount();
        replaced += sequence.replaced() > 0;
        judged += sequence.replaced() > 0 &&
                  (ending.completed || model.soundAnswers() >= kSoundTail);
        restarts += ending.runs - 1;
        const QString failure = checkSequence(sequence, ending);
        if (!failure.isEmpty() || replay) {
            const QString report = QString("%1\n  %2 (state %3, \"%4\", %5 bytes, %6 runs)\n%7")
                                       .arg(QString::fromUtf8(sequence.describe()),
                                            failure.isEmpty() ? "passed" : failure)
                                       .arg(ending.state)
                                       .arg(ending.text)
                                       .arg(ending.file.size())
                                       .arg(ending.runs)
                                       .arg(model.traceLines().join('\n'));
            qWarning("%s", qPrintable(report));
            if (!failure.isEmpty())
                failures << QString("seed %1: %2").arg(seed).arg(failure);
        }
    }
    if (!failures.isEmpty()) {
        QStringList failed;
        for (const QString& failure : failures)
            failed << failure.section(':', 0, 0).mid(5);
        qInfo("failing seeds: %s", qPrintable(failed.join(' ')));
    }
    qInfo("%d sequences (%d with the file replaced, %d of them ending where a sound server "
          "decides): %d requests, %d cut, %d restarts from the list; %d completed, %d failed",
          int(seeds.size()), replaced, judged, requests, cuts, restarts, completed, changed);
    QVERIFY2(failures.isEmpty(),
             qPrintable(failures.join('\n') +
                        "\nReplay one with BRISKO_MODEL_SEED=<seed> for its trace."));
}

QTEST_GUILESS_MAIN(TestDownloadModel)
#include "test_downloadmodel.moc"
