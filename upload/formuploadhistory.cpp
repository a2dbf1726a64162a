// The upload tab's side of the history file: what to write, when, and what the user
// hears when it goes wrong.
#include "core/foreignstorenotice.h"
#include "core/localpaths.h"
#include "core/ruridudi.h"
#include "core/userprompt.h"
#include "ui_formupload.h"
#include "upload/formupload.h"
#include "upload/uploadhistory.h"

QString FormUpload::historyPath() const {
    if (!currentUser)
        return QString();
    return uploadHistoryFilePath(currentUser->getUserId().toLongLong());
}

void FormUpload::saveUploads() {
    historySaver->save();
}

void FormUpload::saveUploadsNow() {
    historySaver->saveNow();
}

BackgroundSaver::Task FormUpload::saveUploadList(const QList<UploadFile*>& jobs) {
    return keptList.copy(historyPath(), jobs, currentUser ? currentUser->getEmail() : QString());
}

void FormUpload::keepLocationsOf(const QList<UploadFile*>& jobs) {
    // Nobody logged in: no list is written.
    if (historyPath().isEmpty())
        return;
    for (UploadFile* job : jobs) {
        job->setLocationKeeper([list = keptList, write = historySaver->writer()](
                                   UploadFile* job, std::function<void()> written) mutable {
            const QString location = job->getRealUrl();
            const auto task = list.change(
                job, [location](UploadFile::Kept& entry) { entry.realUrl = location; },
                [written](int) { written(); });
            // Not in the list yet: the tab's next copy holds it, and writes it.
            if (task)
                write(task);
        });
    }
}

void FormUpload::waitForSaves() {
    if (!historySaver->flush(BackgroundSaver::kClosingWaitMs))
        qWarning("the upload list is still being written");
}

void FormUpload::reportSave(int result) {
    // Another user's list is told once a login.
    if (result == int(historyfile::SaveResult::Foreign))
        foreignstorenotice::tellOnce(this, foreignstorenotice::Store::Uploads, historyPath());
    else if (result == int(historyfile::SaveResult::NoRoom))
        UserPrompt::current()->critical(this, tr("Lỗi"),
                                        tr("Không đủ dung lượng trống để lưu thông tin tải lên"));
    else if (result == int(historyfile::SaveResult::WriteFailed))
        UserPrompt::current()->critical(this, tr("Lỗi"), tr("Lỗi lưu thông tin tải lên"));
}

QList<UploadFile*> FormUpload::loadUploadList() {
    const QString path = historyPath();
    if (path.isEmpty())
        return {};
    const UploadHistory::Loaded loaded =
        UploadHistory::load(path, currentUser ? currentUser->getUserId() : QString());
    // Told at each login that finds the list another user's.
    if (loaded.foreign)
        foreignstorenotice::tellAtLogin(this, foreignstorenotice::Store::Uploads, path);
    else if (loaded.broken)
        UserPrompt::current()->critical(
            this, tr("Lỗi thông tin tải lên: ") + loaded.error,
            tr("Danh sách các tập tin tải lên bị lỗi\nVui lòng thêm lại vào danh sách"));
    return loaded.jobs;
}

void FormUpload::placeLoadedUploads(QList<UploadFile*> jobs) {
    QList<UploadFile*> unfinished;
    for (UploadFile* job : jobs) {
        if (job->isFinished()) {
            uploadedJobs.append(job);
            const int row = ui->tableUploaded->rowCount();
            ui->tableUploaded->insertRow(row);
            fillFinishedRow(row, job);
        } else {
            unfinished.append(job);
        }
    }
    // In one insertion, as the view takes longer over each one the more rows it has.
    keepLocationsOf(unfinished);
    model->addJobs(unfinished);
    // The list as loaded is the one a job's first new location goes into, without waiting
    // for the tab's first copy; nothing needs writing yet.
    saveUploadList(model->getJobs() + uploadedJobs);
}
