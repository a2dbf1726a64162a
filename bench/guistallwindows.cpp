/*
 * Measures how long the GUI thread stalls while real windows carry out account actions against a
 * local development service whose replies are held back by a set latency. runWindowCases builds a
 * WindowCases, which logs the demo account in through the API, points the global current user at
 * an account it owns, then runs each named case in table order, or only the one asked for. Each
 * case readies its window, counts the requests already seen for its endpoint, and hands measure a
 * start action and a done condition. Steps answers modal dialogs from inside their own event
 * loops, and the file manager cases share one tab and build on each other's files.
 */
#include "bench/guistallwindows.h"

#include "api/userapi.h"
#include "bench/stallmeter.h"
#include "core/globals.h"
#include "core/ruridudi.h"
#include "download/downloadfile.h"
#include "filemanager/filetablemodel.h"
#include "filemanager/formmanage.h"
#include "mainwindow/forminfo.h"
#include "mainwindow/loginform.h"
#include "mainwindow/mainform.h"
#include "mainwindow/programexit.h"
#include "media/dialogplayvideo.h"
#include "tests/support/devservicefixture.h"
#include "tools/devservice/demoaccount.h"
#include "upload/dialogupload.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <deque>
#include <memory>

namespace {

// One minute: a case whose done condition never holds is ended there and reported as timed out, so
// the run goes on to the next case.
constexpr int kCaseTimeoutMs = 60000;

// Steps that wait for their moment: each runs once its condition holds, in order, from a
// 5 ms timer that also fires inside the nested event loops of modal dialogs.
class Steps {
public:
    using Condition = std::function<bool()>;
    using Action = std::function<void()>;

    // The timer starts at once, so steps added later are polled from then on. A QTimer fires in
    // any event loop on its thread, including a modal dialog's exec(), so a step can act on a
    // dialog while the code that opened it is still blocked.
    Steps() {
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start(5);
    }
    void then(Condition condition, Action action) {
        steps.emplace_back(std::move(condition), std::move(action));
    }
    bool finished() const { return steps.empty(); }

private:
    // Runs each step whose condition holds now, front first, and stops at the first that does not,
    // so no step runs before an earlier one. The action is copied and popped before it runs: it
    // may open a modal dialog whose nested loop calls poll again, and popping first keeps that
    // call from running the same step twice.
    void poll() {
        while (!steps.empty() && steps.front().first()) {
            const Action action = steps.front().second;
            steps.pop_front();
            action();
        }
    }

    QTimer timer;
    std::deque<std::pair<Condition, Action>> steps;
};

// Null when no modal widget is up or the one that is up is not a T.
template <typename T> T* modal() {
    return qobject_cast<T*>(QApplication::activeModalWidget());
}

bool noModal() {
    return QApplication::activeModalWidget() == nullptr;
}

// findChild searches the whole tree below parent by object name, the names the forms give their
// widgets.
template <typename T> T* child(QObject* parent, const char* name) {
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// user owns the account that currentUser points at while the cases run; manager is the file
// manager tab the file cases share, created on first use.
class WindowCases {
public:
    WindowCases(DevServiceFixture& fixture, int latencyMs)
        : fixture(fixture), latencyMs(latencyMs) {}

    using Case = void (WindowCases::*)();
    struct Named {
        const char* name;
        Case run;
    };
    static const std::vector<Named>& cases();

    void run(const QString& only);

private:
    bool logIn();
    void measure(const char* name, const std::function<void()>& start,
                 const std::function<bool()>& done);
    // The requests the service has recorded for path so far; cases compare against a count taken
    // before they start, so earlier cases' requests are not counted.
    size_t calls(const char* path) { return fixture.service().requests().forPath(path).size(); }
    void setLatency(int ms) { fixture.setLatency(std::chrono::milliseconds(ms)); }

    // The file manager tab on the account's top level, idle.
    void openManager();
    bool managerIdle();
    static bool idle(FormManage* tab);
    int rowOf(const QString& name);
    void select(const QString& name);
    void invoke(QObject* object, const char* slot);

    void rename();
    void remove();
    void createFolder();
    void password();
    void secure();
    void move();
    void uploadTree();
    void playLink();
    void loginRead();
    void logout();

    DevServiceFixture& fixture;
    int latencyMs;
    std::unique_ptr<RuriDudi> user;
    std::unique_ptr<FormManage> manager;
};

// Order matters: rename makes "ghi chú (2).txt", which delete then removes, and password, secure
// and move act on "trống.bin". These names are what run's filter matches and what windowCaseNames
// lists.
const std::vector<WindowCases::Named>& WindowCases::cases() {
    static const std::vector<Named> all = {
        {"rename", &WindowCases::rename},
        {"delete", &WindowCases::remove},
        {"create-folder", &WindowCases::createFolder},
        {"password", &WindowCases::password},
        {"secure", &WindowCases::secure},
        {"move", &WindowCases::move},
        {"upload-tree", &WindowCases::uploadTree},
        {"play-link", &WindowCases::playLink},
        {"login-read", &WindowCases::loginRead},
        {"logout", &WindowCases::logout},
    };
    return all;
}

// The global current user is saved and put back because logIn replaces it. If the login fails, no
// case runs.
void WindowCases::run(const QString& only) {
    RuriDudi* const before = currentUser;
    if (!logIn())
        return;
    std::printf("Window actions, every API reply held back %d ms:\n", latencyMs);
    for (const Named& named : cases()) {
        if (only.isEmpty() || only == QLatin1String(named.name))
            (this->*named.run)();
    }
    manager.reset();
    setLatency(0);
    currentUser = before;
}

// Runs at zero latency, since the login is setup, not measured. It fills the globals currentUserId
// and currentUserLevel, and builds the account from the session the API client now holds.
bool WindowCases::logIn() {
    setLatency(0);
    brisko::user_api api(&apiClient);
    std::unique_ptr<brisko::user> account;
    if (api.login(devservice::demo::kEmail, devservice::demo::kPassword))
        account = api.get();
    if (!account) {
        std::fprintf(stderr, "window cases: the demo login failed: %d %s\n", api.get_error_code(),
                     api.get_error_msg().c_str());
        return false;
    }
    currentUserId = QString::fromStdString(account->get_id());
    currentUserLevel = QString::fromStdString(account->get_level());
    user = std::make_unique<RuriDudi>(
        currentUserId, QString::fromLatin1(devservice::demo::kEmail),
        QString::fromStdString(apiClient.get_session()->get_session_id()),
        QString::fromLatin1(devservice::demo::kPassword), currentUserLevel.toInt(), 1800.0);
    currentUser = user.get();
    return true;
}

// The latency is on only inside the case. The start action is deferred 50 ms so the meter has
// ticks before it, and it runs from the event loop as a click would. runUntil returns false on
// time-out, which adds "TIMED OUT". Two lines are printed: the figures, then the listed stalls.
void WindowCases::measure(const char* name, const std::function<void()>& start,
                          const std::function<bool()>& done) {
    setLatency(latencyMs);
    StallMeter meter;
    meter.start();
    QTimer::singleShot(50, start);
    const bool ended = runUntil(done, kCaseTimeoutMs);
    meter.stop();
    setLatency(0);
    std::printf("  %-14s worst %6.1f ms (GUI thread CPU in it %.1f ms), p99 %.1f ms, "
                "%.0f ms in all%s; sleeper worst %.1f ms\n"
                "  %-14s %s\n",
                name, meter.worst(), meter.worstCpuMs, meter.percentile(0.99), meter.wallMs,
                ended ? "" : ", TIMED OUT", meter.sleeperWorst(), "", meter.stallsText().c_str());
    std::fflush(stdout);
}

// By name, so private slots can be reached. invokeMethod returns false when the object has no such
// slot; the case then only waits until its time-out.
void WindowCases::invoke(QObject* object, const char* slot) {
    if (!QMetaObject::invokeMethod(object, slot))
        std::fprintf(stderr, "window cases: no slot %s\n", slot);
}

// ---- the file manager

void WindowCases::openManager() {
    // Only the first call creates the tab; later cases reuse it as the earlier ones left it. It
    // loads its root listing at zero latency, before measure raises it.
    if (manager)
        return;
    manager = std::make_unique<FormManage>();
    manager->resize(1100, 500);
    manager->show();
    manager->resetToRootFolder();
    runUntil([this] { return managerIdle(); }, kCaseTimeoutMs);
}

bool WindowCases::managerIdle() {
    return idle(manager.get());
}

// Idle as the tab shows it: its table enabled and its loading image hidden.
bool WindowCases::idle(FormManage* tab) {
    return child<QTableView>(tab, "tableManage")->isEnabled() &&
           !child<QLabel>(tab, "img_loading")->isVisible();
}

// A linear scan of the name column; -1 when no row has that name.
int WindowCases::rowOf(const QString& name) {
    const QAbstractItemModel* rows = child<QTableView>(manager.get(), "tableManage")->model();
    for (int row = 0; row < rows->rowCount(); ++row)
        if (rows->index(row, filetable::ColName).data().toString() == name)
            return row;
    return -1;
}

// ClearAndSelect with Rows makes this file's whole row the only selection, so actions that read
// the selection act on it alone.
void WindowCases::select(const QString& name) {
    auto* table = child<QTableView>(manager.get(), "tableManage");
    const QModelIndex cell = table->model()->index(rowOf(name), filetable::ColName);
    table->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
}

// Renames through the model, as an edit in the table's cell would; it is done once the rename
// request is seen and the tab is idle again.
void WindowCases::rename() {
    openManager();
    const size_t before = calls("/api/fileops/rename");
    measure(
        "rename",
        [this] {
            QAbstractItemModel* rows = child<QTableView>(manager.get(), "tableManage")->model();
            rows->setData(rows->index(rowOf(QStringLiteral("ghi chú.txt")), filetable::ColName),
                          QStringLiteral("ghi chú (2).txt"));
        },
        [&] { return calls("/api/fileops/rename") > before && managerIdle(); });
}

// Deletes the file that rename produced.
void WindowCases::remove() {
    openManager();
    select(QStringLiteral("ghi chú (2).txt"));
    const size_t before = calls("/api/fileops/delete");
    measure(
        "delete", [this] { invoke(manager.get(), "on_btnDel_2_clicked"); },
        [&] { return calls("/api/fileops/delete") > before && managerIdle(); });
}

// Steps is created before measure, so its timer already runs when the button's slot opens the
// dialog modally. The step types the name and accepts from inside the dialog's loop; done also
// needs the dialog closed.
void WindowCases::createFolder() {
    openManager();
    Steps steps;
    steps.then([] { return modal<QDialog>() != nullptr; },
               [] {
                   QDialog* dialog = modal<QDialog>();
                   child<QLineEdit>(dialog, "txt_FolderName")->setText(QStringLiteral("Mới"));
                   child<QAbstractButton>(dialog, "btn_accept")->click();
               });
    const size_t before = calls("/api/fileops/createFolder");
    measure(
        "create-folder", [this] { invoke(manager.get(), "on_btnCreate_2_clicked"); },
        [&] { return calls("/api/fileops/createFolder") > before && noModal() && managerIdle(); });
}

// Like createFolder, but on the selected file, through the password dialog's field.
void WindowCases::password() {
    openManager();
    select(QStringLiteral("trống.bin"));
    Steps steps;
    steps.then([] { return modal<QDialog>() != nullptr; },
               [] {
                   QDialog* dialog = modal<QDialog>();
                   child<QLineEdit>(dialog, "txtFilePassword")->setText(QStringLiteral("mật khẩu"));
                   child<QAbstractButton>(dialog, "btn_accept")->click();
               });
    const size_t before = calls("/api/fileops/createFilePass");
    measure(
        "password", [this] { invoke(manager.get(), "changeFilePassword"); },
        [&] {
            return calls("/api/fileops/createFilePass") > before && noModal() && managerIdle();
        });
}

// No dialog here: the slot acts on the selected file directly.
void WindowCases::secure() {
    openManager();
    select(QStringLiteral("trống.bin"));
    const size_t before = calls("/api/fileops/changeSecure");
    measure(
        "secure", [this] { invoke(manager.get(), "secureFiles"); },
        [&] { return calls("/api/fileops/changeSecure") > before && managerIdle(); });
}

void WindowCases::move() {
    openManager();
    select(QStringLiteral("trống.bin"));
    // The dialog lists the top level as it opens; a folder is picked (its subfolders listed)
    // and the move confirmed.
    const auto tree = [] { return child<QTreeWidget>(modal<QDialog>(), "treeFldMove"); };
    // modal<QDialog>() is tested first because tree() looks inside the modal dialog.
    const auto treeReady = [tree] {
        return modal<QDialog>() && tree()->isEnabled() && tree()->topLevelItemCount() > 0 &&
               tree()->topLevelItem(0)->childCount() > 0;
    };
    Steps steps;
    // The click is emitted as well, since setCurrentItem alone does not emit itemClicked, and the
    // dialog lists the folder's subfolders on a click.
    steps.then(treeReady, [tree] {
        QTreeWidgetItem* folder = tree()->topLevelItem(0)->child(0);
        tree()->setCurrentItem(folder);
        emit tree()->itemClicked(folder, 0);
    });
    steps.then([tree] { return modal<QDialog>() && tree()->isEnabled(); },
               [] { child<QAbstractButton>(modal<QDialog>(), "btn_accept")->click(); });
    const size_t before = calls("/api/fileops/move");
    measure(
        "move", [this] { invoke(manager.get(), "on_btnMove_clicked"); },
        [&] { return calls("/api/fileops/move") > before && noModal() && managerIdle(); });
}

// ---- the upload dialog, the play dialog, the login and the logout

void WindowCases::uploadTree() {
    // The dialog is built inside the start action, so its construction and first listing are
    // measured; it is destroyed when the case returns.
    std::unique_ptr<DialogUpload> dialog;
    measure(
        "upload-tree",
        [&dialog] {
            dialog = std::make_unique<DialogUpload>(QList<QUrl>(), nullptr);
            dialog->show();
            dialog->resetToRootFolder();
        },
        [&dialog] {
            QTreeWidget* tree =
                dialog ? child<QTreeWidget>(dialog.get(), "treeMegaFolderWidget") : nullptr;
            return tree && tree->isEnabled() && tree->topLevelItemCount() > 0 &&
                   tree->topLevelItem(0)->childCount() > 0;
        });
}

// The case is skipped silently if the script cannot be written. 5 << 20 is the job's size, 5 242
// 880 bytes.
void WindowCases::playLink() {
    // A player that ends at once, where the dialog looks for players.
    QTemporaryDir players;
    QFile vlc(players.filePath(QStringLiteral("vlc")));
    if (!vlc.open(QIODevice::WriteOnly) || vlc.write("#!/bin/sh\nexit 0\n") < 0)
        return;
    vlc.close();
    vlc.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The link points at the fixture's own port and the demo's big file.
    qputenv("BRISKO_PLAYER_PATH", QFile::encodeName(players.path()));
    const QString link = QStringLiteral("https://www.localhost:%1/file/%2")
                             .arg(fixture.port())
                             .arg(QString::fromLatin1(devservice::demo::kBigFileCode));
    DownloadFile job(QStringLiteral("trailer.mp4"), players.filePath(QStringLiteral("trailer.mp4")),
                     QString(), QString(), QStringLiteral("1"), QStringLiteral("false"), link,
                     QString(), 5 << 20);
    DialogPlayVideo dialog(&job, 0, nullptr);
    bool viewed = false;
    // Done once the dialog has signalled viewOline and hidden itself; the variable is unset
    // afterwards so later cases see no fake player.
    QObject::connect(&dialog, &DialogPlayVideo::viewOline, [&viewed] { viewed = true; });
    dialog.show();
    measure(
        "play-link", [&dialog] { child<QAbstractButton>(&dialog, "pushPlayVideo")->click(); },
        [&] { return viewed && !dialog.isVisible(); });
    qunsetenv("BRISKO_PLAYER_PATH");
}

// A fresh login form filled with the demo credentials; done when it emits loginFinish.
void WindowCases::loginRead() {
    LoginForm form;
    child<QLineEdit>(&form, "txt_email")->setText(QString::fromLatin1(devservice::demo::kEmail));
    child<QLineEdit>(&form, "txt_password")
        ->setText(QString::fromLatin1(devservice::demo::kPassword));
    bool finished = false;
    QObject::connect(&form, &LoginForm::loginFinish, [&finished](RuriDudi&) { finished = true; });
    measure(
        "login-read", [&form, this] { invoke(&form, "on_btn_login_clicked"); },
        [&finished] { return finished; });
}

// The shared tab is dropped: this is the last case, and the main window brings its own file
// manager.
void WindowCases::logout() {
    manager.reset();
    MainForm window;
    currentUser = nullptr; // the window makes its own copy of the account, and deletes it
    window.loginDone(*user);
    // Settled first: the account panel shows the account it read, the file manager its
    // first listing. (Told by the window, not by the requests: the panel's read may well
    // have come back before loginDone returned.)
    const QString email = QString::fromLatin1(devservice::demo::kEmail);
    const auto settled = [&window, &email] {
        auto* panel = window.findChild<FormInfo*>();
        auto* files = window.findChild<FormManage*>();
        return panel && files && child<QLabel>(panel, "lblUserName")->text() == email &&
               idle(files);
    };
    if (!runUntil(settled, kCaseTimeoutMs))
        std::fprintf(stderr, "window cases: the main window did not settle after the login\n");
    // The condition never holds, so this spins the event loop for one more second, letting late
    // work settle before the measure.
    runUntil([] { return false; }, 1000);
    // The login dialog that follows the logout is quit at once; the quit only ends its run.
    bool quit = false;
    // Records the exit and hides any login form, so the program goes on and the case can end.
    programexit::setHandler([&quit](int) {
        quit = true;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<LoginForm*>(top))
                top->hide();
    });
    Steps steps;
    // The login dialog that follows the logout is rejected from inside its own modal loop.
    steps.then([] { return modal<LoginForm>() != nullptr; }, [] { modal<LoginForm>()->reject(); });
    measure(
        "logout", [&window] { window.on_actionLogout_triggered(); },
        [&] { return quit && currentUser == nullptr; });
    // The handler is cleared so later exits take their usual path.
    programexit::setHandler({});
}

} // namespace

// The cases' names in table order.
QStringList windowCaseNames() {
    QStringList names;
    for (const auto& named : WindowCases::cases())
        names << QString::fromLatin1(named.name);
    return names;
}

// A temporary object: run restores the current user and the latency before it returns.
void runWindowCases(DevServiceFixture& fixture, int latencyMs, const QString& only) {
    WindowCases(fixture, latencyMs).run(only);
}
