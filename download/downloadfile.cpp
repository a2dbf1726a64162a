#include "download/downloadfile.h"

#include "core/timesource.h"
#include "download/downloadruncontext.h"
#include "download/localfilename.h"
#include "transfer/historyfile.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QMutexLocker>

DownloadFile::DownloadFile(const QString& name, const QString& path, const QString& linkCode,
                           const QString& desc, const QString& typeFile, const QString& zipFlag,
                           const QString& url, const QString& password, qint64 size)
    : name(name), path(path), linkCode(linkCode), desc(desc), typeFile(typeFile),
      fileCode(linkCode), zipFlag(zipFlag), url(url), password(password), size(size) {
    registerMetaTypes();
    DownloadPaths::given(path);
    connect(this, &DownloadFile::retryWaitDue, this, &DownloadFile::startRetryWait,
            Qt::QueuedConnection);
}

DownloadFile::~DownloadFile() {
    if (QThread::isRunning()) {
        stopDownload();
        wait();
    }
    DownloadPaths::givenUp(getPath());
}

void DownloadFile::registerMetaTypes() {
    // Once: every job's constructor asks, thousands of times as a long history loads.
    static const bool registered = [] {
        qRegisterMetaType<DownloadFile*>("DownloadFile*");
        qRegisterMetaType<DownloadFile::DownloadFileFlags>("DownloadFile::DownloadFileFlags");
        return true;
    }();
    Q_UNUSED(registered);
}

void DownloadFile::setStateAndText(int newState, const QString& text) {
    QMutexLocker lock(&fieldsMutex);
    state = newState;
    statusText = text;
}

void DownloadFile::setTracker(const TransferProgress& replacement) {
    QMutexLocker lock(&fieldsMutex);
    tracker = replacement;
}

void DownloadFile::showQueued() {
    // The queue's own word for a row that waits for a place.
    setStateAndText(StateWaiting, QCoreApplication::translate("TableDownloadModel", "Queued"));
    emitChanged(StatusChanged);
}

void DownloadFile::parkThread(Park reason) {
    parkedFor = reason;
    emit placeGivenBack();
    // Posted after the place went back, so the queue has it back before the wait can end.
    if (reason == Park::Retry)
        emit retryWaitDue(QPrivateSignal());
}

void DownloadFile::parkToRetry(std::chrono::milliseconds designed, bool last) {
    {
        QMutexLocker lock(&fieldsMutex);
        retryWaitLength = designed;
        lastRetryWait = last;
    }
    parkThread(Park::Retry);
}

void DownloadFile::startRetryWait() {
    if (!waitsToRetry() || retryTimerOn)
        return;
    // Stopped as it parked: the run ends now.
    if (stopRequested) {
        stopDownload();
        return;
    }
    std::chrono::milliseconds designed{0};
    {
        QMutexLocker lock(&fieldsMutex);
        designed = retryWaitLength;
    }
    retryTimerOn = true;
    const int ticket = ++retryTicket;
    TimeSource::current().after(TimeSource::Wait::Retry, designed, this,
                                [this, ticket] { retryWaitOver(ticket); });
}

void DownloadFile::retryWaitOver(int ticket) {
    if (ticket != retryTicket || !waitsToRetry())
        return;
    retryTimerOn = false;
    bool last = false;
    {
        QMutexLocker lock(&fieldsMutex);
        last = lastRetryWait;
    }
    if (last) {
        parkedFor = Park::None;
        endParkedRun(QString());
        return;
    }
    // Whoever schedules the job receives placeWanted; a job on its own needs no place.
    if (!isSignalConnected(QMetaMethod::fromSignal(&DownloadFile::placeWanted))) {
        resumeRun();
        return;
    }
    showQueued();
    emit placeWanted();
}

void DownloadFile::resumeRun() {
    // Its thread parked and does nothing more: at most it is still returning.
    if (QThread::isRunning())
        QThread::wait();
    ++retryTicket;
    retryTimerOn = false;
    parkedFor = Park::None;
    QThread::start(QThread::InheritPriority);
}

void DownloadFile::endParkedRun(const QString& text) {
    ++retryTicket;
    retryTimerOn = false;
    writerAwaited = WriterWait::None;
    if (const std::unique_ptr<RunContext> run = takeKeptRun())
        forgetSilentLocation(*run);
    bool madeFileStands = false;
    {
        QMutexLocker lock(&fieldsMutex);
        state = StateStopped;
        if (!text.isNull())
            statusText = text;
        madeFileStands = ownFileKnown && (fileOwned == OwnFile::Made || fileMadeHere);
    }
    emitChanged(StatusChanged);
    if (madeFileStands) {
        // The file it made and kept through its wait goes as the run ends, looked at on the
        // run's thread: a look at a file may hang (a share that stopped answering), which
        // the GUI thread never waits for. The run ends there.
        if (QThread::isRunning())
            QThread::wait(); // a parked thread does nothing more: at most it is returning
        endsOnItsThread = true;
        QThread::start(QThread::InheritPriority);
        return;
    }
    endRun();
}

std::unique_ptr<DownloadFile::RunContext> DownloadFile::takeKeptRun() {
    QMutexLocker lock(&fieldsMutex);
    return std::move(keptRun);
}

void DownloadFile::grantPlace() {
    switch (parkedFor.load()) {
    case Park::Writer:
        // Its thread is over: the queue asked for the place only then.
        startDownload();
        break;
    case Park::Retry:
        resumeRun();
        break;
    case Park::None:
        break;
    }
}

void DownloadFile::fileFreed() {
    if (parkedFor != Park::Writer || QThread::isRunning())
        return;
    writerAwaited = WriterWait::None;
    showQueued();
}

QString DownloadFile::getName() const {
    QMutexLocker lock(&fieldsMutex);
    return name;
}

void DownloadFile::setName(const QString& value) {
    QMutexLocker lock(&fieldsMutex);
    name = value;
}

QString DownloadFile::getPath() const {
    QMutexLocker lock(&fieldsMutex);
    return path;
}

void DownloadFile::setPath(const QString& value) {
    // A file moved to another disk is another file: the download knows its file as the one
    // that stands at the new path now (a rename keeps it the same).
    const WriterLock::Identity moved = WriterLock::identityAt(value);
    QString before;
    {
        QMutexLocker lock(&fieldsMutex);
        before = path;
        path = value;
        ownFileId = moved;
        ownFileKnown = fileOwned != OwnFile::None && moved.known();
        leftKnown = false;
        fileMadeHere = false;
    }
    DownloadPaths::givenUp(before);
    DownloadPaths::given(value);
}

DownloadFile::OwnFile DownloadFile::ownFile() const {
    QMutexLocker lock(&fieldsMutex);
    return fileOwned;
}

void DownloadFile::setOwnFile(OwnFile value, const WriterLock::Identity& identity, qint64 length) {
    QMutexLocker lock(&fieldsMutex);
    forgetFile();
    if (value == OwnFile::None)
        return;
    fileOwned = value;
    ownFileId = identity;
    ownFileKnown = identity.known();
    ownFileLength = length;
}

void DownloadFile::setFileKeeper(FileKeeper keeper) {
    QMutexLocker lock(&fieldsMutex);
    fileKeeper = std::move(keeper);
}

QString DownloadFile::getDesc() const {
    QMutexLocker lock(&fieldsMutex);
    return desc;
}

QString DownloadFile::getTypeFile() const {
    QMutexLocker lock(&fieldsMutex);
    return typeFile;
}

QString DownloadFile::getSession() const {
    QMutexLocker lock(&fieldsMutex);
    return session;
}

void DownloadFile::setSession(const QString& value) {
    QMutexLocker lock(&fieldsMutex);
    session = value;
}

void DownloadFile::takeLocation(const QString& location) {
    QMutexLocker lock(&fieldsMutex);
    session = location;
    record = record.elsewhere();
}

QString DownloadFile::getStatusText() const {
    QMutexLocker lock(&fieldsMutex);
    return statusText;
}

void DownloadFile::setStatusText(const QString& value) {
    QMutexLocker lock(&fieldsMutex);
    statusText = value;
}

int DownloadFile::getState() const {
    QMutexLocker lock(&fieldsMutex);
    return state;
}

void DownloadFile::setState(int value) {
    QMutexLocker lock(&fieldsMutex);
    state = value;
}

QString DownloadFile::getUrl() const {
    QMutexLocker lock(&fieldsMutex);
    return url;
}

QString DownloadFile::getLink() const {
    return getUrl();
}

QString DownloadFile::getPassword() const {
    QMutexLocker lock(&fieldsMutex);
    return password;
}

void DownloadFile::setPassword(const QString& value) {
    QMutexLocker lock(&fieldsMutex);
    password = value;
}

bool DownloadFile::isFinished() const {
    QMutexLocker lock(&fieldsMutex);
    return finished;
}

void DownloadFile::setFinished(bool value) {
    QMutexLocker lock(&fieldsMutex);
    finished = value;
}

qint64 DownloadFile::getSize() const {
    QMutexLocker lock(&fieldsMutex);
    return size;
}

DownloadFile::Kept DownloadFile::kept() const {
    QMutexLocker lock(&fieldsMutex);
    Kept copy;
    copy.name = name;
    copy.path = path;
    copy.desc = desc;
    copy.url = url;
    copy.typeFile = typeFile;
    copy.session = session;
    copy.password = password;
    copy.record = record;
    copy.size = size;
    copy.progress = tracker.progress();
    copy.finished = finished;
    copy.ownFile = fileOwned;
    if (ownFileKnown)
        copy.ownId = ownFileId;
    copy.ownLength = ownFileLength;
    return copy;
}

ServerFile::Record DownloadFile::serverRecord() const {
    QMutexLocker lock(&fieldsMutex);
    return record;
}

void DownloadFile::setServerRecord(const ServerFile::Record& value) {
    QMutexLocker lock(&fieldsMutex);
    record = value;
}

void DownloadFile::keepRecord(const ServerFile::Record& value) {
    {
        QMutexLocker lock(&fieldsMutex);
        if (record == value)
            return;
        record = value;
    }
    emit historyChanged(this);
}

bool DownloadFile::bytesComing() {
    FileKeeper keeper;
    {
        QMutexLocker lock(&fieldsMutex);
        // Written once a byte goes in, and only then: an answer that brought none leaves a
        // file the download made empty, and bytes another program puts there its own.
        if (fileOwned == OwnFile::Written)
            return true;
        fileOwned = OwnFile::Written;
        keeper = fileKeeper;
    }
    // Also in the tab's rhythm: a list that does not hold the download yet does then.
    emit historyChanged(this);
    if (!keeper)
        return true;
    // A kill after the first byte finds the file the download's in the list.
    return historyfile::waitForWrite(
        [this, &keeper](std::function<void()> written) { keeper(this, std::move(written)); },
        retryMutex, retryWait, stopRequested);
}

double DownloadFile::progress() const {
    QMutexLocker lock(&fieldsMutex);
    return tracker.progress();
}

double DownloadFile::speed() const {
    QMutexLocker lock(&fieldsMutex);
    return tracker.speed();
}

QString DownloadFile::remainingText() const {
    QMutexLocker lock(&fieldsMutex);
    return tracker.remainingText();
}

void DownloadFile::setProgress(double fraction) {
    QMutexLocker lock(&fieldsMutex);
    if (fraction == -1.0) {
        tracker = TransferProgress(10);
        return;
    }
    // The job's size stands as the total until a run sets it, so that a restored job
    // shows the fraction it had, and the next save keeps it.
    tracker.setTotalSize(size);
    tracker.setStartOffset(static_cast<qint64>(fraction * double(size)));
}
