// The verdict on a download server's answer, from what the run knows of the server's file
// (the service's size, a proven length, the version of the bytes on disk) and what the
// answer is and how it ended: the table a download run follows, row by row.
#include "download/serverfile.h"

#include <QtTest>

namespace {

using Verdict = ServerFile::Verdict;
using Failure = ServerFile::Failure;

constexpr qint64 kSize = 200;
const QByteArray kHeld = "\"a\"";

// An answer as the header lines of its final status make it, `offset` bytes on disk.
ServerAnswer answerOf(long status, const QList<QByteArray>& lines, qint64 offset = 0) {
    ServerAnswer answer;
    answer.start(status);
    for (const QByteArray& line : lines)
        answer.readHeader(line, offset);
    return answer;
}

// What the run does with one answer: admits it (and takes its bytes), then judges it.
ServerFile::Judgement play(ServerFile& file, const ServerAnswer& answer, qint64 offset,
                           bool clean, bool overran, qint64 local, bool ranged) {
    const ServerFile::Admission admission = file.admit(answer, offset);
    file.take(answer, admission.take);
    return file.judge(answer, admission, clean, overran, ranged, local);
}

struct Row {
    qint64 size;     // the service's; -1: none given
    QByteArray held; // the version of the bytes on disk
    qint64 offset;   // bytes on disk before the answer
    long status;
    QList<QByteArray> lines;
    bool clean;      // libcurl saw no cut
    bool overran;    // the body went past where the file may end
    qint64 local;    // bytes on disk after it
    Verdict verdict;
    Failure failure;
};

} // namespace

Q_DECLARE_METATYPE(Row)

class TestServerFile : public QObject {
    Q_OBJECT
private slots:
    void versionNamed_data();
    void versionNamed();
    void verdicts_data();
    void verdicts();
    void wholeAnswersEndedByTheConnection();
    void refusalWhereAnAnswerEndedCleanly();
    void newLocationNamesItsOwnVersion();
};

// Only a strong validator names bytes.
void TestServerFile::versionNamed_data() {
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<QByteArray>("version");
    const QByteArray date = "Last-Modified: Mon, 01 Jan 2024 10:00:00 GMT";
    QTest::newRow("strong ETag") << QList<QByteArray>{"ETag: \"a\""} << QByteArray("\"a\"");
    QTest::newRow("weak ETag") << QList<QByteArray>{"ETag: W/\"a\""} << QByteArray();
    QTest::newRow("ETag without quotes") << QList<QByteArray>{"ETag: a"} << QByteArray();
    QTest::newRow("date a minute old")
        << QList<QByteArray>{date, "Date: Mon, 01 Jan 2024 10:01:00 GMT"}
        << QByteArray("Mon, 01 Jan 2024 10:00:00 GMT");
    QTest::newRow("date younger than a minute")
        << QList<QByteArray>{date, "Date: Mon, 01 Jan 2024 10:00:59 GMT"} << QByteArray();
    QTest::newRow("date without the answer's") << QList<QByteArray>{date} << QByteArray();
    QTest::newRow("date beside a weak ETag")
        << QList<QByteArray>{date, "Date: Mon, 08 Jan 2024 10:00:00 GMT", "ETag: W/\"a\""}
        << QByteArray();
    QTest::newRow("date that is no date")
        << QList<QByteArray>{"Last-Modified: yesterday", "Date: Mon, 08 Jan 2024 10:00:00 GMT"}
        << QByteArray();
}

void TestServerFile::versionNamed() {
    QFETCH(QList<QByteArray>, lines);
    QFETCH(QByteArray, version);
    QCOMPARE(answerOf(200, lines).version(), version);
}

void TestServerFile::verdicts_data() {
    QTest::addColumn<Row>("row");
    const QByteArray tag = "ETag: \"a\"";
    const QByteArray otherTag = "ETag: \"c\"";
    const QByteArray settledDate = "Last-Modified: Mon, 01 Jan 2024 10:00:00 GMT";
    const QByteArray length = "Content-Length: 200";
    const QByteArray chunked = "Transfer-Encoding: chunked";
    const QByteArray rest = "Content-Range: bytes 100-199/200";
    const auto add = [](const char* name, const Row& row) { QTest::newRow(name) << row; };
    // clang-format off
    //                                                 size held offset status headers clean overran local verdict failure
    add("whole with its length, all came",            {kSize, {}, 0, 200, {length, tag}, true, false, 200, Verdict::Completed, Failure::None});
    add("whole, cut",                                 {kSize, {}, 0, 200, {length, tag}, false, false, 100, Verdict::Retry, Failure::Cut});
    add("whole of another length than the size",      {kSize, {}, 0, 200, {"Content-Length: 150"}, true, false, 0, Verdict::Changed, Failure::None});
    add("whole in chunks, the last came",             {-1, {}, 0, 200, {chunked}, true, false, 170, Verdict::Completed, Failure::None});
    add("whole in chunks, short of the size",         {kSize, {}, 0, 200, {chunked}, true, false, 150, Verdict::Changed, Failure::None});
    add("whole in chunks, cut at the size",           {kSize, {}, 0, 200, {chunked}, false, false, 200, Verdict::Retry, Failure::Cut});
    add("whole past the size",                        {kSize, {}, 0, 200, {chunked}, false, true, 200, Verdict::Changed, Failure::None});
    add("whole ended by the connection at the size",  {kSize, {}, 0, 200, {}, true, false, 200, Verdict::Completed, Failure::None});
    add("whole ended by the connection short of it",  {kSize, {}, 0, 200, {}, true, false, 100, Verdict::Retry, Failure::Cut});
    add("whole ended by the connection, no size",     {-1, {}, 0, 200, {}, true, false, 100, Verdict::AskAgain, Failure::None});
    add("whole instead of the rest",                  {kSize, kHeld, 100, 200, {length, otherTag}, true, false, 200, Verdict::Completed, Failure::None});
    add("part to the file's end",                     {kSize, kHeld, 100, 206, {rest, tag}, true, false, 200, Verdict::Completed, Failure::None});
    add("part to its end, the file's unknown",        {-1, kHeld, 100, 206, {"Content-Range: bytes 100-149/*", tag}, true, false, 150, Verdict::AskAgain, Failure::None});
    add("part, cut",                                  {kSize, kHeld, 100, 206, {rest, tag}, false, false, 150, Verdict::Retry, Failure::Cut});
    add("part ended by the connection early",         {kSize, kHeld, 100, 206, {rest, tag}, true, false, 150, Verdict::Retry, Failure::Cut});
    add("part past its range",                        {kSize, kHeld, 100, 206, {"Content-Range: bytes 100-149/200", tag}, false, true, 150, Verdict::Retry, Failure::TooMuch});
    add("part of another version",                    {kSize, kHeld, 100, 206, {rest, otherTag}, true, false, 100, Verdict::AskWhole, Failure::None});
    add("part naming no version",                     {kSize, kHeld, 100, 206, {rest}, true, false, 100, Verdict::AskWhole, Failure::None});
    add("part naming a date, an ETag held",           {kSize, kHeld, 100, 206, {rest, settledDate, "Date: Mon, 08 Jan 2024 10:00:00 GMT"}, true, false, 100, Verdict::AskWhole, Failure::None});
    add("part, no version held",                      {kSize, {}, 100, 206, {rest, otherTag}, true, false, 200, Verdict::Completed, Failure::None});
    add("part of another total",                      {kSize, kHeld, 100, 206, {"Content-Range: bytes 100-249/250", tag}, true, false, 100, Verdict::Changed, Failure::None});
    add("part past the size, no total",               {kSize, kHeld, 100, 206, {"Content-Range: bytes 100-249/*", tag}, true, false, 100, Verdict::Changed, Failure::None});
    add("part starting elsewhere",                    {kSize, kHeld, 100, 206, {"Content-Range: bytes 50-199/200", tag}, true, false, 100, Verdict::Retry, Failure::Misplaced});
    add("part whose length is not its range's",       {kSize, kHeld, 100, 206, {rest, "Content-Length: 50", tag}, true, false, 100, Verdict::Retry, Failure::Malformed});
    add("refusal at the size",                        {kSize, kHeld, 200, 416, {"Content-Range: bytes */200", tag}, true, false, 200, Verdict::Completed, Failure::None});
    add("refusal of another total",                   {kSize, kHeld, 150, 416, {"Content-Range: bytes */150", tag}, true, false, 150, Verdict::Changed, Failure::None});
    add("refusal short of the bytes on disk",         {-1, kHeld, 150, 416, {"Content-Range: bytes */120", tag}, true, false, 150, Verdict::Changed, Failure::None});
    add("refusal of a range within the file",         {-1, kHeld, 150, 416, {"Content-Range: bytes */300", tag}, true, false, 150, Verdict::Retry, Failure::Unavailable});
    add("refusal of another version",                 {kSize, kHeld, 200, 416, {"Content-Range: bytes */200", otherTag}, true, false, 200, Verdict::AskWhole, Failure::None});
    add("refusal naming no version",                  {kSize, kHeld, 200, 416, {"Content-Range: bytes */200"}, true, false, 200, Verdict::AskWhole, Failure::None});
    add("bare refusal of the version held",           {-1, kHeld, 150, 416, {tag}, true, false, 150, Verdict::Completed, Failure::None});
    add("bare refusal, no version, nothing ended",    {-1, {}, 150, 416, {}, true, false, 150, Verdict::AskWhole, Failure::None});
    add("bare refusal at the size",                   {kSize, {}, 200, 416, {}, true, false, 200, Verdict::Completed, Failure::None});
    add("expired location",                           {kSize, kHeld, 100, 403, {}, false, false, 100, Verdict::NewLocation, Failure::None});
    add("redirect",                                   {kSize, kHeld, 100, 302, {"Location: https://x/"}, false, false, 100, Verdict::Redirected, Failure::None});
    add("server error",                               {kSize, kHeld, 100, 500, {}, false, false, 100, Verdict::Retry, Failure::Unavailable});
    add("success without a file",                     {kSize, kHeld, 100, 204, {}, true, false, 100, Verdict::Retry, Failure::Unavailable});
    add("two lengths that disagree",                  {kSize, {}, 0, 200, {length, "Content-Length: 100"}, false, false, 0, Verdict::Retry, Failure::Malformed});
    // clang-format on
}

void TestServerFile::verdicts() {
    QFETCH(Row, row);
    ServerFile file(row.size, row.held);
    const ServerAnswer answer = answerOf(row.status, row.lines, row.offset);
    const ServerFile::Judgement judgement =
        play(file, answer, row.offset, row.clean, row.overran, row.local, row.offset > 0);
    QCOMPARE(int(judgement.verdict), int(row.verdict));
    QCOMPARE(int(judgement.failure), int(row.failure));
}

// Without a size, ranges or a length, two whole answers that agree in length prove it,
// whichever of the run's answers they are, unless they name two versions.
void TestServerFile::wholeAnswersEndedByTheConnection() {
    ServerFile file(-1, {});
    const auto whole = [&](qint64 length, const QByteArray& tag) {
        return play(file, answerOf(200, {"ETag: " + tag}), 0, true, false, length, false).verdict;
    };
    QCOMPARE(whole(200, "\"a\""), Verdict::AskAgain);
    QCOMPARE(whole(120, "\"a\""), Verdict::Retry);
    QCOMPARE(whole(120, "\"c\""), Verdict::Retry); // alike in length, another version
    QCOMPARE(whole(200, "\"a\""), Verdict::Completed);
    QCOMPARE(file.knownLength(), 200);
}

// A refusal without a total confirms the end where the answer before it ended cleanly.
void TestServerFile::refusalWhereAnAnswerEndedCleanly() {
    ServerFile file(-1, {});
    QCOMPARE(play(file, answerOf(200, {}), 0, true, false, 150, false).verdict,
             Verdict::AskAgain);
    QCOMPARE(play(file, answerOf(416, {}, 150), 150, true, false, 150, true).verdict,
             Verdict::Completed);
    // Not after another answer came between.
    ServerFile later(-1, {});
    play(later, answerOf(200, {}), 0, true, false, 150, false);
    play(later, answerOf(500, {}, 150), 150, false, false, 150, true);
    QCOMPARE(play(later, answerOf(416, {}, 150), 150, true, false, 150, true).verdict,
             Verdict::AskWhole);
}

// Another location's versions compare with nothing held: its first part is judged by the
// length known, and its version is held from then on.
void TestServerFile::newLocationNamesItsOwnVersion() {
    ServerFile file(kSize, kHeld);
    file.movedTo();
    QCOMPARE(file.held(), QByteArray());
    const ServerAnswer part = answerOf(206, {"Content-Range: bytes 100-199/200", "ETag: \"n2\""});
    QCOMPARE(play(file, part, 100, true, false, 200, true).verdict, Verdict::Completed);
    QCOMPARE(file.held(), QByteArray("\"n2\""));
    // Its length still counts.
    ServerFile moved(kSize, kHeld);
    moved.movedTo();
    const ServerAnswer longer = answerOf(206, {"Content-Range: bytes 100-249/250"});
    QCOMPARE(play(moved, longer, 100, true, false, 100, true).verdict, Verdict::Changed);
}

QTEST_GUILESS_MAIN(TestServerFile)
#include "test_serverfile.moc"
