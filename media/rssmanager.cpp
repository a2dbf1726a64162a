/*
 * The search side of the film browser dialog. It builds the film table, one shared feed fetcher
 * and the auto-download timer, and it turns a keyword into a fetch whose ready signal fills the
 * table: on_pushButton_clicked, then feedFetcher->fetch, then parseRssListFilmsXml, then
 * showFilmList. While a request runs, busy() refuses a second one. Each poster is fetched on its
 * own RssFilesTemp thread, taken from a queue, with at most kPosterFetches running at once. A
 * generation counter shared by requestPoster, startPosterFetches and dropPosters keeps posters of
 * an emptied table out of the next one.
 */
#include "media/rssmanager.h"

#include "core/ruridudi.h"
#include "core/userprompt.h"
#include "media/partnersites.h"
#include "media/rssfilestemp.h"
#include "media/searchsubtitleonline.h"
#include "platform/hostconfig.h"
#include "platform/settingskeys.h"
#include "platform/settingsstore.h"
#include "ui_rssmanager.h"

#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QMovie>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTimer>

namespace {

// 15 * 60 * 1000 = 900000 ms, so the auto-download timer ticks every fifteen minutes.
constexpr int kAutoDownloadPeriodMs = 15 * 60 * 1000;
// Enough posters at once to fill the table quickly without a thread per film.
constexpr int kPosterFetches = 4;

// With no signed-in user the level is 0, so every level gate treats that case as the lowest level.
int accountLevel() {
    return currentUser ? currentUser->getLevel() : 0;
}

} // namespace

RssManager::RssManager(QWidget* parent) : QDialog(parent), ui(new Ui::RssManager) {
    ui->setupUi(this);
    // Return in the keyword field searches once, through the field's own signal.
    ui->pushButton->setAutoDefault(false);
    fillChooser();
    ui->rssListWidget->setVisible(false);
    ui->ChooseSourceFilm->setVisible(false);
    ui->label_3->setVisible(false);
    ui->label_2->setVisible(false);

    // One fetcher serves both the category feed and the film feed. RssFilesTemp::fetch ignores a
    // call while its thread still runs, so the busy() checks are what stop a request from being
    // dropped without notice.
    feedFetcher = new RssFilesTemp(this);
    connect(feedFetcher, &RssFilesTemp::readyParseRssCategoryXml, this,
            &RssManager::parseRssCategoryXml);
    connect(feedFetcher, &RssFilesTemp::readyParseRssListFilmsXml, this,
            &RssManager::parseRssListFilmsXml);
    connect(feedFetcher, &RssFilesTemp::fetchFailed, this, &RssManager::feedFetchFailed);

    autoDownloadTimer = new QTimer(this);
    autoDownloadTimer->setInterval(kAutoDownloadPeriodMs);
    connect(autoDownloadTimer, &QTimer::timeout, this, &RssManager::processAutoDownload);

    auto* loading = new QMovie(QStringLiteral(":/images/load.gif"), QByteArray(), this);
    loading->setScaledSize(QSize(20, 20));
    ui->img_loading->setMovie(loading);

    // An unreadable or missing stored time gives an invalid QDateTime. autoDownloadTimeKnown then
    // stays false, and getDownloadFolder starts the clock when the first category is chosen.
    lastTimeAutoDownload =
        rssfeed::parseStoredTime(SettingsStore().text(SettingsKeys::LastTimeAutoDownload));
    autoDownloadTimeKnown = lastTimeAutoDownload.isValid();

    ui->rssListWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    ui->ListDetail->horizontalHeader()->setStyleSheet(QStringLiteral(
        "border-top-right-radius: 10px;border-bottom-right-radius: 10px;border-top: 1px solid "
        "#c4c4c4;background-image: url(:/images/bg_title_content_delay.png);"));
    // The model starts with 6 columns, and setHorizontalHeaderLabels adds columns as needed, so
    // the seven labels give seven columns.
    filmModel = new QStandardItemModel(0, 6, this);
    filmHeaderLabels = QStringList{tr("Hình"),
                                   tr("Tiêu đề"),
                                   tr("Mô tả"),
                                   tr("Đường dẫn tải xuống"),
                                   tr("Phụ đề tiếng việt"),
                                   tr("Ngày cập nhật"),
                                   tr("Đường dẫn xem chi tiết")};
    filmModel->setHorizontalHeaderLabels(filmHeaderLabels);
    ui->ListDetail->setModel(filmModel);
    setTableColumns();
    applyColumnVisibility();
    setBusy(false);

    subtitleSearch = new SearchSubtitleOnline(true, QString(), this);
}

RssManager::~RssManager() {
    // Every fetch of the tab (feed, posters, auto-download, subtitle search) is told to
    // stop before any of them is waited for, so the waits overlap instead of adding up.
    RssFilesTemp::cancelAll(this);
    // Only the poster fetchers are waited for here. The other child fetchers wait in their own
    // destructors when QObject deletes its children.
    for (auto it = posterFetches.cbegin(); it != posterFetches.cend(); ++it) {
        it.key()->wait();
        // A fetch that finished before its cancel may leave a file whose ready signal was never
        // handled, so the recorded path is removed here.
        QFile::remove(it.value()); // a poster that arrived too late to be shown
    }
    // This runs before delete ui because storeSettings reads ChooseSourceFilm.
    storeSettings();
    delete ui;
}

void RssManager::storeSettings() {
    SettingsStore settings;
    settings.setValue(SettingsKeys::LastTimeAutoDownload,
                      rssfeed::formatStoredTime(lastTimeAutoDownload));
    settings.setValue(SettingsKeys::SourceFilm, ui->ChooseSourceFilm->currentIndex());
}

void RssManager::done(int result) {
    // When embedded in a tab page the widget is not a window, so Escape and close requests leave
    // it open.
    if (isWindow())
        QDialog::done(result);
}

void RssManager::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // addItems after clear resets the chooser's current entry to the first site.
        fillChooser();
    }
}

void RssManager::fillChooser() {
    ui->ChooseSourceFilm->clear();
    ui->ChooseSourceFilm->addItems(partnersites::homeAddresses());
}

QString RssManager::currentSite() const {
    return ui->ChooseSourceFilm->currentText();
}

void RssManager::on_ChooseSourceFilm_currentIndexChanged(const QString&) {}

void RssManager::setTableColumns() {
    ui->ListDetail->verticalHeader()->setDefaultSectionSize(64);
    // The 64-pixel poster column and row height match the 64x64 size that loadPresentImage scales
    // posters to.
    const std::pair<int, int> widths[] = {{0, 64},  {1, 420}, {5, 110}, {2, 300},
                                          {3, 350}, {4, 250}, {6, 200}};
    for (const auto& [column, width] : widths)
        ui->ListDetail->setColumnWidth(column, width);
}

void RssManager::applyColumnVisibility() {
    // Only level 3 sees column 4 (subtitle links). Columns 2 and 6 (description and page link)
    // stay hidden for everyone but remain in the model.
    const bool level3 = accountLevel() == 3;
    ui->ListDetail->setColumnHidden(2, true);
    ui->ListDetail->setColumnHidden(4, !level3);
    ui->ListDetail->setColumnHidden(6, true);
}

bool RssManager::busy() const {
    // Busy is read from the indicator's visibility and kept in no flag of its own, so setBusy is
    // the only way to change it.
    return !ui->img_loading->isHidden();
}

void RssManager::setBusy(bool busy) {
    ui->img_loading->setVisible(busy);
    // The animation runs only while it shows.
    if (busy)
        ui->img_loading->movie()->start();
    else
        ui->img_loading->movie()->stop();
    setCursor(busy ? Qt::WaitCursor : Qt::ArrowCursor);
}

void RssManager::warn(const QString& text) {
    UserPrompt::current()->warning(this, tr("Thông báo"), text, QMessageBox::Ok,
                                   QMessageBox::NoButton);
}

void RssManager::critical(const QString& title, const QString& text) {
    UserPrompt::current()->critical(this, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

bool RssManager::passesLevelGate() {
    if (accountLevel() > 2)
        return true;
    // Levels 0, 1 and 2 get this warning; only levels above 2 pass.
    warn(tr("Tài khoản của bạn không có quyền sử dụng tính năng này. Để sử dụng tính năng này bạn "
            "cần mua tài khoản VIP của") +
         QLatin1Char(' ') + QString::fromStdString(hosts::webHost()));
    return false;
}

void RssManager::emptyFilmTable(bool applyVisibility) {
    dropPosters();
    // clear() removes the columns and their headers as well, so the labels, the model binding and
    // the widths are set again afterwards.
    filmModel->clear();
    filmModel->setHorizontalHeaderLabels(filmHeaderLabels);
    ui->ListDetail->setModel(filmModel);
    setTableColumns();
    if (applyVisibility)
        applyColumnVisibility();
}

void RssManager::on_pushButton_clicked() {
    if (busy()) {
        warn(tr("Đang tải dữ liệu, bạn vui lòng đợi"));
        return;
    }
    // The table is emptied before the keyword check, so an empty search still clears the previous
    // list.
    emptyFilmTable(true);
    const QString keyword = ui->lineEdit->text().trimmed();
    if (keyword.isEmpty()) {
        warn(tr("Bạn vui lòng nhập từ khóa để tìm phim"));
        return;
    }
    if (!partnersites::hasFeed(currentSite())) {
        warn(tr("Website đang triển khai liên kết với Brisko, mời bạn quay lại sau"));
        return;
    }
    // The name rssSearchTemp.xml makes RssFilesTemp emit readyParseRssListFilmsXml, which brings
    // the result back to parseRssListFilmsXml.
    feedFetcher->fetch(QStringLiteral("rssSearchTemp.xml"), partnersites::searchUrl(keyword));
    setBusy(true);
}

void RssManager::on_lineEdit_returnPressed() {
    on_pushButton_clicked();
}

// Both feed fetches end here on failure. Poster fetchers are not connected to this slot, so a
// failed poster just leaves its cell empty.
void RssManager::feedFetchFailed() {
    setBusy(false);
    critical(tr("Lỗi"), tr("Không tải được dữ liệu phim, vui lòng thử lại sau."));
}

void RssManager::parseRssListFilmsXml(const QString& path) {
    // films is cleared first, so a file that fails to open leaves filmAt with nothing stale to
    // return.
    films.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setBusy(false);
        critical(tr("Lỗi"), QStringLiteral("Không thể mở tập tin xml"));
        return;
    }
    // Posters are dropped before parsing because readFilmFeed calls requestPoster for each row as
    // it reads, and those requests must carry the new generation.
    dropPosters();
    const rssfeed::FilmFeed feed = rssfeed::readFilmFeed(
        file, [this](int row, const QString& address) { requestPoster(row, address); });
    films = feed.films;
    // On a failed read, films keeps whatever readFilmFeed returned, but the table is not filled.
    if (feed.ok)
        showFilmList();
    else
        setBusy(false);
}

void RssManager::showFilmList() {
    // Columns 1 to 6 are set for each film. Column 0 is filled later by loadPresentImage when the
    // poster arrives.
    for (int row = 0; row < films.size(); ++row) {
        const RssFilm& film = films.at(row);
        const QDateTime published = rssfeed::parsePubDate(film.pubDate);
        filmModel->setItem(row, 1, new QStandardItem(film.title));
        // A date that does not parse shows as an empty cell instead of an invalid date.
        filmModel->setItem(row, 5,
                           new QStandardItem(published.isValid()
                                                 ? published.toString(tr("dd/MM/yyyy hh:mm"))
                                                 : QString()));
        auto* description = new QStandardItem;
        description->setData(film.description, Qt::DisplayRole);
        filmModel->setItem(row, 2, description);
        filmModel->setItem(row, 3, new QStandardItem(film.linkTitles));
        filmModel->setItem(row, 4, new QStandardItem(film.subtitleLinks));
        filmModel->setItem(row, 6, new QStandardItem(film.pageLink));
    }
    applyColumnVisibility();
    setBusy(false);
}

void RssManager::requestPoster(int row, const QString& address) {
    // The request records the generation current when it is made. After a dropPosters it no longer
    // matches and is skipped or discarded.
    posterQueue.enqueue({posterGeneration, row, address});
    startPosterFetches();
}

void RssManager::startPosterFetches() {
    // Each call fills free slots up to kPosterFetches. Stale requests are skipped without using a
    // slot, so with 10 requests queued, 4 start and each finish starts the next.
    while (posterFetches.size() < kPosterFetches && !posterQueue.isEmpty()) {
        const PosterRequest request = posterQueue.dequeue();
        if (request.generation != posterGeneration)
            continue;
        auto* fetcher = new RssFilesTemp(this);
        const QString fileName =
            rssfeed::posterFileName(request.generation, request.row, request.address);
        posterFetches.insert(fetcher, RssFilesTemp::resultPath(fileName));
        connect(fetcher, &RssFilesTemp::readyLoadPresentImage, this,
                [this, request](const QString& path) {
                    // A poster belonging to a table that was emptied in the meantime is deleted
                    // without being read.
                    if (request.generation == posterGeneration)
                        loadPresentImage(request.row, path);
                    QFile::remove(path);
                });
        // finished arrives after run() has returned. Freeing the slot here and calling
        // startPosterFetches keeps the queue draining.
        connect(fetcher, &QThread::finished, this, [this, fetcher] {
            posterFetches.remove(fetcher);
            fetcher->deleteLater();
            startPosterFetches();
        });
        fetcher->fetch(fileName, request.address);
    }
}

void RssManager::dropPosters() {
    ++posterGeneration; // posters of the old table never land in the new one
    posterQueue.clear();
    // Cancelled fetchers stay in posterFetches until their finished handler removes them, so the
    // destructor still waits for them.
    for (RssFilesTemp* fetcher : posterFetches.keys())
        fetcher->cancel();
}

void RssManager::loadPresentImage(int row, const QString& imageFile) {
    const QImage image(imageFile);
    // A file that is unreadable or not an image leaves the poster cell empty.
    if (image.isNull())
        return;
    auto* item = new QStandardItem;
    item->setData(
        QPixmap::fromImage(image.scaled(64, 64, Qt::KeepAspectRatio, Qt::FastTransformation)),
        Qt::DecorationRole);
    filmModel->setItem(row, 0, item);
}

RssFilm RssManager::filmAt(int row) const {
    // A row outside films gives a default RssFilm, so callers need no bounds check of their own.
    return row >= 0 && row < films.size() ? films.at(row) : RssFilm();
}
