// The start of a download job: volume checks, the request for a direct location (made on
// the job's thread), and the stop request.
#include "api/apiresult.h"
#include "core/globals.h"
#include "core/locationrequest.h"
#include "core/ruridudi.h"
#include "download/downloadfile.h"
#include "download/downloadruncontext.h"
#include "transfer/downloadlocation.h"
#include "transfer/transferenvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>

namespace {

// The largest file a FAT volume takes, as the program has always counted it.
constexpr qint64 kFatLimit = 4294966272LL;
constexpr int kCodePassword = 123;

} // namespace

QString DownloadFile::folderOfPath() const {
    const QString full = getPath();
    const int separator = full.lastIndexOf(QRegularExpression(QStringLiteral("[/\\\\]")));
    return separator < 0 ? full : full.left(separator);
}

bool DownloadFile::passesVolumeChecks() {
    TransferEnvironment& environment = TransferEnvironment::current();
    const QString folder = folderOfPath();
    const qint64 total = getSize();
    const QString fileSystem =
        QString::fromStdString(environment.fileSystemName(QFile::encodeName(folder).toStdString()));
    if (fileSystem.startsWith(QLatin1String("FAT")) && total > kFatLimit) {
        setStateAndText(StateFailed, tr("Phân vùng FAT32 không thể chứa tập tin lớn hơn 4GB. Vui "
                                        "lòng chọn đường dẫn khác để tải."));
        emitChanged(StatusChanged);
        endRun();
        return false;
    }
    qint64 volumeTotal = 0;
    qint64 freeBytes = 0;
    if (environment.diskSpace(folder, volumeTotal, freeBytes)) {
        // Only the bytes still missing need room: those of the download's own file. Another
        // file at the path stays, and the download takes a free name beside it.
        const QFileInfo existing(getPath());
        const qint64 present =
            ownFile() == OwnFile::Written && existing.exists() ? existing.size() : 0;
        // A size from a reply or a history file may be any number: no overflow.
        const qint64 needed = total > present ? total - present : 0;
        if (freeBytes < needed) {
            setStateAndText(StateFailed, tr("Không đủ dung lượng trống để lưu trữ tập tin"));
            emitChanged(StatusChanged);
            endRun();
            return false;
        }
    }
    return true;
}

void DownloadFile::copyCredentials() {
    // Copied now, on the GUI thread: the account record may be released at logout
    // while the transfer runs.
    QMutexLocker lock(&fieldsMutex);
    credentials = ReLoginCredentials::ofCurrentUser();
    accountLevel = currentUser ? currentUser->getLevel() : 0;
}

void DownloadFile::startDownload() {
    // A run parked for another writer goes on as a start of its own, with what it had spent
    // and learnt when it parked in the middle of the run; any other start is a fresh run.
    const bool goesOn = parkedFor.exchange(Park::None) == Park::Writer;
    writerAwaited = WriterWait::None;
    if (!goesOn)
        takeKeptRun(); // what an earlier run left goes
    if (!passesVolumeChecks()) {
        takeKeptRun(); // the run ended there
        return;
    }
    stopRequested = false;
    setStateAndText(StateRunning, tr("Starting"));
    emitChanged(StatusChanged);
    copyCredentials();

    const QString kept = getSession().trimmed();
    // A kept location that can't be fetched (a hand-edited history, say) is replaced.
    // The request for a new one is the run's first step, so the GUI thread never waits
    // on the service; the job shows "Starting" meanwhile.
    askForLocation = kept.isEmpty() || !isFetchableLocation(kept);
    QThread::start(QThread::InheritPriority);
}

bool DownloadFile::isZipDownload() const {
    QMutexLocker lock(&fieldsMutex);
    return zipFlag == QLatin1String("true") || typeFile == QLatin1String("0");
}

DownloadFile::Outcome DownloadFile::genLinkDownload(RunContext& run) {
    const bool zip = isZipDownload();
    QString shareLink, filePassword;
    ReLoginCredentials account;
    {
        QMutexLocker lock(&fieldsMutex);
        shareLink = url;
        filePassword = password;
        account = credentials;
    }
    const LocationAnswer answer = requestDownloadLocation(shareLink, filePassword, zip, account);
    // The line may answer a moment later: a failed attempt, or, while nothing answers at all,
    // a wait for the line that spends none. Whatever the service itself answers (its JSON,
    // whatever its code or status) ends the row.
    if (brisko::failed_for_the_line(answer.seen)) {
        const QString text = lineFailure(answer.seen);
        if (brisko::nothing_answered(answer.seen))
            return lineWait(run, text);
        run.silence.answered();
        return failureWait(run, text);
    }
    run.silence.answered();
    if (answer.code != brisko::kCodeSuccess) {
        linkRefused(answer.code, answer.message);
        return Outcome::Ended;
    }
    // Success without a location is refused there.
    if (!startThreadOn(answer.location))
        return Outcome::Ended;
    run.location = answer.location.toLatin1();
    // Another location is another resource: its first answer is judged by the lengths
    // known, and names its own version, as the job's record now says.
    run.server.movedTo();
    return Outcome::Again;
}

bool DownloadFile::startThreadOn(const QString& location) {
    if (stopRequested) {
        setStateAndText(StateIdle, QString());
        emitChanged(StatusChanged);
        return false;
    }
    // Only http and https locations are fetched, whatever the service answered.
    if (location.isEmpty() || !isFetchableLocation(location)) {
        setStateAndText(StateFailed, tr("Tạo link thất bại!"));
        emitChanged(StatusChanged);
        return false;
    }
    setState(StateRunning);
    takeLocation(location);
    emit historyChanged(this);
    return true;
}

void DownloadFile::linkRefused(int code, const QString& serviceMessage) {
    int newState = StateFailed;
    QString message = serviceMessage;
    if (code == kCodePassword) {
        newState = StatePassword;
        message = getPassword().isEmpty()
                      ? tr("Tập tin có mật khẩu. Double click để nhập mật khẩu!")
                      : tr("Mật khẩu không đúng. Vui lòng nhập lại!");
    }
    if (message == QLatin1String("Multiple IP download"))
        message = tr("Quá số IP cho phép. Tài khoản của quý khách đang được sử dụng quá số IP "
                     "cho phép.");
    setStateAndText(newState, message);
    emitChanged(StatusChanged);
}

void DownloadFile::stopDownload() {
    // A parked run ends here, whether its thread has returned yet or not: it does nothing
    // more.
    if (parkedFor.exchange(Park::None) != Park::None) {
        endParkedRun(tr("Dừng"));
        return;
    }
    if (QThread::isRunning()) {
        // The flag goes first, and the wake under the wait's mutex: a run that is about
        // to wait sees the flag, one already waiting is woken.
        stopRequested = true;
        QMutexLocker lock(&retryMutex);
        retryWait.wakeAll();
        return;
    }
    setStateAndText(StateStopped, tr("Dừng"));
    emitChanged(StatusChanged);
}
