#pragma once
// One download: what to fetch and where to put it, and the worker thread that fetches
// it with its own libcurl handle, resuming a partial file and retrying after failures.
// The job shows no dialogs: it reports through its state, its status text and signals.
#include "core/relogin.h"
#include "download/serverfile.h"
#include "download/writerlock.h"
#include "transfer/transferprogress.h"

#include <curl/curl.h>

#include <QMetaType>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

struct DownloadAttempt;
namespace brisko {
struct reply_seen;
}

class DownloadFile : public QThread {
    Q_OBJECT
public:
    // What changed, as the second argument of dataChanged.
    enum DownloadFileFlags {
        StatusChanged = 3, // state or status text
        ProgressChanged = 4,
        SpeedChanged = 5,
        RemainingChanged = 6,
        DownloadDone = 7, // the file was completed
    };
    Q_ENUM(DownloadFileFlags)

    // State codes.
    enum State {
        StateRunning = 0, // starting or transferring
        StateWaiting = 1, // queued, or waiting before the transfer
        StateStopped = 2,
        StateIdle = 3, // idle, or completed (then isFinished())
        StateFailed = 4,
        StatePassword = 7, // the file needs a password, or the one given is wrong
    };

    DownloadFile(const QString& name, const QString& path, const QString& linkCode,
                 const QString& desc, const QString& typeFile, const QString& zipFlag,
                 const QString& url, const QString& password, qint64 size);
    // Stops a running transfer and waits for the thread: a QThread must not be
    // destroyed while it runs.
    ~DownloadFile() override;

    // Makes the signal argument types known to queued connections.
    static void registerMetaTypes();

    // Called on the GUI thread by the queue when the job gets a running place: checks
    // the target volume, then starts the thread, which first asks for a location unless
    // a kept one can be fetched.
    void startDownload();
    // Called on the GUI thread: stops a running or waiting job.
    void stopDownload();
    // Called on the GUI thread by the queue, for a parked run that asked for its place back
    // (placeWanted): one parked for another writer starts again (startDownload), one that
    // waited to retry makes its next attempt.
    void grantPlace();

    // Whether the run lives without a thread of its own, holding no handle, no file and no
    // place: it waits for another writer of its file (its queue looks at the file for it,
    // and starts it again once it is free) or to retry after a failure (waitsToRetry). Its
    // thread has ended, or is on its way out doing nothing more. A stop ends the run where
    // it stands. From the run's placeGivenBack to its next start or its end.
    bool isParked() const { return parkedFor.load() != Park::None; }
    // Parked after a failed attempt: until its wait is over (a timer of the GUI thread),
    // then in line for a place, shown as queued.
    bool waitsToRetry() const { return parkedFor.load() == Park::Retry; }
    // Whether a stop was asked for the current run.
    bool stopAsked() const { return stopRequested.load(); }
    // Called on the GUI thread for a run parked for another writer whose file was found
    // free: it waits for a place of its queue now, shown as queued.
    void fileFreed();

    // What the download has of the file at its path. A download writes only into a file it
    // made or wrote: any other file there is another program's (or another download's), and
    // the run takes a free name beside it instead (see holdFile). The file is known by its
    // identity (WriterLock::Identity), and by its length as the run left it: bytes another
    // program wrote into it make it that program's.
    enum class OwnFile {
        None,    // nothing: what stands there is not the download's
        Made,    // its run made the file, exclusively, and wrote nothing into it: it is the
                 // download's only while it is empty
        Written, // it wrote bytes into the file (a partial file, or the whole one); the list
                 // says so before the first of them goes in
    };
    OwnFile ownFile() const;
    // As the history file says it (with the file's identity and the length the download
    // knew it to have, when it says them), or as a re-download that removed the file, or a
    // move without a file, leaves it.
    void setOwnFile(OwnFile value, const WriterLock::Identity& identity = {}, qint64 length = -1);

    // What puts the download's file into the list on disk, from the run's thread, before the
    // run's first byte goes into it: it calls `written` once a write of the list that holds
    // it has ended (whatever became of it). Set on the GUI thread, before the job starts;
    // without one, nothing is waited for.
    using FileKeeper = std::function<void(DownloadFile* job, std::function<void()> written)>;
    void setFileKeeper(FileKeeper keeper);

    // Accessors: getters return copies; setters signal nothing.
    QString getName() const;
    void setName(const QString& value);
    QString getPath() const;
    // The download's file moved with it (it is known as the file now at `value`), or it had
    // none (then setOwnFile says so).
    void setPath(const QString& value);
    QString getDesc() const;
    QString getTypeFile() const;
    QString getSession() const;
    void setSession(const QString& value);
    // The download goes on at another location: what the old one's server named of its
    // file's versions compares with nothing there (ServerFile::Record::elsewhere).
    void takeLocation(const QString& location);
    QString getStatusText() const;
    void setStatusText(const QString& value);
    int getState() const;
    void setState(int value);
    QString getUrl() const;
    QString getLink() const;
    QString getPassword() const;
    void setPassword(const QString& value);
    // The download's own flag (the file is complete), not QThread's.
    bool isFinished() const;
    void setFinished(bool value);
    qint64 getSize() const;

    double progress() const;
    double speed() const;
    QString remainingText() const;
    // A stored fraction of the size (restored history), shown until a run measures its
    // own; -1 for a fresh tracker (re-download).
    void setProgress(double fraction);

    // What the history file keeps of the job, copied under one lock: a save copies every
    // job of the list at once, on the GUI thread.
    struct Kept {
        QString name;
        QString path;
        QString desc;
        QString url;
        QString typeFile;
        QString session;
        QString password;
        // What the runs learnt of the server's file (unfinished entries only): optional
        // attributes that older readers pass over.
        ServerFile::Record record;
        qint64 size = 0;
        double progress = 0.0;
        bool finished = false;
        OwnFile ownFile = OwnFile::None;
        WriterLock::Identity ownId; // of the file, when known
        qint64 ownLength = -1;      // the file's length as the download last knew it
    };
    Kept kept() const;

    // What the runs learnt of the server's file, from the version of the bytes on disk to
    // the lengths its answers proved: the job's from the moment an answer's first byte is
    // written, and kept in the history, so that the next run judges as this one would.
    ServerFile::Record serverRecord() const;
    void setServerRecord(const ServerFile::Record& record);

    // What a running job waits for before it may write its file: nothing, or another
    // writer that holds it (another program, or another download of this one).
    enum class WriterWait { None, OtherProgram, OtherDownload };
    WriterWait writerWait() const;

signals:
    void dataChanged(DownloadFile* dfile, DownloadFile::DownloadFileFlags flagChanged);
    // What the history keeps of a running job changed on its thread (the location, what
    // the run learnt of the server's file): worth a save, so that a crash finds it there.
    // None of it is needed to keep two files apart (the bytes prove that), so the tab's
    // usual rhythm serves.
    void historyChanged(DownloadFile* dfile);
    // The run ended (completed, failed or stopped): once for every start, also for one
    // that ends inside startDownload. Its place, if it held one, is free. A parked run has
    // not ended.
    void taskDownloadDone();
    // The run gives its place back and parks (isParked): its thread ends, and the queue may
    // start another job.
    void placeGivenBack();
    // A parked run's wait is over and it wants a place again before it transfers
    // (grantPlace). A job whose placeWanted nobody receives (no queue schedules it) goes on
    // at once.
    void placeWanted();
    // Sent by a run's thread as it parks to retry, after placeGivenBack: the job's own wait
    // starts on the GUI thread.
    void retryWaitDue(QPrivateSignal);
    // The run found another program's file at the path, and took a free name beside it: the
    // download's name and path are new (its history is behind too: historyChanged).
    void renamed(DownloadFile* dfile, const QString& fromPath);

protected:
    void run() override;

    // The job's own tools, open to the stand-in jobs of the queue's tests.
    void setStateAndText(int newState, const QString& text);
    void emitChanged(DownloadFileFlags flag) { emit dataChanged(this, flag); }
    void endRun() { emit taskDownloadDone(); }
    // The run's thread ends with the run still alive, parked for another writer of its
    // file, its place given back; the thread does nothing more.
    void park() { parkThread(Park::Writer); }
    // The same after a failed attempt: once a wait of `designed` is over (as TimeSource
    // makes it, on a timer of the GUI thread), the run asks for its place back and its
    // thread runs again; after the `last` wait, the run ends stopped instead, its text kept.
    void parkToRetry(std::chrono::milliseconds designed, bool last);
    void setTracker(const TransferProgress& replacement);

    std::atomic<bool> stopRequested{false};
    // A paced transfer pauses on it; stopDownload wakes it under retryMutex.
    QWaitCondition retryWait;
    QMutex retryMutex;

private:
    friend struct DownloadAttempt;

    // The parts of run(). Again: the run makes its next attempt. Failed: it ended with a
    // failure it has shown. Ended: a refused location request has shown its own. Parked:
    // another writer holds the file; the run waits for it without its thread. RetryLater:
    // an attempt failed; the run waits to retry without its thread.
    enum class Outcome { Completed, Again, Stopped, Failed, Ended, Parked, RetryLater };
    // What a parked run waits for.
    enum class Park { None, Writer, Retry };
    struct Judgement;
    struct RunContext;
    // The run's first steps (the folder, the file's lock, the location): Again when the
    // attempts may follow.
    Outcome begin(RunContext& run);
    // Holds the file and, when the run has no location (its first, or one whose request
    // failed for the line, or after a 403), asks the service for one: Again once it has one.
    Outcome locate(RunContext& run);
    Outcome transfer(RunContext& run);
    Outcome attempt(RunContext& run);
    Outcome openFailure();
    // The file at the path can't be opened as the download's: the run stops with `text`.
    Outcome cannotOpen(const QString& text);
    // Makes the file at the path the run's (its lock taken); Again once it is, Parked
    // while another writer holds it. A file the download did not make and never wrote is
    // left as it stands: the run takes a free name instead.
    Outcome holdFile(RunContext& run);
    // Whether the file the lock opened is the download's own (it is then, from now on).
    bool takesAsItsOwn(const WriterLock& writer);
    // Whether a file of this identity may be the download's: it knows none, or this one.
    bool mayBeOwn(const WriterLock::Identity& found) const;
    // The download has no file now; under fieldsMutex.
    void forgetFile();
    // Whether the file the run holds is as the run left it: the same length (nobody wrote
    // into it since), where the run knows it.
    bool asLeft(const WriterLock& writer) const;
    // The run's file is as it stands now: what the next look compares with.
    void noteLeft(const WriterLock& writer);
    // Makes a file of a free name beside the one at the path, and goes on with it.
    Outcome takeFreeName(RunContext& run);
    // The run's file is not its own any more (another program wrote into it, replaced or
    // deleted it): it stays as it stands, and the download starts again under a free name.
    Outcome fileTaken(RunContext& run);
    // The run goes on with a file it has just made: what it knew of the bytes on disk goes,
    // what it knew of the server's file stays.
    void startsEmpty(RunContext& run);
    // The row says that the file the run wrote is lost, while it downloads again.
    void tellFileLost(RunContext& run);
    // The run is about to write the first bytes of an attempt: the file is written from now
    // on, and the list says so before they go in (setFileKeeper). False when the run was
    // stopped while it waited for the list.
    bool bytesComing();
    // At the end of a run that wrote nothing: the file the download made goes, while it is
    // still empty and still the one it made (looked at through `writer` when that holds it,
    // else through a lock of its own). It is the download's no longer.
    void removeMadeFile(WriterLock& writer);
    // Shows what the run waits for (`holder`: this program's download that holds the
    // file, empty for another program) and parks it, unless it was stopped.
    Outcome waitForWriter(const QString& holder);
    // The text a run shows while it waits for a place of its queue.
    void showQueued();
    // How another download of this program names this one when it finds the file held
    // (`fileName`: the one it is about to take).
    QString writerName(const QString& fileName = QString()) const;
    Judgement judge(RunContext& run, const DownloadAttempt& at, CURLcode result, qint64 local);
    QString transferFailure(RunContext& run, CURLcode result);
    // What the row shows for a connection of its own that failed: the text of results 5 to
    // 7 (no proxy, no host, no connection), else libcurl's own.
    static QString connectionFailure(CURLcode result);
    // What the row shows for a location request that failed for the line: what the run
    // shows for the same failure of its transfer.
    static QString lineFailure(const brisko::reply_seen& seen);
    QString writeFailure(RunContext& run);
    Outcome act(RunContext& run, const Judgement& judgement);
    // An attempt failed with `text`: shown while the run waits to retry (RetryLater), unless
    // it was stopped.
    Outcome failureWait(RunContext& run, const QString& text);
    // Nothing answered at all: the same, but the wait is one for the line (RunContext::silence),
    // which spends no attempt.
    Outcome lineWait(RunContext& run, const QString& text);
    Outcome waitToRetry(const QString& text);
    // The location's server answered nothing: the service, asked for a new location, tells
    // whether the line is down (a wait for the line) or only that server (a failed attempt).
    Outcome serverSilent(RunContext& run, const QString& text);
    Outcome newLocation(RunContext& run);
    // Shows why the run ends before its first attempt: Failed.
    Outcome failBeforeTransfer(const QString& text);
    void accountWait();
    void configure(RunContext& run);
    void showBytesOnDisk(qint64 local);
    void finish(Outcome outcome, std::unique_ptr<RunContext> run);
    // The parked run's thread ends here; the GUI thread goes on with it.
    void parkThread(Park reason);
    // On the GUI thread: the retry wait of a run parked to retry starts, or is over.
    void startRetryWait();
    void retryWaitOver(int ticket);
    // On the GUI thread: a run parked to retry makes its next attempt on a new thread.
    void resumeRun();
    // On the GUI thread: a parked run ends stopped, with `text` (null: the text it shows).
    void endParkedRun(const QString& text);
    // A run that ends stopped forgets a kept location that never answered: its server may
    // be gone for good, and the next start asks for a new one.
    void forgetSilentLocation(const RunContext& run);
    // The context a parked run leaves with its job, and takes back (null when there is none).
    void keepRun(std::unique_ptr<RunContext> run);
    std::unique_ptr<RunContext> takeKeptRun();

    int onProgress(double dltotal, double dlnow);
    // The row follows an answer from its first byte.
    void restartProgress();
    // While a whole answer's bytes are compared with those on disk, the row says so; then
    // it says `transferring` again.
    void showComparing(bool comparing, const QString& transferring);
    // What the run knows of the server's file now; a change is worth a save.
    void keepRecord(const ServerFile::Record& record);
    void pause(std::chrono::nanoseconds duration);
    // Waits for `duration`, or until the job is stopped: false then.
    bool waitUnlessStopped(std::chrono::nanoseconds duration);
    bool isZipDownload() const;
    QString folderOfPath() const;
    bool passesVolumeChecks();
    void copyCredentials();
    // Asks the service for the direct location, on the job's own thread: Again once one was
    // stored in `session` and in the run; Ended when the service refused it, or the run was
    // stopped meanwhile (the state says so); RetryLater (or Stopped) when the request failed
    // for the line: one of the run's attempts, or, when nothing answered at all, a wait for
    // the line.
    Outcome genLinkDownload(RunContext& run);
    bool startThreadOn(const QString& location);
    void linkRefused(int code, const QString& message);

    static size_t parseHeader(char* line, size_t size, size_t count, void* userdata);
    static size_t writeCallback(char* buffer, size_t size, size_t count, void* userdata);
    static int progressCallback(void* clientp, curl_off_t dltotal, curl_off_t dlnow,
                                curl_off_t ultotal, curl_off_t ulnow);

    // Fields shared by the worker thread and the GUI thread live under this lock, held
    // only for copies.
    mutable QMutex fieldsMutex;
    QString name;
    QString path;
    QString linkCode;
    QString desc;
    QString typeFile;
    QString fileCode;
    QString session;
    QString statusText;
    int state = StateIdle;
    QString zipFlag;
    QString url;
    QString password;
    ServerFile::Record record;
    bool finished = false;
    qint64 size = 0;
    TransferProgress tracker{10};
    // The logged-in account as it was at the start, for the wait of ordinary accounts
    // and a re-login on an expired session.
    ReLoginCredentials credentials;
    int accountLevel = 0;
    // Set by startDownload before the thread starts, read by the run.
    bool askForLocation = false;
    std::atomic<WriterWait> writerAwaited{WriterWait::None};
    std::atomic<Park> parkedFor{Park::None};
    // What a parked run goes on with; under fieldsMutex. The thread leaves it before it
    // parks, and takes it back when it runs again.
    std::unique_ptr<RunContext> keptRun;
    // The retry wait the run parked for, and whether the run ends after it; set on the
    // run's thread before it parks.
    std::chrono::milliseconds retryWaitLength{0};
    bool lastRetryWait = false;
    // GUI thread: counts the retry waits started, so that a stopped one's timer ends nothing.
    int retryTicket = 0;
    bool retryTimerOn = false;
    // Under fieldsMutex. The file is known by its identity once a run took it (and from the
    // list), so that another file put at the path meanwhile is not taken for it.
    OwnFile fileOwned = OwnFile::None;
    WriterLock::Identity ownFileId;
    bool ownFileKnown = false;
    // The file's length as the download last knew it (-1: unknown); exactly so once a run of
    // this program left it (leftKnown).
    qint64 ownFileLength = -1;
    bool leftKnown = false;
    FileKeeper fileKeeper;
    // The file known was made by a run of the download in this program: left empty, it goes
    // at the run's end, also once an answer was taken into it that brought nothing.
    bool fileMadeHere = false;
    // Set as a parked run ends on the GUI thread with a file it made standing: the run's
    // thread starts once more only to remove it, and ends the run.
    std::atomic<bool> endsOnItsThread{false};
};

Q_DECLARE_METATYPE(DownloadFile*)
