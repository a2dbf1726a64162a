// The worker thread of a download job: fetches the kept location into the local file
// with one libcurl handle, resuming a partial file, retrying after failures, asking for
// a new location when the old one expired, and honouring stop requests. A file is
// "Completed" only when an answer proved where it ends, and only with bytes of one
// version of the server's file.
#include "api/apiresult.h"
#include "core/timesource.h"
#include "download/appendedfile.h"
#include "download/downloadattempt.h"
#include "download/downloadfile.h"
#include "download/downloadruncontext.h"
#include "download/localfilename.h"
#include "download/serverfile.h"
#include "download/writerlock.h"
#include "platform/ownthreads.h"
#include "platform/settingskeys.h"
#include "platform/settingsstore.h"
#include "transfer/downloadlocation.h"
#include "transfer/speedpacer.h"
#include "transfer/transferenvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kAccountWaitStep{1000};
constexpr milliseconds kStallLimit{60000};
// Large receive buffers keep the per-callback cost low on fast links; with a speed
// limit the buffer never exceeds one second's worth, so the limit stays smooth.
constexpr long kReceiveBuffer = 512 * 1024;
constexpr long kSmallestReceiveBuffer = 1024; // libcurl's minimum
constexpr qint64 kLowDiskSpace = 102400;
// Names found free and then taken by another program before the download made its file.
constexpr int kFreeNameRounds = 100;

qint64 lengthOf(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? qint64(info.st_size) : 0;
}

// The open file `fd` opened again for reading: the writer holds it open for writing alone.
// Through its own descriptor where /proc shows it, else through its path when that still
// names the same file. -1 when neither can.
int openForReading(int fd, const QString& path) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    const int reader = ::open(self.constData(), O_RDONLY | O_CLOEXEC);
    if (reader >= 0)
        return reader;
    const int named = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat held {};
    struct stat found {};
    if (named >= 0 && ::fstat(fd, &held) == 0 && ::fstat(named, &found) == 0 &&
        held.st_dev == found.st_dev && held.st_ino == found.st_ino)
        return named;
    if (named >= 0)
        ::close(named);
    return -1;
}

// The bytes of `reader` from `from` up to `to`, all of them or false.
bool readStretch(int reader, qint64 from, qint64 to, QByteArray& bytes) {
    if (reader < 0)
        return false;
    bytes.resize(int(to - from));
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            ::pread(reader, bytes.data() + done, size_t(bytes.size() - done), off_t(from + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    return done == bytes.size();
}

// A descriptor closed when it goes out of scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

struct HeaderListFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListFree>;

} // namespace

struct DownloadFile::Judgement {
    ServerFile::Verdict verdict;
    QString text = QString(); // of a failure
    // Nothing answered at all: no connection, or none answered before the time-out.
    bool silent = false;
};

void DownloadFile::run() {
    // The end of the program waits for it, and leaves without its clean-up when it has
    // not returned in time.
    const platform::OwnThreadRun counted;
    if (endsOnItsThread.exchange(false)) {
        WriterLock none;
        removeMadeFile(none);
        return endRun();
    }
    // A run that waited without its thread goes on where it stood.
    std::unique_ptr<RunContext> run = takeKeptRun();
    Outcome begun = Outcome::Again;
    if (!run) {
        run = std::make_unique<RunContext>();
        begun = begin(*run);
    } else if (run->location.isEmpty()) {
        // Its last request for a location failed for the line: it asks again first.
        begun = locate(*run);
    }
    if (begun != Outcome::Again)
        return finish(begun, std::move(run));
    run->handle = TransferEnvironment::current().createHandle();
    if (!run->handle)
        return finish(failBeforeTransfer(tr("Không tạo được kết nối để tải tập tin.")),
                      std::move(run));
    if (!run->begun)
        accountWait();
    run->begun = true;
    configure(*run);
    const Outcome outcome = transfer(*run);
    finish(outcome, std::move(run));
}

DownloadFile::Outcome DownloadFile::begin(RunContext& run) {
    run.path = getPath();
    run.size = getSize();
    run.sizeKnown = !isZipDownload() && run.size > 0;
    run.server = ServerFile(run.sizeKnown ? run.size : -1, serverRecord());
    run.folder = QString(run.path).remove(QRegularExpression(QStringLiteral("[^/]+$")));
    if (!QDir(run.folder).exists())
        return failBeforeTransfer(tr("Thư mục không tồn tại."));
    if (!askForLocation)
        run.location = getSession().toLatin1();
    return locate(run);
}

DownloadFile::Outcome DownloadFile::locate(RunContext& run) {
    // The file is the run's before the service is asked anything: a download that waits
    // for another writer of it asks nothing meanwhile.
    const Outcome held = holdFile(run);
    if (held != Outcome::Again)
        return held;
    if (run.location.isEmpty()) {
        // A refused request has set the state.
        const Outcome asked = genLinkDownload(run);
        if (asked != Outcome::Again)
            return asked;
    }
    if (!isFetchableLocation(QString::fromLatin1(run.location)))
        return failBeforeTransfer(tr("Tạo link thất bại!"));
    return Outcome::Again;
}

DownloadFile::Outcome DownloadFile::failBeforeTransfer(const QString& text) {
    setStateAndText(StateFailed, text);
    emitChanged(StatusChanged);
    return Outcome::Failed;
}

DownloadFile::Outcome DownloadFile::holdFile(RunContext& run) {
    if (run.writer.mayWrite() && run.writer.stillAtPath())
        return Outcome::Again;
    // A file that went from the path meanwhile (deleted by hand) is let go of first.
    run.writer = WriterLock();
    run.writer = WriterLock::forWriting(run.path, writerName());
    switch (run.writer.state()) {
    case WriterLock::State::Held:
    case WriterLock::State::Unguarded:
        if (!takesAsItsOwn(run.writer))
            return takeFreeName(run);
        // Nothing stood there (the file went, or never was): no bytes of it are on disk.
        if (run.writer.made())
            startsEmpty(run);
        return Outcome::Again;
    case WriterLock::State::Busy:
        // Another download of this program is waited for, as is whoever holds a file the
        // download has: it is looked at once it is free. Another program's file is its own.
        if (!run.writer.heldBy().isEmpty() || ownFile() != OwnFile::None)
            return waitForWriter(run.writer.heldBy());
        return takeFreeName(run);
    case WriterLock::State::Link:
        // Whatever it leads to (or nowhere) is not the download's: nothing is made through it.
        return takeFreeName(run);
    case WriterLock::State::NotAFile:
        // Not ours to remove: whatever stands there is the user's. A file that can't be
        // opened stops the run, as any other.
        return cannotOpen(tr("Đường dẫn tải về là thư mục hoặc tập tin đặc biệt, không phải "
                             "tập tin thường. Vui lòng chọn đường dẫn khác để tải."));
    case WriterLock::State::NoFile:
        break;
    }
    // A file that can't be written (read-only) is another program's, unless the download
    // wrote it: one made read-only once whole needs no writer.
    if (DownloadPaths::standsAt(run.path) &&
        (ownFile() != OwnFile::Written || !mayBeOwn(WriterLock::identityAt(run.path))))
        return takeFreeName(run);
    if (run.requests == 0 && run.server.wholeOnDisk(QFileInfo(run.path).size()))
        return Outcome::Completed;
    return openFailure();
}

namespace {

// What the server's file holds stays known; what the bytes on disk were does not: a file the
// run has just made holds none.
ServerFile::Record forEmptyFile(ServerFile::Record record) {
    record.version.clear();
    record.unfinished = false;
    record.wholeNeeded = false;
    record.stretch = 0;
    return record;
}

} // namespace

bool DownloadFile::takesAsItsOwn(const WriterLock& writer) {
    const WriterLock::Identity found = writer.identity();
    const qint64 length = lengthOf(writer.descriptor());
    bool changed = false;
    {
        QMutexLocker lock(&fieldsMutex);
        if (writer.made()) {
            // Nothing stood there: the file is the download's, whatever it had before.
            changed = fileOwned != OwnFile::Made;
            fileOwned = OwnFile::Made;
            fileMadeHere = true;
        } else {
            // Another file than the one it made or wrote (a file saved over the name, or at
            // its inode number once it went), or not as the run left it.
            const bool same = !ownFileKnown || ownFileId == found;
            bool own = fileOwned != OwnFile::None && same;
            if (fileOwned == OwnFile::Made)
                // Bytes in the file it made are not the download's: it wrote none.
                own = own && length == 0;
            else if (leftKnown)
                // Left by a run of this program: nobody wrote into it since (a program that
                // writes a file cuts it first, as cp and curl -o do, or appends to it).
                own = own && length == ownFileLength;
            else if (ownFileLength >= 0)
                // As the list knew it, where its bytes may have gone on after the list's
                // last save: a file cut shorter is another's.
                own = own && length >= ownFileLength;
            if (!own)
                return false;
            if (!(ownFileKnown && ownFileId == found))
                fileMadeHere = false;
            changed = !ownFileKnown || ownFileId.text() != found.text();
        }
        ownFileId = found;
        ownFileKnown = true;
        ownFileLength = length;
        leftKnown = true;
    }
    // Saved at once: a start after a crash finds the file the download's.
    if (changed)
        emit historyChanged(this);
    return true;
}

bool DownloadFile::asLeft(const WriterLock& writer) const {
    const qint64 length = lengthOf(writer.descriptor());
    QMutexLocker lock(&fieldsMutex);
    return !leftKnown || length == ownFileLength;
}

void DownloadFile::noteLeft(const WriterLock& writer) {
    const qint64 length = lengthOf(writer.descriptor());
    QMutexLocker lock(&fieldsMutex);
    if (fileOwned == OwnFile::None)
        return;
    ownFileLength = length;
    leftKnown = true;
}

DownloadFile::Outcome DownloadFile::takeFreeName(RunContext& run) {
    run.writer = WriterLock();
    const QString from = run.path;
    const QString folder = QFileInfo(from).path() + QLatin1Char('/');
    const QString standing = QFileInfo(from).fileName();
    const auto taken = [&folder](const QString& candidate) {
        return DownloadPaths::givenToAny(folder + candidate) ||
               DownloadPaths::standsAt(folder + candidate);
    };
    // A name found free may be taken by another program before the file is made: the next.
    for (int round = 0; round < kFreeNameRounds; ++round) {
        const QString name = freeFileName(standing, taken);
        run.writer = WriterLock::forNewFile(folder + name, writerName(name));
        if (!run.writer.mayWrite()) {
            if (DownloadPaths::standsAt(folder + name))
                continue;
            return openFailure();
        }
        run.path = folder + name;
        const WriterLock::Identity made = run.writer.identity();
        setPath(run.path);
        bool lostBytes = false;
        {
            QMutexLocker lock(&fieldsMutex);
            lostBytes = fileOwned == OwnFile::Written;
            this->name = name;
            fileOwned = OwnFile::Made;
            ownFileId = made;
            ownFileKnown = true;
            ownFileLength = 0;
            leftKnown = true;
            fileMadeHere = true;
        }
        // What the download wrote is gone with the file it lost.
        if (lostBytes)
            tellFileLost(run);
        startsEmpty(run);
        emit renamed(this, from);
        emit historyChanged(this);
        return Outcome::Again;
    }
    return openFailure();
}

bool DownloadFile::mayBeOwn(const WriterLock::Identity& found) const {
    QMutexLocker lock(&fieldsMutex);
    return !ownFileKnown || ownFileId == found;
}

void DownloadFile::forgetFile() {
    fileOwned = OwnFile::None;
    ownFileId = WriterLock::Identity();
    ownFileKnown = false;
    ownFileLength = -1;
    leftKnown = false;
    fileMadeHere = false;
}

DownloadFile::Outcome DownloadFile::fileTaken(RunContext& run) {
    {
        QMutexLocker lock(&fieldsMutex);
        forgetFile();
    }
    run.writer = WriterLock();
    if (stopRequested) {
        emit historyChanged(this);
        setStatusText(tr("Dừng"));
        return Outcome::Stopped;
    }
    // Made again where nothing stands (the file was deleted), else under a free name.
    const Outcome held = holdFile(run);
    if (held == Outcome::Again)
        tellFileLost(run);
    return held;
}

void DownloadFile::startsEmpty(RunContext& run) {
    run.server = ServerFile(run.sizeKnown ? run.size : -1, forEmptyFile(run.server.record()));
    keepRecord(run.server.record());
}

void DownloadFile::tellFileLost(RunContext& run) {
    // Shown while the download starts again, instead of its usual text.
    run.notice = tr("Tập tin đang tải đã bị một chương trình khác thay đổi hoặc xóa; đang tải "
                    "lại vào %1.")
                     .arg(QFileInfo(run.path).fileName());
}

void DownloadFile::removeMadeFile(WriterLock& writer) {
    QString at;
    WriterLock::Identity made;
    {
        QMutexLocker lock(&fieldsMutex);
        // Also one an answer was taken into that brought no byte (it is still empty).
        if (!ownFileKnown || (fileOwned != OwnFile::Made && !fileMadeHere))
            return;
        at = path;
        made = ownFileId;
    }
    WriterLock own = writer.mayWrite() && writer.identity() == made ? std::move(writer)
                                                                    : WriterLock::ofExisting(at);
    // Without a lock that guards it the file stays, and stays the download's: another writer
    // may be about to write into it.
    if (own.state() == WriterLock::State::Unguarded)
        return;
    const bool same = own.identity() == made;
    const bool removed = same && own.removeIfEmpty();
    {
        QMutexLocker lock(&fieldsMutex);
        if (!ownFileKnown || ownFileId != made)
            return;
        // Bytes it wrote there stay its own. Else gone, replaced, written by another
        // program, or held by one: not the download's now.
        if (fileOwned == OwnFile::Written && same && !removed)
            return;
        forgetFile();
    }
    emit historyChanged(this);
}

QString DownloadFile::writerName(const QString& fileName) const {
    QMutexLocker lock(&fieldsMutex);
    const QString shown = fileName.isEmpty() ? name : fileName;
    return url.isEmpty() ? shown : QStringLiteral("%1, %2").arg(shown, url);
}

DownloadFile::Outcome DownloadFile::waitForWriter(const QString& holder) {
    if (stopRequested) {
        setStatusText(tr("Dừng"));
        return Outcome::Stopped;
    }
    // Another writer is no failure: the wait spends none of the run's attempts, and lasts
    // as long as the file is held. It costs no thread, no open file and no place: the run
    // parks, and its queue starts it again once the file is found free.
    writerAwaited = holder.isEmpty() ? WriterWait::OtherProgram : WriterWait::OtherDownload;
    const QString text =
        holder.isEmpty()
            ? tr("Tập tin đang được một chương trình khác ghi. Đang chờ chương trình đó ghi "
                 "xong.")
            : tr("Tập tin đang được một tải xuống khác trong danh sách (%1) ghi. Đang chờ tải "
                 "xuống đó xong.")
                  .arg(holder);
    if (getState() != StateWaiting || getStatusText() != text) {
        setStateAndText(StateWaiting, text);
        emitChanged(StatusChanged);
    }
    return Outcome::Parked;
}

DownloadFile::WriterWait DownloadFile::writerWait() const {
    return writerAwaited;
}

void DownloadFile::accountWait() {
    int level = 0;
    {
        QMutexLocker lock(&fieldsMutex);
        level = accountLevel;
    }
    if (level > 2)
        return;
    // Ordinary accounts wait before every transfer; the wait is not cut short by a stop.
    const auto step =
        TimeSource::current().duration(TimeSource::Wait::AccountWait, kAccountWaitStep);
    setStateAndText(StateWaiting, tr("Chờ... "));
    QThread::msleep(static_cast<unsigned long>(step.count()));
    QThread::msleep(static_cast<unsigned long>(step.count()));
    setStateAndText(StateWaiting, tr("Chờ %1 s").arg(1));
    emitChanged(StatusChanged);
    QThread::msleep(static_cast<unsigned long>(step.count()));
    setStateAndText(StateWaiting, tr("Chờ %1 s").arg(0));
    emitChanged(StatusChanged);
    QThread::msleep(static_cast<unsigned long>(step.count()));
}

void DownloadFile::configure(RunContext& run) {
    CURL* handle = run.handle;
    curl_easy_setopt(handle, CURLOPT_URL, run.location.constData());
    const SettingsStore settings;
    const double limit = settings.boolean(SettingsKeys::UseDownloadLimit)
                             ? settings.value(SettingsKeys::DownloadLimit).toDouble() * 1024.0
                             : 0.0;
    long buffer = kReceiveBuffer;
    // A limit of 0 or less means no limit. Read again as a run that waited goes on: the one it
    // had may be off since.
    run.limit = 0;
    if (limit >= 1.0) {
        // Paced by the write callback: libcurl's own limit overshoots by a few percent.
        run.limit = limit;
        buffer = static_cast<long>(std::clamp<curl_off_t>(static_cast<curl_off_t>(limit),
                                                          kSmallestReceiveBuffer, kReceiveBuffer));
    }
    curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, buffer);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &DownloadFile::progressCallback);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &DownloadFile::writeCallback);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &DownloadFile::parseHeader);
    // A proxy's tunnel answer is not the server's status line.
    curl_easy_setopt(handle, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // A stalled server ends the attempt as an ordinary, retried failure.
    const auto stall = TimeSource::current().duration(TimeSource::Wait::StallLimit, kStallLimit);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME,
                     std::max<long>(1, static_cast<long>((stall.count() + 999) / 1000)));
    QMutexLocker lock(&fieldsMutex);
    tracker.setTotalSize(run.size);
}

DownloadFile::Outcome DownloadFile::transfer(RunContext& run) {
    Outcome outcome = Outcome::Again;
    while (outcome == Outcome::Again)
        outcome = stopRequested ? Outcome::Stopped : attempt(run);
    return outcome;
}

DownloadFile::Outcome DownloadFile::attempt(RunContext& run) {
    // What the file holds, and so where this attempt goes on from, is read only under its
    // lock, which no other writer can take until the run ends.
    const Outcome held = holdFile(run);
    if (held != Outcome::Again)
        return held;
    const WriterLock& writer = run.writer;
    // Held between attempts too: one that another program wrote into meanwhile (it takes no
    // lock) is that program's now.
    if (!asLeft(writer))
        return fileTaken(run);
    const qint64 length = lengthOf(writer.descriptor());
    // A file already whole on disk needs no request; once the run has asked, only an
    // answer completes it (a cut one may have brought every byte, but it said no end).
    if (run.requests == 0 && run.server.wholeOnDisk(length))
        return Outcome::Completed;
    if (run.sizeKnown && length > run.size) {
        // Not ours to cut: the file may be the user's.
        setStateAndText(StateFailed, tr("Tập tin trên máy lớn hơn tập tin cần tải. Vui lòng chọn "
                                        "đường dẫn khác để tải."));
        emitChanged(StatusChanged);
        return Outcome::Failed;
    }
    // Through a descriptor of its own: closing it reports the last write's failure, and
    // leaves the lock with the run. Like every descriptor of ours, it closes on exec.
    AppendedFile file;
    if (!file.open(writer.descriptor(), length))
        return openFailure();

    // The bytes on disk are read for what an answer brings of them again: a resume's
    // stretch, and whatever a whole answer passes. Bytes that can't be read can't be
    // proven: they are asked for whole, and such an answer replaces them.
    const Descriptor reader{length > 0 ? openForReading(writer.descriptor(), run.path) : -1};
    DownloadAttempt at;
    at.job = this;
    at.server = &run.server;
    at.file = &file;
    at.disk = reader.fd;
    at.offset = length;
    // Bytes on disk that can't be continued are asked for whole, at whichever location,
    // until a whole answer starts the file afresh.
    at.ranged = length > 0 && !run.server.asksWhole();
    at.pacer = SpeedPacer(run.limit);
    if (at.ranged) {
        // The last of the bytes on disk are asked for again: what comes of them must be what
        // is there before anything is appended.
        at.from = run.server.resumeFrom(length);
        at.ranged = readStretch(reader.fd, at.from, length, at.stretch);
        if (!at.ranged) {
            at.from = 0;
            at.stretch.clear();
        }
    }
    // An explicit range rather than libcurl's resume, so that a server answering with the
    // whole file is written afresh instead of being refused. It names the strong version the
    // bytes on disk came from: a server whose file changed since sends the new one whole.
    run.range = at.ranged ? QByteArray::number(at.from) + '-' : QByteArray();
    curl_easy_setopt(run.handle, CURLOPT_RANGE, at.ranged ? run.range.constData() : nullptr);
    const QByteArray ifRange = at.ranged ? run.server.ifRange() : QByteArray();
    const HeaderList headers(
        ifRange.isEmpty()
            ? nullptr
            : curl_slist_append(nullptr, (QByteArray("If-Range: ") + ifRange).constData()));
    curl_easy_setopt(run.handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(run.handle, CURLOPT_HEADERDATA, &at);
    curl_easy_setopt(run.handle, CURLOPT_WRITEDATA, &at);
    curl_easy_setopt(run.handle, CURLOPT_XFERINFODATA, &at);
    at.transferring = run.notice.isEmpty() ? tr("Downloading") : run.notice;
    setStateAndText(StateRunning, at.transferring);
    emitChanged(StatusChanged);
    {
        QMutexLocker lock(&fieldsMutex);
        tracker.start(length);
    }
    ++run.requests;
    CURLcode result = curl_easy_perform(run.handle);
    curl_easy_setopt(run.handle, CURLOPT_HTTPHEADER, nullptr);
    if (!file.close() && !file.intruded() && result == CURLE_OK) {
        at.writeFailed = true;
        result = CURLE_WRITE_ERROR;
    }
    qint64 local = lengthOf(writer.descriptor());
    // Whatever the answer proved, the file at the path must hold exactly what the run wrote:
    // one another program wrote into, replaced or deleted meanwhile is not the download's.
    if (at.intruded || file.intruded() || !writer.stillAtPath() || local != file.length())
        return fileTaken(run);
    if (at.stopped || result == CURLE_ABORTED_BY_CALLBACK) {
        noteLeft(writer);
        showBytesOnDisk(local);
        setStatusText(tr("Dừng"));
        return Outcome::Stopped;
    }
    Judgement judgement = judge(run, at, result, local);
    // An answer proven to be of another file keeps none of its bytes: a later start must
    // not find them standing for the file.
    if (judgement.verdict == ServerFile::Verdict::Changed && at.kept > 0 &&
        ::ftruncate(writer.descriptor(), at.offset) == 0)
        local = at.offset;
    // A whole answer that ended within the bytes on disk, as they are, proved its file ends
    // there: what stood past it is another file's.
    if (judgement.verdict == ServerFile::Verdict::Completed && local > at.reached()) {
        if (::ftruncate(writer.descriptor(), at.reached()) == 0)
            local = at.reached();
        else
            judgement = {ServerFile::Verdict::Retry, writeFailure(run)};
    }
    noteLeft(writer);
    showBytesOnDisk(local);
    return act(run, judgement);
}

DownloadFile::Outcome DownloadFile::openFailure() {
    return cannotOpen(tr("Error opening local file"));
}

DownloadFile::Outcome DownloadFile::cannotOpen(const QString& text) {
    // Failed, then stopped with the text: no retry opens it.
    setStateAndText(StateFailed, text);
    emitChanged(StatusChanged);
    return Outcome::Stopped;
}

void DownloadFile::showBytesOnDisk(qint64 local) {
    // Between attempts, and after a stop, the row and the history show what the file
    // holds; a job that moves nothing shows no speed or time left.
    bool moving = false;
    {
        QMutexLocker lock(&fieldsMutex);
        moving = tracker.isActive();
        tracker.start(local);
        tracker.stop();
    }
    if (moving)
        emitChanged(SpeedChanged);
    emitChanged(ProgressChanged);
    if (moving)
        emitChanged(RemainingChanged);
}

DownloadFile::Judgement DownloadFile::judge(RunContext& run, const DownloadAttempt& at,
                                            CURLcode result, qint64 local) {
    using Verdict = ServerFile::Verdict;
    using Failure = ServerFile::Failure;
    ServerFile::Ending ending;
    ending.clean = result == CURLE_OK;
    ending.overran = at.overran;
    ending.ranged = at.ranged;
    ending.differed = at.differed;
    ending.otherBytes = at.otherBytes;
    ending.took = at.took;
    ending.wrote = at.kept > 0;
    ending.compared = at.compared;
    ending.local = local;
    ending.reached = at.reached();
    // Every attempt is judged, so that what the run knows follows each of them.
    const ServerFile::Judgement judgement = run.server.judge(at.answer, at.admission, ending);
    keepRecord(run.server.record());
    if (at.writeFailed)
        return {Verdict::Retry, writeFailure(run)};
    if (at.answer.kind() == ServerAnswer::Kind::None)
        return {Verdict::Retry, transferFailure(run, result),
                brisko::nothing_answered(result, at.answer.status)};
    run.answered = true;
    run.silence.answered();
    switch (judgement.failure) {
    case Failure::None:
        return {judgement.verdict};
    case Failure::Cut:
        // A clean end short of the file's, or libcurl's own word for the cut.
        if (result == CURLE_OK || result == CURLE_PARTIAL_FILE)
            break;
        return {judgement.verdict, transferFailure(run, result)};
    case Failure::Misplaced:
        break;
    case Failure::Unavailable:
        return {judgement.verdict, tr("Service is not available")};
    case Failure::Malformed:
        return {judgement.verdict,
                QString::fromLatin1(curl_easy_strerror(CURLE_WEIRD_SERVER_REPLY))};
    case Failure::TooMuch:
        return {judgement.verdict, tr("Máy chủ gửi nhiều dữ liệu hơn kích thước tập tin.")};
    }
    return {judgement.verdict, tr("Partial file downloaded")};
}

QString DownloadFile::transferFailure(RunContext& run, CURLcode result) {
    if (result == CURLE_WRITE_ERROR)
        return writeFailure(run);
    if (result == CURLE_PARTIAL_FILE)
        return tr("Partial file downloaded");
    return connectionFailure(result);
}

QString DownloadFile::connectionFailure(CURLcode result) {
    if (result >= CURLE_COULDNT_RESOLVE_PROXY && result <= CURLE_COULDNT_CONNECT)
        return tr("Lỗi kết nối máy chủ. Vui lòng kiểm tra lại kết nối mạng.");
    return QString::fromLatin1(curl_easy_strerror(result));
}

QString DownloadFile::lineFailure(const brisko::reply_seen& seen) {
    // As the run shows the same failure of its own transfer: a row says the same thing of
    // the same line whichever request met it, in the user's language.
    if (seen.transfer_result != CURLE_OK)
        return connectionFailure(static_cast<CURLcode>(seen.transfer_result));
    return tr("Service is not available");
}

QString DownloadFile::writeFailure(RunContext& run) {
    qint64 total = 0;
    qint64 freeBytes = 0;
    const bool full = TransferEnvironment::current().diskSpace(run.folder, total, freeBytes) &&
                      freeBytes < kLowDiskSpace;
    return full ? tr("Không đủ dung lượng trống để lưu trữ tập tin")
                : tr("Lỗi ghi dữ liệu xuống file.");
}

DownloadFile::Outcome DownloadFile::act(RunContext& run, const Judgement& judgement) {
    switch (judgement.verdict) {
    case ServerFile::Verdict::Completed:
        return Outcome::Completed;
    case ServerFile::Verdict::Changed:
        setStateAndText(StateFailed,
                        tr("Tập tin trên máy chủ đã thay đổi. Vui lòng tải lại tập tin."));
        emitChanged(StatusChanged);
        return Outcome::Failed;
    case ServerFile::Verdict::Redirected:
        // No retry at the same place mends it; the next start asks for a new location.
        setSession(QString());
        emit historyChanged(this);
        setStateAndText(StateFailed, tr("Máy chủ tải xuống chuyển sang địa chỉ khác. Vui lòng "
                                        "thử lại sau."));
        emitChanged(StatusChanged);
        return Outcome::Failed;
    case ServerFile::Verdict::NewLocation:
        return newLocation(run);
    case ServerFile::Verdict::AskWhole: // the judge keeps that, also for a later run
    case ServerFile::Verdict::AskAgain:
        // Nothing failed: no wait, and nothing to show but the next request.
        return Outcome::Again;
    case ServerFile::Verdict::Retry:
        break;
    }
    return judgement.silent ? serverSilent(run, judgement.text) : failureWait(run, judgement.text);
}

DownloadFile::Outcome DownloadFile::failureWait(RunContext& run, const QString& text) {
    ++run.failures;
    run.waitMs = run.retryMs;
    run.retryMs += RunContext::kRetryWaitStepMs;
    return waitToRetry(text);
}

DownloadFile::Outcome DownloadFile::lineWait(RunContext& run, const QString& text) {
    std::chrono::milliseconds wait{0};
    // Silent for longer than the line's bound: a failure as any other.
    if (!run.silence.next(std::chrono::milliseconds(run.retryMs), wait))
        return failureWait(run, text);
    run.waitMs = int(wait.count());
    return waitToRetry(text);
}

DownloadFile::Outcome DownloadFile::waitToRetry(const QString& text) {
    setStateAndText(StateFailed, text);
    emitChanged(StatusChanged);
    if (stopRequested) {
        setStatusText(tr("Dừng"));
        return Outcome::Stopped;
    }
    // The wait holds nothing: the run parks, and the queue may start another job while
    // this one waits to retry. It transfers again only with a place, which it takes before
    // any queued job. The wait after the last attempt is made too, and ends the run.
    return Outcome::RetryLater;
}

DownloadFile::Outcome DownloadFile::serverSilent(RunContext& run, const QString& text) {
    // The line may be down, or only the location's server. The service tells which: asked
    // for a new location at once, it answers nothing either while the line is down (the run
    // then waits for the line and asks again first), and hands one out while the line is up.
    // The silent server then cost an attempt, and the next goes to the new location. A run
    // stopped meanwhile asks nothing.
    if (stopRequested)
        return failureWait(run, text);
    setSession(QString());
    run.location.clear();
    const Outcome asked = genLinkDownload(run);
    if (asked != Outcome::Again)
        return asked;
    return failureWait(run, text);
}

DownloadFile::Outcome DownloadFile::newLocation(RunContext& run) {
    setSession(QString());
    run.location.clear();
    // A refused request has set the state and sent its signals already; one that failed for
    // the line waits to retry, and asks again first.
    const Outcome asked = genLinkDownload(run);
    if (asked != Outcome::Again)
        return asked;
    curl_easy_setopt(run.handle, CURLOPT_URL, run.location.constData());
    run.retryMs += RunContext::kRetryWaitStepMs;
    return run.retryMs < RunContext::kLastRetryWaitMs ? Outcome::Again : Outcome::Stopped;
}

void DownloadFile::finish(Outcome outcome, std::unique_ptr<RunContext> run) {
    switch (outcome) {
    case Outcome::Completed: {
        {
            QMutexLocker lock(&fieldsMutex);
            tracker.stop();
            finished = true;
            state = StateIdle;
            statusText = tr("Completed");
            // What was known served the partial file; a download made again starts over.
            record = ServerFile::Record();
        }
        emitChanged(StatusChanged);
        emitChanged(DownloadDone);
        break;
    }
    case Outcome::Stopped:
        forgetSilentLocation(*run);
        setState(StateStopped);
        emitChanged(StatusChanged);
        break;
    case Outcome::Again: // never the end of a run
    case Outcome::Failed:
    case Outcome::Ended:
    case Outcome::Parked:
    case Outcome::RetryLater:
        break;
    }
    curl_easy_cleanup(run->handle);
    run->handle = nullptr;
    // A run that wrote nothing leaves nothing where nothing stood: the file the download
    // made goes at the run's end (a refused location, a password asked for, a stop before
    // the first byte, every attempt failed). While the run waits, it stays, closed, so
    // that the name stays the download's.
    const bool waits = outcome == Outcome::Parked || outcome == Outcome::RetryLater;
    if (outcome != Outcome::Completed && !waits)
        removeMadeFile(run->writer);
    // Let go of before the place goes back: a download of the same file that the queue
    // starts then finds it free.
    run->writer = WriterLock();
    switch (outcome) {
    case Outcome::Parked:
        // A run that waits in the middle goes on with what it spent (attempts too, those
        // whose location request failed for the line); one that waited before its first
        // step starts afresh.
        if (run->begun || run->failures > 0)
            keepRun(std::move(run));
        park();
        break;
    case Outcome::RetryLater: {
        const std::chrono::milliseconds wait(run->waitMs);
        const bool last = run->retryMs >= RunContext::kLastRetryWaitMs;
        keepRun(std::move(run));
        parkToRetry(wait, last);
        break;
    }
    default:
        endRun();
        break;
    }
}

void DownloadFile::keepRun(std::unique_ptr<RunContext> run) {
    QMutexLocker lock(&fieldsMutex);
    keptRun = std::move(run);
}

void DownloadFile::forgetSilentLocation(const RunContext& run) {
    if (run.failures > 0 && !run.answered)
        setSession(QString());
}

bool DownloadFile::waitUnlessStopped(std::chrono::nanoseconds duration) {
    const QDeadlineTimer deadline(duration);
    // The flag is read under the wait's mutex, so a stop is never missed.
    QMutexLocker lock(&retryMutex);
    while (!stopRequested && !deadline.hasExpired())
        retryWait.wait(&retryMutex, deadline);
    return !stopRequested;
}

void DownloadFile::pause(std::chrono::nanoseconds duration) {
    // A stop ends the pause at once; the next progress callback then ends the transfer.
    if (duration.count() > 0)
        waitUnlessStopped(duration);
}

void DownloadFile::restartProgress() {
    QMutexLocker lock(&fieldsMutex);
    tracker.start(0);
}

void DownloadFile::showComparing(bool comparing, const QString& transferring) {
    setStateAndText(StateRunning, comparing ? tr("Đang kiểm tra phần đã tải") : transferring);
    emitChanged(StatusChanged);
}

int DownloadFile::onProgress(double dltotal, double dlnow) {
    Q_UNUSED(dltotal);
    if (stopRequested) {
        {
            QMutexLocker lock(&fieldsMutex);
            tracker.stop();
        }
        emitChanged(SpeedChanged);
        emitChanged(RemainingChanged);
        return 1;
    }
    bool refresh = false;
    {
        QMutexLocker lock(&fieldsMutex);
        tracker.update(static_cast<qint64>(dlnow));
        refresh = tracker.secondsSinceMark() != 0;
        if (refresh)
            tracker.markTime();
    }
    // At most one refresh a second.
    if (refresh) {
        emitChanged(SpeedChanged);
        emitChanged(ProgressChanged);
        emitChanged(RemainingChanged);
    }
    return 0;
}

int DownloadFile::progressCallback(void* clientp, curl_off_t dltotal, curl_off_t dlnow, curl_off_t,
                                   curl_off_t) {
    // Progress counts the answer's bytes: the stretch a resume asked for again is no part of
    // them.
    const auto* at = static_cast<const DownloadAttempt*>(clientp);
    return at->job->onProgress(double(dltotal), double(at->fresh(qint64(dlnow))));
}

size_t DownloadFile::parseHeader(char* line, size_t size, size_t count, void* userdata) {
    auto* at = static_cast<DownloadAttempt*>(userdata);
    const size_t bytes = size * count;
    const QByteArray text = QByteArray::fromRawData(line, static_cast<int>(bytes));
    if (text.startsWith("HTTP/")) {
        const QList<QByteArray> parts = text.split(' ');
        at->answer.start(parts.size() > 1 ? parts.at(1).trimmed().toLong() : 0);
        // An error page never reaches the file. A 416 is read to its headers' end: its
        // Content-Range may prove the file complete.
        if (at->answer.status > 399 && at->answer.status != 416)
            return 0;
        return bytes;
    }
    if (text.trimmed().isEmpty()) {
        // An interim answer (1xx) is followed by the real one; trailers come after the body.
        if (at->answer.status >= 200 && !at->decided && !at->decide())
            return 0;
        return bytes;
    }
    // Judged once the headers are in: a Transfer-Encoding after a Content-Length still
    // frames the body.
    at->answer.readHeader(text, at->offset);
    return bytes;
}

size_t DownloadFile::writeCallback(char* buffer, size_t size, size_t count, void* userdata) {
    auto* at = static_cast<DownloadAttempt*>(userdata);
    const size_t bytes = size * count;
    if (at->job->stopRequested) {
        at->stopped = true;
        return 0;
    }
    if (!at->decided && !at->decide())
        return 0;
    const size_t taken = at->consume(buffer, bytes);
    if (taken != bytes)
        return taken;
    // Every byte that came is paced once, the stretch's too: they all crossed the line.
    const std::chrono::nanoseconds wait = at->pacer.account(bytes);
    if (wait.count() > 0) {
        // libcurl goes on reading while the socket has data, without calling the
        // progress callback: a paced transfer reports its progress from here.
        if (at->job->onProgress(0, double(at->fresh(at->received))) != 0) {
            at->stopped = true;
            return 0;
        }
        at->job->pause(wait);
    }
    return taken;
}
