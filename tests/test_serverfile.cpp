// The verdict on a download server's answer, from what the run knows of the server's file
// (the service's size, a proven length, what the bytes on disk are) and what the answer is
// and how it ended: the two tables at the head of serverfile.h, row by row, in their
// order, then the rows that take more than one answer.
#include "download/serverfile.h"

#include <QtTest>

namespace {

using Verdict = ServerFile::Verdict;
using Failure = ServerFile::Failure;
using Record = ServerFile::Record;
using Take = ServerFile::Take;
using Refused = ServerFile::Refused;

constexpr qint64 kSize = 200;
constexpr qint64 kOnDisk = 100; // a resume of them asks from 0: they are all the stretch
const QByteArray kTag = "ETag: \"a\"";
const QByteArray kOtherTag = "ETag: \"c\"";
const QByteArray kLength = "Content-Length: 200";
const QByteArray kChunked = "Transfer-Encoding: chunked";
const QByteArray kAll = "Content-Range: bytes 0-199/200";
const QByteArray kHeld = "\"a\"";

// What is on disk, as the record says.
enum class OnDisk { Nothing, OfVersion, OfNoneKnown, NotTheServers };

Record recordOf(OnDisk onDisk) {
    Record record;
    if (onDisk == OnDisk::OfVersion)
        record.version = kHeld;
    record.wholeNeeded = onDisk == OnDisk::NotTheServers;
    return record;
}

// An answer as the header lines of its final status make it.
ServerAnswer answerOf(long status, const QList<QByteArray>& lines, qint64 offset = 0) {
    ServerAnswer answer;
    answer.start(status);
    for (const QByteArray& line : lines)
        answer.readHeader(line, offset);
    return answer;
}

// The date lines of an answer that names `modified`, sent `age` seconds later.
QList<QByteArray> dated(int modified, int age) {
    const auto stamp = [](int seconds) {
        return QByteArray("Mon, 01 Jan 2024 10:") + (seconds / 60 < 10 ? "0" : "") +
               QByteArray::number(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") +
               QByteArray::number(seconds % 60) + " GMT";
    };
    return {"Last-Modified: " + stamp(modified), "Date: " + stamp(modified + age)};
}

QList<QByteArray> weakTag(const char* name) {
    return {"ETag: W/\"" + QByteArray(name) + '"'};
}

QByteArray range(qint64 first, qint64 last, qint64 total = kSize) {
    return "Content-Range: bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) +
           '/' + (total < 0 ? QByteArray("*") : QByteArray::number(total));
}

// One answer to a request, and how it ended, as the run plays it.
struct Play {
    long status = 0; // 0: none came
    QList<QByteArray> lines;
    qint64 offset = 0;       // bytes on disk before it; a resume of them asks from resumeFrom()
    bool whole = false;      // the request asked for the whole file
    bool differed = false;   // its stretch was not what is on disk
    bool otherBytes = false; // a whole answer's bytes were not what is on disk
    // Of its stretch, what came as on disk before it ended, when no byte past it came; -1:
    // all of it up to its range's end when it ended cleanly, else none.
    qint64 compared = -1;
    bool clean = true;
    bool overran = false;
    // Bytes on disk after it; of a whole answer, where its body reached: over bytes on disk
    // that it found as they are, they stay past it.
    qint64 local = 0;
};

// What the run does with one answer: admits it, takes its bytes where they reach the file
// (a whole answer's at once, a part's once its stretch came as on disk), then judges it.
ServerFile::Judgement play(ServerFile& file, const Play& p) {
    const bool ranged = p.offset > 0 && !p.whole;
    const qint64 from = ranged ? file.resumeFrom(p.offset) : 0;
    const ServerAnswer answer = answerOf(p.status, p.lines, from);
    const ServerFile::Admission admission = file.admit(answer, from, p.offset);
    const bool whole = admission.take == Take::Whole;
    // A whole answer is the file's once it differs from the bytes on disk or goes past them.
    const bool took = whole ? p.offset == 0 || p.otherBytes || p.local > p.offset
                            : admission.take == Take::Part && !p.differed && p.local > p.offset;
    if (took)
        file.take(answer, admission.take);
    ServerFile::Ending ending;
    ending.clean = p.clean;
    ending.overran = p.overran;
    ending.ranged = ranged;
    ending.differed = p.differed;
    ending.otherBytes = p.otherBytes;
    ending.took = took;
    ending.wrote = took && p.local > (whole ? 0 : p.offset);
    // All of the stretch came as on disk before anything was taken; else what is said.
    if (admission.take == Take::Part) {
        const qint64 all = std::min(answer.rangeLast + 1, p.offset) - from;
        ending.compared = took              ? p.offset - from
                          : p.compared >= 0 ? p.compared
                          : p.clean         ? std::max<qint64>(0, all)
                                            : 0;
    }
    ending.local = whole && !took ? p.offset : p.local;
    ending.reached = p.local;
    return file.judge(answer, admission, ending);
}

Play whole(const QList<QByteArray>& lines, qint64 local, bool clean = true) {
    Play p;
    p.status = 200;
    p.lines = lines;
    p.local = local;
    p.clean = clean;
    return p;
}

// A part answering the resume of `offset` bytes on disk.
Play part(const QList<QByteArray>& lines, qint64 offset, qint64 local, bool clean = true) {
    Play p;
    p.status = 206;
    p.lines = lines;
    p.offset = offset;
    p.local = local;
    p.clean = clean;
    return p;
}

Play differing(Play p) {
    p.differed = true;
    p.clean = false;
    p.local = p.offset;
    return p;
}

// A part of which `compared` bytes of its stretch came as on disk, and nothing past it.
Play comparing(Play p, qint64 compared) {
    p.compared = compared;
    return p;
}

// A whole answer to the resume of `offset` bytes on disk, whose bytes are theirs as far
// as both go.
Play overBytes(Play p, qint64 offset) {
    p.offset = offset;
    return p;
}

// A whole answer to the resume of `offset` bytes on disk, whose bytes differ from them.
Play overOtherBytes(Play p, qint64 offset) {
    p.offset = offset;
    p.otherBytes = true;
    return p;
}

Play refusal(const QList<QByteArray>& lines, qint64 local) {
    Play p;
    p.status = 416;
    p.lines = lines;
    p.offset = local;
    p.local = local;
    return p;
}

Verdict verdictOf(ServerFile& file, const Play& p) {
    return play(file, p).verdict;
}

struct Row {
    qint64 size;   // the service's; -1: none given
    OnDisk onDisk; // of the bytes before the answer
    Play answer;
    Verdict verdict;
    Failure failure;
};

// One step of a longer story: an answer, judged as the run does, or what comes between two.
struct Step {
    enum Kind { Answer, Moved, Restarted } kind = Answer;
    Play answer;
    Verdict verdict = Verdict::Retry;
};

Step step(const Play& answer, Verdict verdict) {
    return {Step::Answer, answer, verdict};
}

} // namespace

Q_DECLARE_METATYPE(Row)
Q_DECLARE_METATYPE(QList<Step>)
Q_DECLARE_METATYPE(OnDisk)
Q_DECLARE_METATYPE(Take)
Q_DECLARE_METATYPE(Refused)

class TestServerFile : public QObject {
    Q_OBJECT
private slots:
    void versionNamed_data();
    void versionNamed();
    void chunksFrameTheBody();
    void resumeAsksForAStretch();
    void resumeTable_data();
    void resumeTable();
    void verdicts_data();
    void verdicts();
    void wholeOnDiskBeforeAnyRequest();
    void wholeAnswersEndedByTheConnection();
    void refusalProvesItsTotal();
    void partAtTheEndOfACleanAnswer();
    void shortEndsAreNoEnds();
    void askingAgainIsBounded();
    void weakVersionsNameNothing_data();
    void weakVersionsNameNothing();
    void newLocationNamesItsOwnVersion();
    void stories_data();
    void stories();
};

// Every validator names a version; only a strong one may be sent or tell versions apart.
void TestServerFile::versionNamed_data() {
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<QByteArray>("validator");
    QTest::addColumn<bool>("strong");
    QTest::newRow("strong ETag") << QList<QByteArray>{kTag} << QByteArray("\"a\"") << true;
    QTest::newRow("weak ETag") << QList<QByteArray>{"ETag: W/\"a\""} << QByteArray("W/\"a\"")
                               << false;
    QTest::newRow("ETag without quotes, held as a weak one")
        << QList<QByteArray>{"ETag: a"} << QByteArray("W/\"a\"") << false;
    QTest::newRow("date a minute old")
        << dated(0, 60) << QByteArray("Mon, 01 Jan 2024 10:00:00 GMT") << true;
    QTest::newRow("date younger than a minute")
        << dated(0, 59) << QByteArray("Mon, 01 Jan 2024 10:00:00 GMT") << false;
    QTest::newRow("date without the answer's")
        << QList<QByteArray>{dated(0, 60).first()} << QByteArray("Mon, 01 Jan 2024 10:00:00 GMT")
        << false;
    QTest::newRow("date beside a weak ETag")
        << (dated(0, 600) << "ETag: W/\"a\"") << QByteArray("W/\"a\"") << false;
    QTest::newRow("date that is no date")
        << QList<QByteArray>{"Last-Modified: yesterday", "Date: Mon, 08 Jan 2024 10:00:00 GMT"}
        << QByteArray("yesterday") << false;
    QTest::newRow("none") << QList<QByteArray>{kLength} << QByteArray() << false;
}

void TestServerFile::versionNamed() {
    QFETCH(QList<QByteArray>, lines);
    QFETCH(QByteArray, validator);
    QFETCH(bool, strong);
    const FileVersion version = answerOf(200, lines).version();
    QCOMPARE(version.validator, validator);
    QCOMPARE(version.strong, strong);
}

// A chunked answer's body ends with its last chunk, whatever length it also names, and in
// whichever order the two lines came.
void TestServerFile::chunksFrameTheBody() {
    for (const auto& lines : {QList<QByteArray>{"Content-Length: 150", kChunked},
                              QList<QByteArray>{kChunked, "Content-Length: 150"},
                              QList<QByteArray>{"Content-Length: x", kChunked}}) {
        const ServerAnswer answer = answerOf(200, lines);
        QCOMPARE(answer.length(), -1);
        QCOMPARE(answer.kind(), ServerAnswer::Kind::Whole);
    }
    QCOMPARE(answerOf(200, {"Content-Length: 150"}).length(), 150);
    QCOMPARE(answerOf(200, {"Content-Length: x"}).kind(), ServerAnswer::Kind::Malformed);
}

// A resume asks again for the last kStretch bytes on disk, or all of them when fewer; only a
// strong version goes out as If-Range. A line that cuts an answer within its stretch, after
// some of it came, halves the stretch to what came, for this run and the next: the next
// answer cut alike brings as much new as it compares. An answer that brought nothing, or
// more than its stretch, leaves it.
void TestServerFile::resumeAsksForAStretch() {
    const qint64 stretch = ServerFile::kStretch;
    const ServerFile fresh(-1, {});
    QCOMPARE(fresh.resumeFrom(1), 0);
    QCOMPARE(fresh.resumeFrom(stretch), 0);
    QCOMPARE(fresh.resumeFrom(stretch + 1), 1);
    QCOMPARE(fresh.resumeFrom(10 * stretch), 9 * stretch);
    QCOMPARE(ServerFile(kSize, recordOf(OnDisk::OfVersion)).ifRange(), kHeld);
    QCOMPARE(ServerFile(kSize, recordOf(OnDisk::OfNoneKnown)).ifRange(), QByteArray());
    constexpr qint64 kBig = 10 * ServerFile::kStretch;
    const qint64 onDisk = 4 * stretch;
    ServerFile file(kBig, {});
    // A resume of the bytes on disk, cut after `compared` of its stretch, or ending cleanly
    // with the file's rest.
    const auto resume = [&](qint64 compared, bool whole = false) {
        Play p = part({range(file.resumeFrom(onDisk), kBig - 1, kBig)}, onDisk,
                      whole ? kBig : onDisk, whole);
        p.compared = compared;
        return verdictOf(file, p);
    };
    QCOMPARE(resume(40000), Verdict::Retry);
    QCOMPARE(file.resumeFrom(onDisk), onDisk - 20000);
    QCOMPARE(resume(100), Verdict::Retry); // by three quarters at most
    QCOMPARE(file.resumeFrom(onDisk), onDisk - 5000);
    QCOMPARE(resume(0), Verdict::Retry); // nothing came: it says nothing
    QCOMPARE(file.resumeFrom(onDisk), onDisk - 5000);
    QCOMPARE(ServerFile(kBig, file.record()).resumeFrom(onDisk), onDisk - 5000);
    // Fewer bytes on disk than the stretch: all of them were asked for, and are again
    // after a cut within them, as long as they are fewer than the least stretch.
    QCOMPARE(ServerFile(kBig, {}).resumeFrom(300), 0);
    ServerFile small(kBig, {});
    Play few = part({range(0, kBig - 1, kBig)}, 300, 300, false);
    few.compared = 300;
    QCOMPARE(verdictOf(small, few), Verdict::Retry);
    QCOMPARE(small.resumeFrom(300), 0);
    // Cuts within it shrink it to the least stretch, never below.
    for (int i = 0; i < 20; ++i)
        QCOMPARE(resume(1), Verdict::Retry);
    QCOMPARE(file.resumeFrom(onDisk), onDisk - ServerFile::kLeastStretch);
    QCOMPARE(ServerFile(kBig, file.record()).resumeFrom(onDisk),
             onDisk - ServerFile::kLeastStretch);
    Record least;
    least.stretch = 1;
    QCOMPARE(ServerFile(kBig, least).resumeFrom(onDisk), onDisk - ServerFile::kLeastStretch);
    QCOMPARE(resume(0, true), Verdict::Completed);
    QCOMPARE(file.resumeFrom(onDisk), onDisk - 2 * ServerFile::kLeastStretch);
    Record shrunk;
    shrunk.stretch = stretch / 2;
    ServerFile back(kBig, shrunk);
    QCOMPARE(verdictOf(back, part({range(onDisk - stretch / 2, kBig - 1, kBig)}, onDisk, kBig)),
             Verdict::Completed);
    QCOMPARE(back.record().stretch, 0);
}

// What is on disk × what the answer names → what the run does with it, decided on the
// answer's headers: takes it, verifies its stretch, asks for the whole, or tells.
void TestServerFile::resumeTable_data() {
    QTest::addColumn<OnDisk>("onDisk");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<long>("status");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<Take>("take");
    QTest::addColumn<Refused>("refused");
    const QByteArray total = range(0, 199);
    const auto row = [](const char* name, OnDisk onDisk, qint64 size, long status,
                        const QList<QByteArray>& lines, Take take, Refused refused) {
        QTest::newRow(name) << onDisk << size << status << lines << take << refused;
    };
    // clang-format off
    row("nothing, whole",                          OnDisk::Nothing, kSize, 200, {kTag, kLength}, Take::Whole, Refused::None);
    row("nothing, part from the start",            OnDisk::Nothing, kSize, 206, {total}, Take::Part, Refused::None);
    row("bytes, whole: starts over",               OnDisk::OfVersion, kSize, 200, {kOtherTag, kLength}, Take::Whole, Refused::None);
    row("bytes not the server's, part",            OnDisk::NotTheServers, kSize, 206, {total, kTag}, Take::Nothing, Refused::OtherVersion);
    row("bytes of V, another strong ETag",         OnDisk::OfVersion, kSize, 206, {total, kOtherTag}, Take::Nothing, Refused::OtherVersion);
    row("bytes of V, a settled date",              OnDisk::OfVersion, kSize, 206, QList<QByteArray>{total} + dated(0, 600), Take::Nothing, Refused::OtherVersion);
    row("bytes of V, V",                           OnDisk::OfVersion, kSize, 206, {total, kTag}, Take::Part, Refused::None);
    row("bytes of V, a weak ETag",                 OnDisk::OfVersion, kSize, 206, QList<QByteArray>{total} + weakTag("c"), Take::Part, Refused::None);
    row("bytes of V, an unsettled date",           OnDisk::OfVersion, kSize, 206, QList<QByteArray>{total} + dated(0, 5), Take::Part, Refused::None);
    row("bytes of V, no version",                  OnDisk::OfVersion, kSize, 206, {total}, Take::Part, Refused::None);
    row("bytes of none known, a strong ETag",      OnDisk::OfNoneKnown, kSize, 206, {total, kOtherTag}, Take::Part, Refused::None);
    row("bytes of none known, a weak ETag",        OnDisk::OfNoneKnown, kSize, 206, QList<QByteArray>{total} + weakTag("c"), Take::Part, Refused::None);
    row("bytes of none known, no version",         OnDisk::OfNoneKnown, kSize, 206, {total}, Take::Part, Refused::None);
    row("bytes, another total",                    OnDisk::OfNoneKnown, kSize, 206, {range(0, 249, 250)}, Take::Nothing, Refused::OtherLength);
    row("bytes, past the size without a total",    OnDisk::OfNoneKnown, kSize, 206, {range(0, 249, -1)}, Take::Nothing, Refused::OtherLength);
    row("bytes, a total short of them",            OnDisk::OfNoneKnown, -1, 206, {range(0, 79, 80)}, Take::Nothing, Refused::OtherLength);
    // clang-format on
}

void TestServerFile::resumeTable() {
    QFETCH(OnDisk, onDisk);
    QFETCH(qint64, size);
    QFETCH(long, status);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(Take, take);
    QFETCH(Refused, refused);
    const qint64 local = onDisk == OnDisk::Nothing ? 0 : kOnDisk;
    ServerFile file(size, recordOf(onDisk));
    const ServerFile::Admission admission =
        file.admit(answerOf(status, lines), file.resumeFrom(local), local);
    QCOMPARE(admission.take, take);
    QCOMPARE(admission.refused, refused);
}

void TestServerFile::verdicts_data() {
    QTest::addColumn<Row>("row");
    const QByteArray wrongLength = "Content-Length: 150";
    const auto add = [](const char* name, const Row& row) { QTest::newRow(name) << row; };
    const auto over = [](Play p) {
        p.overran = true;
        p.clean = false;
        return p;
    };
    Play none;
    none.offset = none.local = kOnDisk;
    none.clean = false;
    Play expired = none;
    expired.status = 403;
    Play moved = expired;
    moved.status = 302;
    moved.lines = {"Location: https://x/"};
    Play failed = expired;
    failed.status = 500;
    Play empty = expired;
    empty.status = 204;
    empty.clean = true;
    Play unranged = refusal({"Content-Range: bytes */200"}, 0);
    const OnDisk nothing = OnDisk::Nothing;
    const OnDisk ofV = OnDisk::OfVersion;
    const OnDisk noneKnown = OnDisk::OfNoneKnown;
    // clang-format off
    //                                                       size onDisk answer verdict failure
    add("none came",                                        {kSize, ofV, none, Verdict::Retry, Failure::Unavailable});
    add("whole of another length than the size",            {kSize, nothing, whole({wrongLength}, 0), Verdict::Changed, Failure::None});
    add("whole past the service's size",                    {kSize, nothing, over(whole({kChunked}, 200)), Verdict::Changed, Failure::None});
    add("whole, cut",                                       {kSize, nothing, whole({kLength, kTag}, 100, false), Verdict::Retry, Failure::Cut});
    add("whole in chunks, cut at the size",                 {kSize, nothing, whole({kChunked}, 200, false), Verdict::Retry, Failure::Cut});
    add("whole, with a length, all of it came",             {kSize, nothing, whole({kLength, kTag}, 200), Verdict::Completed, Failure::None});
    add("whole, with a length, instead of the rest",        {kSize, ofV, [] { Play p = whole({kLength, kOtherTag}, 200); p.offset = kOnDisk; return p; }(), Verdict::Completed, Failure::None});
    add("whole, in chunks, the last chunk came",            {-1, nothing, whole({kChunked}, 170), Verdict::Completed, Failure::None});
    add("whole, in chunks, short of the size",              {kSize, nothing, whole({kChunked}, 150), Verdict::Changed, Failure::None});
    add("whole, in chunks, a length that is not its body's", {kSize, nothing, whole({wrongLength, kChunked}, 200), Verdict::Completed, Failure::None});
    add("whole, ended with the connection, at the size",    {kSize, nothing, whole({}, 200), Verdict::Completed, Failure::None});
    add("whole, ended with the connection, short of it",    {kSize, nothing, whole({}, 100), Verdict::Retry, Failure::Cut});
    add("whole, ended with the connection, no size",        {-1, nothing, whole({}, 100), Verdict::AskAgain, Failure::None});
    add("whole, ended with the connection within the bytes on disk", {-1, noneKnown, overBytes(whole({}, 60), kOnDisk), Verdict::Retry, Failure::Cut});
    add("whole, ended with the connection at the bytes on disk", {-1, noneKnown, overBytes(whole({}, kOnDisk), kOnDisk), Verdict::AskAgain, Failure::None});
    add("whole of another strong version, within the bytes on disk", {-1, ofV, overBytes(whole({kOtherTag}, 60), kOnDisk), Verdict::AskAgain, Failure::None});
    add("whole, within bytes not the server's",             {-1, OnDisk::NotTheServers, overBytes(whole({}, 60), kOnDisk), Verdict::AskAgain, Failure::None});
    add("part not from where it was asked",                 {kSize, ofV, part({range(50, 199), kTag}, kOnDisk, kOnDisk), Verdict::Retry, Failure::Misplaced});
    add("part naming no range",                             {kSize, ofV, part({"Content-Range: bytes */200", kTag}, kOnDisk, kOnDisk), Verdict::Retry, Failure::Misplaced});
    add("part of bytes not the server's",                   {kSize, OnDisk::NotTheServers, part({kAll, kTag}, kOnDisk, kOnDisk), Verdict::AskWhole, Failure::None});
    add("part of another strong version",                   {kSize, ofV, part({kAll, kOtherTag}, kOnDisk, kOnDisk), Verdict::AskWhole, Failure::None});
    add("part whose stretch differs",                       {kSize, noneKnown, differing(part({kAll}, kOnDisk, 200)), Verdict::AskWhole, Failure::None});
    add("part whose stretch differs, of the version held",  {kSize, ofV, differing(part({kAll, kTag}, kOnDisk, 200)), Verdict::AskWhole, Failure::None});
    add("part of another total",                            {kSize, ofV, part({range(0, 249, 250), kTag}, kOnDisk, kOnDisk), Verdict::Changed, Failure::None});
    add("part past the size, no total",                     {kSize, ofV, part({range(0, 249, -1), kTag}, kOnDisk, kOnDisk), Verdict::Changed, Failure::None});
    add("part with a total short of the bytes on disk",     {-1, noneKnown, part({range(0, 79, 80)}, kOnDisk, kOnDisk), Verdict::Changed, Failure::None});
    add("part past its range",                              {kSize, ofV, over(part({range(0, 149), kTag}, kOnDisk, 150)), Verdict::Retry, Failure::TooMuch});
    add("part, cut",                                        {kSize, ofV, part({kAll, kTag}, kOnDisk, 150, false), Verdict::Retry, Failure::Cut});
    add("part, cut within its stretch",                     {kSize, ofV, part({kAll, kTag}, kOnDisk, kOnDisk, false), Verdict::Retry, Failure::Cut});
    add("part ending before its range does",                {kSize, ofV, part({kAll, kTag}, kOnDisk, 150), Verdict::Retry, Failure::Cut});
    add("part ending within its stretch, cut",              {-1, noneKnown, comparing(part({range(0, 49, -1)}, kOnDisk, kOnDisk), 20), Verdict::AskWhole, Failure::None});
    add("part ending within its stretch, cut, size known",  {kSize, noneKnown, comparing(part({range(0, 49, -1)}, kOnDisk, kOnDisk), 20), Verdict::Retry, Failure::Cut});
    add("part up to the bytes on disk, cut within its stretch", {kSize, noneKnown, comparing(part({kAll}, kSize, kSize), 20), Verdict::Retry, Failure::Cut});
    add("part whose range within its stretch all came",     {-1, noneKnown, comparing(part({range(0, 49, -1)}, kOnDisk, kOnDisk), 50), Verdict::AskWhole, Failure::None});
    add("part whose range within its stretch all came, size known", {kSize, noneKnown, comparing(part({range(0, 49, -1)}, kOnDisk, kOnDisk), 50), Verdict::Changed, Failure::None});
    add("part up to its range's end, the file's",           {kSize, ofV, part({kAll, kTag}, kOnDisk, 200), Verdict::Completed, Failure::None});
    add("part up to its range's end, the file's unknown",   {-1, ofV, part({range(0, 149, -1), kTag}, kOnDisk, 150), Verdict::AskAgain, Failure::None});
    add("part naming a weak ETag, V held",                  {kSize, ofV, part(QList<QByteArray>{kAll} + weakTag("c"), kOnDisk, 200), Verdict::Completed, Failure::None});
    add("part naming no version, V held",                   {kSize, ofV, part({kAll}, kOnDisk, 200), Verdict::Completed, Failure::None});
    add("part naming a strong version, none known",         {kSize, noneKnown, part({kAll, kOtherTag}, kOnDisk, 200), Verdict::Completed, Failure::None});
    add("part bringing nothing new, at the file's end",     {kSize, noneKnown, part({kAll}, kSize, kSize), Verdict::Completed, Failure::None});
    add("part in chunks, a length that is not its range's", {kSize, ofV, part({kAll, "Content-Length: 50", kChunked, kTag}, kOnDisk, 200), Verdict::Completed, Failure::None});
    add("refusal of no range",                              {kSize, nothing, unranged, Verdict::Retry, Failure::Unavailable});
    add("refusal of bytes not the server's",                {kSize, OnDisk::NotTheServers, refusal({"Content-Range: bytes */200"}, kOnDisk), Verdict::AskWhole, Failure::None});
    add("refusal of another strong version",                {kSize, ofV, refusal({"Content-Range: bytes */200", kOtherTag}, kOnDisk), Verdict::AskWhole, Failure::None});
    add("refusal with another total",                       {kSize, ofV, refusal({"Content-Range: bytes */150", kTag}, 150), Verdict::Changed, Failure::None});
    add("refusal with a total short of the bytes on disk",  {-1, ofV, refusal({"Content-Range: bytes */120", kTag}, 150), Verdict::Changed, Failure::None});
    add("refusal with a total at the bytes on disk",        {kSize, ofV, refusal({"Content-Range: bytes */200", kTag}, 200), Verdict::Retry, Failure::Unavailable});
    add("refusal with a total past the bytes on disk",      {-1, ofV, refusal({"Content-Range: bytes */300", kTag}, 150), Verdict::Retry, Failure::Unavailable});
    add("refusal without a total",                          {kSize, noneKnown, refusal({}, 200), Verdict::AskWhole, Failure::None});
    add("refusal without a total, of the version held",     {-1, ofV, refusal({kTag}, 150), Verdict::AskWhole, Failure::None});
    add("403",                                              {kSize, ofV, expired, Verdict::NewLocation, Failure::None});
    add("3xx",                                              {kSize, ofV, moved, Verdict::Redirected, Failure::None});
    add("other errors",                                     {kSize, ofV, failed, Verdict::Retry, Failure::Unavailable});
    add("other successes",                                  {kSize, ofV, empty, Verdict::Retry, Failure::Unavailable});
    add("malformed: two lengths that disagree",             {kSize, nothing, whole({kLength, "Content-Length: 100"}, 0, false), Verdict::Retry, Failure::Malformed});
    add("malformed: a part whose length is not its range's", {kSize, ofV, part({kAll, "Content-Length: 50", kTag}, kOnDisk, kOnDisk), Verdict::Retry, Failure::Malformed});
    // clang-format on
}

void TestServerFile::verdicts() {
    QFETCH(Row, row);
    ServerFile file(row.size, recordOf(row.onDisk));
    const ServerFile::Judgement judgement = play(file, row.answer);
    QCOMPARE(int(judgement.verdict), int(row.verdict));
    QCOMPARE(int(judgement.failure), int(row.failure));
}

// Bytes on disk at the service's size are the file, unless the answer that wrote them was
// seen cut (in this run or one before it): it may have been another file's.
void TestServerFile::wholeOnDiskBeforeAnyRequest() {
    QVERIFY(ServerFile(kSize, {}).wholeOnDisk(kSize));
    QVERIFY(!ServerFile(kSize, {}).wholeOnDisk(kSize - 1));
    QVERIFY(!ServerFile(-1, {}).wholeOnDisk(kSize));
    ServerFile file(kSize, {});
    QCOMPARE(verdictOf(file, whole({kChunked}, kSize, false)), Verdict::Retry);
    QVERIFY(file.record().unfinished);
    QVERIFY(!ServerFile(kSize, file.record()).wholeOnDisk(kSize));
    QVERIFY(!ServerFile(kSize, recordOf(OnDisk::NotTheServers)).wholeOnDisk(kSize));
    // A part whose stretch came as on disk, and that ended cleanly, says the bytes are what
    // it sent; one cut within its stretch wrote nothing, and says nothing.
    QCOMPARE(verdictOf(file, part({kAll}, 150, kSize)), Verdict::Completed);
    QVERIFY(!file.record().unfinished);
    ServerFile unproven(kSize, file.record());
    QCOMPARE(verdictOf(unproven, part({kAll}, 150, 150, false)), Verdict::Retry);
    QVERIFY(!unproven.record().unfinished);
}

// Without a size, ranges or a length, two whole answers that agree in length prove it,
// whichever of the run's answers they are, unless they name two strong versions. The first
// of each version is asked again at once.
void TestServerFile::wholeAnswersEndedByTheConnection() {
    ServerFile file(-1, {});
    QCOMPARE(verdictOf(file, whole({kTag}, 200)), Verdict::AskAgain);
    QCOMPARE(verdictOf(file, whole({kTag}, 120)), Verdict::Retry);
    QCOMPARE(verdictOf(file, whole({kOtherTag}, 120)), Verdict::AskAgain); // another version
    QCOMPARE(verdictOf(file, whole({"ETag: \"d\""}, 200)), Verdict::Retry);
    QCOMPARE(verdictOf(file, whole({kTag}, 200)), Verdict::Completed);
    QCOMPARE(file.knownLength(), 200);
    // What the run saw is what a restart judges with; the proof is said of version "a".
    ServerFile restarted(-1, file.record());
    QCOMPARE(verdictOf(restarted, whole({kOtherTag}, 120)), Verdict::Completed);
    // A weak version names nothing: it agrees with any.
    ServerFile weak(-1, {});
    QCOMPARE(verdictOf(weak, whole({kTag}, 200)), Verdict::AskAgain);
    QCOMPARE(verdictOf(weak, whole(weakTag("d"), 200)), Verdict::Completed);
}

// A refusal of a range within the file still says where the file ends.
void TestServerFile::refusalProvesItsTotal() {
    ServerFile file(-1, {});
    QCOMPARE(verdictOf(file, refusal({"Content-Range: bytes */300"}, 150)), Verdict::Retry);
    QCOMPARE(file.knownLength(), 300);
    QCOMPARE(verdictOf(file, part({range(0, 249, 250)}, 150, 150)), Verdict::Changed);
}

// With no end known, a part that ends where an answer ended cleanly, nothing written since,
// says a second time that the file ends there; after an answer that wrote, it does not.
void TestServerFile::partAtTheEndOfACleanAnswer() {
    ServerFile file(-1, {});
    QCOMPARE(verdictOf(file, whole({}, 150)), Verdict::AskAgain);
    QCOMPARE(verdictOf(file, part({range(0, 149, -1)}, 150, 150)), Verdict::Completed);
    ServerFile parts(-1, {});
    QCOMPARE(verdictOf(parts, part({range(0, 149, -1)}, 100, 150)), Verdict::AskAgain);
    QCOMPARE(verdictOf(parts, part({range(0, 149, -1)}, 150, 150)), Verdict::Completed);
    for (const long between : {500L, 0L}) {
        ServerFile later(-1, {});
        verdictOf(later, whole({}, 150));
        Play failed;
        failed.status = between;
        failed.offset = failed.local = 150;
        failed.clean = false;
        verdictOf(later, failed);
        QCOMPARE(verdictOf(later, part({range(0, 149, -1)}, 150, 150)), Verdict::Completed);
    }
    ServerFile written(-1, {});
    QCOMPARE(verdictOf(written, whole({}, 150)), Verdict::AskAgain);
    QCOMPARE(verdictOf(written, part({range(0, 199, -1)}, 150, 170, false)), Verdict::Retry);
    QCOMPARE(verdictOf(written, part({range(0, 169, -1)}, 170, 170)), Verdict::AskAgain);
    // Where a length is known, the server says its file ends elsewhere.
    ServerFile sized(kSize, {});
    QCOMPARE(verdictOf(sized, part({range(0, 149, -1)}, 100, 150)), Verdict::AskAgain);
    QCOMPARE(verdictOf(sized, part({range(0, 149, -1)}, 150, 150)), Verdict::Changed);
}

// A length short of where an answer of a version it may be went is no end, whichever came
// first: the bytes on disk, or an end seen, also kept in the list across a restart (or kept
// there by an earlier version, which lost the bytes past it). An answer that states a
// length is its own version's, and a refusal that says the file ends before the range
// asked for shows the ends seen past it to be another file's.
void TestServerFile::shortEndsAreNoEnds() {
    constexpr qint64 kWhole = 327680;
    for (const QList<QByteArray>& named :
         {QList<QByteArray>{}, QList<QByteArray>{kTag}, weakTag("w"), dated(0, 600)}) {
        for (const qint64 cut : {qint64(0), qint64(1000)}) {
            ServerFile file(-1, {});
            QCOMPARE(verdictOf(file, whole(named, kWhole)), Verdict::AskAgain);
            for (int i = 0; i < 3; ++i)
                QCOMPARE(verdictOf(file, overBytes(whole(named, cut), kWhole)), Verdict::Retry);
            ServerFile restarted(-1, file.record());
            QCOMPARE(verdictOf(restarted, overBytes(whole(named, cut), kWhole)), Verdict::Retry);
            QCOMPARE(verdictOf(restarted, overBytes(whole(named, kWhole), kWhole)),
                     Verdict::Completed);
            // An earlier version kept both lengths, and cut the file at the short one.
            Record earlier;
            earlier.seen = {{kWhole, {}}, {cut, {}}};
            ServerFile kept(-1, earlier);
            QCOMPARE(verdictOf(kept, overBytes(whole(named, cut), cut)), Verdict::Retry);
            QCOMPARE(verdictOf(kept, overBytes(whole(named, kWhole), cut)), Verdict::Completed);
        }
    }
    // A whole answer that found the bytes on disk as they are went past the ends seen short
    // of where it reached, though it wrote nothing.
    ServerFile passing(-1, {});
    QCOMPARE(verdictOf(passing, whole({}, 100)), Verdict::AskAgain);
    QCOMPARE(verdictOf(passing, whole({}, 300)), Verdict::Retry);
    QCOMPARE(verdictOf(passing, overBytes(whole({}, 200), 300)), Verdict::Retry);
    QVERIFY(passing.record().seen == (QVector<ServerFile::Seen>{{300, {}}}));
    // Stated lengths are their versions' own.
    ServerFile stated(-1, {});
    QCOMPARE(verdictOf(stated, whole({}, kWhole)), Verdict::AskAgain);
    QCOMPARE(verdictOf(stated, overBytes(whole({"Content-Length: 1000"}, 1000), kWhole)),
             Verdict::Completed);
    ServerFile chunks(-1, {});
    QCOMPARE(verdictOf(chunks, whole({}, kWhole)), Verdict::AskAgain);
    QCOMPARE(verdictOf(chunks, overBytes(whole({kChunked}, 1000), kWhole)), Verdict::Completed);
    // A part that ends twice at a byte is no end short of an end seen: the whole file's
    // answer, whose framing may say where it ends, is asked for.
    Record longer;
    longer.seen = {{300, {}}};
    ServerFile parts(-1, longer);
    QCOMPARE(verdictOf(parts, part({range(0, 149, -1)}, 100, 150)), Verdict::AskAgain);
    QCOMPARE(verdictOf(parts, part({range(0, 149, -1)}, 150, 150)), Verdict::AskWhole);
    QCOMPARE(verdictOf(parts, overBytes(whole({}, 150), 150)), Verdict::Retry);
    QCOMPARE(verdictOf(parts, overBytes(whole({kChunked}, 150), 150)), Verdict::Completed);
    // The file ends before the range asked for: the end seen past it was another file's,
    // and the bytes on disk are not the server's.
    ServerFile shrank(-1, longer);
    QCOMPARE(verdictOf(shrank, refusal({}, 200)), Verdict::AskWhole);
    QVERIFY(shrank.record().seen.isEmpty());
    QCOMPARE(verdictOf(shrank, overBytes(whole({}, 150), 200)), Verdict::AskAgain);
    QVERIFY(shrank.asksWhole());
    QCOMPARE(verdictOf(shrank, overBytes(whole({}, 150), 200)), Verdict::Completed);
}

// Asking again at once goes on only while the answers bring the file further.
void TestServerFile::askingAgainIsBounded() {
    ServerFile file(kSize, recordOf(OnDisk::OfVersion));
    for (int i = 0; i < ServerFile::kQuickAsks; ++i)
        QCOMPARE(verdictOf(file, refusal({"Content-Range: bytes */200", kOtherTag}, 100)),
                 Verdict::AskWhole);
    const ServerFile::Judgement last =
        play(file, refusal({"Content-Range: bytes */200", kOtherTag}, 100));
    QCOMPARE(last.verdict, Verdict::Retry);
    QCOMPARE(last.failure, Failure::Unavailable);
    // Whole answers that each name another version start the file over every time: the
    // first kQuickAsks of them are confirmed at once, the next are retried.
    ServerFile renewing(-1, {});
    for (int i = 0; i < ServerFile::kQuickAsks; ++i)
        QCOMPARE(verdictOf(renewing, whole({"ETag: \"n" + QByteArray::number(i) + '"'}, 150)),
                 Verdict::AskAgain);
    QCOMPARE(verdictOf(renewing, whole({"ETag: \"last\""}, 150)), Verdict::Retry);
    // So do whole answers that each bring other bytes than the disk held.
    ServerFile replacing(-1, {});
    for (int i = 0; i < ServerFile::kQuickAsks; ++i)
        QCOMPARE(verdictOf(replacing, overOtherBytes(whole({}, 150), 150)), Verdict::AskAgain);
    QCOMPARE(verdictOf(replacing, overOtherBytes(whole({}, 150), 150)), Verdict::Retry);
    // An answer that wrote starts the count again.
    ServerFile fed(-1, {});
    for (int i = 0; i < 3 * ServerFile::kQuickAsks; ++i) {
        const qint64 onDisk = 100 + i;
        QCOMPARE(verdictOf(fed, part({range(0, onDisk, -1)}, onDisk, onDisk + 1)),
                 Verdict::AskAgain);
    }
}

// Weak ETags and dates that may not have settled promise no bytes, and a server may renew
// them at every answer: they are neither held nor compared, in this run or the next, and
// the stretch alone decides. Versions that promise bytes (strong ETags, settled dates), in
// the same answers, are held and tell the answers apart.
void TestServerFile::weakVersionsNameNothing_data() {
    QTest::addColumn<QList<QByteArrayList>>("named"); // by three answers in a row
    QTest::addColumn<bool>("strong");
    QTest::newRow("weak ETags") << QList<QByteArrayList>{weakTag("b"), weakTag("c"), weakTag("d")}
                                << false;
    QTest::newRow("ETags without quotes")
        << QList<QByteArrayList>{{"ETag: b"}, {"ETag: c"}, {"ETag: d"}} << false;
    QTest::newRow("dates of the moment")
        << QList<QByteArrayList>{dated(10, 0), dated(20, 0), dated(30, 0)} << false;
    QTest::newRow("dates without the answer's") << QList<QByteArrayList>{{dated(10, 0).first()},
                                                                         {dated(20, 0).first()},
                                                                         {dated(30, 0).first()}}
                                                << false;
    QTest::newRow("settled dates")
        << QList<QByteArrayList>{dated(100, 600), dated(200, 600), dated(300, 600)} << true;
    QTest::newRow("strong ETags") << QList<QByteArrayList>{{"ETag: \"b\""},
                                                           {"ETag: \"c\""},
                                                           {"ETag: \"d\""}}
                                  << true;
}

void TestServerFile::weakVersionsNameNothing() {
    QFETCH(QList<QByteArrayList>, named);
    QFETCH(bool, strong);
    ServerFile file(kSize, {});
    QCOMPARE(verdictOf(file, whole(QByteArrayList{kLength} + named[0], 100, false)),
             Verdict::Retry);
    QCOMPARE(file.record().version.isEmpty(), !strong);
    QCOMPARE(file.record().provenVersion.isEmpty(), !strong);
    QCOMPARE(file.ifRange(), file.record().version);
    QCOMPARE(verdictOf(file, part(QByteArrayList{range(0, 199)} + named[1], 100, 150, false)),
             strong ? Verdict::AskWhole : Verdict::Retry);
    ServerFile restarted(kSize, file.record());
    QCOMPARE(verdictOf(restarted, part(QByteArrayList{kAll} + named[2], 150, 200)),
             strong ? Verdict::AskWhole : Verdict::Completed);
    // Nor do they tell the answers seen apart, where strong ones do.
    ServerFile unsized(-1, {});
    QCOMPARE(verdictOf(unsized, whole(named[0], 150)), Verdict::AskAgain);
    QCOMPARE(verdictOf(unsized, whole(named[1], 150)),
             strong ? Verdict::AskAgain : Verdict::Completed);
}

// Another location's versions compare with nothing held, neither the bytes' nor those of
// the answers seen: its first part is judged by the length known and its stretch, its
// whole answers by the lengths seen, and its version is held from then on.
void TestServerFile::newLocationNamesItsOwnVersion() {
    Record record;
    record.version = kHeld;
    record.seen = {{150, "\"n1\""}};
    const Record moved = record.elsewhere();
    QVERIFY(moved.version.isEmpty());
    QCOMPARE(moved.seen, (QVector<ServerFile::Seen>{{150, {}}}));
    ServerFile file(kSize, moved);
    QCOMPARE(file.ifRange(), QByteArray());
    QCOMPARE(verdictOf(file, part({kAll, "ETag: \"n2\""}, 100, 200)), Verdict::Completed);
    QCOMPARE(file.record().version, QByteArray("\"n2\""));
    // The lengths it saw or proved still count.
    ServerFile unsized(-1, moved);
    QCOMPARE(verdictOf(unsized, whole({"ETag: \"n2\""}, 150)), Verdict::Completed);
    Record proven = moved;
    proven.provenLength = kSize;
    ServerFile longer(-1, proven);
    QCOMPARE(verdictOf(longer, part({range(0, 249, 250)}, 100, 100)), Verdict::Changed);
    // Bytes shown not to be the server's stay so.
    Record refused = record;
    refused.wholeNeeded = true;
    QVERIFY(ServerFile(kSize, refused.elsewhere()).asksWhole());
}

// What one answer proved or decided holds for the answers after it, also across another
// location and a restart. Each row is a story of answers, each with its verdict.
void TestServerFile::stories_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<OnDisk>("onDisk");
    QTest::addColumn<QList<Step>>("steps");
    Step moved;
    moved.kind = Step::Moved;
    Step restarted;
    restarted.kind = Step::Restarted;
    Play gone;
    gone.status = 403;
    gone.offset = gone.local = 100;
    gone.clean = false;
    const QByteArray total = range(0, 199);
    // A whole answer that ends with the connection proves nothing: a part's total stands,
    // so a cut at the first one's byte completes nothing.
    QTest::newRow("a part's total outlives a whole answer without a length")
        << qint64(-1) << OnDisk::Nothing
        << QList<Step>{step(whole({}, 30), Verdict::AskAgain),
                       step(part({total}, 30, 50), Verdict::Retry),
                       step(whole({}, 30), Verdict::Retry), restarted,
                       step(part({total}, 30, 200), Verdict::Completed)};
    // A part whose stretch differs still proves its own total, and the whole answer
    // that replaces the bytes is held to it.
    QTest::newRow("a differing part's total outlives whole answers without a length")
        << qint64(-1) << OnDisk::Nothing
        << QList<Step>{step(whole({}, 30), Verdict::AskAgain),
                       step(differing(part({total}, 30, 30)), Verdict::AskWhole),
                       step(whole({}, 30), Verdict::Retry),
                       step(part({total}, 30, 200), Verdict::Completed)};
    // What a proof belongs to: another version's whole answer proves its own end, and bytes
    // past a proven end show that the file is no longer the one it was proven of.
    QTest::newRow("another version's whole answers complete short of a proof")
        << qint64(-1) << OnDisk::Nothing
        << QList<Step>{step(whole({kTag, kLength}, 100, false), Verdict::Retry),
                       step(whole({kOtherTag}, 150), Verdict::AskAgain),
                       step(whole({kOtherTag}, 150), Verdict::Completed)};
    // A whole answer whose bytes differ from the disk's is of another file than every
    // answer before it: a length proven without a version, and the ends seen, are not its.
    QTest::newRow("a whole answer of other bytes unlearns what earlier ones showed")
        << qint64(-1) << OnDisk::Nothing
        << QList<Step>{step(whole({}, 30), Verdict::AskAgain),
                       step(part({total}, 30, 50, false), Verdict::Retry),
                       step(overOtherBytes(whole({}, 200), 50), Verdict::AskAgain),
                       step(whole({}, 300), Verdict::Retry),
                       step(whole({}, 300), Verdict::Completed)};
    // An end that a later answer went past is no end, whichever answer saw it.
    QTest::newRow("an end seen that a later answer went past is no end")
        << qint64(-1) << OnDisk::Nothing
        << QList<Step>{
               step(whole({}, 20000), Verdict::AskAgain), step(whole({}, 100000), Verdict::Retry),
               step(whole({}, 20000), Verdict::Retry), step(whole({}, 150000), Verdict::Retry),
               step(whole({}, 150000), Verdict::Completed)};
    // A stretch that differs shows another file: the ends seen of the old one are not its.
    // Where the new one goes at least, its range says.
    QTest::newRow("a stretch that differs unlearns the ends seen before")
        << qint64(-1) << OnDisk::Nothing
        << QList<Step>{step(whole({}, 300000), Verdict::AskAgain),
                       step(differing(part({range(300000 - ServerFile::kStretch, 249999, -1)},
                                           300000, 300000)),
                            Verdict::AskWhole),
                       step(whole({}, 300000), Verdict::AskAgain),
                       step(whole({}, 300000), Verdict::Completed)};
    QTest::newRow("a stretch that differs says where the new file goes")
        << qint64(-1) << OnDisk::Nothing
        << QList<Step>{
               step(whole({}, 20000), Verdict::AskAgain),
               step(differing(part({range(0, 199999, -1)}, 20000, 20000)), Verdict::AskWhole),
               step(whole({}, 20000), Verdict::Retry),
               step(part({range(0, 199999, -1)}, 20000, 200000), Verdict::AskAgain),
               step(part({range(200000 - ServerFile::kStretch, 199999, -1)}, 200000, 200000),
                    Verdict::Completed)};
    // So does a part of another version, refused: a whole answer of it short of its range
    // was cut, also across a restart.
    QTest::newRow("a part refused as another version says where that version goes")
        << qint64(-1) << OnDisk::OfVersion
        << QList<Step>{step(part({range(0, 327679, -1), kOtherTag}, 100, 100), Verdict::AskWhole),
                       step(overBytes(whole({kOtherTag}, 0), 100), Verdict::Retry), restarted,
                       step(overBytes(whole({kOtherTag}, 0), 100), Verdict::Retry),
                       step(overBytes(whole({kOtherTag}, 327680), 100), Verdict::Completed)};
    // A file that shrank, keeping its first bytes: a part of it ends within the bytes on
    // disk, cut or not, so they are not the server's past it; where it goes, the part said,
    // and whole answers short of that are cuts, also across a restart.
    constexpr qint64 kLonger = 327680;
    const qint64 resumed = kLonger - ServerFile::kStretch;
    Play wholeOverLonger = overBytes(whole({}, 200000), kLonger);
    wholeOverLonger.whole = true;
    Play shrunkWhole = overBytes(whole({}, 300000), kLonger);
    shrunkWhole.whole = true;
    QTest::newRow("a part that ends within the bytes on disk says where the file goes")
        << qint64(-1) << OnDisk::Nothing
        << QList<Step>{step(whole({}, 250000), Verdict::AskAgain),
                       step(part({range(250000 - ServerFile::kStretch, kLonger - 1, -1)}, 250000,
                                 kLonger),
                            Verdict::AskAgain),
                       step(comparing(part({range(resumed, 299999, -1)}, kLonger, kLonger, false),
                                      1000),
                            Verdict::AskWhole),
                       step(wholeOverLonger, Verdict::Retry), restarted,
                       step(wholeOverLonger, Verdict::Retry),
                       step(shrunkWhole, Verdict::Completed)};
    // So does a part of another strong version, refused: the ends the bytes on disk showed
    // are another file's, also once a new location makes every version nameless.
    Play shrunkOtherWhole = overBytes(whole({kOtherTag}, 296937), kLonger);
    shrunkOtherWhole.whole = true;
    QTest::newRow("a part of another version that ends within the bytes on disk says where "
                  "the file goes")
        << qint64(-1) << OnDisk::Nothing
        << QList<Step>{step(whole({kTag}, kLonger), Verdict::AskAgain),
                       step(part({range(resumed, 296936, -1), kOtherTag}, kLonger, kLonger),
                            Verdict::AskWhole),
                       moved, step(shrunkOtherWhole, Verdict::Completed)};
    // A file replaced by another of its length: what a part of the new one showed is the new
    // one's, and its whole answers' other bytes than the disk's take none of it back.
    for (const QByteArray& tag : {QByteArray(), kTag}) {
        const QList<QByteArray> first = tag.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{tag};
        const QList<QByteArray> next =
            tag.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{kOtherTag};
        const QByteArray newPart = range(150000 - ServerFile::kStretch, kLonger - 1, -1);
        Play nextPart = part(QList<QByteArray>{newPart} + next, 150000, 150000);
        if (tag.isEmpty())
            nextPart = differing(nextPart);
        Play replacing = overOtherBytes(whole(next, 200000), 150000);
        replacing.whole = true;
        QTest::newRow(tag.isEmpty() ? "a part of a replaced file says where it goes"
                                    : "a part of a replaced file says where it goes, strong ETags")
            << qint64(-1) << OnDisk::Nothing
            << QList<Step>{step(whole(first, 150000), Verdict::AskAgain),
                           step(nextPart, Verdict::AskWhole), step(replacing, Verdict::Retry),
                           step(overBytes(whole(next, 200000), 200000), Verdict::Retry),
                           step(overBytes(whole(next, kLonger), 200000), Verdict::Completed)};
    }
    // A part that brought no byte of its stretch is tied to no file: what it showed (its
    // range, its total) may be of the file that replaced the one on disk, and stays when the
    // whole answers after it bring other bytes; two of them cut alike short of it are cuts,
    // also across a restart.
    for (const qint64 total : {qint64(-1), kLonger}) {
        Play noByte =
            comparing(part({range(resumed, kLonger - 1, total)}, kLonger, kLonger, false), 0);
        Play replacing = overOtherBytes(whole({}, 89608, true), kLonger);
        QTest::newRow(total < 0 ? "a part that brought no byte says where the next file goes"
                                : "a part that brought no byte proves the next file's total")
            << qint64(-1) << OnDisk::Nothing
            << QList<Step>{step(whole({}, kLonger), Verdict::AskAgain),
                           step(noByte, Verdict::Retry), restarted,
                           step(replacing, Verdict::Retry),
                           step(overBytes(whole({}, 89608), 89608), Verdict::Retry),
                           step(overBytes(whole({}, kLonger), 89608), Verdict::Completed)};
    }
    // A refusal without a total says the file ends before the range asked for: a length
    // proven past it was another file's, which a replacement's whole answers need not agree
    // with.
    Play afterRefusal = overOtherBytes(whole({}, 250000), 320000);
    afterRefusal.whole = true;
    QTest::newRow("a refusal without a total unlearns a proof past the range asked for")
        << qint64(-1) << OnDisk::Nothing
        << QList<Step>{step(whole({"Content-Length: 327680"}, 320000, false), Verdict::Retry),
                       step(refusal({}, 320000), Verdict::AskWhole),
                       step(afterRefusal, Verdict::AskAgain),
                       step(overBytes(whole({}, 250000), 250000), Verdict::Completed)};
    QTest::newRow("whole answers past a proof unlearn it")
        << qint64(-1) << OnDisk::Nothing
        << QList<Step>{step(whole({kLength}, 100, false), Verdict::Retry),
                       step(whole({}, 250), Verdict::AskAgain),
                       step(whole({}, 250), Verdict::Completed)};
    QTest::newRow("a cut whole answer past a proof unlearns it")
        << qint64(-1) << OnDisk::Nothing
        << QList<Step>{step(whole({kLength}, 100, false), Verdict::Retry),
                       step(whole({}, 250, false), Verdict::Retry),
                       step(whole({}, 200), Verdict::AskAgain)};
    // Bytes shown not to be the server's are asked for whole until a whole answer replaces
    // them: at a new location, whose versions compare with nothing held, and after a
    // restart too.
    for (const qint64 size : {kSize, qint64(-1)}) {
        Play wholeAsked = part({total, "ETag: \"n2\""}, 100, 100);
        wholeAsked.whole = true;
        QTest::newRow(size < 0 ? "asked for whole, across a new location and a restart, no size"
                               : "asked for whole, across a new location and a restart")
            << size << OnDisk::OfNoneKnown
            << QList<Step>{step(differing(part({total}, 100, 100)), Verdict::AskWhole),
                           step(gone, Verdict::NewLocation),
                           moved,
                           restarted,
                           step(wholeAsked, Verdict::AskWhole),
                           step(whole({kLength, "ETag: \"n2\""}, 200), Verdict::Completed)};
    }
    // The next run asks for the whole too: a part that comes instead is not taken.
    Play partForWhole = part({range(0, 199), kTag}, 150, 150);
    partForWhole.whole = true;
    QTest::newRow("asked for whole after a refusal without a total, across a restart")
        << qint64(-1) << OnDisk::OfVersion
        << QList<Step>{step(refusal({}, 150), Verdict::AskWhole), restarted,
                       step(partForWhole, Verdict::AskWhole),
                       step(whole({kTag, "Content-Length: 150"}, 150), Verdict::Completed)};
    // A version held asks for the whole at another strong one; bytes of the one it then
    // names are continued again, each stretch proving them.
    QTest::newRow("a strong version replaced, then continued")
        << kSize << OnDisk::OfVersion
        << QList<Step>{step(part({total, kOtherTag}, 100, 100), Verdict::AskWhole),
                       step(whole({kOtherTag, kLength}, 120, false), Verdict::Retry),
                       step(part({total, kOtherTag}, 120, 160, false), Verdict::Retry), restarted,
                       step(part({total, kOtherTag}, 160, 200), Verdict::Completed)};
    // A file replaced under a server that names no version, or weak ones: its stretch tells.
    QTest::newRow("a file replaced under weak ETags")
        << kSize << OnDisk::OfNoneKnown
        << QList<Step>{
               step(part(QList<QByteArray>{total} + weakTag("b"), 100, 150, false), Verdict::Retry),
               restarted,
               step(differing(part(QList<QByteArray>{total} + weakTag("b"), 150, 150)),
                    Verdict::AskWhole),
               step(whole(QList<QByteArray>{kLength} + weakTag("c"), 200), Verdict::Completed)};
}

void TestServerFile::stories() {
    QFETCH(qint64, size);
    QFETCH(OnDisk, onDisk);
    QFETCH(QList<Step>, steps);
    ServerFile file(size, recordOf(onDisk));
    for (int i = 0; i < steps.size(); ++i) {
        const Step& step = steps.at(i);
        if (step.kind == Step::Moved) {
            file.movedTo();
            continue;
        }
        if (step.kind == Step::Restarted) {
            file = ServerFile(size, file.record());
            continue;
        }
        const Verdict verdict = play(file, step.answer).verdict;
        QVERIFY2(verdict == step.verdict,
                 qPrintable(QString("step %1: verdict %2").arg(i).arg(int(verdict))));
    }
}

QTEST_GUILESS_MAIN(TestServerFile)
#include "test_serverfile.moc"
