// Download jobs against scripted servers of every kind (tests/scriptedserver.h), one way of
// framing answers and the service's size known or not per program, so that they run side
// by side. Whole runs of a real job go
// through cut answers, stops and restarts (the job saved to the history and read back, as
// the tab does between two sessions, also in the middle of an answer, as the program's end
// and a kill find it), expired locations and the server's file replaced before, between or
// during them. Over every case:
//  - a sound server's file ends "Completed", byte for byte, with at most three requests
//    more than the answers cut and two whole transfers more than the cuts of a server
//    without ranges; a server that names its versions in a way that promises no bytes
//    (weak ETags, dates that may not have settled, renewed at every answer or not) costs
//    no more than the same server naming none; a server with ranges sends an unchanged
//    file whole at most once, a resume bringing back only its stretch. Or, where the
//    service's size, or a length an answer proved, no longer fits the server's file, the
//    job ends telling so;
//  - no job ends "Completed" with anything but exactly one version of the server's file:
//    a replaced file's bytes differ from those on disk, and a resume compares them.
#include "tests/scriptedserver.h"

#include <QFileInfo>
#include <QtTest>

#include <optional>

using devservice::Request;
using devservice::Response;
using namespace servertest;

namespace {

// The framing this program's servers answer with, and whether the service gives the size.
constexpr Framing kFraming = Framing(BRISKO_SERVER_FRAMING);
constexpr bool kSizeKnown = BRISKO_SERVER_SIZE_KNOWN;

enum class Start { Fresh, Partial, PartialOfUnknownVersion }; // the latter: nothing kept
// Which answers are cut: the first; the first two alike; every other one, at other bytes.
enum class Cuts { Once, TwiceAlike, EveryOther };
// How the run is interrupted: not; the user's stop during the retry wait after the first
// answer; or in the middle of an answer, with the history taken there (as the program's
// end and a kill take it): the first, or the one after a whole answer. A new run then
// starts from the history.
enum class Interrupt { None, AfterFailure, MidAnswer, MidSecondAnswer };
enum class Replace { No, SameLength, Longer, Shorter };

// What happens to one download. The file is replaced before the first request when it
// starts from a partial file or `early` says so, else between the attempts after the cut,
// or between the runs when the run is interrupted. A moved download's location expires at
// the request after the first answer; the service hands one on another storage node,
// which serves the same file (or the replaced one) under versions of its own.
struct Story {
    bool sizeKnown = false;
    Start start = Start::Fresh;
    Cut cut = Cut::None; // where the first answer is cut, or held
    Cuts cuts = Cuts::Once;
    Interrupt interrupt = Interrupt::None;
    Replace replace = Replace::No;
    bool early = false;
    bool moved = false;

    bool heldMidAnswer() const {
        return interrupt == Interrupt::MidAnswer || interrupt == Interrupt::MidSecondAnswer;
    }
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
        if (cut == Cut::None || heldMidAnswer())
            return 0;
        return cuts == Cuts::Once ? 1 : 2;
    }
    QByteArray name() const {
        static const char* starts[] = {"fresh", "partial", "partial of unknown version"};
        static const char* cutNames[] = {"", ", cut after a byte", ", cut halfway",
                                         ", cut a byte short", ", cut at the size"};
        static const char* cutsNames[] = {"", " twice alike", ", every other answer cut"};
        static const char* heldNames[] = {"", "", ", held halfway", "", ", held at the size"};
        static const char* interrupts[] = {"", ", restarted", ", restarted mid-answer",
                                           ", restarted mid-answer"};
        static const char* replacements[] = {"", ", replaced", ", replaced by a longer file",
                                             ", replaced by a shorter file"};
        QByteArray text = starts[int(start)];
        if (interrupt == Interrupt::MidSecondAnswer)
            text += ", whole, then held halfway";
        else if (heldMidAnswer())
            text += heldNames[int(cut)];
        else
            text += QByteArray(cutNames[int(cut)]) + (cut != Cut::None ? cutsNames[int(cuts)] : "");
        text += QByteArray(interrupts[int(interrupt)]) + (moved ? ", moved" : "") +
                replacements[int(replace)] + (early ? " first" : "");
        return text + (sizeKnown ? ", size known" : ", size unknown");
    }
};

// What a careful client makes of the story. Nothing when no client can tell: a cut at the
// same byte twice of one file, on a server that gives neither a length nor ranges.
struct Expected {
    // The version that completes; 0: the job ends telling of a change; -1: it gives up
    // after its attempts, as after any cut, when nothing can prove the change.
    int version = 1;
};

std::optional<Expected> expectedOf(const ServerKind& kind, const Story& story) {
    const bool unframed = kind.ranges == Ranges::None && kind.framing == Framing::Close;
    // Without a size, a cut at the same byte twice can't be told from the file's end, unless
    // the file was replaced between the two: the second answer's bytes differ from the disk's.
    if (unframed && !story.sizeKnown && story.cut != Cut::None && story.cuts == Cuts::TwiceAlike &&
        story.replace == Replace::No)
        return std::nullopt;
    if (story.replace == Replace::No)
        return Expected{1};
    const bool otherLength = story.replace != Replace::SameLength;
    // A server without ranges or a length ends every answer with the connection: a file
    // shorter than the service's size looks like a cut at the same byte every time.
    if (story.sizeKnown && unframed && story.replace == Replace::Shorter)
        return Expected{-1};
    if (story.sizeKnown && otherLength)
        return Expected{0}; // the service's size is no longer the server's file's
    if (kind.ranges == Ranges::None)
        return Expected{2}; // every answer is the whole file
    if (story.replacedFirst() && story.start == Start::Fresh)
        return Expected{2}; // there is nothing of the first version to continue
    // Strong versions at one location tell the two apart: the second version's answer
    // names another one than the bytes on disk, or than a length proven of the first, and
    // the whole file is asked for.
    if (kind.namesStrongVersions() && !story.moved)
        return Expected{2};
    // Else a length proven before the file changed, also across a restart (the first
    // answer's, when it named one: a whole answer's Content-Length, a part's total), tells
    // a file of another length, where the second version's part says it: by its total, or
    // by a range past it.
    const bool wholeFirst = story.start == Start::Fresh;
    const bool lengthProven =
        story.cut != Cut::None &&
        (wholeFirst ? kind.framing == Framing::Length : kind.ranges == Ranges::Totals);
    const bool partTells = kind.ranges == Ranges::Totals || story.replace == Replace::Longer;
    if (otherLength && lengthProven && partTells)
        return Expected{0};
    // Else the stretch the resume asks for differs from the bytes on disk, and the whole
    // file is asked for.
    return Expected{2};
}

// What one story came to.
struct Outcome {
    int state = 0;
    QString text;
    QByteArray file;
    QStringList texts;      // of the last run
    int requests = 0;       // of the last run
    int wholeTransfers = 0; // of all runs
    int wholeAnswersThisRun = 0;
    int waits = 0;          // of the last run
    qint64 onDiskAtStart = 0;
    QByteArray trace;
};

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

private:
    // Plays the story against a server of the kind; the versions the server held.
    Outcome play(const ServerKind& kind, const Story& story, Version& first, Version& second);
    void interrupt(const ServerKind& kind, const Story& story, const Version& first,
                   const Version& next);

    ServerBench bench;
};

void TestDownloadServers::initTestCase() {
    QVERIFY(bench.start());
}

void TestDownloadServers::cleanupTestCase() {
    bench.stop();
}

void TestDownloadServers::init() {
    bench.clear();
}

void TestDownloadServers::everyServer_data() {
    QTest::addColumn<ServerKind>("kind");
    QTest::addColumn<Story>("story");
    // Without ranges every answer is the whole file: what matters is whether versions are
    // named alike. With them, each way of naming versions, the dates where it matters most,
    // as If-Range.
    QList<ServerKind> kinds;
    for (const Naming naming :
         {Naming::None, Naming::Tag, Naming::WeakTag, Naming::RenewedDate, Naming::RenewedWeakTag,
          Naming::SettlingDate, Naming::SettlingWeakTag})
        kinds.append({Ranges::None, kFraming, naming, false});
    for (const Ranges ranges : {Ranges::Totals, Ranges::NoTotals}) {
        kinds.append({ranges, kFraming, Naming::None, false});
        kinds.append({ranges, kFraming, Naming::Tag, false});
        kinds.append({ranges, kFraming, Naming::Tag, true});
        kinds.append({ranges, kFraming, Naming::WeakTag, false});
        kinds.append({ranges, kFraming, Naming::Date, true});
        kinds.append({ranges, kFraming, Naming::SettledDate, true});
        kinds.append({ranges, kFraming, Naming::RenewedDate, true});
        kinds.append({ranges, kFraming, Naming::RenewedWeakTag, false});
        kinds.append({ranges, kFraming, Naming::SettlingDate, false});
        kinds.append({ranges, kFraming, Naming::SettlingWeakTag, false});
        kinds.append({ranges, kFraming, Naming::TagThenDate, false});
        kinds.append({ranges, kFraming, Naming::TagThenDate, true});
    }
    QList<Story> stories;
    {
        Story story;
        story.sizeKnown = kSizeKnown;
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
        // All of the service's size came, but not the answer's end; also across a restart.
        add(Start::Fresh, Cut::AtSize, Interrupt::None, Replace::No);
        for (const Interrupt interrupt :
             {Interrupt::None, Interrupt::AfterFailure, Interrupt::MidAnswer}) {
            add(Start::Fresh, Cut::AtSize, interrupt, Replace::Longer);
            stories.back().early = true;
        }
        // What the whole answers that ended with the connection showed, across a restart.
        add(Start::Fresh, Cut::Half, Interrupt::MidSecondAnswer, Replace::No);
        // The location expires after the first answer.
        for (const Replace replace : {Replace::No, Replace::SameLength, Replace::Longer}) {
            add(Start::Fresh, Cut::Half, Interrupt::None, replace);
            stories.back().moved = true;
            add(Start::Partial, Cut::Half, Interrupt::None, replace);
            stories.back().moved = true;
        }
    }
    const bool chunked = kFraming == Framing::Chunked || kFraming == Framing::ChunkedWithLength;
    for (const ServerKind& kind : kinds) {
        for (const Story& story : stories) {
            // A cut at the size is a chunked answer's; versions don't change what it tells.
            if (story.cut == Cut::AtSize &&
                (!chunked || kind.naming != Naming::Tag || kind.ifRange))
                continue;
            // Only there does the first whole answer not complete the file.
            if (story.interrupt == Interrupt::MidSecondAnswer &&
                (kind.ranges != Ranges::None || kFraming != Framing::Close || story.sizeKnown))
                continue;
            // A server that renews its versions for a while: what it costs, on its own file.
            if (kind.settles() && story.replace != Replace::No)
                continue;
            if (!expectedOf(kind, story))
                continue;
            const QByteArray name = kind.name() + "; " + story.name();
            QTest::newRow(name.constData()) << kind << story;
        }
    }
}

Outcome TestDownloadServers::play(const ServerKind& kind, const Story& story, Version& first,
                                  Version& second) {
    Outcome outcome;
    bench.clear();
    first = makeVersion(1, kSize);
    second = makeVersion(2, story.replacedSize());
    bench.server.reset(kind, first);
    const QString path = bench.path();
    ServerFile::Record kept;
    if (story.start != Start::Fresh) {
        if (!DownloadJobFixture::writeFile(path, first.bytes.left(int(kSize / 2))))
            return outcome;
        if (story.start == Start::Partial)
            kept.version = bench.server.heldFor(first);
    }
    bench.job = jobOf(entryDocument(path, story.sizeKnown ? kSize : 0, bench.location, kept));
    if (!bench.job)
        return outcome;
    const Version next = second;
    const bool replaced = story.replace != Replace::No;
    if (story.replacedFirst())
        bench.server.replace(next);
    if (story.cut != Cut::None && !story.heldMidAnswer()) {
        std::function<void()> then;
        if (replaced && !story.replacedFirst() && story.interrupt == Interrupt::None &&
            !story.moved)
            then = [this, next] { bench.server.replace(next); };
        QList<Cut> cuts{story.cut};
        if (story.cuts == Cuts::TwiceAlike)
            cuts << story.cut;
        else if (story.cuts == Cuts::EveryOther)
            cuts << Cut::None << Cut::AllButOne << Cut::None << Cut::FirstByte;
        bench.server.cutNext(cuts, then);
    }
    if (story.moved) {
        // The next request after the cut finds the location expired; the service hands
        // one on the other node, which has the replaced file by then.
        bench.server.answerAfterTheCut(403, [this, replaced, next] {
            if (replaced)
                bench.server.replace(next);
        });
        bench.fixture.service().faults().next(
            "/api/session/download",
            devservice::Fault::status(200, "{\"code\":200,\"msg\":\"OK\",\"location\":\"" +
                                               bench.otherNode.toStdString() + "\"}"));
    }
    if (story.interrupt != Interrupt::None) {
        interrupt(kind, story, first, next);
        if (QTest::currentTestFailed())
            return outcome;
    }
    outcome.onDiskAtStart = QFileInfo(path).size();
    const int waitsBefore = bench.waits.retryWaits();
    JobRecorder run(bench.job.get());
    if (!run.runToEnd()) {
        QTest::qFail("the job's run did not end", __FILE__, __LINE__);
        return outcome;
    }
    outcome.state = bench.job->getState();
    outcome.text = bench.job->getStatusText();
    outcome.file = readFile(path);
    outcome.texts = run.texts();
    outcome.requests = bench.server.requestsThisRun();
    outcome.wholeTransfers = bench.server.wholeTransfers();
    outcome.wholeAnswersThisRun = bench.server.wholeAnswersThisRun();
    outcome.waits = bench.waits.retryWaits() - waitsBefore;
    outcome.trace = (outcome.texts.join(" | ") + "\n" + bench.server.log().join("\n")).toUtf8();
    return outcome;
}

// Stops the run in the middle and starts the job again from its history.
void TestDownloadServers::interrupt(const ServerKind& kind, const Story& story,
                                    const Version& first, const Version& next) {
    QByteArray history;
    if (story.interrupt == Interrupt::AfterFailure) {
        bench.server.answerAfterTheCut(500, [this] { bench.waits.holdNextRetry(); });
        bench.job->startDownload();
        QVERIFY(bench.waits.waitUntilHolding());
        bench.job->stopDownload();
        QVERIFY(bench.job->wait(20000));
        QCOMPARE(bench.job->getState(), 2);
        history = historyOf(*bench.job);
    } else {
        // The history as the program's end, or a kill after the last save, finds it: the
        // job holds what the answer said, and the bytes that came are on disk (however
        // many of them the stopped job wrote). The answer then ends there.
        // The first answer the job takes, or the second when the first completes nothing.
        bench.server.holdNext(story.cut, story.interrupt == Interrupt::MidSecondAnswer ? 1 : 0);
        bench.job->startDownload();
        QVERIFY(bench.server.waitUntilHeld());
        // Until the job has taken the answer, when it brought anything past what is on
        // disk (a resume's stretch is not taken), and written into its file; then it holds
        // the strong version the answer named.
        if (bench.server.heldBytes().size() > QFileInfo(bench.job->getPath()).size()) {
            QVERIFY(waitFor([&] {
                return bench.job->serverRecord().unfinished &&
                       bench.job->ownFile() == DownloadFile::OwnFile::Written;
            }));
            QCOMPARE(bench.job->serverRecord().version,
                     bench.server.heldFor(story.replacedFirst() ? next : first));
        } else if (kind.ranges == Ranges::Totals) {
            // A part held within its stretch: until the job has read its headers, which
            // prove where the file ends.
            QVERIFY(waitFor([&] { return bench.job->serverRecord().provenLength >= 0; }));
        }
        history = historyOf(*bench.job);
        bench.job->stopDownload();
        bench.server.release();
        QVERIFY(bench.job->wait(20000));
        // What came of a whole answer over the bytes on disk as they are was only compared
        // with them: the file keeps them, past it too.
        const QByteArray held = bench.server.heldBytes();
        if (!readFile(bench.job->getPath()).startsWith(held))
            QVERIFY(DownloadJobFixture::writeFile(bench.job->getPath(), held));
    }
    if (story.replace != Replace::No)
        bench.server.replace(next);
    bench.job = jobOf(history);
    QVERIFY(bench.job);
    bench.server.newRun();
}

void TestDownloadServers::everyServer() {
    QFETCH(ServerKind, kind);
    QFETCH(Story, story);
    Version first, second;
    const Outcome outcome = play(kind, story, first, second);
    if (QTest::currentTestFailed())
        return;
    const char* trace = outcome.trace.constData();
    // Only one version ever completes.
    if (outcome.state == 3)
        QVERIFY2(outcome.file == first.bytes || outcome.file == second.bytes, trace);
    else
        QVERIFY2(outcome.text != "Completed", trace);

    // A sound server's file completes, or the job tells of the change.
    const Expected expected = *expectedOf(kind, story);
    if (expected.version < 0) {
        QVERIFY2(outcome.state == 2 && outcome.text == "Partial file downloaded", trace);
        return;
    }
    const int cuts = story.cutCount();
    // A move costs the 403; a file replaced meanwhile, the resume whose stretch shows it.
    QVERIFY2(outcome.requests <= cuts + 3 + (story.moved && story.replace != Replace::No), trace);
    if (expected.version == 0) {
        QVERIFY2(outcome.state == 4 && outcome.text == kChanged, trace);
        return;
    }
    // Only a cut answer is a failure to wait after; a run without one never waits.
    QVERIFY2(outcome.waits <= (story.interrupt == Interrupt::None ? cuts : 0), trace);
    QVERIFY2(outcome.text == "Completed", trace);
    QVERIFY2(outcome.file == (expected.version == 1 ? first : second).bytes, trace);
    QVERIFY2(outcome.wholeTransfers <= 2 + (kind.ranges == Ranges::None ? cuts : 0), trace);
    // Where the server continues its file, an unchanged file comes whole once at most, and
    // only to a run that had nothing of it: a resume asks for no more than its stretch.
    if (kind.ranges != Ranges::None && story.replace == Replace::No)
        QVERIFY2(outcome.wholeAnswersThisRun <= (outcome.onDiskAtStart == 0 ? 1 : 0), trace);
    // Versions that promise no bytes are nothing to a careful client: such a server costs
    // what the same server naming none costs.
    if (kind.namesVersions() && !kind.namesStrongVersions()) {
        ServerKind nameless = kind;
        nameless.naming = Naming::None;
        Version plainFirst, plainSecond;
        const Outcome plain = play(nameless, story, plainFirst, plainSecond);
        QVERIFY2(outcome.requests <= plain.requests, trace);
        QVERIFY2(outcome.wholeTransfers <= plain.wholeTransfers, trace);
    }
}

QTEST_GUILESS_MAIN(TestDownloadServers)
#include "test_downloadservers.moc"
