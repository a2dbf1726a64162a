#pragma once
// What the download server tests share: a server whose every answer is scripted by the
// kind of server it is (with byte ranges or without, a length or none, chunked or ending
// with the connection, naming its file's versions in one way or another, honouring
// If-Range or not), over one version of its file at a time on two storage nodes; retry
// waits the test can hold; and the history of a job as the tab writes and reads it.
#include "core/timesource.h"
#include "download/downloadfile.h"
#include "download/serverfile.h"
#include "tests/downloadjobfixture.h"
#include "tools/devservice/httpmessage.h"
#include "tools/devservice/service.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace servertest {

constexpr qint64 kSize = 200;
extern const QString kChanged;

enum class Ranges { None, Totals, NoTotals }; // NoTotals: "/*" totals and bare 416 answers
// ChunkedWithLength: chunks, and a Content-Length that is not the body's beside them.
enum class Framing { Length, Chunked, ChunkedWithLength, Close };
// How the server names the versions of its file.
enum class Naming {
    None,
    Tag,            // a strong ETag
    WeakTag,        // a weak ETag: it tells versions apart, but is never sent
    Date,           // Last-Modified without a Date: nobody can tell it settled
    SettledDate,    // Last-Modified a week before the answer's Date
    RenewedDate,    // Last-Modified renewed at every answer, as a dynamic server's is
    RenewedWeakTag, // a weak ETag renewed at every answer
    RunDate,        // Last-Modified renewed at every run: a second's precision, a quick run
    TagThenDate,    // an ETag for the first version; the next has only a settled date
    // Renewed at its first two answers, as RenewedDate and RenewedWeakTag, then named
    // alike at every answer, as Date and WeakTag.
    SettlingDate,
    SettlingWeakTag,
    // Last-Modified of the moment and no Date, renewed at every other answer: a part and
    // the whole file asked for right after it come within one second.
    MomentDate,
};

struct ServerKind {
    Ranges ranges = Ranges::Totals;
    Framing framing = Framing::Length;
    Naming naming = Naming::None;
    bool ifRange = false; // evaluates If-Range (a mismatch gets the whole file)

    // Whether its answers tell the versions of its file apart.
    bool namesVersions() const { return naming != Naming::None; }
    // Whether they name them in a way that promises their bytes (a strong ETag, a settled
    // date): the others name nothing to a careful client.
    bool namesStrongVersions() const {
        return naming == Naming::Tag || naming == Naming::SettledDate ||
               naming == Naming::TagThenDate;
    }
    // Whether it names another version at every answer.
    bool renews() const {
        return naming == Naming::RenewedDate || naming == Naming::RenewedWeakTag ||
               naming == Naming::RunDate || naming == Naming::MomentDate || settles();
    }
    // Whether it renews its versions for a while only.
    bool settles() const {
        return naming == Naming::SettlingDate || naming == Naming::SettlingWeakTag;
    }
    QByteArray name() const;
};

// One version of the server's file.
struct Version {
    int number = 1;
    QByteArray bytes;
};
Version makeVersion(int number, qint64 size);

// Where an answer's body is cut: after a byte, half of it, all but a byte, or where the
// service's size ends (all of a file of that size: a chunked answer whose last chunk never
// comes).
enum class Cut { None, FirstByte, Half, AllButOne, AtSize };

// Answers on the stand-in's threads.
class ScriptedServer {
public:
    void reset(const ServerKind& serverKind, const Version& first);
    void replace(const Version& next);
    // The coming answers are cut as listed (Cut::None: not cut); `then` runs once the
    // first is made.
    void cutNext(QList<Cut> list, std::function<void()> then);
    // A line that cuts every answer after `bytes` of its body; 0: none.
    void cutEvery(qint64 bytes);
    // The answer after the first cut one has this status; `then` runs before it goes out.
    void answerAfterTheCut(int status, std::function<void()> then);
    // The answer after `skipped` more stops once `where` of its body went out, until
    // release(), and is cut there.
    void holdNext(Cut where, int skipped = 0);
    bool waitUntilHeld();
    // The file's bytes that went out before the held answer stopped, as far as it went.
    QByteArray heldBytes() const;
    void release();
    void newRun();
    int requestsThisRun() const;
    // 200 answers whose body went out whole.
    int wholeTransfers() const;
    // 200 answers, whether their body went out whole or not.
    int wholeAnswers() const;
    // Of them, those of the last run.
    int wholeAnswersThisRun() const;
    // Body bytes of the file that went out in 200 and 206 answers of the last run.
    qint64 bytesSent() const;
    QStringList log() const;
    QList<devservice::Request> requests() const;
    // The strong version a careful client holds for `version` at the first node; empty
    // where the server names none that promises bytes.
    QByteArray heldFor(const Version& version) const;

    devservice::Response answer(const devservice::Request& request, int node);

private:
    QByteArray tagOf(const Version& version, int node) const;
    QByteArray dateOf(const Version& version, int node) const;
    QByteArray renewedDate() const;
    QByteArray renewedTag() const;
    bool settled() const;
    bool tagged(const Version& version) const;
    QByteArray validatorOf(const Version& version, int node) const;
    void describe(devservice::Response& response, int node) const;
    devservice::Response refuseRange(qint64 length) const;
    devservice::Response serve(qint64 first, std::function<void()>& then);
    Cut takeCut();

    mutable std::mutex mutex;
    std::condition_variable changed;
    ServerKind kind;
    Version current;
    QList<Cut> cuts;
    qint64 lineCut = 0;
    std::function<void()> afterCut;
    int afterCutStatus = 0;
    bool cutDone = false;
    std::function<void()> onAfterCut;
    Cut holdAt = Cut::None;
    int holdSkips = 0;
    bool held = false;
    QByteArray heldPrefix;
    bool released = false;
    int requestCount = 0;
    int wholeCount = 0;
    int wholeAnswerCount = 0;
    int runWholeAnswers = 0;
    qint64 bytesCount = 0;
    int runStart = 0;
    int runCount = 0;
    QStringList requestLog;
    QList<devservice::Request> requestList;
};

// Retry waits last a millisecond, but the one the test holds lasts until the test ends it
// or stops the job.
class HeldWaits : public TimeSource {
public:
    HeldWaits();
    ~HeldWaits() override;

    std::chrono::milliseconds duration(Wait kind, std::chrono::milliseconds designed) override;
    void after(Wait kind, std::chrono::milliseconds designed, QObject* context,
               std::function<void()> done) override;
    void reset();
    void holdNextRetry();
    // Until the held wait has begun, as the calling thread's events go on.
    bool waitUntilHolding();
    bool isHolding() const;
    // The held wait ends, as its timer would.
    void endHold();
    int retryWaits() const;

private:
    TimeSource* replaced = nullptr;
    mutable std::mutex mutex;
    bool holdNext = false;
    bool holding = false;
    QPointer<QObject> heldFor;
    std::function<void()> heldDone;
    int retries = 0;
};

// What a server test runs on: the stand-in service with the test's account, two storage
// nodes answering as the scripted server says, waits the test can hold, and the job. The
// nodes answer over plain HTTP: what matters here is how answers are framed and what they
// name, and handshakes would take most of the time (the other job tests fetch over TLS).
struct ServerBench {
    DownloadJobFixture fixture;
    std::unique_ptr<devservice::Service> storage;
    HeldWaits waits;
    ScriptedServer server;
    QString location;  // of the file on the first node
    QString otherNode; // on the second
    std::unique_ptr<DownloadFile> job;

    bool start();
    void stop();
    // Before each case: no job, no fault scripted, no file.
    void clear();
    QString path() const { return fixture.localPath("model.bin"); }
};

QByteArray readFile(const QString& path);
// The one job a history document holds, read as the tab reads its file; none otherwise.
std::unique_ptr<DownloadFile> jobOf(const QByteArray& document);
// An unfinished entry as this program writes it, with what it knew of the server's file, of a
// download that wrote the file at its path (when one stands there).
QByteArray entryDocument(const QString& path, qint64 size, const QString& location,
                         const ServerFile::Record& record = {});
// The history of a job as the tab writes it at this moment.
QByteArray historyOf(const DownloadFile& job);
// Waits for a condition that a job's thread (or its timer) brings about; the events of the
// calling thread go on meanwhile.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000);

} // namespace servertest
