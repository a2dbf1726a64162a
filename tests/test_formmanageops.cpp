// The file manager tab's operations against the stand-in, offscreen: the context menu,
// rename with the service's refusals explained, delete, the secure and direct-link
// switches, and the password, move and create-folder dialogs opened from the tab.
#include "platform/recordingsystemactions.h"
#include "tests/formmanagefixture.h"
#include "tests/modalanswerer.h"
#include "tests/support/contextmenuprobe.h"
#include "tests/support/heldreply.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QUrlQuery>

#include <atomic>
#include <functional>
#include <memory>

using devservice::Fault;
using filetable::ColName;

namespace {

// Builds the JSON body of a refusal as the service sends it: refusal(500, "Bận") gives
// {"code":500,"msg":"Bận"}. The message is pasted in unescaped, so it must hold no quote or
// backslash.
std::string refusal(int code, const char* message) {
    return "{\"code\":" + std::to_string(code) + ",\"msg\":\"" + message + "\"}";
}

} // namespace

// Cases for the tab's operations. As in the listing cases, init and cleanup give every case a
// freshly started tab and stop it afterwards.
class TestFormManageOps : public FormManageFixture {
    Q_OBJECT
private slots:
    void init() { startTab(); }
    void cleanup() { stopTab(); }
    void contextMenuFollowsSelection_data();
    void contextMenuFollowsSelection();
    void renameSendsTheNameAndReloads();
    void renameExplainsRefusals_data();
    void renameExplainsRefusals();
    void deleteAsksFirstAndSendsViewOrder();
    void secureAndDirectLinkMarkFileRowsOnly();
    void ordinaryMemberRefusal();
    void passwordFromTheTabRoundTrips();
    void moveFromTheTab();
    void createFolderInTheKeptFolder();
    void errorPaths_data();
    void errorPaths();
    void noLinkSaysWhy_data();
    void noLinkSaysWhy();
    void contextMenuAtThePointer();
    void chosenEntriesStayChosen_data();
    void chosenEntriesStayChosen();
    void menuActsOnTheEntriesItWasOpenedFor_data();
    void menuActsOnTheEntriesItWasOpenedFor();
    void nothingLeftIsTold_data();
    void nothingLeftIsTold();
    void guiTurnsWhileCallsRun_data();
    void guiTurnsWhileCallsRun();
    void closingWhileBusy_data();
    void closingWhileBusy();
    void busyUntilCallAndLoadAreDone_data();
    void busyUntilCallAndLoadAreDone();

private:
    // Returns a copy of every request the service recorded for one path. Cases read its size
    // before and after an action to count the new requests.
    std::vector<devservice::Request> requests(const char* path) {
        return session->service().requests().forPath(path);
    }
    // Opens the table's context menu and runs `act` with it while it is open.
    void whileMenuOpen(const std::function<void(QMenu*)>& act) {
        // The timer is started before the signal is emitted and polls every 10 ms. That way it can
        // fire inside the event loop the menu runs while it is open, and act on the menu there.
        QTimer chooser;
        connect(&chooser, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // There is no active popup until the menu is up, so the slot waits for the next tick.
            if (!menu)
                return;
            // The timer is stopped before act because act may turn the event loop itself, for
            // instance through moveAway's waitIdle. A timer still running would then fire again
            // into a second act.
            chooser.stop();
            act(menu);
            // Closing the menu ends its loop, so the emit below returns and the case goes on.
            menu->close();
        });
        chooser.start(10);
        // (30, 40) is a point in the viewport, which is where the view reports context menu
        // requests.
        emit table()->customContextMenuRequested(QPoint(30, 40));
    }
    // Triggers the entry whose text matches exactly; a missing entry fails the case and names the
    // text.
    static void trigger(QMenu* menu, const QString& text) {
        for (QAction* action : menu->actions()) {
            if (action->text() == text)
                return action->trigger();
        }
        QFAIL(qPrintable("no menu entry " + text));
    }
    // Moves the chosen entry away while a question, dialog or menu is open, and lists the
    // folder again.
    void moveAway(const QString& name) {
        // Looks up the code of the entry to move and that of Tài liệu, the folder it is moved
        // into.
        const std::string gone = codeOf("/" + name.toStdString()).toStdString();
        const std::string away = codeOf("/Tài liệu").toStdString();
        session->service().files().fill(accountId(),
                                        [&](devservice::FileTree& t) { t.move(gone, away); });
        // The refresh makes the table drop the moved row, as a late move's reload would, and the
        // check below proves that it did.
        FormManageProbe::refresh(*form);
        waitIdle();
        QVERIFY(!shownNames().contains(name));
    }
    // Reads the icon resource name stored in a cell under IconNameRole; an empty string means the
    // cell shows no icon.
    QString icon(const QString& name, int column) {
        return table()
            ->model()
            ->index(rowOf(name), column)
            .data(filetable::IconNameRole)
            .toString();
    }
};

void TestFormManageOps::contextMenuFollowsSelection_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("current"); // the current row, left unselected ("": the last row)
    QTest::addColumn<QStringList>("entries");
    // These entries are shared by the rows below. The three link entries are offered for any
    // selection, and the four switches only when the selection holds a file.
    const QStringList links{"Tải xuống", "Sao chép links", "Gửi link cho bạn bè"};
    const QStringList switches{"Giữ bảo đảm file", "Không bảo đảm file", "Bật Directlink",
                               "Tắt Directlink"};
    // With nothing selected, only the upload entry is offered.
    QTest::newRow("nothing") << QStringList() << "" << QStringList{"Tải Lên"};
    // Folders alone get rename and the link entries, but no password entry and no switches.
    QTest::newRow("folders only") << QStringList{"Music", "Photos"} << ""
                                  << QStringList{"Sửa tên"} + links;
    QTest::newRow("one file") << QStringList{"ghi chú.txt"} << ""
                              << QStringList{"Sửa tên", "Tạo mật khẩu"} + links + switches;
    // The case below sets a password on trống.bin, so its password entry reads "Đổi mật khẩu"
    // rather than "Tạo mật khẩu".
    QTest::newRow("one file with a password")
        << QStringList{"trống.bin"} << ""
        << QStringList{"Sửa tên", "Đổi mật khẩu"} + links + switches;
    // Ctrl+click took the current row out of the selection: the wording is the chosen
    // file's, the one the dialog opens with.
    QTest::newRow("one file with a password, another row current")
        << QStringList{"trống.bin"} << "ghi chú.txt"
        << QStringList{"Sửa tên", "Đổi mật khẩu"} + links + switches;
    // A file chosen together with a folder gets the switches but no password entry.
    QTest::newRow("file and folder")
        << QStringList{"Music", "ghi chú.txt"} << "" << QStringList{"Sửa tên"} + links + switches;
    // Two files get "Tạo mật khẩu" even though trống.bin, one of the two, has a password.
    QTest::newRow("two files") << QStringList{"ghi chú.txt", "trống.bin"} << ""
                               << QStringList{"Sửa tên", "Tạo mật khẩu"} + links + switches;
}

void TestFormManageOps::contextMenuFollowsSelection() {
    QFETCH(QStringList, rows);
    // Sets a password on trống.bin in the service and lists again, so the tab knows about it
    // before the menu is built.
    const std::string locked = codeOf("/trống.bin").toStdString();
    session->service().files().fill(
        accountId(), [&](devservice::FileTree& t) { t.find(locked)->password = "bí mật"; });
    FormManageProbe::refresh(*form);
    waitIdle();
    table()->sortByColumn(ColName, Qt::DescendingOrder); // the view's rows are not the listing's
    selectRows(rows);
    QFETCH(QString, current);
    // NoUpdate moves the current index without touching the selection, which leaves that row
    // current but unselected.
    if (!current.isEmpty())
        table()->selectionModel()->setCurrentIndex(table()->model()->index(rowOf(current), ColName),
                                                   QItemSelectionModel::NoUpdate);
    // The probe returns the menu's entry texts in order, and they are compared with the data row
    // as a whole.
    QTEST(FormManageProbe::menu(*form), "entries");
}

void TestFormManageOps::renameSendsTheNameAndReloads() {
    const QString code = codeOf("/ghi chú.txt");
    QAbstractItemModel* rows = table()->model();
    // Calling setData on the name cell is what starts the rename. The name is sent with its
    // leading and trailing spaces, not trimmed.
    QVERIFY(rows->setData(rows->index(rowOf("ghi chú.txt"), ColName), " ghi chú mới "));
    waitIdle();
    const auto sent = requests("/api/fileops/rename");
    QCOMPARE(sent.size(), size_t(1));
    // The request body carries the file's code, the new name exactly as typed, and a non-empty
    // token.
    const Json::Value body = bodyOf(sent[0]);
    QCOMPARE(QString::fromStdString(body["file"].asString()), code);
    QCOMPARE(QString::fromStdString(body["new_name"].asString()), QStringLiteral(" ghi chú mới "));
    QVERIFY(!body["token"].asString().empty());
    // After the call the folder is reloaded and shows the new name, spaces included.
    QVERIFY(shownNames().contains(" ghi chú mới "));
    // Other columns start nothing.
    QVERIFY(!rows->setData(rows->index(0, filetable::ColSize), "x"));
    QCOMPARE(requests("/api/fileops/rename").size(), size_t(1));
}

void TestFormManageOps::renameExplainsRefusals_data() {
    QTest::addColumn<QString>("name");
    // Counts the session-expired answers (code 201) queued ahead of the final answer.
    QTest::addColumn<int>("expiries"); // answers of 201 before the refusal or success
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("renames");
    // For too long, empty and # before @, a request still goes out and is refused with 400, but
    // the box shows the tab's own rule under the plain title "Lỗi". At exactly 100 characters no
    // such rule applies, so the service's own words are shown under "Lỗi (400)".
    QTest::newRow("too long") << QString(101, 'a') << 0 << "Lỗi"
                              << "Độ dài tối đa là 100 kí tự" << 1;
    QTest::newRow("exactly 100: the service's words") << QString(100, 'a') << 0 << "Lỗi (400)"
                                                      << "Tên không hợp lệ" << 1;
    QTest::newRow("empty") << "" << 0 << "Lỗi"
                           << "Tên tập tin không được phép rỗng." << 1;
    // "a@b#c" has @ first, yet the message names #, so # is looked for before @.
    QTest::newRow("# before @") << "a@b#c" << 0 << "Lỗi"
                                << "Tên tập tin không được chứa kí tự đặt biệt: #" << 1;
    // With one expiry the tab logs in again and repeats the rename, which succeeds: two renames,
    // one login and no box.
    QTest::newRow("expired once, then fine") << "mới.txt" << 1 << ""
                                             << "" << 2;
    // With two expiries the repeat after the single re-login expires again, and that second expiry
    // is shown. A rename is therefore sent at most twice.
    QTest::newRow("expired always") << "mới.txt" << 2 << "Lỗi (201)"
                                    << "Phiên đã hết hạn" << 2;
}

void TestFormManageOps::renameExplainsRefusals() {
    QFETCH(QString, name);
    QFETCH(int, expiries);
    QFETCH(QString, title);
    auto& faults = session->service().faults();
    // Each expiry is its own queued fault, so successive rename requests meet them one after
    // another.
    for (int i = 0; i < expiries; ++i)
        faults.next("/api/fileops/rename", Fault::status(200, refusal(201, "Phiên đã hết hạn")));
    // With no expiry, the single request is refused with 400. After an expiry the repeat meets no
    // fault and succeeds, unless a second expiry was queued.
    if (expiries == 0)
        faults.next("/api/fileops/rename", Fault::status(200, refusal(400, "Tên không hợp lệ")));
    // An answer is queued only where a box is expected, since the other rows check that no box was
    // asked.
    if (!title.isEmpty())
        prompt->answer(QMessageBox::Ok);
    // Logins are counted from here on, so only a re-login caused by the rename is seen.
    const size_t logins = requests("/api/user/login").size();
    QAbstractItemModel* rows = table()->model();
    QVERIFY(rows->setData(rows->index(rowOf("ghi chú.txt"), ColName), name));
    waitIdle();
    QTEST(int(requests("/api/fileops/rename").size()), "renames");
    QCOMPARE(int(requests("/api/user/login").size() - logins), expiries ? 1 : 0);
    if (title.isEmpty()) {
        QVERIFY(prompt->asked().isEmpty());
        QVERIFY(shownNames().contains(name));
        return;
    }
    QCOMPARE(prompt->asked().size(), 1);
    QCOMPARE(prompt->asked()[0].title, title);
    QTEST(prompt->asked()[0].text, "text");
    // The reload shows the name the service kept.
    QVERIFY(shownNames().contains("ghi chú.txt"));
    QVERIFY(table()->isEnabled());
}

void TestFormManageOps::deleteAsksFirstAndSendsViewOrder() {
    // With the descending sort the view shows trống.bin, ghi chú.txt, Tài liệu, Photos, Phim hay
    // and Music, in that order.
    table()->sortByColumn(ColName, Qt::DescendingOrder);
    selectRows({"Photos", "trống.bin", "ghi chú.txt"});
    // Answering No stops the delete: no request goes out and the table stays usable.
    prompt->answer(QMessageBox::No);
    FormManageProbe::remove(*form);
    QVERIFY(requests("/api/fileops/delete").empty());
    QVERIFY(table()->isEnabled());
    QCOMPARE(prompt->asked().last().text, QStringLiteral("Bạn có muốn xóa file ?"));
    // No is the default button, so pressing Enter on the question does not delete.
    QCOMPARE(prompt->asked().last().defaultButton, QMessageBox::No);

    // The chosen rows in view order, top to bottom: trống.bin, ghi chú.txt, Photos, whatever order
    // they were selected in.
    const QStringList expected{codeOf("/trống.bin"), codeOf("/ghi chú.txt"), codeOf("/Photos")};
    prompt->answer(QMessageBox::Yes);
    FormManageProbe::remove(*form);
    waitIdle();
    const auto sent = requests("/api/fileops/delete");
    QCOMPARE(sent.size(), size_t(1));
    QStringList items;
    const Json::Value body = bodyOf(sent[0]);
    for (const Json::Value& item : body["items"])
        items << QString::fromStdString(item.asString());
    QCOMPARE(items, expected); // top to bottom as shown
    // The rows left after the delete, still in descending order.
    QCOMPARE(shownNames(), (QStringList{"Tài liệu", "Phim hay", "Music"}));
}

void TestFormManageOps::secureAndDirectLinkMarkFileRowsOnly() {
    selectRows({"Music", "ghi chú.txt"});
    // Music and ghi chú.txt are both chosen, and the secure switch gives the lock icon to the file
    // row only.
    FormManageProbe::secure(*form, true);
    // QTRY_COMPARE is used because the switches run as background jobs and the icon changes only
    // once the job is done.
    QTRY_COMPARE(icon("ghi chú.txt", filetable::ColSecure), QStringLiteral(":/images/lock.png"));
    QCOMPARE(icon("Music", filetable::ColSecure), QString());
    // Waiting until the table is usable again lets the secure job end before the direct link step
    // starts.
    QTRY_VERIFY(table()->isEnabled());
    FormManageProbe::direct(*form, true);
    QTRY_COMPARE(icon("ghi chú.txt", filetable::ColDirectLink),
                 QStringLiteral(":/images/direct_link.png"));
    QCOMPARE(icon("Music", filetable::ColDirectLink), QString());
    QTRY_VERIFY(table()->isEnabled());
    // Both flags end up set on the service's entry for the file.
    const auto entry = session->service().files().findByPath(accountId(), "/ghi chú.txt");
    QVERIFY(entry && entry->secure && entry->directLink);
    const Json::Value body = bodyOf(requests("/api/fileops/changeSecure").at(0));
    // The changeSecure request still lists both chosen items, folder included; only the icons are
    // limited to file rows.
    QCOMPARE(body["items"].size(), 2u);
}

void TestFormManageOps::ordinaryMemberRefusal() {
    // With the user at level 2, a 403 to the secure switch is shown as the tab's ordinary-member
    // message under "Lỗi!". The same 403 to the direct link switch is shown in the service's words
    // under "Lỗi (403)".
    user->setLevel(2);
    auto& faults = session->service().faults();
    faults.next("/api/fileops/changeSecure", Fault::status(200, refusal(403, "Không được phép")));
    faults.next("/api/share/SetDirectLink", Fault::status(200, refusal(403, "Không được phép")));
    selectRows({"ghi chú.txt"});
    prompt->answer(QMessageBox::Ok);
    FormManageProbe::secure(*form, true);
    QTRY_COMPARE(prompt->asked().size(), 1);
    QCOMPARE(prompt->asked()[0].title, QStringLiteral("Lỗi!"));
    QCOMPARE(prompt->asked()[0].text,
             QStringLiteral("Bạn là thành viên thường nên không thực hiện được chức năng này."));
    prompt->answer(QMessageBox::Ok);
    FormManageProbe::direct(*form, true);
    QTRY_COMPARE(prompt->asked().size(), 2);
    QCOMPARE(prompt->asked()[1].title, QStringLiteral("Lỗi (403)"));
    QCOMPARE(prompt->asked()[1].text, QStringLiteral("Không được phép"));
    // The refused secure switch leaves the unlock icon in place.
    QCOMPARE(icon("ghi chú.txt", filetable::ColSecure), QStringLiteral(":/images/unlock.png"));
    QVERIFY(table()->isEnabled());
}

void TestFormManageOps::passwordFromTheTabRoundTrips() {
    // ModalAnswerer hands each modal dialog, as it opens, to the next queued handler, and records
    // the dialog's object name in answered().
    ModalAnswerer dialogs;
    const QString password = QStringLiteral("mật khẩu ổn");
    dialogs.next([&](QDialog* dialog) {
        dialog->findChild<QLineEdit*>("txtFilePassword")->setText(password);
        dialog->findChild<QPushButton*>("btn_accept")->click();
    });
    selectRows({"ghi chú.txt"});
    FormManageProbe::password(*form);
    // Exactly one dialog, the password one, was opened and answered.
    QCOMPARE(dialogs.answered(), QStringList{"formChangeFilePassword"});
    const std::string code = codeOf("/ghi chú.txt").toStdString();
    QCOMPARE(session->service().files().findByPath(accountId(), "/ghi chú.txt")->password,
             password.toStdString());
    // Besides the service storing the password, the tab also keeps it under the file's code.
    QCOMPARE(FormManageProbe::recordPassword(*form, code), password.toStdString());
    QCOMPARE(icon("ghi chú.txt", filetable::ColPassword), QStringLiteral(":/images/password.png"));
    // A file with a password opens the dialog in its change wording; removing it clears
    // the icon of the rows the dialog was opened for, whatever is selected afterwards.
    dialogs.next([&](QDialog* dialog) {
        QVERIFY(dialog->findChild<QLabel*>("lblMessTitle")->text().contains("Thay đổi"));
        dialog->findChild<QCheckBox*>("chkDelPassword")->setChecked(true);
        dialog->findChild<QPushButton*>("btn_accept")->click();
        // Clearing the selection while the dialog is still open checks that the removal acts on
        // the rows captured when the dialog opened.
        table()->clearSelection();
    });
    FormManageProbe::password(*form);
    QCOMPARE(session->service().files().findByPath(accountId(), "/ghi chú.txt")->password,
             std::string());
    QCOMPARE(icon("ghi chú.txt", filetable::ColPassword),
             QStringLiteral(":/images/unpassword.png"));
}

void TestFormManageOps::moveFromTheTab() {
    ModalAnswerer dialogs;
    dialogs.next([&](QDialog* dialog) {
        // The dialog's tree is searched only after settle, and the dialog is accepted only after a
        // second settle that follows the click.
        settle(dialog);
        auto* folders = dialog->findChild<QTreeWidget*>("treeFldMove");
        QTreeWidgetItem* target = childNamed(folders->topLevelItem(0), "Tài liệu");
        QVERIFY(target);
        folders->setCurrentItem(target);
        // setCurrentItem does not emit itemClicked, so the click signal is emitted by hand for the
        // dialog to take the folder.
        emit folders->itemClicked(target, 0);
        settle(dialog);
        dialog->findChild<QPushButton*>("btn_accept")->click();
    });
    selectRows({"ghi chú.txt", "Photos"});
    FormManageProbe::move(*form);
    waitIdle();
    QCOMPARE(dialogs.answered(), QStringList{"DialogMoveFIle"});
    // Both the file and the folder now sit under Tài liệu in the service.
    QVERIFY(session->service().files().findByPath(accountId(), "/Tài liệu/ghi chú.txt"));
    QVERIFY(session->service().files().findByPath(accountId(), "/Tài liệu/Photos"));
    // This polls, in case the table's reload after the move lands only after waitIdle.
    QTRY_VERIFY(!shownNames().contains("ghi chú.txt"));
    QVERIFY(!shownNames().contains("Photos"));
}

void TestFormManageOps::createFolderInTheKeptFolder() {
    ModalAnswerer dialogs;
    // Queues the dialog's handler, opens the dialog, and waits for the create and the reload that
    // follows it.
    auto create = [&](const QString& name) {
        dialogs.next([name](QDialog* dialog) {
            dialog->findChild<QLineEdit*>("txt_FolderName")->setText(name);
            dialog->findChild<QPushButton*>("btn_accept")->click();
        });
        FormManageProbe::createFolder(*form);
        waitIdle();
    };
    create(QStringLiteral("Mới ở gốc"));
    openFolder("Phim hay");
    create(QStringLiteral(" Bản nháp "));
    const auto sent = requests("/api/fileops/createFolder");
    QCOMPARE(sent.size(), size_t(2));
    // At the root, the folder code sent is "0".
    QCOMPARE(bodyOf(sent[0])["in_dir"].asString(), std::string("0"));
    // Inside Phim hay the kept folder's code is sent, and the name keeps its spaces.
    QCOMPARE(QString::fromStdString(bodyOf(sent[1])["in_dir"].asString()), codeOf("/Phim hay"));
    QCOMPARE(QString::fromStdString(bodyOf(sent[1])["name"].asString()),
             QStringLiteral(" Bản nháp "));
    QVERIFY(shownNames().contains(" Bản nháp "));
}

namespace {

// The failure kinds used by errorPaths, passed through its data table as ints.
enum class Failure { Refused, Expired, NoReply };

Fault faultOf(Failure failure) {
    switch (failure) {
    case Failure::Refused:
        return Fault::status(200, refusal(500, "Bận"));
    case Failure::Expired:
        return Fault::status(200, refusal(201, "Phiên đã hết hạn"));
    default:
        // Cut after the headers: a connection closed before any byte would be tried
        // again by libcurl on a fresh one.
        return Fault::cutMidReply(0);
    }
}

} // namespace

void TestFormManageOps::errorPaths_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("path");
    // Holds a Failure value cast to int, turned back into a Failure by faultOf.
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("title"); // "": no box
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("calls"); // requests of `path`
    QTest::addColumn<int>("logins");
    const int refused = int(Failure::Refused);
    const int expired = int(Failure::Expired);
    const int noReply = int(Failure::NoReply);
    // A refusal is shown with the service's code and words, and not retried: one call, no login.
    QTest::newRow("delete refused") << "delete"
                                    << "/api/fileops/delete" << refused << "Lỗi (500)"
                                    << "Bận" << 1 << 0;
    // An expired session is not shown to the user. The tab logs in once and repeats the call,
    // which then succeeds: two calls, one login.
    QTest::newRow("delete, session expired") << "delete"
                                             << "/api/fileops/delete" << expired << ""
                                             << "" << 2 << 1;
    QTest::newRow("create folder, session expired") << "create"
                                                    << "/api/fileops/createFolder" << expired << ""
                                                    << "" << 2 << 1;
    // A cut reply gets the network box and no retry.
    QTest::newRow("secure, no reply") << "secure"
                                      << "/api/fileops/changeSecure" << noReply << "Lỗi!"
                                      << "Lỗi kết nối mạng !" << 1 << 0;
    QTest::newRow("direct link, no reply") << "direct"
                                           << "/api/share/SetDirectLink" << noReply << "Lỗi!"
                                           << "Lỗi kết nối mạng !" << 1 << 0;
}

// What the user sees when a call of the tab or of its dialogs fails: the box, over which
// window, and the tab usable and showing the service's state afterwards.
void TestFormManageOps::errorPaths() {
    QFETCH(QString, action);
    QFETCH(QString, path);
    QFETCH(int, failure);
    QFETCH(QString, title);
    const std::string endpoint = path.toStdString();
    // Only the next request to the endpoint fails, so a repeat after a re-login goes through.
    session->service().faults().next(endpoint, faultOf(Failure(failure)));
    const size_t logins = requests("/api/user/login").size();
    const QString file = QStringLiteral("ghi chú.txt");
    const QString folder = QStringLiteral("Thư mục mới");
    // The icons are read before the action so the case can show afterwards that a failure left
    // them as they were.
    const QString secureIcon = icon(file, filetable::ColSecure);
    const QString directIcon = icon(file, filetable::ColDirectLink);
    ModalAnswerer dialogs;
    QPointer<QDialog> dialogShown;
    selectRows({file});
    // Answers are used in order: Yes for the delete question first, then Ok for the error box when
    // one is expected.
    if (action == "delete")
        prompt->answer(QMessageBox::Yes);
    if (!title.isEmpty())
        prompt->answer(QMessageBox::Ok);
    if (action == "delete") {
        FormManageProbe::remove(*form);
    } else if (action == "secure") {
        FormManageProbe::secure(*form, true);
    } else if (action == "direct") {
        FormManageProbe::direct(*form, true);
    } else {
        // For create, the folder name is typed into the dialog and accepted, and the dialog then
        // makes the call.
        dialogs.next([&](QDialog* dialog) {
            dialogShown = dialog;
            dialog->findChild<QLineEdit*>("txt_FolderName")->setText(folder);
            dialog->findChild<QPushButton*>("btn_accept")->click();
        });
        FormManageProbe::createFolder(*form);
    }
    // Waits up to 20 s until every queued answer is used and the table is usable, which leaves
    // time for a re-login and the repeated call.
    QTRY_VERIFY_WITH_TIMEOUT(prompt->unanswered() == 0 && table()->isEnabled(), 20000);
    waitIdle();
    QTEST(int(requests(endpoint.c_str()).size()), "calls");
    QTEST(int(requests("/api/user/login").size() - logins), "logins");
    // Only delete asks a question of its own before making the call.
    const int questions = action == "delete" ? 1 : 0;
    if (title.isEmpty()) {
        QCOMPARE(prompt->asked().size(), questions);
    } else {
        QCOMPARE(prompt->asked().size(), questions + 1);
        QCOMPARE(prompt->asked().last().title, title);
        QTEST(prompt->asked().last().text, "text");
        // The error box is parented to the tab itself.
        QCOMPARE(prompt->asked().last().parent.data(), static_cast<QWidget*>(form.get()));
    }
    if (action == "delete") {
        // Refused: still there after the reload; deleted after the re-login.
        QCOMPARE(shownNames().contains(file), !title.isEmpty());
    } else if (action == "create") {
        QCOMPARE(dialogs.answered(), QStringList{"Dialogcreatefol"});
        // After the expiry and the re-login, the folder is made and shown.
        QTRY_VERIFY(shownNames().contains(folder));
        QVERIFY(session->service().files().findByPath(accountId(), "/Thư mục mới"));
    } else {
        // A failed switch leaves both icons unchanged.
        QCOMPARE(icon(file, filetable::ColSecure), secureIcon);
        QCOMPARE(icon(file, filetable::ColDirectLink), directIcon);
    }
}

void TestFormManageOps::noLinkSaysWhy_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("path"); // the request that must not go out
    // Each row names the request that must not be sent. Download sends none, so for it only the
    // signal is checked.
    QTest::newRow("rename") << "rename"
                            << "/api/fileops/rename";
    QTest::newRow("download") << "download" << QString();
    QTest::newRow("delete") << "delete"
                            << "/api/fileops/delete";
    QTest::newRow("secure") << "secure"
                            << "/api/fileops/changeSecure";
}

// An entry the service numbers below 100 has no share link and no code to act on: the
// actions on it say so instead of doing nothing, and send nothing.
void TestFormManageOps::noLinkSaysWhy() {
    QFETCH(QString, action);
    QFETCH(QString, path);
    const QString name = QStringLiteral("hệ thống.dat");
    devservice::FileEntry own;
    own.id = 42;
    own.name = name.toStdString();
    session->service().files().fill(accountId(), [&](devservice::FileTree& t) { t.add(own); });
    FormManageProbe::refresh(*form);
    waitIdle();
    QSignalSpy handed(form.get(), &FormManage::downloadFile);
    prompt->answer(QMessageBox::Ok);
    if (action == "rename") {
        QAbstractItemModel* rows = table()->model();
        // The model accepts the edit and returns true; the refusal and its box come afterwards.
        QVERIFY(rows->setData(rows->index(rowOf(name), ColName), "khác.dat"));
    } else {
        selectRows({name});
        if (action == "download")
            FormManageProbe::download(*form);
        else if (action == "delete")
            FormManageProbe::remove(*form);
        else
            FormManageProbe::secure(*form, true);
    }
    waitIdle();
    QCOMPARE(prompt->asked().size(), 1);
    QCOMPARE(prompt->asked()[0].title, QStringLiteral("Lỗi!"));
    QCOMPARE(
        prompt->asked()[0].text,
        QStringLiteral("Mục đã chọn không có đường dẫn nên không thực hiện được chức năng này."));
    // The service saw no request on the action's endpoint.
    if (!path.isEmpty())
        QVERIFY(requests(path.toUtf8().constData()).empty());
    QCOMPARE(handed.size(), 0);
    QVERIFY(shownNames().contains(name)); // a refused rename shows the old name again
    QVERIFY(table()->isEnabled());
}

void TestFormManageOps::contextMenuAtThePointer() {
    selectRows({"ghi chú.txt"});
    const QPoint at(30, 40); // in the viewport, as the view reports it
    // The menu opens at the pointer, mapped from viewport coordinates to global ones.
    QCOMPARE(contextMenuShownAt(table(), at), table()->viewport()->mapToGlobal(at));
}

void TestFormManageOps::chosenEntriesStayChosen_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("path");
    // Each row pairs a command with the endpoint whose single request is checked.
    QTest::newRow("delete") << "delete"
                            << "/api/fileops/delete";
    QTest::newRow("password") << "password"
                              << "/api/fileops/createFilePass";
    QTest::newRow("move") << "move"
                          << "/api/fileops/move";
    QTest::newRow("copy") << "copy"
                          << "/api/fileops/copy";
    QTest::newRow("secure, from the menu") << "secure"
                                           << "/api/fileops/changeSecure";
}

// Two files are chosen; while the command's question, dialog or menu is open, one of them
// is moved into another folder (by a move that ended late, say) and the folder is listed
// again. The command acts on the chosen file still listed, and leaves the other alone.
void TestFormManageOps::chosenEntriesStayChosen() {
    QFETCH(QString, command);
    QFETCH(QString, path);
    const std::string kept = codeOf("/ghi chú.txt").toStdString();
    // Wraps the member moveAway for trống.bin, so the hooks below can call it without arguments.
    const auto moveAway = [this] { this->moveAway(QStringLiteral("trống.bin")); };
    // Picks Phim hay in the dialog's folder tree named by tree, emitting itemClicked by hand
    // because setCurrentItem does not emit it.
    const auto pickFolder = [&](QDialog* dialog, const char* tree) {
        settle(dialog);
        auto* folders = dialog->findChild<QTreeWidget*>(tree);
        QTreeWidgetItem* target = childNamed(folders->topLevelItem(0), "Phim hay");
        QVERIFY(target);
        folders->setCurrentItem(target);
        emit folders->itemClicked(target, 0);
        settle(dialog);
    };
    ModalAnswerer dialogs;
    selectRows({"ghi chú.txt", "trống.bin"});
    if (command == "delete") {
        // The callback runs while the question is still open, before Yes is given.
        prompt->answer(QMessageBox::Yes, moveAway);
        FormManageProbe::remove(*form);
    } else if (command == "password") {
        dialogs.next([&](QDialog* dialog) {
            moveAway();
            dialog->findChild<QLineEdit*>("txtFilePassword")->setText("mật khẩu ổn");
            dialog->findChild<QPushButton*>("btn_accept")->click();
        });
        FormManageProbe::password(*form);
    } else if (command == "move" || command == "copy") {
        dialogs.next([&](QDialog* dialog) {
            pickFolder(dialog, command == "move" ? "treeFldMove" : "treeCopy");
            // The move happens after the target folder is chosen and before the dialog is
            // accepted.
            moveAway();
            dialog->findChild<QPushButton*>("btn_accept")->click();
        });
        // Both branches are void calls, so the conditional only picks which one runs.
        command == "move" ? FormManageProbe::move(*form) : FormManageProbe::copy(*form);
    } else {
        whileMenuOpen([&](QMenu* menu) {
            moveAway();
            trigger(menu, QStringLiteral("Giữ bảo đảm file"));
        });
    }
    waitIdle();
    // drainCalls waits for background calls, such as the secure job, to end before the requests
    // are read.
    drainCalls();
    const auto sent = requests(path.toUtf8().constData());
    QCOMPARE(sent.size(), size_t(1));
    QStringList items;
    const Json::Value body = bodyOf(sent[0]);
    for (const Json::Value& item : body["items"])
        items << QString::fromStdString(item.asString());
    // The body lists only ghi chú.txt's code, not the moved file's.
    QCOMPARE(items, QStringList{QString::fromStdString(kept)});
    const auto moved = session->service().files().findByPath(accountId(), "/Tài liệu/trống.bin");
    QVERIFY(moved);
    // The moved file received neither the secure flag nor a password.
    QVERIFY(!moved->secure);
    QVERIFY(moved->password.empty());
}

void TestFormManageOps::menuActsOnTheEntriesItWasOpenedFor_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("gone"); // the chosen file moved away while the menu is open
    // Download is checked with trống.bin gone and the other commands with ghi chú.txt gone, so
    // each keeps exactly one chosen file.
    QTest::newRow("download") << "download"
                              << "trống.bin";
    QTest::newRow("copy links") << "copy"
                                << "ghi chú.txt";
    QTest::newRow("mail links") << "mail"
                                << "ghi chú.txt";
    QTest::newRow("rename") << "rename"
                            << "ghi chú.txt";
}

// Two files are chosen, the second one current, and the context menu is opened; while it
// is open one of them is moved into another folder and the folder is listed again, which
// clears the selection. The entry chosen then acts on the chosen file still listed.
void TestFormManageOps::menuActsOnTheEntriesItWasOpenedFor() {
    QFETCH(QString, command);
    QFETCH(QString, gone);
    const QString kept = gone == "trống.bin" ? QStringLiteral("ghi chú.txt") : "trống.bin";
    const QString keptLink = session->linkOf("/" + kept.toStdString());
    platform::RecordingSystemActions actions;
    // The clipboard is cleared first so that a link left from an earlier case cannot match.
    QApplication::clipboard()->clear();
    QSignalSpy handed(form.get(), &FormManage::downloadFile);
    selectRows({"ghi chú.txt", "trống.bin"});
    whileMenuOpen([&](QMenu* menu) {
        moveAway(gone);
        if (command == "download")
            trigger(menu, QStringLiteral("Tải xuống"));
        else if (command == "copy")
            trigger(menu, QStringLiteral("Sao chép links"));
        else if (command == "mail")
            trigger(menu, QStringLiteral("Gửi link cho bạn bè"));
        else
            trigger(menu, QStringLiteral("Sửa tên"));
    });
    if (command == "download") {
        QCOMPARE(handed.size(), 1);
        // Only the link of the file still listed is handed over.
        QCOMPARE(handed[0][0].toStringList(), QStringList{keptLink});
    } else if (command == "copy") {
        QCOMPARE(QApplication::clipboard()->text(), keptLink);
    } else if (command == "mail") {
        QCOMPARE(actions.calls().size(), 1);
        const QString url = actions.calls()[0].arguments.value(0);
        const QUrlQuery query(QUrl::fromEncoded(url.toLatin1()).query(QUrl::FullyEncoded));
        // The mail body holds that one link, followed by a line feed.
        QCOMPARE(query.queryItemValue("body", QUrl::FullyDecoded), keptLink + '\n');
    } else {
        // The editor is open on the name of the file the menu was opened on.
        const QModelIndex editing = table()->currentIndex();
        QCOMPARE(editing.data().toString(), kept);
        QCOMPARE(editing.column(), int(ColName));
        // The index widget on that cell is a line edit, which is the open name editor.
        QVERIFY(qobject_cast<QLineEdit*>(table()->indexWidget(editing)));
    }
    // None of these commands shows a box while one chosen file is still listed.
    QCOMPARE(prompt->asked().size(), 0);
}

void TestFormManageOps::nothingLeftIsTold_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("chosen"); // the last one is moved away meanwhile
    // A single file is chosen, so moving it away leaves nothing to act on.
    const QStringList one{"ghi chú.txt"};
    QTest::newRow("delete") << "delete" << one;
    QTest::newRow("password dialog") << "password" << one;
    QTest::newRow("move dialog") << "move" << one;
    QTest::newRow("copy dialog") << "copy" << one;
    // One row per menu entry, named after the entry; the entry text also serves as the command to
    // trigger.
    for (const char* entry : {"Giữ bảo đảm file", "Tắt Directlink", "Tạo mật khẩu", "Tải xuống",
                              "Sao chép links", "Gửi link cho bạn bè", "Sửa tên"})
        QTest::addRow("menu, %s", entry) << QString::fromUtf8(entry) << one;
    // The one link it copies is that of the row the selection reported last.
    QTest::newRow("menu, Sao chép links, the last one chosen")
        << QStringLiteral("Sao chép links") << QStringList{"ghi chú.txt", "trống.bin"};
}

// While the command's question, dialog or menu is open, what it was chosen for is moved
// into another folder and the folder is listed again. Nothing is left to act on: the
// user is told so, no request goes out and nothing is handed over.
void TestFormManageOps::nothingLeftIsTold() {
    QFETCH(QString, command);
    QFETCH(QStringList, chosen);
    // Moves the last chosen name away. In the final row that is trống.bin, while ghi chú.txt stays
    // listed.
    const auto moveAway = [&] { this->moveAway(chosen.last()); };
    platform::RecordingSystemActions actions;
    QApplication::clipboard()->clear();
    QSignalSpy handed(form.get(), &FormManage::downloadFile);
    ModalAnswerer dialogs;
    selectRows(chosen);
    if (command == "delete")
        prompt->answer(QMessageBox::Yes, moveAway);
    // Queued for every row: the information box saying that nothing was done.
    prompt->answer(QMessageBox::Ok); // the box that says nothing was done
    if (command == "delete") {
        FormManageProbe::remove(*form);
    } else if (command == "password" || command == "move" || command == "copy") {
        dialogs.next([&](QDialog* dialog) {
            settle(dialog);
            moveAway();
            // Only the password dialog has this field. For move and copy, findChild returns null
            // and the step is skipped.
            if (auto* password = dialog->findChild<QLineEdit*>("txtFilePassword"))
                password->setText("mật khẩu ổn");
            dialog->findChild<QPushButton*>("btn_accept")->click();
            // Told over the dialog, which then closes.
            QVERIFY(!prompt->asked().isEmpty());
            QCOMPARE(prompt->asked().last().parent.data(), dialog);
            QVERIFY(!dialog->isVisible());
        });
        if (command == "password")
            FormManageProbe::password(*form);
        else
            command == "move" ? FormManageProbe::move(*form) : FormManageProbe::copy(*form);
        // Exactly one dialog was opened.
        QCOMPARE(dialogs.answered().size(), 1);
    } else {
        whileMenuOpen([&](QMenu* menu) {
            moveAway();
            trigger(menu, command);
        });
    }
    waitIdle();
    drainCalls();

    // The last box shown is the information one.
    QVERIFY(!prompt->asked().isEmpty());
    QCOMPARE(prompt->asked().last().kind, ScriptedUserPrompt::Kind::Information);
    QCOMPARE(prompt->asked().last().text,
             QString::fromUtf8("Các mục đã chọn không còn trong thư mục này (đã được di chuyển "
                               "hoặc xóa), nên không có gì được thực hiện."));
    // None of the endpoints any of these commands would use received a request.
    for (const char* path : {"/api/fileops/delete", "/api/fileops/createFilePass",
                             "/api/fileops/move", "/api/fileops/copy", "/api/fileops/changeSecure",
                             "/api/share/SetDirectLink", "/api/fileops/rename"})
        QVERIFY2(requests(path).empty(), path);
    QCOMPARE(handed.size(), 0);
    QCOMPARE(actions.calls().size(), 0);
    // The clipboard stays empty, even in the final row where ghi chú.txt was still listed.
    QCOMPARE(QApplication::clipboard()->text(), QString());
    for (int row = 0; row < table()->model()->rowCount(); ++row) // no name editor
        QVERIFY(!table()->indexWidget(table()->model()->index(row, ColName)));
}

void TestFormManageOps::guiTurnsWhileCallsRun_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("path");
    // Each row pairs a tab action with the endpoint whose reply is held.
    QTest::newRow("rename") << "rename"
                            << "/api/fileops/rename";
    QTest::newRow("delete") << "delete"
                            << "/api/fileops/delete";
    QTest::newRow("secure") << "secure"
                            << "/api/fileops/changeSecure";
    QTest::newRow("direct link") << "direct"
                                 << "/api/share/SetDirectLink";
}

// Runs one of the tab's calls on the selected file.
static void startTabCall(FormManage& form, QTableView* table, const QString& action, int row) {
    // Starts the action. Rename edits the given row's name cell, while the other actions work on
    // the current selection, so row is used only for rename.
    if (action == "rename") {
        QAbstractItemModel* rows = table->model();
        rows->setData(rows->index(row, ColName), "đổi tên.txt");
    } else if (action == "delete") {
        FormManageProbe::remove(form);
    } else {
        action == "secure" ? FormManageProbe::secure(form, true)
                           : FormManageProbe::direct(form, true);
    }
}

// While the call's reply is held, the GUI thread keeps turning: it sees the request arrive
// and lets the reply go.
void TestFormManageOps::guiTurnsWhileCallsRun() {
    QFETCH(QString, action);
    QFETCH(QString, path);
    // The fault from HeldReply keeps the reply from going out until release is called.
    HeldReply held;
    session->service().faults().next(path.toStdString(), held.fault());
    selectRows({"ghi chú.txt"});
    if (action == "delete")
        prompt->answer(QMessageBox::Yes);
    startTabCall(*form, table(), action, rowOf("ghi chú.txt"));
    // Right after starting, a call is running and the table is disabled.
    QVERIFY(callsRunning(form.get()));
    QVERIFY(!table()->isEnabled()); // busy meanwhile
    // The flags run as background jobs of their own.
    if (action == "secure" || action == "direct")
        QVERIFY(!ActionThread::waitForAllJobs(0));
    // The request reaches the service while this thread polls and turns the event loop, which
    // shows the call does not block the GUI thread.
    QTRY_COMPARE_WITH_TIMEOUT(int(requests(path.toUtf8().constData()).size()), 1, 20000);
    QVERIFY(!table()->isEnabled());
    // Releasing lets the reply go. Afterwards there is still one request, so no retry was made,
    // and the table is usable again.
    held.release();
    waitIdle();
    QVERIFY(!held.ranOut());
    QCOMPARE(int(requests(path.toUtf8().constData()).size()), 1);
    QVERIFY(table()->isEnabled());
}

void TestFormManageOps::closingWhileBusy_data() {
    // Same rows as guiTurnsWhileCallsRun.
    guiTurnsWhileCallsRun_data();
}

// The tab closed while its call runs: the late result, a refusal, shows nothing and
// touches nothing.
void TestFormManageOps::closingWhileBusy() {
    QFETCH(QString, action);
    QFETCH(QString, path);
    Fault slowRefusal = Fault::status(200, refusal(500, "Bận"));
    // The refusal arrives half a second late, after the tab below is gone.
    slowRefusal.delay = std::chrono::milliseconds(500);
    session->service().faults().next(path.toStdString(), slowRefusal);
    selectRows({"ghi chú.txt"});
    if (action == "delete")
        prompt->answer(QMessageBox::Yes);
    startTabCall(*form, table(), action, rowOf("ghi chú.txt"));
    QVERIFY(callsRunning(form.get()));
    // Counts the boxes asked so far, to compare with after the late reply.
    const int asked = prompt->asked().size();
    // Destroys the tab while its call is still running.
    form.reset();
    // Waits for the running calls, so the late reply has been handled before the checks.
    drainCalls();
    // The request still reached the service.
    QTRY_COMPARE(int(requests(path.toUtf8().constData()).size()), 1);
    // The late refusal produced no box.
    QCOMPARE(prompt->asked().size(), asked);
}

void TestFormManageOps::busyUntilCallAndLoadAreDone_data() {
    // Same rows as guiTurnsWhileCallsRun.
    guiTurnsWhileCallsRun_data();
}

// A call of the tab ends while a load of its folder runs (one that a dialog closed earlier
// asked for, say): the tab stays busy, keeping the keys, until the load is in too, and
// the focus goes back to the table then.
void TestFormManageOps::busyUntilCallAndLoadAreDone() {
    QFETCH(QString, action);
    QFETCH(QString, path);
    // An active window is needed for the focus checks at the end.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    selectRows({"ghi chú.txt"});
    table()->setFocus(Qt::OtherFocusReason);
    // Shared with the stand-in, which may look at them once more after the row has ended.
    const auto callHeld = std::make_shared<std::atomic<bool>>(true);
    const auto loadHeld = std::make_shared<std::atomic<bool>>(true);
    // Releases both holds on any exit, including a failed check that returns early, so the held
    // replies do not wait on forever.
    const auto release = qScopeGuard([=] { *callHeld = *loadHeld = false; });
    Fault call;
    // The call's reply is held while callHeld is true; until returns true once it is cleared.
    call.until = [callHeld] { return !*callHeld; };
    Fault load;
    load.until = [loadHeld] { return !*loadHeld; };
    const std::string called = path.toStdString();
    // listPath(QString()) names the root's listing request.
    const std::string listed = listPath(QString());
    auto& faults = session->service().faults();
    faults.next(called, call);
    faults.next(listed, load);
    if (action == "delete")
        prompt->answer(QMessageBox::Yes);
    // Counts the root listings made before the action, so the refresh's listing can be told apart.
    const size_t loads = requests(listed.c_str()).size();
    startTabCall(*form, table(), action, rowOf("ghi chú.txt"));
    QTRY_COMPARE_WITH_TIMEOUT(requests(called.c_str()).size(), size_t(1), 20000);
    // The refresh starts a load while the call is still held.
    FormManageProbe::refresh(*form);
    QTRY_COMPARE_WITH_TIMEOUT(requests(listed.c_str()).size(), loads + 1, 20000);

    *callHeld = false;
    QTRY_VERIFY_WITH_TIMEOUT(!callsRunning(form.get()), 20000);
    // The call has ended, yet the tab stays busy, with the table disabled and the loading image
    // shown, because the load is still held.
    QVERIFY(FormManageProbe::busy(*form));
    QVERIFY(!table()->isEnabled());
    QVERIFY(form->findChild<QLabel*>("img_loading")->isVisible());
    // Focus rests on the tab itself while the table is disabled.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.get()));

    *loadHeld = false;
    waitIdle();
    // Once the load is in too, the tab is usable and focus goes back to the table.
    QVERIFY(table()->isEnabled());
    QVERIFY(!form->findChild<QLabel*>("img_loading")->isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(table()));
}

// QTEST_MAIN builds the QApplication and runs every slot. The moc include supplies the Q_OBJECT
// code for the class defined in this file.
QTEST_MAIN(TestFormManageOps)
#include "test_formmanageops.moc"
