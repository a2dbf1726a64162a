// The keyboard in every window that asks the user to type: opened, the focus is in its
// first text field, so that typing at once lands there; Enter after typing presses the
// window's accepting button, never its cancelling one. A window busy with a service call
// keeps the keys, and when it is given back (after a refusal and its box, or after a call
// that leaves it open) the focus is where it was, and Enter presses the accepting button.
#include "core/globals.h"
#include "core/ruridudi.h"
#include "download/dialogdownload.h"
#include "download/dialogfileinfo.h"
#include "download/downloadfile.h"
#include "filemanager/dialogcopyfile.h"
#include "filemanager/dialogcreatefol.h"
#include "filemanager/dialogmovefile.h"
#include "filemanager/formchangefilepassword.h"
#include "filemanager/formmanage.h"
#include "mainwindow/dialogoption.h"
#include "mainwindow/loginform.h"
#include "mainwindow/programexit.h"
#include "media/dialogplayvideo.h"
#include "media/popup_inputpassword.h"
#include "media/searchsubtitleonline.h"
#include "tests/formmanagefixture.h"
#include "tests/mainwindowsession.h"
#include "tests/support/environmentvalue.h"
#include "tests/support/scripteduserprompt.h"
#include "tests/support/windowshots.h"
#include "tools/devservice/demoaccount.h"
#include "upload/dialogupload.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

enum class Window {
    FilePassword,
    NewFolder,
    AddLinks,
    Login,
    PasswordPrompt,
    SubtitleSearch,
    DownloadProperties,
    OptionsConnection,
    OptionsDownload,
    OptionsUpload,
    Move,
    Copy,
    Upload,
    PlayVideo,
};

const char kRefusal[] = R"({"code":500,"msg":"Bận"})";

QPushButton* boxButton(QWidget* window, QDialogButtonBox::StandardButton which) {
    auto* box = window->findChild<QDialogButtonBox*>();
    return box ? box->button(which) : nullptr;
}

QPushButton* button(QWidget* window, const char* name) {
    return window->findChild<QPushButton*>(QLatin1String(name));
}

// Only the press is looked at: what the button starts is every window's own test.
void keepToThePress(QAbstractButton* pressed) {
    QObject::disconnect(pressed, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::disconnect(pressed, &QAbstractButton::pressed, nullptr, nullptr);
    QObject::disconnect(pressed, &QAbstractButton::released, nullptr, nullptr);
}

// Makes the file manager's row showing `shown` the current and only selected one.
bool selectRow(QTableView* table, const QString& shown) {
    int row = 0;
    while (row < table->model()->rowCount() &&
           table->model()->index(row, filetable::ColName).data().toString() != shown)
        ++row;
    if (row == table->model()->rowCount())
        return false;
    table->selectionModel()->setCurrentIndex(table->model()->index(row, filetable::ColName),
                                             QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    return true;
}

} // namespace

class TestDialogKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void enterAccepts_data();
    void enterAccepts();
    void givenBackWhereItWas_data();
    void givenBackWhereItWas();
    void refusedHereSelectsTheField_data();
    void refusedHereSelectsTheField();
    void renameTakesTheFocusAndEnter_data();
    void renameTakesTheFocusAndEnter();
    void noRenameWhileTheTabIsBusy();

private:
    // The window as its opener makes it, with its first text field, its accepting and its
    // cancelling button.
    struct Opened {
        std::unique_ptr<QDialog> window;
        QLineEdit* field = nullptr;
        QAbstractButton* accept = nullptr;
        QAbstractButton* cancel = nullptr;
    };
    Opened open(Window which);

    MainWindowSession session;
    std::unique_ptr<RuriDudi> user;
    std::unique_ptr<ScriptedUserPrompt> prompt;
    QTemporaryDir folder;
    QTemporaryDir players; // a "vlc" that the play dialog finds
    std::unique_ptr<EnvironmentValue> playerPath;
    std::unique_ptr<DownloadFile> download;
};

void TestDialogKeys::initTestCase() {
    QVERIFY(session.start());
    user = session.logIn();
    QVERIFY(user);
    currentUser = user.get();
    prompt = std::make_unique<ScriptedUserPrompt>();
    programexit::setHandler([](int) {});
    download = std::make_unique<DownloadFile>("a.mkv", folder.filePath("a.mkv"), "c", "", "1",
                                              "false", session.link("DEMOMP4MATBI"), "", 4096);
    QFile vlc(players.filePath("vlc"));
    QVERIFY(vlc.open(QIODevice::WriteOnly));
    vlc.write("#!/bin/sh\nexit 0\n");
    vlc.close();
    QVERIFY(vlc.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    playerPath = std::make_unique<EnvironmentValue>(kPlayerSearchPathVariable,
                                                    QFile::encodeName(players.path()));
}

void TestDialogKeys::cleanupTestCase() {
    download.reset();
    playerPath.reset();
    QCOMPARE(prompt->unanswered(), 0);
    prompt.reset();
    currentUser = nullptr;
}

TestDialogKeys::Opened TestDialogKeys::open(Window which) {
    Opened o;
    switch (which) {
    case Window::FilePassword:
        o.window = std::make_unique<formChangeFilePassword>(std::vector<std::string>{"A1"});
        o.field = o.window->findChild<QLineEdit*>("txtFilePassword");
        o.accept = button(o.window.get(), "btn_accept");
        o.cancel = button(o.window.get(), "btn_cancel");
        break;
    case Window::NewFolder:
        o.window = std::make_unique<Dialogcreatefol>(QStringLiteral("0"));
        o.field = o.window->findChild<QLineEdit*>("txt_FolderName");
        o.accept = button(o.window.get(), "btn_accept");
        o.cancel = button(o.window.get(), "btn_cancel");
        break;
    case Window::AddLinks:
        o.window = std::make_unique<DialogDownload>(session.link("DEMOMP4MATBI"));
        o.field = o.window->findChild<QLineEdit*>("txt_duongdan");
        o.accept = button(o.window.get(), "btn_download");
        o.cancel = button(o.window.get(), "btn_close1");
        break;
    case Window::Login: {
        auto login = std::make_unique<LoginForm>();
        login->setStartupLogin(false);
        o.field = login->findChild<QLineEdit*>("txt_email");
        o.accept = button(login.get(), "btn_login");
        o.cancel = button(login.get(), "btn_quit");
        o.window = std::move(login);
        break;
    }
    case Window::PasswordPrompt:
        o.window = std::make_unique<popup_inputPassword>("a.mkv", "1025");
        o.field = o.window->findChild<QLineEdit*>("txtPassword");
        o.accept = boxButton(o.window.get(), QDialogButtonBox::Ok);
        o.cancel = boxButton(o.window.get(), QDialogButtonBox::Cancel);
        break;
    case Window::SubtitleSearch:
        o.window = std::make_unique<SearchSubtitleOnline>(true, QStringLiteral("Demo Film"));
        o.field = o.window->findChild<QLineEdit*>("fileName");
        o.accept = button(o.window.get(), "searchButton");
        o.cancel = button(o.window.get(), "btn_cancle");
        break;
    case Window::DownloadProperties:
        o.window = std::make_unique<DialogFileInfo>(QList<DownloadFile*>{download.get()});
        o.field = o.window->findChild<QLineEdit*>("txt_fileName");
        o.accept = boxButton(o.window.get(), QDialogButtonBox::Ok);
        o.cancel = boxButton(o.window.get(), QDialogButtonBox::Cancel);
        break;
    case Window::OptionsConnection:
        o.window = std::make_unique<DialogOption>(DialogOption::Connection);
        o.window->findChild<QRadioButton*>("rd_proxy")->setChecked(true);
        o.field = o.window->findChild<QLineEdit*>("txt_proxy");
        break;
    case Window::OptionsDownload:
        o.window = std::make_unique<DialogOption>(DialogOption::Download);
        o.window->findChild<QCheckBox*>("chckspeedlimit")->click();
        o.field = o.window->findChild<QLineEdit*>("txt_speedlimit");
        break;
    case Window::OptionsUpload:
        o.window = std::make_unique<DialogOption>(DialogOption::Upload);
        o.window->findChild<QCheckBox*>("chckspeedlimit")->click();
        o.field = o.window->findChild<QLineEdit*>("txt_speedlimit");
        break;
    case Window::Move:
        o.window = std::make_unique<DialogMoveFIle>(std::vector<std::string>{"A1"});
        break;
    case Window::Copy:
        o.window = std::make_unique<DialogCopyFile>(std::vector<std::string>{"A1"});
        break;
    case Window::Upload: {
        auto upload = std::make_unique<DialogUpload>(QList<QUrl>{});
        upload->resetToRootFolder(); // as its opener does
        o.window = std::move(upload);
        break;
    }
    case Window::PlayVideo:
        o.window = std::make_unique<DialogPlayVideo>(download.get(), 0);
        o.accept = button(o.window.get(), "pushPlayVideo");
        o.cancel = button(o.window.get(), "pushHuy");
        break;
    }
    if (!o.accept) {
        o.accept = button(o.window.get(), "btn_accept");
        o.cancel = button(o.window.get(), "btn_cancel");
    }
    if (!o.accept) {
        o.accept = boxButton(o.window.get(), QDialogButtonBox::Ok);
        o.cancel = boxButton(o.window.get(), QDialogButtonBox::Cancel);
    }
    return o;
}

void TestDialogKeys::enterAccepts_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<bool>("focusedAtOnce"); // else the user goes to the field first
    QTest::addColumn<QString>("typed");
    QTest::newRow("file password") << int(Window::FilePassword) << true << "new secret";
    QTest::newRow("new folder") << int(Window::NewFolder) << true << "New films";
    QTest::newRow("add links") << int(Window::AddLinks) << true << ";";
    QTest::newRow("login") << int(Window::Login) << true << "a@b.vn";
    QTest::newRow("file password prompt") << int(Window::PasswordPrompt) << true << "secret";
    QTest::newRow("subtitle search") << int(Window::SubtitleSearch) << true << " 2";
    // It opens on the file's link, which only shows; the name is the first to type in.
    QTest::newRow("download properties") << int(Window::DownloadProperties) << false << "b";
    // The options open on choices; their text fields come further down.
    QTest::newRow("options, connection") << int(Window::OptionsConnection) << false << "proxy";
    QTest::newRow("options, download") << int(Window::OptionsDownload) << false << "100";
    QTest::newRow("options, upload") << int(Window::OptionsUpload) << false << "100";
}

void TestDialogKeys::enterAccepts() {
    QFETCH(int, window);
    QFETCH(bool, focusedAtOnce);
    QFETCH(QString, typed);
    Opened o = open(Window(window));
    QVERIFY(o.field && o.accept && o.cancel);
    keepToThePress(o.accept);
    keepToThePress(o.cancel);
    QSignalSpy accepted(o.accept, &QAbstractButton::clicked);
    QSignalSpy cancelled(o.cancel, &QAbstractButton::clicked);
    o.window->show();
    QVERIFY(QTest::qWaitForWindowActive(o.window.get()));
    // The login checks for an update first, and takes input once that is over.
    QTRY_VERIFY_WITH_TIMEOUT(o.field->isEnabled(), 20000);
    if (focusedAtOnce) {
        QTRY_VERIFY2(QApplication::focusWidget() == o.field,
                     qPrintable(QApplication::focusWidget()
                                    ? QApplication::focusWidget()->objectName()
                                    : QStringLiteral("nothing")));
    } else {
        o.field->setFocus(Qt::TabFocusReason);
    }
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QVERIFY(o.field->text().endsWith(typed));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(cancelled.count(), 0);
    QCOMPARE(accepted.count(), 1);
}

void TestDialogKeys::givenBackWhereItWas_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("field");  // where the user's focus is
    QTest::addColumn<QString>("typed");  // there, before Enter; "click": a click on it (a tree's
                                         // on a folder)
    QTest::addColumn<QString>("called"); // the request held while the window is busy
    QTest::addColumn<bool>("refused");   // else the call succeeds and the window stays
    QTest::addColumn<QString>("back");   // where the focus goes back to
    QTest::addColumn<bool>("retyped");   // a refused text, selected: typing replaces it
    const QString music = QStringLiteral("/api/fileops/list%2FMusic");
    QTest::newRow("file password, refused")
        << int(Window::FilePassword) << "txtFilePassword"
        << "secret1"
        << "/api/fileops/createFilePass" << true << "txtFilePassword" << true;
    QTest::newRow("new folder, refused")
        << int(Window::NewFolder) << "txt_FolderName"
        << "New films"
        << "/api/fileops/createFolder" << true << "txt_FolderName" << true;
    // The refusal is about the name, whatever started the call.
    QTest::newRow("new folder, clicked, refused")
        << int(Window::NewFolder) << "btn_accept"
        << "click"
        << "/api/fileops/createFolder" << true << "txt_FolderName" << true;
    QTest::newRow("move, folder listed") << int(Window::Move) << "treeFldMove"
                                         << "click" << music << false << "treeFldMove" << false;
    QTest::newRow("move, refused") << int(Window::Move) << "treeFldMove"
                                   << ""
                                   << "/api/fileops/move" << true << "treeFldMove" << false;
    QTest::newRow("copy, folder listed") << int(Window::Copy) << "treeCopy"
                                         << "click" << music << false << "treeCopy" << false;
    QTest::newRow("copy, refused") << int(Window::Copy) << "treeCopy"
                                   << ""
                                   << "/api/fileops/copy" << true << "treeCopy" << false;
    QTest::newRow("upload, folder listed")
        << int(Window::Upload) << "treeMegaFolderWidget"
        << "click" << music << false << "treeMegaFolderWidget" << false;
    // The login always comes back to the e-mail address, selected (its own tests go on
    // to the password).
    QTest::newRow("login, refused") << int(Window::Login) << "txt_password"
                                    << "secret1"
                                    << "/api/user/login" << true << "txt_email" << true;
    // A click on the play button, which is disabled while the link is asked for: the focus
    // would fall on "Tìm phụ đề" meanwhile.
    QTest::newRow("play, clicked, link refused")
        << int(Window::PlayVideo) << "pushPlayVideo"
        << "click"
        << "/api/session/download" << true << "pushPlayVideo" << false;
    // It closes when its links are handed over: given back just before.
    QTest::newRow("add links, handed over")
        << int(Window::AddLinks) << "txt_duongdan"
        << ";"
        << "/api/fileops/get" << false << "txt_duongdan" << false;
}

// The user starts the window's call from the keyboard (or clicks), and the window is busy
// until the held reply comes. Meanwhile no button has the keys, and Enter neither cancels
// nor starts again. Given back, the focus is where it was, or in the field whose text was
// refused, that text selected: what the user types lands there (replacing the refused
// text), and Enter presses the accepting button.
void TestDialogKeys::givenBackWhereItWas() {
    QFETCH(int, window);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, called);
    QFETCH(bool, refused);
    QFETCH(QString, back);
    QFETCH(bool, retyped);
    Opened o = open(Window(window));
    auto* place = o.window->findChild<QWidget*>(field);
    auto* backTo = o.window->findChild<QWidget*>(back);
    QVERIFY(place && backTo && o.accept && o.cancel);
    auto* text = qobject_cast<QLineEdit*>(backTo);
    auto* tree = qobject_cast<QTreeWidget*>(place);
    if (Window(window) == Window::AddLinks)
        o.window->findChild<QLineEdit*>("txt_luu")->setText(folder.path());
    if (Window(window) == Window::NewFolder)
        o.window->findChild<QLineEdit*>("txt_FolderName")->setText(QStringLiteral("Phim "));
    const auto versionChecks = [this] {
        return session.service().requests().forPath("/api/service/getlatestversion").size();
    };
    const size_t checked = versionChecks();
    o.window->show();
    QVERIFY(QTest::qWaitForWindowActive(o.window.get()));
    // The login's update check, and the trees' first listing.
    if (Window(window) == Window::Login)
        QTRY_VERIFY_WITH_TIMEOUT(versionChecks() > checked, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(o.accept->isEnabled() && !callsRunning(o.window.get()), 20000);
    if (Window(window) == Window::Login)
        o.window->findChild<QLineEdit*>("txt_email")->setText(devservice::demo::kEmail);

    // Shared with the stand-in, which may look at it once more after the row has ended.
    const auto released = std::make_shared<std::atomic<bool>>(false);
    const auto release = qScopeGuard([released] { *released = true; });
    devservice::Fault held =
        refused ? devservice::Fault::status(200, kRefusal) : devservice::Fault();
    held.until = [released] { return released->load(); };
    session.service().faults().next(called.toStdString(), held);
    // The row's own answerer: a row that fails leaves no answer to the next one.
    ScriptedUserPrompt answerer;
    if (refused)
        answerer.answer(QMessageBox::Ok);
    const size_t before = session.service().requests().forPath(called.toStdString()).size();
    QSignalSpy cancelled(o.cancel, &QAbstractButton::clicked);
    // What the add-links dialog shows the user as it hands the links over.
    QWidget* focusAtHandOver = nullptr;
    int pressedAtHandOver = 0;
    if (auto* links = qobject_cast<DialogDownload*>(o.window.get())) {
        connect(links, &DialogDownload::send_dir, this, [&] {
            focusAtHandOver = QApplication::focusWidget();
            keepToThePress(o.accept);
            QSignalSpy accepted(o.accept, &QAbstractButton::clicked);
            QTest::keyClick(focusAtHandOver, Qt::Key_Return);
            pressedAtHandOver = accepted.count();
        });
    }

    if (typed == QLatin1String("click") && tree) {
        QTreeWidgetItem* root = tree->topLevelItem(0);
        QTreeWidgetItem* music = nullptr;
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->text(0) == QLatin1String("Music"))
                music = root->child(i);
        QVERIFY(music);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(music).center());
    } else if (typed == QLatin1String("click")) {
        QTest::mouseClick(place, Qt::LeftButton);
    } else {
        place->setFocus(Qt::OtherFocusReason);
        if (auto* typedIn = qobject_cast<QLineEdit*>(place))
            typedIn->end(false); // typed after what the field holds
        QTest::keyClicks(place, typed);
        QTest::keyClick(place, Qt::Key_Return);
    }
    QTRY_COMPARE_WITH_TIMEOUT(session.service().requests().forPath(called.toStdString()).size(),
                              before + 1, 20000);
    auto* pressable = qobject_cast<QPushButton*>(QApplication::focusWidget());
    QVERIFY2(!pressable || !pressable->isEnabled(),
             qPrintable(pressable ? pressable->objectName() : QString()));
    if (refused) {
        // An impatient Enter meanwhile: nothing.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : o.window.get(),
                        Qt::Key_Return);
        QCOMPARE(cancelled.count(), 0);
        QVERIFY(o.window->isVisible());
    }
    *released = true;
    if (Window(window) == Window::AddLinks) {
        QTRY_VERIFY_WITH_TIMEOUT(focusAtHandOver, 20000);
        QCOMPARE(focusAtHandOver, place);
        QCOMPARE(pressedAtHandOver, 1);
        QCOMPARE(cancelled.count(), 0);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        !callsRunning(o.window.get()) && answerer.unanswered() == 0 && o.accept->isEnabled(),
        20000);
    QCOMPARE(answerer.asked().size(), refused ? 1 : 0);
    QVERIFY(o.window->isVisible());
    leaveShot(*o.window, QStringLiteral("given back, ") + QTest::currentDataTag());
    QVERIFY2(QApplication::focusWidget() == backTo,
             qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                    : QStringLiteral("nothing")));
    if (retyped)
        QVERIFY(!text->text().isEmpty() && text->selectedText() == text->text());
    keepToThePress(o.accept);
    keepToThePress(o.cancel);
    QSignalSpy accepted(o.accept, &QAbstractButton::clicked);
    if (text) {
        QTest::keyClicks(backTo, QStringLiteral("again 2"));
        if (retyped)
            QCOMPARE(text->text(), QStringLiteral("again 2"));
        else
            QVERIFY(text->text().endsWith(QLatin1String("again 2")));
    }
    QTest::keyClick(backTo, Qt::Key_Return);
    QCOMPARE(cancelled.count(), 0);
    QCOMPARE(accepted.count(), 1);
}

void TestDialogKeys::refusedHereSelectsTheField_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("typed");  // in the field before the user accepts
    QTest::addColumn<bool>("clicked");   // "Đồng ý" clicked, else Enter in the field
    QTest::addColumn<QString>("told");   // the box's text; "": the window says it itself
    QTest::addColumn<QString>("called"); // the request the text typed next goes in
    QTest::addColumn<QString>("member"); // its member with the text
    const QString create = QStringLiteral("/api/fileops/createFolder");
    const QString password = QStringLiteral("/api/fileops/createFilePass");
    QTest::newRow("new folder, blanks")
        << int(Window::NewFolder) << "   " << false << "Tên thư mục không được đặt là khoảng trắng."
        << create << "name";
    QTest::newRow("new folder, empty, clicked")
        << int(Window::NewFolder) << "" << true << "Bạn chưa nhập tên thư mục" << create << "name";
    QTest::newRow("file password, too short")
        << int(Window::FilePassword) << "abc" << false << "" << password << "pass";
    QTest::newRow("file password, too short, clicked")
        << int(Window::FilePassword) << "abc" << true << "" << password << "pass";
}

// A text the window refuses itself, before any call: the field has the focus with that
// text selected, also after a click on "Đồng ý", so that what the user types next replaces
// it, and Enter sends that alone.
void TestDialogKeys::refusedHereSelectsTheField() {
    QFETCH(int, window);
    QFETCH(QString, typed);
    QFETCH(bool, clicked);
    QFETCH(QString, told);
    QFETCH(QString, called);
    QFETCH(QString, member);
    Opened o = open(Window(window));
    QVERIFY(o.field && o.accept);
    o.window->show();
    QVERIFY(QTest::qWaitForWindowActive(o.window.get()));
    o.field->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(o.field, typed);
    const std::string path = called.toStdString();
    const size_t before = session.service().requests().forPath(path).size();
    ScriptedUserPrompt answerer;
    if (!told.isEmpty())
        answerer.answer(QMessageBox::Ok);
    if (clicked)
        QTest::mouseClick(o.accept, Qt::LeftButton);
    else
        QTest::keyClick(o.field, Qt::Key_Return);
    QCOMPARE(session.service().requests().forPath(path).size(), before);
    QCOMPARE(answerer.asked().size(), told.isEmpty() ? 0 : 1);
    if (!told.isEmpty())
        QCOMPARE(answerer.asked()[0].text, told);
    leaveShot(*o.window, QStringLiteral("refused here, ") + QTest::currentDataTag());
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(focus == o.field, qPrintable(focus ? focus->objectName() : QStringLiteral("nothing")));
    QCOMPARE(o.field->selectedText(), o.field->text());

    // Refused by the service in turn: only the text it was sent is looked at.
    session.service().faults().next(path, devservice::Fault::status(200, kRefusal));
    answerer.answer(QMessageBox::Ok);
    QTest::keyClicks(focus, QStringLiteral("Phim 2024"));
    QCOMPARE(o.field->text(), QStringLiteral("Phim 2024"));
    QTest::keyClick(focus, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(session.service().requests().forPath(path).size(), before + 1, 20000);
    const Json::Value body = bodyOf(session.service().requests().forPath(path).back());
    QCOMPARE(QString::fromStdString(body[member.toStdString()].asString()),
             QStringLiteral("Phim 2024"));
    QTRY_VERIFY_WITH_TIMEOUT(!callsRunning(o.window.get()) && answerer.unanswered() == 0, 20000);
}

void TestDialogKeys::renameTakesTheFocusAndEnter_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("renamed") << false;
    QTest::newRow("refused") << true;
}

// The file manager's rename edits the name in its row: the editor takes the focus, and
// Enter sends the typed name. Once the tab is given back (the rename done and the folder
// listed again, or refused and told), the focus is in the table again, and F2 renames
// once more.
void TestDialogKeys::renameTakesTheFocusAndEnter() {
    QFETCH(bool, refused);
    const QString name =
        refused ? QStringLiteral("đổi tên b.txt") : QStringLiteral("đổi tên a.txt");
    QVERIFY(!session.addFile(name.toStdString(), 100).isEmpty());
    FormManage tab;
    tab.resize(1100, 500);
    tab.show();
    QVERIFY(QTest::qWaitForWindowActive(&tab));
    tab.resetToRootFolder();
    QTRY_VERIFY_WITH_TIMEOUT(!FormManageProbe::busy(tab), 20000);
    auto* table = tab.findChild<QTableView*>("tableManage");
    auto exists = [this](const QString& renamed) {
        return bool(session.service().files().findByPath(session.accountId().toStdString(),
                                                         "/" + renamed.toStdString()));
    };
    // F2 on the table's current row, the new name typed over the old one, and Enter.
    auto rename = [&](const QString& renamed) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        auto* editor = static_cast<QLineEdit*>(QApplication::focusWidget());
        editor->selectAll();
        QTest::keyClicks(editor, renamed);
        QTest::keyClick(editor, Qt::Key_Return);
    };
    auto select = [table](const QString& shown) { QVERIFY(selectRow(table, shown)); };
    select(name);
    table->setFocus(Qt::TabFocusReason);
    ScriptedUserPrompt answerer;
    if (refused) {
        session.service().faults().next("/api/fileops/rename",
                                        devservice::Fault::status(200, kRefusal));
        answerer.answer(QMessageBox::Ok);
    }
    rename(QStringLiteral("notes.txt"));
    QTRY_VERIFY_WITH_TIMEOUT(refused ? answerer.unanswered() == 0 : exists("notes.txt"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!FormManageProbe::busy(tab), 20000);
    QVERIFY(!refused || exists(name));
    QVERIFY2(QApplication::focusWidget() == table,
             qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                    : QStringLiteral("nothing")));

    // The table was listed again: the entry is chosen anew.
    select(refused ? name : QStringLiteral("notes.txt"));
    const QString again = refused ? QStringLiteral("notes b.txt") : QStringLiteral("notes a.txt");
    rename(again);
    QTRY_VERIFY_WITH_TIMEOUT(exists(again), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!FormManageProbe::busy(tab), 20000);
}

// F2 while the tab lists its folder anew opens no editor: the table takes no keys then,
// and its rows are about to be replaced. Once the listing is in, F2 renames as ever.
void TestDialogKeys::noRenameWhileTheTabIsBusy() {
    const QString name = QStringLiteral("đổi tên c.txt");
    QVERIFY(!session.addFile(name.toStdString(), 100).isEmpty());
    FormManage tab;
    tab.resize(1100, 500);
    tab.show();
    QVERIFY(QTest::qWaitForWindowActive(&tab));
    tab.resetToRootFolder();
    QTRY_VERIFY_WITH_TIMEOUT(!FormManageProbe::busy(tab), 20000);
    auto* table = tab.findChild<QTableView*>("tableManage");
    QVERIFY(selectRow(table, name));
    table->setFocus(Qt::TabFocusReason);

    const char listing[] = "/api/fileops/list/home";
    const auto released = std::make_shared<std::atomic<bool>>(false);
    const auto release = qScopeGuard([released] { *released = true; });
    devservice::Fault held;
    held.until = [released] { return released->load(); };
    session.service().faults().next(listing, held);
    const size_t before = session.service().requests().forPath(listing).size();
    FormManageProbe::refresh(tab);
    QTRY_COMPARE_WITH_TIMEOUT(session.service().requests().forPath(listing).size(), before + 1,
                              20000);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &tab, Qt::Key_F2);
    for (const QLineEdit* editor : table->findChildren<QLineEdit*>())
        QVERIFY(editor->isHidden());
    QVERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget()));

    *released = true;
    QTRY_VERIFY_WITH_TIMEOUT(!FormManageProbe::busy(tab), 20000);
    QCOMPARE(QApplication::focusWidget(), table);
    QVERIFY(selectRow(table, name));
    QTest::keyClick(table, Qt::Key_F2);
    QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    auto* editor = static_cast<QLineEdit*>(QApplication::focusWidget());
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("notes c.txt"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(
        session.service().files().findByPath(session.accountId().toStdString(), "/notes c.txt"),
        20000);
    QTRY_VERIFY_WITH_TIMEOUT(!FormManageProbe::busy(tab), 20000);
}

QTEST_MAIN(TestDialogKeys)
#include "test_dialogkeys.moc"
