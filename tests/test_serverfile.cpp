// The verdict on a download server's answer, from what the run knows of the server's file
// (the service's size, a proven length, the version of the bytes on disk) and what the
// answer is and how it ended: the table at the head of serverfile.h, row by row, in its
// order, then the rows that take more than one answer.
#include "download/serverfile.h"

#include <QtTest>

namespace {

using Verdict = ServerFile::Verdict;
using Failure = ServerFile::Failure;
using Record = ServerFile::Record;

constexpr qint64 kSize = 200;
const QByteArray kTag = "ETag: \"a\"";
const QByteArray kOtherTag = "ETag: \"c\"";
const QByteArray kLength = "Content-Length: 200";
const QByteArray kChunked = "Transfer-Encoding: chunked";
const QByteArray kRest = "Content-Range: bytes 100-199/200";
const FileVersion kHeld{"\"a\"", true};

// What the run knows of bytes on disk of `version`, and nothing else.
Record heldAs(const FileVersion& version) {
    Record record;
    record.version = version;
    return record;
}

// An answer as the header lines of its final status make it, `offset` bytes on disk.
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

// What the run does with one answer: admits it (and takes its bytes), then judges it.
ServerFile::Judgement play(ServerFile& file, const ServerAnswer& answer, qint64 offset,
                           bool clean, bool overran, qint64 local, bool ranged) {
    const ServerFile::Admission admission = file.admit(answer, offset);
    file.take(answer, admission.take);
    ServerFile::Ending ending;
    ending.clean = clean;
    ending.overran = overran;
    ending.ranged = ranged;
    ending.wrote = admission.take != ServerFile::Take::Nothing && local > 0;
    ending.local = local;
    return file.judge(answer, admission, ending);
}

Verdict whole(ServerFile& file, const QList<QByteArray>& lines, qint64 length) {
    return play(file, answerOf(200, lines), 0, true, false, length, false).verdict;
}

Verdict part(ServerFile& file, const QList<QByteArray>& lines, qint64 from, qint64 local,
             bool clean = true) {
    return play(file, answerOf(206, lines, from), from, clean, false, local, true).verdict;
}

Verdict refusal(ServerFile& file, const QList<QByteArray>& lines, qint64 local) {
    return play(file, answerOf(416, lines, local), local, true, false, local, true).verdict;
}

struct Row {
    qint64 size;      // the service's; -1: none given
    FileVersion held; // the version of the bytes on disk
    qint64 offset;    // bytes on disk before the answer
    long status;      // 0: no answer came
    QList<QByteArray> lines;
    bool clean;   // libcurl saw no cut
    bool overran; // the body went past where the file may end
    qint64 local; // bytes on disk after it
    Verdict verdict;
    Failure failure;
};

// One step of a longer story: an answer, judged as the run does, or what comes between two.
struct Step {
    enum Kind { Answer, Moved, Restarted } kind = Answer;
    long status = 0;
    QList<QByteArray> lines;
    qint64 offset = 0; // bytes on disk before it; 0: the whole file was asked for
    qint64 local = 0;  // after it
    bool clean = true;
    Verdict verdict = Verdict::Retry;
};

Step whole(const QList<QByteArray>& lines, qint64 local, bool clean, Verdict verdict) {
    return {Step::Answer, 200, lines, 0, local, clean, verdict};
}

Step part(const QList<QByteArray>& lines, qint64 from, qint64 local, bool clean, Verdict verdict) {
    return {Step::Answer, 206, lines, from, local, clean, verdict};
}

Step refusal(const QList<QByteArray>& lines, qint64 local, Verdict verdict) {
    return {Step::Answer, 416, lines, local, local, true, verdict};
}

// The date lines of an answer of the moment: renewed at every answer, as a dynamic server's.
QList<QByteArray> ofTheMoment(int second) {
    return dated(second, 0);
}

QList<QByteArray> weakTag(const char* name) {
    return {"ETag: W/\"" + QByteArray(name) + '"'};
}

} // namespace

Q_DECLARE_METATYPE(Row)
Q_DECLARE_METATYPE(QList<Step>)
Q_DECLARE_METATYPE(FileVersion)

class TestServerFile : public QObject {
    Q_OBJECT
private slots:
    void versionNamed_data();
    void versionNamed();
    void chunksFrameTheBody();
    void verdicts_data();
    void verdicts();
    void wholeOnDiskBeforeAnyRequest();
    void wholeAnswersEndedByTheConnection();
    void refusalProvesItsTotal();
    void refusalWhereAnAnswerEndedCleanly();
    void askingAgainIsBounded();
    void renewedVersionsNameNothing_data();
    void renewedVersionsNameNothing();
    void renewalCountsOverTheRuns();
    void newLocationNamesItsOwnVersion();
    void stories_data();
    void stories();
};

// Every validator names a version; only a strong one may be sent.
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

void TestServerFile::verdicts_data() {
    QTest::addColumn<Row>("row");
    const FileVersion weak{"W/\"a\"", false};
    const FileVersion looseDate{"Mon, 01 Jan 2024 10:00:00 GMT", false};
    const QByteArray wrongLength = "Content-Length: 150";
    const auto add = [](const char* name, const Row& row) { QTest::newRow(name) << row; };
    // clang-format off
    //                                                       size held offset status headers clean overran local verdict failure
    add("none came",                                        {kSize, kHeld, 100, 0, {}, false, false, 100, Verdict::Retry, Failure::Unavailable});
    add("whole of another length than the size",            {kSize, {}, 0, 200, {wrongLength}, true, false, 0, Verdict::Changed, Failure::None});
    add("whole past the service's size",                    {kSize, {}, 0, 200, {kChunked}, false, true, 200, Verdict::Changed, Failure::None});
    add("whole, cut",                                       {kSize, {}, 0, 200, {kLength, kTag}, false, false, 100, Verdict::Retry, Failure::Cut});
    add("whole in chunks, cut at the size",                 {kSize, {}, 0, 200, {kChunked}, false, false, 200, Verdict::Retry, Failure::Cut});
    add("whole, with a length, all of it came",             {kSize, {}, 0, 200, {kLength, kTag}, true, false, 200, Verdict::Completed, Failure::None});
    add("whole, with a length, instead of the rest",        {kSize, kHeld, 100, 200, {kLength, kOtherTag}, true, false, 200, Verdict::Completed, Failure::None});
    add("whole, in chunks, the last chunk came",            {-1, {}, 0, 200, {kChunked}, true, false, 170, Verdict::Completed, Failure::None});
    add("whole, in chunks, short of the size",              {kSize, {}, 0, 200, {kChunked}, true, false, 150, Verdict::Changed, Failure::None});
    add("whole, in chunks, a length that is not its body's", {kSize, {}, 0, 200, {wrongLength, kChunked}, true, false, 200, Verdict::Completed, Failure::None});
    add("whole, ended with the connection, at the size",    {kSize, {}, 0, 200, {}, true, false, 200, Verdict::Completed, Failure::None});
    add("whole, ended with the connection, short of it",    {kSize, {}, 0, 200, {}, true, false, 100, Verdict::Retry, Failure::Cut});
    add("whole, ended with the connection, no size",        {-1, {}, 0, 200, {}, true, false, 100, Verdict::AskAgain, Failure::None});
    add("part starting elsewhere",                          {kSize, kHeld, 100, 206, {"Content-Range: bytes 50-199/200", kTag}, true, false, 100, Verdict::Retry, Failure::Misplaced});
    add("part naming no range",                             {kSize, kHeld, 100, 206, {"Content-Range: bytes */200", kTag}, true, false, 100, Verdict::Retry, Failure::Misplaced});
    add("part of another version",                          {kSize, kHeld, 100, 206, {kRest, kOtherTag}, true, false, 100, Verdict::AskWhole, Failure::None});
    add("part of another weak ETag",                        {kSize, weak, 100, 206, {kRest, "ETag: W/\"c\""}, true, false, 100, Verdict::AskWhole, Failure::None});
    add("part of another unsettled date",                   {kSize, looseDate, 100, 206, {kRest, "Last-Modified: Mon, 01 Jan 2024 10:00:30 GMT"}, true, false, 100, Verdict::AskWhole, Failure::None});
    add("part naming the strong ETag of a weak one held",   {kSize, weak, 100, 206, {kRest, kTag}, true, false, 100, Verdict::AskWhole, Failure::None});
    add("part naming no version",                           {kSize, kHeld, 100, 206, {kRest}, true, false, 100, Verdict::AskWhole, Failure::None});
    add("part naming a date, an ETag held",                 {kSize, kHeld, 100, 206, {kRest, "Last-Modified: Mon, 01 Jan 2024 10:00:00 GMT", "Date: Mon, 08 Jan 2024 10:00:00 GMT"}, true, false, 100, Verdict::AskWhole, Failure::None});
    add("part of another total",                            {kSize, kHeld, 100, 206, {"Content-Range: bytes 100-249/250", kTag}, true, false, 100, Verdict::Changed, Failure::None});
    add("part past the size, no total",                     {kSize, kHeld, 100, 206, {"Content-Range: bytes 100-249/*", kTag}, true, false, 100, Verdict::Changed, Failure::None});
    add("part past its range",                              {kSize, kHeld, 100, 206, {"Content-Range: bytes 100-149/200", kTag}, false, true, 150, Verdict::Retry, Failure::TooMuch});
    add("part, cut",                                        {kSize, kHeld, 100, 206, {kRest, kTag}, false, false, 150, Verdict::Retry, Failure::Cut});
    add("part ending before its range does",                {kSize, kHeld, 100, 206, {kRest, kTag}, true, false, 150, Verdict::Retry, Failure::Cut});
    add("part up to its range's end, the file's",           {kSize, kHeld, 100, 206, {kRest, kTag}, true, false, 200, Verdict::Completed, Failure::None});
    add("part up to its range's end, the file's unknown",   {-1, kHeld, 100, 206, {"Content-Range: bytes 100-149/*", kTag}, true, false, 150, Verdict::AskAgain, Failure::None});
    add("part of the weak ETag held",                       {kSize, weak, 100, 206, {kRest, "ETag: W/\"a\""}, true, false, 200, Verdict::Completed, Failure::None});
    add("part, no version held",                            {kSize, {}, 100, 206, {kRest, kOtherTag}, true, false, 200, Verdict::Completed, Failure::None});
    add("part in chunks, a length that is not its range's", {kSize, kHeld, 100, 206, {kRest, "Content-Length: 50", kChunked, kTag}, true, false, 200, Verdict::Completed, Failure::None});
    add("refusal of no range",                              {kSize, {}, 0, 416, {"Content-Range: bytes */200"}, true, false, 0, Verdict::Retry, Failure::Unavailable});
    add("refusal of another version",                       {kSize, kHeld, 200, 416, {"Content-Range: bytes */200", kOtherTag}, true, false, 200, Verdict::AskWhole, Failure::None});
    add("refusal naming no version",                        {kSize, kHeld, 200, 416, {"Content-Range: bytes */200"}, true, false, 200, Verdict::AskWhole, Failure::None});
    add("refusal with another total",                       {kSize, kHeld, 150, 416, {"Content-Range: bytes */150", kTag}, true, false, 150, Verdict::Changed, Failure::None});
    add("refusal with a total short of the bytes on disk",  {-1, kHeld, 150, 416, {"Content-Range: bytes */120", kTag}, true, false, 150, Verdict::Changed, Failure::None});
    add("refusal with a total at the bytes on disk",        {kSize, kHeld, 200, 416, {"Content-Range: bytes */200", kTag}, true, false, 200, Verdict::Completed, Failure::None});
    add("refusal with a total past the bytes on disk",      {-1, kHeld, 150, 416, {"Content-Range: bytes */300", kTag}, true, false, 150, Verdict::Retry, Failure::Unavailable});
    add("refusal without a total at the known length",      {kSize, {}, 200, 416, {}, true, false, 200, Verdict::Completed, Failure::None});
    add("refusal without a total of the version held",      {-1, kHeld, 150, 416, {kTag}, true, false, 150, Verdict::Completed, Failure::None});
    add("refusal without a total, short of the known length", {kSize, kHeld, 150, 416, {kTag}, true, false, 150, Verdict::Changed, Failure::None});
    add("refusal without a total, nothing ended there",     {-1, {}, 150, 416, {}, true, false, 150, Verdict::AskWhole, Failure::None});
    add("403",                                              {kSize, kHeld, 100, 403, {}, false, false, 100, Verdict::NewLocation, Failure::None});
    add("3xx",                                              {kSize, kHeld, 100, 302, {"Location: https://x/"}, false, false, 100, Verdict::Redirected, Failure::None});
    add("other errors",                                     {kSize, kHeld, 100, 500, {}, false, false, 100, Verdict::Retry, Failure::Unavailable});
    add("other successes",                                  {kSize, kHeld, 100, 204, {}, true, false, 100, Verdict::Retry, Failure::Unavailable});
    add("malformed: two lengths that disagree",             {kSize, {}, 0, 200, {kLength, "Content-Length: 100"}, false, false, 0, Verdict::Retry, Failure::Malformed});
    add("malformed: a part whose length is not its range's", {kSize, kHeld, 100, 206, {kRest, "Content-Length: 50", kTag}, true, false, 100, Verdict::Retry, Failure::Malformed});
    // clang-format on
}

void TestServerFile::verdicts() {
    QFETCH(Row, row);
    Record record;
    record.version = row.held;
    ServerFile file(row.size, record);
    const ServerAnswer answer = answerOf(row.status, row.lines, row.offset);
    const ServerFile::Judgement judgement =
        play(file, answer, row.offset, row.clean, row.overran, row.local, row.offset > 0);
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
    QCOMPARE(play(file, answerOf(200, {kChunked}), 0, false, false, kSize, false).verdict,
             Verdict::Retry);
    QVERIFY(file.record().unfinished);
    QVERIFY(!ServerFile(kSize, file.record()).wholeOnDisk(kSize));
    // An answer that ended cleanly says the bytes are what it sent.
    QCOMPARE(play(file, answerOf(206, {kRest}, 100), 100, true, false, kSize, true).verdict,
             Verdict::Completed);
    QVERIFY(!file.record().unfinished);
}

// Without a size, ranges or a length, two whole answers that agree in length prove it,
// whichever of the run's answers they are, unless they name two versions. The first of
// each version is asked again at once.
void TestServerFile::wholeAnswersEndedByTheConnection() {
    ServerFile file(-1, {});
    QCOMPARE(whole(file, {kTag}, 200), Verdict::AskAgain);
    QCOMPARE(whole(file, {kTag}, 120), Verdict::Retry);
    QCOMPARE(whole(file, {kOtherTag}, 120), Verdict::AskAgain); // another version
    QCOMPARE(whole(file, {"ETag: W/\"d\""}, 200), Verdict::AskAgain);
    QCOMPARE(whole(file, {kTag}, 200), Verdict::Completed);
    QCOMPARE(file.knownLength(), 200);
    // What the run saw is what a restart judges with.
    ServerFile restarted(-1, file.record());
    QCOMPARE(whole(restarted, {kOtherTag}, 120), Verdict::Completed);
}

// A refusal of a range within the file still says where the file ends.
void TestServerFile::refusalProvesItsTotal() {
    ServerFile file(-1, {});
    QCOMPARE(refusal(file, {"Content-Range: bytes */300"}, 150), Verdict::Retry);
    QCOMPARE(file.knownLength(), 300);
    QCOMPARE(part(file, {"Content-Range: bytes 150-249/250"}, 150, 150), Verdict::Changed);
}

// A refusal without a total confirms the end where the answer before it ended cleanly:
// not after another answer, nor after an attempt that got none.
void TestServerFile::refusalWhereAnAnswerEndedCleanly() {
    ServerFile file(-1, {});
    QCOMPARE(whole(file, {}, 150), Verdict::AskAgain);
    QCOMPARE(refusal(file, {}, 150), Verdict::Completed);
    for (const long between : {500L, 0L}) {
        ServerFile later(-1, {});
        whole(later, {}, 150);
        play(later, answerOf(between, {}, 150), 150, false, false, 150, true);
        QCOMPARE(refusal(later, {}, 150), Verdict::AskWhole);
    }
}

// Asking again at once goes on only while the answers bring the file further.
void TestServerFile::askingAgainIsBounded() {
    ServerFile file(kSize, heldAs(kHeld));
    for (int i = 0; i < ServerFile::kQuickAsks; ++i)
        QCOMPARE(refusal(file, {"Content-Range: bytes */200", kOtherTag}, 100), Verdict::AskWhole);
    const ServerFile::Judgement last =
        play(file, answerOf(416, {"Content-Range: bytes */200", kOtherTag}, 100), 100, true, false,
             100, true);
    QCOMPARE(last.verdict, Verdict::Retry);
    QCOMPARE(last.failure, Failure::Unavailable);
    // Whole answers that each name another version start the file over every time: the
    // first kQuickAsks of them are confirmed at once, the next are retried.
    ServerFile renewing(-1, {});
    for (int i = 0; i < ServerFile::kQuickAsks; ++i)
        QCOMPARE(whole(renewing, {"ETag: \"n" + QByteArray::number(i) + '"'}, 150),
                 Verdict::AskAgain);
    QCOMPARE(whole(renewing, {"ETag: \"last\""}, 150), Verdict::Retry);
    // An answer that wrote starts the count again.
    ServerFile fed(-1, {});
    for (int i = 0; i < 3 * ServerFile::kQuickAsks; ++i) {
        const qint64 from = 100 + i;
        const QByteArray range = "Content-Range: bytes " + QByteArray::number(from) + "-" +
                                 QByteArray::number(from) + "/*";
        QCOMPARE(part(fed, {range}, from, from + 1), Verdict::AskAgain);
    }
}

// A dynamic server renews its versions that promise no bytes (unsettled dates, weak ETags)
// at every answer: once that kind changed twice, it names nothing, and the server's parts
// continue the file, in later runs too. Versions that promise bytes never do.
void TestServerFile::renewedVersionsNameNothing_data() {
    QTest::addColumn<FileVersion>("held");
    QTest::addColumn<QList<QByteArrayList>>("named"); // by the next three answers
    QTest::addColumn<bool>("renewed");
    const auto tags = [](const char* form) {
        QList<QByteArrayList> lines;
        for (const char* name : {"b", "c", "d"})
            lines << QByteArrayList{"ETag: " + QByteArray(form).replace('x', name)};
        return lines;
    };
    const FileVersion date{"Mon, 01 Jan 2024 10:00:00 GMT", false};
    QTest::newRow("unsettled dates")
        << date << QList<QByteArrayList>{dated(10, 0), dated(20, 0), dated(30, 0)} << true;
    QTest::newRow("weak ETags") << FileVersion{"W/\"a\"", false} << tags("W/\"x\"") << true;
    QTest::newRow("ETags without quotes") << FileVersion{"W/\"a\"", false} << tags("x") << true;
    QTest::newRow("settled dates")
        << FileVersion{date.validator, true}
        << QList<QByteArrayList>{dated(100, 600), dated(200, 600), dated(300, 600)} << false;
    QTest::newRow("strong ETags") << kHeld << tags("\"x\"") << false;
}

void TestServerFile::renewedVersionsNameNothing() {
    QFETCH(FileVersion, held);
    QFETCH(QList<QByteArrayList>, named);
    QFETCH(bool, renewed);
    ServerFile file(kSize, heldAs(held));
    QCOMPARE(part(file, QByteArrayList{kRest} + named[0], 100, 100), Verdict::AskWhole);
    QCOMPARE(
        play(file, answerOf(200, QByteArrayList{kLength} + named[1]), 0, false, false, 100, false)
            .verdict,
        Verdict::Retry);
    QCOMPARE(file.record().weakChanges == ServerFile::kRenewedChanges, renewed);
    // The next run judges as this one would: what the server renews is still nothing.
    ServerFile restarted(kSize, file.record());
    QCOMPARE(
        part(restarted, QByteArrayList{"Content-Range: bytes 100-149/200"} + named[2], 100, 150),
        renewed ? Verdict::AskAgain : Verdict::AskWhole);
    if (renewed)
        QCOMPARE(part(restarted, QByteArrayList{"Content-Range: bytes 150-199/200"} + named[0], 150,
                      200),
                 Verdict::Completed);
}

// Each change of weak versions counts once, over the runs: a server whose dates change once
// a second shows one change a run (its part refused, then its whole answer, of the same
// second, taken), and is found out at the next; a file replaced once, whose whole answer
// never came, is not taken for such a server at the next run's part.
void TestServerFile::renewalCountsOverTheRuns() {
    const Record held = heldAs({"Mon, 01 Jan 2024 10:00:00 GMT", false});
    const QByteArrayList rest{kRest};
    ServerFile first(kSize, held);
    QCOMPARE(part(first, rest + dated(10, 0), 100, 100), Verdict::AskWhole);
    QCOMPARE(play(first, answerOf(200, QByteArrayList{kLength} + dated(10, 0)), 0, false, false,
                  100, false)
                 .verdict,
             Verdict::Retry);
    ServerFile second(kSize, first.record());
    QCOMPARE(part(second, rest + dated(20, 0), 100, 200), Verdict::Completed);
    QCOMPARE(second.record().weakChanges, ServerFile::kRenewedChanges);

    ServerFile replaced(kSize, held);
    QCOMPARE(part(replaced, rest + dated(10, 0), 100, 100), Verdict::AskWhole);
    play(replaced, answerOf(0, {}), 0, false, false, 100, false);
    ServerFile next(kSize, replaced.record());
    QCOMPARE(part(next, rest + dated(10, 0), 100, 100), Verdict::AskWhole);
    QCOMPARE(next.record().weakChanges, 1);
}

// Another location's versions compare with nothing held, neither the bytes' nor those of
// the answers seen: its first part is judged by the length known, its whole answers by the
// lengths seen, and its version is held from then on.
void TestServerFile::newLocationNamesItsOwnVersion() {
    Record record;
    record.version = kHeld;
    record.seen = {{150, "\"n1\""}};
    const Record moved = record.elsewhere();
    QVERIFY(moved.version.isEmpty());
    QCOMPARE(moved.seen, (QVector<ServerFile::Seen>{{150, {}}}));
    ServerFile file(kSize, moved);
    QCOMPARE(file.ifRange(), QByteArray());
    QCOMPARE(part(file, {kRest, "ETag: \"n2\""}, 100, 200), Verdict::Completed);
    QCOMPARE(file.record().version.validator, QByteArray("\"n2\""));
    // The lengths it saw or proved still count.
    ServerFile unsized(-1, moved);
    QCOMPARE(whole(unsized, {"ETag: \"n2\""}, 150), Verdict::Completed);
    Record proven = moved;
    proven.provenLength = kSize;
    ServerFile longer(-1, proven);
    QCOMPARE(part(longer, {"Content-Range: bytes 100-249/250"}, 100, 100), Verdict::Changed);
}

// What one answer proved or decided holds for the answers after it, also across another
// location and a restart; what one learnt of the server is unlearnt when another shows
// otherwise. Each row is a story of answers, each with its verdict.
void TestServerFile::stories_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<FileVersion>("held");
    QTest::addColumn<QList<Step>>("steps");
    const FileVersion none;
    const FileVersion weakA{"W/\"a\"", false};
    const QByteArray total = "Content-Range: bytes 30-199/200";
    Step moved;
    moved.kind = Step::Moved;
    Step restarted;
    restarted.kind = Step::Restarted;
    const auto ofTheMomentWith = [](int second, const QByteArray& line) {
        return ofTheMoment(second) << line;
    };
    // A whole answer that ends with the connection proves nothing: a part's total stands,
    // so a cut at the first one's byte completes nothing.
    QTest::newRow("a part's total outlives a whole answer without a length")
        << qint64(-1) << none
        << QList<Step>{whole({}, 30, true, Verdict::AskAgain),
                       part({total}, 30, 50, true, Verdict::Retry),
                       whole({}, 30, true, Verdict::Retry), restarted,
                       part({total}, 30, 200, true, Verdict::Completed)};
    // Refused as another version, a part still proves its own total; the renewal learnt
    // after it makes it every answer's.
    for (const bool tags : {false, true}) {
        const auto named = [&](int i) {
            return tags ? weakTag(QByteArray::number(i).constData()) : ofTheMoment(i);
        };
        QTest::newRow(tags ? "a refused part's total outlives renewed weak ETags"
                           : "a refused part's total outlives renewed dates")
            << qint64(-1) << none
            << QList<Step>{
                   whole(named(1), 30, true, Verdict::AskAgain),
                   part(QList<QByteArray>{total} + named(2), 30, 30, true, Verdict::AskWhole),
                   whole(named(3), 30, true, Verdict::Retry),
                   part(QList<QByteArray>{total} + named(4), 30, 200, true, Verdict::Completed)};
    }
    // What a proof belongs to: another version's whole answer proves its own end, and bytes
    // past a proven end show that the file is no longer the one it was proven of.
    QTest::newRow("another version's whole answers complete short of a proof")
        << qint64(-1) << none
        << QList<Step>{whole({kTag, kLength}, 100, false, Verdict::Retry),
                       whole({kOtherTag}, 150, true, Verdict::AskAgain),
                       whole({kOtherTag}, 150, true, Verdict::Completed)};
    QTest::newRow("whole answers past a proof unlearn it")
        << qint64(-1) << none
        << QList<Step>{whole({kLength}, 100, false, Verdict::Retry),
                       whole({}, 250, true, Verdict::AskAgain),
                       whole({}, 250, true, Verdict::Completed)};
    // Bytes shown not to be the server's version are asked for whole until a whole answer
    // replaces them: at a new location, whose versions compare with nothing held, and
    // after a restart too.
    for (const qint64 size : {kSize, qint64(-1)}) {
        QTest::newRow(size < 0 ? "asked for whole, across a new location and a restart, no size"
                               : "asked for whole, across a new location and a restart")
            << size << kHeld
            << QList<Step>{part({kRest, kOtherTag}, 100, 100, true, Verdict::AskWhole),
                           {Step::Answer, 403, {}, 0, 100, false, Verdict::NewLocation},
                           moved,
                           restarted,
                           part({kRest, "ETag: \"n2\""}, 100, 100, true, Verdict::AskWhole),
                           whole({kLength, "ETag: \"n2\""}, 200, true, Verdict::Completed)};
    }
    QTest::newRow("asked for whole after a refusal, across a restart")
        << qint64(-1) << kHeld
        << QList<Step>{refusal({"Content-Range: bytes */150"}, 150, Verdict::AskWhole), restarted,
                       refusal({"Content-Range: bytes */150", kTag}, 150, Verdict::AskWhole),
                       whole({kTag, "Content-Length: 150"}, 150, true, Verdict::Completed)};
    // Weak ETags that changed at two answers in a row, then one named twice: the server
    // keeps its versions. What it renewed wrote bytes of no known version, which only a
    // whole answer replaces; its versions are compared again from then on.
    QTest::newRow("weak ETags held again once one repeats")
        << kSize << weakA
        << QList<Step>{
               part(QList<QByteArray>{kRest} + weakTag("b"), 100, 100, true, Verdict::AskWhole),
               whole(QList<QByteArray>{kLength} + weakTag("c"), 100, false, Verdict::Retry),
               part(QList<QByteArray>{kRest} + weakTag("d"), 100, 150, false, Verdict::Retry),
               restarted,
               part(QList<QByteArray>{"Content-Range: bytes 150-199/200"} + weakTag("d"), 150, 150,
                    true, Verdict::AskWhole),
               whole(QList<QByteArray>{kLength} + weakTag("d"), 100, false, Verdict::Retry),
               part(QList<QByteArray>{kRest} + weakTag("e"), 100, 100, true, Verdict::AskWhole),
               whole(QList<QByteArray>{kLength} + weakTag("e"), 200, true, Verdict::Completed)};
    // A date of the moment named again at another moment has settled: the bytes all written
    // under it go on, and another date is compared again.
    QTest::newRow("dates held again once one repeats at another moment")
        << kSize << none
        << QList<Step>{
               whole(QList<QByteArray>{kLength} + ofTheMoment(1), 100, false, Verdict::Retry),
               part(QList<QByteArray>{kRest} + ofTheMoment(2), 100, 100, true, Verdict::AskWhole),
               whole(QList<QByteArray>{kLength} + ofTheMoment(3), 100, false, Verdict::Retry),
               part(QList<QByteArray>{kRest} + dated(3, 5), 100, 150, false, Verdict::Retry),
               part(QList<QByteArray>{"Content-Range: bytes 150-199/200"} + dated(8, 1), 150, 150,
                    true, Verdict::AskWhole),
               whole(QList<QByteArray>{kLength} + dated(8, 2), 200, true, Verdict::Completed)};
    // A stable weak ETag whose file was replaced twice repeats between the changes: it is
    // never taken for a renewed one.
    QTest::newRow("weak ETags of a file replaced twice")
        << kSize << weakA
        << QList<Step>{
               part(QList<QByteArray>{kRest} + weakTag("b"), 100, 100, true, Verdict::AskWhole),
               whole(QList<QByteArray>{kLength} + weakTag("b"), 100, false, Verdict::Retry),
               part(QList<QByteArray>{kRest} + weakTag("c"), 100, 100, true, Verdict::AskWhole),
               whole(QList<QByteArray>{kLength} + weakTag("c"), 200, true, Verdict::Completed)};
    // Bytes written while weak versions named nothing are of no known version: a version
    // first seen there does not continue them; an answer that names nothing does.
    const QList<QPair<const char*, QList<QByteArray>>> after{
        {"renewed weak ETags, then a strong ETag", {kTag}},
        {"renewed weak ETags, then a settled date", dated(0, 600)},
        {"renewed weak ETags, then no version", {}}};
    for (const auto& [name, lines] : after) {
        const bool named = !lines.isEmpty();
        QList<Step> steps{
            part(QList<QByteArray>{kRest} + weakTag("b"), 100, 100, true, Verdict::AskWhole),
            whole(QList<QByteArray>{kLength} + weakTag("c"), 100, false, Verdict::Retry),
            part(QList<QByteArray>{kRest} + lines, 100, named ? 100 : 200, true,
                 named ? Verdict::AskWhole : Verdict::Completed)};
        if (named)
            steps << whole(QList<QByteArray>{kLength} + lines, 200, true, Verdict::Completed);
        QTest::newRow(name) << kSize << weakA << steps;
    }
    // Nor does a refusal that names nothing find their end there: only a version that
    // names the bytes, or an answer that ended cleanly there, would say so.
    QTest::newRow("renewed weak ETags, then a refusal without a total")
        << qint64(-1) << weakA
        << QList<Step>{
               part(QList<QByteArray>{kRest} + weakTag("b"), 100, 100, true, Verdict::AskWhole),
               whole(QList<QByteArray>{kChunked} + weakTag("c"), 150, false, Verdict::Retry),
               refusal({}, 150, Verdict::AskWhole)};
    QTest::newRow("renewed dates, then a refusal with a strong ETag")
        << qint64(-1) << none
        << QList<Step>{whole(ofTheMomentWith(1, "Content-Length: 150"), 100, false, Verdict::Retry),
                       part(ofTheMomentWith(2, "Content-Range: bytes 100-149/150"), 100, 100, true,
                            Verdict::AskWhole),
                       whole(ofTheMomentWith(3, "Content-Length: 150"), 150, false, Verdict::Retry),
                       refusal({"Content-Range: bytes */150", kTag}, 150, Verdict::AskWhole)};
}

void TestServerFile::stories() {
    QFETCH(qint64, size);
    QFETCH(FileVersion, held);
    QFETCH(QList<Step>, steps);
    ServerFile file(size, heldAs(held));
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
        const ServerAnswer answer = answerOf(step.status, step.lines, step.offset);
        const Verdict verdict =
            play(file, answer, step.offset, step.clean, false, step.local, step.offset > 0).verdict;
        QVERIFY2(verdict == step.verdict,
                 qPrintable(QString("step %1: verdict %2").arg(i).arg(int(verdict))));
    }
}

QTEST_GUILESS_MAIN(TestServerFile)
#include "test_serverfile.moc"