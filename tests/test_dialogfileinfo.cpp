// The download properties dialog: renaming and moving one download (collisions, new and
// impossible folders, a move that fails), several downloads at once with the "xxx"
// placeholders, running downloads kept where they are, and a password-protected file
// downloaded end to end after its password was typed here.
#include "core/actionthread.h"
#include "core/dialogloading.h"
#include "download/dialogfileinfo.h"
#include "download/downloadhistory.h"
#include "download/formdownload.h"
#include "download/localfilename.h"
#include "download/writerlock.h"
#include "tests/downloadtabprobe.h"
#include "tests/downloadtabsession.h"
#include "tests/otherdisk.h"
#include "tests/shortwaits.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/scripteduserprompt.h"
#include "tests/support/windowshots.h"
#include "tools/devservice/filecontent.h"
#include "transfer/transferenvironment.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <atomic>
#include <memory>

#include <sys/file.h>

namespace {

// A job whose thread runs until released.
class BlockedJob : public DownloadFile {
public:
    // The link is built from the name, so each blocked job gets its own URL.
    BlockedJob(const QString& name, const QString& path)
        : DownloadFile(name, path, {}, {}, "1", "false", "https://u/" + name, {}, 10) {}
    // The semaphore is released before wait() so that run() can return. Without this, destroying a
    // started job that no one released would block forever. Releasing one that was already
    // released only raises the count.
    ~BlockedJob() override {
        released.release();
        wait();
    }
    // Starts at zero, so run() blocks in acquire() until the first release.
    QSemaphore released;

protected:
    // The thread body does no download work. It only blocks, so isRunning() stays true until
    // released, and stopDownload() alone does not end it.
    void run() override { released.acquire(); }
};

// Looks a line edit up by object name. Callers dereference the result directly, so a renamed
// widget crashes the test instead of failing a check.
QLineEdit* field(QDialog& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(QLatin1String(name));
}

QPushButton* okButton(QDialog& dialog) {
    return dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
}

// Creates or truncates the file and writes content. Returns true only if the open succeeds and
// every byte is written. The default "partial" is 7 bytes, and "other" is 5, which oneJob later
// checks to show c.mkv was never overwritten.
bool touch(const QString& path, const QByteArray& content = "partial") {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

// Qt Test runs each private slot as a case, with init() before it and cleanup() after it. A slot
// with a _data twin runs once per row of that table.
class TestDialogFileInfo : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void oneJob_data();
    void oneJob();
    void anotherProgramsFileStays();
    void runningJobIsReadOnly();
    void readOnlyFieldsSayWhy_data();
    void readOnlyFieldsSayWhy();
    void whyReadOnlyShowsWhole_data();
    void whyReadOnlyShowsWhole();
    void fileWrittenElsewhereStays();
    void severalJobs_data();
    void severalJobs();
    void otherDownloadsPathsAreTaken_data();
    void otherDownloadsPathsAreTaken();
    void downloadAddedWhileOpen();
    void moveToAnotherDisk_data();
    void moveToAnotherDisk();
    void moveToAFullDisk();
    void passwordProtectedDownload();

private:
    // Makes a stopped download under the temporary folder, owned by jobs and deleted in cleanup().
    DownloadFile* job(const QString& name, const QString& password = QString());

    // Replaced by a new, empty directory for each case. The old directory is removed when its
    // QTemporaryDir is destroyed.
    std::unique_ptr<QTemporaryDir> folder;
    // Holds answers queued ahead of each box the dialog is expected to show. It records every box
    // shown, which the cases read back through asked().
    std::unique_ptr<ScriptedUserPrompt> prompt;
    // Only downloads made here or pushed here are deleted in cleanup(). Downloads handed to a
    // FormDownload model are not in this list.
    QList<DownloadFile*> jobs;
};

void TestDialogFileInfo::init() {
    folder = std::make_unique<QTemporaryDir>();
    prompt = std::make_unique<ScriptedUserPrompt>();
}

// Jobs are deleted first, so each BlockedJob releases and joins its thread. A leftover answer
// means an expected box never appeared. If the QCOMPARE fails, it returns before reset(), and the
// next init() replaces the prompt anyway.
void TestDialogFileInfo::cleanup() {
    qDeleteAll(jobs);
    jobs.clear();
    QCOMPARE(prompt->unanswered(), 0);
    prompt.reset();
}

// Each job gets link code "c", the given password and size 4096. Its path is the name under the
// temporary folder, so a name such as "x/a.mkv" lands in subfolder x.
DownloadFile* TestDialogFileInfo::job(const QString& name, const QString& password) {
    jobs << new DownloadFile(name, folder->filePath(name), "c", "", "1", "false",
                             "https://www.example/file/" + name, password, 4096);
    // As its list gives it back: the partial file at its path is the one it wrote.
    jobs.last()->setOwnFile(DownloadFile::OwnFile::Written);
    return jobs.last();
}

// Every row starts from a.mkv with password "cũ", and the case always types "mới". The expected
// password shows whether the dialog saved anything: rows where the rename or move is refused or
// fails keep "cũ". Rows that succeed, or that only change the password, get "mới".
void TestDialogFileInfo::oneJob_data() {
    QTest::addColumn<QString>("name");    // typed; "" keeps a.mkv
    QTest::addColumn<QString>("folder");  // typed, under the test's folder; "/proc": there
    QTest::addColumn<QString>("answer");  // to the new-folder question: "ok", "cancel", ""
    QTest::addColumn<QString>("message"); // text of the box shown, "" none
    QTest::addColumn<QString>("path");    // the job's path after OK, under the test's folder
    QTest::addColumn<QString>("password");
    QTest::newRow("password only, file already there") << ""
                                                       << ""
                                                       << ""
                                                       << ""
                                                       << "a.mkv"
                                                       << "mới";
    QTest::newRow("rename") << "b.mkv"
                            << ""
                            << ""
                            << ""
                            << "b.mkv"
                            << "mới";
    // c.mkv already exists with 5 bytes, so the rename is refused with a box. The job keeps a.mkv
    // and its old password.
    QTest::newRow("rename onto an existing file")
        << "c.mkv"
        << ""
        << ""
        << "Tập tin đã tồn tại, không thể đổi tên tập tin."
        << "a.mkv"
        << "cũ";
    // The expected name comes from sanitizeFileName on the same input, so this row follows that
    // function rather than a fixed result.
    QTest::newRow("a typed name is made a safe local name")
        << "x/y\t.mkv"
        << ""
        << ""
        << "" << sanitizeFileName("x/y\t.mkv") << "mới";
    // A lone space counts as no name: the box asks for one and nothing is saved.
    QTest::newRow("empty name") << " "
                                << ""
                                << ""
                                << "Nhập tên cho tập tin."
                                << "a.mkv"
                                << "cũ";
    // "ok" answers the question about creating the missing folder. The folder is then made and the
    // file moves into it.
    QTest::newRow("move to a new folder, created") << ""
                                                   << "Phim mới"
                                                   << "ok"
                                                   << ""
                                                   << "Phim mới/a.mkv"
                                                   << "mới";
    QTest::newRow("new folder not wanted") << ""
                                           << "Phim mới"
                                           << "cancel"
                                           << ""
                                           << "a.mkv"
                                           << "cũ";
    // The question is answered "ok", but creating the folder is expected to fail. That failure
    // shows a second box, which the case answers with Ok.
    QTest::newRow("folder that cannot be made")
        << ""
        << "x/y"
        << "ok"
        << "Tạo thư mục thất bại. Bạn vui lòng kiểm tra lại đường dẫn."
        << "a.mkv"
        << "cũ";
    // An absolute folder is typed as it stands. The move into /proc fails, so only the start of
    // the box's text is checked, and the job stays at a.mkv.
    QTest::newRow("a move that fails keeps the old path") << ""
                                                          << "/proc"
                                                          << ""
                                                          << "move failed"
                                                          << "a.mkv"
                                                          << "cũ";
}

void TestDialogFileInfo::oneJob() {
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QFETCH(QString, answer);
    QFETCH(QString, message);
    QFETCH(QString, path);
    QFETCH(QString, password);
    // The partial file at a.mkv makes each rename or move a real file operation, not just a change
    // of path.
    DownloadFile* download = job("a.mkv", "cũ");
    QVERIFY(touch(download->getPath()));
    QVERIFY(touch(this->folder->filePath("c.mkv"), "other"));
    DialogFileInfo dialog({download});
    // A single job's folder is shown with a trailing slash.
    QCOMPARE(field(dialog, "txt_localPath")->text(), this->folder->path() + "/");
    QCOMPARE(field(dialog, "txtPassword")->echoMode(), QLineEdit::Password);
    QVERIFY(!okButton(dialog)->isEnabled());
    if (!name.isEmpty())
        field(dialog, "txt_fileName")->setText(name);
    if (!folder.isEmpty())
        field(dialog, "txt_localPath")
            ->setText(folder.startsWith('/') ? folder : this->folder->filePath(folder));
    field(dialog, "txtPassword")->setText("mới");
    // Answers are used in order: first the new-folder question, then the error box. So the "folder
    // that cannot be made" row queues two answers.
    if (!answer.isEmpty())
        prompt->answer(answer == QLatin1String("ok") ? QMessageBox::Ok : QMessageBox::Cancel);
    if (!message.isEmpty())
        prompt->answer(QMessageBox::Ok);
    QVERIFY(okButton(dialog)->isEnabled());
    okButton(dialog)->click();

    // The dialog is accepted even on refused or failed rows. The outcome shows only in the job's
    // fields and the boxes.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(download->getPath(), this->folder->filePath(path));
    // The expected name is the last segment of the expected path, for example "Phim mới/a.mkv"
    // gives "a.mkv".
    QCOMPARE(download->getName(), path.section('/', -1));
    QCOMPARE(download->getPassword(), password);
    // The file went with the job, or stayed where the job still points.
    QVERIFY(QFile::exists(download->getPath()));
    // Still 5 bytes ("other"), so no row overwrote the existing c.mkv.
    QCOMPARE(QFile(this->folder->filePath("c.mkv")).size(), qint64(5));
    if (message == QLatin1String("move failed"))
        QVERIFY(prompt->asked().last().text.startsWith("Không đổi tên hay chuyển được tập tin"));
    else if (!message.isEmpty())
        QCOMPARE(prompt->asked().last().text, message);
    // A row that neither expects a box nor answers a question must show no box at all.
    if (message.isEmpty() && answer.isEmpty())
        QVERIFY(prompt->asked().isEmpty());
}

// A download that wrote nothing has no file: one that another program made at its path stays
// there as the download moves away.
void TestDialogFileInfo::anotherProgramsFileStays() {
    // OwnFile::None makes the dialog change only the path and leave the file at a.mkv untouched.
    // The new path b.mkv therefore has no file yet.
    DownloadFile* download = job("a.mkv");
    download->setOwnFile(DownloadFile::OwnFile::None);
    QVERIFY(touch(download->getPath(), "another program's"));
    DialogFileInfo dialog({download});
    field(dialog, "txt_fileName")->setText("b.mkv");
    okButton(dialog)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(download->getPath(), folder->filePath("b.mkv"));
    QVERIFY(!QFile::exists(download->getPath()));
    QFile other(folder->filePath("a.mkv"));
    QVERIFY(other.open(QIODevice::ReadOnly));
    QCOMPARE(other.readAll(), QByteArray("another program's"));
    QCOMPARE(download->ownFile(), DownloadFile::OwnFile::None);
}

void TestDialogFileInfo::runningJobIsReadOnly() {
    // A started BlockedJob counts as running. Every field is read-only, browse is hidden, and OK
    // cannot be pressed.
    auto* running = new BlockedJob("a.mkv", folder->filePath("a.mkv"));
    jobs << running;
    running->start();
    DialogFileInfo dialog({running});
    QVERIFY(field(dialog, "txt_fileName")->isReadOnly());
    QVERIFY(field(dialog, "txt_localPath")->isReadOnly());
    QVERIFY(field(dialog, "txtPassword")->isReadOnly());
    QVERIFY(dialog.findChild<QPushButton*>("btn_browser")->isHidden());
    QVERIFY(!okButton(dialog)->isEnabled());

    // Started while its dialog was open: its name and folder stay.
    auto* starting = new BlockedJob("b.mkv", folder->filePath("b.mkv"));
    jobs << starting;
    // Opened while still stopped, so the fields are editable. The job is started only after the
    // new name is typed, so the refusal comes from a check made when OK is clicked.
    DialogFileInfo late({starting});
    QVERIFY(!field(late, "txt_fileName")->isReadOnly());
    field(late, "txt_fileName")->setText("c.mkv");
    starting->start();
    prompt->answer(QMessageBox::Ok);
    okButton(late)->click();
    QCOMPARE(starting->getName(), QStringLiteral("b.mkv"));
    QCOMPARE(starting->getPath(), folder->filePath("b.mkv"));
    QCOMPARE(prompt->asked().last().text,
             QStringLiteral("Tập tin b.mkv đang được tải, không thể đổi tên hay chuyển tập tin."));
}

// The "holder" column chooses who keeps the file busy. A holder that names a download is passed to
// WriterLock as its description.
void TestDialogFileInfo::readOnlyFieldsSayWhy_data() {
    QTest::addColumn<QString>("holder"); // "": none; "-": another program; else a download
    QTest::addColumn<QString>("why");    // "": nothing said
    QTest::newRow("stopped") << ""
                             << "";
    QTest::newRow("waiting for another program")
        << "-"
        << "Tải xuống đang chờ một chương trình khác ghi xong tập tin. Tạm dừng tải xuống để "
           "sửa thông tin.";
    QTest::newRow("waiting for another download of the list")
        << "b.mkv, https://www.example/file/b.mkv"
        << "Tải xuống đang chờ một tải xuống khác trong danh sách ghi xong tập tin. Tạm dừng "
           "tải xuống để sửa thông tin.";
}

// A download that waits for another writer of its file runs: its fields are read-only,
// and the dialog says why.
void TestDialogFileInfo::readOnlyFieldsSayWhy() {
    QFETCH(QString, holder);
    QFETCH(QString, why);
    DownloadFile* download = job("a.mkv");
    QVERIFY(touch(download->getPath()));
    QFile other(download->getPath());
    // Declared outside the branches so the lock is kept until the case ends, after the download
    // has been stopped.
    WriterLock ours;
    if (holder == "-") {
        QVERIFY(other.open(QIODevice::Append));
        // An exclusive, non-blocking flock on a second open of the file stands for another program
        // writing it. The lock lasts while other stays open.
        QCOMPARE(::flock(other.handle(), LOCK_EX | LOCK_NB), 0);
    } else if (!holder.isEmpty()) {
        ours = WriterLock::forWriting(download->getPath(), holder);
        QCOMPARE(ours.state(), WriterLock::State::Held);
    }
    if (!holder.isEmpty()) {
        // Only a held file makes the started download wait on a writer. The case polls up to 20 s
        // until the download reports that wait, before opening the dialog.
        download->startDownload();
        QTRY_VERIFY_WITH_TIMEOUT(download->writerWait() != DownloadFile::WriterWait::None, 20000);
    }
    {
        // The inner scope destroys the dialog before the download is stopped.
        DialogFileInfo dialog({download});
        auto* label = dialog.findChild<QLabel*>("lbl_readOnly");
        QVERIFY(label);
        // isVisibleTo is used because the dialog is never shown. The label must be visible exactly
        // when a reason is expected, and the name field read-only in the same cases.
        QCOMPARE(label->isVisibleTo(&dialog), !why.isEmpty());
        QCOMPARE(label->text(), why);
        QCOMPARE(field(dialog, "txt_fileName")->isReadOnly(), !why.isEmpty());
    }
    download->stopDownload();
    // In the "stopped" row the thread never started. QThread::wait() then returns true at once.
    QVERIFY(download->wait(20000));
}

void TestDialogFileInfo::whyReadOnlyShowsWhole_data() {
    QTest::addColumn<QString>("why");
    QTest::newRow("transferring") << "transferring";
    QTest::newRow("several, one of them running") << "several";
    QTest::newRow("waiting for another program") << "program";
    QTest::newRow("waiting for another download of the list") << "download";
}

// What the dialog says under its fields shows whole in each language, as many lines as the
// language needs: the buttons stay under it and the window grows to hold them. The dialog
// is open as the language changes.
void TestDialogFileInfo::whyReadOnlyShowsWhole() {
    QFETCH(QString, why);
    QList<DownloadFile*> shown;
    QFile other;
    WriterLock ours;
    // "several" shows one running blocked job plus two stopped ones in one dialog, which still
    // makes the fields read-only.
    if (why == "transferring" || why == "several") {
        auto* running = new BlockedJob("r.mkv", folder->filePath("r.mkv"));
        jobs << running;
        running->start();
        shown << running;
        if (why == "several")
            shown << job("a.mkv") << job("b.mkv");
    } else {
        DownloadFile* download = job("a.mkv");
        QVERIFY(touch(download->getPath()));
        if (why == "program") {
            other.setFileName(download->getPath());
            QVERIFY(other.open(QIODevice::Append));
            QCOMPARE(::flock(other.handle(), LOCK_EX | LOCK_NB), 0);
        } else {
            ours = WriterLock::forWriting(download->getPath(), "b.mkv, https://www.example/b");
            QCOMPARE(ours.state(), WriterLock::State::Held);
        }
        download->startDownload();
        QTRY_VERIFY_WITH_TIMEOUT(download->writerWait() != DownloadFile::WriterWait::None, 20000);
        shown << download;
    }
    QStringList cut;
    {
        DialogFileInfo dialog(shown);
        // Shown so the layout gives real geometry to measure.
        dialog.show();
        const auto* label = dialog.findChild<QLabel*>("lbl_readOnly");
        const auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
        QVERIFY(label && buttons);
        // The text before any catalogue is installed is taken as the Vietnamese one.
        const QString vietnamese = label->text();
        for (const char* language : {"brisko_en.qm", "brisko_ja.qm", "brisko_vi.qm"}) {
            QTranslator catalogue;
            QVERIFY(catalogue.load(QStringLiteral(BRISKO_LANG_DIR "/") + language));
            // Installing a translator sends a language-change event. processEvents() lets the open
            // dialog retranslate and lay itself out again before it is measured.
            QCoreApplication::installTranslator(&catalogue);
            QCoreApplication::processEvents();
            // The text must differ from the starting text for en and ja, and match it for vi. For
            // en: (false) == (false) gives true. For vi: (true) == (true) gives true.
            const bool translated =
                (label->text() == vietnamese) == (qstrcmp(language, "brisko_vi.qm") == 0);
            const QRect buttonsAt = buttons->geometry();
            // Within the window's outline, under the label.
            const QRegion outline = dialog.mask();
            const bool buttonsShow = outline.contains(buttonsAt.topLeft()) &&
                                     outline.contains(buttonsAt.bottomRight()) &&
                                     dialog.rect().contains(buttonsAt);
            // A label needing more height for its width than it has, or reaching down to the
            // buttons' top, counts as cut text.
            if (!translated || !label->isVisible() || !buttonsShow ||
                label->heightForWidth(label->width()) > label->height() ||
                label->geometry().bottom() >= buttonsAt.top())
                cut << QStringLiteral("%1: %2 (%3 in %4x%5, buttons at %6,%7, window %8x%9)")
                           .arg(QLatin1String(language), label->text())
                           .arg(label->heightForWidth(label->width()))
                           .arg(label->width())
                           .arg(label->height())
                           .arg(buttonsAt.x())
                           .arg(buttonsAt.y())
                           .arg(dialog.width())
                           .arg(dialog.height());
            // Leaves a window shot named after the reason and the language for each pass.
            leaveShot(dialog, QStringLiteral("properties-%1-%2").arg(why, QLatin1String(language)));
            // Removed before the loop ends, because the QTranslator is destroyed at the end of
            // each iteration. It also ensures only one catalogue is active at a time.
            QCoreApplication::removeTranslator(&catalogue);
        }
    }
    // stopDownload() does not end a BlockedJob, whose run() only waits on its semaphore, so that
    // job is released explicitly. Stopped jobs return from wait() at once.
    for (DownloadFile* download : shown) {
        download->stopDownload();
        if (auto* running = dynamic_cast<BlockedJob*>(download))
            running->released.release();
        QVERIFY(download->wait(20000));
    }
    QVERIFY2(cut.isEmpty(), qUtf8Printable(cut.join(QLatin1Char('\n'))));
}

void TestDialogFileInfo::fileWrittenElsewhereStays() {
    // Another writer (another copy of the program) holds the file: it is not moved away
    // from under it, and moves once that one has let go.
    DownloadFile* download = job("a.mkv");
    QVERIFY(touch(download->getPath()));
    QFile writer(download->getPath());
    QVERIFY(writer.open(QIODevice::Append));
    QCOMPARE(::flock(writer.handle(), LOCK_EX | LOCK_NB), 0);
    // In the first pass the writer still holds its flock, and the rename is refused with one box.
    // In the second pass closing the file drops the lock, and the same rename succeeds without a
    // box.
    for (const bool held : {true, false}) {
        if (!held)
            writer.close();
        DialogFileInfo dialog({download});
        field(dialog, "txt_fileName")->setText("b.mkv");
        if (held)
            prompt->answer(QMessageBox::Ok);
        okButton(dialog)->click();
        const QString at = folder->filePath(held ? "a.mkv" : "b.mkv");
        QCOMPARE(download->getPath(), at);
        QVERIFY(QFile::exists(at));
        QCOMPARE(QFile::exists(folder->filePath("b.mkv")), !held);
    }
    // Only the held pass asked anything.
    QCOMPARE(prompt->asked().size(), 1);
    QCOMPARE(prompt->asked().last().text,
             QStringLiteral("Tập tin a.mkv đang được tải, không thể đổi tên hay chuyển tập tin."));
}

void TestDialogFileInfo::severalJobs_data() {
    QTest::addColumn<QString>("folder");   // "": left at xxx
    QTest::addColumn<QString>("password"); // "-": never touched
    QTest::addColumn<bool>("collision");   // b.mkv already in the target folder
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("passwords");
    const QStringList kept = {"a.mkv", "b.mkv", "c.mkv"};
    // Leaving every field at its "xxx" placeholder changes nothing: paths stay, and passwords stay
    // 1, 2 and 3.
    QTest::newRow("placeholders left: nothing changes")
        << ""
        << "-" << false << kept << QStringList{"1", "2", "3"};
    // Clearing the placeholder in the password field sets an empty password on all three jobs.
    QTest::newRow("password cleared for all") << ""
                                              << "" << false << kept << QStringList{"", "", ""};
    QTest::newRow("moved, one password")
        << "Đích"
        << "chung" << false << QStringList{"Đích/a.mkv", "Đích/b.mkv", "Đích/c.mkv"}
        << QStringList{"chung", "chung", "chung"};
    // The jobs are handled in order a, b, c. a moves and takes the new password. b's target
    // already exists, so a box shows and handling stops there: b and c keep their paths and
    // passwords, although c would not have collided.
    QTest::newRow("a collision stops at that job")
        << "Đích"
        << "chung" << true << QStringList{"Đích/a.mkv", "b.mkv", "c.mkv"}
        << QStringList{"chung", "2", "3"};
}

void TestDialogFileInfo::severalJobs() {
    QFETCH(QString, folder);
    QFETCH(QString, password);
    QFETCH(bool, collision);
    QFETCH(QStringList, paths);
    QFETCH(QStringList, passwords);
    // Distinct passwords 1, 2 and 3 show which jobs were changed.
    const QList<DownloadFile*> three = {job("a.mkv", "1"), job("b.mkv", "2"), job("c.mkv", "3")};
    // The target folder already exists, so no new-folder question is asked in any row.
    QVERIFY(QDir(this->folder->path()).mkdir("Đích"));
    if (collision) {
        QVERIFY(touch(this->folder->filePath("Đích/b.mkv")));
        prompt->answer(QMessageBox::Ok);
    }
    DialogFileInfo dialog(three);
    // With several jobs, every field, the password included, shows the placeholder "xxx" instead
    // of one job's value.
    for (const char* name : {"txt_url", "txt_fileName", "txtPassword", "txt_localPath"})
        QCOMPARE(field(dialog, name)->text(), QStringLiteral("xxx"));
    // The password field is in clear text so the placeholder can be read.
    QCOMPARE(field(dialog, "txtPassword")->echoMode(), QLineEdit::Normal);
    // The name field is disabled, as several files cannot share one typed name.
    QVERIFY(!field(dialog, "txt_fileName")->isEnabled());
    if (!folder.isEmpty())
        field(dialog, "txt_localPath")->setText(this->folder->filePath(folder));
    if (password != QLatin1String("-"))
        field(dialog, "txtPassword")->setText(password);
    // The slot is called by name so the dialog takes in the typed fields before OK. invokeMethod
    // returns false, unchecked, if the slot no longer exists.
    QMetaObject::invokeMethod(&dialog, "info_changed");
    okButton(dialog)->click();
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(three[i]->getPath(), this->folder->filePath(paths[i]));
        QCOMPARE(three[i]->getPassword(), passwords[i]);
    }
    // With several jobs, the collision box names the full path of the existing file.
    if (collision)
        QCOMPARE(prompt->asked().last().text, "Tập tin " + this->folder->filePath("Đích/b.mkv") +
                                                  " đã tồn tại, không thể đổi tên tập tin.");
}

// "edited" indexes the three downloads from job() below. None has a file on disk, so only their
// paths can collide.
void TestDialogFileInfo::otherDownloadsPathsAreTaken_data() {
    QTest::addColumn<QList<int>>("edited"); // of a.mkv, b.mkv and x/a.mkv, none on disk
    QTest::addColumn<QString>("name");      // "": kept
    QTest::addColumn<QString>("folder");    // "": kept
    QTest::addColumn<QStringList>("paths"); // afterwards
    QTest::addColumn<QString>("message");
    const QString exists = QStringLiteral("Tập tin đã tồn tại, không thể đổi tên tập tin.");
    // b.mkv exists only as another download's path, yet the rename onto it is refused with the
    // same text as an existing file.
    QTest::newRow("renamed onto another download")
        << QList<int>{0} << "b.mkv"
        << "" << QStringList{"a.mkv", "b.mkv", "x/a.mkv"} << exists;
    // Moving a.mkv into x would make it x/a.mkv, which the third download already uses.
    QTest::newRow("moved onto another download")
        << QList<int>{0} << ""
        << "x" << QStringList{"a.mkv", "b.mkv", "x/a.mkv"} << exists;
    QTest::newRow("two of one name moved into one folder")
        << QList<int>{0, 2} << ""
        << "y" << QStringList{"y/a.mkv", "b.mkv", "x/a.mkv"}
        << "Tập tin %1/y/a.mkv đã tồn tại, không thể đổi tên tập tin.";
}

// Queued downloads that have written nothing yet: only their paths tell where they go, and
// no two downloads may end up writing one file.
void TestDialogFileInfo::otherDownloadsPathsAreTaken() {
    QFETCH(QList<int>, edited);
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QFETCH(QStringList, paths);
    QFETCH(QString, message);
    QVERIFY(QDir(this->folder->path()).mkdir("x"));
    QVERIFY(QDir(this->folder->path()).mkdir("y"));
    // The third download is made with the name "x/a.mkv" so its path falls in x. setName then
    // gives it the name a.mkv, matching the first download.
    const QList<DownloadFile*> tab = {job("a.mkv"), job("b.mkv"), job("x/a.mkv")};
    tab[2]->setName("a.mkv");
    QList<DownloadFile*> chosen;
    for (int i : edited)
        chosen << tab[i];
    // The third argument returns every download of the list, so the dialog can check their paths.
    // The tab list outlives the dialog, so capturing by reference is enough.
    DialogFileInfo dialog(chosen, nullptr, [&] { return tab; });
    if (!name.isEmpty())
        field(dialog, "txt_fileName")->setText(name);
    if (!folder.isEmpty())
        field(dialog, "txt_localPath")->setText(this->folder->filePath(folder));
    QMetaObject::invokeMethod(&dialog, "info_changed");
    // Each row expects exactly one box.
    prompt->answer(QMessageBox::Ok);
    okButton(dialog)->click();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(tab[i]->getPath(), this->folder->filePath(paths[i]));
    // Rows without %1 are compared as written.
    QCOMPARE(prompt->asked().last().text, message.arg(this->folder->path()));
}

// A second start hands a link over while the dialog of another download is open: the
// new download's path, where nothing is written yet, is taken all the same.
void TestDialogFileInfo::downloadAddedWhileOpen() {
    DownloadTabSession session;
    QVERIFY(session.start());
    auto tab = std::make_unique<FormDownload>(nullptr);
    TableDownloadModel* model = DownloadTabProbe::model(*tab);
    auto* download = new DownloadFile("a.mkv", folder->filePath("a.mkv"), "c", "", "1", "false",
                                      "https://www.example/file/a", "", 4096);
    model->addJob(download);
    bool handedOver = false;
    // The double-click below opens the dialog modally, so this zero timer runs inside the dialog's
    // event loop. It hands a new link to the tab, which adds b.mkv while the dialog is open, then
    // renames a.mkv to b.mkv and presses OK. The rename must see the download added after the
    // dialog opened.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<DialogFileInfo*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        brisko::file record;
        record.set_name("b.mkv");
        record.set_type("1");
        record.set_linkcode("LCb");
        record.set_url("https://www.example/file/LCb");
        record.set_size("4096");
        DownloadTabProbe::getDir(*tab, {&record}, "false", folder->path());
        handedOver = true;
        field(*dialog, "txt_fileName")->setText("b.mkv");
        okButton(*dialog)->click();
    });
    prompt->answer(QMessageBox::Ok);
    // Returns only after the lambda has closed the dialog. A failed QVERIFY inside the lambda
    // leaves only the lambda, so handedOver is checked afterwards.
    QMetaObject::invokeMethod(tab.get(), "on_tableDownloading_doubleClicked",
                              Q_ARG(QModelIndex, model->index(0, 2)));
    QVERIFY(handedOver);
    // The handed-over download is the second job, at b.mkv. The first keeps its name and path.
    QCOMPARE(model->getJobs().size(), 2);
    QCOMPARE(model->getJobs().at(1)->getPath(), folder->filePath("b.mkv"));
    QCOMPARE(download->getPath(), folder->filePath("a.mkv"));
    QCOMPARE(download->getName(), QStringLiteral("a.mkv"));
    QCOMPARE(prompt->asked().last().text,
             QStringLiteral("Tập tin đã tồn tại, không thể đổi tên tập tin."));
}

void TestDialogFileInfo::moveToAnotherDisk_data() {
    QTest::addColumn<bool>("startsMeanwhile");
    QTest::newRow("moved") << false;
    QTest::newRow("the download started meanwhile") << true;
}

// A partial file moved to another disk is copied on a thread of its own while a loading
// box shows and the window goes on; a download that starts meanwhile keeps its file.
void TestDialogFileInfo::moveToAnotherDisk() {
    QFETCH(bool, startsMeanwhile);
    OtherDisk disk;
    // A BlockedJob so it can be started while the copy is under way. Marked Written so its file
    // moves with it.
    auto* download = new BlockedJob("a.mkv", folder->filePath("a.mkv"));
    jobs << download;
    download->setOwnFile(DownloadFile::OwnFile::Written);
    // 300000 bytes of 'p' are compared whole afterwards, wherever the file ends up.
    const QByteArray partial(300000, 'p');
    QVERIFY(touch(download->getPath(), partial));
    QVERIFY(QDir(folder->path()).mkdir("khác"));
    DialogFileInfo dialog({download});
    field(dialog, "txt_localPath")->setText(folder->filePath("khác"));
    bool boxSeen = false;
    QTimer watch;
    // Polls with a zero interval while the loading box runs its modal loop. The first time a
    // DialogLoading is active, polling stops, the download is started in the second row, and
    // disk.go is released so the copy can go on.
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!qobject_cast<DialogLoading*>(QApplication::activeModalWidget()))
            return;
        watch.stop();
        boxSeen = true;
        if (startsMeanwhile)
            download->start();
        disk.go.release();
    });
    watch.start(0);
    if (startsMeanwhile)
        prompt->answer(QMessageBox::Ok);
    okButton(dialog)->click();
    // The box was seen and the copy ran off the GUI thread, so the window kept working meanwhile.
    QVERIFY(boxSeen);
    QVERIFY(disk.offGuiThread);
    const QString moved = folder->filePath("khác/a.mkv");
    // A download that started during the copy keeps its old path and file. Otherwise the file is
    // only in khác.
    const QString kept = startsMeanwhile ? folder->filePath("a.mkv") : moved;
    QCOMPARE(download->getPath(), kept);
    QFile file(kept);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), partial);
    QCOMPARE(QFile::exists(startsMeanwhile ? moved : folder->filePath("a.mkv")), false);
    // Hidden files are counted too, so no leftover copy is left in khác when the move is given up.
    QCOMPARE(QDir(folder->filePath("khác")).entryList(QDir::Files | QDir::Hidden).size(),
             startsMeanwhile ? 0 : 1);
    if (startsMeanwhile)
        QCOMPARE(
            prompt->asked().last().text,
            QStringLiteral("Tập tin a.mkv đang được tải, không thể đổi tên hay chuyển tập tin."));
    else
        QVERIFY(prompt->asked().isEmpty());
}

// The copy to another disk fills it (here a file-size limit) in its last write: the file
// stays where it was, whole, and the job with it.
void TestDialogFileInfo::moveToAFullDisk() {
    OtherDisk disk;
    // Released at once, so this copy never waits on the test.
    disk.go.release();
    DownloadFile* download = job("a.mkv");
    // 1 MiB plus 10 KiB is 1058816 bytes, more than the 1048576-byte limit set below, so the copy
    // fails at the write that crosses the limit.
    const QByteArray partial((1 << 20) + 10 * 1024, 'p');
    QVERIFY(touch(download->getPath(), partial));
    QVERIFY(QDir(folder->path()).mkdir("khác"));
    DialogFileInfo dialog({download});
    field(dialog, "txt_localPath")->setText(folder->filePath("khác"));
    prompt->answer(QMessageBox::Ok);
    // OK is clicked while the file-size limit applies, so the copy to khác runs under it.
    withFileSizeLimit(1 << 20, [&] {
        okButton(dialog)->click();
        return true;
    });
    QCOMPARE(download->getPath(), folder->filePath("a.mkv"));
    QFile file(download->getPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), partial);
    // The failed copy leaves nothing behind in khác, hidden files included.
    QCOMPARE(QDir(folder->filePath("khác")).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(prompt->asked().last().text.startsWith("Không đổi tên hay chuyển được tập tin"));
}

// A file with a password: the first start stops for it, the password typed in the dialog
// goes with the next start, which brings the service's bytes, and the history keeps it.
void TestDialogFileInfo::passwordProtectedDownload() {
    DownloadTabSession session;
    QVERIFY(session.start());
    ShortWaits waits;
    // Registers ActionThread's types before the tab's download threads use them.
    ActionThread::registerMetaTypes();
    const QString password = QString::fromUtf8("bí mật");
    devservice::FileEntry entry;
    entry.name = "khoa.bin";
    entry.size = 30000;
    entry.seed = 4711;
    entry.password = password.toStdString();
    const auto added = session.service().files().addFile(session.accountId(), "/", entry);
    QVERIFY(added);
    const QString link = session.link(added->linkcode);

    auto tab = std::make_unique<FormDownload>(nullptr);
    TableDownloadModel* model = DownloadTabProbe::model(*tab);
    auto* download = new DownloadFile("khoa.bin", folder->filePath("khoa.bin"),
                                      QString::fromStdString(added->linkcode), "", "1", "false",
                                      link, "", 30000);
    model->addJob(download);
    // The first start stops with StatePassword and a status text asking for a double-click. The
    // case then waits until the thread has ended, because a running job's dialog is read-only.
    model->queueItem(0);
    QTRY_COMPARE_WITH_TIMEOUT(download->getState(), int(DownloadFile::StatePassword), 20000);
    QCOMPARE(download->getStatusText(),
             QStringLiteral("Tập tin có mật khẩu. Double click để nhập mật khẩu!"));
    QTRY_VERIFY(!download->isRunning());

    // Runs inside the dialog's modal loop. hasFocus() can be false when the window is not active,
    // so the dialog's focusWidget() is accepted too. That checks that the dialog puts the password
    // field first.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<DialogFileInfo*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QVERIFY(field(*dialog, "txtPassword")->hasFocus() ||
                dialog->focusWidget() == field(*dialog, "txtPassword"));
        field(*dialog, "txtPassword")->setText(password);
        okButton(*dialog)->click();
    });
    QMetaObject::invokeMethod(tab.get(), "on_tableDownloading_doubleClicked",
                              Q_ARG(QModelIndex, model->index(0, 2)));
    QCOMPARE(download->getPassword(), password);

    QSignalSpy done(tab.get(), qOverload<DownloadFile*>(&FormDownload::filedownloadDone));
    // The second start carries the password typed in the dialog. It must finish within 30 s with
    // the service's exact bytes.
    model->queueItem(0);
    QVERIFY(done.wait(30000));
    QFile file(folder->filePath("khoa.bin"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(),
             QByteArray::fromStdString(devservice::generateContent(4711, 0, 30000)));

    // Through the history file into the next session's tab.
    tab.reset();
    const auto saved = DownloadHistory::load(session.historyPath());
    QCOMPARE(saved.jobs.size(), 1);
    QCOMPARE(saved.jobs.first()->getPassword(), password);
    // The loaded jobs belong to the caller and are deleted here.
    qDeleteAll(saved.jobs);
}

// Builds the application object and runs every case in order.
QTEST_MAIN(TestDialogFileInfo)
#include "test_dialogfileinfo.moc"
