// Start-up: the start-up message, the hand-over between two real copies of briskotool,
// the proxy and translation set-up, and what the main window keeps before the login.
#include "app/startup.h"
#include "core/ruridudi.h"
#include "mainwindow/loginform.h"
#include "mainwindow/mainform.h"
#include "platform/hostconfig.h"
#include "platform/settingskeys.h"
#include "platform/settingsstore.h"
#include "platform/singleinstance.h"
#include "platform/userfolders.h"
#include "tests/support/btrfsmount.h"
#include "tests/support/childenvironment.h"
#include "tests/support/devservicefixture.h"
#include "tests/support/environmentvalue.h"
#include "tests/support/notafile.h"
#include "tests/support/scripteduserprompt.h"
#include "tools/devservice/demoaccount.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <future>
#include <memory>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

// The lock of briskotool's running copy, in its data folder.
QString programLock() {
    return QProcessEnvironment::systemEnvironment().value(QStringLiteral("XDG_DATA_HOME")) +
           QStringLiteral("/Brisko/Brisko Tool/briskotool.lock");
}

// The running copy's lock, cleared of what an earlier case left there.
QString clearedLock() {
    const QString lock = programLock();
    QFile::remove(lock);
    QDir(lock).removeRecursively();
    QDir().mkpath(QFileInfo(lock).absolutePath());
    return lock;
}

// The data folder, where in-process copies keep their locks: made here, so that a test
// function run alone finds it as one run after others does.
QString dataFolder() {
    const QString folder = platform::userDataFolder();
    QDir().mkpath(folder);
    return folder;
}

// Whether some open file holds the lock (flock) of the file at `path`.
bool isHeld(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const bool held = ::flock(file.handle(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    return held;
}

// briskotool in `folder`, a folder of its own: a portable copy keeps its transfer lists,
// and so a lock, beside the program.
QString programIn(const QString& folder) {
    const QString binary = folder + QStringLiteral("/briskotool");
    if (::link(BRISKOTOOL_PATH, QFile::encodeName(binary).constData()) != 0)
        QFile::copy(QStringLiteral(BRISKOTOOL_PATH), binary);
    return binary;
}

// Reads a child's standard error until it has said `line`, or ended, or a minute passed.
QByteArray errorsUntil(QProcess& child, const QByteArray& line) {
    QByteArray errors = child.readAllStandardError();
    QDeadlineTimer deadline(60000);
    while (!errors.contains(line) && child.state() == QProcess::Running && !deadline.hasExpired()) {
        child.waitForReadyRead(500);
        errors += child.readAllStandardError();
    }
    return errors;
}

// Every match of a pattern in a text, sorted, so that word order may change.
QStringList matches(const QRegularExpression& pattern, const QString& text) {
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    return found;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void startupMessage_data();
    void startupMessage();
    void handOverToNobodyGoesOnAtOnce();
    void handOverRetriesWithinItsBudget();
    void handOverWaitsForACopyThatEnds_data();
    void handOverWaitsForACopyThatEnds();
    void laterCopyHandsItsMessageOver_data();
    void laterCopyHandsItsMessageOver();
    void runningCopyEndsThroughItsEndOnSigterm();
    void abandonedLockIsTakenOverByTheNextStart_data();
    void abandonedLockIsTakenOverByTheNextStart();
    void handOverTakesOverFromACopyThatEnds();
    void silentRunningCopyIsTold_data();
    void silentRunningCopyIsTold();
    void aStartDuringAnEndWaitsAndRuns();
    void aWaitingStartWaitsUntilTheUserStops();
    void startsThatShareTheirFilesAreOneCopy_data();
    void startsThatShareTheirFilesAreOneCopy();
    void anotherUsersCopyIsToldAndLeftAlone_data();
    void anotherUsersCopyIsToldAndLeftAlone();
    void folderAtTheLockIsTold();
    void lockFailureSaysWhatFitsItsReason_data();
    void lockFailureSaysWhatFitsItsReason();
    void commandsInBoxesAreQuotedForTheShell_data();
    void commandsInBoxesAreQuotedForTheShell();
    void proxyChoice_data();
    void proxyChoice();
    void translation_data();
    void translation();
    void everyTextIsTranslated_data();
    void everyTextIsTranslated();
    void messagesBeforeLoginAreKept();
    void loginHandsTheKeptLinksOver();

private:
    // Starts briskotool as the running copy, which says "ready" once it listens, where it
    // shows its login window; what it prints goes to `output`.
    bool startRunningCopy(QProcess& copy, QByteArray& output);

    DevServiceFixture fixture;
    QTemporaryDir workFolder;
    QTemporaryDir programFolder;
    QString program; // the copies' program
    QProcess first;
    QByteArray firstOutput;
};

void TestStartup::initTestCase() {
    // The copies started here talk to the stand-in only, never to the real hosts.
    QVERIFY(fixture.start());
    QVERIFY(workFolder.isValid() && programFolder.isValid());
    program = programIn(programFolder.path());
    QVERIFY(QFileInfo(program).isExecutable());
}

void TestStartup::cleanupTestCase() {
    if (first.state() != QProcess::NotRunning) {
        first.terminate();
        first.waitForFinished(10000);
    }
}

void TestStartup::startupMessage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << QStringList() << "";
    QTest::newRow("links") << QStringList{"-d", "L1", "L2"} << "-d|L1|L2";
    QTest::newRow("only -d") << QStringList{"-d"} << "-d";
    QTest::newRow("-d not first: all paths")
        << QStringList{"phim.mkv", "-d"} << "/home/u/phim.mkv|/home/u/-d";
    QTest::newRow("-D is a path") << QStringList{"-D"} << "/home/u/-D";
    QTest::newRow("one folder up") << QStringList{"../x/phim.mkv"} << "/home/x/phim.mkv";
    QTest::newRow("absolute, cleaned") << QStringList{"/srv/./a/../b c.txt"} << "/srv/b c.txt";
    QTest::newRow("UTF-8 names") << QStringList{"Phim Việt.mkv", "ảnh"}
                                 << "/home/u/Phim Việt.mkv|/home/u/ảnh";
    QTest::newRow("links keep their text") << QStringList{"-d", "https://www.localhost/file/Ă|B"}
                                           << "-d|https://www.localhost/file/Ă|B";
}

void TestStartup::startupMessage() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QCOMPARE(startup::buildStartupMessage(arguments, QStringLiteral("/home/u")), message);
}

void TestStartup::handOverToNobodyGoesOnAtOnce() {
    SingleInstance only(QStringLiteral("alone"));
    const startup::HandOver result = startup::handOver(only, QStringLiteral("-d|L1"));
    QVERIFY(!result.otherCopyRuns);
    QCOMPARE(result.attempts, 0);
}

void TestStartup::handOverRetriesWithinItsBudget() {
    // A copy that holds the lock but doesn't listen (yet): the message can't go anywhere.
    QLockFile held(dataFolder() + QStringLiteral("/silent.lock"));
    QVERIFY(held.tryLock(0));

    SingleInstance later(QStringLiteral("silent"));
    // A pause is never shorter than asked, so a slow machine makes fewer attempts, never
    // more; the first attempt has most of the budget to end in.
    const startup::HandOver result = startup::handOver(later, QStringLiteral("x"), 3000, 150, 3000);
    QVERIFY(result.otherCopyRuns);
    QVERIFY(!result.delivered);
    QVERIFY2(result.attempts >= 2 && result.attempts <= 21,
             qPrintable(QString::number(result.attempts)));
}

void TestStartup::laterCopyHandsItsMessageOver_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("received");
    QTest::addColumn<bool>("otherSession"); // its own temporary and runtime folders
    QTest::newRow("links") << QStringList{"-d", "L1", "L2"} << "-d|L1|L2" << false;
    QTest::newRow("a Vietnamese link") << QStringList{"-d", "https://www.localhost/file/Phim Việt"}
                                       << "-d|https://www.localhost/file/Phim Việt" << false;
    QTest::newRow("a local file, made absolute")
        << QStringList{"Ảnh 1.jpg"} << "WORK/Ảnh 1.jpg" << false;
    QTest::newRow("nothing") << QStringList() << "" << false;
    // A terminal beside a desktop launcher, a login shell that sets its own.
    QTest::newRow("from another session") << QStringList{"-d", "L3"} << "-d|L3" << true;
}

void TestStartup::laterCopyHandsItsMessageOver() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, received);
    QFETCH(bool, otherSession);
    received.replace(QStringLiteral("WORK"), workFolder.path());

    // The first copy runs for every row.
    if (first.state() == QProcess::NotRunning)
        QVERIFY(startRunningCopy(first, firstOutput));
    firstOutput.clear();

    QProcess later;
    later.setWorkingDirectory(workFolder.path());
    QTemporaryDir session;
    if (otherSession) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), session.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), session.path());
        later.setProcessEnvironment(environment);
    }
    later.start(program, arguments);
    QVERIFY(later.waitForFinished(20000));
    QCOMPARE(later.exitStatus(), QProcess::NormalExit);
    QCOMPARE(later.exitCode(), 0);

    const QByteArray line = "message (gui thread): " + received.toUtf8() + "\n";
    QTRY_VERIFY_WITH_TIMEOUT(firstOutput.contains(line), 10000);
    QCOMPARE(first.state(), QProcess::Running);
}

bool TestStartup::startRunningCopy(QProcess& copy, QByteArray& output) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BRISKO_PRINT_MESSAGES"), QStringLiteral("1"));
    // It ends through its own end (runningCopyEndsThroughItsEndOnSigterm).
    copy.setProcessEnvironment(childEnvironment(environment));
    copy.setProcessChannelMode(QProcess::SeparateChannels);
    connect(&copy, &QProcess::readyReadStandardOutput, this,
            [&copy, &output] { output += copy.readAllStandardOutput(); });
    copy.start(program, QStringList());
    if (!copy.waitForStarted(10000))
        return false;
    QDeadlineTimer deadline(60000);
    while (!output.contains("ready\n") && copy.state() == QProcess::Running &&
           !deadline.hasExpired())
        QTest::qWait(20);
    return output.contains("ready\n");
}

// The running copy, at its login dialog, gets a SIGTERM (a logout of the desktop, a kill):
// it ends through its own end, letting go of its lock, and then by the signal, as if it
// had not caught it, so that whoever started it sees why it ended.
void TestStartup::runningCopyEndsThroughItsEndOnSigterm() {
    if (first.state() == QProcess::NotRunning)
        QVERIFY(startRunningCopy(first, firstOutput));
    first.terminate();
    QVERIFY(first.waitForFinished(30000));
    QCOMPARE(first.exitStatus(), QProcess::CrashExit);
    QCOMPARE(first.exitCode(), SIGTERM);
    QVERIFY(!isHeld(programLock()));
}

void TestStartup::abandonedLockIsTakenOverByTheNextStart_data() {
    QTest::addColumn<QString>("left");
    // A copy killed between making its lock and writing it, or whose lock never reached
    // the disk before a crash, left it empty.
    QTest::newRow("an empty lock") << "empty";
    QTest::newRow("a dead copy's lock") << "dead";
    QTest::newRow("an unreadable lock") << "unreadable";
    QTest::newRow("a folder in the lock's place") << "folder";
    // Nothing at our paths may make a start wait.
    QTest::newRow("a FIFO in the lock's place") << "fifo";
    QTest::newRow("a socket in the lock's place") << "socket";
    QTest::newRow("a symlink in the lock's place") << "symlink";
    QTest::newRow("a FIFO where starts once took turns") << "turn";
}

// What a copy that is gone left behind blocks no start: the next one takes the lock over
// and runs (it listens, and shows its login window), and the one after hands over to it.
void TestStartup::abandonedLockIsTakenOverByTheNextStart() {
    QFETCH(QString, left);
    const QString lock = clearedLock();
    const QString turn = lock + QStringLiteral(".turn");
    QFile::remove(turn);
    QTemporaryDir elsewhere;
    if (left == "turn") {
        QVERIFY(placeNotAFile(QStringLiteral("fifo"), turn));
    } else if (left != "empty" && left != "dead" && left != "unreadable") {
        QVERIFY(placeNotAFile(left, lock, elsewhere.filePath(QStringLiteral("target"))));
    } else {
        QFile file(lock);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (left == "dead")
            file.write("999999\nbriskotool\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        file.close();
        if (left == "unreadable")
            QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
    }

    QProcess running;
    QByteArray output;
    const bool ready = startRunningCopy(running, output);
    QVERIFY2(ready, qPrintable(QStringLiteral("ended with %1 before it ran: %2")
                                   .arg(running.exitCode())
                                   .arg(QString::fromUtf8(output))));
    QProcess later;
    later.start(program, {QStringLiteral("-d"), QStringLiteral("L1")});
    QVERIFY(later.waitForFinished(20000));
    QCOMPARE(later.exitStatus(), QProcess::NormalExit);
    QCOMPARE(later.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(output.contains("message (gui thread): -d|L1\n"), 10000);
    running.terminate();
    QVERIFY(running.waitForFinished(30000));
    QVERIFY(QFileInfo(lock).isFile() && !QFileInfo(lock).isSymLink());
    QFile::remove(turn);
}

// A later copy hands over while the running one ends: the call reaches it, but it lets go
// of its lock instead of answering. The later copy then is the running one.
void TestStartup::handOverTakesOverFromACopyThatEnds() {
    const QString folder = dataFolder();
    QLockFile held(folder + QStringLiteral("/ending.lock"));
    QVERIFY(held.tryLock(0));
    const QString socketPath = folder + QStringLiteral("/ending.socket");
    QLocalServer::removeServer(socketPath);
    std::promise<bool> listening;
    std::thread ending([&] {
        QLocalServer server;
        listening.set_value(server.listen(socketPath));
        if (!server.waitForNewConnection(30000))
            return;
        QLocalSocket* call = server.nextPendingConnection();
        server.close();
        held.unlock();
        call->abort();
    });
    QVERIFY(listening.get_future().get());
    SingleInstance later(QStringLiteral("ending"));
    QVERIFY(later.isRunning());
    // The call ends when the copy hangs up, long before the budget.
    const startup::HandOver result = startup::handOver(later, QStringLiteral("x"), 60000, 100);
    ending.join();
    QVERIFY(!result.delivered);
    QVERIFY(!result.otherCopyRuns);
    QCOMPARE(result.attempts, 1);
    QVERIFY(!later.isRunning());
    QVERIFY(SingleInstance(QStringLiteral("ending")).isRunning());
}

void TestStartup::handOverWaitsForACopyThatEnds_data() {
    QTest::addColumn<bool>("saysItEnds");
    QTest::newRow("a copy that said it ends") << true;
    // Not listening (yet, or any more: its sockets were removed) and not ending: nothing
    // says it ever lets go.
    QTest::newRow("a copy that listens nowhere") << false;
}

// A copy that ends has said so, stopped listening, and lets go of its lock only once its
// files are written, which may take longer than a hand-over's budget: a later start waits
// for it and runs, rather than telling of a copy that takes no message. A copy that said
// nothing is tried for the budget only, and no waiting window is shown for it.
void TestStartup::handOverWaitsForACopyThatEnds() {
    QFETCH(bool, saysItEnds);
    const QString id = QStringLiteral("writing-%1").arg(saysItEnds);
    // A copy that said it ends, or a holder of the lock that listens nowhere.
    std::unique_ptr<SingleInstance> ending;
    QLockFile silent(dataFolder() + QLatin1Char('/') + id + QStringLiteral(".lock"));
    if (saysItEnds) {
        ending = std::make_unique<SingleInstance>(id);
        QVERIFY(!ending->isRunning());
        ending->stopListening();
    } else {
        QVERIFY(silent.tryLock(0));
    }
    SingleInstance later(id);
    QVERIFY(later.isRunning());
    QCOMPARE(later.runningCopyEnds(), saysItEnds);
    // It ends once the start has waited past its budget.
    int pauses = 0;
    const startup::HandOver result =
        startup::handOver(later, QStringLiteral("x"), 200, 50, 600000, [&](int pauseMs) {
            QThread::msleep(static_cast<unsigned long>(pauseMs));
            if (++pauses == 10)
                ending.reset();
            return true;
        });
    QVERIFY(!result.delivered);
    if (saysItEnds) {
        QCOMPARE(pauses, 10);
        QVERIFY(!result.otherCopyRuns);
        QVERIFY(!later.isRunning());
    } else {
        QCOMPARE(pauses, 0);
        QVERIFY(result.otherCopyRuns);
    }
}

void TestStartup::silentRunningCopyIsTold_data() {
    QTest::addColumn<bool>("listens");
    // It hangs, or was stopped.
    QTest::newRow("a copy that listens but never answers") << true;
    // Its sockets were removed from under it (a cleaner of /tmp, a user tidying), or it could
    // listen nowhere; and it never said that it ends.
    QTest::newRow("a copy that listens nowhere") << false;
}

// A live copy that holds the lock but takes no message and has not said that it ends: a
// later start says why it cannot run, naming the lock, within the hand-over's budget,
// instead of waiting for it in the window of a copy that ends or ending without a word. A
// start that does not run writes nothing: not even a settings file it took for damaged.
void TestStartup::silentRunningCopyIsTold() {
    QFETCH(bool, listens);
    const QString lock = clearedLock();
    QLockFile held(lock);
    QVERIFY(held.tryLock(0));
    const QString socketPath =
        QFileInfo(lock).absolutePath() + QStringLiteral("/briskotool.socket");
    QLocalServer::removeServer(socketPath);
    QLocalServer hung; // the system takes the call, nobody answers
    QVERIFY(!listens || hung.listen(socketPath));
    // A settings file with a byte that is not UTF-8: a copy that ran would keep it aside
    // and write a sound one.
    const QString settingsFile = SettingsStore::userFileName();
    const QString settingsFolder = QFileInfo(settingsFile).absolutePath();
    QVERIFY(QDir().mkpath(settingsFolder));
    const QByteArray damaged = "[General]\nLanguage=brisko_vi.qm\nUpload_Dir=/t\xff\n";
    {
        QFile file(settingsFile);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(damaged), qint64(damaged.size()));
    }
    const QStringList before = QDir(settingsFolder).entryList(QDir::Files);

    QProcess later;
    later.start(program, {QStringLiteral("-d"), QStringLiteral("L1")});
    QVERIFY(later.waitForStarted(10000));
    const QByteArray told = "cannot run: a running copy holds the single-copy lock but takes no "
                            "message (lock file " +
                            QFile::encodeName(lock);
    const QByteArray errors = errorsUntil(later, told);
    // Its box waits for the user.
    const bool boxWaits = later.state() == QProcess::Running;
    later.kill();
    QVERIFY(later.waitForFinished(10000));
    QVERIFY2(errors.contains(told), errors.constData());
    QVERIFY2(!errors.contains("waiting for the running copy to end"), errors.constData());
    QVERIFY(boxWaits);
    QFile file(settingsFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), damaged);
    QCOMPARE(QDir(settingsFolder).entryList(QDir::Files), before);
    QFile::remove(settingsFile);
}

// A start that finds the running copy ending (it said so as it stopped listening, and
// holds its lock until its files are written) says at once that it waits, in a window, and
// once that copy has let go it runs as the new copy, with its own link.
void TestStartup::aStartDuringAnEndWaitsAndRuns() {
    const QString lock = clearedLock();
    auto ending = std::make_unique<SingleInstance>(QStringLiteral("briskotool"));
    QVERIFY(!ending->isRunning() && !ending->lockFailed());
    ending->stopListening();
    QProcess start;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BRISKO_PRINT_MESSAGES"), QStringLiteral("1"));
    start.setProcessEnvironment(childEnvironment(environment));
    start.start(program, {QStringLiteral("-d"), QStringLiteral("L1")});
    QVERIFY(start.waitForStarted(10000));
    const QByteArray waiting = "waiting for the running copy to end";
    const QByteArray errors = errorsUntil(start, waiting);
    QVERIFY2(errors.contains(waiting) && !errors.contains("cannot run"), errors.constData());
    QCOMPARE(start.state(), QProcess::Running);

    ending.reset();
    QByteArray output;
    QDeadlineTimer deadline(30000);
    while (!output.contains("ready\n") && start.state() == QProcess::Running &&
           !deadline.hasExpired()) {
        start.waitForReadyRead(500);
        output += start.readAllStandardOutput();
    }
    QVERIFY2(output.contains("message (own): -d|L1\nready\n"), output.constData());
    QVERIFY(isHeld(lock));
    start.terminate();
    QVERIFY(start.waitForFinished(30000));
}

// While its window shows, a start waits for an ending copy as long as that takes, past
// the wait of a start that shows nothing; "Hủy" in the window ends the wait, and the start.
void TestStartup::aWaitingStartWaitsUntilTheUserStops() {
    dataFolder();
    SingleInstance ending(QStringLiteral("waiting"));
    QVERIFY(!ending.isRunning());
    ending.stopListening();
    SingleInstance later(QStringLiteral("waiting"));
    QVERIFY(later.isRunning());
    startup::EndingCopyNotice notice;
    int pauses = 0;
    QElapsedTimer waited;
    waited.start();
    const startup::HandOver result =
        startup::handOver(later, QStringLiteral("x"), 100, 20, 100, [&](int pauseMs) {
            const bool waits = notice(pauseMs);
            if (++pauses == 20) {
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    auto* shown = qobject_cast<QMessageBox*>(top);
                    if (shown && shown->isVisible() && !shown->buttons().isEmpty())
                        shown->buttons().first()->click();
                }
            }
            return waits;
        });
    QVERIFY(result.cancelled);
    QVERIFY(!result.delivered);
    QCOMPARE(pauses, 21);
    QVERIFY(waited.elapsed() > 100);
}

void TestStartup::startsThatShareTheirFilesAreOneCopy_data() {
    QTest::addColumn<bool>("oneProgram"); // both run one portable program file
    // Two sessions, or a start under another environment: every per-user folder differs
    // but one.
    QTest::newRow("the same settings, all else apart") << false;
    QTest::newRow("the same portable program folder, all else apart") << true;
}

// Two starts that share their settings, or the portable program folder that keeps their
// transfer lists, are one copy: the later one hands its links over, whatever their other
// folders.
void TestStartup::startsThatShareTheirFilesAreOneCopy() {
    QFETCH(bool, oneProgram);
    QTemporaryDir place;
    QVERIFY(place.isValid());
    QProcessEnvironment environments[2];
    QString programs[2];
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment& environment = environments[i];
        environment = QProcessEnvironment::systemEnvironment();
        const QString own = place.filePath(QString::number(i));
        for (const char* variable :
             {"XDG_DATA_HOME", "TMPDIR", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"}) {
            if (!oneProgram && qstrcmp(variable, "XDG_CONFIG_HOME") == 0)
                continue;
            QVERIFY(QDir().mkpath(own + QLatin1Char('/') + QLatin1String(variable)));
            environment.insert(QLatin1String(variable),
                               own + QLatin1Char('/') + QLatin1String(variable));
        }
        QVERIFY(QDir().mkpath(own + QStringLiteral("/program")));
        programs[i] = oneProgram ? program : programIn(own + QStringLiteral("/program"));
    }
    environments[0].insert(QStringLiteral("BRISKO_PRINT_MESSAGES"), QStringLiteral("1"));
    QProcess running;
    running.setProcessEnvironment(childEnvironment(environments[0]));
    running.start(programs[0], QStringList());
    QVERIFY(running.waitForStarted(10000));
    QByteArray output;
    QDeadlineTimer deadline(30000);
    while (!output.contains("ready\n") && running.state() == QProcess::Running &&
           !deadline.hasExpired()) {
        running.waitForReadyRead(500);
        output += running.readAllStandardOutput();
    }
    QVERIFY2(output.contains("ready\n"), running.readAllStandardError().constData());

    QProcess later;
    later.setProcessEnvironment(childEnvironment(environments[1]));
    later.start(programs[1], {QStringLiteral("-d"), QStringLiteral("L2")});
    const bool ended = later.waitForFinished(20000);
    if (!ended)
        later.kill();
    while (!output.contains("message (gui thread): -d|L2\n") && running.waitForReadyRead(2000))
        output += running.readAllStandardOutput();
    running.terminate();
    QVERIFY(running.waitForFinished(30000));
    QVERIFY2(ended && later.exitCode() == 0, "the later start ran beside the first");
    QVERIFY2(output.contains("message (gui thread): -d|L2\n"), output.constData());
}

void TestStartup::anotherUsersCopyIsToldAndLeftAlone_data() {
    QTest::addColumn<bool>("onBtrfs");   // the user's folders on a btrfs subvolume
    QTest::addColumn<bool>("userFirst"); // the user's own start made the lock files before
    for (const bool onBtrfs : {false, true}) {
        const QString on = onBtrfs ? QStringLiteral(", on btrfs") : QString();
        QTest::newRow(qPrintable("root's lock files" + on)) << onBtrfs << false;
        QTest::newRow(qPrintable("the user's lock files, root's copy holding them" + on))
            << onBtrfs << true;
    }
}

// A copy started by root with the user's environment (sudo -E) still runs and holds lock
// files in the user's folders, its own or the ones the user's earlier start made: the
// user's start removes nothing of it, does not run beside it and does not wait for it as
// for a copy that ends, but says whose copy runs; it writes nothing either (it cannot even
// read root's settings, and would take them for damaged). Root's copy goes on as it was.
void TestStartup::anotherUsersCopyIsToldAndLeftAlone() {
    if (::geteuid() != 0)
        QSKIP("starting a copy as another user needs root; test_singleinstance covers another "
              "user's live lock in process where it can");
    QFETCH(bool, onBtrfs);
    QFETCH(bool, userFirst);
    constexpr uid_t kUser = 1234;
    // The user's own folders, where both can reach them.
    std::unique_ptr<BtrfsMount> btrfs;
    if (onBtrfs) {
        btrfs = std::make_unique<BtrfsMount>(QStringLiteral("/tmp"));
        if (!btrfs->isValid())
            QSKIP(qPrintable("no btrfs to run on: " + btrfs->why()));
        QVERIFY(QFile(btrfs->place())
                    .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner | QFileDevice::ExeOther));
    }
    QTemporaryDir place((onBtrfs ? btrfs->subvolume() : QStringLiteral("/tmp")) +
                        QStringLiteral("/brisko-sudo-XXXXXX"));
    QVERIFY(place.isValid());
    QVERIFY(QFile(place.path())
                .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                QFileDevice::ExeOwner | QFileDevice::ExeOther));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString data = place.filePath(QStringLiteral("data"));
    for (const QString& folder : {QStringLiteral("home"), QStringLiteral("config/Brisko"),
                                  QStringLiteral("data/Brisko/Brisko Tool"), QStringLiteral("tmp")})
        QVERIFY(QDir().mkpath(place.filePath(folder)));
    QProcess own;
    own.start(QStringLiteral("chown"),
              {QStringLiteral("-R"), QStringLiteral("1234:1234"),
               place.filePath(QStringLiteral("home")), place.filePath(QStringLiteral("config")),
               data, place.filePath(QStringLiteral("tmp"))});
    QVERIFY(own.waitForFinished(10000) && own.exitCode() == 0);
    environment.insert(QStringLiteral("HOME"), place.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), place.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
    environment.insert(QStringLiteral("TMPDIR"), place.filePath(QStringLiteral("tmp")));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("BRISKO_PRINT_MESSAGES"), QStringLiteral("1"));
    const QStringList asUser{QStringLiteral("--reuid=%1").arg(kUser),
                             QStringLiteral("--regid=%1").arg(kUser),
                             QStringLiteral("--clear-groups"), program};
    const auto runUntilReady = [&](QProcess& copy, const QString& runner, QStringList arguments) {
        copy.setProcessEnvironment(childEnvironment(environment));
        copy.start(runner, arguments);
        QByteArray output;
        QDeadlineTimer deadline(30000);
        while (!output.contains("ready\n") && copy.waitForStarted(10000) &&
               copy.state() == QProcess::Running && !deadline.hasExpired()) {
            copy.waitForReadyRead(500);
            output += copy.readAllStandardOutput();
        }
        return output;
    };
    if (userFirst) {
        QProcess earlier;
        QVERIFY(runUntilReady(earlier, QStringLiteral("setpriv"), asUser).contains("ready\n"));
        earlier.terminate();
        QVERIFY(earlier.waitForFinished(30000));
    }

    QProcess root;
    QByteArray output = runUntilReady(root, program, {});
    QVERIFY2(output.contains("ready\n"), root.readAllStandardError().constData());
    const QString lock = data + QStringLiteral("/Brisko/Brisko Tool/briskotool.lock");
    const QString socket = data + QStringLiteral("/Brisko/Brisko Tool/briskotool.socket");
    const uint lockOwner = userFirst ? kUser : 0u;
    QCOMPARE(QFileInfo(lock).ownerId(), lockOwner);
    // Root's copy writes the settings as it starts: root's, 0600, which the user cannot read.
    const QString settingsFolder = place.filePath(QStringLiteral("config/Brisko"));
    const QString settingsFile = settingsFolder + QStringLiteral("/Brisko Tool.conf");
    QTRY_VERIFY_WITH_TIMEOUT(
        QFileInfo::exists(settingsFile) && QFileInfo(settingsFile).ownerId() == 0u, 30000);

    QProcess user;
    user.setProcessEnvironment(childEnvironment(environment));
    user.start(QStringLiteral("setpriv"),
               asUser + QStringList{QStringLiteral("-d"), QStringLiteral("L1")});
    QVERIFY(user.waitForStarted(10000));
    const QByteArray told =
        "cannot run: a copy of user root holds the single-copy lock " + QFile::encodeName(lock);
    const QByteArray errors = errorsUntil(user, told);
    const bool boxWaits = user.state() == QProcess::Running;
    user.kill();
    user.waitForFinished(10000);
    const bool rootRuns = root.state() == QProcess::Running;
    const bool kept =
        isHeld(lock) && QFileInfo(socket).exists() && QFileInfo(lock).ownerId() == lockOwner;
    const QStringList keptAside =
        QDir(settingsFolder).entryList({QStringLiteral("*.damaged*")}, QDir::Files);
    const uint settingsOwnerAfter = QFileInfo(settingsFile).ownerId();
    root.terminate();
    QVERIFY(root.waitForFinished(30000));
    QVERIFY2(errors.contains(told), errors.constData());
    QVERIFY2(!errors.contains("waiting for the running copy to end"), errors.constData());
    QVERIFY(boxWaits);
    QVERIFY(rootRuns);
    QVERIFY2(kept, "root's lock file or socket was removed");
    QVERIFY(!output.contains("message (gui thread)"));
    // The start that did not run kept nothing aside and wrote nothing: the settings are
    // still root's.
    QCOMPARE(keptAside, QStringList());
    QCOMPARE(settingsOwnerAfter, 0u);
}

// A folder with files in it stands where the lock belongs: it is not the program's to
// remove, so the start says what stands there, and where, instead of blaming the disk.
void TestStartup::folderAtTheLockIsTold() {
    const QString lock = clearedLock();
    QVERIFY(QDir().mkpath(lock + QStringLiteral("/inside")));
    QProcess blocked;
    blocked.setReadChannel(QProcess::StandardError);
    blocked.start(program, QStringList());
    QVERIFY(blocked.waitForStarted(10000));
    QByteArray errors;
    const QByteArray told =
        "cannot run: a folder stands at the single-copy lock's path " + QFile::encodeName(lock);
    while (!errors.contains(told) && blocked.waitForReadyRead(30000))
        errors += blocked.readAllStandardError();
    QVERIFY2(errors.contains(told), errors.constData());
    // Its box waits for the user.
    QCOMPARE(blocked.state(), QProcess::Running);
    blocked.kill();
    QVERIFY(blocked.waitForFinished(10000));
    QVERIFY(QFileInfo(lock + QStringLiteral("/inside")).isDir());
    clearedLock();
}

void TestStartup::lockFailureSaysWhatFitsItsReason_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("mend");
    const QString full = QStringLiteral("Ổ đĩa đã đầy.");
    const QString freeSpace = QStringLiteral("Hãy giải phóng chỗ trống trên ổ đĩa đó");
    QTest::newRow("a full disk") << int(ENOSPC) << full << freeSpace;
    QTest::newRow("a quota reached") << int(EDQUOT) << full << freeSpace;
    QTest::newRow("a read-only disk") << int(EROFS) << "Ổ đĩa chỉ cho phép đọc."
                                      << "Hãy cho phép ghi vào ổ đĩa đó";
    QTest::newRow("no permission") << int(EACCES) << "Bạn không có quyền ghi vào đó."
                                   << "Hãy kiểm tra quyền ghi của các thư mục này";
    // In the program's language, not the system's "No locks available".
    QTest::newRow("no locks") << int(ENOLCK) << "Hệ thống tệp ở đó không hỗ trợ khóa tệp."
                              << "Hãy bật dịch vụ khóa tệp";
    QTest::newRow("anything else: the system's reason")
        << int(EMFILE) << qt_error_string(EMFILE) << "Hãy kiểm tra các thư mục này";
}

// The box of a start that could make no lock anywhere names the folders, says why and what
// mends that reason: a full disk is not a permission problem.
void TestStartup::lockFailureSaysWhatFitsItsReason() {
    QFETCH(int, error);
    QFETCH(QString, reason);
    QFETCH(QString, mend);
    ScriptedUserPrompt prompt;
    prompt.answer(QMessageBox::Ok);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot run: ")));
    startup::tellLockFailure({QStringLiteral("/home/u/data"), QStringLiteral("/tmp/briskotool-7")},
                             error);
    QCOMPARE(prompt.asked().size(), 1);
    const QString text = prompt.asked().first().text;
    QVERIFY2(text.contains(QStringLiteral("/home/u/data\n/tmp/briskotool-7\n")), qPrintable(text));
    QVERIFY2(text.contains(reason) && text.contains(mend), qPrintable(text));
    const bool permission = error == EACCES;
    QCOMPARE(text.contains(QStringLiteral("quyền ghi")), permission);
}

void TestStartup::commandsInBoxesAreQuotedForTheShell_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("path");
    for (const char* box : {"foreign folder", "lock place taken"}) {
        const QString kind = QString::fromLatin1(box);
        QTest::newRow(qPrintable(kind + ", plain")) << kind << "/home/u/.local/share/Brisko";
        QTest::newRow(qPrintable(kind + ", blanks and Vietnamese"))
            << kind << "/home/u/Tài liệu/Brisko Tool";
        QTest::newRow(qPrintable(kind + ", a double quote")) << kind << "/home/u/a\"b";
        QTest::newRow(qPrintable(kind + ", a dollar and backquotes"))
            << kind << "/home/u/$HOME`id`$(id)";
        QTest::newRow(qPrintable(kind + ", a backslash")) << kind << "/home/u/back\\slash";
        QTest::newRow(qPrintable(kind + ", a single quote")) << kind << "/home/u/it's";
        QTest::newRow(qPrintable(kind + ", a tilde first")) << kind << "~u/x";
    }
}

// The command a box gives to mend a folder (the chown that gives it back) or to clear a
// taken place (the rm) names it as one word of the shell, whatever its characters: copied
// into a shell, it acts on that folder and no other.
void TestStartup::commandsInBoxesAreQuotedForTheShell() {
    QFETCH(QString, box);
    QFETCH(QString, path);
    ScriptedUserPrompt prompt;
    prompt.answer(QMessageBox::Ok);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".")));
    QString command;
    QStringList expected;
    if (box == QLatin1String("foreign folder")) {
        startup::tellForeignFolder(path, 0);
        command = QStringLiteral("sudo chown -R ");
        expected = QStringList{startup::userName(::geteuid()), path};
    } else {
        startup::tellStandInTaken(path, ::geteuid() + 1);
        command = QStringLiteral("sudo rm -rf ");
        expected = QStringList{path};
    }
    QCOMPARE(prompt.asked().size(), 1);
    QString line;
    for (const QString& shown : prompt.asked().first().text.split(QLatin1Char('\n'))) {
        if (shown.startsWith(command))
            line = shown.mid(command.size());
    }
    QVERIFY2(!line.isEmpty(), qPrintable(prompt.asked().first().text));
    // The shell's own reading of the words, one a line.
    QProcess shell;
    shell.start(QStringLiteral("sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("set -- ") + line + QStringLiteral("; printf '%s\\n' \"$@\"")});
    QVERIFY(shell.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput())
                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             expected);
}

void TestStartup::proxyChoice_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QByteArray>("systemProxy"); // http_proxy; null: unset
    QTest::addColumn<QString>("expected");       // "host:port"; empty: toolkit left alone

    const QByteArray unset;
    QTest::newRow("nothing set") << QString() << QString() << QString() << unset << "";
    QTest::newRow("mode not a number") << "x"
                                       << "p.local"
                                       << "80" << unset << "";
    QTest::newRow("system, none there") << "1" << QString() << QString() << unset << "";
    QTest::newRow("system") << "1" << QString() << QString()
                            << QByteArray("http://me:pw@proxy.local:3128/") << "proxy.local:3128";
    QTest::newRow("manual") << "2"
                            << "10.0.0.5"
                            << "8080" << unset << "10.0.0.5:8080";
    QTest::newRow("manual, port not a number") << "2"
                                               << "p.local"
                                               << "x" << unset << "p.local:0";
    QTest::newRow("manual, port cut to 16 bits") << "2"
                                                 << "p.local"
                                                 << "65537" << unset << "p.local:1";
    QTest::newRow("manual, no host") << "2" << QString() << "8080" << unset << "";
    QTest::newRow("another mode") << "3"
                                  << "p.local"
                                  << "80" << unset << "";
}

void TestStartup::proxyChoice() {
    QFETCH(QString, mode);
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QByteArray, systemProxy);
    QFETCH(QString, expected);
    EnvironmentValue lower("http_proxy", systemProxy);
    EnvironmentValue upper("HTTP_PROXY", QByteArray());
    SettingsStore settings;
    const std::pair<const char*, QString> values[] = {{SettingsKeys::UseProxy, mode},
                                                      {SettingsKeys::HttpProxy, host},
                                                      {SettingsKeys::HttpPort, port}};
    for (const auto& value : values) {
        if (value.second.isNull())
            settings.remove(value.first);
        else
            settings.setValue(value.first, value.second);
    }

    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    startup::applyProxy(settings);
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    if (expected.isEmpty()) {
        QCOMPARE(proxy.type(), QNetworkProxy::NoProxy); // left as it was
        return;
    }
    QCOMPARE(proxy.type(), QNetworkProxy::HttpProxy);
    QCOMPARE(QStringLiteral("%1:%2").arg(proxy.hostName()).arg(proxy.port()), expected);
}

void TestStartup::translation_data() {
    QTest::addColumn<QString>("language"); // null: the setting is missing
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("text"); // of "Cập nhật đã bị hủy hoặc bị lỗi khi tải về"
    const QString vietnamese = QStringLiteral("Cập nhật đã bị hủy hoặc bị lỗi khi tải về");
    QTest::newRow("missing: Vietnamese") << QString() << true << "brisko_vi.qm" << vietnamese;
    QTest::newRow("empty: Vietnamese") << "" << true << "brisko_vi.qm" << vietnamese;
    QTest::newRow("English") << "brisko_en.qm" << true << "brisko_en.qm"
                             << "The update was canceled or failed to download";
    QTest::newRow("Japanese")
        << "brisko_ja.qm" << true << "brisko_ja.qm"
        << "アップデートはキャンセルされたか、ダウンロード中にエラーが発生しました";
    QTest::newRow("no such file: untranslated")
        << "brisko_xx.qm" << false << "brisko_xx.qm" << vietnamese;
}

void TestStartup::translation() {
    QFETCH(QString, language);
    QFETCH(bool, loaded);
    QFETCH(QString, stored);
    QFETCH(QString, text);
    // The translations are built into lang/ of the program folder.
    platform::setProgramFilePathOverride(QStringLiteral(BRISKOTOOL_PATH));
    SettingsStore settings;
    if (language.isNull())
        settings.remove(SettingsKeys::Language);
    else
        settings.setValue(SettingsKeys::Language, language);

    QTranslator translator;
    QCOMPARE(startup::loadTranslation(translator, settings), loaded);
    QCOMPARE(settings.text(SettingsKeys::Language), stored);
    QCOMPARE(
        QCoreApplication::translate("UpdateHelper", "Cập nhật đã bị hủy hoặc bị lỗi khi tải về"),
        text);
    QCoreApplication::removeTranslator(&translator);
    platform::setProgramFilePathOverride(QString());
}

void TestStartup::everyTextIsTranslated_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("English") << "brisko_en.ts";
    QTest::newRow("Japanese") << "brisko_ja.ts";
}

void TestStartup::everyTextIsTranslated() {
    QFETCH(QString, file);
    QFile ts(QStringLiteral(BRISKO_SOURCE_DIR "/lang/") + file);
    QVERIFY(ts.open(QIODevice::ReadOnly));
    static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
    static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
    QXmlStreamReader xml(&ts);
    QString source;
    bool numerus = false;
    int messages = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QStringLiteral("type")).toString();
            // A text with a count has one translation per plural form.
            QStringList translations;
            if (numerus) {
                while (xml.readNextStartElement())
                    translations << xml.readElementText();
            } else {
                translations << xml.readElementText();
            }
            if (type == QLatin1String("vanished") || type == QLatin1String("obsolete"))
                continue;
            ++messages;
            QVERIFY2(type.isEmpty() && !translations.isEmpty(),
                     qUtf8Printable(QStringLiteral("not translated: ") + source));
            for (const QString& translation : qAsConst(translations)) {
                QVERIFY2(!translation.isEmpty(),
                         qUtf8Printable(QStringLiteral("not translated: ") + source));
                // The translation has the source's placeholders and markup, no more, no less.
                for (const QRegularExpression* pattern : {&placeholder, &markup}) {
                    const QStringList wanted = matches(*pattern, source);
                    const QStringList got = matches(*pattern, translation);
                    const QString why =
                        QStringLiteral("%1 has %2, %3 has %4")
                            .arg(source, wanted.join(' '), translation, got.join(' '));
                    QVERIFY2(got == wanted, qUtf8Printable(why));
                }
            }
        } else if (xml.name() == QLatin1String("message")) {
            numerus = xml.attributes().value(QStringLiteral("numerus")) == QLatin1String("yes");
        }
    }
    QVERIFY2(!xml.hasError(), qUtf8Printable(xml.errorString()));
    QVERIFY(messages > 0);
}

void TestStartup::messagesBeforeLoginAreKept() {
    MainForm window;
    QSignalSpy toFront(&window, &MainForm::needtoShow);
    window.handleMessage(QStringLiteral("-d|L1|L2"));
    window.handleMessage(QStringLiteral("   ")); // nothing
    window.handleMessage(QStringLiteral("  -d|L3\n"));
    window.handleMessage(QStringLiteral("/a/b.txt"));
    window.handleMessage(QStringLiteral("-d")); // no "|": a path
    window.handleMessage(QStringLiteral("/c|/d"));
    QCOMPARE(window.keptLinks(), QStringLiteral("L1|L2|L3"));
    QCOMPARE(window.keptPaths(), QStringLiteral("/a/b.txt|-d|/c|/d"));
    // The login dialog isn't shown, so nothing comes forward.
    QCOMPARE(toFront.count(), 0);
}

void TestStartup::loginHandsTheKeptLinksOver() {
    // The download tab's history lands in a private program folder.
    QTemporaryDir program;
    QVERIFY(program.isValid());
    platform::setProgramFilePathOverride(program.filePath(QStringLiteral("briskotool")));
    const QString web = QStringLiteral("https://www.") + QString::fromStdString(hosts::webHost());
    const QString one = web + QStringLiteral("/file/AAAAA1");
    const QString two = web + QStringLiteral("/folder/BBBBB2");
    {
        MainForm window;
        window.handleMessage(QStringLiteral("-d|") + one + QLatin1Char('|') + two);
        LoginForm* login = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            login = login ? login : qobject_cast<LoginForm*>(top);
        QVERIFY(login);
        login->show(); // not exec(): no test waits in a modal loop
        auto* button = login->findChild<QPushButton*>(QStringLiteral("btn_login"));
        QVERIFY(button);
        // The form opens once the update check (nothing newer) has called back.
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 20000);
        login->findChild<QLineEdit*>(QStringLiteral("txt_email"))
            ->setText(QString::fromLatin1(devservice::demo::kEmail));
        login->findChild<QLineEdit*>(QStringLiteral("txt_password"))
            ->setText(QString::fromLatin1(devservice::demo::kPassword));

        // The hand-overs open their dialogs modally; each is read and closed here.
        QStringList shown;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&shown] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || qobject_cast<LoginForm*>(dialog))
                return;
            const auto* links = dialog->findChild<QLineEdit*>(QStringLiteral("txt_duongdan"));
            const auto* files = dialog->findChild<QLineEdit*>(QStringLiteral("txt_filesPath"));
            shown << (links ? links->text() : files ? files->text() : QString());
            dialog->reject();
        });
        closer.start(20);
        QSignalSpy finished(login, &LoginForm::loginFinish);
        button->click();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QVERIFY(currentUser);
        QCOMPARE(currentUser->getEmail(), QString::fromLatin1(devservice::demo::kEmail));
        QVERIFY(!currentUser->getSessionId().isEmpty());
        QVERIFY(window.isVisible());
        QVERIFY(window.keptLinks().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 20000);
        QVERIFY(shown.at(0).contains(QStringLiteral("/file/AAAAA1")));
        QVERIFY(shown.at(0).contains(QStringLiteral("/folder/BBBBB2")));
        // After the login a message goes straight through.
        window.handleMessage(QStringLiteral("/a/b.txt"));
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 2, 20000);
        QCOMPARE(shown.at(1), QStringLiteral("/a/b.txt"));
        window.logout(QStringLiteral("1"));
    }
    platform::setProgramFilePathOverride(QString());
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
