// The file manager tab's operations on the selected entries: the context menu, rename,
// delete, secure and direct-link switches, file passwords, move, copy, new folders.
#include "filemanager/formmanage.h"

#include "api/fileapi.h"
#include "core/actionthread.h"
#include "core/globals.h"
#include "core/ruridudi.h"
#include "core/servicecallrunner.h"
#include "core/userprompt.h"
#include "filemanager/dialogcalls.h"
#include "filemanager/dialogcopyfile.h"
#include "filemanager/dialogcreatefol.h"
#include "filemanager/dialogmovefile.h"
#include "filemanager/filesortproxy.h"
#include "filemanager/filetablemodel.h"
#include "filemanager/formchangefilepassword.h"
#include "filemanager/namerules.h"
#include "ui_formmanage.h"

#include <QMenu>

#include <algorithm>
#include <set>
#include <utility>

// ---- context menu

void FormManage::on_tableManage_customContextMenuRequested(QPoint pos) {
    // The menu lives on the stack, and exec blocks until it closes. The actions created with the
    // menu as parent are destroyed with it when this method returns.
    QMenu menu(this);
    // Filling the menu also refills linkList and keptLink through collectSelectedLinks, so the
    // check below sees this opening's links.
    fillContextMenu(&menu);
    // Every entry acts on the rows the menu was opened for, collected in linkList as it
    // was filled: a listing that arrives while it is open replaces the rows and clears the
    // selection.
    if (!linkList.isEmpty()) {
        // "Sửa tên" edits the current name cell, when it is that of a chosen row.
        const QModelIndex current = ui->tableManage->currentIndex();
        // A name cell counts as chosen only when its row is selected. Otherwise menuChoice still
        // opens, with an empty code, and the rename falls back to the selection.
        const bool named =
            current.column() == filetable::ColName &&
            ui->tableManage->selectionModel()->isRowSelected(current.row(), QModelIndex());
        const QString link = current.sibling(current.row(), filetable::ColLink).data().toString();
        // menuChoice is set only when the menu was opened for entries with links. With no links,
        // every command acts on the live selection instead of linkList.
        menuChoice = MenuChoice{named ? filetable::linkCodeOf(link).toStdString() : std::string()};
    }
    // The position is the viewport's, below the header and right of the row numbers.
    menu.exec(ui->tableManage->viewport()->mapToGlobal(pos));
    // An action picked in the menu emits triggered before exec returns, so its slot still sees
    // menuChoice. Clearing it here makes later toolbar or key commands use the selection again.
    menuChoice.reset();
}

void FormManage::fillContextMenu(QMenu* menu) {
    // The rename entry needs any selected cell; whether that cell has a link is checked only when
    // the rename runs.
    if (!ui->tableManage->selectionModel()->selectedIndexes().isEmpty())
        menu->addAction(QIcon(QStringLiteral(":/images/icon_edit_file.png")), tr("Sửa tên"), this,
                        &FormManage::context_Edit_Filename, QKeySequence(tr("F2")));
    // Counts selected rows whose record type is "1"; folders and rows without a record are not
    // counted.
    const int files = countSelectedFiles();
    // Counts selected link cells with a non-empty link, not rows. This call is also what refreshes
    // linkList and keptLink for the commands.
    const int rows = collectSelectedLinks();
    // Only meaningful to look at a password when the one selected row is a file; the
    // wording is the one the dialog opens with.
    if ((rows == 1 && files == 1) || files > 1) {
        // For example, one selected file whose record has a password gives "Đổi mật khẩu". Two
        // selected files give "Tạo mật khẩu", because passwordOf returns nothing for several
        // codes.
        const bool changing = rows == 1 && files == 1 && !passwordOf(selectedCodes()).empty();
        menu->addAction(QIcon(QStringLiteral(":/images/password.png")),
                        changing ? tr("Đổi mật khẩu") : tr("Tạo mật khẩu"), this,
                        &FormManage::changeFilePassword);
    }
    menu->addSeparator();
    // With no linked entry selected, including an empty selection, the menu offers only an upload
    // into the current folder.
    if (rows == 0) {
        auto* upload = new QAction(QIcon(QStringLiteral(":/images/up.png")), tr("Tải Lên"), menu);
        upload->setShortcut(QKeySequence(tr("Ctrl+U")));
        connect(upload, &QAction::triggered, this, &FormManage::UploadIntoFolder);
        menu->addAction(upload);
    } else {
        auto* download =
            new QAction(QIcon(QStringLiteral(":/images/bt_down.png")), tr("Tải xuống"), menu);
        download->setShortcut(QKeySequence(tr("Ctrl+D")));
        connect(download, &QAction::triggered, this, &FormManage::DownloadFile);
        menu->addAction(download);
        menu->addSeparator();
        menu->addAction(QIcon(QStringLiteral(":/images/bt_exportfile_on.png")),
                        tr("Sao chép links"), this, &FormManage::exportLinks);
        menu->addAction(QIcon(QStringLiteral(":/images/share.png")), tr("Gửi link cho bạn bè"),
                        this, &FormManage::sendLinksViaMail);
        // The flag switches need at least one file among the chosen rows. Folders chosen with it
        // still go into the job, but setFileIcons leaves their cells untouched.
        if (files >= 1) {
            menu->addSeparator();
            menu->addAction(QIcon(QStringLiteral(":/images/lock.png")), tr("Giữ bảo đảm file"),
                            this, &FormManage::secureFiles);
            menu->addAction(QIcon(QStringLiteral(":/images/unlock.png")), tr("Không bảo đảm file"),
                            this, &FormManage::unsecureFiles);
            menu->addSeparator();
            menu->addAction(QIcon(QStringLiteral(":/images/direct_link.png")), tr("Bật Directlink"),
                            this, &FormManage::directFiles);
            menu->addAction(QIcon(QStringLiteral(":/images/undirect_link.png")),
                            tr("Tắt Directlink"), this, &FormManage::unDirectFiles);
        }
    }
}

// ---- rename

void FormManage::context_Edit_Filename() {
    // Not while the tab is busy (F2 reaches it then too): the table takes no keys, so an
    // editor opened in it would take none either, and the rows under it are about to be
    // listed anew.
    if (busy())
        return;
    // renamedCell already told the user why when it returns an invalid cell, so this just returns.
    const QModelIndex cell = renamedCell();
    if (!cell.isValid())
        return;
    sendEvent("Click MenuContext", "Edit file name");
    // The selection's current index may sit in another column; then nothing is edited.
    if (cell.column() != filetable::ColName)
        return;
    // Making the cell current first keeps the editor and the current index on the same row. The
    // committed edit comes back through the proxy's dataChanged into editFile.
    ui->tableManage->setCurrentIndex(cell);
    ui->tableManage->edit(cell);
}

QModelIndex FormManage::renamedCell() {
    if (menuChoice && !menuChoice->renamed.empty()) {
        // The entry is looked up again by link code, because a listing that arrived while the menu
        // was open may have moved or dropped it.
        const std::vector<int> rows = sourceRowsOf({menuChoice->renamed});
        if (rows.empty()) {
            ChosenEntries::tellNoneLeft(this);
            return {};
        }
        // The source row is mapped into the proxy, because the view edits and shows proxy indexes.
        return proxyModel->mapFromSource(model->index(rows.front(), filetable::ColName));
    }
    // selectedRows only reports rows whose cells are all selected. A selection of only some cells
    // of a row gets the "nothing chosen" box.
    if (ui->tableManage->selectionModel()->selectedRows(filetable::ColName).isEmpty()) {
        UserPrompt::current()->critical(this, appText("Lỗi!"), tr("Bạn chưa chọn file"),
                                        QMessageBox::Ok);
        return {};
    }
    return ui->tableManage->selectionModel()->currentIndex();
}

// Only topLeft's column is looked at. Icon and sort-role changes from other columns pass through
// here and stop at the column check.
void FormManage::editFile(QModelIndex topLeft, QModelIndex) {
    sendEvent("Click", "Edit file");
    if (topLeft.column() != filetable::ColName)
        return;
    // The handling's own changes, and the reload's, must not start it again.
    disconnect(proxyModel, &QAbstractItemModel::dataChanged, this, &FormManage::editFile);
    // The new name is read from the source model after the editor committed it.
    const QModelIndex source = proxyModel->mapToSource(topLeft);
    const QString name = source.data().toString();
    const QString code =
        filetable::linkCodeOf(source.sibling(source.row(), filetable::ColLink).data().toString());
    // For a row without a link the edited name stays in the model until the reload replaces it
    // with the listed one.
    if (code.isEmpty()) {
        // Nothing the service could rename: say so, and put the old name back.
        sayNoLink();
        CallWSLoadFolderTree(0, true);
        connectRename();
        return;
    }
    // Plain copies are captured by value for the call, which runs off the GUI thread. The name is
    // sent as UTF-8.
    const std::string code8 = code.toStdString();
    const std::string name8 = name.toUtf8().toStdString();
    // call returns false when the call did not start. Then the rename handler is reconnected so
    // the next edit is still handled.
    const bool started = calls->call<brisko::file_api>(
        QStringLiteral("rename"),
        [code8, name8](brisko::file_api& api) { return api.rename(code8, name8); },
        [this, code, name](const ServiceCallResult& result) { renameDone(code, name, result); });
    if (started)
        disableForm();
    else
        connectRename();
}

void FormManage::renameDone(const QString& code, const QString& name,
                            const ServiceCallResult& result) {
    // After a successful rename, if the code belongs to a folder of the listing, the kept folder
    // path takes that folder's recorded path, with "/" stored as an empty string.
    if (result.ok) {
        for (const brisko::file& folder : listing->folders) {
            if (QString::fromStdString(folder.get_linkcode()) == code) {
                const QString path = QString::fromStdString(folder.get_path());
                currentFolderPath = path == QLatin1String("/") ? QString() : path;
                break;
            }
        }
    } else {
        // A reason derived from the name itself is preferred over the service's code and message.
        const QString why = nameRefusalText(name);
        if (!why.isEmpty())
            UserPrompt::current()->critical(this, tr("Lỗi"), why, QMessageBox::Ok);
        else
            showError(result.code, QString::fromStdString(result.message));
    }
    // The reload keeps the tab busy until it shows the names the service holds, and then
    // gives it back.
    CallWSLoadFolderTree(0, true);
    // connectRename is called whatever the outcome, so the rename handler that editFile
    // disconnected is back before the user can edit again.
    connectRename();
}

void FormManage::connectRename() {
    // UniqueConnection keeps repeated calls from stacking connections, so each change runs
    // editFile once.
    connect(proxyModel, &QAbstractItemModel::dataChanged, this, &FormManage::editFile,
            Qt::UniqueConnection);
}

// ---- delete

void FormManage::on_btnDel_2_clicked() {
    sendEvent("Click", "Delete button");
    // An empty result means a box was already shown: either nothing is selected, or no selected
    // row has a link.
    const std::vector<std::string> chosen = getList_LinkCode_Of_FileSelected();
    if (chosen.empty())
        return;
    // No is the default button, so Enter does not delete.
    const QMessageBox::StandardButton answer =
        UserPrompt::current()->warning(this, tr("Thông báo"), tr("Bạn có muốn xóa file ?"),
                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // The folder may have been listed again while the question was open.
    const std::vector<std::string> codes = stillListed(chosen);
    // stillListed keeps the chosen order and drops the codes the new listing no longer has.
    if (codes.empty()) {
        ChosenEntries::tellNoneLeft(this);
        return;
    }
    // The codes are captured by value. The result handler reloads after both success and failure.
    const bool started = calls->call<brisko::file_api>(
        QStringLiteral("delete"), [codes](brisko::file_api& api) { return api.deleteItems(codes); },
        [this](const ServiceCallResult& result) {
            if (!result.ok)
                showError(result.code, QString::fromStdString(result.message));
            // The reload keeps the tab busy until it is in.
            CallWSLoadFolderTree(0, true);
        });
    // The form is disabled only for a started call. The reload started in the handler is what ends
    // the busy state.
    if (started)
        disableForm();
}

// ---- secure and direct link

void FormManage::secureFiles() {
    sendEvent("Click record", "Secure file");
    changeSecured(true);
}

void FormManage::unsecureFiles() {
    sendEvent("Click record", "Unsecure file");
    changeSecured(false);
}

void FormManage::directFiles() {
    sendEvent("Click record", "Direct link file");
    createDirectLink(true);
}

void FormManage::unDirectFiles() {
    sendEvent("Click record", "Undirect link file");
    createDirectLink(false);
}

void FormManage::changeSecured(bool status) {
    // Securing pairs ActionThread's setSecured with securedFinish and reports to
    // changeSecure_finish.
    switchFlag(QStringLiteral("secure"), status, &ActionThread::setSecured,
               &ActionThread::securedFinish, &FormManage::changeSecure_finish);
}

void FormManage::createDirectLink(bool status) {
    // Same pattern for the direct link: createDirectLink, then createDirectLinkFinish, then
    // createDirectLink_finish.
    switchFlag(QStringLiteral("direct link"), status, &ActionThread::createDirectLink,
               &ActionThread::createDirectLinkFinish, &FormManage::createDirectLink_finish);
}

void FormManage::switchFlag(const QString& action, bool status, FlagStart start,
                            FlagFinished finished, FlagFinish finish) {
    const std::vector<std::string> codes = chosenCodes();
    if (codes.empty())
        return;
    auto* job = new ActionThread;
    // A job that calls refuses to track is deleted before anything was started or connected on it.
    if (!calls->track(action, job, finished)) {
        delete job;
        return;
    }
    // The codes captured here are copied into requestCodes only when the job reports. The finish
    // handler then marks exactly the rows this job was started for.
    connect(job, finished, this,
            [this, codes, finish](bool result, bool status, int code, QString message) {
                // The rows the job was for, wherever the selection went meanwhile.
                requestCodes = codes;
                (this->*finish)(result, status, code, message);
            });
    (job->*start)(codes, status);
    // Connecting before starting ensures an immediate report from the job is not missed. The
    // finish handler's switchRefused enables the form again.
    disableForm();
}

bool FormManage::switchRefused(bool result, bool memberRule, int errorCode,
                               const QString& errorMsg) {
    // The form is enabled first, on success and refusal alike.
    enableForm();
    if (result)
        return false;
    // The member wording applies only to the secure switch and users of level 2 or lower, whatever
    // the error code. Otherwise code 11 gets the network text, and anything else the service's
    // message.
    if (memberRule && currentUser && currentUser->getLevel() <= 2)
        UserPrompt::current()->critical(
            this, appText("Lỗi!"),
            tr("Bạn là thành viên thường nên không thực hiện được chức năng này."),
            QMessageBox::Ok);
    else if (errorCode == 11)
        UserPrompt::current()->critical(this, appText("Lỗi!"), tr("Lỗi kết nối mạng !"),
                                        QMessageBox::Ok);
    else
        showError(errorCode, errorMsg);
    return true;
}

void FormManage::changeSecure_finish(bool result, bool status, int errorCode, QString errorMsg) {
    // The status comes from the job's report. On success, lock or unlock icons are set on the
    // requested rows still listed.
    if (!switchRefused(result, true, errorCode, errorMsg))
        setFileIcons(requestCodes, filetable::ColSecure,
                     status ? ":/images/lock.png" : ":/images/unlock.png");
}

void FormManage::createDirectLink_finish(bool result, bool status, int errorCode,
                                         QString errorMsg) {
    if (!switchRefused(result, false, errorCode, errorMsg))
        setFileIcons(requestCodes, filetable::ColDirectLink,
                     status ? ":/images/direct_link.png" : ":/images/undirect_link.png");
}

std::vector<std::string> FormManage::chosenCodes() {
    // Without an open menu, the selection is used, with its boxes for "nothing chosen" and "no
    // link".
    if (!menuChoice)
        return getList_LinkCode_Of_FileSelected();
    std::vector<std::string> opened;
    for (const QString& link : linkList)
        opened.push_back(filetable::linkCodeOf(link).toStdString());
    // For example, with linkList [c, a] in selection order, where a shows on view row 0 and c on
    // row 3, the result is [a, c].
    std::vector<std::string> codes = listedTopToBottom(opened);
    if (codes.empty())
        ChosenEntries::tellNoneLeft(this);
    return codes;
}

ChosenEntries::Listed FormManage::listedHere() const {
    // The lambda holds this, so a dialog may call it only while the tab exists.
    return [this](const std::vector<std::string>& codes) { return stillListed(codes); };
}

std::vector<std::string> FormManage::stillListed(const std::vector<std::string>& codes) const {
    std::set<std::string> listed;
    // Only codes the model still lists enter the set. The input order is kept below, and
    // duplicates in the input stay duplicated.
    for (int row : sourceRowsOf(codes))
        listed.insert(filetable::linkCodeOf(model->row(row).link).toStdString());
    std::vector<std::string> still;
    for (const std::string& code : codes) {
        if (listed.count(code))
            still.push_back(code);
    }
    return still;
}

std::vector<std::string>
FormManage::listedTopToBottom(const std::vector<std::string>& codes) const {
    // Each pair holds a proxy row and a code. Sorting the pairs orders them by proxy row, so the
    // order follows the view's current sort.
    std::vector<std::pair<int, std::string>> shown;
    for (int row : sourceRowsOf(codes))
        shown.emplace_back(proxyModel->mapFromSource(model->index(row, 0)).row(),
                           filetable::linkCodeOf(model->row(row).link).toStdString());
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> ordered;
    for (auto& entry : shown)
        ordered.push_back(std::move(entry.second));
    return ordered;
}

std::string FormManage::passwordOf(const std::vector<std::string>& codes) const {
    // A password is looked up only for exactly one code. With zero or several codes the result is
    // empty.
    const brisko::file* record = codes.size() == 1 ? recordOf(codes.front()) : nullptr;
    return record ? record->get_pwd() : std::string();
}

const brisko::file* FormManage::recordOf(const std::string& code) const {
    // This is a linear search returning the first match. The pointer refers into the current
    // listing and becomes invalid once listing is replaced.
    for (const brisko::file& entry : listing->entries) {
        if (entry.get_linkcode() == code)
            return &entry;
    }
    return nullptr;
}

std::vector<int> FormManage::sourceRowsOf(const std::vector<std::string>& codes) const {
    const std::set<std::string> wanted(codes.begin(), codes.end());
    std::vector<int> rows;
    // Every source row is scanned in model order. Rows with an empty link code never match, even
    // if codes contains an empty string.
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString code = filetable::linkCodeOf(model->row(row).link);
        if (!code.isEmpty() && wanted.count(code.toStdString()))
            rows.push_back(row);
    }
    return rows;
}

void FormManage::setFileIcons(const std::vector<std::string>& codes, int column, const char* icon) {
    // The rows the request was for, wherever the selection went meanwhile; folders keep
    // their empty cells.
    for (int row : sourceRowsOf(codes)) {
        // Folder rows are skipped, so their icon cells stay empty.
        if (!model->row(row).folder)
            model->setData(model->index(row, column), QString::fromLatin1(icon),
                           Qt::DecorationRole);
    }
}

void FormManage::updateSelectedSecuredStatus(bool bSecured) {
    for (const QModelIndex& cell : selectedLinkCells()) {
        const QModelIndex source =
            proxyModel->mapToSource(cell.sibling(cell.row(), filetable::ColSecure));
        // The sort role gets 1 or 0 so that sorting by this column follows the new state, and the
        // decoration shows it.
        model->setData(source, bSecured ? 1 : 0, filetable::SortRole);
        model->setData(source,
                       QString::fromLatin1(bSecured ? ":/images/lock.png" : ":/images/unlock.png"),
                       Qt::DecorationRole);
    }
}

// ---- file password

void FormManage::changeFilePassword() {
    sendEvent("Click", "Change password file");
    const std::vector<std::string> codes = chosenCodes();
    if (codes.empty())
        return;
    // Its call may still report after the dialog was closed.
    auto* dialog = new formChangeFilePassword(codes, this);
    // The dialog can narrow its codes to the entries the tab still lists when it acts.
    dialog->listedBy(listedHere());
    // The current password is filled in only for a single entry that has one.
    const std::string current = passwordOf(codes);
    if (!current.empty())
        dialog->setCurrentPassword(QString::fromStdString(current));
    // The result belongs to the entries the dialog was opened for.
    connect(dialog, &formChangeFilePassword::createPasswordSuccess, this,
            [this, codes](QString password) { createPasswordSuccess(codes, password); });
    dialog->exec();
    // The dialog is handed to releaseAfterCalls instead of being deleted here.
    releaseAfterCalls(dialog);
}

void FormManage::createPasswordSuccess(const std::vector<std::string>& codes,
                                       const QString& strPassword) {
    // The shared listing is read-only, so a copy is edited and swapped in at the end.
    auto edited = std::make_shared<FolderListing>(*listing);
    for (int row : sourceRowsOf(codes)) {
        // The source row is used as the index into entries. Rows past the end of entries get no
        // password stored.
        if (static_cast<size_t>(row) < edited->entries.size())
            edited->entries[static_cast<size_t>(row)].set_pwd(strPassword.toUtf8().toStdString());
        // Folder rows get no password icon; an empty password shows the unpassword icon.
        if (!model->row(row).folder)
            model->setData(model->index(row, filetable::ColPassword),
                           QString::fromLatin1(strPassword.isEmpty() ? ":/images/unpassword.png"
                                                                     : ":/images/password.png"),
                           Qt::DecorationRole);
    }
    listing = std::move(edited);
}

// ---- move, copy, new folder

void FormManage::on_btnMove_clicked() {
    sendEvent("Click", "Move file button");
    // A move acts on the selection, not on the context menu's entries.
    const std::vector<std::string> codes = getList_LinkCode_Of_FileSelected();
    if (codes.empty())
        return;
    // A move still running after the dialog was closed reloads the tab when it ends.
    auto* dialog = new DialogMoveFIle(codes, this);
    dialog->listedBy(listedHere());
    // When the dialog asks for a refresh, moveFileSuccess handles it.
    connect(dialog, &DialogMoveFIle::getlistToReresh, this, &FormManage::moveFileSuccess);
    dialog->exec();
    releaseAfterCalls(dialog);
}

void FormManage::copyIntoFolder() {
    // Copying also takes the selection. copyFileSuccess ignores the folder path it receives.
    const std::vector<std::string> codes = getList_LinkCode_Of_FileSelected();
    if (codes.empty())
        return;
    auto* dialog = new DialogCopyFile(codes, this);
    dialog->listedBy(listedHere());
    connect(dialog, &DialogCopyFile::getlistToReresh, this, &FormManage::copyFileSuccess);
    dialog->exec();
    releaseAfterCalls(dialog);
}

void FormManage::on_btnCreate_2_clicked() {
    sendEvent("Click", "Create folder button");
    // "0" stands for the parent when the current folder has no link code.
    const QString in =
        currentFolderLinkCode.isEmpty() ? QStringLiteral("0") : currentFolderLinkCode;
    // A folder the service creates after the dialog was closed still shows in the tab.
    auto* dialog = new Dialogcreatefol(in, this);
    connect(dialog, &Dialogcreatefol::signCreateFolderComplete, this,
            [this](int dirFlag) { CallWSLoadFolderTree(dirFlag); });
    dialog->exec();
    releaseAfterCalls(dialog);
}
