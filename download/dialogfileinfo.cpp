/*
 * The properties dialog reads one or several download jobs into its fields and writes the user's
 * changes back when OK is pressed. The constructor records the form's designed sizes first,
 * because showWhyReadOnly and fitWhyReadOnly grow the window from them whenever a busy job locks
 * fields. On OK, on_buttonBox_accepted trims the fields and hands them to applyToOne or
 * applyToSeveral. Both of those check each new path with pathTaken and then call moveJob. moveJob
 * renames the file, or falls back to copyJobFile, which copies on its own thread under a modal
 * WorkingBox. The jobs are not owned and may start or vanish while the dialog or the copy runs, so
 * busy() and QPointer guards are checked again at each step.
 */
#include "download/dialogfileinfo.h"

#include "core/dialogloading.h"
#include "core/ganalytics.h"
#include "core/globals.h"
#include "core/sizetext.h"
#include "core/userprompt.h"
#include "core/windowshape.h"
#include "download/folderquestion.h"
#include "download/localfilename.h"
#include "download/writerlock.h"
#include "platform/settingskeys.h"
#include "platform/settingsstore.h"
#include "transfer/transferenvironment.h"
#include "ui_dialogfileinfo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <memory>

namespace {

// Stands in for values that differ among several jobs. applyToSeveral reads a folder still equal
// to it as keeping each job's own folder.
const QString kPlaceholder = QStringLiteral("xxx");

// The window's picture, cut as its style sheet's border-image cuts it: the title band and
// the rounded corners keep their size when the window grows.
const QString kBackground = QStringLiteral(":/images/popup_infofile.png");
const QMargins kBackgroundBorders(16, 50, 16, 16);

// The loading box shown while a file is copied; only the copy's end closes it.
class WorkingBox : public DialogLoading {
public:
    using DialogLoading::DialogLoading;
    // Escape and the close button do nothing here. exec() returns only when the copy thread's
    // finished signal accepts the box.
    void reject() override {}
};

// Translates in the "QApplication" context, the same context the QT_TRANSLATE_NOOP markers use, so
// the marked texts are the ones looked up.
QString boxText(const char* source) {
    return QCoreApplication::translate("QApplication", source);
}

// A job whose run lives (starting, waiting or transferring, with its thread or parked
// without it: to retry, or for another writer) must keep its file where it is.
bool busy(const DownloadFile* job) {
    return job->getState() == DownloadFile::StateRunning || job->isRunning() || job->isParked();
}

// Cleans the folder with QDir::path and ends it with one slash, so a file name can be appended
// directly. For example, "/home/u/dl" becomes "/home/u/dl/" and "/" stays "/".
QString folderPath(const QString& folder) {
    QString path = QDir(folder).path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace

DialogFileInfo::DialogFileInfo(QList<DownloadFile*> jobs, QWidget* parent, TabJobs tabJobs)
    : QDialog(parent), ui(new Ui::DialogFileInfo), jobs(jobs), tabJobs(std::move(tabJobs)) {
    ui->setupUi(this);
    if (SettingsStore().boolean(SettingsKeys::StayOnTop))
        setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowCloseButtonHint);
    // These are taken before showWhyReadOnly runs, because fitWhyReadOnly measures every growth
    // from them and never from the current, possibly grown, size.
    designedSize = size();
    designedLabelHeight = ui->lbl_readOnly->height();
    designedButtonsTop = ui->buttonBox->y();
    for (QLineEdit* field : {ui->txt_localPath, ui->txt_fileName, ui->txtPassword})
        connect(field, &QLineEdit::textChanged, this, &DialogFileInfo::info_changed);
    // Hides the label and sets the fixed size and window shape even when loadJobInfo returns early
    // on an empty list.
    showWhyReadOnly(ReadOnly::No);
    loadJobInfo();
    // Filling the fields passed through info_changed(); the first edit enables OK.
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    // The analytics global may be null, and then no view is reported.
    if (analytics)
        analytics->sendAppview(QString(), QString(), QStringLiteral("Dialog file info"));
}

DialogFileInfo::~DialogFileInfo() {
    delete ui;
}

void DialogFileInfo::loadJobInfo() {
    if (jobs.size() == 1) {
        const DownloadFile* job = jobs.first();
        ui->txt_fileName->setText(job->getName());
        ui->lbl_fileSize->setText(formatSize(job->getSize()));
        // Only the states listed here change the status picture; any other state leaves the label
        // as the form set it.
        switch (job->getState()) {
        case DownloadFile::StateRunning:
            ui->lbl_status->setPixmap(QPixmap(QStringLiteral(":/images/bt_start.png")));
            break;
        case 1:
        case 2:
        case 3:
            ui->lbl_status->setPixmap(QPixmap(QStringLiteral(":/images/bt_pause.png")));
            break;
        case 4:
        case 7:
            ui->lbl_status->setPixmap(QPixmap(QStringLiteral(":/images/erroricon.png")));
            break;
        default:
            break;
        }
        // A busy job gets read-only name, folder and password fields and no browse button, so OK
        // can only rewrite the same values.
        if (busy(job)) {
            ui->txt_fileName->setReadOnly(true);
            ui->txt_localPath->setReadOnly(true);
            ui->txtPassword->setReadOnly(true);
            ui->btn_browser->hide();
        }
        showWhyReadOnly(busy(job) ? whyBusy(job) : ReadOnly::No);
        // Drops everything after the last slash, so "/dl/a.zip" shows as "/dl/". applyToOne later
        // appends the name to this folder again.
        ui->txt_localPath->setText(
            job->getPath().remove(QRegularExpression(QStringLiteral("[^/]+$"))));
        ui->txt_url->setText(job->getUrl());
        ui->txtPassword->setText(job->getPassword());
        ui->txtDownloadLink->setText(job->getSession());
        ui->txtDownloadLink->setCursorPosition(0);
        if (job->getState() == DownloadFile::StatePassword)
            ui->txtPassword->setFocus();
        else
            ui->txt_url->setFocus();
        return;
    }
    // With no jobs every field keeps the form's defaults, and OK does nothing.
    if (jobs.isEmpty())
        return;
    bool anyBusy = false;
    for (const DownloadFile* job : jobs)
        anyBusy = anyBusy || busy(job);
    // The URL, name and link differ between jobs and cannot be edited in common, so they are
    // disabled behind the placeholder.
    for (QLineEdit* field : {ui->txt_url, ui->txt_fileName, ui->txtDownloadLink}) {
        field->setText(kPlaceholder);
        field->setEnabled(false);
    }
    ui->lbl_fileSize->setText(kPlaceholder);
    ui->lbl_status->setText(kPlaceholder);
    ui->txtPassword->setText(kPlaceholder);
    // Normal echo keeps the placeholder readable. Once info_changed sees other text it switches to
    // Password, and applyToSeveral takes that switch as meaning a password was typed.
    ui->txtPassword->setEchoMode(QLineEdit::Normal);
    ui->txt_localPath->setText(kPlaceholder);
    // Only the folder is locked when some jobs are busy. A common password can still be set on all
    // of them.
    if (anyBusy) {
        ui->txt_localPath->setEnabled(false);
        ui->btn_browser->hide();
    }
    showWhyReadOnly(anyBusy ? ReadOnly::SomeRun : ReadOnly::No);
}

DialogFileInfo::ReadOnly DialogFileInfo::whyBusy(const DownloadFile* job) {
    // When no other writer is awaited, the job's own transfer is what makes it busy.
    switch (job->writerWait()) {
    case DownloadFile::WriterWait::OtherProgram:
        return ReadOnly::WaitsForProgram;
    case DownloadFile::WriterWait::OtherDownload:
        return ReadOnly::WaitsForDownload;
    case DownloadFile::WriterWait::None:
        break;
    }
    return ReadOnly::Transferring;
}

void DialogFileInfo::showWhyReadOnly(ReadOnly reason) {
    // Kept so that changeEvent can say the same reason again in a new language.
    readOnly = reason;
    QString text;
    switch (reason) {
    case ReadOnly::No:
        break;
    case ReadOnly::Transferring:
        text = tr("Tập tin đang được tải. Tạm dừng tải xuống để sửa thông tin.");
        break;
    case ReadOnly::WaitsForProgram:
        text = tr("Tải xuống đang chờ một chương trình khác ghi xong tập tin. Tạm dừng tải "
                  "xuống để sửa thông tin.");
        break;
    case ReadOnly::WaitsForDownload:
        text = tr("Tải xuống đang chờ một tải xuống khác trong danh sách ghi xong tập tin. Tạm "
                  "dừng tải xuống để sửa thông tin.");
        break;
    case ReadOnly::SomeRun:
        text = tr("Có tải xuống đang chạy hoặc đang chờ nên không chuyển được thư mục. Tạm dừng "
                  "các tải xuống đó để chuyển.");
        break;
    }
    ui->lbl_readOnly->setText(text);
    ui->lbl_readOnly->setVisible(reason != ReadOnly::No);
    fitWhyReadOnly();
}

void DialogFileInfo::fitWhyReadOnly() {
    QLabel* label = ui->lbl_readOnly;
    // Without polishing first, heightForWidth would measure with the font the label had before the
    // style sheet applied.
    ensurePolished(); // the label's font comes from the style sheet
    // Example: the designed height is 20 and the text needs 52 at the label's width, so grown is
    // 32. The buttons then move 32 down and the window becomes 32 taller. A hidden label gives a
    // grown of 0, which restores the designed layout.
    const int needed = label->isHidden()
                           ? designedLabelHeight
                           : std::max(designedLabelHeight, label->heightForWidth(label->width()));
    const int grown = needed - designedLabelHeight;
    label->resize(label->width(), needed);
    ui->buttonBox->move(ui->buttonBox->x(), designedButtonsTop + grown);
    setFixedSize(designedSize.width(), designedSize.height() + grown);
    // The window's outline follows its picture, so it has to be cut again after every size change.
    shapeWindowFromImage(this, kBackground, kBackgroundBorders);
}

void DialogFileInfo::info_changed() {
    // This also fires while loadJobInfo fills the fields, which is why the constructor disables OK
    // again afterwards.
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(true);
    if (ui->txtPassword->text() != kPlaceholder)
        ui->txtPassword->setEchoMode(QLineEdit::Password);
}

void DialogFileInfo::on_btn_browser_clicked() {
    const QString chosen =
        UserPrompt::current()->chooseFolder(this, tr("Open_dir"), ui->txt_localPath->text());
    // A cancelled or blank choice leaves the typed folder as it was.
    if (!chosen.trimmed().isEmpty())
        ui->txt_localPath->setText(chosen.trimmed());
}

void DialogFileInfo::on_buttonBox_accepted() {
    // The trimmed text is written back into the fields too. That sets off info_changed, but the
    // dialog has already closed by this point.
    ui->txt_fileName->setText(ui->txt_fileName->text().trimmed());
    ui->txt_localPath->setText(ui->txt_localPath->text().trimmed());
    const QString name = ui->txt_fileName->text();
    const QString folder = ui->txt_localPath->text();
    if (jobs.size() == 1)
        applyToOne(jobs.first(), name, folder);
    else if (jobs.size() > 1)
        applyToSeveral(folder);
}

void DialogFileInfo::applyToOne(DownloadFile* job, const QString& name, const QString& folder) {
    if (name.isEmpty()) {
        UserPrompt::current()->critical(
            this, boxText(QT_TRANSLATE_NOOP("QApplication", "File name")),
            boxText(QT_TRANSLATE_NOOP("QApplication", "Nhập tên cho tập tin.")));
        return;
    }
    if (folder.isEmpty()) {
        UserPrompt::current()->critical(
            this, boxText(QT_TRANSLATE_NOOP("QApplication", "Folder")),
            boxText(QT_TRANSLATE_NOOP("QApplication", "Chọn thư mục lưu trữ tập tin.")));
        return;
    }
    if (!ensureFolder(folder))
        return;
    // A typed name becomes a local name the way the service's names do.
    const QString newName = name == job->getName() ? name : sanitizeFileName(name);
    const QString newPath = folderPath(folder) + newName;
    const bool moves = newPath.trimmed() != job->getPath().trimmed();
    // The collision check comes before any move, so nothing is renamed onto another job's path or
    // onto an existing file.
    if (moves && pathTaken(job, newPath)) {
        UserPrompt::current()->warning(
            this, boxText(QT_TRANSLATE_NOOP("QApplication", "File")),
            boxText(QT_TRANSLATE_NOOP("QApplication",
                                      "Tập tin đã tồn tại, không thể đổi tên tập tin.")));
        return;
    }
    // A failed move returns before the name and password change, so the job keeps all of its old
    // values.
    if (moves && !moveJob(job, newPath))
        return;
    if (newName != job->getName())
        job->setName(newName);
    // The password is written even when the text is unchanged.
    job->setPassword(ui->txtPassword->text());
}

void DialogFileInfo::applyToSeveral(const QString& folder) {
    if (folder.isEmpty()) {
        UserPrompt::current()->critical(
            this, boxText(QT_TRANSLATE_NOOP("QApplication", "Folder")),
            boxText(QT_TRANSLATE_NOOP("QApplication", "Chọn thư mục lưu trữ tập tin.")));
        return;
    }
    const bool keepFolders = folder == kPlaceholder;
    if (!keepFolders && !ensureFolder(folder))
        return;
    // Echo mode is still Normal only while the placeholder is untouched, and then every job keeps
    // its own password.
    const bool passwordTyped = ui->txtPassword->echoMode() == QLineEdit::Password;
    // The first collision or failed move stops the loop. Jobs earlier in the list keep their new
    // folder and password.
    for (DownloadFile* job : jobs) {
        if (!keepFolders) {
            // Each job keeps its own name; only the folder part of its path changes.
            const QString newPath = folderPath(folder) + job->getName();
            const bool moves = newPath != job->getPath();
            if (moves && pathTaken(job, newPath)) {
                UserPrompt::current()->warning(
                    this, boxText(QT_TRANSLATE_NOOP("QApplication", "File")),
                    boxText(QT_TRANSLATE_NOOP("QApplication",
                                              "Tập tin %1 đã tồn tại, không thể đổi tên tập tin."))
                        .arg(newPath));
                return;
            }
            if (moves && !moveJob(job, newPath))
                return;
        }
        if (passwordTyped)
            job->setPassword(ui->txtPassword->text());
    }
}

bool DialogFileInfo::ensureFolder(const QString& folder) {
    return ensureFolderAsked(
        this, folder,
        boxText(QT_TRANSLATE_NOOP("QApplication",
                                  "Tạo thư mục thất bại. Bạn vui lòng kiểm tra lại đường dẫn.")));
}

bool DialogFileInfo::pathTaken(const DownloadFile* job, const QString& newPath) const {
    // A queued job that has not written yet has no file to find on disk. The tab's jobs
    // are read now: one may have been added (a link handed over) since the dialog opened.
    const QList<DownloadFile*> others = tabJobs ? tabJobs() : QList<DownloadFile*>();
    // The dialog's own jobs are added to the tab's, so a job of the same selection counts even
    // when no tabJobs was given.
    return DownloadPaths(others + jobs, job).taken(newPath);
}

void DialogFileInfo::refuseBusy(const DownloadFile* job) {
    UserPrompt::current()->warning(
        this, boxText(QT_TRANSLATE_NOOP("QApplication", "File")),
        boxText(
            QT_TRANSLATE_NOOP("QApplication",
                              "Tập tin %1 đang được tải, không thể đổi tên hay chuyển tập tin."))
            .arg(job->getName()));
}

bool DialogFileInfo::moveJob(DownloadFile* job, const QString& newPath) {
    // The job may have started while the dialog was open: its file stays where it writes.
    if (busy(job)) {
        // The job itself stays unchanged, and the caller stops applying further changes.
        refuseBusy(job);
        return false;
    }
    const QString oldPath = job->getPath();
    // Only the download's own file moves with it: another program's at its path stays.
    const bool ownFileThere =
        job->ownFile() != DownloadFile::OwnFile::None && QFile::exists(oldPath);
    if (ownFileThere) {
        // Held while the file moves: a writer elsewhere (another copy of the program
        // downloading it) is never left writing into a file that moved away, or copied
        // without its last bytes.
        const WriterLock writer = WriterLock::ofExisting(oldPath);
        if (writer.state() == WriterLock::State::Busy) {
            refuseBusy(job);
            return false;
        }
        // renameDownloadFile answers NeedsCopy when the file has to be copied instead of renamed;
        // the copy path below handles that case.
        FileMove moved = renameDownloadFile(oldPath, newPath);
        if (moved == FileMove::NeedsCopy) {
            // The copy runs its own event loop, during which the job may be deleted, so the guard
            // is checked before the job is used again.
            const QPointer<DownloadFile> guarded(job);
            const Copied copied = copyJobFile(job, oldPath, newPath);
            if (copied == Copied::JobStarted) {
                if (guarded) // a job that went while its file was copied has nothing to say
                    refuseBusy(job);
                return false;
            }
            moved = copied == Copied::Done ? FileMove::Moved : FileMove::Failed;
        }
        if (moved != FileMove::Moved) {
            UserPrompt::current()->critical(
                this, boxText(QT_TRANSLATE_NOOP("QApplication", "File")),
                boxText(QT_TRANSLATE_NOOP("QApplication",
                                          "Không đổi tên hay chuyển được tập tin %1 thành %2."))
                    .arg(oldPath, newPath));
            return false;
        }
    }
    // The path is updated even when no file was on disk, so later writes of the job go to the new
    // place.
    job->setPath(newPath);
    if (!ownFileThere)
        job->setOwnFile(DownloadFile::OwnFile::None);
    return true;
}

DialogFileInfo::Copied DialogFileInfo::copyJobFile(DownloadFile* job, const QString& from,
                                                   const QString& to) {
    const QPointer<DownloadFile> guarded(job);
    // Size and modification time are recorded before the copy, so any write into the source during
    // the copy shows up as a difference afterwards.
    const QFileInfo before(from);
    const qint64 size = before.size();
    const QDateTime modified = before.lastModified();
    // The name is taken before the copy, so that nothing else takes it meanwhile.
    QFile placeholder(to);
    // NewOnly fails when the target already exists, so an existing file is never overwritten. The
    // empty file is closed at once and holds the name until the copy fills it.
    if (!placeholder.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return Copied::Failed;
    placeholder.close();
    bool copied = false;
    {
        // This dialog has closed already (OK closes it first): the box stands over the
        // window that opened it, modal, and only the copy's end closes it.
        WorkingBox working(parentWidget() ? parentWidget() : this);
        std::unique_ptr<QThread> copier(QThread::create(
            [&copied, from, to] { copied = TransferEnvironment::current().copyAcross(from, to); }));
        // The signal is connected before start(), so a copy that finishes at once still closes the
        // box.
        connect(copier.get(), &QThread::finished, &working, &QDialog::accept);
        copier->start();
        working.exec();
        // Joining the thread before the block ends keeps `copied`, which the lambda holds by
        // reference, alive for as long as the thread can write to it.
        copier->wait();
    }
    if (!copied) {
        // Removes the partial copy or the empty placeholder, so only the original file remains.
        QFile::remove(to);
        return Copied::Failed;
    }
    // Queued jobs go on starting meanwhile: a job that did, or anything that wrote into
    // the file, makes the copy worthless.
    const QFileInfo after(from);
    if (!guarded || busy(job) || after.size() != size || after.lastModified() != modified) {
        QFile::remove(to);
        return Copied::JobStarted;
    }
    // If the original cannot be removed, the copy is removed as well, so the file never exists
    // twice.
    if (!QFile::remove(from)) {
        QFile::remove(to);
        return Copied::Failed;
    }
    return Copied::Done;
}

void DialogFileInfo::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi puts the form's texts back, so the several-jobs status placeholder is
        // restored. The reason is said again and the label refitted, since its length may differ
        // in the new language.
        ui->retranslateUi(this);
        if (jobs.size() > 1)
            ui->lbl_status->setText(kPlaceholder);
        showWhyReadOnly(readOnly);
    }
}

void DialogFileInfo::mousePressEvent(QMouseEvent* event) {
    // Pressing anywhere on the frameless window starts a drag that mouseMoveEvent follows.
    windowDrag.grip(event);
}

void DialogFileInfo::mouseMoveEvent(QMouseEvent* event) {
    windowDrag.follow(event);
}
