// The file manager tab's selection, links and hand-offs to the transfer queues.
#include "filemanager/filetablemodel.h"
#include "filemanager/formmanage.h"

#include "core/linkparser.h"
#include "core/userprompt.h"
#include "platform/hostconfig.h"
#include "platform/systemactions.h"
#include "ui_formmanage.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QUrl>

#include <algorithm>
#include <map>

QModelIndexList FormManage::selectedLinkCells() const {
    QModelIndexList cells;
    const QModelIndexList selected = ui->tableManage->selectionModel()->selectedIndexes();
    for (const QModelIndex& index : selected) {
        if (index.column() == filetable::ColLink)
            cells.append(index);
    }
    return cells;
}

std::vector<std::string> FormManage::getList_LinkCode_Of_FileSelected() {
    if (ui->tableManage->selectionModel()->selectedIndexes().isEmpty()) {
        UserPrompt::current()->critical(this, appText("Lỗi!"), tr("Bạn chưa chọn file"),
                                        QMessageBox::Ok);
        return {};
    }
    const std::vector<std::string> codes = selectedCodes();
    if (codes.empty())
        sayNoLink();
    return codes;
}

std::vector<std::string> FormManage::selectedCodes() const {
    QModelIndexList cells = selectedLinkCells();
    std::sort(cells.begin(), cells.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<std::string> codes;
    for (const QModelIndex& cell : cells) {
        // Rows without a share link have no code the service could act on.
        const QString code = filetable::linkCodeOf(cell.data().toString());
        if (!code.isEmpty())
            codes.push_back(code.toStdString());
    }
    return codes;
}

void FormManage::sayNoLink() {
    UserPrompt::current()->critical(
        this, appText("Lỗi!"),
        tr("Mục đã chọn không có đường dẫn nên không thực hiện được chức năng này."),
        QMessageBox::Ok);
}

int FormManage::collectSelectedLinks() {
    linkList.clear();
    for (const QModelIndex& cell : selectedLinkCells()) {
        // Rows without a share link have none to collect.
        const QString link = cell.data().toString();
        if (link.isEmpty())
            continue;
        keptLink = link;
        linkList.append(link);
    }
    return int(linkList.size());
}

int FormManage::countSelectedFiles() {
    int files = 0;
    const QModelIndexList rows = ui->tableManage->selectionModel()->selectedRows(0);
    for (const QModelIndex& row : rows) {
        const brisko::file* record = recordAt(row.row());
        if (record && record->get_type() == "1")
            ++files;
    }
    return files;
}

QStringList FormManage::linksOf(const std::vector<std::string>& codes) const {
    std::map<std::string, QString> links;
    for (int row : sourceRowsOf(codes)) {
        const QString& link = model->row(row).link;
        links[filetable::linkCodeOf(link).toStdString()] = link;
    }
    QStringList ordered;
    for (const std::string& code : codes) {
        if (const auto found = links.find(code); found != links.end())
            ordered << found->second;
    }
    return ordered;
}

void FormManage::exportLinks() {
    sendEvent("Click MenuContext", "Copy link");
    // One link, also when several rows are chosen: the kept one, of the row the selection
    // reported last, while the tab still lists its entry.
    const QStringList links = linksOf({filetable::linkCodeOf(keptLink).toStdString()});
    if (links.isEmpty()) {
        ChosenEntries::tellNoneLeft(this);
        return;
    }
    QApplication::clipboard()->setText(links.front(), QClipboard::Clipboard);
}

void FormManage::sendLinksViaMail() {
    sendEvent("Click MenuContext", "Send link");
    const QStringList links = linksOf(chosenCodes());
    if (links.isEmpty())
        return;
    const QString subject = tr("Duong dan hay tren ") + QString::fromStdString(hosts::webHost());
    QString body;
    for (const QString& link : links)
        body += link + QLatin1Char('\n');
    // Encoded, so that a "&" or "#" of a subject or link cannot cut the mail short.
    const QString url =
        QStringLiteral("mailto:?subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject)) +
        QStringLiteral("&body=") + QString::fromLatin1(QUrl::toPercentEncoding(body));
    platform::openUrl(url);
}

bool FormManage::holdsDefaultFolder(const std::vector<std::string>& codes) const {
    for (const std::string& code : codes) {
        const brisko::file* record = recordOf(code);
        if (record && record->get_type() == "0" && record->get_path() == "/" &&
            (record->get_name() == "Music" || record->get_name() == "Photos"))
            return true;
    }
    return false;
}

void FormManage::DownloadFile() {
    // None: the user was told why (nothing chosen, or nothing chosen still listed).
    const std::vector<std::string> codes = chosenCodes();
    if (codes.empty())
        return;
    // The account's own default folders are not for downloading; the whole choice is
    // refused, not only them.
    if (holdsDefaultFolder(codes)) {
        UserPrompt::current()->critical(
            this, appText(QT_TRANSLATE_NOOP("QApplication", "Cảnh báo!")),
            tr("Thư mục mặc định Music, Photos không được phép tải về!"), QMessageBox::Ok);
        return;
    }
    sendEvent("Click", "Download file");
    emit downloadFile(linksOf(codes));
}

void FormManage::UploadIntoFolder() {
    sendEvent("Click", "Upload folder");
    emit uploadIntoFolder(currentFolderPath);
}

void FormManage::on_btnUpLoad_clicked() {
    UploadIntoFolder();
}

void FormManage::copyFileSuccess(QString) {}
