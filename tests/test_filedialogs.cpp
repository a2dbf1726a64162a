// The file manager's dialogs on their own, against the stand-in: the folder tree of the
// move and copy dialogs, what their accept sends, the busy move, the file password
// dialog's rules, and the create-folder dialog's checks.
#include "filemanager/dialogcopyfile.h"
#include "filemanager/dialogcreatefol.h"
#include "filemanager/dialogmovefile.h"
#include "filemanager/formchangefilepassword.h"
#include "tests/formmanagefixture.h"
#include "tests/support/heldreply.h"
#include "tests/support/windowshots.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <atomic>
#include <memory>

using devservice::Fault;

namespace {

// Clicks a folder and waits for its listing.
void click(QTreeWidget* tree, QTreeWidgetItem* item) {
    // QVERIFY returns only from this helper; the calling test carries on, but it is already marked
    // failed.
    QVERIFY(item);
    // Making an item current does not emit itemClicked, so the signal is emitted by hand for
    // column 0, as a real click on the first column would emit it.
    tree->setCurrentItem(item);
    emit tree->itemClicked(item, 0);
    settle(tree->window());
}

// The move dialog, else the copy dialog, for `items`.
std::unique_ptr<QDialog> treeDialog(bool move, const std::vector<std::string>& items) {
    // Both dialogs are returned as QDialog, so one test body can drive either dialog, with the
    // choice made by a data column.
    if (move)
        return std::make_unique<DialogMoveFIle>(items, nullptr);
    return std::make_unique<DialogCopyFile>(items, nullptr);
}

} // namespace

// Every test function runs between init and cleanup, so each one starts from a fresh tab whose
// service also holds the two extra folders that init adds.
class TestFileDialogs : public FormManageFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { stopTab(); }
    void folderTreeListsNestedNonAsciiFolders();
    void moveTargetsAndBusyState();
    void nothingMovesWhileAListingRuns_data();
    void nothingMovesWhileAListingRuns();
    void copyTargetsAndExpiredSession();
    void passwordRules();
    void passwordSentAsTypedAndRetried();
    void refusedRemovalKeepsTheFieldOff();
    void createFolderChecksTheName();
    void refusedListing_data();
    void refusedListing();
    void guiTurnsWhileCallsRun_data();
    void guiTurnsWhileCallsRun();
    void closingWhileBusy_data();
    void closingWhileBusy();
    void closedDialogsResultReachesTheTab_data();
    void closedDialogsResultReachesTheTab();

private:
    // All requests the service recorded for one path. Tests compare these counts before and after
    // an action to see what a dialog sent.
    std::vector<devservice::Request> requests(const std::string& path) {
        return session->service().requests().forPath(path);
    }
    // Maps paths to the codes that the dialogs take, keeping their order; two paths in give two
    // codes out, first to first.
    std::vector<std::string> codes(const QStringList& paths) {
        std::vector<std::string> out;
        for (const QString& path : paths)
            out.push_back(codeOf(path.toStdString()).toStdString());
        return out;
    }
};

void TestFileDialogs::init() {
    startTab();
    // A folder two levels down with non-ASCII names, and one holding a ";".
    auto& files = session->service().files();
    // The parent path comes first and the new name second. Every folder-tree check below depends
    // on these folders, so a failure here ends the test early.
    QVERIFY(files.addFolder(accountId(), "/Phim hay/Phụ đề", "Tiếng Việt"));
    // This is why the root listings expected below hold five folders, "a;b" last.
    QVERIFY(files.addFolder(accountId(), "/", "a;b"));
}

void TestFileDialogs::folderTreeListsNestedNonAsciiFolders() {
    DialogMoveFIle dialog(codes({"/ghi chú.txt"}), nullptr);
    settle(&dialog);
    auto* tree = dialog.findChild<QTreeWidget*>("treeFldMove");
    QTreeWidgetItem* root = tree->topLevelItem(0);
    QCOMPARE(root->text(0), QStringLiteral("Brisko"));
    // QCOMPARE on lists checks order as well as content, so the tree must show the folders in
    // exactly this order.
    QCOMPARE(childNames(root), (QStringList{"Music", "Photos", "Phim hay", "Tài liệu", "a;b"}));
    // The last root listing must ask for folders only: its target has to contain "dirOnly=1".
    QCOMPARE(requests(listPath(QString())).back().target.find("dirOnly=1") != std::string::npos,
             true);
    click(tree, childNamed(root, "Phim hay"));
    // The inner folder only exists in the tree once the outer click's listing has filled "Phim
    // hay", so the two clicks must come in this order.
    click(tree, childNamed(childNamed(root, "Phim hay"), "Phụ đề"));
    // The paths went as percent-encoded UTF-8, "/" included.
    QCOMPARE(requests("/api/fileops/list%2FPhim%20hay").size(), size_t(1));
    // Spaces go as %20 and each "/" as %2F, so the whole path travels as one encoded piece.
    QCOMPARE(requests("/api/fileops/list%2FPhim%20hay%2FPh%E1%BB%A5%20%C4%91%E1%BB%81").size(),
             size_t(1));
    QTreeWidgetItem* subtitles = childNamed(childNamed(root, "Phim hay"), "Phụ đề");
    QCOMPARE(childNames(subtitles), QStringList{"Tiếng Việt"});
    // Clicking again lists afresh, never twice over.
    click(tree, subtitles);
    // A second listing of the same folder replaces its children rather than adding to them, so
    // there is still a single child.
    QCOMPARE(childNames(subtitles), QStringList{"Tiếng Việt"});
    click(tree, childNamed(root, "a;b"));
    // The ";" has to go encoded as %3B, and the folder is listed exactly once.
    QCOMPARE(requests("/api/fileops/list%2Fa%3Bb").size(), size_t(1));
    // After every listing is done the tree takes clicks again.
    QVERIFY(tree->isEnabled());
}

// Each block has its own dialog, which is destroyed when the block ends, before the next one
// starts.
void TestFileDialogs::moveTargetsAndBusyState() {
    {
        // No folder clicked: the top level, "0".
        DialogMoveFIle dialog(codes({"/Music/Trịnh Công Sơn - Diễm xưa.mp3"}), nullptr);
        settle(&dialog);
        QSignalSpy done(&dialog, &DialogMoveFIle::getlistToReresh);
        // Delaying the move reply by 800 ms keeps the call running long enough for the busy checks
        // that follow the click.
        session->service().faults().next("/api/fileops/move",
                                         Fault::wait(std::chrono::milliseconds(800)));
        dialog.findChild<QPushButton*>("btn_accept")->click();
        // These checks run straight after the click and before the delayed reply, so they see the
        // busy state: no accept, no tree, and the spinner shown.
        QVERIFY(!dialog.findChild<QPushButton*>("btn_accept")->isEnabled());
        QVERIFY(!dialog.findChild<QTreeWidget*>("treeFldMove")->isEnabled());
        QVERIFY(!dialog.findChild<QLabel*>("img_loading")->isHidden());
        QTRY_COMPARE(done.size(), 1);
        // The signal's first argument is the target code; with nothing clicked it is "0".
        QCOMPARE(done[0][0].toString(), QStringLiteral("0"));
        QVERIFY(dialog.findChild<QLabel*>("img_loading")->isHidden());
        QCOMPARE(bodyOf(requests("/api/fileops/move").back())["to"].asString(), std::string("0"));
    }
    {
        // A folder, then the root again: the root.
        DialogMoveFIle dialog(codes({"/ghi chú.txt"}), nullptr);
        settle(&dialog);
        auto* tree = dialog.findChild<QTreeWidget*>("treeFldMove");
        click(tree, childNamed(tree->topLevelItem(0), "Tài liệu"));
        // Clicking the root after a folder must replace the earlier choice, so the refused move
        // below targets the root.
        click(tree, tree->topLevelItem(0));
        QSignalSpy done(&dialog, &DialogMoveFIle::getlistToReresh);
        // A refusal leaves the dialog open and usable, the choice kept.
        session->service().faults().next("/api/fileops/move",
                                         Fault::status(200, R"({"code":500,"msg":"Bận"})"));
        // The answer is queued before the click so that the message box is answered at once
        // instead of waiting for a user.
        prompt->answer(QMessageBox::Ok);
        dialog.findChild<QPushButton*>("btn_accept")->click();
        QTRY_COMPARE(prompt->asked().size(), 1);
        QCOMPARE(prompt->asked()[0].title, QStringLiteral("Lỗi (500)"));
        QVERIFY(dialog.findChild<QPushButton*>("btn_accept")->isEnabled());
        click(tree, childNamed(tree->topLevelItem(0), "Tài liệu"));
        dialog.findChild<QPushButton*>("btn_accept")->click();
        // Only the second, accepted move emits the signal; the refused one emitted nothing, so the
        // count is 1.
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(done[0][0].toString(), codeOf("/Tài liệu"));
        // The service's own store shows the file under the chosen folder, so the move really
        // happened.
        QVERIFY(session->service().files().findByPath(accountId(), "/Tài liệu/ghi chú.txt"));
    }
}

void TestFileDialogs::nothingMovesWhileAListingRuns_data() {
    QTest::addColumn<bool>("move");      // else the copy dialog
    QTest::addColumn<QString>("folder"); // whose listing is held; "": the first one
    QTest::addColumn<bool>("enter");     // else a click on "Đồng ý"
    // The first listing can only be held by pressing Enter: "Đồng ý" cannot be clicked before the
    // dialog has a tree to show.
    QTest::newRow("move, Enter, first listing") << true << "" << true;
    QTest::newRow("move, Enter, a folder's listing") << true << "/Tài liệu" << true;
    QTest::newRow("move, clicked, a folder's listing") << true << "/Tài liệu" << false;
    QTest::newRow("copy, Enter, first listing") << false << "" << true;
}

// While a listing runs the target is not settled (the first one runs before the user could
// choose anything): "Đồng ý" is disabled, and neither it nor Enter moves or copies. Once
// the listing is in, Enter acts on the folder chosen.
void TestFileDialogs::nothingMovesWhileAListingRuns() {
    QFETCH(bool, move);
    QFETCH(QString, folder);
    QFETCH(bool, enter);
    const std::string acted = move ? "/api/fileops/move" : "/api/fileops/copy";
    const size_t actedBefore = requests(acted).size();
    // Shared with the stand-in, which may poll it after a failed check has left this scope.
    const auto released = std::make_shared<std::atomic<bool>>(false);
    const auto release = qScopeGuard([released] { *released = true; });
    Fault held;
    // The held fault keeps the listing's reply back until this predicate returns true.
    held.until = [released] { return released->load(); };
    const std::string listing = listPath(folder);
    const size_t listed = requests(listing).size();
    // The first listing starts with the dialog, so its fault must be in place before the dialog is
    // made. A folder's fault is set only after settle, so that the first listing passes untouched.
    if (folder.isEmpty())
        session->service().faults().next(listing, held);
    std::unique_ptr<QDialog> dialog =
        treeDialog(move, codes({"/Music/Trịnh Công Sơn - Diễm xưa.mp3"}));
    dialog->show();
    // The window must be active so the key presses below reach its focus widget.
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    auto* tree = dialog->findChild<QTreeWidget*>();
    auto* accept = dialog->findChild<QPushButton*>("btn_accept");
    if (!folder.isEmpty()) {
        settle(dialog.get());
        session->service().faults().next(listing, held);
        // mid(1) drops the leading "/", giving the child's name, as in "/Tài liệu" to "Tài liệu".
        QTreeWidgetItem* item = childNamed(tree->topLevelItem(0), folder.mid(1));
        // A real mouse click on the item's centre, not an emitted signal, so the dialog handles
        // the click the way it handles a user's.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(item).center());
    }
    // Waits until the service has the listing request, so the listing is surely running when
    // accept is tried.
    QTRY_COMPARE(requests(listing).size(), listed + 1);
    QVERIFY(!accept->isEnabled());
    if (enter)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get(),
                        Qt::Key_Return);
    else
        QTest::mouseClick(accept, Qt::LeftButton);
    *released = true;
    settle(dialog.get());
    QCOMPARE(requests(acted).size(), actedBefore);
    QVERIFY(dialog->isVisible());
    QVERIFY(accept->isEnabled() && tree->isEnabled());

    // The same key press, now with the listing done, must act exactly once, on the chosen folder.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get(),
                    Qt::Key_Return);
    settle(dialog.get());
    QCOMPARE(requests(acted).size(), actedBefore + 1);
    // "0" is the root's target; a held folder's listing means that folder was clicked and is the
    // target.
    const QString target = folder.isEmpty() ? QStringLiteral("0") : codeOf(folder.toStdString());
    QCOMPARE(QString::fromStdString(bodyOf(requests(acted).back())["to"].asString()), target);
}

void TestFileDialogs::copyTargetsAndExpiredSession() {
    // One file and one folder are copied together; both go in a single request's "items".
    DialogCopyFile dialog(codes({"/ghi chú.txt", "/Photos"}), nullptr);
    settle(&dialog);
    QSignalSpy done(&dialog, &DialogCopyFile::getlistToReresh);
    auto* tree = dialog.findChild<QTreeWidget*>("treeCopy");
    click(tree, childNamed(tree->topLevelItem(0), "Phim hay"));
    // A single "expired" reply. The dialog logs in again and retries, which accounts for two copy
    // requests and one more login.
    session->service().faults().next("/api/fileops/copy",
                                     Fault::status(200, R"({"code":201,"msg":"Hết phiên"})"));
    const size_t logins = requests("/api/user/login").size();
    dialog.findChild<QPushButton*>("btn_accept")->click();
    settle(&dialog);
    // Although two copy requests went out, success is reported only once.
    QCOMPARE(done.size(), 1);
    QCOMPARE(done[0][0].toString(), codeOf("/Phim hay"));
    QCOMPARE(requests("/api/fileops/copy").size(), size_t(2));
    QCOMPARE(requests("/api/user/login").size(), logins + 1);
    const Json::Value body = bodyOf(requests("/api/fileops/copy").back());
    QCOMPARE(QString::fromStdString(body["to"].asString()), codeOf("/Phim hay"));
    QCOMPARE(body["items"].size(), 2u);
    // The copied folder now exists inside the target in the service's store.
    QVERIFY(session->service().files().findByPath(accountId(), "/Phim hay/Photos"));

    // The root is "0"; a service that keeps saying "expired" is told once, not forever.
    DialogCopyFile again(codes({"/trống.bin"}), nullptr);
    settle(&again);
    // Three "expired" replies are queued, but only two are used: the first try and one retry, 2 +
    // 2 = 4 requests. The last one is cleared at the end so it cannot reach a later call.
    for (int i = 0; i < 3; ++i)
        session->service().faults().next("/api/fileops/copy",
                                         Fault::status(200, R"({"code":201,"msg":"Hết phiên"})"));
    prompt->answer(QMessageBox::Ok);
    again.findChild<QPushButton*>("btn_accept")->click();
    settle(&again);
    QCOMPARE(prompt->asked().last().title, QStringLiteral("Lỗi (201)"));
    QCOMPARE(requests("/api/fileops/copy").size(), size_t(4));
    QCOMPARE(bodyOf(requests("/api/fileops/copy").back())["to"].asString(), std::string("0"));
    session->service().faults().clear();
}

void TestFileDialogs::passwordRules() {
    formChangeFilePassword dialog(codes({"/ghi chú.txt"}), nullptr);
    auto* field = dialog.findChild<QLineEdit*>("txtFilePassword");
    auto* status = dialog.findChild<QLabel*>("lblStatus");
    auto* remove = dialog.findChild<QCheckBox*>("chkDelPassword");
    // The strength note updates as the text is set, before any accept. Five characters are one
    // short of the six the dialog asks for.
    field->setText("12345");
    QVERIFY(status->text().contains("yếu"));
    dialog.findChild<QPushButton*>("btn_accept")->click();
    // The refusal shows in the status label in red, and nothing is sent.
    QCOMPARE(status->text(),
             QStringLiteral("<font color=\"red\">Độ dài mật khẩu ít nhất 6 ký tự.</font>"));
    QVERIFY(requests("/api/fileops/createFilePass").empty());
    // Five Vietnamese letters are five characters: refused too.
    field->setText(QStringLiteral("ệệệệệ"));
    dialog.findChild<QPushButton*>("btn_accept")->click();
    QVERIFY(requests("/api/fileops/createFilePass").empty());
    // Removal sends an empty password whatever the field holds.
    QSignalSpy done(&dialog, &formChangeFilePassword::createPasswordSuccess);
    // Ticking removal disables the field, and whatever it holds is ignored.
    remove->setChecked(true);
    QVERIFY(!field->isEnabled());
    dialog.findChild<QPushButton*>("btn_accept")->click();
    // The accept button stays off while the call runs, so there can be no second request.
    QVERIFY(!dialog.findChild<QPushButton*>("btn_accept")->isEnabled());
    QTRY_COMPARE(done.size(), 1);
    QCOMPARE(done[0][0].toString(), QString());
    QCOMPARE(bodyOf(requests("/api/fileops/createFilePass").back())["pass"].asString(),
             std::string());
}

void TestFileDialogs::passwordSentAsTypedAndRetried() {
    formChangeFilePassword dialog(codes({"/ghi chú.txt", "/trống.bin"}), nullptr);
    // Spaces, non-ASCII letters and a symbol must reach the service exactly as typed.
    const QString typed = QStringLiteral("khóa bí mật ✓");
    dialog.findChild<QLineEdit*>("txtFilePassword")->setText(typed);
    session->service().faults().next("/api/fileops/createFilePass",
                                     Fault::status(200, R"({"code":500,"msg":"Bận"})"));
    prompt->answer(QMessageBox::Ok);
    QSignalSpy done(&dialog, &formChangeFilePassword::createPasswordSuccess);
    dialog.findChild<QPushButton*>("btn_accept")->click();
    QTRY_COMPARE(prompt->asked().size(), 1);
    QTRY_VERIFY(dialog.findChild<QPushButton*>("btn_accept")->isEnabled());
    QCOMPARE(dialog.findChild<QLineEdit*>("txtFilePassword")->text(), typed);
    dialog.findChild<QPushButton*>("btn_accept")->click();
    QTRY_COMPARE(done.size(), 1);
    QCOMPARE(done[0][0].toString(), typed);
    const auto sent = requests("/api/fileops/createFilePass");
    // Both the refused request and the retry carried the same password.
    QCOMPARE(sent.size(), size_t(2));
    for (const auto& request : sent)
        QCOMPARE(bodyOf(request)["pass"].asString(), typed.toStdString());
    // The second of the two files got the password too, so the request covered both items.
    QCOMPARE(session->service().files().findByPath(accountId(), "/trống.bin")->password,
             typed.toStdString());
}

// A refused removal gives the form back as the ticked box wants it: the field stays off
// until the box is unticked.
void TestFileDialogs::refusedRemovalKeepsTheFieldOff() {
    formChangeFilePassword dialog(codes({"/ghi chú.txt"}), nullptr);
    // The file already has a password, so this form is removing one rather than setting one.
    dialog.setCurrentPassword(QStringLiteral("mật khẩu cũ"));
    auto* field = dialog.findChild<QLineEdit*>("txtFilePassword");
    auto* remove = dialog.findChild<QCheckBox*>("chkDelPassword");
    auto* accept = dialog.findChild<QPushButton*>("btn_accept");
    field->setText(QStringLiteral("secret1"));
    remove->setChecked(true);
    // Shown so that leaveShot below has a real window to capture.
    dialog.show();
    session->service().faults().next("/api/fileops/createFilePass",
                                     Fault::status(200, R"({"code":500,"msg":"Bận"})"));
    prompt->answer(QMessageBox::Ok);
    accept->click();
    QTRY_COMPARE(prompt->asked().size(), 1);
    QTRY_VERIFY(accept->isEnabled());
    // After the refusal, the ticked box is still on and still ticked, and it still keeps the field
    // off.
    QVERIFY(remove->isEnabled() && remove->isChecked());
    QVERIFY(!field->isEnabled());
    leaveShot(dialog, QStringLiteral("file password, removal refused"));
    remove->setChecked(false);
    QVERIFY(field->isEnabled());
}

void TestFileDialogs::createFolderChecksTheName() {
    // "0" is the parent code of the top level.
    Dialogcreatefol dialog(QStringLiteral("0"), nullptr);
    QSignalSpy done(&dialog, &Dialogcreatefol::signCreateFolderComplete);
    auto* name = dialog.findChild<QLineEdit*>("txt_FolderName");
    auto* accept = dialog.findChild<QPushButton*>("btn_accept");
    // Two answers are queued, one for each local refusal below; neither check reaches the service.
    prompt->answer(QMessageBox::Ok);
    prompt->answer(QMessageBox::Ok);
    name->setText("   ");
    accept->click();
    name->clear();
    accept->click();
    // The messages come in the order of the tries: spaces only first, then an empty name.
    QCOMPARE(prompt->asked()[0].text,
             QStringLiteral("Tên thư mục không được đặt là khoảng trắng."));
    QCOMPARE(prompt->asked()[1].text, QStringLiteral("Bạn chưa nhập tên thư mục"));
    QCOMPARE(prompt->asked()[0].title, QStringLiteral("Lỗi!"));
    QVERIFY(requests("/api/fileops/createFolder").empty());
    // A name the service refuses: its code and words, the dialog open, the name kept.
    prompt->answer(QMessageBox::Ok);
    // "Music" already exists at the top level, so the service refuses the name and its code
    // appears in the title.
    name->setText("Music");
    accept->click();
    settle(&dialog);
    QVERIFY(prompt->asked()[2].title.startsWith("Lỗi ("));
    QCOMPARE(name->text(), QStringLiteral("Music"));
    QCOMPARE(done.size(), 0);
    // Leading and trailing spaces are kept: the folder is created under the name exactly as typed.
    name->setText(QStringLiteral(" Ảnh cũ "));
    accept->click();
    settle(&dialog);
    QCOMPARE(done.size(), 1);
    QVERIFY(session->service().files().findByPath(accountId(), "/ Ảnh cũ "));
    // Cancel empties the name and reports nothing.
    Dialogcreatefol other(QStringLiteral("0"), nullptr);
    other.findChild<QLineEdit*>("txt_FolderName")->setText("x");
    other.findChild<QPushButton*>("btn_cancel")->click();
    QCOMPARE(other.findChild<QLineEdit*>("txt_FolderName")->text(), QString());
}

void TestFileDialogs::refusedListing_data() {
    QTest::addColumn<bool>("move");
    QTest::newRow("move") << true;
    QTest::newRow("copy") << false;
}

// A refused listing of the folder tree: the service's code and words over the dialog, the
// tree usable, and a click lists it again.
void TestFileDialogs::refusedListing() {
    QFETCH(bool, move);
    // The fault is set before the dialog exists because its root listing starts with the dialog.
    session->service().faults().next(listPath(QString()),
                                     Fault::status(200, R"({"code":500,"msg":"Bận"})"));
    prompt->answer(QMessageBox::Ok);
    std::unique_ptr<QDialog> dialog =
        treeDialog(move, codes({"/Music/Trịnh Công Sơn - Diễm xưa.mp3"}));
    dialog->show();
    auto* tree = dialog->findChild<QTreeWidget*>(move ? "treeFldMove" : "treeCopy");
    QTRY_COMPARE_WITH_TIMEOUT(prompt->asked().size(), 1, 20000);
    QCOMPARE(prompt->asked()[0].title, QStringLiteral("Lỗi (500)"));
    QCOMPARE(prompt->asked()[0].text, QStringLiteral("Bận"));
    // The refusal's message box is parented to the dialog, not to the tab.
    QCOMPARE(prompt->asked()[0].parent.data(), static_cast<QWidget*>(dialog.get()));
    QTRY_VERIFY(tree->isEnabled());
    // A refused listing leaves the root empty, ready to be listed again.
    QCOMPARE(tree->topLevelItem(0)->childCount(), 0);
    // The fault is spent, so this click's listing succeeds and fills the root.
    click(tree, tree->topLevelItem(0));
    QTRY_COMPARE_WITH_TIMEOUT(childNames(tree->topLevelItem(0)),
                              (QStringList{"Music", "Photos", "Phim hay", "Tài liệu", "a;b"}),
                              20000);
}

namespace {

// An entry that the moves and copies to the top level can take.
const char kToTheTop[] = "/Music/Trịnh Công Sơn - Diễm xưa.mp3";

// MoveTree and CopyTree stand for the dialog's own first listing as the call under test; the other
// values stand for the call made by accept.
enum class Window { MoveTree, Move, CopyTree, Copy, Password, CreateFolder };

} // namespace

void TestFileDialogs::guiTurnsWhileCallsRun_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("path"); // the slow call
    // An empty path means the root listing; startDialogCall leaves accept unpressed for these
    // rows.
    QTest::newRow("move dialog's tree") << int(Window::MoveTree) << QString();
    QTest::newRow("move") << int(Window::Move) << "/api/fileops/move";
    QTest::newRow("copy dialog's tree") << int(Window::CopyTree) << QString();
    QTest::newRow("copy") << int(Window::Copy) << "/api/fileops/copy";
    QTest::newRow("file password") << int(Window::Password) << "/api/fileops/createFilePass";
    QTest::newRow("create folder") << int(Window::CreateFolder) << "/api/fileops/createFolder";
}

// Makes the dialog and starts its call (the tree's listing starts with the dialog).
static std::unique_ptr<QDialog> startDialogCall(Window window,
                                                const std::vector<std::string>& items) {
    std::unique_ptr<QDialog> dialog;
    switch (window) {
    case Window::MoveTree:
    case Window::Move:
        dialog = std::make_unique<DialogMoveFIle>(items, nullptr);
        break;
    case Window::CopyTree:
    case Window::Copy:
        dialog = std::make_unique<DialogCopyFile>(items, nullptr);
        break;
    case Window::Password:
        dialog = std::make_unique<formChangeFilePassword>(items, nullptr);
        // The text is long enough to pass the six-character check, so accept really sends.
        dialog->findChild<QLineEdit*>("txtFilePassword")->setText("mật khẩu dài");
        break;
    case Window::CreateFolder:
        dialog = std::make_unique<Dialogcreatefol>(QStringLiteral("0"), nullptr);
        // A fresh name, so the service has no reason to refuse it.
        dialog->findChild<QLineEdit*>("txt_FolderName")->setText("Chậm");
        break;
    }
    // Accept is off while a listing runs, so a move or copy first waits for its tree's first
    // listing.
    if (window == Window::Move || window == Window::Copy)
        settle(dialog.get());
    if (window != Window::MoveTree && window != Window::CopyTree)
        dialog->findChild<QPushButton*>("btn_accept")->click();
    return dialog;
}

// While the call's reply is held, the GUI thread keeps turning (it sees the request arrive
// and lets the reply go), and the dialog shows that it is busy.
void TestFileDialogs::guiTurnsWhileCallsRun() {
    QFETCH(int, window);
    QFETCH(QString, path);
    // The call to hold is either the row's path or, for the tree rows, the root listing.
    const std::string slow = path.isEmpty() ? listPath(QString()) : path.toStdString();
    const size_t before = requests(slow).size();
    HeldReply held;
    session->service().faults().next(slow, held.fault());
    std::unique_ptr<QDialog> dialog = startDialogCall(Window(window), codes({kToTheTop}));
    // The call must already be running when the dialog is handed back.
    QVERIFY(callsRunning(dialog.get()));
    // The move and the password run as background jobs of their own.
    if (Window(window) == Window::Move || Window(window) == Window::Password)
        QVERIFY(!ActionThread::waitForAllJobs(0));
    // Dialogs that have a spinner must show it; the others must show the wait cursor instead.
    if (auto* loading = dialog->findChild<QLabel*>("img_loading"))
        QVERIFY(!loading->isHidden());
    else
        QCOMPARE(dialog->cursor().shape(), Qt::WaitCursor);
    // No second press while the call runs.
    auto* accept = dialog->findChild<QPushButton*>("btn_accept");
    // Only rows with a path pressed accept, so only they have a disabled button to check.
    const bool accepting = !path.isEmpty();
    if (accepting)
        QVERIFY(!accept->isEnabled());
    // The request can reach the service, and the test can see it, only while the GUI thread keeps
    // turning.
    QTRY_COMPARE_WITH_TIMEOUT(requests(slow).size(), before + 1, 20000);
    // The reply is still held, so the call is still running.
    QVERIFY(callsRunning(dialog.get()));
    held.release();
    settle(dialog.get());
    // The held reply must not have run out before the release.
    QVERIFY(!held.ranOut());
    if (accepting)
        QVERIFY(accept->isEnabled() || !dialog->isVisible());
    // Exactly one request: no retry and no repeat after the reply.
    QCOMPARE(requests(slow).size(), before + 1);
    QCOMPARE(prompt->asked().size(), 0);
    // For the tree rows, the released listing filled the root and left the tree usable.
    if (auto* tree = dialog->findChild<QTreeWidget*>()) {
        QVERIFY(tree->isEnabled());
        QVERIFY(tree->topLevelItem(0)->childCount() > 0);
    }
}

void TestFileDialogs::closingWhileBusy_data() {
    // The same rows are reused: the same windows, the same calls.
    guiTurnsWhileCallsRun_data();
}

// The dialog closed and gone while its call runs: the late result, a refusal, shows
// nothing and touches nothing.
void TestFileDialogs::closingWhileBusy() {
    QFETCH(int, window);
    QFETCH(QString, path);
    const std::string slow = path.isEmpty() ? listPath(QString()) : path.toStdString();
    Fault slowRefusal = Fault::status(200, R"({"code":500,"msg":"Bận"})");
    // The 500 ms delay makes the refusal arrive after the dialog has been closed and destroyed.
    slowRefusal.delay = std::chrono::milliseconds(500);
    const size_t before = requests(slow).size();
    session->service().faults().next(slow, slowRefusal);
    std::unique_ptr<QDialog> dialog = startDialogCall(Window(window), codes({kToTheTop}));
    QVERIFY(callsRunning(dialog.get()));
    dialog->close();
    // The dialog is destroyed before its reply comes, not merely hidden.
    dialog.reset();
    // Waits for the outstanding call to finish, so the counts below see its late result.
    drainCalls();
    QCOMPARE(requests(slow).size(), before + 1);
    QCOMPARE(prompt->asked().size(), 0);
}

void TestFileDialogs::closedDialogsResultReachesTheTab_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("path"); // the call held until the dialog has closed
    QTest::addColumn<bool>("refused");
    QTest::newRow("create folder, created")
        << int(Window::CreateFolder) << "/api/fileops/createFolder" << false;
    QTest::newRow("create folder, refused")
        << int(Window::CreateFolder) << "/api/fileops/createFolder" << true;
    QTest::newRow("move, moved") << int(Window::Move) << "/api/fileops/move" << false;
    QTest::newRow("move, refused") << int(Window::Move) << "/api/fileops/move" << true;
    QTest::newRow("copy, refused") << int(Window::Copy) << "/api/fileops/copy" << true;
    QTest::newRow("file password, set")
        << int(Window::Password) << "/api/fileops/createFilePass" << false;
    QTest::newRow("file password, refused")
        << int(Window::Password) << "/api/fileops/createFilePass" << true;
    // A listing has nothing to tell once its dialog has closed.
    QTest::newRow("move's folder tree, refused")
        << int(Window::MoveTree) << QString::fromStdString(listPath(QString())) << true;
}

// The user closes a dialog of the tab while its call runs: the call's result still reaches
// the tab (a reload after success, a refusal told over the tab), and the dialog is freed.
void TestFileDialogs::closedDialogsResultReachesTheTab() {
    QFETCH(int, window);
    QFETCH(QString, path);
    QFETCH(bool, refused);
    const Window kind = Window(window);
    const bool tree = kind == Window::MoveTree;
    // The probe actions below act on the selection, so the file in "Music" is opened and selected
    // first.
    openFolder("Music");
    const QString file = QStringLiteral("Trịnh Công Sơn - Diễm xưa.mp3");
    selectRows({file});
    std::atomic<bool> closed{false};
    // A default Fault lets the call succeed; either kind is held by the same predicate.
    Fault held = refused ? Fault::status(200, R"({"code":500,"msg":"Bận"})") : Fault();
    held.until = [&closed] { return closed.load(); };
    session->service().faults().next(path.toStdString(), held);
    // Only refusals the tab will show need an answer queued; the tree row shows none.
    if (refused && !tree)
        prompt->answer(QMessageBox::Ok);

    // In the dialog's own run: ask, and close it while the call runs.
    bool asked = false;
    // The probe calls below run the dialog in its own loop and return only once it has closed, so
    // this timer's ticks are what drive the dialog from inside that loop.
    QTimer act;
    connect(&act, &QTimer::timeout, [&] {
        // Until the dialog is shown there is no modal widget, and the tick does nothing.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto* accept = dialog->findChild<QPushButton*>("btn_accept");
        // The first stage fills any name or password field and presses accept once, and only while
        // no call runs, so a move or copy waits for its listing to end.
        if (!asked && !tree && !callsRunning(dialog)) {
            if (auto* name = dialog->findChild<QLineEdit*>("txt_FolderName"))
                name->setText(QStringLiteral("Mới"));
            if (auto* password = dialog->findChild<QLineEdit*>("txtFilePassword"))
                password->setText(QStringLiteral("mật khẩu dài"));
            accept->click();
            asked = true;
            return;
        }
        // The second stage presses close while the held call still runs. The tree row skips accept
        // and closes during its listing.
        if ((asked || tree) && callsRunning(dialog))
            dialog->findChild<QPushButton*>("btnClose")->click();
    });
    act.start(5);
    switch (kind) {
    case Window::CreateFolder:
        FormManageProbe::createFolder(*form);
        break;
    case Window::Move:
    case Window::MoveTree:
        FormManageProbe::move(*form);
        break;
    case Window::Copy:
        FormManageProbe::copy(*form);
        break;
    default:
        FormManageProbe::password(*form);
        break;
    }
    act.stop();
    // Setting the flag lets the held reply go, now that the dialog has closed.
    closed = true;

    // Handled, then freed.
    QTRY_VERIFY_WITH_TIMEOUT(form->findChildren<QDialog*>().isEmpty(), 20000);
    waitIdle();
    if (refused && !tree) {
        QCOMPARE(prompt->asked().size(), 1);
        QCOMPARE(prompt->asked()[0].title, QStringLiteral("Lỗi (500)"));
        // With the dialog gone, the refusal is parented to the tab itself.
        QCOMPARE(prompt->asked()[0].parent.data(), static_cast<QWidget*>(form.get()));
    } else {
        QCOMPARE(prompt->asked().size(), 0);
    }
    if (kind == Window::CreateFolder && !refused)
        QVERIFY(shownNames().contains(QStringLiteral("Mới")));
    if (kind == Window::Move && !refused)
        QVERIFY(!shownNames().contains(file));
    if (kind == Window::Password) {
        // The tab's record for the file must hold the password only if it was set; after a refusal
        // it is empty.
        const std::string code = codeOf("/Music/" + file.toStdString()).toStdString();
        QCOMPARE(FormManageProbe::recordPassword(*form, code),
                 refused ? std::string() : std::string("mật khẩu dài"));
    }
}

// Q_OBJECT sits in this .cpp, so the generated moc file is included at its end; QTEST_MAIN
// supplies main and the QApplication.
QTEST_MAIN(TestFileDialogs)
#include "test_filedialogs.moc"
