// The keyboard in every window that asks the user to type: opened, the focus is in its
// first text field, so that typing at once lands there; Enter after typing presses the
// window's accepting button, never its cancelling one.
#include "core/globals.h"
#include "core/ruridudi.h"
#include "download/dialogdownload.h"
#include "download/dialogfileinfo.h"
#include "download/downloadfile.h"
#include "filemanager/dialogcreatefol.h"
#include "filemanager/formchangefilepassword.h"
#include "filemanager/formmanage.h"
#include "mainwindow/dialogoption.h"
#include "mainwindow/loginform.h"
#include "mainwindow/programexit.h"
#include "media/popup_inputpassword.h"
#include "media/searchsubtitleonline.h"
#include "tests/formmanagefixture.h"
#include "tests/mainwindowsession.h"
#include "tests/support/scripteduserprompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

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
};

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

} // namespace

class TestDialogKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void enterAccepts_data();
    void enterAccepts();
    void renameTakesTheFocusAndEnter();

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
                                              "false", "https://www.example/file/a.mkv", "", 4096);
}

void TestDialogKeys::cleanupTestCase() {
    download.reset();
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

// The file manager's rename edits the name in its row: the editor takes the focus, and
// Enter sends the typed name.
void TestDialogKeys::renameTakesTheFocusAndEnter() {
    FormManage tab;
    tab.resize(1100, 500);
    tab.show();
    QVERIFY(QTest::qWaitForWindowActive(&tab));
    tab.resetToRootFolder();
    QTRY_VERIFY_WITH_TIMEOUT(!FormManageProbe::busy(tab), 20000);
    auto* table = tab.findChild<QTableView*>("tableManage");
    int row = 0;
    while (row < table->model()->rowCount() &&
           table->model()->index(row, filetable::ColName).data().toString() !=
               QStringLiteral("ghi chú.txt"))
        ++row;
    QVERIFY(row < table->model()->rowCount());
    table->selectionModel()->setCurrentIndex(table->model()->index(row, filetable::ColName),
                                             QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    QTest::keyClick(table, Qt::Key_F2);
    QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    auto* editor = static_cast<QLineEdit*>(QApplication::focusWidget());
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("notes.txt"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(
        session.service().files().findByPath(session.accountId().toStdString(), "/notes.txt"),
        20000);
    QTRY_VERIFY_WITH_TIMEOUT(!FormManageProbe::busy(tab), 20000);
}

QTEST_MAIN(TestDialogKeys)
#include "test_dialogkeys.moc"
