#include "filemanager/dialogmovefile.h"

#include "core/actionthread.h"
#include "core/busyfocus.h"
#include "core/ganalytics.h"
#include "core/globals.h"
#include "core/servicecallrunner.h"
#include "core/userprompt.h"
#include "filemanager/dialogcalls.h"
#include "ui_dialogmovefile.h"

#include <QEvent>

DialogMoveFIle::DialogMoveFIle(std::vector<std::string> codes, QWidget* parent)
    : FramelessPopup(parent), ui(new Ui::DialogMoveFIle), calls(new ServiceCallRunner(this)) {
    ui->setupUi(this);
    linkcodes = ChosenEntries(std::move(codes));
    picker = std::make_unique<FolderPickTree>(ui->treeFldMove, this, calls, QStringLiteral(";"),
                                              "DialogMoveFIle",
                                              [this](bool busy) { listingBusy(busy); });
    makeFrameless(QStringLiteral(":/images/popup_movefile.png"));
    ui->treeFldMove->setColumnCount(1);
    picker->buildRoot();
    setLoadingAnimation(ui->img_loading);
    ui->img_loading->hide();
    CallWSLoadFolderTree(1);
    if (analytics)
        analytics->sendAppview(QString(), QString(), QStringLiteral("Dialog move file"));
}

DialogMoveFIle::~DialogMoveFIle() {
    delete ui;
}

void DialogMoveFIle::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        setLoadingAnimation(ui->img_loading);
    }
}

void DialogMoveFIle::CallWSLoadFolderTree(int dirFlag) {
    picker->list(dirFlag, ui->treeFldMove->currentItem());
}

void DialogMoveFIle::loadFoldersQelv() {
    picker->fill(ui->treeFldMove->currentItem());
    enableForm();
}

void DialogMoveFIle::on_treeFldMove_itemClicked(QTreeWidgetItem* item, int) {
    picker->click(item, 1);
    currentPath = picker->selectedFolderPath;
    targetLinkcode = picker->selectedFolderLinkcode;
}

// The dialog keeps the keys while busy and gives the focus back afterwards, else it falls
// on "Hủy" and the next Enter closes the dialog.
void DialogMoveFIle::disableForm() {
    BusyFocus::of(this).hold(this);
    ui->treeFldMove->setEnabled(false);
    ui->btn_accept->setEnabled(false);
}

void DialogMoveFIle::enableForm() {
    ui->treeFldMove->setEnabled(true);
    ui->btn_accept->setEnabled(true);
    BusyFocus::of(this).giveBack(this);
}

// While a listing runs (the first one too, before the user could choose anything) the
// target is not settled: neither "Đồng ý" nor Enter starts a move meanwhile.
void DialogMoveFIle::listingBusy(bool busy) {
    ui->img_loading->setVisible(busy);
    busy ? disableForm() : enableForm();
}

void DialogMoveFIle::on_btn_accept_clicked() {
    if (picker->isListing())
        return;
    // Nothing left to act on: the user is told, and the dialog has no more to do.
    const std::vector<std::string> items = linkcodes.nowOrTell(this);
    if (items.empty()) {
        close();
        return;
    }
    // The top level is "0" to the service; the choice keeps it for another try.
    if (targetLinkcode.isEmpty())
        targetLinkcode = QStringLiteral("0");
    auto* job = new ActionThread;
    if (!calls->track(QStringLiteral("move"), job, &ActionThread::moveSuccess,
                      &ActionThread::moveError)) {
        delete job;
        return;
    }
    connect(job, &ActionThread::moveSuccess, this, &DialogMoveFIle::moveComplete);
    connect(job, &ActionThread::moveError, this, &DialogMoveFIle::moveUncomplete);
    job->moveFiles(items, targetLinkcode);
    ui->img_loading->show();
    disableForm();
}

void DialogMoveFIle::on_btn_cancel_clicked() {
    close();
}

void DialogMoveFIle::moveComplete() {
    ui->img_loading->hide();
    emit getlistToReresh(targetLinkcode);
    enableForm();
    close();
}

void DialogMoveFIle::moveUncomplete(int errorCode, QString errorMsg) {
    ui->img_loading->hide();
    enableForm();
    // Closed meanwhile, the refusal is told over the window that opened it.
    UserPrompt::current()->critical(resultOwner(this),
                                    tr("Lỗi ") + '(' + QString::number(errorCode) + ')', errorMsg,
                                    QMessageBox::Ok);
}

void DialogMoveFIle::mousePressEvent(QMouseEvent* event) {
    windowDrag.grip(event);
}

void DialogMoveFIle::mouseMoveEvent(QMouseEvent* event) {
    windowDrag.follow(event);
}
