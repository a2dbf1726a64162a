// The file manager tab against the stand-in, offscreen: the root listing in the tree and
// the table, opening folders, loads that overlap, listing failures, and the hand-offs of
// links and folders to the rest of the program.
#include "platform/hostconfig.h"
#include "platform/recordingsystemactions.h"
#include "tests/formmanagefixture.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrlQuery>

#include <algorithm>

using filetable::ColLink;
using filetable::ColName;

// Each private slot is one QtTest case, and QtTest runs init before and cleanup after every one of
// them. So every case starts on a tab freshly started by the fixture and ends by stopping it, and
// no case sees another's sorting or selection.
class TestFormManage : public FormManageFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void rootListingFillsTreeAndTable();
    void sortsFoldersFirstBothWays();
    void doubleClickOpensFolderOrEditor();
    void loadDuringSlowLoadRunsAfter();
    void resetDuringSlowLoadKeepsTabInAgreement();
    void failedListingsShowTheirMessage_data();
    void failedListingsShowTheirMessage();
    void busyStateDoesNotCount();
    void linksToClipboardAndMail();
    void downloadHandOff();
    void uploadHandOffCarriesKeptFolder();

private:
    // A real double click: the view only takes one on the cell the press was on.
    void doubleClick(QPoint at) {
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, at);
    }
    // Reports whether a cell editor is showing. The view's line edit editors are children of its
    // viewport, and only a visible one counts, so an editor hidden after an edit ended does not
    // make the result true.
    bool editorOpen() {
        for (QLineEdit* editor : table()->viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible())
                return true;
        return false;
    }
};

// Starting the tab here means each case begins with the root listing already loaded, which the
// sorting and selection cases rely on without loading first.
void TestFormManage::init() {
    startTab();
}

void TestFormManage::cleanup() {
    stopTab();
}

void TestFormManage::rootListingFillsTreeAndTable() {
    // One entry the service numbers below 100: it has no share page.
    devservice::FileEntry own;
    own.id = 42;
    own.name = "hệ thống.dat";
    // The entry is added to this account's tree only after the tab has listed the root. The
    // refresh below is what brings it into the tree and table; without it the table would still
    // show six names.
    session->service().files().fill(session->accountId().toStdString(),
                                    [&](devservice::FileTree& tree) { tree.add(own); });
    FormManageProbe::refresh(*form);
    waitIdle();

    QTreeWidgetItem* root = tree()->topLevelItem(0);
    QCOMPARE(tree()->topLevelItemCount(), 1);
    QCOMPARE(root->text(0), QStringLiteral("Brisko"));
    // Each tree item keeps its path and code joined by a semicolon under UserRole. For the root
    // both are empty, giving ";", and for a folder it is, for example, "/Tài liệu;" followed by
    // that folder's code.
    QCOMPARE(root->data(0, Qt::UserRole).toString(), QStringLiteral(";"));
    // Folders keep the listing's order, not an alphabetical one: Photos stays ahead of Phim hay,
    // which an ascending sort would put first.
    QCOMPARE(childNames(root), (QStringList{"Music", "Photos", "Phim hay", "Tài liệu"}));
    QCOMPARE(childNamed(root, "Tài liệu")->data(0, Qt::UserRole).toString(),
             "/Tài liệu;" + codeOf("/Tài liệu"));
    QVERIFY(root->isExpanded());

    QAbstractItemModel* rows = table()->model();
    // Nine columns are expected; ColName, ColLink, ColSize and ColCreated index into them.
    QCOMPARE(rows->columnCount(), 9);
    // The four folders come first, then the files in listing order, with the entry added above
    // coming last.
    QCOMPARE(shownNames(), (QStringList{"Music", "Photos", "Phim hay", "Tài liệu", "ghi chú.txt",
                                        "trống.bin", "hệ thống.dat"}));
    QCOMPARE(rows->headerData(ColName, Qt::Horizontal).toString(), QStringLiteral("Tên tập tin"));
    const int note = rowOf("ghi chú.txt");
    QCOMPARE(rows->index(note, ColLink).data().toString(), session->linkOf("/ghi chú.txt"));
    // The size text is compared exactly, its two trailing spaces included, so any change to how
    // sizes are written fails here.
    QCOMPARE(rows->index(note, filetable::ColSize).data().toString(), QStringLiteral("1000 B  "));
    QCOMPARE(rows->index(rowOf("Music"), ColLink).data().toString(), session->linkOf("/Music"));
    // The entry numbered 42 has no link, so its link cell is empty rather than holding an address.
    QCOMPARE(rows->index(rowOf("hệ thống.dat"), ColLink).data().toString(), QString());
    // Only non-blank is checked, because the creation time depends on when the service made the
    // file.
    QVERIFY(!rows->index(note, filetable::ColCreated).data().toString().trimmed().isEmpty());
    // Once the load is in, the table is usable again and the loading image is hidden.
    QVERIFY(table()->isEnabled());
    QVERIFY(!form->findChild<QLabel*>("img_loading")->isVisible());
}

void TestFormManage::sortsFoldersFirstBothWays() {
    // Ascending puts Phim hay before Photos, and the four folders still come ahead of the files,
    // so Tài liệu lands ahead of ghi chú.txt.
    table()->sortByColumn(ColName, Qt::AscendingOrder);
    QCOMPARE(shownNames(),
             (QStringList{"Music", "Phim hay", "Photos", "Tài liệu", "ghi chú.txt", "trống.bin"}));
    // Descending is the exact reverse of the ascending list, so here the files come first and the
    // folders follow them in reverse order.
    table()->sortByColumn(ColName, Qt::DescendingOrder);
    QCOMPARE(shownNames(),
             (QStringList{"trống.bin", "ghi chú.txt", "Tài liệu", "Photos", "Phim hay", "Music"}));
}

void TestFormManage::doubleClickOpensFolderOrEditor() {
    table()->sortByColumn(ColName, Qt::DescendingOrder); // view rows differ from the listing's
    // visualRect maps the model index to the cell where the sorted view draws it, so the click
    // lands on Music whatever row the sort gave it.
    const QRect musicCell = table()->visualRect(table()->model()->index(rowOf("Music"), ColName));
    doubleClick(musicCell.center());
    waitIdle();
    // Opening a folder updates the kept path and code, makes its tree item current, puts its link
    // in the folder link field and lists its one file.
    QCOMPARE(FormManageProbe::path(*form), QStringLiteral("/Music"));
    QCOMPARE(FormManageProbe::code(*form), codeOf("/Music"));
    QCOMPARE(tree()->currentItem()->text(0), QStringLiteral("Music"));
    QCOMPARE(form->findChild<QLineEdit*>("txt_linkFolder")->text(), session->linkOf("/Music"));
    QCOMPARE(shownNames(), QStringList{"Trịnh Công Sơn - Diễm xưa.mp3"});

    // A file's size cell opens nothing, its name cell the name editor.
    const QModelIndex song = table()->model()->index(0, ColName);
    // After opening Music the table holds a single row, so row 0 is that file. Its size cell is
    // double-clicked first and must open no editor.
    const QRect sizeCell = table()->visualRect(song.sibling(0, filetable::ColSize));
    doubleClick(sizeCell.center());
    QVERIFY(!editorOpen());
    doubleClick(table()->visualRect(song).center());
    // QTRY_VERIFY keeps turning the event loop until the editor shows or the timeout ends, in case
    // it opens only after more events are handled.
    QTRY_VERIFY(editorOpen());
    // Opening the name editor neither starts a load nor leaves the folder.
    QVERIFY(!FormManageProbe::busy(*form));
    QCOMPARE(FormManageProbe::path(*form), QStringLiteral("/Music"));
}

void TestFormManage::loadDuringSlowLoadRunsAfter() {
    auto& service = session->service();
    // The next listing of /Music is held for one second. That is long enough for the refresh below
    // to arrive while the click's load is still out.
    service.faults().next(listPath("/Music"), devservice::Fault::wait(std::chrono::seconds(1)));
    FormManageProbe::click(*form, childNamed(tree()->topLevelItem(0), "Music"));
    // Busy confirms that the click's load is the one in flight.
    QVERIFY(FormManageProbe::busy(*form));
    FormManageProbe::refresh(*form); // kept, not dropped
    waitIdle();
    // There are two listings of /Music: the click's, and the refresh's, which ran after it instead
    // of being dropped and listed the folder that was open by then.
    QCOMPARE(service.requests().forPath(listPath("/Music")).size(), size_t(2));
    QCOMPARE(shownNames(), QStringList{"Trịnh Công Sơn - Diễm xưa.mp3"});
    // After both loads the tree is usable and the cursor is back to the arrow.
    QVERIFY(tree()->isEnabled());
    QCOMPARE(form->cursor().shape(), Qt::ArrowCursor);
}

void TestFormManage::resetDuringSlowLoadKeepsTabInAgreement() {
    auto& service = session->service();
    // Holding the Phim hay listing lets the reset land while that load is still out.
    service.faults().next(listPath("/Phim hay"), devservice::Fault::wait(std::chrono::seconds(1)));
    QTreeWidgetItem* root = tree()->topLevelItem(0);
    FormManageProbe::click(*form, childNamed(root, "Phim hay"));
    form->resetToRootFolder();
    waitIdle();
    // The late listing did not land under the root; the root's own came after it.
    QCOMPARE(service.requests().forPath(listPath("/Phim hay")).size(), size_t(1));
    QCOMPARE(childNames(root), (QStringList{"Music", "Photos", "Phim hay", "Tài liệu"}));
    QCOMPARE(tree()->currentItem(), root);
    // The root state has an empty path, an empty code and an empty folder link.
    QCOMPARE(FormManageProbe::path(*form), QString());
    QCOMPARE(FormManageProbe::code(*form), QString());
    QCOMPARE(form->findChild<QLineEdit*>("txt_linkFolder")->text(), QString());
    // Six rows is the root's own listing, so the late Phim hay rows did not replace it.
    QCOMPARE(shownNames().size(), 6);
    QVERIFY(shownNames().contains("ghi chú.txt"));
}

void TestFormManage::failedListingsShowTheirMessage_data() {
    // Kind 0 cuts the connection before any reply. Kind 1 answers HTTP 200 with a body whose code
    // is 500, so its box takes the service's code into the title and its message as text.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("no reply") << 0 << "Lỗi!"
                              << "Lỗi kết nối mạng !";
    QTest::newRow("service error") << 1 << "Lỗi (500)"
                                   << "Máy chủ đang bận";
}

void TestFormManage::failedListingsShowTheirMessage() {
    QFETCH(int, kind);
    auto& service = session->service();
    // The service's refusal comes in a 200 reply, so the title "Lỗi (500)" can only come from the
    // code in the JSON body.
    service.faults().next(
        listPath("/Music"),
        kind == 0 ? devservice::Fault::cutBeforeReply()
                  : devservice::Fault::status(200, R"({"code":500,"msg":"Máy chủ đang bận"})"));
    // The 502 retries of the listing must not turn a cut into success.
    service.faults().next(listPath("/Music"), devservice::Fault::cutBeforeReply());
    // With these, three faults are queued for /Music, so the first listing and up to two repeats
    // of it all fail.
    service.faults().next(listPath("/Music"), devservice::Fault::cutBeforeReply());
    // The answer is queued before the click so that the box is answered as soon as it appears.
    prompt->answer(QMessageBox::Ok);
    FormManageProbe::click(*form, childNamed(tree()->topLevelItem(0), "Music"));
    waitIdle();
    // Exactly one box is shown, however many times the listing was tried.
    QCOMPARE(prompt->asked().size(), 1);
    QTEST(prompt->asked()[0].title, "title");
    QTEST(prompt->asked()[0].text, "text");
    QCOMPARE(prompt->asked()[0].kind, ScriptedUserPrompt::Kind::Critical);
    // The tab is where it stood before, and usable.
    QCOMPARE(FormManageProbe::path(*form), QString());
    QCOMPARE(tree()->currentItem(), tree()->topLevelItem(0));
    QCOMPARE(form->findChild<QLineEdit*>("txt_linkFolder")->text(), QString());
    QCOMPARE(shownNames().size(), 6);
    // If one of these widgets stayed disabled, the failure message names it.
    for (const char* name : {"tableManage", "treeWidgetFolder", "btnMove", "btnCreate_2",
                             "btnDel_2", "btnUpdate", "btnUpLoad"})
        QVERIFY2(form->findChild<QWidget*>(name)->isEnabled(), name);
    QVERIFY(!form->findChild<QLabel*>("img_loading")->isVisible());
    // Clearing drops any queued faults the failure left unused, so the refresh below lists the
    // root normally.
    service.faults().clear();
    FormManageProbe::refresh(*form);
    waitIdle();
    QCOMPARE(shownNames().size(), 6);
}

void TestFormManage::busyStateDoesNotCount() {
    // Disabling twice and then enabling once must leave everything enabled: the busy state is on
    // or off, not a count of callers.
    FormManageProbe::disable(*form);
    FormManageProbe::disable(*form);
    QVERIFY(!form->findChild<QPushButton*>("btnMove")->isEnabled());
    // While the tab is disabled, the loading image shows.
    QVERIFY(form->findChild<QLabel*>("img_loading")->isVisible());
    FormManageProbe::enable(*form);
    for (const char* name : {"tableManage", "treeWidgetFolder", "btnMove", "btnCreate_2",
                             "btnDel_2", "btnUpdate", "btnUpLoad"})
        QVERIFY2(form->findChild<QWidget*>(name)->isEnabled(), name);
    QVERIFY(!form->findChild<QLabel*>("img_loading")->isVisible());
}

void TestFormManage::linksToClipboardAndMail() {
    // This records the system action the mail step calls, so the mailto address can be read back
    // from actions.calls().
    platform::RecordingSystemActions actions;
    // Chosen bottom up: the row the selection reports last is the top one.
    QStringList chosen{"ghi chú.txt", "trống.bin", "Tài liệu"};
    // Sorting by row, highest first, makes the selection run bottom up. In the unsorted listing
    // Tài liệu is row 3, ghi chú.txt row 4 and trống.bin row 5, so chosen becomes trống.bin, ghi
    // chú.txt, Tài liệu.
    std::sort(chosen.begin(), chosen.end(),
              [this](const QString& a, const QString& b) { return rowOf(a) > rowOf(b); });
    selectRows(chosen);
    // Three links are collected, but only two of the rows are files, since Tài liệu is a folder.
    QCOMPARE(form->collectSelectedLinks(), 3);
    QCOMPARE(form->countSelectedFiles(), 2);
    FormManageProbe::copyLink(*form);
    // One link: the one collected last.
    const QString clip = QApplication::clipboard()->text();
    // With the order traced above, the one link copied is that of Tài liệu, which was chosen last.
    QCOMPARE(clip, session->linkOf("/" + chosen.last().toStdString()));

    FormManageProbe::mail(*form);
    QCOMPARE(actions.calls().size(), 1);
    const QString url = actions.calls()[0].arguments.value(0);
    // Spaces and line feeds must reach the system percent-encoded inside the mailto address.
    QVERIFY2(!url.contains(' ') && !url.contains('\n'), qPrintable(url));
    QVERIFY(url.startsWith("mailto:?subject="));
    // The query is taken in its encoded form and each item is decoded on its own, so a '&' or '='
    // inside a link cannot split an item.
    const QUrlQuery query(QUrl::fromEncoded(url.toLatin1()).query(QUrl::FullyEncoded));
    QCOMPARE(query.queryItemValue("subject", QUrl::FullyDecoded),
             "Duong dan hay tren " + QString::fromStdString(hosts::webHost()));
    const QStringList body = query.queryItemValue("body", QUrl::FullyDecoded).split('\n');
    // Splitting "a\nb\nc\n" on line feeds gives four parts, the last of them empty.
    QCOMPARE(body.size(), 4); // three links, each ended by a line feed
    QCOMPARE(body.last(), QString());
    // The mail lists them top to bottom, as the table shows them.
    QCOMPARE(body.mid(0, 3), QStringList({session->linkOf("/" + chosen[2].toStdString()),
                                          session->linkOf("/" + chosen[1].toStdString()),
                                          session->linkOf("/" + chosen[0].toStdString())}));
}

void TestFormManage::downloadHandOff() {
    // addFile returns the new file's link, which is used below as its expected link.
    const QString video = session->addFile("Music video.mp4", 2000);
    FormManageProbe::refresh(*form);
    waitIdle();
    // Records every downloadFile emission together with its arguments.
    QSignalSpy handed(form.get(), &FormManage::downloadFile);

    selectRows({"ghi chú.txt", "Music video.mp4", "Phim hay"});
    FormManageProbe::download(*form);
    QCOMPARE(handed.size(), 1);
    // The signal's first argument is the list of links. Both sides are sorted because only the set
    // of links is checked, and that set includes the folder.
    QStringList links = handed.takeFirst()[0].toStringList();
    links.sort();
    QStringList expected{session->linkOf("/ghi chú.txt"), video, session->linkOf("/Phim hay")};
    expected.sort();
    QCOMPARE(links, expected);

    // A default folder of the account spoils the whole selection.
    prompt->answer(QMessageBox::Ok);
    selectRows({"ghi chú.txt", "Photos"});
    FormManageProbe::download(*form);
    QCOMPARE(handed.size(), 0);
    QCOMPARE(prompt->asked().last().title, QStringLiteral("Cảnh báo!"));
    QCOMPARE(prompt->asked().last().text,
             QStringLiteral("Thư mục mặc định Music, Photos không được phép tải về!"));

    // Nothing selected: nothing to hand over, and the user is told why.
    table()->clearSelection();
    prompt->answer(QMessageBox::Ok);
    FormManageProbe::download(*form);
    QCOMPARE(handed.size(), 0);
    QCOMPARE(prompt->asked().last().text, QStringLiteral("Bạn chưa chọn file"));
}

void TestFormManage::uploadHandOffCarriesKeptFolder() {
    QSignalSpy handed(form.get(), &FormManage::uploadIntoFolder);
    // At the root the kept folder is empty, so the first emission carries an empty string.
    FormManageProbe::upload(*form);
    FormManageProbe::click(*form, childNamed(tree()->topLevelItem(0), "Phim hay"));
    waitIdle();
    // After the first click the current tree item is Phim hay, so Phụ đề is looked up among its
    // children.
    FormManageProbe::click(*form, childNamed(tree()->currentItem(), "Phụ đề"));
    waitIdle();
    FormManageProbe::upload(*form);
    QCOMPARE(handed.size(), 2);
    QCOMPARE(handed[0][0].toString(), QString());
    // The second emission carries the full path of the folder opened last.
    QCOMPARE(handed[1][0].toString(), QStringLiteral("/Phim hay/Phụ đề"));
}

// QTEST_MAIN builds the QApplication and runs every slot of the class. The moc include supplies
// the Q_OBJECT code for a class defined in this .cpp file.
QTEST_MAIN(TestFormManage)
#include "test_formmanage.moc"
