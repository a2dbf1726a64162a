// The download tab: its form, the settings it reads, the finished-download hand-over, the
// jobs it makes of file records, and its commands and context menus.
#include "core/ganalytics.h"
#include "core/globals.h"
#include "core/ruridudi.h"
#include "download/dialogfileinfo.h"
#include "download/downloadhistory.h"
#include "download/formdownload.h"
#include "media/dialogplayvideo.h"
#include "platform/recordingsystemactions.h"
#include "platform/settingskeys.h"
#include "platform/settingsstore.h"
#include "tests/deletemeanwhilerows.h"
#include "tests/downloadtabprobe.h"
#include "tests/downloadtabsession.h"
#include "tests/fakesaveclock.h"
#include "tests/faketransferenvironment.h"
#include "tests/heldretry.h"
#include "tests/shortwaits.h"
#include "tests/support/contextmenuprobe.h"
#include "tests/support/scripteduserprompt.h"
#include "tools/devservice/analyticscollector.h"
#include "tools/devservice/filecontent.h"
#include "tools/devservice/locationfaults.h"
#include "transfer/historyfile.h"
#include "transfer/transferrowlook.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSemaphore>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <cmath>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include <sys/file.h>

namespace {

// A job whose thread runs until released; one that `completes` then ends as a finished
// download does.
class BlockedJob : public DownloadFile {
public:
    // Every job made here reports size 10 and a link built from its name, so only the name and
    // path vary; `completes` picks whether run() ends as a finished download or just returns.
    BlockedJob(const QString& name, const QString& path, bool completes = false)
        : DownloadFile(name, path, {}, {}, "1", "false", "https://u/" + name, {}, 10),
          completes(completes) {}
    // run() blocks on this semaphore, so the thread never ends until the test calls release(); a
    // test that starts the job must release it before waiting on it or before the tab that holds
    // it is destroyed.
    QSemaphore released;

protected:
    // The steps keep a fixed order: wait for the release, then, only for a completing job, mark it
    // finished, report DownloadDone and end the run, as a real download's end does.
    void run() override {
        released.acquire();
        if (!completes)
            return;
        // Finished is set before the DownloadDone report, so whatever handles the report already
        // sees a finished job when it moves the row.
        setFinished(true);
        emitChanged(DownloadDone);
        endRun();
    }

private:
    // Fixed at construction; a job made without it stays in the queue after its thread ends.
    const bool completes;
};

// Records the local files and folders that would be opened.
class OpenedUrls {
public:
    // Only calls to xdg-open count, each read as its first argument turned into a URL; other
    // programs the recorder saw are dropped, and the calls keep the order they were made in.
    QList<QUrl> urls() const {
        QList<QUrl> opened;
        for (const auto& call : actions.calls()) {
            if (call.program == "xdg-open")
                opened << QUrl(call.arguments.value(0));
        }
        return opened;
    }
    // Drops the calls seen so far, so a later urls() shows only what the commands after it opened.
    void clear() { actions.clear(); }

private:
    // The recorder whose calls urls() and clear() read.
    platform::RecordingSystemActions actions;
};

// Keeps the jobs' order, so comparisons against it check order as well as membership; an empty
// list gives an empty list.
QStringList names(const QList<DownloadFile*>& jobs) {
    QStringList list;
    for (const DownloadFile* job : jobs)
        list << job->getName();
    return list;
}

// Heap record the caller must delete; its link code, URL and description all carry the name, and
// the size "4096" is the value jobsFromRecords expects to see again as a job's size.
brisko::file* record(const std::string& name, const std::string& type) {
    auto* made = new brisko::file;
    made->set_name(name);
    made->set_type(type);
    made->set_linkcode("LC" + name);
    made->set_url("https://www.example/file/LC" + name);
    made->set_description("mô tả " + name);
    made->set_size("4096");
    return made;
}

} // namespace

// QtTest runs each private slot between init() and cleanup(), so the session, folder, prompt and
// tab are made afresh for every test and every data row; only the collector lives for the whole
// run.
class TestDownloadTab : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void formSetup();
    void languageChangeRetranslates();
    void columnWidths_data();
    void columnWidths();
    void headersFitWithoutRowHeaders_data();
    void headersFitWithoutRowHeaders();
    void startAndPauseAllShowTheirImages();
    void selectedRowsAreReadable();
    void parallelDownloadsSetting_data();
    void parallelDownloadsSetting();
    void autoDownloadQueuesRestoredJobs_data();
    void autoDownloadQueuesRestoredJobs();
    void finishedDownloadsMoveToTheTop();
    void runningCounts();
    void closesWithMoreQueuedThanPlaces();
    void failedSaveAtCloseShowsNoBox();
    void jobsFromRecords_data();
    void jobsFromRecords();
    void loadedDownloadsKeepTheirOrder();
    void startAndPause();
    void runningJobsLearnWithoutACopyPerAnswer();
    void anotherProgramsFileAtARowsPathStays();
    void aKillFindsTheFileTheListSays_data();
    void aKillFindsTheFileTheListSays();
    void rowsOfAnEarlierListStayApart();
    void clicksAreReported();
    void deleteRefusedWhileRunning();
    void deleteFindsWhatRunsAfterTheQuestion_data();
    void deleteFindsWhatRunsAfterTheQuestion();
    void deleteNeedsConfirmation_data();
    void deleteNeedsConfirmation();
    void redownload_data();
    void redownload();
    void keptFilesAreCounted_data();
    void keptFilesAreCounted();
    void moves_data();
    void moves();
    void openFilesAndFolders();
    void chosenDownloadsStayChosen_data();
    void chosenDownloadsStayChosen();
    void contextMenus();
    void contextMenusOpenAtThePointer_data();
    void contextMenusOpenAtThePointer();
    void properties_data();
    void properties();
    void propertiesKeepDownloadsApart();
    void resetPassword();
    void playRequest_data();
    void playRequest();
    void playRequestsFollowTheJob();

private:
    // Replaces any earlier tab with a new parentless one; the construction reads the stored
    // settings and the history file, so tests arrange both before calling it.
    FormDownload& makeTab();
    // Idle jobs named as given, in a folder of their own, appended to the queue.
    QList<DownloadFile*> addQueued(const QStringList& jobNames);
    // Finished jobs appended below the finished table's rows.
    QList<DownloadFile*> addFinished(const QStringList& jobNames);
    // Clears the view's selection and then selects whole rows through column 0 in the given order;
    // an empty list leaves nothing selected.
    void select(QAbstractItemView* view, const QList<int>& rows);
    // Rows come back sorted, so the order in which they were selected does not affect comparisons.
    QList<int> selected(QAbstractItemView* view);
    // The lookups go by object name, the same names formSetup checks.
    QTableView* queueView() { return tab->findChild<QTableView*>("tableDownloading"); }
    QTableWidget* finishedTable() { return tab->findChild<QTableWidget*>("tableDownloaded"); }
    // The queue's model comes through the probe, which reaches into the tab for it.
    TableDownloadModel* model() { return DownloadTabProbe::model(*tab); }
    // Only sets the current page of the tab's inner tab widget; tests pass 0 or 1.
    void showPage(int index) {
        tab->findChild<QTabWidget*>("SubTabDownload")->setCurrentIndex(index);
    }
    // Reads names back from the saved list, in file order: the queue first, then the finished
    // downloads.
    QStringList historyNames();
    // A queued download of the demo account's file `code` in the test folder, as its list
    // keeps it.
    DownloadHistory::Entry queuedEntry(const QString& name, const std::string& code, qint64 size);
    // Whether the history file exists once the saves asked for so far are written.
    bool historyWritten();
    // Removes the history file once the saves asked for so far are written, so that none
    // of them brings it back.
    void forgetHistory();

    // Started once in initTestCase on a free port and kept for the whole run; init points the
    // analytics host at it and empties its hits for each test.
    devservice::AnalyticsCollector collector;
    std::unique_ptr<DownloadTabSession> session;
    // A fresh temporary folder per test, holding every path the jobs here write to.
    std::unique_ptr<QTemporaryDir> folder;
    // Holds the answers a test queues up for the tab's message boxes; cleanup fails the test if
    // any of them is never used.
    std::unique_ptr<ScriptedUserPrompt> prompt;
    // The tab is reset first in cleanup, while the prompt and session it may still use exist.
    std::unique_ptr<FormDownload> tab;
};

// Port 0 lets the system choose the port; on failure the message comes back in `error`.
void TestDownloadTab::initTestCase() {
    std::string error;
    QVERIFY2(collector.start("127.0.0.1", 0, &error), error.c_str());
}

// Removing both keys gives each test the defaults: two parallel downloads and no automatic start,
// as the "missing" data rows expect.
void TestDownloadTab::init() {
    session = std::make_unique<DownloadTabSession>();
    QVERIFY(session->start());
    // The value has the form host:port, built from the port the collector got in initTestCase.
    qputenv("BRISKO_ANALYTICS_HOST", "127.0.0.1:" + QByteArray::number(collector.port()));
    collector.clear();
    folder = std::make_unique<QTemporaryDir>();
    prompt = std::make_unique<ScriptedUserPrompt>();
    SettingsStore settings;
    for (const char* key : {SettingsKeys::DownloadThreads, SettingsKeys::AutoDownload})
        settings.remove(key);
    // A global that the start and pause commands set and clear; it starts false so each test sees
    // only its own changes.
    downloadStoppedByUser = false;
}

// Tearing down the tab first lets its last save and its stopping jobs run while the prompt still
// exists; the unanswered count then catches queued answers that no box ever took.
void TestDownloadTab::cleanup() {
    tab.reset();
    QCOMPARE(prompt->unanswered(), 0);
    prompt.reset();
    // Only clicksAreReported creates the global analytics object; deleting and nulling it keeps
    // later tests from reporting through it.
    delete analytics;
    analytics = nullptr;
    session.reset();
}

FormDownload& TestDownloadTab::makeTab() {
    tab = std::make_unique<FormDownload>(nullptr);
    return *tab;
}

// Every job gets size 10 and a path in the test folder and is handed to the model at once; the
// returned pointers are the ones the model holds, in the order given.
QList<DownloadFile*> TestDownloadTab::addQueued(const QStringList& jobNames) {
    QList<DownloadFile*> jobs;
    for (const QString& name : jobNames) {
        jobs << new DownloadFile(name, folder->filePath(name), "c", "", "1", "false",
                                 session->link(name.toStdString()), "", 10);
        model()->addJob(jobs.last());
    }
    return jobs;
}

// The jobs are marked finished before the single addLoaded call, which places finished jobs below
// the finished table's rows, as loadedDownloadsKeepTheirOrder shows.
QList<DownloadFile*> TestDownloadTab::addFinished(const QStringList& jobNames) {
    QList<DownloadFile*> jobs;
    for (const QString& name : jobNames) {
        jobs << new DownloadFile(name, folder->filePath(name), "c", "", "1", "false",
                                 session->link(name.toStdString()), "", 10);
        jobs.last()->setFinished(true);
    }
    DownloadTabProbe::addLoaded(*tab, jobs);
    return jobs;
}

// The entry carries no finished flag, so a tab that loads it lists the download in its queue.
DownloadHistory::Entry TestDownloadTab::queuedEntry(const QString& name, const std::string& code,
                                                    qint64 size) {
    DownloadHistory::Entry entry;
    entry.name = name;
    entry.path = folder->filePath(name);
    entry.url = session->link(code);
    entry.typeFile = "1";
    entry.size = size;
    return entry;
}

void TestDownloadTab::select(QAbstractItemView* view, const QList<int>& rows) {
    view->clearSelection();
    for (int row : rows)
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QList<int> TestDownloadTab::selected(QAbstractItemView* view) {
    QList<int> rows;
    for (const QModelIndex& index : view->selectionModel()->selectedRows(0))
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Without a tab it only checks whether the file exists; with one it first waits for the saves the
// tab has already asked for.
bool TestDownloadTab::historyWritten() {
    if (tab)
        tab->waitForSaves();
    return QFile::exists(session->historyPath());
}

// waitForSaves covers a live tab's saves and waitForWrites one a closed tab started, so nothing
// written later can bring the removed file back and a following historyWritten reflects only newer
// saves.
void TestDownloadTab::forgetHistory() {
    if (tab)
        tab->waitForSaves();
    QVERIFY(historyfile::waitForWrites(20000)); // a closed tab's last save
    QFile::remove(session->historyPath());
}

// The loaded jobs belong to the caller and are deleted once their names are taken.
QStringList TestDownloadTab::historyNames() {
    if (tab)
        tab->waitForSaves();
    const auto loaded = DownloadHistory::load(session->historyPath());
    const QStringList list = names(loaded.jobs);
    qDeleteAll(loaded.jobs);
    return list;
}

// Checks the object names, texts and structure the other tests rely on when they look up widgets
// by name.
void TestDownloadTab::formSetup() {
    makeTab();
    QCOMPARE(tab->objectName(), QStringLiteral("FormDownload"));
    QCOMPARE(tab->windowTitle(), QStringLiteral("Form"));
    auto* pages = tab->findChild<QTabWidget*>("SubTabDownload");
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("tDownloading"));
    QCOMPARE(pages->cornerWidget(Qt::TopRightCorner)->objectName(), QStringLiteral("menuDownload"));
    // Page 0 is the finished downloads' page, page 1 the queue's.
    QCOMPARE(pages->tabText(0), QString::fromUtf8("Tập tin đã tải"));
    QCOMPARE(pages->tabText(1), QString::fromUtf8("Tiến trình tải xuống"));
    // Four columns; columnWidths checks the widths of two of them.
    QCOMPARE(finishedTable()->columnCount(), 4);
    const QStringList headers{QString::fromUtf8("Tên file"), QString::fromUtf8("Dung lượng"),
                              "Link file", QString::fromUtf8("Thuộc thư mục")};
    for (int column = 0; column < 4; ++column) {
        const QTableWidgetItem* item = finishedTable()->horizontalHeaderItem(column);
        QCOMPARE(item->text(), headers.at(column));
        QCOMPARE(Qt::Alignment(item->textAlignment()), Qt::AlignCenter);
    }
    // Decomposed texts keep their code points.
    QCOMPARE(tab->findChild<QPushButton*>("btnDel")->text(), QString::fromUtf8("Xo\u0301a "));
    QCOMPARE(tab->findChild<QPushButton*>("btnPause")->text(),
             QString::fromUtf8("Ta\u0323m ngưng"));
    QCOMPARE(tab->findChild<QPushButton*>("btnCreate_3")->text(),
             QString::fromUtf8("Ta\u0323o m\u01a1\u0301i"));
    // The delete button answers the platform's Delete key.
    QCOMPARE(tab->findChild<QPushButton*>("btnDel")->shortcut(),
             QKeySequence(QKeySequence::Delete));
    // The start-all and pause-all buttons show only images, so each needs a tooltip to be named.
    for (const char* name : {"btnPauseAll", "btnStartAll"}) {
        QVERIFY(tab->findChild<QPushButton*>(name)->text().isEmpty());
        QVERIFY(!tab->findChild<QPushButton*>(name)->toolTip().isEmpty());
    }
    QCOMPARE(queueView()->model(), model());
    // The queue's rows are painted by a TransferRowLook delegate.
    QVERIFY(qobject_cast<TransferRowLook*>(queueView()->itemDelegate()));
    QCOMPARE(model()->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("Tập tin"));
    // Eight columns, of which columnWidths expects the last to be hidden.
    QCOMPARE(model()->columnCount(), 8);
    // A custom policy makes right clicks reach the tab's own handlers, which build the menus
    // checked in contextMenus.
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(queueView()),
                                    static_cast<QAbstractItemView*>(finishedTable())})
        QCOMPARE(view->contextMenuPolicy(), Qt::CustomContextMenu);
}

// Overwrites two texts and then sends a LanguageChange event; retranslation must restore them,
// including the empty text of the image-only button, and the model's header.
void TestDownloadTab::languageChangeRetranslates() {
    makeTab();
    auto* del = tab->findChild<QPushButton*>("btnDel");
    del->setText("x");
    tab->findChild<QPushButton*>("btnStartAll")->setText("y");
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(tab.get(), &change);
    QCOMPARE(del->text(), QString::fromUtf8("Xo\u0301a "));
    QVERIFY(tab->findChild<QPushButton*>("btnStartAll")->text().isEmpty());
    QCOMPARE(model()->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("Tập tin"));
}

// Columns 0 and 2 of the queue and column 0 of the finished table grow with the tab: going from
// 1000 to 1200 px adds 80, 60 and 120 px to them, while columns 1 and 3 of the queue (140, 120)
// and column 2 of the finished table (300) stay fixed.
void TestDownloadTab::columnWidths_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("queue"); // columns 0 and 2
    QTest::addColumn<int>("finished");     // column 0
    QTest::newRow("1000") << 1000 << QList<int>{208, 156} << 336;
    QTest::newRow("1200") << 1200 << QList<int>{288, 216} << 456;
}

// The tab is shown and exposed first so that its layout has run; the width check confirms the
// window kept the asked-for size before columns are measured.
void TestDownloadTab::columnWidths() {
    QFETCH(int, width);
    QFETCH(QList<int>, queue);
    QFETCH(int, finished);
    makeTab();
    tab->resize(width, 400);
    tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
    QCOMPARE(tab->width(), width);
    QCOMPARE(queueView()->columnWidth(0), queue.at(0));
    QCOMPARE(queueView()->columnWidth(2), queue.at(1));
    QCOMPARE(queueView()->columnWidth(1), 140);
    QCOMPARE(queueView()->columnWidth(3), 120);
    QVERIFY(queueView()->isColumnHidden(7));
    QCOMPARE(finishedTable()->columnWidth(0), finished);
    QCOMPARE(finishedTable()->columnWidth(2), 300);
}

// Thirty rows run past the bottom of a 400 px tab, so a vertical scroll bar may take part of the
// width the headers must share.
void TestDownloadTab::headersFitWithoutRowHeaders_data() {
    QTest::addColumn<int>("rows"); // in each table
    QTest::newRow("one row") << 1;
    QTest::newRow("rows past the bottom") << 30;
}

// Long file names make column 0 want more room than it gets, which must not push any header label
// past its section.
void TestDownloadTab::headersFitWithoutRowHeaders() {
    QFETCH(int, rows);
    makeTab();
    QStringList jobNames;
    for (int i = 0; i < rows; ++i)
        jobNames << QStringLiteral("phim %1 - một cái tên khá dài cho cột tập tin.mp4").arg(i);
    addQueued(jobNames);
    addFinished(jobNames);
    // About the width the tab gets in the main window at its usual size.
    tab->resize(1000, 400);
    tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
    // Each page is shown before its view is measured, and pending events are processed so the
    // switch and layout are done.
    for (int page : {1, 0}) {
        showPage(page);
        auto* view = page == 1 ? static_cast<QTableView*>(queueView()) : finishedTable();
        QCoreApplication::processEvents();
        QVERIFY(!view->verticalHeader()->isVisible());
        QVERIFY(!view->horizontalScrollBar()->isVisible());
        const QHeaderView* header = view->horizontalHeader();
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            // The header draws its label inside the style sheet's 10 px paddings, in bold
            // while a row is selected.
            const QString label = header->model()->headerData(column, Qt::Horizontal).toString();
            // Two 10 px paddings come off the section: a 140 px column leaves 120 px, and the
            // label must fit there unelided even in bold.
            const int room = header->sectionSize(column) - 2 * 10;
            QFont bold = header->font();
            bold.setBold(true);
            QCOMPARE(QFontMetrics(bold).elidedText(label, Qt::ElideRight, room), label);
        }
    }
}

// Each button must draw exactly its image: same size, and the same colours in the 8 by 8 pixel
// square from (4,4) to (11,11).
void TestDownloadTab::startAndPauseAllShowTheirImages() {
    makeTab();
    tab->resize(1000, 400);
    tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
    const QList<QPair<QString, QString>> buttons{{"btnStartAll", ":/images/bt_start_all.png"},
                                                 {"btnPauseAll", ":/images/bt_stop_all.png"}};
    for (const auto& [name, file] : buttons) {
        auto* button = tab->findChild<QPushButton*>(name);
        const QImage image(file);
        QVERIFY2(!image.isNull(), qPrintable(file));
        // The button's middle is its image's, not the tab bar's button art nor a frame.
        const QImage shown = button->grab().toImage();
        QCOMPARE(shown.size(), image.size());
        for (int y = 4; y < 12; ++y)
            for (int x = 4; x < 12; ++x)
                QCOMPARE(QColor(shown.pixel(x, y)).name(), QColor(image.pixel(x, y)).name());
    }
}

// Text of selected rows on the light selection background: dark enough to read (white on
// it was not), in both tables, focused or not.
void TestDownloadTab::selectedRowsAreReadable() {
    // Relative luminance per WCAG: each sRGB channel is linearised, then weighted 0.2126, 0.7152
    // and 0.0722.
    makeTab();
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(queueView()),
                                    static_cast<QAbstractItemView*>(finishedTable())}) {
        // Polishing applies the style sheet before the palette is read.
        view->ensurePolished();
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            const QColor back = view->palette().color(group, QPalette::Highlight);
            const QColor text = view->palette().color(group, QPalette::HighlightedText);
            QCOMPARE(back, QColor(197, 218, 255));
            // The WCAG contrast ratio assumes the background is the lighter colour; white text,
            // with luminance 1.0, gives (Lb + 0.05) / 1.05, which is below 1 and far from the 7.0
            // required.
            const double contrast = (luminance(back) + 0.05) / (luminance(text) + 0.05);
            QVERIFY2(contrast >= 7.0, qPrintable(view->objectName() + ": " + text.name()));
        }
    }
}

// "after" is what the store holds once the tab is built: a missing value stays missing with a
// limit of 2, 11 is cut to 10, and zero, negative or non-numeric values become 1, each written
// back.
void TestDownloadTab::parallelDownloadsSetting_data() {
    QTest::addColumn<QString>("stored"); // "-": missing
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("after");
    QTest::newRow("missing") << "-" << 2 << "-";
    QTest::newRow("ten") << "10" << 10 << "10";
    QTest::newRow("eleven") << "11" << 10 << "10";
    QTest::newRow("zero") << "0" << 1 << "1";
    QTest::newRow("negative") << "-3" << 1 << "1";
    QTest::newRow("not a number") << "many" << 1 << "1";
}

void TestDownloadTab::parallelDownloadsSetting() {
    QFETCH(QString, stored);
    QFETCH(int, limit);
    QFETCH(QString, after);
    if (stored != "-")
        SettingsStore().setValue(SettingsKeys::DownloadThreads, stored);
    makeTab();
    QCOMPARE(model()->maxThreads(), limit);
    const SettingsStore settings;
    QCOMPARE(settings.contains(SettingsKeys::DownloadThreads), after != "-");
    if (after != "-")
        QCOMPARE(settings.text(SettingsKeys::DownloadThreads), after);
}

// Only the stored text "true" starts the restored queue when the tab is built.
void TestDownloadTab::autoDownloadQueuesRestoredJobs_data() {
    QTest::addColumn<QString>("stored"); // "-": missing
    QTest::addColumn<bool>("started");
    QTest::newRow("missing") << "-" << false;
    QTest::newRow("off") << "false" << false;
    QTest::newRow("on") << "true" << true;
}

void TestDownloadTab::autoDownloadQueuesRestoredJobs() {
    QFETCH(QString, stored);
    QFETCH(bool, started);
    if (stored != "-")
        SettingsStore().setValue(SettingsKeys::AutoDownload, stored);
    // Too big for the volume: a start fails at once, without a transfer.
    FakeTransferEnvironment volume;
    // The files are 5 GiB each, qint64(5) << 30 = 5368709120 bytes, beyond the 4 GiB a FAT32 file
    // may hold, so a start fails without any transfer.
    volume.fileSystem = "FAT32";
    QList<DownloadFile*> saved;
    for (const char* name : {"a", "b", "c"})
        saved << new DownloadFile(name, folder->filePath(name), "", "", "1", "false",
                                  session->link(name), "", qint64(5) << 30);
    // The finished entry loads into the finished table and must stay idle whatever the setting
    // says.
    saved.at(1)->setFinished(true);
    QCOMPARE(DownloadHistory::write(session->historyPath(), DownloadHistory::document(saved, "u")),
             DownloadHistory::SaveResult::Saved);
    qDeleteAll(saved);

    makeTab();
    // Only the unfinished downloads join the queue; with the setting on their start fails, leaving
    // them failed rather than idle.
    QCOMPARE(names(model()->getJobs()), QStringList({"a", "c"}));
    for (const DownloadFile* job : model()->getJobs())
        QCOMPARE(job->getState(),
                 int(started ? DownloadFile::StateFailed : DownloadFile::StateIdle));
    QCOMPARE(DownloadTabProbe::finished(*tab).first()->getState(), int(DownloadFile::StateIdle));
}

// Two queued jobs finish, second before first: each must land at the top of the finished table,
// leave the queue, and already be saved as finished when the tab announces it.
void TestDownloadTab::finishedDownloadsMoveToTheTop() {
    makeTab();
    addFinished({"from history"});
    const QList<DownloadFile*> jobs = addQueued({"first", "second", "third"});
    QStringList order;
    // Connected to the DownloadFile* overload; the lambda records a name only if the saved list
    // already shows that job finished.
    connect(tab.get(), qOverload<DownloadFile*>(&FormDownload::filedownloadDone),
            [&](DownloadFile* job) {
                // Listed among the finished ones before anybody hears of it: the save was
                // asked for first.
                tab->waitForSaves();
                const auto loaded = DownloadHistory::load(session->historyPath());
                for (const DownloadFile* saved : loaded.jobs) {
                    if (saved->getName() == job->getName() && saved->isFinished())
                        order << job->getName();
                }
                qDeleteAll(loaded.jobs);
            });
    // The int overload carries a row number; its first report is 1, the queue row that "second"
    // held when it finished.
    QSignalSpy rows(tab.get(), qOverload<int>(&FormDownload::filedownloadDone));
    for (DownloadFile* job : {jobs.at(1), jobs.at(0)}) {
        job->setFinished(true);
        model()->downloadChanged(job, DownloadFile::DownloadDone);
    }
    QCOMPARE(order, QStringList({"second", "first"}));
    QCOMPARE(rows.count(), 2);
    QCOMPARE(rows.at(0).at(0).toInt(), 1);
    QCOMPARE(names(model()->getJobs()), QStringList({"third"}));
    QCOMPARE(names(DownloadTabProbe::finished(*tab)),
             QStringList({"first", "second", "from history"}));
    QCOMPARE(finishedTable()->rowCount(), 3);
    QCOMPARE(finishedTable()->item(0, 0)->text(), QStringLiteral("first"));
    // The size cell shows "10 B" followed by two spaces.
    QCOMPARE(finishedTable()->item(0, 1)->text(), QStringLiteral("10 B  "));
    QCOMPARE(finishedTable()->item(0, 2)->text(), session->link("first"));
    QCOMPARE(finishedTable()->item(0, 3)->text(), folder->filePath("first"));
    // The saved order is the queue first, then the finished table from top to bottom.
    QCOMPARE(historyNames(), QStringList({"third", "first", "second", "from history"}));
    // A job that finishes twice still stands once.
    model()->downloadChanged(jobs.at(0), DownloadFile::DownloadDone);
    QCOMPARE(finishedTable()->rowCount(), 3);
}

// queueItem(-1) queues every row; with no places free none of them runs, so the count stays 0.
void TestDownloadTab::runningCounts() {
    makeTab();
    tab->setDownloadThreads(0); // queued jobs wait
    addQueued({"a", "b"});
    model()->queueItem(-1);
    QCOMPARE(tab->countRunningDownloads(), 0);
    // Each isDownloading() call emits isDownloadingSign with its answer, so two calls give two
    // signals, the last one false.
    QSignalSpy sign(tab.get(), &FormDownload::isDownloadingSign);
    QVERIFY(!tab->isDownloading());
    QVERIFY(!tab->isDownloading());
    QCOMPARE(sign.count(), 2);
    QCOMPARE(sign.at(1).at(0).toBool(), false);
    // Setting the state alone is enough for the count, with no thread started.
    model()->getJobs().at(0)->setState(DownloadFile::StateRunning);
    QCOMPARE(tab->countRunningDownloads(), 1);
}

// Logout or quit with downloads waiting for a place: the stopping jobs report while the
// tab goes away, and none of it may reach the tab's freed parts (a use after free under
// AddressSanitizer before). The queue is kept.
void TestDownloadTab::closesWithMoreQueuedThanPlaces() {
    // Three rows wait for places and two are selected when the tab is destroyed; the saved list
    // must still hold all three in queue order.
    makeTab();
    tab->setDownloadThreads(0); // queued jobs wait
    addQueued({"a", "b", "c"});
    model()->queueItem(-1);
    select(queueView(), {1, 2});
    QCOMPARE(model()->getPendingJobs().size(), 3);
    tab.reset();
    QCOMPARE(historyNames(), QStringList({"a", "b", "c"}));
}

// Nobody answers a box here, so any prompt during destruction would be recorded in asked() and
// fail the check at the end.
void TestDownloadTab::failedSaveAtCloseShowsNoBox() {
    makeTab();
    addQueued({"a"});
    tab->waitForSaves();
    // A folder where the file goes: the last save fails while the tab is destroyed.
    QFile::remove(session->historyPath());
    QVERIFY(QDir().mkpath(session->historyPath()));
    tab.reset();
    QVERIFY(historyfile::waitForWrites(20000)); // failed by now, unreported
    QVERIFY(prompt->asked().isEmpty());
}

// A record is written "name/type"; a job is written "name|zip", where zip is whether its name ends
// in .zip. Type 0 gets .zip added unless all are zipped anyway; ':' and '?' turn into '_'; a
// reserved Windows device name such as Con gets a leading '_', and a repeat gets " (2)" before its
// suffix; the "TMP/" row checks that a trailing slash still yields one separator.
void TestDownloadTab::jobsFromRecords_data() {
    QTest::addColumn<QStringList>("records"); // name/type
    QTest::addColumn<QString>("downloadZip");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QStringList>("jobs"); // name|zip flag
    QTest::newRow("folder zips, the file after it does not")
        << QStringList{QString::fromUtf8("Ảnh/0"), "a:b?.mkv/1"} << "false"
        << "TMP" << QStringList{QString::fromUtf8("Ảnh.zip|true"), "a_b_.mkv|false"};
    QTest::newRow("all zipped") << QStringList{"x/1", "y/0"} << "true"
                                << "TMP/" << QStringList{"x.zip|true", "y.zip|true"};
    QTest::newRow("same name twice")
        << QStringList{"Con.TXT/1", "Con.TXT/1"} << "false"
        << "TMP" << QStringList{"_Con.TXT|false", "_Con (2).TXT|false"};
    QTest::newRow("no records") << QStringList() << "false"
                                << "TMP" << QStringList();
}

// Three queued jobs come first, so the new ones start at row 3.
void TestDownloadTab::jobsFromRecords() {
    QFETCH(QStringList, records);
    QFETCH(QString, downloadZip);
    QFETCH(QString, dir);
    QFETCH(QStringList, jobs);
    makeTab();
    addQueued({"e1", "e2", "e3"});
    showPage(0);
    QList<brisko::file*> list;
    for (const QString& r : records)
        list << record(r.section('/', 0, 0).toStdString(), r.section('/', 1).toStdString());
    QSignalSpy added(tab.get(), &FormDownload::addCompleted);
    DownloadTabProbe::getDir(*tab, list, downloadZip, dir.replace("TMP", folder->path()));
    // The records are deleted right after the call, so the checks below also show that the new
    // jobs keep no pointers into them.
    qDeleteAll(list);

    QCOMPARE(added.count(), 1);
    // Adding switches to the queue page and sets the playing row to the first new row, 3, even
    // when no record came.
    QCOMPARE(tab->findChild<QTabWidget*>("SubTabDownload")->currentIndex(), 1);
    QCOMPARE(DownloadTabProbe::playingRow(*tab), 3);
    const QList<DownloadFile*> made = model()->getJobs().mid(3);
    QStringList got;
    for (const DownloadFile* job : made) {
        QCOMPARE(job->getPath(), folder->path() + "/" + job->getName());
        QCOMPARE(job->getState(), int(DownloadFile::StateIdle));
        QVERIFY(job->getStatusText().isEmpty());
        QCOMPARE(job->getSize(), qint64(4096));
        QVERIFY(job->getUrl().startsWith("https://www.example/file/LC"));
        QVERIFY(job->getDesc().startsWith(QString::fromUtf8("mô tả ")));
        got << job->getName() + "|" + (job->getName().endsWith(".zip") ? "true" : "false");
    }
    QCOMPARE(got, jobs);
    // New jobs are listed but not queued to start.
    QVERIFY(model()->getPendingJobs().isEmpty());
    // The list is saved even when no records arrived, giving 3 + 0 names in that case.
    QCOMPARE(historyNames().size(), 3 + jobs.size()); // saved, even with no records
}

// Loaded downloads go by their state: A and C after the finished table's "earlier", B after the
// queued "queued", each side keeping the order it was loaded in.
void TestDownloadTab::loadedDownloadsKeepTheirOrder() {
    makeTab();
    addFinished({"earlier"});
    addQueued({"queued"});
    QList<DownloadFile*> loaded;
    for (const char* name : {"A", "B", "C"})
        loaded << new DownloadFile(name, folder->filePath(name), "", "", "1", "", "u", "", 1);
    loaded.at(0)->setFinished(true);
    loaded.at(2)->setFinished(true);
    DownloadTabProbe::addLoaded(*tab, loaded);
    QCOMPARE(names(DownloadTabProbe::finished(*tab)), QStringList({"earlier", "A", "C"}));
    QCOMPARE(finishedTable()->item(2, 0)->text(), QStringLiteral("C"));
    QCOMPARE(names(model()->getJobs()), QStringList({"queued", "B"}));
}

void TestDownloadTab::startAndPause() {
    makeTab();
    // Empty table: start asks for a selection, start all does nothing at all.
    prompt->answer(QMessageBox::Ok);
    downloadStoppedByUser = true;
    // An empty table makes the start button show a notice and clear the stopped-by-user flag.
    tab->on_btnStart_clicked();
    QCOMPARE(prompt->asked().last().text,
             QString::fromUtf8("Hãy chọn các tập tin để bắt đầu tải xuống"));
    QVERIFY(!downloadStoppedByUser);
    downloadStoppedByUser = true;
    // Private slots are reached by name through the meta-object; the public start slot is called
    // directly.
    QMetaObject::invokeMethod(tab.get(), "on_btnStartAll_clicked");
    QVERIFY(downloadStoppedByUser);
    // Pause all on an empty table still writes the list.
    QVERIFY(!historyWritten());
    downloadStoppedByUser = false;
    QMetaObject::invokeMethod(tab.get(), "on_btnPauseAll_clicked");
    QVERIFY(downloadStoppedByUser);
    QVERIFY(historyWritten());

    tab->setDownloadThreads(0); // queued jobs wait
    addQueued({"a", "b", "c"});
    // With no selection, start picks row 0 and also selects it.
    tab->on_btnStart_clicked(); // nothing selected: the first row
    QCOMPARE(selected(queueView()), QList<int>{0});
    QCOMPARE(names(model()->getPendingJobs()), QStringList({"a"}));
    QCOMPARE(model()->getJobs().at(0)->getStatusText(), QStringLiteral("Queued"));

    // Pause without a selection: a notice, nothing saved, the flag set all the same.
    forgetHistory();
    queueView()->clearSelection();
    prompt->answer(QMessageBox::Ok);
    downloadStoppedByUser = false;
    QMetaObject::invokeMethod(tab.get(), "on_btnPause_clicked");
    QCOMPARE(prompt->asked().last().text,
             QString::fromUtf8("Hãy chọn các tập tin cần tạm dừng tải xuống"));
    QVERIFY(downloadStoppedByUser);
    QVERIFY(!historyWritten());

    // Pausing the selected row takes it off the pending list, stops it, and saves the list.
    select(queueView(), {0});
    QMetaObject::invokeMethod(tab.get(), "on_btnPause_clicked");
    QVERIFY(model()->getPendingJobs().isEmpty());
    QCOMPARE(model()->getJobs().at(0)->getState(), int(DownloadFile::StateStopped));
    QVERIFY(historyWritten());

    // The menu's start leaves the flag alone; start all clears it.
    select(queueView(), {2, 1});
    QMetaObject::invokeMethod(tab.get(), "contextStart_clicked");
    QVERIFY(downloadStoppedByUser);
    QCOMPARE(names(model()->getPendingJobs()), QStringList({"b", "c"}));
    // Start all queues every row in row order, including the paused one.
    QMetaObject::invokeMethod(tab.get(), "on_btnStartAll_clicked");
    QVERIFY(!downloadStoppedByUser);
    QCOMPARE(names(model()->getPendingJobs()), QStringList({"a", "b", "c"}));
}

// What a running job learns of the server's file reaches the list in the tab's usual
// rhythm, with no copy of the list for each answer: a server whose every answer names a new
// version of its file, the answers cut until the seventh, and the clock of the saves
// standing still: no copy of the list at all until it moves; then one, with what the job
// knows then.
void TestDownloadTab::runningJobsLearnWithoutACopyPerAnswer() {
    // The fake clock keeps the tab's spaced saves from running until advance() is called.
    FakeSaveClock clock;
    ShortWaits waits;
    // Shared and atomic because the route handler is copied into the service and runs on its
    // thread, while the test reads the count afterwards.
    const auto calls = std::make_shared<std::atomic<int>>(0);
    session->service().routePrefix("GET", "/renewing/", [calls](const devservice::Request&) {
        // Answer n names version vn in its ETag; answers 1 to 6 stop after 50 of their 200 bytes
        // and only the seventh is whole.
        const int call = ++*calls;
        devservice::Response answer;
        answer.body = std::string(200, 'x');
        answer.setHeader("ETag", "\"v" + std::to_string(call) + '"');
        if (call < 7)
            answer.cutAfter = 50;
        return answer;
    });
    makeTab();
    auto* job = new DownloadFile("renewing.bin", folder->filePath("renewing.bin"), "c", "", "1",
                                 "false", session->link("renewing"), "", 200);
    model()->addJob(job);
    job->setSession(QString("https://127.0.0.1:%1/renewing/file").arg(session->service().port()));
    // An immediate save first, so the next one must wait a full spacing on the fake clock;
    // `before` counts snapshots after it.
    tab->saveAllDownloadsNow();
    const BackgroundSaver* saver = tab->findChild<BackgroundSaver*>();
    QVERIFY(saver);
    const int before = saver->counts().snapshots;
    model()->queueItem(0);
    QTRY_COMPARE_WITH_TIMEOUT(job->getStatusText(), QString("Completed"), 20000);
    // Exactly seven requests: six cut answers and the complete one.
    QCOMPARE(calls->load(), 7);
    // Seven answers with changed ETags made no snapshot while the clock stood still; one advance
    // by kSpacing makes exactly one.
    QCOMPARE(saver->counts().snapshots, before);
    clock.advance(BackgroundSaver::kSpacing);
    QCOMPARE(saver->counts().snapshots, before + 1);
    QVERIFY(historyfile::waitForWrites(20000));
    const auto loaded = DownloadHistory::load(session->historyPath());
    // A null shared_ptr whose deleter frees the loaded jobs when it goes out of scope, even if a
    // check returns early.
    const std::shared_ptr<void> freed(nullptr, [&](void*) { qDeleteAll(loaded.jobs); });
    QCOMPARE(loaded.jobs.size(), 1);
    QVERIFY(loaded.jobs[0]->isFinished());
}

// A file another program made at a queued row's path before the row started: the row
// downloads beside it under a free name, which its row shows and the saved list keeps; the
// other file stays as it was.
void TestDownloadTab::anotherProgramsFileAtARowsPathStays() {
    ShortWaits waits;
    // The file's size is 70000 and its last argument is the number later used to rebuild its bytes
    // in the tests that call generateContent.
    const std::string code = session->addFile("/", "phim.mp4", 70000, 77);
    makeTab();
    auto* job = new DownloadFile("phim.mp4", folder->filePath("phim.mp4"), "c", "", "1", "false",
                                 session->link(code), "", 70000);
    model()->addJob(job);
    // 50000 bytes that the row never wrote, put at its path after the row was listed but before it
    // starts.
    const QByteArray theirs(50000, 'o');
    QFile other(folder->filePath("phim.mp4"));
    QVERIFY(other.open(QIODevice::WriteOnly) && other.write(theirs) == theirs.size());
    other.close();
    QStringList shown;
    // Records the first column's text of each changed row; only the first argument of dataChanged
    // is used.
    connect(model(), &QAbstractItemModel::dataChanged, [&](const QModelIndex& from) {
        if (from.column() == 0)
            shown << model()->index(from.row(), 0).data().toString();
    });
    model()->queueItem(0);
    QTRY_COMPARE_WITH_TIMEOUT(finishedTable()->rowCount(), 1, 30000);
    // The row's name changed exactly once, to the first free name, which puts " (2)" before the
    // suffix.
    QCOMPARE(shown, QStringList{"phim (2).mp4"});
    QCOMPARE(finishedTable()->item(0, 0)->text(), QStringLiteral("phim (2).mp4"));
    QVERIFY(other.open(QIODevice::ReadOnly));
    // The other program's 50000 bytes are untouched, and the download's 70000 bytes went to the
    // new name.
    QCOMPARE(other.readAll(), theirs);
    QFile mine(folder->filePath("phim (2).mp4"));
    QVERIFY(mine.open(QIODevice::ReadOnly));
    QCOMPARE(mine.size(), qint64(70000));
    tab->waitForSaves();
    QVERIFY(historyfile::waitForWrites(20000));
    const auto loaded = DownloadHistory::load(session->historyPath());
    const std::shared_ptr<void> freed(nullptr, [&](void*) { qDeleteAll(loaded.jobs); });
    QCOMPARE(loaded.jobs.size(), 1);
    // The saved list keeps the new path and name, so a later start continues the file the row
    // really owns.
    QCOMPARE(loaded.jobs[0]->getPath(), folder->filePath("phim (2).mp4"));
    QCOMPARE(loaded.jobs[0]->getName(), QStringLiteral("phim (2).mp4"));
}

// Three of the four rows end with the download going on at its own path; only an error page before
// the list recorded the file gives a new name.
void TestDownloadTab::aKillFindsTheFileTheListSays_data() {
    QTest::addColumn<bool>("bytesCame"); // the first answer brought bytes; else an error page
    QTest::addColumn<bool>("savesRan");  // the tab's saves, in their rhythm, ran before the kill
    QTest::addColumn<bool>("sameName");  // the next start goes on at the download's path
    QTest::newRow("bytes went in, the tab's saves not yet") << true << false << true;
    QTest::newRow("bytes went in, the tab's saves ran") << true << true << true;
    // The empty file it made, which the list does not know yet, is all a kill loses.
    QTest::newRow("nothing went in, the tab's saves not yet") << false << false << false;
    QTest::newRow("nothing went in, the tab's saves ran") << false << true << true;
}

// The program is killed while a download of its list waits to retry after its first answer,
// and starts again from the list on disk then. The list said that the file was the
// download's before its first byte went in, whatever the rhythm of the tab's saves: the next
// start goes on with it. A kill before the list knew the file loses at most the empty file
// the download made.
void TestDownloadTab::aKillFindsTheFileTheListSays() {
    QFETCH(bool, bytesCame);
    QFETCH(bool, savesRan);
    QFETCH(bool, sameName);
    FakeSaveClock clock;
    ShortWaits waits;
    HeldRetry held; // the killed run stays parked, holding nothing
    const qint64 size = 100000;
    const std::string code = session->addFile("/", "model.bin", size, 7);
    const QString path = folder->filePath("model.bin");
    // The list is written before the tab is made, so the tab loads one queued download of 100000
    // bytes.
    QCOMPARE(DownloadHistory::write(
                 session->historyPath(),
                 DownloadHistory::document({queuedEntry("model.bin", code, size)}, "demo")),
             DownloadHistory::SaveResult::Saved);
    makeTab();
    tab->saveAllDownloadsNow(); // the next save waits for the clock
    QVERIFY(historyfile::waitForWrites(20000));
    // The next request for the file's location fails once: either it stops after 40000 bytes or it
    // answers with status 500.
    session->service().locationFaults().next(bytesCame
                                                 ? devservice::LocationFault::cutShort(40000)
                                                 : devservice::LocationFault::withStatus(500));
    model()->queueItem(0);
    // From here the run is parked in its retry wait, which stands in for the moment of the kill.
    QVERIFY(held.waitUntilWaiting());
    // The download has already made its file: 40000 bytes when bytes came, empty otherwise.
    QCOMPARE(QFileInfo(path).size(), bytesCame ? qint64(40000) : qint64(0));
    if (savesRan) {
        // The save the run asked for is put off until the clock moves.
        QTRY_VERIFY(clock.waiting() > 0);
        clock.advance(BackgroundSaver::kSpacing);
    }
    // All writes are finished before the list is read, as a killed program leaves only what
    // reached the disk.
    QVERIFY(historyfile::waitForWrites(20000));

    const auto loaded = DownloadHistory::load(session->historyPath());
    QCOMPARE(loaded.jobs.size(), 1);
    // A job rebuilt from the list on disk alone stands in for the next start; the unique_ptr frees
    // it.
    const std::unique_ptr<DownloadFile> next(loaded.jobs.first());
    next->startDownload();
    QTRY_VERIFY_WITH_TIMEOUT(next->isFinished(), 30000);
    QVERIFY(next->wait(30000));
    // With a new name the empty file stays at the old path, so the folder holds two files instead
    // of one.
    const QString expected = sameName ? path : folder->filePath("model (2).bin");
    QCOMPARE(next->getPath(), expected);
    const std::string bytes = devservice::generateContent(7, 0, size_t(size));
    QFile written(expected);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll() == QByteArray(bytes.data(), int(bytes.size())));
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files).size(), sameName ? 1 : 2);
    if (!sameName)
        QCOMPARE(QFileInfo(path).size(), qint64(0));
}

// A list the version before left says nothing of the files its downloads own: fifty rows of
// one name that show no byte of a file, and another program's file at that name. Each row
// downloads into a file of its own, and the other program's stays.
void TestDownloadTab::rowsOfAnEarlierListStayApart() {
    ShortWaits waits;
    // Ten places let many of the fifty rows run at once and compete for the same name.
    SettingsStore().setValue(SettingsKeys::DownloadThreads, QStringLiteral("10"));
    const qint64 size = 3000;
    const std::string code = session->addFile("/", "phim.mp4", size, 11);
    const QString path = folder->filePath("phim.mp4");
    const QByteArray theirs(500, 'o');
    QFile other(path);
    QVERIFY(other.open(QIODevice::WriteOnly) && other.write(theirs) == theirs.size());
    other.close();
    // The writer marks each entry own_file="none"; removing all 50 of those attributes makes the
    // list look like one that says nothing about owned files.
    QByteArray list = DownloadHistory::document(
        QVector<DownloadHistory::Entry>(50, queuedEntry("phim.mp4", code, size)), "demo");
    QCOMPARE(list.count(" own_file=\"none\""), 50);
    list.replace(" own_file=\"none\"", "");
    QCOMPARE(DownloadHistory::write(session->historyPath(), list),
             DownloadHistory::SaveResult::Saved);
    makeTab();
    QCOMPARE(model()->getJobs().size(), 50);
    model()->queueItem(-1);
    // Fifty downloads may take long, hence the two-minute limit.
    QTRY_COMPARE_WITH_TIMEOUT(finishedTable()->rowCount(), 50, 120000);
    QVERIFY(other.open(QIODevice::ReadOnly));
    QCOMPARE(other.readAll(), theirs);
    const std::string bytes = devservice::generateContent(11, 0, size_t(size));
    QSet<QString> paths;
    for (DownloadFile* job : DownloadTabProbe::finished(*tab)) {
        paths << job->getPath();
        QFile mine(job->getPath());
        QVERIFY(mine.open(QIODevice::ReadOnly));
        QVERIFY(mine.readAll() == QByteArray(bytes.data(), int(bytes.size())));
    }
    QCOMPARE(paths.size(), 50);
    // No row took the other program's path, so the folder ends with 50 downloaded files plus that
    // one: 51.
    QVERIFY(!paths.contains(path));
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files).size(), 51);
}

void TestDownloadTab::clicksAreReported() {
    // The global analytics object is freed in cleanup; its hits go to the collector through the
    // host set in init.
    analytics = new GAnalytics(nullptr, QStringLiteral("UA-1"), QString());
    makeTab();
    tab->setDownloadThreads(0);
    QMetaObject::invokeMethod(tab.get(), "on_btnStartAll_clicked"); // empty: no event
    addQueued({"a", "b", "c"});
    tab->on_btnStart_clicked();
    QMetaObject::invokeMethod(tab.get(), "on_btnStartAll_clicked");
    for (const char* command :
         {"contextMoveFirst_clicked", "contextMoveLast_clicked", "contextUp_clicked",
          "contextDown_clicked", "contextOpenFolder_clicked", "contextPause_clicked"}) {
        select(queueView(), {1});
        QMetaObject::invokeMethod(tab.get(), command);
    }
    // type|category|action|label (the screen name of a view); no hit carries a value.
    QStringList expected{"appview|||Form download",
                         "event|FormDownload|Click|Start download button",
                         "event|FormDownload|Click|Start all button",
                         "event|FormDownload|Click context menu|Move first",
                         "event|FormDownload|Click context menu|Move last",
                         "event|FormDownload|Click context menu|Move up",
                         "event|FormDownload|Click context menu|Move down",
                         "event|FormDownload|Click context menu|Open folder"};
    // Both lists are sorted, since hits may reach the collector in any order.
    std::sort(expected.begin(), expected.end());
    const auto received = [&] {
        QStringList hits;
        for (const auto& hit : collector.hits()) {
            // Measurement Protocol fields: t is the hit type, ec, ea and el the event's category,
            // action and label, cd a view's screen name, and ev an event value, marked by "|ev".
            const bool event = hit.field("t") == "event";
            hits << QString::fromStdString(
                hit.field("t") + "|" + hit.field("ec") + "|" + hit.field("ea") + "|" +
                (event ? hit.field("el") : hit.field("cd")) + (hit.has("ev") ? "|ev" : ""));
        }
        std::sort(hits.begin(), hits.end());
        return hits;
    };
    // Hits arrive asynchronously, so the comparison is retried until it holds or times out.
    QTRY_COMPARE(received(), expected);
}

// A started job and an idle one are selected together; delete must refuse with one notice and keep
// both rows.
void TestDownloadTab::deleteRefusedWhileRunning() {
    makeTab();
    addQueued({"idle"});
    // Started directly as a thread, without going through the queue.
    auto* running = new BlockedJob("running", folder->filePath("running"));
    model()->addJob(running);
    running->start();
    select(queueView(), {0, 1});
    prompt->answer(QMessageBox::Ok);
    QMetaObject::invokeMethod(tab.get(), "on_btnDel_clicked");
    QCOMPARE(prompt->asked().size(), 1);
    QCOMPARE(prompt->asked().at(0).text,
             QString::fromUtf8("Bạn phải <b>dừng tải xuống</b> các tập tin đã chọn trước khi xóa"));
    QCOMPARE(model()->rowCount(), 2);
    // Released and waited for so that the thread has ended before cleanup destroys the tab.
    running->released.release();
    QVERIFY(running->wait(30000));
}

// The rows come from addDeleteMeanwhileRows, which gets the refusal text and the notice naming a
// download that finished while the question was open.
void TestDownloadTab::deleteFindsWhatRunsAfterTheQuestion_data() {
    addDeleteMeanwhileRows(
        QString::fromUtf8("Bạn phải <b>dừng tải xuống</b> các tập tin đã chọn trước khi xóa"),
        QString::fromUtf8("<b>next</b> đã tải xong trong lúc chờ xác nhận nên không bị xóa: "
                          "tập tin nằm trong trang \"Tập tin đã tải\"."));
}

// What the user chose is judged again once the question is answered: a download that
// started meanwhile is refused as one running when it was chosen, one that finished
// meanwhile is named; neither is kept without a word.
void TestDownloadTab::deleteFindsWhatRunsAfterTheQuestion() {
    QFETCH(QStringList, chosen);
    QFETCH(bool, nextEnds);
    QFETCH(QString, told);
    makeTab();
    // One place: the first job takes it and the second waits behind it.
    tab->setDownloadThreads(1);
    auto* first = new BlockedJob("first", folder->filePath("first"), true);
    auto* next = new BlockedJob("next", folder->filePath("next"), true);
    model()->addJobs({first, next});
    addQueued({"idle"});
    model()->queueItem(0);
    model()->queueItem(1);
    QVERIFY(first->isRunning());
    QVERIFY(!next->isRunning());
    // Ended before the tab goes, which waits for the downloads it stops.
    const auto releaseAll = qScopeGuard([&] {
        for (BlockedJob* job : {first, next})
            job->released.release();
    });
    showPage(1);
    QList<int> rows;
    // Rows are found by name in the queue's current order.
    for (const QString& name : chosen)
        rows << int(names(model()->getJobs()).indexOf(name));
    select(queueView(), rows);

    // Runs while the confirmation is open: releasing the first job frees its place, so the next
    // one starts; in some rows it then finishes too and moves to the finished table.
    prompt->answer(QMessageBox::Ok, [&] {
        first->released.release();
        QTRY_VERIFY(next->isRunning());
        if (nextEnds) {
            next->released.release();
            QTRY_VERIFY(DownloadTabProbe::finished(*tab).contains(next));
        }
        QVERIFY(!DownloadTabProbe::finished(*tab).isEmpty());
    });
    // A second OK for the box that names the download which finished during the question.
    if (!told.isEmpty())
        prompt->answer(QMessageBox::Ok);
    QMetaObject::invokeMethod(tab.get(), "on_btnDel_clicked");

    QCOMPARE(prompt->asked().size(), told.isEmpty() ? 1 : 2);
    QCOMPARE(prompt->asked().at(0).title, QString::fromUtf8("Xác nhận xóa"));
    if (!told.isEmpty())
        QCOMPARE(prompt->asked().at(1).text, told);
    QTEST(names(model()->getJobs()), "queueAfter");
    QTEST(names(DownloadTabProbe::finished(*tab)), "finishedAfter");
    // The history says the same.
    QCOMPARE(historyNames(), names(model()->getJobs()) + names(DownloadTabProbe::finished(*tab)));
}

void TestDownloadTab::deleteNeedsConfirmation_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("queueAfter");
    QTest::addColumn<QStringList>("finishedAfter");
    const QStringList allQueued{"q0", "q1", "q2"};
    const QStringList allFinished{"f0", "f1", "f2"};
    // Rows 2 and 0 are chosen in each table, so a confirmed delete leaves only the middle one, q1
    // or f1.
    QTest::newRow("queue, confirmed")
        << 1 << int(QMessageBox::Ok) << QStringList{"q1"} << allFinished;
    QTest::newRow("queue, cancelled") << 1 << int(QMessageBox::Cancel) << allQueued << allFinished;
    QTest::newRow("finished, confirmed")
        << 0 << int(QMessageBox::Ok) << allQueued << QStringList{"f1"};
    QTest::newRow("finished, cancelled")
        << 0 << int(QMessageBox::Cancel) << allQueued << allFinished;
}

void TestDownloadTab::deleteNeedsConfirmation() {
    QFETCH(int, page);
    QFETCH(int, answer);
    QFETCH(QStringList, queueAfter);
    QFETCH(QStringList, finishedAfter);
    makeTab();
    addQueued({"q0", "q1", "q2"});
    addFinished({"f0", "f1", "f2"});
    for (const char* name : {"q0", "f0", "f2"}) { // a partial and two complete files
        QFile file(folder->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    showPage(page);
    // Nothing selected: a notice.
    prompt->answer(QMessageBox::Ok);
    QMetaObject::invokeMethod(tab.get(), "on_btnDel_clicked");
    QCOMPARE(prompt->asked().last().text,
             QString::fromUtf8("Vui lòng chọn ít nhất một tập tin cần xoá"));

    // Removing the saved list here makes historyWritten report only the save of the delete itself.
    forgetHistory();
    select(page == 1 ? static_cast<QAbstractItemView*>(queueView()) : finishedTable(), {2, 0});
    QSignalSpy deleted(tab.get(), &FormDownload::delCompleted);
    prompt->answer(QMessageBox::StandardButton(answer));
    QMetaObject::invokeMethod(tab.get(), "on_btnDel_clicked");
    QCOMPARE(prompt->asked().last().title, QString::fromUtf8("Xác nhận xóa"));
    // The box offers both OK and Cancel.
    QCOMPARE(prompt->asked().last().buttons, QMessageBox::Ok | QMessageBox::Cancel);
    const bool confirmed = answer == QMessageBox::Ok;
    QCOMPARE(deleted.count(), confirmed ? 1 : 0);
    QCOMPARE(names(model()->getJobs()), queueAfter);
    QCOMPARE(names(DownloadTabProbe::finished(*tab)), finishedAfter);
    QCOMPARE(finishedTable()->rowCount(), finishedAfter.size());
    // Only a confirmed delete saves the list.
    QCOMPARE(historyWritten(), confirmed);
    for (const char* name : {"q0", "f0", "f2"}) // files stay on disk
        QVERIFY(QFile::exists(folder->filePath(name)));
}

void TestDownloadTab::redownload_data() {
    QTest::addColumn<int>("redownloadAnswer");
    // deleteAnswer 0 means the delete question is never asked; moved says the chosen downloads go
    // back to the queue.
    QTest::addColumn<int>("deleteAnswer"); // 0: not asked
    QTest::addColumn<bool>("moved");
    // Another writer (another copy of the program) holds the file's lock.
    QTest::addColumn<bool>("held");
    QTest::newRow("confirmed") << int(QMessageBox::Ok) << int(QMessageBox::Ok) << true << false;
    QTest::newRow("confirmed, the file being written elsewhere: left to its writer")
        << int(QMessageBox::Ok) << int(QMessageBox::Ok) << true << true;
    QTest::newRow("deletion cancelled")
        << int(QMessageBox::Ok) << int(QMessageBox::Cancel) << false << false;
    QTest::newRow("cancelled") << int(QMessageBox::Cancel) << 0 << false << false;
}

void TestDownloadTab::redownload() {
    QFETCH(int, redownloadAnswer);
    QFETCH(int, deleteAnswer);
    QFETCH(bool, moved);
    QFETCH(bool, held);
    makeTab();
    addQueued({"queued"});
    const QList<DownloadFile*> finished = addFinished({"present", "kept", "removed by hand"});
    // The session link of "present" must survive the trip back to the queue.
    finished.at(0)->setSession("https://dl.example/present");
    QFile present(folder->filePath("present"));
    QVERIFY(present.open(QIODevice::WriteOnly));
    present.write("old bytes");
    present.close();
    QFile writer(present.fileName());
    // An exclusive, non-blocking flock on a second open file description; while `writer` stays
    // open, other flock calls on the file fail.
    if (held) {
        QVERIFY(writer.open(QIODevice::Append));
        QCOMPARE(::flock(writer.handle(), LOCK_EX | LOCK_NB), 0);
    }
    showPage(0);
    // Rows 2 and 0: "removed by hand", which has no file on disk, and "present", which has nine
    // bytes.
    select(finishedTable(), {2, 0});
    prompt->answer(QMessageBox::StandardButton(redownloadAnswer));
    if (deleteAnswer)
        prompt->answer(QMessageBox::StandardButton(deleteAnswer));
    // A third OK for the notice that names the file kept because another writer holds it.
    if (held)
        prompt->answer(QMessageBox::Ok);
    QMetaObject::invokeMethod(tab.get(), "contextRedownload_clicked");

    QCOMPARE(prompt->asked().at(0).title, QString::fromUtf8("Xác nhận tải lại"));
    QCOMPARE(prompt->asked().at(0).text,
             QString::fromUtf8("Bạn có chắc muốn tải lại tập tin này không?\n"
                               "Sau khi bạn tải lại nếu tập tin tồn tại sẽ bị xóa."));
    if (deleteAnswer)
        QCOMPARE(prompt->asked().at(1).title, QString::fromUtf8("Xác nhận xóa"));
    // The question said the file would go: the one kept is told, by its path.
    QCOMPARE(prompt->asked().size(), 1 + (deleteAnswer ? 1 : 0) + (held ? 1 : 0));
    if (held) {
        QCOMPARE(prompt->asked().at(2).title, QString::fromUtf8("Tải lại"));
        QCOMPARE(prompt->asked().at(2).text,
                 QString::fromUtf8("Tập tin sau đây đang được một chương trình khác hoặc một tải "
                                   "xuống khác ghi nên được giữ lại, không bị xóa:\n%1\nKhi tải "
                                   "lại, tải xuống sẽ chờ đến khi tập tin được ghi xong rồi tải "
                                   "tiếp từ phần đã có.")
                     .arg(present.fileName()));
    }
    // The file goes only when the downloads move and nobody holds it; a held file keeps its 9
    // bytes, "old bytes".
    QCOMPARE(QFile::exists(present.fileName()), !moved || held);
    if (held)
        QCOMPARE(present.size(), qint64(9));
    if (!moved) {
        QCOMPARE(names(model()->getJobs()), QStringList({"queued"}));
        QCOMPARE(names(DownloadTabProbe::finished(*tab)),
                 QStringList({"present", "kept", "removed by hand"}));
        return;
    }
    // Listed once: back in the queue, idle, with its link, password, path and location.
    QCOMPARE(names(model()->getJobs()), QStringList({"queued", "removed by hand", "present"}));
    QCOMPARE(names(DownloadTabProbe::finished(*tab)), QStringList({"kept"}));
    QCOMPARE(finishedTable()->rowCount(), 1);
    QCOMPARE(finishedTable()->item(0, 0)->text(), QStringLiteral("kept"));
    for (const DownloadFile* job : model()->getJobs().mid(1)) {
        QVERIFY(!job->isFinished());
        // Each returning job is idle, not finished, and shows the same text as the question's
        // title.
        QCOMPARE(job->getStatusText(), QString::fromUtf8("Tải lại"));
        QCOMPARE(job->getState(), int(DownloadFile::StateIdle));
    }
    QCOMPARE(model()->getJobs().at(2)->getSession(), QStringLiteral("https://dl.example/present"));
    QVERIFY(model()->getPendingJobs().isEmpty());
    QCOMPARE(historyNames(), QStringList({"queued", "removed by hand", "present", "kept"}));
}

// held is how many of the two chosen files another writer locks; %1 in the text stands for the
// kept paths.
void TestDownloadTab::keptFilesAreCounted_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("held");     // of the two downloads chosen
    QTest::addColumn<QString>("told"); // %1: the files kept
    QTest::newRow("English, one file")
        << "brisko_en.qm" << 1
        << "This file is being written by another program or another download, so it was kept, "
           "not deleted:\n%1\nThe re-download waits until the writing has finished, then "
           "continues from what is already there.";
    QTest::newRow("English, two files")
        << "brisko_en.qm" << 2
        << "These files are being written by another program or another download, so they were "
           "kept, not deleted:\n%1\nThe re-downloads wait until the writing has finished, then "
           "continue from what is already there.";
    QTest::newRow("Japanese, two files")
        << "brisko_ja.qm" << 2
        << "次のファイルは別のプログラムまたは別のダウンロードが書き込み中のため、削除せずに残し"
           "ました:\n%1\n再ダウンロードは書き込みが終わるのを待ってから、既にある部分の続きをダ"
           "ウンロードします。";
}

// The box that names the files another writer kept speaks of one file, or of several.
void TestDownloadTab::keptFilesAreCounted() {
    QFETCH(QString, language);
    QFETCH(int, held);
    QFETCH(QString, told);
    QTranslator catalogue;
    // BRISKO_LANG_DIR comes from the build; the catalogue must load or the expected texts could
    // not match.
    QVERIFY(catalogue.load(QStringLiteral(BRISKO_LANG_DIR "/") + language));
    QCoreApplication::installTranslator(&catalogue);
    // The guard removes the translator even when a check returns early, so later tests see
    // untranslated texts.
    const auto removeCatalogue =
        qScopeGuard([&catalogue] { QCoreApplication::removeTranslator(&catalogue); });
    makeTab();
    addFinished({"a", "b"});
    std::vector<std::unique_ptr<QFile>> writers;
    QStringList kept;
    for (const char* name : {"a", "b"}) {
        writers.push_back(std::make_unique<QFile>(folder->filePath(name)));
        QFile& writer = *writers.back();
        QVERIFY(writer.open(QIODevice::WriteOnly) && writer.write("old bytes") == 9);
        // The first `held` files get locked and listed in `kept`; the rest are only written.
        if (int(kept.size()) == held)
            continue;
        QCOMPARE(::flock(writer.handle(), LOCK_EX | LOCK_NB), 0);
        kept << writer.fileName();
    }
    showPage(0);
    select(finishedTable(), {0, 1});
    // Three OKs: the redownload question, the delete question and the notice naming the kept
    // files.
    for (int answer = 0; answer < 3; ++answer)
        prompt->answer(QMessageBox::Ok);
    QMetaObject::invokeMethod(tab.get(), "contextRedownload_clicked");
    QCOMPARE(prompt->asked().size(), 3);
    // The paths fill %1, one per line, in the order they were locked.
    QCOMPARE(prompt->asked().last().text, told.arg(kept.join('\n')));
}

void TestDownloadTab::moves_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<int>>("rows");
    // order lists former rows in their new places; selectedAfter is the selection after the move.
    QTest::addColumn<QList<int>>("order"); // former rows
    QTest::addColumn<QList<int>>("selectedAfter");
    // Rows 5 and 2 go to the top in row order, 2 then 5, and the selection follows them to rows 0
    // and 1; moving to the last place works the same way at the bottom.
    QTest::newRow("first") << "contextMoveFirst_clicked" << QList<int>{5, 2}
                           << QList<int>{2, 5, 0, 1, 3, 4} << QList<int>{0, 1};
    QTest::newRow("last") << "contextMoveLast_clicked" << QList<int>{0, 3}
                          << QList<int>{1, 2, 4, 5, 0, 3} << QList<int>{4, 5};
    // Row 0 cannot go up, row 1 goes up past it, giving 1, 0, ..., with only row 0 selected after;
    // moving down from the bottom mirrors this.
    QTest::newRow("up at the top")
        << "contextUp_clicked" << QList<int>{0, 1} << QList<int>{1, 0, 2, 3, 4, 5} << QList<int>{0};
    QTest::newRow("down at the bottom") << "contextDown_clicked" << QList<int>{4, 5}
                                        << QList<int>{0, 1, 2, 3, 5, 4} << QList<int>{5};
    QTest::newRow("up, nothing selected")
        << "contextUp_clicked" << QList<int>{} << QList<int>{0, 1, 2, 3, 4, 5} << QList<int>{};
}

void TestDownloadTab::moves() {
    QFETCH(QString, command);
    QFETCH(QList<int>, rows);
    QFETCH(QList<int>, order);
    QFETCH(QList<int>, selectedAfter);
    makeTab();
    const QStringList start{"0", "1", "2", "3", "4", "5"};
    addQueued(start);
    select(queueView(), rows);
    QMetaObject::invokeMethod(tab.get(), command.toLatin1().constData());
    QStringList expected;
    for (int former : order)
        expected << start.at(former);
    QCOMPARE(names(model()->getJobs()), expected);
    QCOMPARE(selected(queueView()), selectedAfter);
    // Each move is saved in the new order.
    QCOMPARE(historyNames(), expected);
}

void TestDownloadTab::openFilesAndFolders() {
    OpenedUrls opened;
    makeTab();
    // "gone" is made, then removed after "missing" is pointed into it, so that download lacks both
    // its file and its folder.
    QVERIFY(QDir(folder->path()).mkdir("gone"));
    const QList<DownloadFile*> jobs = addFinished({"there", "missing", "also there"});
    for (const char* name : {"there", "also there"}) {
        QFile file(folder->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    jobs.at(1)->setPath(folder->filePath("gone/missing"));
    QVERIFY(QDir(folder->filePath("gone")).removeRecursively());
    // One box names the missing file; the two existing files are opened, compared as a set since
    // their order is not fixed.
    select(finishedTable(), {2, 1, 0});
    prompt->answer(QMessageBox::Ok);
    QMetaObject::invokeMethod(tab.get(), "contextOpenFile_clicked");
    QCOMPARE(prompt->asked().size(), 1);
    QCOMPARE(prompt->asked().at(0).title, QString::fromUtf8("Lỗi mở tập tin"));
    QCOMPARE(prompt->asked().at(0).text, QString::fromUtf8("Tập tin bạn chọn không tồn tại"));
    const QList<QUrl> files = opened.urls();
    QCOMPARE(QSet<QUrl>(files.begin(), files.end()),
             QSet<QUrl>({QUrl::fromLocalFile(folder->filePath("there")),
                         QUrl::fromLocalFile(folder->filePath("also there"))}));
    // Folders: the same folder twice, and one that is gone.
    opened.clear();
    prompt->answer(QMessageBox::Ok);
    QMetaObject::invokeMethod(tab.get(), "contextOpenFolder_clicked");
    QCOMPARE(prompt->asked().size(), 2);
    QCOMPARE(prompt->asked().at(1).text, QString::fromUtf8("Thư mục bạn chọn không tồn tại"));
    // Folders are opened as local URLs ending in "/".
    const QUrl folderUrl = QUrl::fromLocalFile(folder->path() + "/");
    QCOMPARE(opened.urls(), QList<QUrl>({folderUrl, folderUrl}));
}

void TestDownloadTab::chosenDownloadsStayChosen_data() {
    // The tab holds q0 to q3 in its queue and f0 to f2 below it; f0's folder is gone.
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("page");
    QTest::addColumn<QList<int>>("rows");
    // For "q1", mid(1) gives "1", the index into the original queued list; for "+n0", a job named
    // n0 is added instead.
    QTest::addColumn<QString>("finishing"); // finishes while the first box is open; "+n":
                                            // the download n is added then
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("restartAsked"); // q3 failed, asking to restart the program
    QTest::addColumn<QStringList>("queuedBefore");
    QTest::addColumn<QStringList>("queueAfter");
    QTest::addColumn<QStringList>("finishedAfter");
    QTest::addColumn<QStringList>("pendingAfter");
    QTest::addColumn<QStringList>("opened"); // files, or "" for the test's folder
    const QList<int> ok{QMessageBox::Ok};
    const QStringList q1Done{"q1", "f0", "f1", "f2"};
    const QStringList q0Done{"q0", "f0", "f1", "f2"};
    const QStringList q0Left{"q1", "q2", "q3"};
    // Row 2 is q2; q1 finishes while the box is open, and the delete still removes q2 alone,
    // leaving q0 and q3.
    QTest::newRow("queue delete, another finishes")
        << "on_btnDel_clicked" << 1 << QList<int>{2} << "q1" << ok << false << QStringList()
        << QStringList{"q0", "q3"} << q1Done << QStringList() << QStringList();
    QTest::newRow("queue delete, one is added")
        << "on_btnDel_clicked" << 1 << QList<int>{3} << "+n0" << ok << false << QStringList()
        << QStringList{"q0", "q1", "q2", "n0"} << QStringList{"f0", "f1", "f2"} << QStringList()
        << QStringList();
    QTest::newRow("queue delete, the chosen one finishes") // and the user is told
        << "on_btnDel_clicked" << 1 << QList<int>{1} << "q1" << (ok + ok) << false << QStringList()
        << QStringList{"q0", "q2", "q3"} << q1Done << QStringList() << QStringList();
    QTest::newRow("finished delete, one lands at the top")
        << "on_btnDel_clicked" << 0 << QList<int>{1} << "q0" << ok << false << QStringList()
        << q0Left << QStringList{"q0", "f0", "f2"} << QStringList() << QStringList();
    QTest::newRow("redownload, one lands at the top")
        << "contextRedownload_clicked" << 0 << QList<int>{0} << "q0" << (ok + ok) << false
        << QStringList() << QStringList{"q1", "q2", "q3", "f0"} << QStringList{"q0", "f1", "f2"}
        << QStringList() << QStringList();
    QTest::newRow("open files, one lands at the top")
        << "contextOpenFile_clicked" << 0 << QList<int>{0, 1} << "q0" << ok << false
        << QStringList() << q0Left << q0Done << QStringList() << QStringList{"f1"};
    QTest::newRow("open folders, one lands at the top")
        << "contextOpenFolder_clicked" << 0 << QList<int>{0, 1} << "q0" << ok << false
        << QStringList() << q0Left << q0Done << QStringList() << QStringList{""};
    QTest::newRow("start, another finishes during the restart question")
        << "contextStart_clicked" << 1 << QList<int>{1, 3} << "q0" << QList<int>{QMessageBox::Yes}
        << true << QStringList() << q0Left << q0Done << QStringList{"q1", "q3"} << QStringList();
    QTest::newRow("pause, another finishes during the restart question")
        << "contextPause_clicked" << 1 << QList<int>{1, 3} << "q0" << QList<int>{QMessageBox::Yes}
        << true << QStringList{"q2"} << q0Left << q0Done << QStringList{"q2"} << QStringList();
}

// A command holds the downloads chosen, not their rows: while its box is open a download
// finishes, leaving the queue and landing at the top of the finished table.
void TestDownloadTab::chosenDownloadsStayChosen() {
    QFETCH(QString, command);
    QFETCH(int, page);
    QFETCH(QList<int>, rows);
    QFETCH(QString, finishing);
    QFETCH(QList<int>, answers);
    QFETCH(bool, restartAsked);
    QFETCH(QStringList, queuedBefore);
    QFETCH(QStringList, opened);
    OpenedUrls urls;
    makeTab();
    tab->setDownloadThreads(0); // queued jobs wait
    currentUser->setLevel(3);   // whose failed downloads ask to restart the program
    const QList<DownloadFile*> queued = addQueued({"q0", "q1", "q2", "q3"});
    const QList<DownloadFile*> finished = addFinished({"f0", "f1", "f2"});
    finished.at(0)->setPath(folder->filePath("gone/f0"));
    for (const char* name : {"f1", "f2"}) {
        QFile file(folder->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    for (const QString& name : queuedBefore)
        model()->queueItem(int(names(model()->getJobs()).indexOf(name)));
    if (restartAsked)
        queued.at(3)->setState(6);
    showPage(page);
    select(page == 1 ? static_cast<QAbstractItemView*>(queueView()) : finishedTable(), rows);

    // The first answer carries a callback that runs while the first box is open.
    prompt->answer(QMessageBox::StandardButton(answers.first()), [&] {
        if (finishing.startsWith('+')) {
            addQueued({finishing.mid(1)});
            return;
        }
        // "q0" gives mid(1) = "0", so queued.at(0) finishes.
        DownloadFile* finisher = queued.at(finishing.mid(1).toInt());
        finisher->setFinished(true);
        model()->downloadChanged(finisher, DownloadFile::DownloadDone);
    });
    // The remaining answers serve the later boxes.
    for (int answer : answers.mid(1))
        prompt->answer(QMessageBox::StandardButton(answer));
    QMetaObject::invokeMethod(tab.get(), command.toLatin1().constData());

    QCOMPARE(prompt->asked().size(), answers.size());
    QTEST(names(model()->getJobs()), "queueAfter");
    QTEST(names(DownloadTabProbe::finished(*tab)), "finishedAfter");
    QTEST(names(model()->getPendingJobs()), "pendingAfter");
    QStringList shown;
    for (int row = 0; row < finishedTable()->rowCount(); ++row)
        shown << finishedTable()->item(row, 0)->text();
    // The table's texts must follow the finished list's order.
    QCOMPARE(shown, names(DownloadTabProbe::finished(*tab)));
    QList<QUrl> expected;
    for (const QString& name : opened)
        expected << QUrl::fromLocalFile(name.isEmpty() ? folder->path() + "/"
                                                       : folder->filePath(name));
    QCOMPARE(urls.urls(), expected);
}

void TestDownloadTab::contextMenus() {
    makeTab();
    addQueued({"a"});
    addFinished({"b"});
    QVERIFY(!DownloadTabProbe::downloadingMenu(*tab));
    QVERIFY(!DownloadTabProbe::downloadedMenu(*tab));
    select(queueView(), {0});
    select(finishedTable(), {0});
    // Separators show as "-"; other entries get " [icon]" when they have one, and any disabled
    // entry gets " (disabled)", so every expected entry here is enabled.
    const auto texts = [](QMenu* menu) {
        QStringList list;
        for (const QAction* action : menu->actions()) {
            list << (action->isSeparator() ? QStringLiteral("-") : action->text());
            if (!action->isSeparator())
                list.last() += action->icon().isNull() ? "" : " [icon]";
            if (!action->isEnabled())
                list.last() += " (disabled)";
        }
        return list;
    };
    QCOMPARE(
        texts(DownloadTabProbe::downloadingMenu(*tab).get()),
        QStringList({QString::fromUtf8("Tạm dừng [icon]"), QString::fromUtf8("Tải tập tin [icon]"),
                     "Xem video online [icon]", "-", QString::fromUtf8("Di chuyển lên đầu"),
                     QString::fromUtf8("Di chuyển lên [icon]"), "-",
                     QString::fromUtf8("Di chuyển xuống [icon]"),
                     QString::fromUtf8("Di chuyển xuống cuối"), "-",
                     QString::fromUtf8("Xóa [icon]"), QString::fromUtf8("Thông tin file")}));
    QCOMPARE(
        texts(DownloadTabProbe::downloadedMenu(*tab).get()),
        QStringList({QString::fromUtf8("Mở tập tin [icon]"),
                     QString::fromUtf8("Mở thư mục chứa tập tin [icon]"), "-",
                     QString::fromUtf8("Tải lại [icon]"), "-", QString::fromUtf8("Xóa [icon]")}));
    // An entry reaches its command.
    tab->setDownloadThreads(0);
    // Entry 1 is the download command; with no places free the job only becomes pending.
    DownloadTabProbe::downloadingMenu(*tab)->actions().at(1)->trigger();
    QCOMPARE(names(model()->getPendingJobs()), QStringList({"a"}));
}

void TestDownloadTab::contextMenusOpenAtThePointer_data() {
    QTest::addColumn<int>("page");
    QTest::newRow("downloads in progress") << 0;
    // Page 0 is paired here with the queue's view and page 1 with the finished table.
    QTest::newRow("finished downloads") << 1;
}

// A right click reports its position in the table's viewport, below the column titles: the
// menu opens there, not a header's height above the pointer.
void TestDownloadTab::contextMenusOpenAtThePointer() {
    QFETCH(int, page);
    makeTab();
    addQueued({"a"});
    addFinished({"b"});
    tab->resize(900, 500);
    tab->show();
    showPage(page);
    QAbstractItemView* view =
        page == 0 ? static_cast<QAbstractItemView*>(queueView()) : finishedTable();
    QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
    select(view, {0});
    QVERIFY(view->viewport()->y() > 10); // below the column titles
    const QPoint at(40, 12);
    // A point inside the viewport must map to the same global position at which the menu opened.
    QCOMPARE(contextMenuShownAt(view, at), view->viewport()->mapToGlobal(at));
}

void TestDownloadTab::properties_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("shown");
    // With rows 0 and 2 both chosen the name field reads "xxx"; a double click on row 1 shows that
    // row's name, "b".
    QTest::newRow("menu, accepted") << "contextProperties_clicked" << true << "xxx";
    QTest::newRow("menu, rejected") << "contextProperties_clicked" << false << "xxx";
    QTest::newRow("double click") << "double click" << true << "b";
}

void TestDownloadTab::properties() {
    QFETCH(QString, command);
    QFETCH(bool, accept);
    QFETCH(QString, shown);
    makeTab();
    addQueued({"a", "b", "c"});
    select(queueView(), {0, 2});
    // Removing the saved list here leaves historyWritten to show whether closing the dialog saved.
    forgetHistory();
    QString seen;
    // The zero-delay timer fires inside the dialog's modal loop, after the invoked slot has opened
    // it, so the active modal widget is that dialog.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<DialogFileInfo*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        seen = dialog->findChild<QLineEdit*>("txt_fileName")->text();
        // A new password is typed; the list is saved only if the dialog is accepted.
        dialog->findChild<QLineEdit*>("txtPassword")->setText("pw");
        auto* box = dialog->findChild<QDialogButtonBox*>("buttonBox");
        box->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    if (command == "double click")
        QMetaObject::invokeMethod(tab.get(), "on_tableDownloading_doubleClicked",
                                  Q_ARG(QModelIndex, model()->index(1, 2)));
    else
        QMetaObject::invokeMethod(tab.get(), command.toLatin1().constData());
    QCOMPARE(seen, shown);
    QCOMPARE(historyWritten(), accept);
}

// The properties dialog sees the tab's other downloads: a queued one that has written
// nothing yet still owns its path.
void TestDownloadTab::propertiesKeepDownloadsApart() {
    // Renaming a to b must fail, since queued b owns that path although no file exists there yet;
    // a keeps its path and name.
    makeTab();
    const QList<DownloadFile*> jobs = addQueued({"a", "b"});
    select(queueView(), {0});
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<DialogFileInfo*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->findChild<QLineEdit*>("txt_fileName")->setText("b");
        dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
    prompt->answer(QMessageBox::Ok);
    QMetaObject::invokeMethod(tab.get(), "contextProperties_clicked");
    QCOMPARE(prompt->asked().last().text,
             QString::fromUtf8("Tập tin đã tồn tại, không thể đổi tên tập tin."));
    QCOMPARE(jobs.at(0)->getPath(), folder->filePath("a"));
    QCOMPARE(jobs.at(0)->getName(), QStringLiteral("a"));
}

// Rows 2 and 0 get the new password and are queued; row 1 keeps none, and nothing is saved.
void TestDownloadTab::resetPassword() {
    makeTab();
    tab->setDownloadThreads(0);
    addQueued({"a", "b", "c"});
    select(queueView(), {2, 0});
    QMetaObject::invokeMethod(tab.get(), "resetFilePassWord", Q_ARG(QString, "mật khẩu"));
    QCOMPARE(model()->getJobs().at(0)->getPassword(), QString::fromUtf8("mật khẩu"));
    QVERIFY(model()->getJobs().at(1)->getPassword().isEmpty());
    QCOMPARE(names(model()->getPendingJobs()), QStringList({"a", "c"}));
    QVERIFY(!historyWritten());
}

void TestDownloadTab::playRequest_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    // Suffixes match without regard to case; rm, ra and mvb pass, rmvb does not, a bare "mkv"
    // counts as a suffix, and a .zip, a name ending in a dot, or no current row fails.
    QTest::newRow("upper case") << "Phim.MKV" << true;
    QTest::newRow("rm") << "a.rm" << true;
    QTest::newRow("ra") << "a.ra" << true;
    QTest::newRow("mvb") << "a.mvb" << true;
    QTest::newRow("rmvb") << "a.rmvb" << false;
    QTest::newRow("no dot, a suffix") << "mkv" << true;
    QTest::newRow("no dot") << "movie" << false;
    QTest::newRow("ends in a dot") << "a." << false;
    QTest::newRow("zip") << "a.mp4.zip" << false;
    QTest::newRow("no current row") << "" << false;
}

void TestDownloadTab::playRequest() {
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    makeTab();
    // With an empty name the second job is "x.mkv" but the current index is never set, so the
    // request sees no current row.
    addQueued({"first.mkv", name.isEmpty() ? "x.mkv" : name});
    if (!name.isEmpty())
        queueView()->selectionModel()->setCurrentIndex(model()->index(1, 0),
                                                       QItemSelectionModel::NoUpdate);
    // A refused request shows one notice, which this OK answers.
    if (!accepted)
        prompt->answer(QMessageBox::Ok);
    QString offered;
    if (accepted)
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<DialogPlayVideo*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            offered = dialog->findChild<QLabel*>("lblFileName")->text();
            emit dialog->viewOline(); // as after an online start
            // Clicking this button closes the dialog so the invoked slot can return.
            dialog->findChild<QPushButton*>("pushHuy")->click();
        });
    QMetaObject::invokeMethod(tab.get(), "viewVideoOnline");
    QCOMPARE(prompt->asked().size(), accepted ? 0 : 1);
    if (!accepted) {
        QCOMPARE(prompt->asked().at(0).text,
                 QString::fromUtf8("Chương trình không hỗ trợ mở loại định dạng của tập tin này"));
        return;
    }
    // The accepted row becomes the playing row, and viewing online changes nothing but its status
    // text.
    QCOMPARE(DownloadTabProbe::playingRow(*tab), 1);
    QCOMPARE(offered, name);
    // Viewed online: only the status text changes.
    QCOMPARE(model()->getJobs().at(1)->getStatusText(), QStringLiteral("View Online"));
    QCOMPARE(model()->getJobs().at(1)->getState(), int(DownloadFile::StateIdle));
    QVERIFY(model()->getPendingJobs().isEmpty());
}

// The play dialog's requests reach the job it was opened for, wherever its row went while
// it was open, and nothing once that job has left the queue.
void TestDownloadTab::playRequestsFollowTheJob() {
    // The current row is 1, b.mkv; no places are free, so a start only makes a job pending.
    makeTab();
    tab->setDownloadThreads(0);
    const QList<DownloadFile*> jobs = addQueued({"a.mkv", "b.mkv", "c.mkv"});
    queueView()->selectionModel()->setCurrentIndex(model()->index(1, 0),
                                                   QItemSelectionModel::NoUpdate);
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<DialogPlayVideo*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // The callback runs inside the play dialog's modal loop; requests made with row 1 still
        // reach b.mkv after a.mkv's removal puts it at row 0.
        model()->removeRows(0, 1); // b.mkv moves up to row 0
        emit dialog->startDownload(1);
        QCOMPARE(names(model()->getPendingJobs()), QStringList({"b.mkv"}));
        emit dialog->stopDownload(1);
        QVERIFY(model()->getPendingJobs().isEmpty());
        // Once b.mkv leaves the queue, every request from the dialog does nothing, whatever row it
        // names.
        model()->removeRows(0, 1); // b.mkv is gone: row 1 holds nothing, row 0 c.mkv
        emit dialog->startDownload(1);
        emit dialog->startDownload(0);
        emit dialog->viewOline();
        QVERIFY(model()->getPendingJobs().isEmpty());
        QVERIFY(model()->getJobs().at(0)->getStatusText() != QStringLiteral("View Online"));
        dialog->reject();
    });
    QMetaObject::invokeMethod(tab.get(), "viewVideoOnline");
    QCOMPARE(names(model()->getJobs()), QStringList({"c.mkv"}));
    // The jobs that left the queue are this test's to free.
    delete jobs.at(0);
    delete jobs.at(1);
}

// Creates the application object, runs every private slot in order and returns the failure count.
QTEST_MAIN(TestDownloadTab)
#include "test_formdownload.moc"
