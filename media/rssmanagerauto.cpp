// The category list of the film browser, the categories chosen for auto-download, their
// history file and the timed download of their new films.
#include "core/foreignstorenotice.h"
#include "core/localpaths.h"
#include "media/partnersites.h"
#include "media/popup_rss_setdownloadfolder.h"
#include "media/rssfilestemp.h"
#include "media/rssmanager.h"
#include "ui_rssmanager.h"

#include <QCryptographicHash>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTimer>

namespace {

// A category identifier comes from the feed: the file it is fetched into is named after
// a digest of it, never after the text itself.
QString autoDownloadFileName(const QString& id) {
    // A SHA-1 digest in hex is 40 characters, so the name is "autoDownload" + 40 hex digits +
    // ".xml". It contains both "autoDownload" and ".xml", so RssFilesTemp classes it as an
    // auto-download fetch, and distinct ids never share a file.
    return QStringLiteral("autoDownload") +
           QString::fromLatin1(
               QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha1).toHex()) +
           QStringLiteral(".xml");
}

} // namespace

void RssManager::on_rssListWidget_itemClicked(QListWidgetItem* item) {
    if (busy()) {
        warn(tr("Đang tải dữ liệu, bạn vui lòng đợi"));
        return;
    }
    // Column visibility is not reapplied here; showFilmList applies it once the category's films
    // arrive.
    emptyFilmTable(false);
    const int row = ui->rssListWidget->row(item);
    // Rows of the list follow categories one to one, as built in showCategoryList. Out-of-range
    // rows are ignored once the table has already been emptied.
    if (row < 0 || row >= categories.size())
        return;
    if (!partnersites::hasFeed(currentSite())) {
        warn(tr("Website đang triển khai liên kết với Brisko, mời bạn quay lại sau"));
        return;
    }
    // The name rssListFilmsTemp.xml gives the same ready signal as a search, so a category's films
    // go through parseRssListFilmsXml too.
    feedFetcher->fetch(QStringLiteral("rssListFilmsTemp.xml"),
                       partnersites::categoryUrl(categories.at(row).guid));
    setBusy(true);
}

void RssManager::parseRssCategoryXml(const QString& path) {
    categories.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setBusy(false);
        critical(tr("Lỗi"), QStringLiteral("Không thể mở tập tin xml"));
        return;
    }
    const rssfeed::CategoryFeed feed = rssfeed::readCategoryFeed(file);
    categories = feed.categories;
    // On a parse error the list is not rebuilt, although categories already holds what
    // readCategoryFeed returned.
    if (!feed.error.isEmpty()) {
        setBusy(false);
        critical(tr("Lỗi đọc tập tin xml"), feed.error);
        return;
    }
    showCategoryList();
}

void RssManager::showCategoryList() {
    // The history is read again each time the list is shown, because its path depends on the
    // partner site chosen at that moment.
    readCategoryHistory();
    ui->rssListWidget->clear();
    for (const RssCategory& category : categories) {
        auto* item = new QListWidgetItem(category.title, ui->rssListWidget);
        for (const AutoDownloadCategory& chosen : autoDownloadCategories) {
            // Green marks a category that is chosen for auto-download, matched by guid.
            if (chosen.id == category.guid)
                item->setData(Qt::BackgroundRole, QColor(Qt::green));
        }
        item->setFlags(item->flags() ^ Qt::ItemIsEditable);
    }
    // Choices kept from an earlier run are downloaded as well as new ones.
    if (!autoDownloadCategories.isEmpty() && !autoDownloadTimer->isActive())
        autoDownloadTimer->start();
    setBusy(false);
}

QString RssManager::categoryHistoryPath() const {
    // Each partner site has its own history file in the temp folder.
    return tempFolder() + QLatin1Char('/') + partnersites::categoryHistoryFileName(currentSite());
}

void RssManager::readCategoryHistory() {
    const categoryhistory::ReadResult result = categoryhistory::read(categoryHistoryPath());
    autoDownloadCategories = result.categories;
    // autoDownloadCategories takes whatever read returned before any message is shown. A foreign
    // store is reported once through its own notice instead of as an error.
    if (result.foreign)
        foreignstorenotice::tellOnce(this, foreignstorenotice::Store::Categories,
                                     categoryHistoryPath());
    else if (result.openFailed)
        critical(tr("Lỗi"), QStringLiteral("Không thể mở tập tin xml"));
    else if (!result.error.isEmpty())
        critical(tr("Lỗi đọc tập tin xml"), result.error);
}

void RssManager::writeCategoryHistory(QList<AutoDownloadCategory> list) {
    QString error;
    if (!categoryhistory::write(categoryHistoryPath(), list, &error))
        critical(tr("Lỗi"),
                 tr("Không ghi được danh sách thể loại tải xuống tự động: %1").arg(error));
}

int RssManager::currentCategoryRow() const {
    QListWidgetItem* item = ui->rssListWidget->currentItem();
    const int row = item ? ui->rssListWidget->row(item) : -1;
    // The result is -1 when there is no current item, or when the item's row is past the
    // categories read.
    return row < categories.size() ? row : -1;
}

QMenu* RssManager::buildCategoryMenu() {
    auto* menu = new QMenu(this);
    const int row = currentCategoryRow();
    if (row < 0)
        return menu;
    const QIcon down(QStringLiteral(":/images/bt_down.png"));
    bool chosen = false;
    for (const AutoDownloadCategory& category : autoDownloadCategories) {
        if (category.id != categories.at(row).guid)
            continue;
        chosen = true;
        menu->addSeparator();
        menu->addAction(down, tr("Dừng tải xuống tự động khi có phim mới"), this,
                        &RssManager::rssAutoDownload_unSelectCategory);
    }
    // chosen picks the action: stop for a category already in the list, start for any other.
    if (!chosen) {
        menu->addSeparator();
        menu->addAction(down, tr("Tải xuống tự động khi có phim mới"), this,
                        &RssManager::rssAutoDownload_selectCategory);
    }
    return menu;
}

void RssManager::on_rssListWidget_customContextMenuRequested(const QPoint& pos) {
    QMenu* menu = buildCategoryMenu();
    menu->exec(ui->rssListWidget->viewport()->mapToGlobal(pos));
    // exec blocks until the menu closes, and the chosen action's slot has run by then, so the menu
    // can be deleted at once.
    delete menu;
}

void RssManager::rssAutoDownload_selectCategory() {
    if (!passesLevelGate())
        return;
    const int row = currentCategoryRow();
    if (row < 0)
        return;
    // The guid is kept because the folder arrives later through getDownloadFolder, which pairs it
    // with this id.
    pendingAutoDownloadCategory = categories.at(row).guid;
    auto* dialog = new Popup_rss_SetDownloadFolder(ui->rssListWidget->currentItem()->text(), this);
    // With WA_DeleteOnClose the dialog frees itself when closed, since nothing else holds it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &Popup_rss_SetDownloadFolder::send_downloadFolder, this,
            &RssManager::getDownloadFolder);
    dialog->setWindowTitle(tr("Chọn thư mục tải xuống"));
    // Modal without a nested event loop; the folder comes back through getDownloadFolder.
    dialog->open();
}

void RssManager::getDownloadFolder(const QString& downLoadFolder) {
    autoDownloadCategories.append({pendingAutoDownloadCategory, downLoadFolder});
    if (QListWidgetItem* item = ui->rssListWidget->currentItem())
        item->setData(Qt::BackgroundRole, QColor(Qt::green));
    writeCategoryHistory(autoDownloadCategories);
    // Without a stored time, the clock starts at the first choice, so the first tick only brings
    // films newer than that moment.
    if (!autoDownloadTimeKnown)
        lastTimeAutoDownload = QDateTime::currentDateTime();
    if (!autoDownloadTimer->isActive())
        autoDownloadTimer->start();
}

void RssManager::rssAutoDownload_unSelectCategory() {
    const int row = currentCategoryRow();
    if (row < 0)
        return;
    // White marks the category as no longer chosen. Only the first matching entry is removed
    // below.
    ui->rssListWidget->currentItem()->setData(Qt::BackgroundRole, QColor(Qt::white));
    const QString id = categories.at(row).guid;
    for (int i = 0; i < autoDownloadCategories.size(); ++i) {
        if (autoDownloadCategories.at(i).id == id) {
            autoDownloadCategories.removeAt(i);
            break;
        }
    }
    writeCategoryHistory(autoDownloadCategories);
}

void RssManager::processAutoDownload() {
    // After the first tick the time counts as known, so later choices no longer reset it.
    autoDownloadTimeKnown = true;
    // Each feed of this tick is judged against the time of the tick before it.
    const QDateTime since = lastTimeAutoDownload;
    // The list is copied so the loop walks a fixed set even if choices change during a warning
    // dialog.
    const QList<AutoDownloadCategory> chosen = autoDownloadCategories;
    for (const AutoDownloadCategory& category : chosen) {
        // The check depends only on the current site. A failure ends the whole tick with one
        // warning, and lastTimeAutoDownload is not advanced.
        if (!partnersites::hasFeed(currentSite())) {
            warn(tr("Website đang triển khai liên kết với Brisko, mời bạn quay lại sau"));
            return;
        }
        // Each category gets its own fetcher thread, which deletes itself once its thread
        // finishes.
        auto* fetcher = new RssFilesTemp(this);
        const QString id = category.id;
        connect(fetcher, &RssFilesTemp::autoDownload_readyParseRssListFilmsXml, this,
                [this, id, since](const QString& path) {
                    autoDownload_parseRssListFilmsXml(path, id, since);
                });
        connect(fetcher, &QThread::finished, fetcher, &QObject::deleteLater);
        fetcher->fetch(autoDownloadFileName(id), partnersites::categoryUrl(id));
    }
    // The time is taken when the fetches start, not when they finish. Example: a tick at 10:00
    // after one at 9:45 judges its feeds against 9:45, and the next tick judges against 10:00.
    lastTimeAutoDownload = QDateTime::currentDateTime();
}

void RssManager::autoDownload_parseRssListFilmsXml(const QString& path, const QString& id,
                                                   const QDateTime& since) {
    // autoDownloadLinks is shared by every category's result, so each call starts it empty.
    autoDownloadLinks.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        critical(tr("Lỗi"), QStringLiteral("Không thể mở tập tin xml"));
        return;
    }
    const rssfeed::AutoDownloadFeed feed = rssfeed::readAutoDownloadFeed(file, since);
    if (!feed.error.isEmpty()) {
        critical(QStringLiteral("parse rssXML error"), feed.error);
        return;
    }
    autoDownloadLinks = feed.links;
    // A trailing separator is dropped, so "a;b;" becomes "a;b".
    if (autoDownloadLinks.endsWith(QLatin1Char(';')))
        autoDownloadLinks.chop(1);
    // A feed with no films newer than since sends nothing.
    if (!autoDownloadLinks.isEmpty())
        sendAutoDownloadLinks(autoDownloadLinks, id);
}

void RssManager::sendAutoDownloadLinks(const QString& links, const QString& id) {
    QString folder;
    // The folder is looked up when the links are sent. If the category was unchosen in the
    // meantime, the links go out with an empty folder.
    for (const AutoDownloadCategory& category : autoDownloadCategories) {
        if (category.id == id) {
            folder = category.folder;
            break;
        }
    }
    emit addDownloadLinks(links, folder, QString());
}
