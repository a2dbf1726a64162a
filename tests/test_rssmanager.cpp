/*
 * Drives the RSS film tab (RssManager) and its download-folder dialog through Qt Test against a
 * local feed site started once per run, whose address reaches the tab through the BRISKO_FEED_HOST
 * environment variable. Each test builds a tab and fills it, either by a real search against pages
 * the site serves or by RssManagerProbe loading an RSS file written into a fresh temporary folder,
 * then checks the table, menus, prompts, signals and files left behind. ScriptedUserPrompt holds
 * the answers that message boxes and folder choosers get, so each answer must be queued before the
 * click that raises its box. init gives every test a level-3 user, an empty site and a new folder.
 * cleanup drops the user and removes the stored auto-download time and the category history file,
 * so no test starts from another's state.
 */
#include "core/localpaths.h"
#include "core/ruridudi.h"
#include "media/popup_rss_setdownloadfolder.h"
#include "media/rssfilestemp.h"
#include "media/searchsubtitleonline.h"
#include "platform/recordingsystemactions.h"
#include "platform/settingskeys.h"
#include "platform/settingsstore.h"
#include "platform/usertext.h"
#include "tests/mediatesthelpers.h"
#include "tests/rssmanagerprobe.h"
#include "tests/shortwaits.h"
#include "tests/support/anotheruser.h"
#include "tests/support/contextmenuprobe.h"
#include "tests/support/scripteduserprompt.h"
#include "tests/support/stalledserver.h"
#include "tests/support/tricklingbody.h"
#include "tools/devservice/mediasite.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <chrono>

// Each private slot is one Qt Test case, run between init and cleanup; a slot with a matching
// _data slot runs once for each row that slot adds.
class TestRssManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void columnVisibility_data();
    void columnVisibility();
    void searchShowsFilmsAndPosters();
    void embeddedTabIgnoresEscapeAndClose();
    void stalledPostersGoWithTheirTableAndTab();
    void searchRefusals();
    void failedFeedEndsBusyState_data();
    void failedFeedEndsBusyState();
    void storedTimeAndSiteOnDestruction();
    void filmMenuEntries_data();
    void filmMenuEntries();
    void menuActions();
    void ordinaryMemberGate();
    void folderDialog();
    void chooseAndUnchooseCategory();
    void anotherUsersChoicesAreKeptAndToldOnce();
    void autoDownloadHandsOverNewFilms();
    void contextMenusOpenAtThePointer_data();
    void contextMenusOpenAtThePointer();

private:
    // Replaces the current user with a fresh account at this level; 3 reaches every film-menu
    // entry, while 2 meets the member gate on each of them.
    void setLevel(int level);
    // Targets of the requests the site has logged since init, in the order its log holds them.
    std::vector<std::string> targets();
    // A tab showing the films of `items`.
    void loadFilms(RssManager& tab, const QString& items);
    // Writes into this test's temporary folder, truncating any file of the same name, and returns
    // the full path for the probe loaders.
    QString writeFile(const QString& name, const QByteArray& content);

    // Started once in initTestCase on a port the system picks; init clears its pages and its
    // request log before every test.
    devservice::MediaSite site;
    // Owns the user that the global currentUser points to; cleanup clears the pointer before
    // freeing the account.
    std::unique_ptr<RuriDudi> account;
    // Recreated in init, so films.xml and categories.xml of one test never reach the next.
    std::unique_ptr<QTemporaryDir> folder;
};

using mediatest::child;

namespace {

// The link title that marks a link as a Vietnamese subtitle: a film holding one gets the
// subtitle-download entry instead of the online subtitle search (see filmMenuEntries).
const QString kVi = QStringLiteral("Phụ đề Việt");

// Wraps item markup in an RSS 2.0 channel and encodes it as UTF-8, the form that both site pages
// and loaded files take.
QByteArray rss(const QString& items) {
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel>" + items +
            "</channel></rss>")
        .toUtf8();
}

// One film: the title also ends the guid, extra lands between the guid and the brisko element, and
// links fills that element, which is where the tab finds a film's download links.
QString item(const QString& title, const QString& links, const QString& extra = QString()) {
    return "<item><title>" + title + "</title><guid>http://p.invalid/" + title + "</guid>" + extra +
           "<brisko>" + links + "</brisko></item>";
}

// One download link; the tests show its title, not its url, picks the format entry and marks a
// subtitle.
QString link(const QString& url, const QString& title) {
    return "<link url=\"" + url + "\" title=\"" + title + "\"/>";
}

// The film table; the tests read column 0 as the poster, 1 the film title, 3 the link title and 5
// the date.
QTableView* table(RssManager& tab) {
    return child<QTableView>(tab, "ListDetail");
}

// The tab counts as busy while its loading label is shown; searchRefusals shows the label by hand
// to make a search seem to run.
bool busy(RssManager& tab) {
    return !child<QLabel>(tab, "img_loading")->isHidden();
}

// The poster files in the temporary folder.
QStringList posterFiles() {
    // Only plain files whose names start with poster count, so a test can show that fetched
    // posters leave nothing behind.
    return QDir(tempFolder()).entryList({QStringLiteral("poster*")}, QDir::Files);
}

// Hidden columns among 0 to 6 in rising order, so the list compares directly with
// columnVisibility's rows.
QList<int> hiddenColumns(RssManager& tab) {
    QList<int> hidden;
    for (int column = 0; column < 7; ++column) {
        if (table(tab)->isColumnHidden(column))
            hidden << column;
    }
    return hidden;
}

// The entries of a menu, a submenu's as "title>entry".
QStringList entries(QMenu* menu, const QString& prefix = QString()) {
    QStringList texts;
    for (QAction* action : menu->actions()) {
        // A separator is written as "--"; a submenu is flattened in place with its title and '>'
        // before each of its entries, giving e.g. "Tải xuống>Định dạng 720p".
        if (action->isSeparator())
            texts << prefix + QStringLiteral("--");
        else if (action->menu())
            texts << entries(action->menu(), prefix + action->text() + QLatin1Char('>'));
        else
            texts << prefix + action->text();
    }
    return texts;
}

// Depth-first search by text; an action with a submenu is only searched inside and its own text
// never matches, while a plain entry such as the several-film "Tải xuống" does.
QAction* findEntry(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        QAction* found = action->menu()           ? findEntry(action->menu(), text)
                         : action->text() == text ? action
                                                  : nullptr;
        if (found)
            return found;
    }
    return nullptr;
}

// Ends the whole run with qFatal listing the menu's entries, so a missing entry is never triggered
// through a null pointer.
QAction* entry(QMenu* menu, const QString& text) {
    QAction* found = findEntry(menu, text);
    if (!found)
        qFatal("no menu entry %s in %s", qPrintable(text), qPrintable(entries(menu).join(", ")));
    return found;
}

// Clears the selection and then selects each listed row whole; an empty list leaves nothing
// selected, which is what gives the empty film menu.
void selectRows(RssManager& tab, const QList<int>& rows) {
    table(tab)->clearSelection();
    for (int row : rows)
        table(tab)->selectionModel()->select(table(tab)->model()->index(row, 0),
                                             QItemSelectionModel::Select |
                                                 QItemSelectionModel::Rows);
}

// The notice every gated film-menu entry shows a level-2 user; the domain in it is the
// BRISKO_WEB_HOST set in initTestCase.
const QString kGate = QStringLiteral(
    "Tài khoản của bạn không có quyền sử dụng tính năng này. Để sử dụng tính năng này bạn cần "
    "mua tài khoản VIP của brisko.test.invalid");

} // namespace

void TestRssManager::initTestCase() {
    std::string error;
    // Port 0 lets the system pick a free port; hostPort then gives the real address the tab's feed
    // requests are sent to.
    QVERIFY2(site.start("127.0.0.1", 0, &error), error.c_str());
    qputenv("BRISKO_FEED_HOST", QByteArray::fromStdString(site.hostPort()));
    qputenv("BRISKO_WEB_HOST", "brisko.test.invalid");
}

void TestRssManager::init() {
    // Pages set by an earlier test cannot answer this one, and tests that count requests see only
    // their own.
    site.clearPages();
    site.requests().clear();
    folder = std::make_unique<QTemporaryDir>();
    // Level 3 is the default; a test that needs another level calls setLevel again, which replaces
    // the account.
    setLevel(3);
}

void TestRssManager::cleanup() {
    // The global is cleared first so it never points at the account being freed.
    currentUser = nullptr;
    account.reset();
    SettingsStore settings;
    // The tab reads the stored time when it is built and the history file when its categories
    // load, so both are removed to give the next test an empty start.
    settings.remove(SettingsKeys::LastTimeAutoDownload);
    QFile::remove(tempFolder() + QStringLiteral("/phimmot_rssCategoryHistory.tmp"));
}

void TestRssManager::setLevel(int level) {
    // Fixed id and credentials; only the level differs between tests.
    account = std::make_unique<RuriDudi>("1", "a@b.invalid", "s", "p", level, 0);
    currentUser = account.get();
}

std::vector<std::string> TestRssManager::targets() {
    std::vector<std::string> all;
    for (const auto& request : site.requests().all())
        all.push_back(request.target);
    return all;
}

QString TestRssManager::writeFile(const QString& name, const QByteArray& content) {
    QFile file(folder->filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(content);
    // fileName is the full path given above, passed straight to the probe loaders.
    return file.fileName();
}

void TestRssManager::loadFilms(RssManager& tab, const QString& items) {
    // Always the same file name, so each call replaces the films of the previous load.
    RssManagerProbe::loadFilms(tab, writeFile(QStringLiteral("films.xml"), rss(items)));
}

void TestRssManager::columnVisibility_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QList<int>>("hidden");
    // Levels 2 and 4 hide column 4 as well as 2 and 6; only level 3 shows it.
    QTest::newRow("level 2") << 2 << QList<int>{2, 4, 6};
    QTest::newRow("level 3") << 3 << QList<int>{2, 6};
    QTest::newRow("level 4") << 4 << QList<int>{2, 4, 6};
}

void TestRssManager::columnVisibility() {
    QFETCH(int, level);
    QFETCH(QList<int>, hidden);
    setLevel(level);
    RssManager tab;
    QCOMPARE(hiddenColumns(tab), hidden);
    QCOMPARE(table(tab)->model()->columnCount(), 7);
    // Rows are 64 pixels tall, twice the 32-pixel height the posters are scaled to in
    // searchShowsFilmsAndPosters.
    QCOMPARE(table(tab)->verticalHeader()->defaultSectionSize(), 64);
    // As built, the category list and the source chooser are hidden and no search is running.
    QVERIFY(child<QListWidget>(tab, "rssListWidget")->isHidden());
    QVERIFY(child<QWidget>(tab, "ChooseSourceFilm")->isHidden());
    QVERIFY(!busy(tab));
    loadFilms(tab, item("A", link("u", "t")));
    // Loading films must keep the columns chosen for the level.
    QCOMPARE(hiddenColumns(tab), hidden);
}

void TestRssManager::searchShowsFilmsAndPosters() {
    // The page key is the exact query the tab must send for the typed keyword: outer spaces
    // trimmed, inner spaces as %20, the ampersand as %26 and the accented letter as
    // percent-encoded UTF-8; any other encoding misses this page.
    site.setPage("/?feed=brisko&search=Phim%20hay%20%26%20m%E1%BB%9Bi",
                 rss(item("Phim hay", link("http://dl.invalid/a", "a.720p.mkv"),
                          "<pubDate>Mon, 06 Feb 2017 10:00:00 +0000</pubDate><enclosure url=\"" +
                              QString::fromStdString("http://" + site.hostPort()) +
                              "/posters/wide.png\"/>") +
                     item("Phim khác", link("http://dl.invalid/b", "b.mkv")))
                     .toStdString(),
                 "application/rss+xml");
    // A 128 by 64 PNG served as the first film's enclosure; the tab shows it at 64 by 32, halved
    // in both directions.
    site.setPage("/posters/wide.png", devservice::solidPng(128, 64, 0xff0000), "image/png");
    RssManager tab;
    tab.show();
    child<QLineEdit>(tab, "lineEdit")->setText(QStringLiteral("  Phim hay & mới "));
    // Return in the line edit starts the search just as the button does.
    QTest::keyClick(child<QLineEdit>(tab, "lineEdit"), Qt::Key_Return);
    // The busy label and wait cursor are set before the feed answers, and both are undone once it
    // has been read.
    QVERIFY(busy(tab));
    QCOMPARE(tab.cursor().shape(), Qt::WaitCursor);
    QTRY_VERIFY_WITH_TIMEOUT(!busy(tab), 30000);
    QCOMPARE(tab.cursor().shape(), Qt::ArrowCursor);
    auto* model = table(tab)->model();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("Phim hay"));
    QCOMPARE(model->index(0, 3).data().toString(), QStringLiteral("a.720p.mkv"));
    // The date column shows "Mon, 06 Feb 2017 10:00:00 +0000" as 06/02/2017 10:00.
    QCOMPARE(model->index(0, 5).data().toString(), QStringLiteral("06/02/2017 10:00"));
    // Posters arrive after the rows, so the decoration is polled for; the second film has no
    // enclosure and keeps none.
    QTRY_VERIFY_WITH_TIMEOUT(!model->index(0, 0).data(Qt::DecorationRole).isNull(), 30000);
    const QPixmap poster = model->index(0, 0).data(Qt::DecorationRole).value<QPixmap>();
    QCOMPARE(poster.size(), QSize(64, 32));
    QVERIFY(model->index(1, 0).data(Qt::DecorationRole).isNull());
    // The first request the site sees is the feed search, before the poster fetch.
    QCOMPARE(targets().front(), std::string("/?feed=brisko&search=Phim%20hay%20%26%20m%E1%BB%9Bi"));
    QCOMPARE(posterFiles(), QStringList()); // a poster's file goes once its image is read
}

void TestRssManager::embeddedTabIgnoresEscapeAndClose() {
    // As the main window holds it: made with a parent, then put into a tab page's layout.
    QWidget window;
    auto* page = new QWidget(&window);
    auto* layout = new QVBoxLayout(page);
    auto* tab = new RssManager(&window);
    layout->addWidget(tab);
    window.show();
    QVERIFY(tab->isVisible());
    QTest::keyClick(child<QLineEdit>(*tab, "lineEdit"), Qt::Key_Escape);
    QVERIFY(tab->isVisible());
    QTest::keyClick(table(*tab), Qt::Key_Escape);
    QVERIFY(tab->isVisible());
    // close() returns false: a tab embedded in a window refuses to close, just as Escape in the
    // edit or the table left it shown.
    QVERIFY(!tab->close());
    QVERIFY(tab->isVisible());

    // A tab shown as a window of its own closes as a dialog does.
    RssManager own;
    own.show();
    QTest::keyClick(child<QLineEdit>(own, "lineEdit"), Qt::Key_Escape);
    QVERIFY(!own.isVisible());
}

void TestRssManager::stalledPostersGoWithTheirTableAndTab() {
    // Accepts connections and never answers, so each poster fetch hangs until something drops it.
    StalledServer stalled;
    QVERIFY(stalled.port());
    QString items;
    // Five films, each with its own poster on the stalled server.
    for (int i = 0; i < 5; ++i)
        items +=
            item(QStringLiteral("F%1").arg(i), link("u", "t"),
                 QString::fromStdString("<enclosure url=\"" +
                                        stalled.url("/" + std::to_string(i) + ".jpg") + "\"/>"));
    site.setPage("/?feed=brisko&search=stalled", rss(items).toStdString(), "application/rss+xml");
    site.setPage("/?feed=brisko&search=next", rss(item("N", link("n", "n"))).toStdString(),
                 "application/rss+xml");
    // Clicks search and waits for the busy label to hide; a QTRY failure inside the lambda only
    // returns from the lambda, with the failure still recorded.
    auto search = [](RssManager& tab, const QString& keyword) {
        child<QLineEdit>(tab, "lineEdit")->setText(keyword);
        child<QPushButton>(tab, "pushButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!busy(tab), 30000);
    };
    // Poster fetchers still alive: the RssFilesTemp children of the tab minus the one that fetches
    // the feed.
    auto fetches = [](RssManager& tab) {
        return tab.findChildren<RssFilesTemp*>().size() - 1; // the feed's own fetcher stays
    };

    auto tab = std::make_unique<RssManager>();
    search(*tab, QStringLiteral("stalled"));
    QTRY_COMPARE_WITH_TIMEOUT(stalled.accepted(), 4, 30000); // four at a time, one waits
    // A new search drops the old table's posters, running or waiting, well before a fetch
    // left to its time-out would end (a minute). (How soon is brisko-bench-filmfetch's.)
    search(*tab, QStringLiteral("next"));
    QCOMPARE(table(*tab)->model()->rowCount(), 1);
    // All five poster fetchers, the four connected and the one waiting, must go; the waiting one
    // must never connect, so the count stays 4.
    QTRY_COMPARE_WITH_TIMEOUT(fetches(*tab), 0, 30000);
    QCOMPARE(stalled.accepted(), 4);

    search(*tab, QStringLiteral("stalled"));
    // The second stalled search brings four new connections, 8 in all.
    QTRY_COMPARE_WITH_TIMEOUT(stalled.accepted(), 8, 30000);
    QElapsedTimer dropping;
    dropping.start();
    tab.reset(); // stops them all together, and leaves no poster behind
    // Destroying the tab must not wait for the stalled fetches' own time-outs; 30 seconds stays
    // well below them.
    QVERIFY2(dropping.elapsed() < 30000, qPrintable(QString::number(dropping.elapsed())));
    QCOMPARE(posterFiles(), QStringList());
    QCOMPARE(stalled.accepted(), 8);
}

void TestRssManager::searchRefusals() {
    RssManager tab;
    loadFilms(tab, item("A", link("u", "t")));
    // Answers are consumed in order, and asked() records every box raised, with title and text.
    ScriptedUserPrompt prompt;
    // A keyword of spaces only counts as empty.
    child<QLineEdit>(tab, "lineEdit")->setText(QStringLiteral("   "));
    prompt.answer(QMessageBox::Ok);
    child<QPushButton>(tab, "pushButton")->click();
    QCOMPARE(table(tab)->model()->rowCount(), 0); // emptied before the keyword is checked
    QCOMPARE(table(tab)->model()->columnCount(), 7);
    // The refusal leaves no busy state behind.
    QVERIFY(!busy(tab));

    // While a search runs, another is refused and the table keeps its rows.
    site.setPage("/", devservice::Response{}); // an empty answer
    loadFilms(tab, item("A", link("u", "t")));
    child<QLineEdit>(tab, "lineEdit")->setText(QStringLiteral("x"));
    // Showing the loading label by hand is what makes the tab treat a search as running.
    child<QLabel>(tab, "img_loading")->show();
    prompt.answer(QMessageBox::Ok);
    child<QPushButton>(tab, "pushButton")->click();
    QCOMPARE(table(tab)->model()->rowCount(), 1);
    QCOMPARE(site.requests().size(), std::size_t(0));

    QStringList texts;
    // Both refusals share one notice title; the texts come in the order the boxes were raised:
    // empty keyword first, then the running search.
    for (const auto& asked : prompt.asked()) {
        QCOMPARE(asked.title, QStringLiteral("Thông báo"));
        texts << asked.text;
    }
    QCOMPARE(texts, QStringList({"Bạn vui lòng nhập từ khóa để tìm phim",
                                 "Đang tải dữ liệu, bạn vui lòng đợi"}));
}

void TestRssManager::failedFeedEndsBusyState_data() {
    QTest::addColumn<bool>("trickles");
    QTest::newRow("site refuses") << false;
    QTest::newRow("site trickles past the deadline") << true;
}

void TestRssManager::failedFeedEndsBusyState() {
    QFETCH(bool, trickles);
    // The guard lives for the whole test, so its 300 ms fetch deadline applies to the tab's feed
    // request in both rows.
    ShortWaits waits; // fetches of the partner sites end after a moment, not a minute
    waits.fetchDeadline = std::chrono::milliseconds(300);
    if (trickles)
        site.setPage("/?feed=brisko&search=x", tricklingBody(2000));
    else
        qputenv("BRISKO_FEED_HOST", "127.0.0.1:1");
    ScriptedUserPrompt prompt;
    prompt.answer(QMessageBox::Ok);
    RssManager tab;
    child<QLineEdit>(tab, "lineEdit")->setText(QStringLiteral("x"));
    child<QPushButton>(tab, "pushButton")->click();
    // Either failure must hide the busy label within 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!busy(tab), 20000);
    // The real host is put back before the checks below, because a failing QCOMPARE returns at
    // once and later tests read this variable.
    qputenv("BRISKO_FEED_HOST", QByteArray::fromStdString(site.hostPort()));
    // Exactly one box tells of the failure, and it carries the error title.
    QCOMPARE(prompt.asked().size(), 1);
    QCOMPARE(prompt.asked().first().title, QStringLiteral("Lỗi"));
}

void TestRssManager::storedTimeAndSiteOnDestruction() {
    {
        // With no stored time the tab knows none; on destruction it stores no time but does store
        // source site 0.
        RssManager tab;
        QVERIFY(!RssManagerProbe::timeKnown(tab));
    }
    QCOMPARE(SettingsStore().text(SettingsKeys::LastTimeAutoDownload), QString());
    QCOMPARE(SettingsStore().integer(SettingsKeys::SourceFilm, -1), 0);
    // Stored with no time zone and English day and month names, as the next tab reads it back.
    SettingsStore().setValue(SettingsKeys::LastTimeAutoDownload,
                             QStringLiteral("Tue, 07 Feb 2017 08:09:10"));
    RssManager tab;
    QVERIFY(RssManagerProbe::timeKnown(tab));
    // Read back as 7 February 2017, 08:09:10.
    QCOMPARE(RssManagerProbe::lastTime(tab), QDateTime(QDate(2017, 2, 7), QTime(8, 9, 10)));
}

void TestRssManager::filmMenuEntries_data() {
    QTest::addColumn<QString>("items");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QStringList>("menu");
    // One film with a 720p, a 1080p and an unmarked link, which gives all three format entries.
    const QString formats =
        item("F", link("L720", "Phim.720p.mkv") + link("L1080", "Phim.1080p.mkv") +
                      link("Lother", "Phim.mkv"));
    const QString copy = QStringLiteral("Sao chép đường dẫn tải xuống");
    const QString mail = QStringLiteral("Gửi đường dẫn tải xuống cho bạn bè");
    // With nothing selected the menu is empty.
    QTest::newRow("nothing selected") << formats << QList<int>{} << QStringList{};
    QTest::newRow("one film, three formats") << formats << QList<int>{0}
                                             << QStringList{copy,
                                                            "Tải xuống>Định dạng 720p",
                                                            "Tải xuống>Định dạng 1080p",
                                                            "Tải xuống>Định dạng khác",
                                                            "--",
                                                            "Tìm phụ đề trực tuyến",
                                                            "--",
                                                            mail};
    // A title ending in 1080p with no extension still counts as 1080p, and only the formats
    // present get entries.
    QTest::newRow("one film, 1080p only")
        << item("G", link("a", "x.1080p")) << QList<int>{0}
        << QStringList{copy, "Tải xuống>Định dạng 1080p", "--", "Tìm phụ đề trực tuyến", "--",
                       mail};
    // 720P in capitals is not taken as 720p, so with no format the download entry is a plain item;
    // the subtitle link swaps the online search for the subtitle-download entry.
    QTest::newRow("one film, no format, subtitle")
        << item("H", link("a", "720P.mkv") + link("s", kVi)) << QList<int>{0}
        << QStringList{copy, "--", "Tải xuống", "--", "Tải phụ đề tiếng việt", "--", mail};
    // With two films selected the menu keeps only copy, download and mail, whatever formats they
    // hold.
    QTest::newRow("two films") << formats + item("K", link("k", "k")) << QList<int>{0, 1}
                               << QStringList{copy, "--", "Tải xuống", "--", mail};
}

void TestRssManager::filmMenuEntries() {
    QFETCH(QString, items);
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, menu);
    RssManager tab;
    loadFilms(tab, items);
    selectRows(tab, rows);
    // The test takes the built menu and deletes it when the row ends.
    std::unique_ptr<QMenu> built(RssManagerProbe::filmMenu(tab));
    QCOMPARE(entries(built.get()), menu);
}

void TestRssManager::menuActions() {
    // Records the system actions the tab asks for, read back through calls().
    platform::RecordingSystemActions actions;
    RssManager tab;
    // downloadOrViewOnline is overloaded; this form carries the list of links handed on.
    QSignalSpy links(&tab, qOverload<QStringList>(&RssManager::downloadOrViewOnline));
    loadFilms(tab, item("F", link("L720", "Phim.720p.mkv") + link("L1080", "Phim.1080p.mkv") +
                                 link("Lother", "Phim.mkv")) +
                       item("Sub film", link("m", "x") + link("s1", kVi)) +
                       item("No links", QString()));
    // Selects the rows, builds a fresh menu and triggers the named entry, which entry() requires
    // to exist.
    auto run = [&](const QList<int>& rows, const QString& text) {
        selectRows(tab, rows);
        std::unique_ptr<QMenu> menu(RssManagerProbe::filmMenu(tab));
        entry(menu.get(), text)->trigger();
    };
    run({0}, QStringLiteral("Định dạng 720p"));
    run({0}, QStringLiteral("Định dạng 1080p"));
    run({0}, QStringLiteral("Định dạng khác"));
    run({1}, QStringLiteral("Tải phụ đề tiếng việt"));
    // Plain download for all three films hands one list; the expected order is the three format
    // links, m, an empty entry for the film with no links, then the subtitle link s1.
    run({0, 1, 2}, QStringLiteral("Tải xuống"));
    QCOMPARE(links.size(), 5);
    QCOMPARE(links.at(0).first().toStringList(), QStringList{"L720"});
    QCOMPARE(links.at(1).first().toStringList(), QStringList{"L1080"});
    QCOMPARE(links.at(2).first().toStringList(), QStringList{"Lother"});
    QCOMPARE(links.at(3).first().toStringList(), QStringList{"s1"});
    QCOMPARE(links.at(4).first().toStringList(),
             QStringList({"L720", "L1080", "Lother", "m", "", "s1"}));

    // Copy puts each link of the selected rows followed by a newline, the last one included.
    run({0, 1}, QStringLiteral("Sao chép đường dẫn tải xuống"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("L720\nL1080\nLother\nm\ns1\n"));

    // The mail body has each link followed by an encoded newline: m, the empty entry of the film
    // with no links, then s1, hence m%0A%0As1%0A.
    run({1, 2}, QStringLiteral("Gửi đường dẫn tải xuống cho bạn bè"));
    const auto calls = actions.calls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().arguments,
             QStringList{"mailto:?subject=Phim%20hay%20tren%20brisko&body=m%0A%0As1%0A"});

    // The subtitle search opens with the film's title.
    run({0}, QStringLiteral("Tìm phụ đề trực tuyến"));
    // The subtitle search is a child of the tab, shown with the film title in its fileName field.
    auto* search = tab.findChild<SearchSubtitleOnline*>();
    QVERIFY(search->isVisible());
    QCOMPARE(child<QLineEdit>(*search, "fileName")->text(), QStringLiteral("F"));
}

void TestRssManager::ordinaryMemberGate() {
    setLevel(2);
    platform::RecordingSystemActions actions;
    ScriptedUserPrompt prompt;
    RssManager tab;
    QSignalSpy links(&tab, qOverload<QStringList>(&RssManager::downloadOrViewOnline));
    loadFilms(tab, item("F", link("a", "x.720p")));
    // A known clipboard text shows that copy was refused rather than run.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const QStringList texts{"Sao chép đường dẫn tải xuống", "Định dạng 720p",
                            "Tìm phụ đề trực tuyến", "Gửi đường dẫn tải xuống cho bạn bè"};
    for (const QString& text : texts) {
        selectRows(tab, {0});
        std::unique_ptr<QMenu> menu(RssManagerProbe::filmMenu(tab));
        // One OK is queued for each entry, since each raises the gate notice.
        prompt.answer(QMessageBox::Ok);
        entry(menu.get(), text)->trigger();
    }
    QCOMPARE(prompt.asked().size(), texts.size());
    for (const auto& asked : prompt.asked()) {
        QCOMPARE(asked.title, QStringLiteral("Thông báo"));
        QCOMPARE(asked.text, kGate);
    }
    // Nothing was handed on, copied, mailed or opened, and the subtitle search stays hidden.
    QCOMPARE(links.size(), 0);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QVERIFY(actions.calls().isEmpty());
    QVERIFY(!tab.findChild<SearchSubtitleOnline*>()->isVisible());
}

void TestRssManager::folderDialog() {
    ScriptedUserPrompt prompt;
    // The category name passed in is shown in the rssCategory label; the path field is disabled,
    // so only the chooser fills it.
    Popup_rss_SetDownloadFolder dialog(QStringLiteral("Phim lẻ"));
    QSignalSpy sent(&dialog, &Popup_rss_SetDownloadFolder::send_downloadFolder);
    QCOMPARE(child<QLabel>(dialog, "rssCategory")->text(), QStringLiteral("Phim lẻ"));
    QVERIFY(!child<QLineEdit>(dialog, "txtPath")->isEnabled());
    dialog.show();
    prompt.answer(QMessageBox::Ok);
    // OK with no folder raises the notice (asked index 0) and sends nothing.
    child<QPushButton>(dialog, "pushButton")->click(); // nothing chosen yet
    // Chooser results are queued too, and each chooser use takes its own place in asked().
    prompt.answerPath(QStringLiteral("/phim"));
    child<QPushButton>(dialog, "selectFolder")->click();
    // An empty path is what a cancelled chooser gives back.
    prompt.answerPath(QString()); // chooser cancelled: the field keeps its text
    child<QPushButton>(dialog, "selectFolder")->click();
    // The second chooser opens at the folder chosen the first time.
    QCOMPARE(prompt.asked().last().dir, QStringLiteral("/phim"));
    QCOMPARE(child<QLineEdit>(dialog, "txtPath")->text(), QStringLiteral("/phim"));
    prompt.answer(QMessageBox::Ok);
    // OK with /phim in the field raises the same notice again (asked index 3) and sends nothing.
    child<QPushButton>(dialog, "pushButton")->click();
    QCOMPARE(sent.count(), 0);
    prompt.answerPath(QStringLiteral("/phim/lẻ"));
    child<QPushButton>(dialog, "selectFolder")->click();
    child<QPushButton>(dialog, "pushButton")->click();
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.first().first().toString(), QStringLiteral("/phim/lẻ"));
    // Sending the folder also hides the dialog.
    QVERIFY(!dialog.isVisible());
    // asked() holds notice, chooser, chooser, notice, chooser in that order, so 0 and 3 are the
    // two refusals.
    for (int i : {0, 3})
        QCOMPARE(prompt.asked().at(i).text,
                 QStringLiteral("Bạn vui lòng chọn đường dẫn để lưu tập tin tải xuống"));
}

void TestRssManager::chooseAndUnchooseCategory() {
    RssManager tab;
    // Each guid becomes a category id; the escaped ampersand is read as a plain one, as the chosen
    // id below shows.
    RssManagerProbe::loadCategories(
        tab, writeFile("categories.xml",
                       rss("<item><title>Phim lẻ</title><guid>le</guid></item>"
                           "<item><title>Phim bộ</title><guid>bo &amp; co</guid></item>")));
    auto* list = child<QListWidget>(tab, "rssListWidget");
    QCOMPARE(list->count(), 2);
    // With no category chosen, the auto-download timer stays off.
    QVERIFY(!RssManagerProbe::timer(tab)->isActive());

    list->setCurrentRow(1);
    ScriptedUserPrompt prompt;
    std::unique_ptr<QMenu> menu(RssManagerProbe::categoryMenu(tab));
    // With a row current and none chosen, the menu holds a separator and the choose entry.
    QCOMPARE(entries(menu.get()), QStringList({"--", "Tải xuống tự động khi có phim mới"}));
    entry(menu.get(), QStringLiteral("Tải xuống tự động khi có phim mới"))->trigger();
    // Choosing opens the folder dialog as a child of the tab.
    auto* dialog = tab.findChild<Popup_rss_SetDownloadFolder*>();
    QVERIFY(dialog && dialog->isVisible());
    prompt.answerPath(QStringLiteral("/phim/bộ"));
    child<QPushButton>(*dialog, "selectFolder")->click();
    child<QPushButton>(*dialog, "pushButton")->click();
    QVERIFY(!dialog->isVisible());

    // Sending the folder records the choice under the category's id, marks its row green, starts
    // the timer and writes the history file.
    QCOMPARE(RssManagerProbe::chosen(tab).size(), 1);
    QCOMPARE(RssManagerProbe::chosen(tab).first().id, QStringLiteral("bo & co"));
    QCOMPARE(list->item(1)->background().color(), QColor(Qt::green));
    QVERIFY(RssManagerProbe::timer(tab)->isActive());
    const QString history = tempFolder() + QStringLiteral("/phimmot_rssCategoryHistory.tmp");
    QVERIFY(QFile::exists(history));

    // The menu is rebuilt because it now offers stop instead of choose.
    menu.reset(RssManagerProbe::categoryMenu(tab));
    entry(menu.get(), QStringLiteral("Dừng tải xuống tự động khi có phim mới"))->trigger();
    // Stopping the only choice whitens the row and removes the history file, yet the timer keeps
    // running.
    QCOMPARE(list->item(1)->background().color(), QColor(Qt::white));
    QVERIFY(RssManagerProbe::chosen(tab).isEmpty());
    QVERIFY(!QFile::exists(history));
    QVERIFY(RssManagerProbe::timer(tab)->isActive());
}

// Choices another user left (root's file, 0600, from a start under sudo that kept the
// environment) are not damaged: none is read, the tab says once a run whose the file is
// and how to give it back, and a choice made now, which cannot be kept, says so in its own
// box. The file stays as it stands, and once given back the choices in it count again.
void TestRssManager::anotherUsersChoicesAreKeptAndToldOnce() {
    // When the run cannot hand a file to another owner, the test is skipped.
    if (!anotheruser::possible())
        QSKIP("giving a file to another user needs root (chown); test_storepaths covers the "
              "rest as far as an ordinary user can");
    const QString history = tempFolder() + QStringLiteral("/phimmot_rssCategoryHistory.tmp");
    // One stored choice, category le to /phim/lẻ, whose bytes are kept to show later that nothing
    // rewrote the file.
    QVERIFY(categoryhistory::write(history, {{"le", "/phim/lẻ"}}, nullptr));
    QFile file(history);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray kept = file.readAll();
    file.close();
    // From here on the file belongs to anotheruser::kOwner.
    QVERIFY(anotheruser::give(history));
    const QString categories =
        writeFile("categories.xml", rss("<item><title>Phim lẻ</title><guid>le</guid></item>"
                                        "<item><title>Phim bộ</title><guid>bo</guid></item>"));
    RssManager tab;
    auto* list = child<QListWidget>(tab, "rssListWidget");
    ScriptedUserPrompt prompt;
    prompt.answer(QMessageBox::Ok);
    // Two loads in a row: the warning must come only once, and neither load may pick up the stored
    // choice.
    for (int shown = 1; shown <= 2; ++shown) {
        {
            FileModesHere modes;
            RssManagerProbe::loadCategories(tab, categories);
        }
        QCOMPARE(prompt.asked().size(), 1);
        QVERIFY(RssManagerProbe::chosen(tab).isEmpty());
        QVERIFY(list->item(0)->background().color() != QColor(Qt::green));
    }
    const auto warning = prompt.asked().first();
    QCOMPARE(warning.kind, ScriptedUserPrompt::Kind::Warning);
    QCOMPARE(warning.title, QString::fromUtf8("Cảnh báo!"));
    // An empty result means the warning names this file and begins with the list's lead-in.
    QCOMPARE(anotheruser::whyNotWarning(
                 warning.text, QString::fromUtf8("Danh sách thể loại tải xuống tự động "), history),
             QString());

    list->setCurrentRow(1);
    std::unique_ptr<QMenu> menu(RssManagerProbe::categoryMenu(tab));
    entry(menu.get(), QStringLiteral("Tải xuống tự động khi có phim mới"))->trigger();
    auto* dialog = tab.findChild<Popup_rss_SetDownloadFolder*>();
    QVERIFY(dialog && dialog->isVisible());
    // Two answers queued: the chooser path, then OK for the refusal that sending raises.
    prompt.answerPath(QStringLiteral("/phim/bộ"));
    prompt.answer(QMessageBox::Ok);
    child<QPushButton>(*dialog, "selectFolder")->click();
    {
        // The refusal looks at the file again, as the user would see it.
        FileModesHere modes;
        child<QPushButton>(*dialog, "pushButton")->click();
    }
    // Three boxes in all, the warning, the chooser and the critical refusal, which names the
    // owner's user name.
    QCOMPARE(prompt.asked().size(), 3);
    const auto refused = prompt.asked().last();
    QCOMPARE(refused.kind, ScriptedUserPrompt::Kind::Critical);
    QVERIFY2(refused.text.contains(platform::userName(anotheruser::kOwner)),
             qPrintable(refused.text));
    // The file's bytes and owner are unchanged, and no other file starting with its name, hidden
    // ones included, lies beside it.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), kept);
    file.close();
    QCOMPARE(anotheruser::ownerOf(history), anotheruser::kOwner);
    QCOMPARE(QDir(tempFolder())
                 .entryList({QFileInfo(history).fileName() + '*'}, QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(history).fileName()});

    // Once the file is given back, loading again reads the stored choice with no new box: le is
    // chosen and its row turns green.
    QVERIFY(anotheruser::giveBack(history));
    {
        FileModesHere modes;
        RssManagerProbe::loadCategories(tab, categories);
    }
    QCOMPARE(prompt.asked().size(), 3);
    QCOMPARE(RssManagerProbe::chosen(tab).size(), 1);
    QCOMPARE(RssManagerProbe::chosen(tab).first().id, QStringLiteral("le"));
    QCOMPARE(list->item(0)->background().color(), QColor(Qt::green));
}

void TestRssManager::autoDownloadHandsOverNewFilms() {
    // A choice stored by an earlier run: loading the list marks it and starts the timer.
    QVERIFY(categoryhistory::write(tempFolder() + QStringLiteral("/phimmot_rssCategoryHistory.tmp"),
                                   {{"le", "/phim/lẻ"}}, nullptr));
    // The stored last time: films dated at it are old, later ones new.
    SettingsStore().setValue(SettingsKeys::LastTimeAutoDownload,
                             QStringLiteral("Mon, 06 Feb 2017 10:00:00"));
    RssManager tab;
    RssManagerProbe::loadCategories(
        tab,
        writeFile("categories.xml", rss("<item><title>Phim lẻ</title><guid>le</guid></item>")));
    QCOMPARE(child<QListWidget>(tab, "rssListWidget")->item(0)->background().color(),
             QColor(Qt::green));
    QVERIFY(RssManagerProbe::timer(tab)->isActive());

    // The stored time as the tab parsed it.
    const QDateTime last = RssManagerProbe::lastTime(tab);
    // An item with a C-locale pubDate and two links: url, and url.srt carrying the subtitle title
    // kVi holds.
    auto dated = [](const QDateTime& time, const QString& url) {
        return "<item><pubDate>" + QLocale::c().toString(time, "ddd, dd MMM yyyy hh:mm:ss") +
               "</pubDate><brisko><link url=\"" + url + "\"/><link url=\"" + url +
               ".srt\" title=\"Phụ đề Việt\"/></brisko></item>";
    };
    // One film dated exactly at the last time and one a second later; only the later counts as
    // new.
    site.setPage("/?feed=brisko&category=le",
                 rss(dated(last, "same") + dated(last.addSecs(1), "later")).toStdString());
    QSignalSpy handed(&tab, &RssManager::addDownloadLinks);
    // Runs one timer round by hand; the last time moves forward at once, before the feed has
    // answered.
    RssManagerProbe::tick(tab);
    QVERIFY(RssManagerProbe::lastTime(tab) > last);
    QVERIFY(handed.wait(30000));
    // The new film's links are joined with ';', the chosen folder comes second and the third
    // argument is empty.
    QCOMPARE(handed.first().at(0).toString(), QStringLiteral("later;later.srt"));
    QCOMPARE(handed.first().at(1).toString(), QStringLiteral("/phim/lẻ"));
    QCOMPARE(handed.first().at(2).toString(), QString());
}

void TestRssManager::contextMenusOpenAtThePointer_data() {
    QTest::addColumn<QString>("list");
    // Both lists are item views, so one lookup by object name serves each row.
    QTest::newRow("films") << "ListDetail";
    QTest::newRow("categories") << "rssListWidget";
}

// A right click reports its position in the list's viewport (below the film table's column
// titles, inside the category list's frame): the menu opens there.
void TestRssManager::contextMenusOpenAtThePointer() {
    QFETCH(QString, list);
    RssManager tab;
    loadFilms(tab, item("F", link("l", "Phim.mkv")));
    RssManagerProbe::loadCategories(
        tab, writeFile("categories.xml", rss("<item><title>Phim lẻ</title><guid>le</guid></item>")));
    selectRows(tab, {0});
    auto* view = child<QAbstractItemView>(tab, qPrintable(list));
    // The category list is shown by hand so it can be clicked.
    view->setVisible(true); // the category list is hidden in the tab as built
    view->setCurrentIndex(view->model()->index(0, 0));
    // A sized, exposed window gives the viewport a non-zero offset inside its view, so a menu
    // placed in the view's coordinates instead of the viewport's would land elsewhere.
    tab.resize(900, 500);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    QVERIFY(view->viewport()->pos() != QPoint(0, 0));
    const QPoint at(40, 12);
    // The menu must open at the click point (40, 12) of the viewport, mapped to global
    // coordinates.
    QCOMPARE(contextMenuShownAt(view, at), view->viewport()->mapToGlobal(at));
}

// QTEST_MAIN builds the QApplication that widgets and the clipboard need and runs the slots; the
// moc include supplies the Q_OBJECT code of this class, defined in a .cpp.
QTEST_MAIN(TestRssManager)
#include "test_rssmanager.moc"
