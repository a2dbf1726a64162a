// The user's commands on the download tab: the command strip, the two context menus,
// the double click, and the queue operations behind them.
#include "core/globals.h"
#include "core/queueviewcommands.h"
#include "core/userprompt.h"
#include "download/dialogfileinfo.h"
#include "download/formdownload.h"
#include "download/localfilename.h"
#include "platform/systemactions.h"
#include "ui_formdownload.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace {

using queueview::addEntry;
using queueview::ChosenJobs;

} // namespace

QList<int> FormDownload::selectedRows(const QAbstractItemView* table) const {
    return queueview::selectedRows(table);
}

// The selection is taken as jobs, not rows, so each command below finds a job's current row when
// it acts (inModel, inList), even after a modal question has let the lists change.
ChosenJobs<DownloadFile> FormDownload::chosenInQueue() const {
    return queueview::chosenJobs(ui->tableDownloading, downloadModel->getJobs());
}

// The same for the finished table, matched against downloadedFiles, whose order follows that
// table's rows.
ChosenJobs<DownloadFile> FormDownload::chosenFinished() const {
    return queueview::chosenJobs<DownloadFile>(ui->tableDownloaded, downloadedFiles);
}

// Returns null when no row is selected, so no menu is shown; otherwise the caller owns the menu it
// gets.
QMenu* FormDownload::downloadingMenu() {
    if (selectedRows(ui->tableDownloading).isEmpty())
        return nullptr;
    auto* menu = new QMenu;
    addEntry(menu, tr("Tạm dừng"), ":/images/bt_pause.png", this,
             &FormDownload::contextPause_clicked);
    addEntry(menu, tr("Tải tập tin"), ":/images/bt_start.png", this,
             &FormDownload::contextStart_clicked);
    addEntry(menu, tr("Xem video online"), ":/images/bt_start.png", this,
             &FormDownload::viewVideoOnline);
    menu->addSeparator();
    addEntry(menu, tr("Di chuyển lên đầu"), nullptr, this, &FormDownload::contextMoveFirst_clicked);
    addEntry(menu, tr("Di chuyển lên"), ":/images/up.png", this, &FormDownload::contextUp_clicked);
    menu->addSeparator();
    addEntry(menu, tr("Di chuyển xuống"), ":/images/down.png", this,
             &FormDownload::contextDown_clicked);
    addEntry(menu, tr("Di chuyển xuống cuối"), nullptr, this,
             &FormDownload::contextMoveLast_clicked);
    menu->addSeparator();
    // Delete reuses the strip's button handler, which picks the queue or the finished list by the
    // current sub-tab.
    addEntry(menu, tr("Xóa"), ":/images/icon_xoa_on.png", this, &FormDownload::on_btnDel_clicked);
    addEntry(menu, tr("Thông tin file"), nullptr, this, &FormDownload::contextProperties_clicked);
    return menu;
}

QMenu* FormDownload::downloadedMenu() {
    if (selectedRows(ui->tableDownloaded).isEmpty())
        return nullptr;
    auto* menu = new QMenu;
    addEntry(menu, tr("Mở tập tin"), ":/images/bt_start.png", this,
             &FormDownload::contextOpenFile_clicked);
    addEntry(menu, tr("Mở thư mục chứa tập tin"), ":/images/folder_qlfile_on.png", this,
             &FormDownload::contextOpenFolder_clicked);
    menu->addSeparator();
    addEntry(menu, tr("Tải lại"), ":/images/bt_down.png", this,
             &FormDownload::contextRedownload_clicked);
    menu->addSeparator();
    addEntry(menu, tr("Xóa"), ":/images/icon_xoa_on.png", this, &FormDownload::on_btnDel_clicked);
    return menu;
}

// The tables report the position in their viewport, below the header.
void FormDownload::on_tableDownloading_customContextMenuRequested(QPoint pos) {
    // The menu is freed when this returns, after its modal exec has ended.
    const std::unique_ptr<QMenu> menu(downloadingMenu());
    if (menu)
        menu->exec(ui->tableDownloading->viewport()->mapToGlobal(pos));
}

void FormDownload::on_tableDownloaded_customContextMenuRequested(QPoint pos) {
    const std::unique_ptr<QMenu> menu(downloadedMenu());
    if (menu)
        menu->exec(ui->tableDownloaded->viewport()->mapToGlobal(pos));
}

// With nothing selected but rows in the queue, the top row is selected, so the button starts the
// first download.
void FormDownload::on_btnStart_clicked() {
    sendClick(QStringLiteral("Click"), QStringLiteral("Start download button"));
    // Cleared by each start command and set by each pause command (on_btnPause_clicked,
    // on_btnPauseAll_clicked).
    downloadStoppedByUser = false;
    if (selectedRows(ui->tableDownloading).isEmpty() && downloadModel->rowCount() > 0)
        ui->tableDownloading->selectRow(0);
    contextStart_clicked();
}

void FormDownload::contextStart_clicked() {
    const ChosenJobs<DownloadFile> chosen = chosenInQueue();
    // An empty selection only informs the user; nothing is queued.
    if (chosen.isEmpty()) {
        UserPrompt::current()->information(this, tr("Thông tin"),
                                           tr("Hãy chọn các tập tin để bắt đầu tải xuống"));
        return;
    }
    // A start may ask the user something (the restart question of a failed download).
    chosen.inModel(downloadModel,
                   [this](int row, DownloadFile*) { downloadModel->queueItem(row); });
}

// An empty queue does nothing, not even the analytics event.
void FormDownload::on_btnStartAll_clicked() {
    if (downloadModel->rowCount() <= 0)
        return;
    sendClick(QStringLiteral("Click"), QStringLiteral("Start all button"));
    downloadStoppedByUser = false;
    // The whole queue goes to the model as row -1, the same value pause-all gives stopItem.
    downloadModel->queueItem(-1);
}

void FormDownload::on_btnPause_clicked() {
    downloadStoppedByUser = true;
    contextPause_clicked();
}

void FormDownload::contextPause_clicked() {
    const ChosenJobs<DownloadFile> chosen = chosenInQueue();
    if (chosen.isEmpty()) {
        UserPrompt::current()->information(this, tr("Thông tin"),
                                           tr("Hãy chọn các tập tin cần tạm dừng tải xuống"));
        return;
    }
    // The history is written after the stops, so the paused states reach the file.
    chosen.inModel(downloadModel, [this](int row, DownloadFile*) { downloadModel->stopItem(row); });
    saveAllDownloads();
}

void FormDownload::on_btnPauseAll_clicked() {
    downloadStoppedByUser = true;
    downloadModel->stopItem(-1);
    saveAllDownloads();
}

// True only for Ok; Cancel or closing the box keeps everything.
bool FormDownload::confirmDelete() {
    return UserPrompt::current()->warning(this, tr("Xác nhận xóa"),
                                          tr("Bạn có chắc muốn xóa tập tin này không?"),
                                          QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void FormDownload::on_btnDel_clicked() {
    // Sub-tab 1 is the queue page, the one get_dir switches to after adding downloads; any other
    // index deletes from the finished page.
    const bool queuePage = ui->SubTabDownload->currentIndex() == 1;
    const ChosenJobs<DownloadFile> chosen = queuePage ? chosenInQueue() : chosenFinished();
    if (chosen.isEmpty()) {
        UserPrompt::current()->warning(this, tr("Thông báo"),
                                       tr("Vui lòng chọn ít nhất một tập tin cần xoá"));
        return;
    }
    // Asked twice, before the confirmation and again after it: the question runs its own event
    // loop, so a chosen download may have started while it was open.
    const auto refusedWhileRunning = [&] {
        return queueview::refusedWhileRunning(
            this, chosen, downloadModel, tr("Thông báo"),
            tr("Bạn phải <b>dừng tải xuống</b> các tập tin đã chọn trước khi xóa"));
    };
    if (queuePage && refusedWhileRunning())
        return;
    if (!confirmDelete())
        return;
    // The downloads chosen, wherever they stand after the question, from the table they
    // were chosen in. One may have started meanwhile (refused as if it had run when it
    // was chosen) or finished (it stays on the finished page, and the user is told).
    if (queuePage) {
        if (refusedWhileRunning())
            return;
        // A job is freed only when the model has let its row go; discard waits for a running
        // thread to finish first.
        chosen.inModel(downloadModel, [this](int row, DownloadFile* job) {
            if (downloadModel->removeRows(row, 1, QModelIndex()))
                discard(job);
        });
    } else {
        // Finished jobs are taken out of the list and the table and freed at once.
        removeFinished(chosen, true);
    }
    saveAllDownloads();
    // Those of the chosen jobs now in the finished list finished while the question was open; they
    // stay and the user is told.
    if (queuePage)
        queueview::tellFinishedMeanwhile(
            this, chosen.in(downloadedFiles), tr("Thông báo"),
            tr("%1 đã tải xong trong lúc chờ xác nhận nên không bị xóa: tập tin nằm trong trang "
               "\"Tập tin đã tải\"."));
    emit delCompleted();
}

// Removes the job's entry from downloadedFiles and the table row at the same index, keeping the
// two aligned; with discardJobs false the jobs are handed back instead of freed.
QList<DownloadFile*> FormDownload::removeFinished(const ChosenJobs<DownloadFile>& chosen,
                                                  bool discardJobs) {
    QList<DownloadFile*> removed;
    chosen.inList(downloadedFiles, [&](int row, DownloadFile* job) {
        downloadedFiles.removeAt(row);
        ui->tableDownloaded->removeRow(row);
        removed << job;
        if (discardJobs)
            discard(job);
    });
    return removed;
}

// Moves finished downloads back to the queue: two confirmations, then each job leaves the finished
// list, its file is deleted where possible, and it is queued again unfinished.
void FormDownload::contextRedownload_clicked() {
    const ChosenJobs<DownloadFile> chosen = chosenFinished();
    if (chosen.isEmpty())
        return;
    const auto answer = UserPrompt::current()->warning(
        this, tr("Xác nhận tải lại"),
        tr("Bạn có chắc muốn tải lại tập tin này không?\nSau khi bạn tải lại nếu tập tin tồn "
           "tại sẽ bị xóa."),
        QMessageBox::Ok | QMessageBox::Cancel);
    if (answer != QMessageBox::Ok)
        return;
    // Nothing moves, and no file goes, before the deletion from this table is confirmed:
    // a job never stands in both lists.
    if (!confirmDelete())
        return;
    QStringList kept;
    // The jobs are taken out of the finished list before being added to the queue, so a job never
    // stands in both.
    for (DownloadFile* job : removeFinished(chosen, false)) {
        // A file another writer holds is kept, and the download goes on from it once free.
        if (!removeDownloadFile(job->getPath()))
            kept << job->getPath();
        else
            job->setOwnFile(DownloadFile::OwnFile::None);
        job->setFinished(false);
        job->setStatusText(tr("Tải lại"));
        job->setProgress(-1);
        downloadModel->addJob(job);
    }
    // One write of both lists after all jobs have moved.
    saveAllDownloads();
    emit delCompleted();
    // The question said the file would go: one that another writer holds stays, and the
    // user hears it (the last thing done here: the box is a loop of its own).
    if (!kept.isEmpty())
        UserPrompt::current()->warning(
            this, tr("Tải lại"),
            tr("Tập tin sau đây đang được một chương trình khác hoặc một tải xuống khác ghi nên "
               "được giữ lại, không bị xóa:\n%1\nKhi tải lại, tải xuống sẽ chờ đến khi tập tin "
               "được ghi xong rồi tải tiếp từ phần đã có.",
               nullptr, kept.size())
                .arg(kept.join(QLatin1Char('\n'))),
            QMessageBox::Ok);
}

void FormDownload::contextMoveFirst_clicked() {
    sendClick(QStringLiteral("Click context menu"), QStringLiteral("Move first"));
    // Each move is followed by a history write, so the file keeps the queue's new order.
    queueview::moveFirst(ui->tableDownloading, downloadModel);
    saveAllDownloads();
}

void FormDownload::contextMoveLast_clicked() {
    sendClick(QStringLiteral("Click context menu"), QStringLiteral("Move last"));
    queueview::moveLast(ui->tableDownloading, downloadModel);
    saveAllDownloads();
}

void FormDownload::contextUp_clicked() {
    sendClick(QStringLiteral("Click context menu"), QStringLiteral("Move up"));
    queueview::moveUp(ui->tableDownloading, downloadModel);
    saveAllDownloads();
}

void FormDownload::contextDown_clicked() {
    sendClick(QStringLiteral("Click context menu"), QStringLiteral("Move down"));
    queueview::moveDown(ui->tableDownloading, downloadModel);
    saveAllDownloads();
}

void FormDownload::openLocal(const QString& path) {
    // The path becomes a file URL, so the platform opens it with its default handler.
    platform::openUrl(QUrl::fromLocalFile(path).toString());
}

// A missing file or folder is told in a box, and the others chosen are opened after it.
void FormDownload::contextOpenFile_clicked() {
    // Each chosen file is checked on its own; a missing one shows an error box and the loop goes
    // on with the rest.
    chosenFinished().inList(downloadedFiles, [this](int, const DownloadFile* job) {
        if (QFile::exists(job->getPath()))
            openLocal(job->getPath());
        else
            UserPrompt::current()->critical(this, tr("Lỗi mở tập tin"),
                                            tr("Tập tin bạn chọn không tồn tại"));
    });
}

void FormDownload::contextOpenFolder_clicked() {
    sendClick(QStringLiteral("Click context menu"), QStringLiteral("Open folder"));
    chosenFinished().inList(downloadedFiles, [this](int, const DownloadFile* job) {
        // Strips everything after the last slash, keeping the slash: "C:/dl/a.zip" gives "C:/dl/",
        // while a bare "a.zip" gives an empty string and the error box.
        const QString folder = job->getPath().remove(QRegularExpression(QStringLiteral("[^/]+$")));
        // A path without a folder part names no folder (not the working one).
        if (!folder.isEmpty() && QDir(folder).exists())
            openLocal(folder);
        else
            UserPrompt::current()->critical(this, tr("Lỗi mở thư mục"),
                                            tr("Thư mục bạn chọn không tồn tại"));
    });
}

// The dialog gets a function listing every job, queued and finished, taken when it calls it; the
// history is written only when the dialog is accepted.
void FormDownload::runProperties(const QList<DownloadFile*>& jobs) {
    if (jobs.isEmpty())
        return;
    DialogFileInfo dialog(jobs, this,
                          [this] { return downloadModel->getJobs() + downloadedFiles; });
    if (dialog.exec())
        saveAllDownloads();
}

void FormDownload::contextProperties_clicked() {
    sendClick(QStringLiteral("Click context menu"), QStringLiteral("Show file properties"));
    // Properties come only from the queue selection; the finished table has no such entry.
    runProperties(chosenInQueue().jobs());
}

void FormDownload::on_tableDownloading_doubleClicked(QModelIndex index) {
    // value returns null for a row outside the list, so a stale index opens no dialog.
    if (DownloadFile* job = downloadModel->getJobs().value(index.row()))
        runProperties({job});
}

// Each chosen queue job gets the new password and is queued again, so its next run retries the
// link with it.
void FormDownload::resetFilePassWord(QString password) {
    chosenInQueue().inModel(downloadModel, [&](int row, DownloadFile* job) {
        job->setPassword(password);
        downloadModel->queueItem(row);
    });
}
