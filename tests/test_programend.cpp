// The ends of the program. Each runs in a child process that sets the program up as main
// does (single-copy lock, main window, signals) against the stand-in, logs in, queues a
// download and an upload, and is then ended one way or another: whatever ends it, the
// transfer lists handed over and the settings reach the disk, and the lock is let go in
// the order a new copy needs: no longer listening first, the lock let go once the files
// are on disk, every window hidden meanwhile. The child's disk takes 300 ms for every
// free-space query a history save makes, as a slow disk does. A signal also comes while a
// box or dialog is open, or together with another one. A desktop session's other ends run
// on a virtual display the test starts: the display goes away, or the session manager asks
// the program to save and quit. A look at a waiting download's file stays in the kernel, on a
// share that stopped answering, through a logout and the quit, or the end of main. In
// process: an account's teardown past a hidden dialog kept alive.
#include "app/startup.h"
#include "core/backgroundsaver.h"
#include "core/globals.h"
#include "core/localpaths.h"
#include "core/timesource.h"
#include "core/updatehelper.h"
#include "download/formdownload.h"
#include "download/writerwatch.h"
#include "mainwindow/mainform.h"
#include "mainwindow/programexit.h"
#include "mainwindow/sessionend.h"
#include "platform/endsignals.h"
#include "platform/settingsformat.h"
#include "platform/settingskeys.h"
#include "platform/settingsstore.h"
#include "platform/singleinstance.h"
#include "platform/systemactions.h"
#include "platform/userfolders.h"
#include "tests/downloadtabprobe.h"
#include "tests/hungshares.h"
#include "tests/mainformprobe.h"
#include "tests/mainwindowsession.h"
#include "tests/rssmanagerprobe.h"
#include "tests/shortwaits.h"
#include "tests/support/childenvironment.h"
#include "tests/support/childsays.h"
#include "tests/support/heldflock.h"
#include "tests/support/scripteduserprompt.h"
#include "tools/devservice/demoaccount.h"
#include "transfer/historyfile.h"
#include "transfer/transferenvironment.h"
#include "upload/formupload.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

// A signal to a running child only: kill() with a pid of 0 (a child that already ended)
// would signal the test's whole process group.
bool signalChild(const QProcess& child, int number) {
    const pid_t pid = pid_t(child.processId());
    return pid > 0 && ::kill(pid, number) == 0;
}

const char kChildArgument[] = "--ending-child";
const char kInstanceId[] = "programend";
// What the child queues and sets, to be found in its files afterwards.
const char kDownloadName[] = "ket-thuc.bin";
const char kUploadName[] = "len-truoc.txt";
const char kMarkerKey[] = "EndMarker";
const char kLogoutPath[] = "/api/user/logout";
// Where a child whose main returns hands a list over.
const char kListVariable[] = "BRISKO_TEST_LIST";
const char kHandedOverList[] = "<list/>\n";
// What the program says when something else ended it, and when it had to leave a thread of
// its own running.
const char kForeignEnd[] = "the program is being ended from outside";
const char kThreadLeft[] = "a thread of the program still runs";

bool fileHolds(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(text);
}

QByteArray marker(const QString& mode) {
    return QByteArray(kMarkerKey) + '=' + mode.toUtf8();
}

// Whether the settings file holds what the child changed last (its marker) and what the
// film tab stores as it goes (its last check, which the child made, and its site): what
// every end writes.
bool settingsKept(const QString& mode) {
    QFile file(SettingsStore().fileName());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    return text.contains(QString::fromUtf8(marker(mode))) &&
           text.contains(QRegularExpression(QStringLiteral("(^|\n)lastTimeAutoDownload=\"?\\w"))) &&
           text.contains(QRegularExpression(QStringLiteral("(^|\n)sourceFilm=\\d")));
}

// Whether the child's account was torn down (its transfers stopped and handed their lists
// over) before its end let go of the lock.
bool tornDownBeforeTheEnd(const QList<QByteArray>& lines) {
    int released = 0;
    while (released < lines.size() && !lines[released].startsWith("released"))
        ++released;
    const int tornDown = lines.indexOf("tabs gone");
    return tornDown >= 0 && tornDown < released;
}

// Takes the lock of the settings' folder, as another program's save does: the child's
// settings wait for it. Its descriptor (closing it lets go), or -1.
int holdSettingsFolder() {
    const QString folder = QFileInfo(SettingsStore().fileName()).absolutePath();
    QDir().mkpath(folder);
    const int held =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (held >= 0 && ::flock(held, LOCK_EX) != 0) {
        ::close(held);
        return -1;
    }
    return held;
}

// How a child ended: "exit 1", or "signal 15" when a signal ended it.
QString exited(int status) {
    return QStringLiteral("exit %1").arg(status);
}
QString killedBy(int signalNumber) {
    return QStringLiteral("signal %1").arg(signalNumber);
}
QString endOf(const QProcess& child) {
    return child.exitStatus() == QProcess::NormalExit ? exited(child.exitCode())
                                                      : killedBy(child.exitCode());
}

// The history files of the demo account, which the child logs in as.
QString downloadList(qint64 account) {
    return downloadHistoryFilePath(account);
}
QString uploadList(qint64 account) {
    return uploadHistoryFilePath(account);
}

} // namespace

// ---------------------------------------------------------------------------------------
// The child.

namespace child {

void say(const QByteArray& line) {
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

// A disk whose free-space query takes 300 ms: a history save is still on its way for
// that long after it was asked for. A stuck one answers after a minute.
class SlowDisk : public TransferEnvironment {
public:
    explicit SlowDisk(bool stuck) : replaced(install(this)), stuck(stuck) {}
    ~SlowDisk() override { install(replaced); }
    bool diskSpace(const QString& folder, qint64& total, qint64& freeForCaller) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(stuck ? 60000 : 300));
        return TransferEnvironment::diskSpace(folder, total, freeForCaller);
    }

private:
    TransferEnvironment* replaced;
    bool stuck;
};

// What is on disk at a moment of the end (the settings and both transfer lists), and
// whether a window is still on screen.
struct OnDisk {
    QString mode;
    qint64 account = 0;
    QByteArray now() const {
        const bool settings = settingsKept(mode);
        const bool lists = fileHolds(downloadList(account), kDownloadName) &&
                           fileHolds(uploadList(account), kUploadName);
        bool shown = false;
        for (const QWidget* window : QApplication::topLevelWidgets())
            shown = shown || window->isVisible();
        return QByteArray(" settings=") + (settings ? "yes" : "no") +
               " lists=" + (lists ? "yes" : "no") + " windows=" + (shown ? "shown" : "hidden");
    }
};

// Starts nothing and powers nothing off; says what it was asked for, and for a start what
// the disk held then.
class StartRecorder : public platform::SystemActions {
public:
    explicit StartRecorder(const OnDisk& disk) : disk(disk) { platform::setSystemActions(this); }
    ~StartRecorder() override { platform::setSystemActions(nullptr); }
    bool requestPowerOff() override {
        say("powered off");
        return false;
    }
    bool startDetached(const QString& program, const QStringList&, const QString&) override {
        say("started " + program.toUtf8() + disk.now());
        return true;
    }
    platform::ProcessResult runAndWait(const QString&, const QStringList&, int,
                                       const QString&) override {
        return {};
    }

private:
    const OnDisk& disk;
};

// The self-update's end of the program.
class EndingUpdate : public UpdateHelper {
public:
    EndingUpdate() : UpdateHelper(nullptr) {}
    void endProgram() { quitProgram(0); }
};

brisko::file* record(const std::string& name, const std::string& code, std::uint64_t size) {
    auto* made = new brisko::file;
    made->set_name(name);
    made->set_linkcode(code);
    made->set_url(MainWindowSession::webSite().toStdString() + "/file/" + code);
    made->set_size(std::to_string(size));
    return made;
}

// Opens what `box` names over the window the way its command does, from the event loop,
// and says "open <class>" once it shows: the box runs its own loop until something ends it.
void openBox(MainForm& window, const QString& box) {
    auto* watch = new QTimer(&window);
    QObject::connect(watch, &QTimer::timeout, [watch] {
        QWidget* open = QApplication::activeModalWidget();
        if (!open || !open->isVisible())
            return;
        watch->stop();
        say(QByteArray("open ") + open->metaObject()->className());
    });
    watch->start(10);
    QTimer::singleShot(0, &window, [&window, box] {
        if (box == QLatin1String("quit")) {
            window.on_actionQuit_triggered();
        } else if (box == QLatin1String("logout")) {
            window.on_actionLogout_triggered();
        } else if (box == QLatin1String("links")) {
            window.downloadFiles({MainWindowSession::webSite() + QStringLiteral("/file/") +
                                  QLatin1String(devservice::demo::kBigFileCode)});
        } else if (box == QLatin1String("error")) {
            UserPrompt::current()->critical(&window, QStringLiteral("Lỗi (11)"),
                                            QStringLiteral("Lỗi kết nối mạng !"), QMessageBox::Ok,
                                            QMessageBox::NoButton);
        } else if (box == QLatin1String("options")) {
            window.on_actionTool_triggered();
        } else if (box == QLatin1String("restart-error")) {
            DownloadTabProbe::restartQuestion(*MainFormProbe::formDownload(window));
        } else if (box == QLatin1String("countdown")) {
            // The download queue has nothing running: it ran empty.
            SettingsStore().setValue(SettingsKeys::DownloadAutoShutdown, QStringLiteral("true"));
            window.signal_Shutdown();
        }
    });
}

// Runs `act` once the login dialog that follows a logout shows.
void whenLoginShows(MainForm& window, std::function<void()> act) {
    auto* poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, [&window, poll, act] {
        if (!MainFormProbe::loginForm(window)->isVisible())
            return;
        poll->stop();
        act();
    });
    poll->start(10);
}

// Says "queued <name>" when a download of the tab is queued.
void tellQueued(FormDownload& downloads) {
    TableDownloadModel* model = DownloadTabProbe::model(downloads);
    QObject::connect(model, &QAbstractItemModel::dataChanged, [model] {
        for (const DownloadFile* job : model->getJobs()) {
            if (job->getState() == DownloadFile::StateWaiting)
                say("queued " + job->getName().toUtf8());
        }
    });
}

// The signal a mode ends with, or the one it raises first ("second-signal-2").
int signalOf(const QString& mode) {
    return mode.section(QLatin1Char('-'), -1).toInt();
}

int run(int argc, char** argv, const QString& mode) {
    SessionEnd::beforeApplication();
    QApplication app(argc, argv);
    const QString program = qEnvironmentVariable("BRISKO_TEST_PROGRAM");
    platform::setProgramFilePathOverride(program);
    startup::installCaBundle(platform::programFolder() + QStringLiteral("/ca.crt"));
    const bool stuckEnd = mode.startsWith(QLatin1String("second-signal")) ||
                          mode.startsWith(QLatin1String("past-bound"));
    SlowDisk disk(stuckEnd);
    ShortWaits waits;
    SingleInstance instance(QString::fromLatin1(kInstanceId));
    if (instance.isRunning() || instance.lockFailed())
        return 3;
    OnDisk onDisk{mode, 0};
    programexit::setInstanceStopListening([&instance] {
        say("stopped listening");
        instance.stopListening();
    });
    programexit::setInstanceRelease([&instance, &onDisk] {
        say("released" + onDisk.now());
        instance.release();
    });
    UpdateHelper::setProgramEnd(&programexit::quit);
    StartRecorder starts(onDisk);
    // A box over the window is a real one, with its own loop, where a signal finds it.
    const bool box = mode.startsWith(QLatin1String("box-"));
    std::optional<ScriptedUserPrompt> prompt;
    if (!box)
        prompt.emplace();

    MainForm window;
    EndSignals endSignals(nullptr, mode.startsWith(QLatin1String("past-bound"))
                                       ? std::chrono::milliseconds(300)
                                       : EndSignals::kEndBound);
    QObject::connect(&endSignals, &EndSignals::received, &window, &MainForm::endBySignal);
    SessionEnd sessionEnd(&window);
    const auto user = MainWindowSession::logIn();
    if (!user)
        return 4;
    onDisk.account = user->getUserId().toLongLong();
    window.loginDone(*user);
    // The film tab checks its feeds (none chosen): a last check for every end to write.
    RssManagerProbe::tick(*MainFormProbe::rssManager(window));
    FormDownload* downloads = MainFormProbe::formDownload(window);
    FormUpload* uploads = MainFormProbe::formUpload(window);
    // The account's teardown: the transfers stop and hand their lists over.
    QObject::connect(downloads, &QObject::destroyed, [] { say("tabs gone"); });

    const QString files = platform::programFolder() + QStringLiteral("/files");
    QDir().mkpath(files);
    QFile local(files + QLatin1Char('/') + QLatin1String(kUploadName));
    if (!local.open(QIODevice::WriteOnly) || local.write("truoc khi tat") <= 0)
        return 5;
    local.close();
    MegaFile top;
    top.setName(QStringLiteral("/"));
    uploads->getUploadInforFromDlg(top, {local.fileName()}, QString(), QString(), false, false);

    // A download under way: only the end writes how far it got. The countdown opens when
    // the queue has nothing running; the download error's question would queue the idle
    // download.
    const bool transfer = mode.startsWith(QLatin1String("transfer")) ||
                          (box && mode != QLatin1String("box-countdown") &&
                           mode != QLatin1String("box-restart-error"));
    std::unique_ptr<brisko::file> queued(
        transfer ? record("tep-lon.mp4", devservice::demo::kBigFileCode, 5 * 1024 * 1024)
                 : record(kDownloadName, "KHONGCOMA", 4096));
    DownloadTabProbe::getDir(*downloads, {queued.get()}, QString(), files);
    if (!transfer)
        tellQueued(*downloads);

    // "...-hung-look": the download waits for another writer of its file, on a share that
    // stops answering once it waits: the watcher's look at the file stays in the kernel.
    const bool hungLook = mode.endsWith(QLatin1String("-hung-look"));
    std::optional<HungShares> share;
    std::optional<HeldFlock> otherWriter;
    if (hungLook) {
        share.emplace(QStringList{files});
        otherWriter.emplace(files + QLatin1Char('/') + QLatin1String(kDownloadName));
        if (!otherWriter->held())
            return 6;
        const QList<DownloadFile*> jobs = DownloadTabProbe::model(*downloads)->getJobs();
        // Its own file, which another writer holds: it waits for it.
        for (DownloadFile* job : jobs)
            job->setOwnFile(DownloadFile::OwnFile::Written);
        QMetaObject::invokeMethod(downloads, "on_btnStartAll_clicked");
        const bool looking =
            jobs.size() == 1 &&
            QTest::qWaitFor([&] { return jobs.first()->isParked() && !jobs.first()->isRunning(); },
                            kChildStepMs);
        if (looking)
            share->hang();
        if (!looking || !QTest::qWaitFor([&] { return share->looksHung() > 0; }, kChildStepMs))
            return 7;
    }

    // The parent says when: it may take the settings' lock first.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        input.setEnabled(false);
        SettingsStore().setValue(QString::fromLatin1(kMarkerKey), mode);
        // "...-held": the same, while the test holds the settings' folder.
        if (mode.startsWith(QLatin1String("window-quit"))) {
            prompt->answer(QMessageBox::Ok);
            window.on_actionQuit_triggered();
        } else if (stuckEnd) {
            std::raise(signalOf(mode));
        } else if (mode.startsWith(QLatin1String("restart-after-error"))) {
            prompt->answer(QMessageBox::Yes);
            DownloadTabProbe::restartQuestion(*downloads);
        } else if (mode.startsWith(QLatin1String("login-")) ||
                   mode == QLatin1String("update-end")) {
            // The login dialog runs inside the logout.
            whenLoginShows(window, [mode, &window] {
                if (mode.startsWith(QLatin1String("login-quit")))
                    MainFormProbe::loginForm(window)->reject(); // Escape
                else if (mode == QLatin1String("login-restart"))
                    programexit::restart(); // what the options of the login dialog end with
                else if (mode == QLatin1String("login-signal"))
                    std::raise(SIGTERM);
                else
                    EndingUpdate().endProgram();
            });
            window.logout(QString());
        } else if (box) {
            openBox(window, mode.mid(4));
        }
    });
    if (transfer) {
        SettingsStore settings;
        settings.setValue(SettingsKeys::UseDownloadLimit, QStringLiteral("true"));
        settings.setValue(SettingsKeys::DownloadLimit, QStringLiteral("32"));
        QMetaObject::invokeMethod(downloads, "on_btnStartAll_clicked");
        // Ready once bytes have arrived: the list on disk knows nothing of them yet.
        auto* poll = new QTimer(&window);
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            const QList<DownloadFile*> jobs = DownloadTabProbe::model(*downloads)->getJobs();
            if (jobs.isEmpty() || jobs.first()->progress() <= 0)
                return;
            poll->stop();
            SettingsStore().setValue(QString::fromLatin1(kMarkerKey), mode);
            say("transferring");
        });
        poll->start(20);
    } else {
        say("ready");
    }
    // As main: every end goes through the program's end, which does not return.
    programexit::end(app.exec());
}

// A program whose main returns right after a window handed a list, or the settings, over
// to their writers: what they write is on disk when the process has ended.
int mainReturns(int argc, char** argv, const QString& mode) {
    SlowDisk disk(false); // outlives the application object
    QApplication app(argc, argv);
    if (mode == QLatin1String("main-returns-list")) {
        const QString path = qEnvironmentVariable(kListVariable);
        BackgroundSaver saver(
            [path] {
                return BackgroundSaver::Task(
                    [path] { return int(historyfile::write(path, kHandedOverList)); });
            },
            nullptr);
        saver.handOver();
    } else if (mode == QLatin1String("main-returns-hung-look")) {
        // A watcher's look into a share that never answers again.
        const QString folder = QDir::tempPath() + QStringLiteral("/mạng");
        const QString path = folder + QStringLiteral("/a.bin");
        QDir().mkpath(folder);
        static HeldFlock otherWriter(path);
        auto* share = new HungShares({folder}); // never freed: the look never comes back
        share->hang();
        DownloadFile job(QStringLiteral("a.bin"), path, QStringLiteral("code"), QString(),
                         QStringLiteral("1"), QStringLiteral("false"), MainWindowSession::webSite(),
                         QString(), 4096);
        WriterWatch watch;
        watch.watch(&job, path);
        if (!otherWriter.held() ||
            !QTest::qWaitFor([share] { return share->looksHung() > 0; }, kChildStepMs))
            return 6;
        say("handed over");
        return 0;
    } else {
        SettingsStore().setValue(QString::fromLatin1(kMarkerKey), mode);
    }
    say("handed over");
    return 0;
}

} // namespace child

// ---------------------------------------------------------------------------------------
// The tests.

// Hidden windows' runs hold a teardown a moment only.
class ShortHold : public TimeSource {
public:
    std::chrono::milliseconds duration(Wait kind, std::chrono::milliseconds designed) override {
        return kind == Wait::HiddenWindowHold ? std::chrono::milliseconds(300) : designed;
    }
};

class TestProgramEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyEndKeepsWhatItHandedOver_data();
    void everyEndKeepsWhatItHandedOver();
    void signalsEndThroughTheProgramsEnd_data();
    void signalsEndThroughTheProgramsEnd();
    void signalsTogetherAreOneEnd_data();
    void signalsTogetherAreOneEnd();
    void secondSignalEndsAtOnce_data();
    void secondSignalEndsAtOnce();
    void displayGoesAway();
    void sessionManagerQuits();
    void signalWithABoxOpen_data();
    void signalWithABoxOpen();
    void mainReturnsAfterTheWrites_data();
    void mainReturnsAfterTheWrites();
    void teardownGoesOnPastAHiddenDialogKeptAlive();
    void aLookTheKernelHoldsEndsAsUsual_data();
    void aLookTheKernelHoldsEndsAsUsual();

private:
    // Starts the child in `mode`, reading its lines into `lines`; `extra` is added to its
    // environment. Its errors go to the test's, or are kept apart to be read.
    bool startChild(QProcess& child, const QString& mode, QList<QByteArray>& lines,
                    const QProcessEnvironment& extra = {}, bool keepErrors = false);
    // The virtual X server, or nothing.
    static QString xvfb() { return QStandardPaths::findExecutable(QStringLiteral("Xvfb")); }
    // A child transferring on a virtual display of its own.
    bool startOnDisplay(QProcess& display, QProcess& child, const QString& mode,
                        QList<QByteArray>& lines, QProcessEnvironment extra = {});
    static bool waitForLine(QProcess& child, QList<QByteArray>& lines, const QByteArray& start);
    qint64 account() { return session.accountId().toLongLong(); }
    QString handedOverList() const { return session.programFolder() + QStringLiteral("/list.xml"); }
    int logouts() { return int(session.service().requests().forPath(kLogoutPath).size()); }
    // Whether the download list says how far the big file got; the list, for a message.
    bool listKeepsTheProgress(QString* saved);

    MainWindowSession session;
};

void TestProgramEnd::initTestCase() {
    QVERIFY(session.start());
    // The children hear these whatever the test runner ignores.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
}

bool TestProgramEnd::startChild(QProcess& child, const QString& mode, QList<QByteArray>& lines,
                                const QProcessEnvironment& extra, bool keepErrors) {
    // What the film tab stores is the child's end's to write.
    {
        SettingsStore settings;
        settings.remove(SettingsKeys::LastTimeAutoDownload);
        settings.remove(SettingsKeys::SourceFilm);
        if (!settings.sync())
            return false;
    }
    QFile::remove(downloadList(account()));
    QFile::remove(uploadList(account()));
    QDir(session.programFolder() + QStringLiteral("/files")).removeRecursively();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BRISKO_TEST_PROGRAM"),
                       session.programFolder() + QStringLiteral("/briskotool"));
    environment.insert(QString::fromLatin1(kListVariable), handedOverList());
    environment.insert(extra);
    child.setProcessEnvironment(childEnvironment(environment));
    child.setProcessChannelMode(keepErrors ? QProcess::SeparateChannels
                                           : QProcess::ForwardedErrorChannel);
    lines.clear();
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kChildArgument), mode});
    return child.waitForStarted(10000);
}

bool TestProgramEnd::waitForLine(QProcess& child, QList<QByteArray>& lines,
                                 const QByteArray& start) {
    return waitUntilChild(child, [&] {
        while (child.canReadLine())
            lines << child.readLine().trimmed();
        return std::any_of(lines.cbegin(), lines.cend(),
                           [&](const QByteArray& line) { return line.startsWith(start); });
    });
}

void TestProgramEnd::everyEndKeepsWhatItHandedOver_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("end");
    // The test holds the settings' folder lock until the lock of the program is let go, as
    // a peer stopped in the middle of a save does.
    QTest::addColumn<bool>("holdSettings");
    QTest::addColumn<bool>("restarts");
    // The user's quits end with 0: nothing went wrong.
    QTest::newRow("logout, then Escape in the login dialog")
        << "login-quit" << exited(0) << false << false;
    QTest::newRow("logout, then a restart from the login dialog")
        << "login-restart" << exited(0) << false << true;
    QTest::newRow("logout, then the self-update ends the program")
        << "update-end" << exited(0) << false << false;
    QTest::newRow("logout, then SIGTERM at the login dialog")
        << "login-signal" << killedBy(SIGTERM) << false << false;
    QTest::newRow("the window's quit") << "window-quit" << exited(0) << false << false;
    QTest::newRow("the window's quit, a peer holding the settings' folder")
        << "window-quit-held" << exited(0) << true << false;
    QTest::newRow("a restart after a download error")
        << "restart-after-error" << exited(0) << false << true;
    QTest::newRow("a restart, a peer holding the settings' folder")
        << "restart-after-error-held" << exited(0) << true << true;
}

void TestProgramEnd::everyEndKeepsWhatItHandedOver() {
    QFETCH(QString, mode);
    QFETCH(QString, end);
    QFETCH(bool, holdSettings);
    QFETCH(bool, restarts);
    QProcess child;
    QList<QByteArray> lines;
    QVERIFY(startChild(child, mode, lines));
    QVERIFY(waitForLine(child, lines, "ready"));

    const QString settingsFile = SettingsStore().fileName();
    const int folderLock = holdSettings ? holdSettingsFolder() : -1;
    QVERIFY(!holdSettings || folderLock >= 0);
    child.write("go\n");
    const bool released = waitForLine(child, lines, "released");
    if (folderLock >= 0)
        ::close(folderLock);
    QVERIFY2(released, lines.join('|').constData());
    QVERIFY(child.waitForFinished(60000));
    while (child.canReadLine())
        lines << child.readLine().trimmed();

    QCOMPARE(endOf(child), end);
    int stoppedAt = -1;
    int releasedAt = -1;
    int startedAt = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i] == "stopped listening" && stoppedAt < 0)
            stoppedAt = i;
        if (lines[i].startsWith("released") && releasedAt < 0)
            releasedAt = i;
        if (lines[i].startsWith("started"))
            startedAt = i;
    }
    // No longer listening before anything else; the lock let go only once a new copy finds
    // everything on disk, with nothing left on screen meanwhile.
    QVERIFY2(stoppedAt >= 0 && stoppedAt < releasedAt, lines.join('|').constData());
    // An end from the window stops listening as it begins, not once the tabs have stopped
    // their transfers (a logout first lets the tabs go before any end).
    if (!mode.startsWith(QLatin1String("login-")) && mode != QLatin1String("update-end"))
        QVERIFY2(stoppedAt < lines.indexOf("tabs gone"), lines.join('|').constData());
    QCOMPARE(lines[releasedAt], QByteArray("released settings=yes lists=yes windows=hidden"));
    if (restarts) {
        // The new copy finds everything on disk, and the lock free.
        QVERIFY2(startedAt > releasedAt, lines.join('|').constData());
        const QByteArray program =
            (session.programFolder() + QStringLiteral("/briskotool")).toUtf8();
        QCOMPARE(lines[startedAt], "started " + program + " settings=yes lists=yes windows=hidden");
    } else {
        QCOMPARE(startedAt, -1);
    }
    // Whatever ended the program: both lists and the settings are on disk.
    QVERIFY(fileHolds(downloadList(account()), kDownloadName));
    QVERIFY(fileHolds(uploadList(account()), kUploadName));
    QVERIFY(settingsKept(mode));
}

void TestProgramEnd::signalsEndThroughTheProgramsEnd_data() {
    QTest::addColumn<int>("number");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// A signal during a download ends the program as its quit does: the download stops, the
// list keeps how far it got, the settings changed last are written. Then the signal ends
// it, as if it had not been caught, so that a shell loop around it stops on Ctrl+C.
void TestProgramEnd::signalsEndThroughTheProgramsEnd() {
    QFETCH(int, number);
    QProcess child;
    QList<QByteArray> lines;
    const QString mode = QStringLiteral("transfer-%1").arg(number);
    QVERIFY(startChild(child, mode, lines));
    QVERIFY2(waitForLine(child, lines, "transferring"), lines.join('|').constData());
    QVERIFY(signalChild(child, number));
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(endOf(child), killedBy(number));
    while (child.canReadLine())
        lines << child.readLine().trimmed();
    QVERIFY2(tornDownBeforeTheEnd(lines), lines.join('|').constData());

    QString saved;
    QVERIFY2(listKeepsTheProgress(&saved), qPrintable(saved));
    QVERIFY(settingsKept(mode));
}

bool TestProgramEnd::listKeepsTheProgress(QString* saved) {
    QFile list(downloadList(account()));
    if (!list.open(QIODevice::ReadOnly))
        return false;
    *saved = QString::fromUtf8(list.readAll());
    const QRegularExpressionMatch progress =
        QRegularExpression(QStringLiteral(" progress=\"([^\"]+)\"[^>]*>tep-lon.mp4<"))
            .match(*saved);
    return progress.hasMatch() && progress.captured(1).toDouble() > 0;
}

void TestProgramEnd::signalWithABoxOpen_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QByteArray>("shown"); // the class of what is open at the signal
    QTest::newRow("the quit question") << "quit" << QByteArray("QMessageBox");
    // Asked by commands that act once answered: nothing may answer them yes.
    QTest::newRow("the logout question") << "logout" << QByteArray("QMessageBox");
    QTest::newRow("the power-off countdown") << "countdown" << QByteArray("DialogTurnOff");
    QTest::newRow("the add-links dialog") << "links" << QByteArray("DialogDownload");
    QTest::newRow("an error box") << "error" << QByteArray("QMessageBox");
    // Its "No" would queue every download.
    QTest::newRow("the download error's question") << "restart-error" << QByteArray("QMessageBox");
    QTest::newRow("the options") << "options" << QByteArray("DialogOption");
}

// A signal while a box or dialog is open over the window (a desktop logout with a question
// on screen) ends the program as it does with none open: the box closes as if cancelled, so
// its command goes no further, the transfers stop, both lists and the settings are written,
// and the signal ends it.
void TestProgramEnd::signalWithABoxOpen() {
    QFETCH(QString, box);
    QFETCH(QByteArray, shown);
    QProcess child;
    QList<QByteArray> lines;
    const QString mode = QStringLiteral("box-") + box;
    QVERIFY(startChild(child, mode, lines));
    const bool transfer =
        box != QLatin1String("countdown") && box != QLatin1String("restart-error");
    QVERIFY2(waitForLine(child, lines, transfer ? "transferring" : "ready"),
             lines.join('|').constData());
    const int logoutsBefore = logouts();
    child.write("go\n");
    QVERIFY2(waitForLine(child, lines, "open "), lines.join('|').constData());
    QVERIFY2(lines.contains("open " + shown), lines.join('|').constData());
    QVERIFY(signalChild(child, SIGTERM));
    QVERIFY(child.waitForFinished(60000));
    while (child.canReadLine())
        lines << child.readLine().trimmed();

    QCOMPARE(endOf(child), killedBy(SIGTERM));
    QVERIFY2(tornDownBeforeTheEnd(lines), lines.join('|').constData());
    QVERIFY2(!lines.contains("powered off"), lines.join('|').constData());
    for (const QByteArray& line : lines)
        QVERIFY2(!line.startsWith("queued"), lines.join('|').constData());
    QCOMPARE(logouts(), logoutsBefore);
    if (transfer) {
        QString saved;
        QVERIFY2(listKeepsTheProgress(&saved), qPrintable(saved));
    } else {
        QVERIFY(fileHolds(downloadList(account()), kDownloadName));
    }
    QVERIFY(fileHolds(uploadList(account()), kUploadName));
    QVERIFY(settingsKept(mode));
}

void TestProgramEnd::secondSignalEndsAtOnce_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("mode");
    QTest::newRow("Ctrl+C again") << int(SIGINT) << int(SIGINT) << "second-signal-2";
    // The end's bound is 300 ms here.
    QTest::newRow("past the end's bound") << int(SIGTERM) << int(SIGHUP) << "past-bound-15";
}

// A second Ctrl+C while the program ends (here the transfer lists it waits for are held up
// by a stuck disk), or any signal once the end has run past its bound, ends it at once, by
// that signal: what it had written is whole.
void TestProgramEnd::secondSignalEndsAtOnce() {
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, mode);
    QProcess child;
    QList<QByteArray> lines;
    QVERIFY(startChild(child, mode, lines));
    QVERIFY(waitForLine(child, lines, "ready"));
    const QString settingsFile = SettingsStore().fileName();
    // The child changes a setting and raises the first signal: its end waits for the lists.
    child.write("go\n");
    const bool ending = waitForLine(child, lines, "stopped listening");
    // A start meanwhile finds a copy that has said it ends (its end is held up by the disk
    // for a minute), the one kind a start waits for.
    bool saidItEnds = false;
    for (QDeadlineTimer deadline(5000); ending && !saidItEnds && !deadline.hasExpired();) {
        const SingleInstance later(QString::fromLatin1(kInstanceId));
        saidItEnds = later.isRunning() && later.runningCopyEnds();
        if (!saidItEnds)
            QTest::qWait(20);
    }
    if (ending && first != second)
        QTest::qWait(600); // past the bound, which only the clock measures
    // Only while it runs: a pid of 0 would signal the test's whole process group.
    if (ending && child.state() == QProcess::Running && child.processId() > 0)
        QCOMPARE(::kill(pid_t(child.processId()), second), 0);
    const bool finished = child.waitForFinished(30000);
    QVERIFY2(ending, lines.join('|').constData());
    QVERIFY(saidItEnds);
    // The stuck disk holds a sound end for a minute.
    QVERIFY(finished);
    QCOMPARE(endOf(child), killedBy(second));
    QFile settings(settingsFile);
    if (settings.open(QIODevice::ReadOnly))
        QVERIFY(!settingsformat::parse(settings.readAll()).damaged);
}

void TestProgramEnd::signalsTogetherAreOneEnd_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("apartMs");
    // A service manager stopping a login session: the stop signal, then a hang-up.
    QTest::newRow("SIGTERM and SIGHUP at once") << int(SIGTERM) << int(SIGHUP) << 0;
    QTest::newRow("SIGTERM, SIGHUP 50 ms later") << int(SIGTERM) << int(SIGHUP) << 50;
    QTest::newRow("SIGHUP and SIGTERM at once") << int(SIGHUP) << int(SIGTERM) << 0;
    QTest::newRow("SIGHUP, SIGTERM 50 ms later") << int(SIGHUP) << int(SIGTERM) << 50;
    QTest::newRow("SIGTERM, then Ctrl+C") << int(SIGTERM) << int(SIGINT) << 50;
}

// Signals that come while the end runs are part of it: the download stops, the list keeps
// how far it got, the settings are written, and the first signal handled ends the program.
void TestProgramEnd::signalsTogetherAreOneEnd() {
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, apartMs);
    QProcess child;
    QList<QByteArray> lines;
    const QString mode = QStringLiteral("transfer-together-%1-%2").arg(first).arg(second);
    QVERIFY(startChild(child, mode, lines));
    QVERIFY2(waitForLine(child, lines, "transferring"), lines.join('|').constData());
    const pid_t pid = pid_t(child.processId());
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid, first), 0);
    if (apartMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(apartMs));
    QCOMPARE(::kill(pid, second), 0);
    QVERIFY(child.waitForFinished(60000));
    // Whichever was handled first, which a busy machine decides even 50 ms apart: both
    // may be pending when the program next runs.
    if (endOf(child) != killedBy(second))
        QCOMPARE(endOf(child), killedBy(first));
    while (child.canReadLine())
        lines << child.readLine().trimmed();
    QVERIFY2(tornDownBeforeTheEnd(lines), lines.join('|').constData());
    QString saved;
    QVERIFY2(listKeepsTheProgress(&saved), qPrintable(saved));
    QVERIFY(fileHolds(uploadList(account()), kUploadName));
    QVERIFY(settingsKept(mode));
}

bool TestProgramEnd::startOnDisplay(QProcess& display, QProcess& child, const QString& mode,
                                    QList<QByteArray>& lines, QProcessEnvironment extra) {
    // The server picks a free display and says which on its standard output.
    display.start(xvfb(),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("1280x800x24")});
    if (!display.waitForStarted(10000) || !display.waitForReadyRead(20000)) {
        qWarning("Xvfb did not start");
        return false;
    }
    const QByteArray number = display.readAllStandardOutput().trimmed();
    extra.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(number));
    extra.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (!startChild(child, mode, lines, extra, true))
        return false;
    if (waitForLine(child, lines, "transferring"))
        return true;
    qWarning("%s", lines.join('|').constData());
    return false;
}

// The X server goes away under the program (a logout that ends the display first, an X
// crash): the toolkit ends the process with exit(). The program's end runs all the same
// before any static goes, without the display: the download stops, the list keeps how far
// it got, the settings are written, no thread of ours is left, and the status says the
// program was ended from outside.
void TestProgramEnd::displayGoesAway() {
    if (xvfb().isEmpty())
        QSKIP("Xvfb is not installed (scripts/install-deps installs it)");
    QProcess display;
    QProcess child;
    QList<QByteArray> lines;
    const QString mode = QStringLiteral("transfer-display");
    const bool started = startOnDisplay(display, child, mode, lines);
    if (!started) {
        child.kill();
        child.waitForFinished();
        display.kill();
        display.waitForFinished();
        QVERIFY(started);
        return;
    }
    display.kill();
    QVERIFY(display.waitForFinished(10000));
    QVERIFY(child.waitForFinished(60000));
    const QByteArray errors = child.readAllStandardError();
    while (child.canReadLine())
        lines << child.readLine().trimmed();
    QString saved;
    QVERIFY2(listKeepsTheProgress(&saved), qPrintable(saved + errors));
    QVERIFY(fileHolds(uploadList(account()), kUploadName));
    QVERIFY(settingsKept(mode));
    QCOMPARE(endOf(child), exited(programexit::kForeignExitStatus));
    QVERIFY2(errors.contains(kForeignEnd), errors.constData());
    QVERIFY2(!errors.contains(kThreadLeft), errors.constData());
}

// A desktop logout through the session manager: it asks the program to save (which may be
// all: another program can cancel the logout), then to quit. No question is asked (the
// child has no answer for one); the save is answered, and the quit is the program's end:
// transfers stopped, both lists and the settings written, status 0.
void TestProgramEnd::sessionManagerQuits() {
    if (xvfb().isEmpty())
        QSKIP("Xvfb is not installed (scripts/install-deps installs it)");
    QProcess manager;
    manager.start(QStringLiteral(SESSION_MANAGER_STANDIN), QStringList());
    QVERIFY(manager.waitForStarted(10000));
    QList<QByteArray> said;
    QVERIFY(waitForLine(manager, said, "SESSION_MANAGER="));
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("SESSION_MANAGER"),
                 QString::fromLatin1(said.first().mid(int(qstrlen("SESSION_MANAGER=")))));
    // No authentication: the stand-in takes any client of this machine.
    extra.insert(QStringLiteral("ICEAUTHORITY"),
                 session.programFolder() + QStringLiteral("/no-iceauthority"));
    QProcess display;
    QProcess child;
    QList<QByteArray> lines;
    const QString mode = QStringLiteral("transfer-session");
    const bool started = startOnDisplay(display, child, mode, lines, extra);
    const bool registered = started && waitForLine(manager, said, "registered");
    if (registered) {
        manager.write("shutdown\n");
        manager.waitForBytesWritten(10000);
    }
    const bool ended = registered && child.waitForFinished(60000);
    if (!ended)
        child.kill();
    child.waitForFinished();
    display.kill();
    display.waitForFinished();
    manager.kill();
    manager.waitForFinished();
    QVERIFY2(started, "the child did not start transferring");
    while (child.canReadLine())
        lines << child.readLine().trimmed();
    while (manager.canReadLine())
        said << manager.readLine().trimmed();
    const QByteArray errors = child.readAllStandardError();
    QVERIFY2(registered, said.join('|').constData());
    QVERIFY2(ended, (lines.join('|') + '\n' + said.join('|') + '\n' + errors).constData());
    QVERIFY2(said.contains("saved") && said.contains("die sent"), said.join('|').constData());
    QCOMPARE(endOf(child), exited(0));
    QVERIFY2(tornDownBeforeTheEnd(lines), lines.join('|').constData());
    QVERIFY2(!errors.contains(kThreadLeft), errors.constData());
    QString saved;
    QVERIFY2(listKeepsTheProgress(&saved), qPrintable(saved));
    QVERIFY(fileHolds(uploadList(account()), kUploadName));
    QVERIFY(settingsKept(mode));
}

void TestProgramEnd::mainReturnsAfterTheWrites_data() {
    QTest::addColumn<QString>("mode");
    // The list's free-space query takes 300 ms; the settings wait for the folder lock that
    // the test holds until the child has said its last line.
    QTest::newRow("a list handed over") << "main-returns-list";
    QTest::newRow("the settings") << "main-returns-settings";
}

// Nothing of ours runs on another thread once main has returned, when the statics it uses
// are destroyed: the end of main waits for the writers, whose files are then whole on disk.
void TestProgramEnd::mainReturnsAfterTheWrites() {
    QFETCH(QString, mode);
    const bool settings = mode == QLatin1String("main-returns-settings");
    const QString written = settings ? SettingsStore().fileName() : handedOverList();
    const QByteArray expected = settings ? marker(mode) : QByteArray(kHandedOverList);
    QFile::remove(handedOverList());
    const int folderLock = settings ? holdSettingsFolder() : -1;
    QVERIFY(!settings || folderLock >= 0);
    QProcess child;
    QList<QByteArray> lines;
    QVERIFY(startChild(child, mode, lines));
    const bool handed = waitForLine(child, lines, "handed over");
    if (folderLock >= 0) {
        // Time for a main that does not wait to end the process with the write undone.
        QTest::qWait(300);
        ::close(folderLock);
    }
    QVERIFY2(handed, lines.join('|').constData());
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(endOf(child), exited(0));
    QVERIFY(fileHolds(written, expected));
}

void TestProgramEnd::aLookTheKernelHoldsEndsAsUsual_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("logout, then Escape in the login dialog") << "login-quit-hung-look";
    QTest::newRow("main returns") << "main-returns-hung-look";
}

// A download waits for another writer of its file on a share that stopped answering, and the
// look at its file stays in the kernel. The logout and the quit that follows, or the end of
// main, end as they do without it: with status 0, the lists and settings written, and no word
// of a thread left running; the look is left to the end of the process.
void TestProgramEnd::aLookTheKernelHoldsEndsAsUsual() {
    QFETCH(QString, mode);
    const bool mainReturns = mode.startsWith(QLatin1String("main-returns"));
    QProcess child;
    QList<QByteArray> lines;
    QVERIFY(startChild(child, mode, lines, {}, true));
    QVERIFY2(waitForLine(child, lines, mainReturns ? "handed over" : "ready"),
             (lines.join('|') + '\n' + child.readAllStandardError()).constData());
    if (!mainReturns)
        child.write("go\n");
    QVERIFY(child.waitForFinished(kChildStepMs));
    while (child.canReadLine())
        lines << child.readLine().trimmed();
    const QByteArray errors = child.readAllStandardError();
    QCOMPARE(endOf(child), exited(0));
    QVERIFY2(!errors.contains(kThreadLeft), errors.constData());
    if (mainReturns)
        return;
    QVERIFY2(lines.contains("released settings=yes lists=yes windows=hidden"),
             lines.join('|').constData());
    QVERIFY(fileHolds(downloadList(account()), kDownloadName));
    QVERIFY(fileHolds(uploadList(account()), kUploadName));
    QVERIFY(settingsKept(mode));
}

// A dialog shown once and kept alive, hidden, looks like one still inside its run to a
// teardown asked from a deeper loop: the teardown goes on after a while, and says which.
void TestProgramEnd::teardownGoesOnPastAHiddenDialogKeptAlive() {
    ShortHold hold;
    TimeSource::install(&hold);
    programexit::setHandler([](int) {});
    auto window = loggedInWindow(session);
    QVERIFY(window);
    QPointer<FormDownload> tab = MainFormProbe::formDownload(*window);
    QDialog kept;
    kept.setObjectName(QStringLiteral("kept"));
    kept.show();
    kept.hide();

    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("past hidden windows .*QDialog")));
    QEventLoop loop;
    QTimer::singleShot(0, window.get(), [&] { window->endBySignal(SIGTERM); });
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!tab)
            loop.quit();
    });
    poll.start(10);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    TimeSource::install(nullptr);
    programexit::setHandler({});
    QVERIFY(!tab);
    QVERIFY(!currentUser);
}

int main(int argc, char** argv) {
    if (argc > 2 && qstrcmp(argv[1], kChildArgument) == 0) {
        const QString mode = QString::fromLocal8Bit(argv[2]);
        if (mode.startsWith(QLatin1String("main-returns")))
            return child::mainReturns(argc, argv, mode);
        return child::run(argc, argv, mode);
    }
    QApplication app(argc, argv);
    TestProgramEnd test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_programend.moc"
