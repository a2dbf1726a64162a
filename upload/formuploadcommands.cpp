// The user's commands on the upload tab: the command strip, the two context menus, and
// the queue operations behind them.
#include "core/globals.h"
#include "core/queueviewcommands.h"
#include "core/userprompt.h"
#include "platform/settingskeys.h"
#include "platform/settingsstore.h"
#include "platform/systemactions.h"
#include "ui_formupload.h"
#include "upload/dialogupload.h"
#include "upload/formupload.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QUrl>

#include <memory>

namespace {

using queueview::addEntry;
using queueview::ChosenJobs;

} // namespace

// Forwards to the shared queueview helper. The menus use it only to test for an empty selection,
// while selectedLinks walks the rows it returns in order.
QList<int> FormUpload::selectedRows(const QAbstractItemView* table) const {
    return queueview::selectedRows(table);
}

// Takes the selection as jobs rather than rows, so that inModel can find each job again wherever
// it stands when the action runs.
ChosenJobs<UploadFile> FormUpload::chosenInQueue() const {
    return queueview::chosenJobs(ui->tableUploading, model->getJobs());
}

// Works like chosenInQueue, but against uploadedJobs, which backs tableUploaded row for row:
// placeLoadedUploads appends to both, and deletion removes the same index from both.
ChosenJobs<UploadFile> FormUpload::chosenFinished() const {
    return queueview::chosenJobs<UploadFile>(ui->tableUploaded, uploadedJobs);
}

// Returns null when nothing is selected, so the caller shows no menu.
QMenu* FormUpload::uploadingMenu() {
    if (selectedRows(ui->tableUploading).isEmpty())
        return nullptr;
    // The menu has no parent, so the caller owns it, and the context-menu handlers hold it in a
    // unique_ptr.
    auto* menu = new QMenu;
    addEntry(menu, tr("Tạm dừng"), ":/images/bt_pause.png", this,
             &FormUpload::contextPause_clicked);
    addEntry(menu, tr("Tải lên"), ":/images/bt_start.png", this, &FormUpload::contextStart_clicked);
    menu->addSeparator();
    addEntry(menu, tr("Di chuyển lên đầu"), nullptr, this, &FormUpload::contextMoveFirst_clicked);
    addEntry(menu, tr("Di chuyển lên"), ":/images/up.png", this, &FormUpload::contextUp_clicked);
    menu->addSeparator();
    addEntry(menu, tr("Di chuyển xuống"), ":/images/down.png", this,
             &FormUpload::contextDown_clicked);
    addEntry(menu, tr("Di chuyển xuống cuối"), nullptr, this, &FormUpload::contextMoveLast_clicked);
    menu->addSeparator();
    // Delete goes through the button's slot, which picks the queue or the finished list by the
    // sub-tab shown, not by which menu was opened.
    addEntry(menu, tr("Xóa"), ":/images/icon_xoa_on.png", this, &FormUpload::on_btnDel_clicked);
    return menu;
}

// Both download and copy links read the link column through selectedLinks.
QMenu* FormUpload::uploadedMenu() {
    if (selectedRows(ui->tableUploaded).isEmpty())
        return nullptr;
    auto* menu = new QMenu;
    addEntry(menu, tr("Tải tập tin về máy"), ":/images/bt_down.png", this,
             &FormUpload::contextDownload_clicked);
    addEntry(menu, tr("Copy links"), ":/images/bt_exportfile_on.png", this,
             &FormUpload::contextExportLinks);
    menu->addSeparator();
    addEntry(menu, tr("Xóa"), ":/images/icon_xoa_on.png", this, &FormUpload::on_btnDel_clicked);
    return menu;
}

// The tables report the position in their viewport, below the header.
void FormUpload::on_tableUploading_customContextMenuRequested(QPoint pos) {
    // exec blocks until the menu closes, so the chosen slot has already run when the unique_ptr
    // frees the menu.
    const std::unique_ptr<QMenu> menu(uploadingMenu());
    if (menu)
        menu->exec(ui->tableUploading->viewport()->mapToGlobal(pos));
}

void FormUpload::on_tableUploaded_customContextMenuRequested(QPoint pos) {
    const std::unique_ptr<QMenu> menu(uploadedMenu());
    if (menu)
        menu->exec(ui->tableUploaded->viewport()->mapToGlobal(pos));
}

void FormUpload::on_btnCreate_clicked() {
    sendClick(QStringLiteral("Click"), QStringLiteral("Create upLoad button"));
    // The dialog is reset to the root folder and its earlier picks are cleared before it is shown,
    // so each opening starts fresh.
    uploadDialog->resetToRootFolder();
    uploadDialog->clearSelectedFiles();
    uploadDialog->setCheckZidUdarDirectLink();
    uploadDialog->exec();
}

void FormUpload::on_startAllButton_clicked() {
    // With an empty table there is nothing to queue. Otherwise queueItem(-1) queues every row, and
    // the model starts jobs while places are free.
    if (model->rowCount() <= 0)
        return;
    uploadStoppedByUser = false;
    model->queueItem(-1);
}

void FormUpload::on_btnStart_clicked() {
    uploadStoppedByUser = false;
    // With rows present but none selected, the first row is selected so that Start acts on it.
    // With an empty table, contextStart shows its information box.
    if (selectedRows(ui->tableUploading).isEmpty() && model->rowCount() > 0)
        ui->tableUploading->selectRow(0);
    contextStart_clicked();
}

void FormUpload::contextStart_clicked() {
    sendClick(QStringLiteral("Right click menu"), QStringLiteral("Show menu context"));
    // Each chosen job is queued through its current row, one queueItem call each, so any single
    // call may also start jobs.
    const ChosenJobs<UploadFile> chosen = chosenInQueue();
    if (chosen.isEmpty()) {
        UserPrompt::current()->information(this, tr("Thông tin"),
                                           tr("Hãy chọn các tập tin để bắt đầu tải lên"));
        return;
    }
    // A queue that runs empty on the way may start the shutdown countdown.
    chosen.inModel(model, [this](int row, UploadFile*) { model->queueItem(row); });
}

void FormUpload::auto_upload() {
    // Every row is queued only when the AutoUpload setting is on; it reads as off when unset.
    if (SettingsStore().boolean(SettingsKeys::AutoUpload, false))
        model->queueItem(-1);
}

void FormUpload::on_btnPause_clicked() {
    // The stop is marked as the user's before the selection is paused.
    uploadStoppedByUser = true;
    contextPause_clicked();
}

void FormUpload::contextPause_clicked() {
    const ChosenJobs<UploadFile> chosen = chosenInQueue();
    if (chosen.isEmpty()) {
        UserPrompt::current()->information(this, tr("Thông tin"),
                                           tr("Hãy chọn các file cần tạm dừng tải lên"));
        return;
    }
    // stopItem asks a running job's thread to stop and drops the job from the pending starts. The
    // list is then saved so the paused state persists.
    chosen.inModel(model, [this](int row, UploadFile*) { model->stopItem(row); });
    saveUploads();
}

void FormUpload::on_pauseAllButton_clicked() {
    uploadStoppedByUser = true;
    // stopItem(-1) falls through to the model's stopAll, which covers every job.
    model->stopItem(-1);
    saveUploads();
}

void FormUpload::on_btnDel_clicked() {
    // Sub-tab 0 holds the finished uploads; any other index is the queue page.
    const bool queuePage = ui->SubTabUpload->currentIndex() != 0;
    const ChosenJobs<UploadFile> chosen = queuePage ? chosenInQueue() : chosenFinished();
    if (chosen.isEmpty()) {
        UserPrompt::current()->warning(this, tr("Thông báo"),
                                       tr("Vui lòng chọn ít nhất một tập tin cần xoá "));
        emit delCompleted();
        return;
    }
    // The question below is modal while uploads keep running, so this check runs both before it
    // and again after an Ok.
    const auto refusedWhileRunning = [&] {
        return queueview::refusedWhileRunning(
            this, chosen, model, tr("Thông báo"),
            tr("Bạn phải <b>dừng tải lên</b> các tập tin đã chọn trước khi xóa"));
    };
    if (queuePage && refusedWhileRunning())
        return;
    // Cancel is the default button, so pressing Enter does not delete.
    const auto answer = UserPrompt::current()->warning(
        this, tr("Xác nhận xóa"), tr("Bạn có chắc muốn xóa tập tin này không?"),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer == QMessageBox::Ok) {
        // The uploads chosen, wherever they stand after the question, from the table
        // they were chosen in (the page may have changed meanwhile). One may have started
        // meanwhile (refused as if it had run when it was chosen) or finished (it stays on
        // the finished page, and the user is told).
        if (queuePage) {
            if (refusedWhileRunning())
                return;
            chosen.inModel(model, [this](int row, UploadFile* job) {
                // discard runs only for a job whose row the model actually removed.
                if (model->removeRows(row, 1, QModelIndex()))
                    discard(job);
            });
        } else {
            chosen.inList(uploadedJobs, [this](int row, UploadFile* job) {
                // The list and the table lose the same row, which keeps them aligned.
                uploadedJobs.removeAt(row);
                ui->tableUploaded->removeRow(row);
                discard(job);
            });
        }
        // Saved once, after every removal.
        saveUploads();
        // The chosen jobs now found in uploadedJobs finished while the question was open. They
        // were left in place and are named to the user.
        if (queuePage)
            queueview::tellFinishedMeanwhile(
                this, chosen.in(uploadedJobs), tr("Thông báo"),
                tr("%1 đã tải lên xong trong lúc chờ xác nhận nên không bị xóa: tập tin nằm "
                   "trong trang \"Tập tin đã tải\"."));
    }
    emit delCompleted();
}

void FormUpload::contextMoveFirst_clicked() {
    sendClick(QStringLiteral("Click menu context"), QStringLiteral("Move first"));
    // Each move reorders the model by the queue table's selection, and the list is saved right
    // away so the stored order follows the table.
    queueview::moveFirst(ui->tableUploading, model);
    saveUploads();
}

void FormUpload::contextMoveLast_clicked() {
    sendClick(QStringLiteral("Click menu context"), QStringLiteral("Move last"));
    queueview::moveLast(ui->tableUploading, model);
    saveUploads();
}

void FormUpload::contextUp_clicked() {
    sendClick(QStringLiteral("Click menu context"), QStringLiteral("Move up"));
    queueview::moveUp(ui->tableUploading, model);
    saveUploads();
}

void FormUpload::contextDown_clicked() {
    sendClick(QStringLiteral("Click menu context"), QStringLiteral("Move down"));
    queueview::moveDown(ui->tableUploading, model);
    saveUploads();
}

QStringList FormUpload::selectedLinks() const {
    QStringList links;
    for (int row : selectedRows(ui->tableUploaded)) {
        // Column 2 holds the link. A row without an item yields an empty string, so the list stays
        // aligned with the selection: if rows 3 and 5 are selected and row 5 has no item, the
        // result is the row-3 link followed by "".
        const QTableWidgetItem* item = ui->tableUploaded->item(row, 2);
        links << (item ? item->text() : QString());
    }
    return links;
}

void FormUpload::contextExportLinks() {
    sendClick(QStringLiteral("Click menu context"), QStringLiteral("Export links"));
    QString text;
    for (const QString& link : selectedLinks())
        text += link + QLatin1Char('\n');
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void FormUpload::contextDownload_clicked() {
    sendClick(QStringLiteral("Click menu context"), QStringLiteral("Download"));
    // The links are passed on as selectedLinks gives them, empty entries included.
    emit downloadFile(selectedLinks());
}

// A missing file is told in a box, and the others chosen are opened after it.
void FormUpload::contextOpenFile_clicked() {
    chosenFinished().inList(uploadedJobs, [this](int, const UploadFile* job) {
        // Existence is checked when the user clicks, and the file is opened through its local file
        // URL.
        const QString path = job->getPath();
        if (QFile::exists(path))
            platform::openUrl(QUrl::fromLocalFile(path).toString());
        else
            UserPrompt::current()->critical(this, tr("Lỗi mở tập tin"),
                                            tr("Tập tin bạn chọn không tồn tại"));
    });
}

void FormUpload::contextOpenFolder_clicked() {
    chosenFinished().inList(uploadedJobs, [this](int, const UploadFile* job) {
        // Emits, for each chosen finished job, its folder's name and its own name.
        emit uploadIntoFolder(job->getFolder().getName(), job->getName());
    });
}
