// The add-links dialog against the local stand-in: where its links and folder come from,
// its refusals, the folder it creates, the progress of the expansion, what it hands over
// and the jobs that the download tab makes of it.
#include "core/actionthread.h"
#include "core/dialogmsg.h"
#include "core/linkexpansion.h"
#include "tests/support/scripteduserprompt.h"
#include "download/dialogdownload.h"
#include "download/downloadhistory.h"
#include "download/formdownload.h"
#include "platform/hostconfig.h"
#include "platform/settingskeys.h"
#include "platform/settingsstore.h"
#include "tests/downloadtabprobe.h"
#include "tests/downloadtabsession.h"
#include "tools/devservice/demoaccount.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

const char kFilePath[] = "/ghi chú.txt"; // 1000 bytes at the demo account's top level

// What a receiver of send_dir saw, taken during the emission (the records go after it).
struct HandOver {
    // Counts every emission of send_dir; the tests expect exactly one hand-over per dialog.
    int count = 0;
    QStringList names;
    QStringList urls;
    // Receives the zip flag as text, which the folder test expects to read "false".
    QString downloadZip;
    QString dir;
    QString password;

    // The dialog is the connection's context object, so the lambda is disconnected when the dialog
    // is destroyed. The two lists gather entries across emissions, while the three strings keep
    // only the latest values.
    void attach(DialogDownload* dialog) {
        QObject::connect(
            dialog, &DialogDownload::send_dir, dialog,
            [this](QList<brisko::file*> files, QString zip, QString folder, QString pwd) {
                ++count;
                for (const brisko::file* f : files) {
                    names << QString::fromStdString(f->get_name());
                    urls << QString::fromStdString(f->get_url());
                }
                downloadZip = zip;
                dir = folder;
                password = pwd;
            });
    }
};

// findChild searches the whole child tree by object name. A missing name calls qFatal, which stops
// the entire test run instead of failing one row, so renaming a widget in the dialog's form breaks
// every test at once.
template <typename T> T* child(QWidget* parent, const char* name) {
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

// Notes each notice dialog as it is shown.
class NoticeWatch : public QObject {
public:
    // The filter is installed on the application object, so it sees Show events of every object,
    // including notice dialogs created after the watcher.
    explicit NoticeWatch(QStringList& events) : events(events) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<DialogMsg*>(watched))
            events << "notice";
        // Returning false only observes the event and lets it continue to the widget as usual.
        return false;
    }

private:
    // The list is held by reference, so the caller must declare it before the watcher and keep it
    // alive longer.
    QStringList& events;
};

// Splitting on ';' with SkipEmptyParts and loading the parts into a set makes comparisons ignore
// order and duplicates, so callers that care about duplicates must also compare counts.
QSet<QString> linkSet(const QString& text) {
    const QStringList links = text.split(';', Qt::SkipEmptyParts);
    return QSet<QString>(links.begin(), links.end());
}

} // namespace

class TestDialogDownload : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void linksFromArgumentOrClipboard_data();
    void linksFromArgumentOrClipboard();
    void emptyLinksAreRefused();
    void editingKeepsOnlyLinks();
    void setLinksMerges_data();
    void setLinksMerges();
    void folderChecks_data();
    void folderChecks();
    void defaultFolder_data();
    void defaultFolder();
    void progressSlot_data();
    void progressSlot();
    void busyFromTheClick_data();
    void busyFromTheClick();
    void folderLinkShowsProgressAndHandsOver();
    void failedLinksAreReportedBeforeTheHandOver();
    void jobsReachTheTab();
    void closeButtons_data();
    void closeButtons();
    void dragging_data();
    void dragging();

private:
    // Clicks "Tải xuống" and waits for the hand-over.
    bool downloadAndWait(DialogDownload& dialog);

    // init runs before every test function and every data row, so each row gets its own service
    // session, temporary download folder and scripted prompt.
    std::unique_ptr<DownloadTabSession> session;
    std::unique_ptr<QTemporaryDir> downloads;
    // Queued answers are handed out in order to the message boxes the dialog raises, and every
    // question asked is recorded.
    std::unique_ptr<ScriptedUserPrompt> prompt;
};

// Meta types are registered before the session starts, so values of those types can travel through
// queued signals. The stored download folder and the clipboard are cleared so that no row inherits
// text or settings from an earlier one.
void TestDialogDownload::init() {
    ActionThread::registerMetaTypes();
    session = std::make_unique<DownloadTabSession>();
    QVERIFY(session->start());
    downloads = std::make_unique<QTemporaryDir>();
    SettingsStore().remove(SettingsKeys::DownloadDir);
    QApplication::clipboard()->clear();
    prompt = std::make_unique<ScriptedUserPrompt>();
}

void TestDialogDownload::cleanup() {
    // Every answer a row queued must have been used; an extra scripted answer means an expected
    // box never appeared, and the row fails here.
    QCOMPARE(prompt->unanswered(), 0);
    prompt.reset();
    session.reset();
    downloads.reset();
}

// The spy is created before the click. QSignalSpy::wait only counts emissions that happen while it
// waits, so this relies on the hand-over arriving after click() returns. The limit is 20 seconds.
bool TestDialogDownload::downloadAndWait(DialogDownload& dialog) {
    QSignalSpy handed(&dialog, &DialogDownload::send_dir);
    child<QPushButton>(&dialog, "btn_download")->click();
    return handed.wait(20000);
}

// HOST is replaced with the configured web host in all three columns. The rows check that a link
// is picked out of a sentence with its ?p= part dropped, that text without a link gives an empty
// field, that a blank argument falls back to the clipboard with the scheme added, and that an
// argument wins over the clipboard.
void TestDialogDownload::linksFromArgumentOrClipboard_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("expected");
    QTest::newRow("sentence with a password link")
        << ""
        << "Tải đi nhé: https://www.HOST/file/AbC123?p=secret bạn ơi"
        << "https://www.HOST/file/AbC123";
    QTest::newRow("no link in the clipboard") << ""
                                              << "chỉ là chữ"
                                              << "";
    QTest::newRow("blank argument") << "  "
                                    << "www.HOST/folder/F1"
                                    << "https://www.HOST/folder/F1";
    QTest::newRow("argument wins") << "HOST/file/X1"
                                   << "https://www.HOST/file/Y2"
                                   << "https://www.HOST/file/X1";
}

void TestDialogDownload::linksFromArgumentOrClipboard() {
    QFETCH(QString, argument);
    QFETCH(QString, clipboard);
    QFETCH(QString, expected);
    const QString host = QString::fromStdString(hosts::webHost());
    // QString::replace changes the fetched copy in place and returns it, so each column is
    // rewritten once before use.
    QApplication::clipboard()->setText(clipboard.replace("HOST", host));
    DialogDownload dialog(argument.replace("HOST", host));
    QCOMPARE(child<QLineEdit>(&dialog, "txt_duongdan")->text(), expected.replace("HOST", host));
    // A fresh dialog shows no progress bar and no status text, and it has no window frame; the
    // dragging test covers moving it.
    QVERIFY(child<QWidget>(&dialog, "prb_getList")->isHidden());
    QVERIFY(child<QLabel>(&dialog, "lb_displayString")->text().isEmpty());
    QVERIFY(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
}

// Focus is first moved to the folder field, so the final focus check proves that the refusal puts
// focus back on the links field. The single queued Ok answers the one expected warning.
void TestDialogDownload::emptyLinksAreRefused() {
    DialogDownload dialog("no links here");
    auto* links = child<QLineEdit>(&dialog, "txt_duongdan");
    QVERIFY(links->text().isEmpty());
    child<QLineEdit>(&dialog, "txt_luu")->setFocus();
    prompt->answer(QMessageBox::Ok);
    child<QPushButton>(&dialog, "btn_download")->click();
    QCOMPARE(prompt->asked().size(), 1);
    QCOMPARE(prompt->asked().at(0).kind, ScriptedUserPrompt::Kind::Warning);
    QCOMPARE(prompt->asked().at(0).title, QStringLiteral("Download"));
    QCOMPARE(prompt->asked().at(0).text,
             QString::fromUtf8("Vui lòng nhập đường dẫn tải xuống của brisko."));
    QCOMPARE(dialog.focusWidget(), links);
}

void TestDialogDownload::editingKeepsOnlyLinks() {
    DialogDownload dialog("x");
    auto* links = child<QLineEdit>(&dialog, "txt_duongdan");
    const QString link = session->linkOf(kFilePath);
    links->setText("hello " + link + " world");
    // The slot is invoked by name through the meta-object, the same path an editingFinished signal
    // would take.
    QMetaObject::invokeMethod(&dialog, "on_txt_duongdan_editingFinished");
    QCOMPARE(links->text(), link);
    links->setText("hello world");
    QMetaObject::invokeMethod(&dialog, "on_txt_duongdan_editingFinished");
    QVERIFY(links->text().isEmpty());
}

// The "added" row expects A, B and also C, which the test function appends because only replace
// mode drops A.
void TestDialogDownload::setLinksMerges_data() {
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("added") << false << QStringList{"A", "B"};
    QTest::newRow("replaced") << true << QStringList{"B", "C"};
}

void TestDialogDownload::setLinksMerges() {
    QFETCH(bool, replace);
    QFETCH(QStringList, expected);
    const auto link = [&](const QString& code) { return session->link(code.toStdString()); };
    DialogDownload dialog(link("A"));
    dialog.setLinks("mới: " + link("B") + "?p=1 và " + link("C").mid(8) + " " + link("B"), replace);
    QSet<QString> wanted;
    for (const QString& code : expected)
        wanted << link(code);
    if (!replace)
        wanted << link("C");
    QCOMPARE(linkSet(child<QLineEdit>(&dialog, "txt_duongdan")->text()), wanted);
    // Counting the ';' parts catches duplicates and empty entries that the set comparison would
    // hide. For example, "added" must give three parts, A;B;C, for three distinct links.
    QCOMPARE(child<QLineEdit>(&dialog, "txt_duongdan")->text().split(';').size(), wanted.size());
}

// Each entry in boxes is "title|text" for one message box, in the order they appear. TMP is
// replaced with the row's temporary folder.
void TestDialogDownload::folderChecks_data() {
    QTest::addColumn<QString>("folder"); // TMP: a fresh folder
    QTest::addColumn<int>("answer");     // to the creation question; 0: none asked
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("created");
    QTest::addColumn<QString>("handedDir"); // empty: nothing handed over
    const int ok = QMessageBox::Ok;
    const int cancel = QMessageBox::Cancel;
    const QString question =
        QString::fromUtf8("Folder|Thư mục không tồn tại, bạn có muốn tạo thư mục này không?");
    QTest::newRow("blanks") << "   " << 0
                            << QStringList{QString::fromUtf8(
                                   "Folder|Vui lòng chọn đường dẫn thư mục!")}
                            << ""
                            << "";
    QTest::newRow("missing, declined") << "TMP/Mới" << cancel << QStringList{question} << ""
                                       << "";
    QTest::newRow("missing, created") << "TMP/Mới" << ok << QStringList{question} << "TMP/Mới"
                                      << "TMP/Mới";
    // Only the last missing level is created: the failure names the missing parent TMP/Phim/Moi,
    // and nothing under Phim may exist afterwards.
    QTest::newRow("missing parent")
        << "TMP/Phim/Moi/Tap1" << ok
        << QStringList{question, QString::fromUtf8("Folder|Tạo thư mục thất bại. Bạn vui lòng "
                                                   "kiểm tra lại đường dẫn <b>TMP/Phim/Moi</b>.")}
        << ""
        << "";
    // Blanks around the path and the trailing slash are trimmed, so the hand-over gets the bare
    // TMP path and no question is asked.
    QTest::newRow("existing, blanks and trailing slash") << "  TMP/  " << 0 << QStringList() << ""
                                                         << "TMP";
}

void TestDialogDownload::folderChecks() {
    QFETCH(QString, folder);
    QFETCH(int, answer);
    QFETCH(QStringList, boxes);
    QFETCH(QString, created);
    QFETCH(QString, handedDir);
    const QString tmp = downloads->path();
    DialogDownload dialog(session->linkOf(kFilePath));
    HandOver handOver;
    handOver.attach(&dialog);
    child<QLineEdit>(&dialog, "txt_luu")->setText(folder.replace("TMP", tmp));
    // One answer is queued for each expected box. The first box gets the row's answer when it is
    // nonzero, and all others get Ok. For example, "missing parent" queues Ok for the question and
    // Ok for the failure message.
    for (int i = 0; i < boxes.size(); ++i)
        prompt->answer(i == 0 && answer ? QMessageBox::StandardButton(answer) : QMessageBox::Ok);

    // In refused rows the button must stay enabled. A second click with the existing TMP folder
    // then must cause exactly one file lookup, which proves the refused click sent no request.
    if (handedDir.isEmpty()) {
        child<QPushButton>(&dialog, "btn_download")->click();
        QVERIFY(child<QPushButton>(&dialog, "btn_download")->isEnabled());
        // A later click with a good folder starts the one and only expansion.
        child<QLineEdit>(&dialog, "txt_luu")->setText(tmp);
        QVERIFY(downloadAndWait(dialog));
        QCOMPARE(int(session->service().requests().forPath("/api/fileops/get").size()), 1);
    } else {
        QVERIFY(downloadAndWait(dialog));
        QCOMPARE(handOver.dir, handedDir.replace("TMP", tmp));
    }
    QCOMPARE(handOver.count, 1);
    QStringList asked;
    for (const auto& box : prompt->asked())
        asked << box.title + "|" + box.text;
    QStringList expected;
    for (const QString& box : boxes)
        expected << QString(box).replace("TMP", tmp);
    // Titles and texts are compared in order. A declined row therefore shows only the creation
    // question, because the retry with an existing folder asks nothing.
    QCOMPARE(asked, expected);
    if (!created.isEmpty())
        QVERIFY(QDir(created.replace("TMP", tmp)).exists());
    // "Mới" may exist only in the row that created it, so declining or failing must leave the disk
    // untouched.
    QVERIFY(!QDir(tmp + QString::fromUtf8("/Mới")).exists() || !created.isEmpty());
    QVERIFY(!QDir(tmp + "/Phim").exists());
}

// With nothing stored, the field starts at the home folder. A checked box stores the typed text
// including its blanks; an unchecked box leaves the stored value as it was.
void TestDialogDownload::defaultFolder_data() {
    QTest::addColumn<QString>("stored"); // before the dialog opens; "-" none
    QTest::addColumn<bool>("keep");     // "Sử dụng làm thư mục tải xuống mặc định"
    QTest::addColumn<QString>("typed"); // TMP: a fresh folder
    QTest::addColumn<QString>("shown"); // HOME: the home folder
    QTest::addColumn<QString>("after");
    QTest::newRow("none, kept as typed") << "-" << true << "  TMP "
                                         << "HOME"
                                         << "  TMP ";
    QTest::newRow("stored, not kept") << "/stored/place" << false << "TMP"
                                      << "/stored/place"
                                      << "/stored/place";
}

void TestDialogDownload::defaultFolder() {
    QFETCH(QString, stored);
    QFETCH(bool, keep);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, after);
    if (stored != "-")
        SettingsStore().setValue(SettingsKeys::DownloadDir, stored);
    DialogDownload dialog(session->linkOf(kFilePath));
    auto* folder = child<QLineEdit>(&dialog, "txt_luu");
    QCOMPARE(folder->text(), shown.replace("HOME", QDir::homePath()));
    folder->setText(typed.replace("TMP", downloads->path()));
    child<QCheckBox>(&dialog, "chckUsedAsDefault")->setChecked(keep);
    // The setting is read straight after the click, before the job's result arrives.
    child<QPushButton>(&dialog, "btn_download")->click();
    // Written when the job starts, before it ends.
    QCOMPARE(SettingsStore().text(SettingsKeys::DownloadDir),
             after.replace("TMP", downloads->path()));
    // The spy is created only after the click, and waiting for the hand-over lets the job end
    // before the dialog is destroyed.
    QSignalSpy handed(&dialog, &DialogDownload::send_dir);
    QVERIFY(handed.wait(20000));
}

// A count of 1 of 1, as for a single file link, keeps the bar hidden. A count of 500 of 1200 shows
// the bar with that range and value.
void TestDialogDownload::progressSlot_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("max");
    QTest::addColumn<bool>("barShown");
    QTest::newRow("a file link") << 1 << 1 << false;
    QTest::newRow("a folder page") << 500 << 1200 << true;
}

void TestDialogDownload::progressSlot() {
    QFETCH(int, value);
    QFETCH(int, max);
    QFETCH(bool, barShown);
    DialogDownload dialog("x");
    // Calling setProgressBar by name reproduces one progress report. Every call must also lock the
    // inputs and the download button while leaving the close button usable.
    QMetaObject::invokeMethod(&dialog, "setProgressBar", Q_ARG(int, value), Q_ARG(int, max),
                              Q_ARG(QString, QStringLiteral("đang đọc")));
    QCOMPARE(child<QLabel>(&dialog, "lb_displayString")->text(), QString::fromUtf8("đang đọc"));
    auto* bar = child<QProgressBar>(&dialog, "prb_getList");
    QCOMPARE(!bar->isHidden(), barShown);
    if (barShown) {
        QCOMPARE(bar->maximum(), max);
        QCOMPARE(bar->value(), value);
    }
    for (const char* name :
         {"txt_duongdan", "txt_luu", "chckUsedAsDefault", "btn_chon", "btn_download"})
        QVERIFY2(!child<QWidget>(&dialog, name)->isEnabled(), name);
    QVERIFY(child<QWidget>(&dialog, "btn_close1")->isEnabled());
}

void TestDialogDownload::busyFromTheClick_data() {
    QTest::addColumn<bool>("found"); // else the service knows no such file
    QTest::newRow("handed over") << true;
    QTest::newRow("link refused") << false;
}

// The first lookup may take seconds: from the click on the dialog shows that it works and
// takes no second click or Enter, which would expand the same links again; the job's
// result, or its refusal, ends that.
void TestDialogDownload::busyFromTheClick() {
    QFETCH(bool, found);
    const QString link = found ? session->linkOf(kFilePath) : session->link("NOSUCHCODE");
    DialogDownload dialog(link);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    child<QLineEdit>(&dialog, "txt_luu")->setText(downloads->path());
    // Shared with the stand-in, which may poll it after a failed check has left this scope.
    const auto released = std::make_shared<std::atomic<bool>>(false);
    // The guard sets the flag on any way out of this scope, including a failed check that returns
    // early, so the held request never waits forever.
    const auto release = qScopeGuard([released] { *released = true; });
    // The refused row gets a reply with HTTP status 200 whose body carries code 404. Both rows get
    // the until predicate, so the next lookup is held while the service polls the flag.
    devservice::Fault held =
        found ? devservice::Fault()
              : devservice::Fault::status(200, R"({"code":404,"msg":"Không có tập tin"})");
    held.until = [released] { return released->load(); };
    session->service().faults().next("/api/fileops/get", held);
    QSignalSpy handed(&dialog, &DialogDownload::send_dir);
    QString notice;
    // Every 10 ms the timer looks for a modal notice, copies its message text and closes it, so
    // the test never blocks inside the notice's own modal loop.
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
        if (auto* shown = qobject_cast<DialogMsg*>(QApplication::activeModalWidget())) {
            notice = child<QTextEdit>(shown, "listMsg")->toPlainText();
            shown->close();
        }
    });
    closer.start(10);

    auto* download = child<QPushButton>(&dialog, "btn_download");
    auto* loading = child<QLabel>(&dialog, "img_loading");
    download->click();
    QVERIFY(loading->isVisible());
    for (const char* name : {"txt_duongdan", "txt_luu", "chckUsedAsDefault", "btn_chon"})
        QVERIFY2(!child<QWidget>(&dialog, name)->isEnabled(), name);
    QVERIFY(child<QWidget>(&dialog, "btn_close1")->isEnabled());
    // A second click and Enter while busy must not start another expansion, and Enter must not
    // close the dialog either.
    download->click();
    QTest::keyClick(&dialog, Qt::Key_Return);
    QVERIFY(dialog.isVisible()); // nor does Enter close it meanwhile
    // The test waits until the single held lookup has reached the service, then confirms that the
    // dialog still shows it is busy before releasing the request.
    QTRY_COMPARE_WITH_TIMEOUT(session->service().requests().forPath("/api/fileops/get").size(),
                              size_t(1), 20000);
    QVERIFY(loading->isVisible());
    *released = true;

    // The hand-over may already have happened while QTRY processed events, so the count is checked
    // before waiting.
    QVERIFY(handed.count() || handed.wait(20000));
    QCOMPARE(handed.count(), 1);
    // A refused link still ends in a hand-over, but with an empty file list. That emission is what
    // clears the busy state.
    QCOMPARE(handed[0][0].value<QList<brisko::file*>>().size(), found ? 1 : 0);
    QVERIFY(loading->isHidden());
    QVERIFY(download->isEnabled());
    QCOMPARE(notice.contains("NOSUCHCODE"), !found);
    QCOMPARE(session->service().requests().forPath("/api/fileops/get").size(), size_t(1));
}

// The shared folder holds a sub-folder and three files, so the expansion sees four entries but
// hands over only the files.
void TestDialogDownload::folderLinkShowsProgressAndHandsOver() {
    auto& files = session->service().files();
    QVERIFY(files.addFolder(session->accountId(), "/", "Bộ sưu tập"));
    QVERIFY(files.addFolder(session->accountId(), "/Bộ sưu tập", "Con"));
    for (const char* name : {"một.txt", "hai.txt", "ba.txt"})
        QVERIFY(!session->addFile("/Bộ sưu tập", name, 100, 7).empty());
    const QString folderLink = session->linkOf("/Bộ sưu tập");

    DialogDownload dialog(folderLink);
    dialog.show();
    HandOver handOver;
    handOver.attach(&dialog);
    // The folder is typed with a trailing slash, and the hand-over must give the path without it.
    child<QLineEdit>(&dialog, "txt_luu")->setText(downloads->path() + "/");
    // After the hand-over the dialog closes itself, and finished must be emitted exactly once.
    QSignalSpy closed(&dialog, &QDialog::finished);
    QVERIFY(downloadAndWait(dialog));
    QCOMPARE(closed.count(), 1);
    QVERIFY(!dialog.isVisible());

    QCOMPARE(QSet<QString>(handOver.names.begin(), handOver.names.end()),
             QSet<QString>({QString::fromUtf8("một.txt"), "hai.txt", "ba.txt"}));
    QCOMPARE(handOver.downloadZip, QStringLiteral("false"));
    QCOMPARE(handOver.dir, downloads->path());
    QCOMPARE(handOver.password, QString());
    auto* bar = child<QProgressBar>(&dialog, "prb_getList");
    QVERIFY(!bar->isHidden());
    QCOMPARE(bar->maximum(), 4); // the folder's entries, its sub-folder included
    QCOMPARE(bar->value(), 4);
    // The label shows the link followed by the progress as (value/max).
    QCOMPARE(child<QLabel>(&dialog, "lb_displayString")->text(), folderLink + " (4/4)");
    QVERIFY(child<QWidget>(&dialog, "btn_download")->isEnabled());
}

void TestDialogDownload::failedLinksAreReportedBeforeTheHandOver() {
    const QString bad = session->link("NOSUCHCODE");
    QMainWindow main;
    main.show();
    // Parenting the dialog to a main window lets the test check where the notice opens after the
    // dialog has closed.
    DialogDownload dialog(session->linkOf(kFilePath) + ";" + bad, &main);
    dialog.show();
    QStringList events;
    // The watcher adds "notice" and the send_dir handler adds "handed n" to the same list, so the
    // list records which of the two came first.
    const NoticeWatch watch(events);
    QString noticeTitle, noticeDetails;
    // The owner starts as the dialog, so the final comparison with the main window passes only if
    // a notice was actually captured.
    QWidget* noticeOwner = &dialog;
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
        if (auto* notice = qobject_cast<DialogMsg*>(QApplication::activeModalWidget())) {
            noticeTitle = child<QLabel>(notice, "title")->text();
            noticeDetails = child<QTextEdit>(notice, "listMsg")->toPlainText();
            noticeOwner = notice->parentWidget();
            notice->close();
        }
    });
    closer.start(10);
    // The lambda takes only the first signal argument, which Qt's connect allows. It records how
    // many files were handed over.
    connect(&dialog, &DialogDownload::send_dir, [&](QList<brisko::file*> files) {
        events << QStringLiteral("handed %1").arg(files.size());
    });
    child<QLineEdit>(&dialog, "txt_luu")->setText(downloads->path());
    QVERIFY(downloadAndWait(dialog));
    // The timer captures the notice asynchronously, so the test waits until the title has been
    // copied.
    QTRY_VERIFY(!noticeTitle.isEmpty());
    QCOMPARE(events, QStringList({"notice", "handed 1"}));
    QCOMPARE(noticeTitle, LinkExpansion::errorTitle());
    QVERIFY2(noticeDetails.contains("NOSUCHCODE"), qPrintable(noticeDetails));
    QVERIFY(!dialog.isVisible());
    // The dialog had closed: the notice opened over the window that showed it.
    QCOMPARE(noticeOwner, &main);
}

// One file in the folder has the same name as the top-level file, and an empty Ảnh.png is written
// in the download folder first. Together they force free names for two of the three jobs.
void TestDialogDownload::jobsReachTheTab() {
    auto& files = session->service().files();
    QVERIFY(files.addFolder(session->accountId(), "/", "Thư mục"));
    QVERIFY(!session->addFile("/Thư mục", "ghi chú.txt", 10, 3).empty()); // same name as kFilePath
    QVERIFY(!session->addFile("/Thư mục", "Ảnh.png", 20, 4).empty());
    QFile onDisk(downloads->filePath(QString::fromUtf8("Ảnh.png")));
    QVERIFY(onDisk.open(QIODevice::WriteOnly)); // the user's own file, not to be touched
    onDisk.close();
    // The tab's button opens the dialog without links, so the dialog takes both links out of this
    // clipboard sentence.
    QApplication::clipboard()->setText("Tải: " + session->linkOf(kFilePath) + " và " +
                                       session->linkOf("/Thư mục") + " nhé");

    FormDownload tab(nullptr);
    QSignalSpy added(&tab, &FormDownload::addCompleted);
    // Starting on sub-tab 0 makes the switch to the download list (index 1) observable.
    tab.findChild<QTabWidget*>("SubTabDownload")->setCurrentIndex(0);
    QString linksShown;
    // Drives the dialog that the button opens modally: fill in the folder, confirm.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<DialogDownload*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        linksShown = child<QLineEdit>(dialog, "txt_duongdan")->text();
        child<QLineEdit>(dialog, "txt_luu")->setText(downloads->path());
        child<QPushButton>(dialog, "btn_download")->click();
    });
    QTimer::singleShot(30000, [] { // never left hanging in the modal loop
        if (auto* dialog = qobject_cast<DialogDownload*>(QApplication::activeModalWidget()))
            dialog->close();
    });
    // The slot is invoked synchronously, and it returns only after the modal dialog has finished.
    // The checks below therefore run without any waiting.
    QMetaObject::invokeMethod(&tab, "on_btnCreate_3_clicked");

    QCOMPARE(linkSet(linksShown),
             QSet<QString>({session->linkOf(kFilePath), session->linkOf("/Thư mục")}));
    QCOMPARE(added.count(), 1);
    QCOMPARE(tab.findChild<QTabWidget*>("SubTabDownload")->currentIndex(), 1);
    QCOMPARE(DownloadTabProbe::playingRow(tab), 0);
    TableDownloadModel* model = DownloadTabProbe::model(tab);
    // The three rows are the top-level file plus the folder's two files. They stay idle and are
    // not queued as pending until started.
    QCOMPARE(model->rowCount(), 3);
    QVERIFY(model->getPendingJobs().isEmpty()); // idle until started
    QMap<QString, QString> urlOf;
    for (const DownloadFile* job : model->getJobs()) {
        QCOMPARE(job->getState(), int(DownloadFile::StateIdle));
        // Each job's path is the download folder joined with the job's own free name.
        QCOMPARE(job->getPath(), downloads->path() + "/" + job->getName());
        QVERIFY(job->getPassword().isEmpty());
        urlOf.insert(job->getName(), job->getUrl());
    }
    // Two "ghi chú.txt" and a file already on disk: free names, nothing overwritten.
    QCOMPARE(QSet<QString>(urlOf.keyBegin(), urlOf.keyEnd()),
             QSet<QString>({QString::fromUtf8("ghi chú.txt"), QString::fromUtf8("ghi chú (2).txt"),
                            QString::fromUtf8("Ảnh (2).png")}));
    // The renamed job's URL must start with the same fixed-length prefix as a link that the
    // session builds.
    QCOMPARE(urlOf.value(QString::fromUtf8("Ảnh (2).png")).left(28), session->link("x").left(28));
    // The user's empty file still has zero bytes, so nothing was written over it.
    QCOMPARE(QFileInfo(onDisk.fileName()).size(), 0);

    // The test waits for pending history writes before reading the file back. load returns
    // pointers that the caller owns and deletes.
    tab.waitForSaves();
    const auto saved = DownloadHistory::load(session->historyPath());
    QCOMPARE(saved.jobs.size(), 3);
    qDeleteAll(saved.jobs);
}

void TestDialogDownload::closeButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("Hủy") << "btn_close1";
    QTest::newRow("corner") << "btnClose";
}

// Both the Hủy button and the corner button must close the dialog and emit finished once.
void TestDialogDownload::closeButtons() {
    QFETCH(QString, button);
    DialogDownload dialog("x");
    dialog.show();
    QSignalSpy finished(&dialog, &QDialog::finished);
    child<QPushButton>(&dialog, button.toLatin1().constData())->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(finished.count(), 1);
    // The download button stays the default button, so Enter triggers it.
    QVERIFY(child<QPushButton>(&dialog, "btn_download")->isDefault());
}

void TestDialogDownload::dragging_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("moves");
    QTest::newRow("left") << int(Qt::LeftButton) << true;
    QTest::newRow("right") << int(Qt::RightButton) << false;
}

// The press at (50,150) in dialog coordinates and the move to (80,170) send a move with no button
// changed but the held button still down. A left drag must shift the window by the same (30,20),
// while a right drag leaves it at its start position.
void TestDialogDownload::dragging() {
    QFETCH(int, button);
    QFETCH(bool, moves);
    DialogDownload dialog("x");
    dialog.move(100, 100);
    dialog.show();
    const QPoint start = dialog.pos();
    const auto held = Qt::MouseButton(button);
    const QPoint grip(50, 150);
    QMouseEvent press(QEvent::MouseButtonPress, grip, dialog.mapToGlobal(grip), held, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&dialog, &press);
    const QPoint to = grip + QPoint(30, 20);
    QMouseEvent move(QEvent::MouseMove, to, dialog.mapToGlobal(to), Qt::NoButton, held,
                     Qt::NoModifier);
    QApplication::sendEvent(&dialog, &move);
    QCOMPARE(dialog.pos(), moves ? start + QPoint(30, 20) : start);
}

// QTEST_MAIN creates the QApplication these widget tests need. The moc include is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestDialogDownload)
#include "test_dialogdownload.moc"
