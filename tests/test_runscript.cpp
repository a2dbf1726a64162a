// scripts/run as its user lives it: the program restarts itself (a change of language, then
// another) and the local stand-in stays until the last copy has ended; a signal then ends
// every copy first. The script runs on a build folder of its own whose programs are
// stand-ins: a stand-in of the service that notes when it is stopped, and a briskotool whose
// copies restart one after the other while the script looks for them.
#include "tests/support/processhandle.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

// A build folder's CMake project with the targets the script builds, which build nothing but
// note that the build ran (in <events>.built).
const char kProject[] = "cmake_minimum_required(VERSION 3.25)\n"
                        "project(standins NONE)\n"
                        "foreach(target brisko-devservice brisko-runcopies briskotool)\n"
                        "    add_custom_target(${target})\n"
                        "endforeach()\n"
                        "add_custom_target(translations COMMAND sh -c "
                        "\"echo built >>\\\"$BRISKO_TEST_EVENTS.built\\\"\" VERBATIM)\n";

// The stand-in of the service, as the script reads it: where it listens, then how to stop it.
const char kService[] = "#!/bin/sh\n"
                        "trap 'echo stand-in stopped >>\"$BRISKO_TEST_EVENTS\"; "
                        "[ -z \"$!\" ] || kill $!; exit 0' TERM\n"
                        "echo '    export BRISKO_API_HOST=127.0.0.1:9'\n"
                        "echo 'Stop with Ctrl+C'\n"
                        "sleep 600 &\n"
                        "wait $!\n";

// A copy runs a fifth of a second, then restarts as the program does: it starts its
// successor, which runs before the copy ends, and ends. The last copy runs a second more.
//
// With BRISKO_TEST_TICKS set, a copy hears the end signals as the program does. It runs that
// many ticks of 50 ms (the last copy until a signal comes), then restarts in a session of its
// own, as the program does: through BRISKO_TEST_RESTART, setsid under the program's name, so
// that the successor bears it from its start. Once a signal came it ends instead, after an
// orderly end of its own, long enough for a second signal to be noted. The first copy notes
// its parent and starts a player, which goes on after it. With BRISKO_TEST_UNNAMED set, the
// first copy bears the name of brisko-runcopies, as it does between the fork and its exec.
const char kProgram[] =
    "#!/bin/sh\n"
    "copy=$((${BRISKO_TEST_COPY:-0} + 1))\n"
    "events=$BRISKO_TEST_EVENTS\n"
    "if [ -z \"${BRISKO_TEST_TICKS:-}\" ]; then\n"
    "    echo copy $copy >>\"$events\"\n"
    "    sleep 0.2\n"
    "    if [ $copy -lt $BRISKO_TEST_COPIES ]; then\n"
    "        export BRISKO_TEST_COPY=$copy\n"
    "        ( \"$0\" </dev/null >/dev/null 2>&1 & )\n"
    "        exit 3\n"
    "    fi\n"
    "    sleep 1\n"
    "    echo last copy ended >>\"$events\"\n"
    "    exit 0\n"
    "fi\n"
    "signal=\n"
    "trap 'signal=${signal:-2}; echo \"copy $copy got INT\" >>\"$events\"' INT\n"
    "trap 'signal=${signal:-15}; echo \"copy $copy got TERM\" >>\"$events\"' TERM\n"
    "trap 'signal=${signal:-1}; echo \"copy $copy got HUP\" >>\"$events\"' HUP\n"
    "if [ $copy = 1 ]; then\n"
    "    [ -z \"${BRISKO_TEST_UNNAMED:-}\" ] || printf %s brisko-runcopie >/proc/$$/comm\n"
    "    echo $PPID >\"$events.runcopies\"\n"
    "    setsid -f \"${0%/*}/player\" </dev/null >/dev/null 2>&1\n"
    "    until [ -s \"$events.player\" ]; do sleep 0.05; done\n"
    "fi\n"
    "echo copy $copy >>\"$events\"\n"
    "ticks=0\n"
    "while [ -z \"$signal\" ] && { [ $copy -ge $BRISKO_TEST_COPIES ] ||\n"
    "                            [ $ticks -lt $BRISKO_TEST_TICKS ]; }; do\n"
    "    sleep 0.05\n"
    "    ticks=$((ticks + 1))\n"
    "done\n"
    "if [ -z \"$signal\" ]; then\n"
    "    export BRISKO_TEST_COPY=$copy\n"
    "    \"$BRISKO_TEST_RESTART\" -f \"$0\" </dev/null >/dev/null 2>&1\n"
    "    echo copy $copy restarted >>\"$events\"\n"
    "    exit 3\n"
    "fi\n"
    "sleep 0.3\n"
    "echo copy $copy ended >>\"$events\"\n"
    "exit $((128 + signal))\n";

// A player a copy started: it runs until it is stopped.
const char kPlayer[] = "#!/bin/sh\n"
                       "echo $$ >\"$BRISKO_TEST_EVENTS.player\"\n"
                       "while :; do sleep 1; done\n";

bool writeProgram(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() &&
           file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ExeOwner);
}

QList<QByteArray> linesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = file.readAll().trimmed();
    return all.isEmpty() ? QList<QByteArray>() : all.split('\n');
}

QByteArray commandLineOf(pid_t pid) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The processes whose command line names something in `folder`.
std::vector<pid_t> processesIn(const QString& folder) {
    std::vector<pid_t> found;
    const QByteArray name = QFile::encodeName(folder);
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (number && pid != ::getpid() && commandLineOf(pid).contains(name))
            found.push_back(pid);
    }
    return found;
}

// The script, started in a session of its own whose terminal is a pseudo-terminal, as a
// user starts it; its output goes to a file, the terminal only gives it a Ctrl+C.
struct TerminalRun {
    pid_t pid = -1;
    int terminal = -1;
    int status = 0;

    bool start(const QProcessEnvironment& environment, const QString& output,
               const QString& path = QStringLiteral(BRISKO_SOURCE_DIR "/scripts/run")) {
        std::vector<QByteArray> words;
        for (const QString& variable : environment.toStringList())
            words.push_back(variable.toLocal8Bit());
        std::vector<char*> variables;
        for (QByteArray& word : words)
            variables.push_back(word.data());
        variables.push_back(nullptr);
        QByteArray script = QFile::encodeName(path);
        char* arguments[] = {script.data(), nullptr};
        const int log = ::open(QFile::encodeName(output).constData(),
                               O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (log < 0)
            return false;
        pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
        if (pid == 0) {
            ::dup2(log, 1);
            ::dup2(log, 2);
            ::execve(arguments[0], arguments, variables.data());
            ::_exit(127);
        }
        ::close(log);
        return pid > 0;
    }
    bool running() {
        if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid)
            pid = -1;
        return pid > 0;
    }
    // Only while the script is a child of ours not yet reaped, whose number is its own.
    bool signal(int number) const { return pid > 0 && ::kill(pid, number) == 0; }
    // Ctrl+C on its terminal, once the terminal is the script's (before, the terminal would
    // have no process group to send it to).
    bool interrupt() const {
        QElapsedTimer timer;
        timer.start();
        while (::tcgetpgrp(terminal) != pid && !timer.hasExpired(60000))
            QThread::usleep(100);
        return ::write(terminal, "\x03", 1) == 1;
    }
    // Whether it ended by `number`, or said so (128 + it) as a shell does.
    bool endedBy(int number) const {
        return pid < 0 && ((WIFSIGNALED(status) && WTERMSIG(status) == number) ||
                           (WIFEXITED(status) && WEXITSTATUS(status) == 128 + number));
    }
    // Whether it ended within the bound (against a hang only).
    bool waitForEnd(int boundMs) {
        QElapsedTimer timer;
        timer.start();
        while (running() && !timer.hasExpired(boundMs))
            QThread::msleep(20);
        return pid < 0;
    }
    ~TerminalRun() {
        if (pid > 0) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (terminal >= 0)
            ::close(terminal);
    }
};

// A process found in /proc, held only while its command line still names `name`.
ProcessHandle holdNaming(pid_t pid, const QByteArray& name) {
    return ProcessHandle(pid, [&name](pid_t held) { return commandLineOf(held).contains(name); });
}

// Kills what a run left in its folder, at the end of a test whatever its verdict.
struct Leftovers {
    QString folder;
    ~Leftovers() {
        for (const pid_t pid : processesIn(folder))
            holdNaming(pid, QFile::encodeName(folder)).signal(SIGKILL);
    }
};

} // namespace

class TestRunScript : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void standInOutlivesEveryCopy();
    void signalAfterRestarts_data();
    void signalAfterRestarts();
    void signalWhileCopiesRestart_data();
    void signalWhileCopiesRestart();
    void signalBeforeTheFirstCopyIsNamed_data();
    void signalBeforeTheFirstCopyIsNamed();
    void signalAtAnyMomentOfTheStart_data();
    void signalAtAnyMomentOfTheStart();

private:
    QProcessEnvironment environmentFor(const QString& events) const;
    void checkSignalEndsEveryCopyFirst();

    QTemporaryDir place;
    QString build;
    QString tree; // a source tree of scripts/run and a stand-in of what installs packages
    int runs = 0;
    bool unnamedFirstCopy = false;
};

// The build folder of stand-ins, shared by every run of the script.
void TestRunScript::initTestCase() {
    QVERIFY(place.isValid());
    const QString project = place.filePath(QStringLiteral("project"));
    build = place.filePath(QStringLiteral("build"));
    QVERIFY(QDir().mkpath(project) && QDir().mkpath(build + QStringLiteral("/bin/restart")));
    QVERIFY(writeProgram(project + QStringLiteral("/CMakeLists.txt"), kProject));
    QProcess configure;
    configure.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{QStringLiteral("-S"), project, QStringLiteral("-B"), build};
    if (!QStandardPaths::findExecutable(QStringLiteral("ninja")).isEmpty())
        arguments << QStringLiteral("-G") << QStringLiteral("Ninja");
    configure.start(QStringLiteral("cmake"), arguments);
    QVERIFY(configure.waitForFinished(120000));
    QVERIFY2(configure.exitCode() == 0, configure.readAll().constData());
    QVERIFY(writeProgram(build + QStringLiteral("/bin/brisko-devservice"), kService));
    QVERIFY(writeProgram(build + QStringLiteral("/bin/briskotool"), kProgram));
    QVERIFY(writeProgram(build + QStringLiteral("/bin/player"), kPlayer));
    QVERIFY(QFile::copy(QStringLiteral(RUNCOPIES_PATH),
                        build + QStringLiteral("/bin/brisko-runcopies")));
    const QString setsid = QStandardPaths::findExecutable(QStringLiteral("setsid"));
    QVERIFY(!setsid.isEmpty());
    QVERIFY(QFile::link(setsid, build + QStringLiteral("/bin/restart/briskotool")));

    // Nothing to install: the script's own first moments are what a signal meets.
    tree = place.filePath(QStringLiteral("tree"));
    QVERIFY(QDir().mkpath(tree + QStringLiteral("/scripts")));
    QFile script(QStringLiteral(BRISKO_SOURCE_DIR "/scripts/run"));
    QVERIFY(script.open(QIODevice::ReadOnly));
    QVERIFY(writeProgram(tree + QStringLiteral("/scripts/run"), script.readAll()));
    QVERIFY(writeProgram(tree + QStringLiteral("/scripts/install-deps"), "#!/bin/sh\nexit 0\n"));
}

QProcessEnvironment TestRunScript::environmentFor(const QString& events) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BRISKO_BUILD_DIR"), build);
    environment.insert(QStringLiteral("BRISKO_TEST_EVENTS"), events);
    environment.insert(QStringLiteral("BRISKO_TEST_RESTART"),
                       build + QStringLiteral("/bin/restart/briskotool"));
    return environment;
}

// Twenty copies in a row, two language changes many times over: the stand-in stops after the
// last copy has ended, and the script ends with the first copy's status.
void TestRunScript::standInOutlivesEveryCopy() {
    const QString events = place.filePath(QStringLiteral("events-%1").arg(++runs));
    constexpr int kCopies = 20;
    QProcess run;
    QProcessEnvironment environment = environmentFor(events);
    environment.insert(QStringLiteral("BRISKO_TEST_COPIES"), QString::number(kCopies));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral(BRISKO_SOURCE_DIR "/scripts/run"), QStringList());
    QVERIFY(run.waitForFinished(120000));
    const QByteArray said = run.readAll();
    const QList<QByteArray> lines = linesOf(events);
    const QByteArray all = said + "\nevents: " + lines.join(" | ");
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 3, all.constData());
    QVERIFY2(lines.size() == kCopies + 2, all.constData());
    QVERIFY2(lines.at(kCopies - 1) == "copy " + QByteArray::number(kCopies), all.constData());
    QVERIFY2(lines.at(kCopies) == "last copy ended", all.constData());
    QVERIFY2(lines.at(kCopies + 1) == "stand-in stopped", all.constData());
}

namespace {

// The columns of a signal's rows, read by checkSignalEndsEveryCopyFirst.
void addSignalColumns() {
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QString>("target"); // script, runcopies, or the terminal's Ctrl+C
    QTest::addColumn<int>("signalAtCopy");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("ticks"); // how long each copy but the last runs, in 50 ms
}

const QString kScript = QStringLiteral("script");
const QString kRunCopies = QStringLiteral("runcopies");
const QString kTerminal = QStringLiteral("terminal");

} // namespace

void TestRunScript::signalAfterRestarts_data() {
    addSignalColumns();
    QTest::newRow("SIGTERM to the script after a restart")
        << int(SIGTERM) << kScript << 2 << 2 << 4;
    QTest::newRow("SIGHUP to the script after restarts") << int(SIGHUP) << kScript << 3 << 3 << 4;
    QTest::newRow("Ctrl+C after restarts") << int(SIGINT) << kTerminal << 3 << 3 << 4;
    // The first copy shares the terminal's process group: one SIGINT reaches it, the
    // terminal's, and it ends in order.
    QTest::newRow("Ctrl+C before any restart") << int(SIGINT) << kTerminal << 1 << 1 << 0;
    QTest::newRow("SIGTERM to runcopies after a restart")
        << int(SIGTERM) << kRunCopies << 2 << 2 << 4;
    QTest::newRow("SIGINT to runcopies after restarts") << int(SIGINT) << kRunCopies << 3 << 3 << 4;
    QTest::newRow("SIGINT to runcopies before any restart")
        << int(SIGINT) << kRunCopies << 1 << 1 << 0;
    QTest::newRow("SIGHUP to runcopies after a restart")
        << int(SIGHUP) << kRunCopies << 2 << 2 << 4;
}

void TestRunScript::signalAfterRestarts() {
    checkSignalEndsEveryCopyFirst();
}

// Copies restart back to back: the signal finds one handing over to the next, which becomes
// a child of runcopies only as its predecessor ends.
void TestRunScript::signalWhileCopiesRestart_data() {
    addSignalColumns();
    QTest::newRow("SIGTERM to the script") << int(SIGTERM) << kScript << 3 << 300 << 0;
    QTest::newRow("Ctrl+C") << int(SIGINT) << kTerminal << 3 << 300 << 0;
    QTest::newRow("SIGHUP to runcopies") << int(SIGHUP) << kRunCopies << 3 << 300 << 0;
}

void TestRunScript::signalWhileCopiesRestart() {
    checkSignalEndsEveryCopyFirst();
}

// The first copy is the supervisor's own from its fork on, before it bears the program's name.
void TestRunScript::signalBeforeTheFirstCopyIsNamed_data() {
    addSignalColumns();
    QTest::newRow("SIGTERM to the script") << int(SIGTERM) << kScript << 1 << 1 << 0;
    QTest::newRow("SIGHUP to runcopies") << int(SIGHUP) << kRunCopies << 1 << 1 << 0;
    QTest::newRow("SIGTERM to runcopies after a restart")
        << int(SIGTERM) << kRunCopies << 2 << 2 << 4;
}

void TestRunScript::signalBeforeTheFirstCopyIsNamed() {
    unnamedFirstCopy = true;
    checkSignalEndsEveryCopyFirst();
    unnamedFirstCopy = false;
}

// After one restart or more, a signal reaches every copy, each copy ends in order, then
// runcopies and the stand-in; the script's status says the signal. A player a copy started
// goes on.
void TestRunScript::checkSignalEndsEveryCopyFirst() {
    QFETCH(int, signalNumber);
    QFETCH(QString, target);
    QFETCH(int, signalAtCopy);
    QFETCH(int, copies);
    QFETCH(int, ticks);
    const QString events = place.filePath(QStringLiteral("events-%1").arg(++runs));
    Leftovers leftovers{build};
    QProcessEnvironment environment = environmentFor(events);
    environment.insert(QStringLiteral("BRISKO_TEST_COPIES"), QString::number(copies));
    environment.insert(QStringLiteral("BRISKO_TEST_TICKS"), QString::number(ticks));
    if (unnamedFirstCopy)
        environment.insert(QStringLiteral("BRISKO_TEST_UNNAMED"), QStringLiteral("1"));
    TerminalRun run;
    const QString output = events + QStringLiteral(".output");
    QVERIFY(run.start(environment, output));
    const auto said = [&] {
        QFile file(output);
        file.open(QIODevice::ReadOnly);
        return file.readAll() + "\nevents: " + linesOf(events).join(" | ");
    };

    // The copy to be signalled says that it runs (and hears the signals) first.
    const QByteArray awaited = "copy " + QByteArray::number(signalAtCopy);
    QElapsedTimer timer;
    timer.start();
    while (!linesOf(events).contains(awaited)) {
        QVERIFY2(run.running() && !timer.hasExpired(60000), said().constData());
        QThread::msleep(20);
    }
    if (target == QLatin1String("terminal")) {
        QVERIFY(run.interrupt());
    } else if (target == QLatin1String("script")) {
        QVERIFY(run.signal(signalNumber));
    } else {
        const QList<QByteArray> parent = linesOf(events + QStringLiteral(".runcopies"));
        QVERIFY(!parent.isEmpty());
        QVERIFY(holdNaming(parent.first().toInt(), "brisko-runcopies").signal(signalNumber));
    }
    QVERIFY2(run.waitForEnd(90000), said().constData());
    const QByteArray all = said();
    QVERIFY2(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 128 + signalNumber,
             all.constData());

    // No copy is left, the player is.
    for (const pid_t pid : processesIn(build)) {
        QVERIFY2(!commandLineOf(pid).contains("/bin/briskotool"),
                 all + "\nleft running: " + commandLineOf(pid));
    }
    const QList<QByteArray> player = linesOf(events + QStringLiteral(".player"));
    QVERIFY(!player.isEmpty());
    QVERIFY2(commandLineOf(player.first().toInt()).contains("/bin/player"), all.constData());

    // Each copy restarted (one that was handing over may have heard the signal too) or, once
    // the signal came, ended, having heard it once. Only a copy the signal met before its
    // first word ended by it unheard: then the last one that spoke restarted.
    const QList<QByteArray> lines = linesOf(events);
    QVERIFY2(!lines.isEmpty() && lines.last() == "stand-in stopped" &&
                 lines.count("stand-in stopped") == 1,
             all.constData());
    const QByteArray name = signalNumber == SIGINT    ? "INT"
                            : signalNumber == SIGTERM ? "TERM"
                                                      : "HUP";
    int last = 0;
    while (lines.contains("copy " + QByteArray::number(last + 1)))
        ++last;
    QVERIFY2(last >= signalAtCopy, all.constData());
    int told = lines.count("stand-in stopped");
    for (int copy = 1; copy <= last; ++copy) {
        const QByteArray prefix = "copy " + QByteArray::number(copy);
        const int got = lines.count(prefix + " got " + name);
        const bool restarted = lines.contains(prefix + " restarted");
        const bool ended = lines.contains(prefix + " ended");
        told += 1 + got + int(restarted) + int(ended);
        const QByteArray about = prefix + ": " + all;
        QVERIFY2(lines.count(prefix) == 1 && got <= 1 && restarted != ended, about.constData());
        if (copy < last)
            QVERIFY2(restarted, about.constData());
        else if (copies == signalAtCopy) // the last copy, which runs until a signal comes
            QVERIFY2(copy == copies && ended && got == 1, about.constData());
        else
            QVERIFY2(restarted || (ended && got == 1), about.constData());
    }
    QVERIFY2(told == lines.size(), all.constData()); // nothing else, no other signal
}

void TestRunScript::signalAtAnyMomentOfTheStart_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QString>("target"); // script, or the terminal's Ctrl+C
    QTest::addColumn<QByteArray>("from"); // what the 100 ms are counted from
    QTest::addColumn<int>("runs");
    // The script's start (its traps, the build); the build's end (the stand-in's start); the
    // program's start (brisko-runcopies', the first copy's, its restart).
    for (const char* from : {"the script's start", "the build's end", "the program's start"}) {
        QTest::newRow(qPrintable(QStringLiteral("SIGTERM to the script, after %1").arg(from)))
            << int(SIGTERM) << kScript << QByteArray(from) << 12;
        QTest::newRow(qPrintable(QStringLiteral("SIGHUP to the script, after %1").arg(from)))
            << int(SIGHUP) << kScript << QByteArray(from) << 6;
        QTest::newRow(qPrintable(QStringLiteral("Ctrl+C, after %1").arg(from)))
            << int(SIGINT) << kTerminal << QByteArray(from) << 6;
    }
}

// A signal at a random moment of the first 100 ms of the script's start, of the stand-in's or
// of the program's, many times over: whatever it meets (the traps being set, the build, the
// stand-in or brisko-runcopies being started, the first copy, its restart), the script ends
// with the signal's status, and nothing it started is left but the player a copy started.
// How far the script got is the clock's to decide; the verdict is the same at every moment.
void TestRunScript::signalAtAnyMomentOfTheStart() {
    QFETCH(int, signalNumber);
    QFETCH(QString, target);
    QFETCH(QByteArray, from);
    QFETCH(int, runs);
    for (int i = 0; i < runs; ++i) {
        const int delayUs = int(QRandomGenerator::global()->bounded(100000));
        const QString events = place.filePath(QStringLiteral("events-%1").arg(++this->runs));
        Leftovers leftovers{build};
        QProcessEnvironment environment = environmentFor(events);
        environment.insert(QStringLiteral("BRISKO_TEST_COPIES"), QStringLiteral("2"));
        environment.insert(QStringLiteral("BRISKO_TEST_TICKS"), QStringLiteral("2"));
        TerminalRun run;
        const QString output = events + QStringLiteral(".output");
        const auto said = [&] {
            QFile file(output);
            file.open(QIODevice::ReadOnly);
            return QStringLiteral("run %1, signal %2 us after %3:\n")
                       .arg(i)
                       .arg(delayUs)
                       .arg(QString::fromLatin1(from))
                       .toUtf8() +
                   file.readAll() + "\nevents: " + linesOf(events).join(" | ");
        };
        // Where the moment counted from shows, and what it says there.
        QString shows;
        QByteArray says;
        if (from == "the build's end") {
            shows = events + QStringLiteral(".built");
            says = "built";
        } else if (from == "the program's start") {
            shows = output;
            says = "Starting briskotool";
        }
        QVERIFY(run.start(environment, output, tree + QStringLiteral("/scripts/run")));
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            QFile file(shows);
            if (shows.isEmpty() || (file.open(QIODevice::ReadOnly) && file.readAll().contains(says)))
                break;
            QVERIFY2(run.running() && !timer.hasExpired(60000), said().constData());
            QThread::usleep(200);
        }
        QThread::usleep(ulong(delayUs));
        // The script runs until a signal comes: the last copy waits for one.
        QVERIFY2(run.running(), said().constData());
        QVERIFY(target == kTerminal ? run.interrupt() : run.signal(signalNumber));
        QVERIFY2(run.waitForEnd(90000), said().constData());
        QVERIFY2(run.endedBy(signalNumber), said() + "\nstatus " + QByteArray::number(run.status));
        for (const pid_t pid : processesIn(build)) {
            const QByteArray left = commandLineOf(pid);
            QVERIFY2(left.isEmpty() || left.contains("/bin/player"),
                     said() + "\nleft running: " + left);
        }
    }
}

QTEST_GUILESS_MAIN(TestRunScript)
#include "test_runscript.moc"
