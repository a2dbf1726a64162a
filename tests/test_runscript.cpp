// scripts/run as its user lives it: the program restarts itself (a change of language, then
// another) and the local stand-in stays until the last copy has ended. The script runs on a
// build folder of its own whose programs are stand-ins: a stand-in of the service that
// notes when it is stopped, and a briskotool whose copies restart one after the other while
// the script looks for them.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A build folder's CMake project with the targets the script builds, which build nothing.
const char kProject[] = "cmake_minimum_required(VERSION 3.25)\n"
                        "project(standins NONE)\n"
                        "foreach(target brisko-devservice brisko-runcopies briskotool "
                        "translations)\n"
                        "    add_custom_target(${target})\n"
                        "endforeach()\n";

// The stand-in of the service, as the script reads it: where it listens, then how to stop it.
const char kService[] = "#!/bin/sh\n"
                        "trap 'echo stand-in stopped >>\"$BRISKO_TEST_EVENTS\"; kill $sleeper; "
                        "exit 0' TERM\n"
                        "echo '    export BRISKO_API_HOST=127.0.0.1:9'\n"
                        "echo 'Stop with Ctrl+C'\n"
                        "sleep 600 &\n"
                        "sleeper=$!\n"
                        "wait $sleeper\n";

// A copy runs a fifth of a second, then restarts as the program does: it starts its
// successor, which runs before the copy ends, and ends. The last copy runs a second more.
const char kProgram[] = "#!/bin/sh\n"
                        "copy=$((${BRISKO_TEST_COPY:-0} + 1))\n"
                        "echo copy $copy >>\"$BRISKO_TEST_EVENTS\"\n"
                        "sleep 0.2\n"
                        "if [ $copy -lt $BRISKO_TEST_COPIES ]; then\n"
                        "    export BRISKO_TEST_COPY=$copy\n"
                        "    ( \"$0\" </dev/null >/dev/null 2>&1 & )\n"
                        "    exit 3\n"
                        "fi\n"
                        "sleep 1\n"
                        "echo last copy ended >>\"$BRISKO_TEST_EVENTS\"\n";

bool writeProgram(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() &&
           file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ExeOwner);
}

} // namespace

class TestRunScript : public QObject {
    Q_OBJECT
private slots:
    void standInOutlivesEveryCopy();
};

// Twenty copies in a row, two language changes many times over: the stand-in stops after the
// last copy has ended, and the script ends with the first copy's status.
void TestRunScript::standInOutlivesEveryCopy() {
    QTemporaryDir place;
    QVERIFY(place.isValid());
    const QString project = place.filePath(QStringLiteral("project"));
    const QString build = place.filePath(QStringLiteral("build"));
    const QString events = place.filePath(QStringLiteral("events"));
    QVERIFY(QDir().mkpath(project) && QDir().mkpath(build + QStringLiteral("/bin")));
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
    QVERIFY(QFile::copy(QStringLiteral(RUNCOPIES_PATH),
                        build + QStringLiteral("/bin/brisko-runcopies")));

    constexpr int kCopies = 20;
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BRISKO_BUILD_DIR"), build);
    environment.insert(QStringLiteral("BRISKO_TEST_EVENTS"), events);
    environment.insert(QStringLiteral("BRISKO_TEST_COPIES"), QString::number(kCopies));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral(BRISKO_SOURCE_DIR "/scripts/run"), QStringList());
    QVERIFY(run.waitForFinished(120000));
    const QByteArray said = run.readAll();
    QFile file(events);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    const QByteArray all = said + "\nevents: " + lines.join(" | ");
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 3, all.constData());
    QVERIFY2(lines.size() == kCopies + 2, all.constData());
    QVERIFY2(lines.at(kCopies - 1) == "copy " + QByteArray::number(kCopies), all.constData());
    QVERIFY2(lines.at(kCopies) == "last copy ended", all.constData());
    QVERIFY2(lines.at(kCopies + 1) == "stand-in stopped", all.constData());
}

QTEST_GUILESS_MAIN(TestRunScript)
#include "test_runscript.moc"
