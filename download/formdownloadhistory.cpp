// The download tab's side of the history file: what to write, when, and what the user
// hears when it goes wrong.
#include "core/foreignstorenotice.h"
#include "core/localpaths.h"
#include "core/ruridudi.h"
#include "core/userprompt.h"
#include "download/downloadhistory.h"
#include "download/formdownload.h"

QString FormDownload::historyPath() const {
    if (!currentUser)
        return QString();
    return downloadHistoryFilePath(currentUser->getUserId().toLongLong());
}

void FormDownload::saveAllDownloads() {
    historySaver->save();
}

void FormDownload::saveAllDownloadsNow() {
    historySaver->saveNow();
}

BackgroundSaver::Task FormDownload::saveDownloadList(const QList<DownloadFile*>& jobs) {
    return keptList.copy(historyPath(), jobs, currentUser ? currentUser->getEmail() : QString());
}

void FormDownload::keepFilesOf(const QList<DownloadFile*>& jobs) {
    // Nobody logged in: no list is written.
    if (historyPath().isEmpty())
        return;
    for (DownloadFile* job : jobs) {
        job->setFileKeeper([list = keptList, write = historySaver->writer()](
                               DownloadFile* job, std::function<void()> written) mutable {
            const DownloadFile::Kept now = job->kept();
            const auto task = list.change(
                job, [now](DownloadFile::Kept& entry) { entry = now; },
                [written](int) { written(); });
            // Not in the list yet: the tab's next copy holds it, and writes it.
            if (task)
                write(task);
        });
    }
}

void FormDownload::waitForSaves() {
    if (!historySaver->flush(BackgroundSaver::kClosingWaitMs))
        qWarning("the download list is still being written");
}

void FormDownload::reportSave(int result) {
    // Shown on the GUI thread, with no lock held. Another user's list is told once a login.
    if (result == int(DownloadHistory::SaveResult::Foreign))
        foreignstorenotice::tellOnce(this, foreignstorenotice::Store::Downloads, historyPath());
    else if (result == int(DownloadHistory::SaveResult::NoRoom))
        UserPrompt::current()->critical(this, tr("Lỗi"),
                                        tr("Không đủ dung lượng trống để lưu danh sách tải xuống"));
    else if (result == int(DownloadHistory::SaveResult::WriteFailed))
        UserPrompt::current()->critical(this, tr("Lỗi"), tr("Lỗi lưu danh sách tải xuống"));
}

QList<DownloadFile*> FormDownload::loadDownloadList() {
    const QString path = historyPath();
    if (path.isEmpty())
        return {};
    const DownloadHistory::Loaded loaded = DownloadHistory::load(path);
    // Told at each login that finds the list another user's.
    if (loaded.foreign)
        foreignstorenotice::tellAtLogin(this, foreignstorenotice::Store::Downloads, path);
    else if (loaded.broken)
        UserPrompt::current()->critical(
            this, tr("Lỗi thông tin tải xuống: ") + loaded.error,
            tr("Danh sách các tập tin tải xuống bị lỗi\nVui lòng thêm lại vào danh sách"));
    return loaded.jobs;
}

QList<DownloadFile*> FormDownload::parseDownloadList(QXmlStreamReader& reader) {
    return DownloadHistory::parseDownloadList(reader);
}
