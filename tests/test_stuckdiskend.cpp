// The end of the program while a download is stuck writing to a disk that stopped
// answering (a network share, a USB stick pulled out): it ends within its own bound all
// the same, its own output flushed, and without waiting on the stream the download holds.
// Each end runs in a child process, whose download's disk stops answering while the answer
// arrives: from then on its file's descriptors write into a FIFO that nobody reads, and once
// the pipe is full, the download's write stays inside the kernel with its stream's lock
// held, as a write to such a disk does. (A FIFO at the download's path itself is refused.)
#include "mainwindow/programexit.h"
#include "platform/endsignals.h"
#include "tests/downloadjobfixture.h"
#include "tests/support/childenvironment.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kChildArgument[] = "--stuck-child";
// The status the program's end is asked to end with.
constexpr int kEndStatus = 7;
// Far past the end's own wait for the program's threads (programexit::kCallsWaitMs).
constexpr int kEndBoundMs = 15000;

void say(const char* line) {
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Until the download's write stays in the kernel: the pipe full, nothing read.
bool waitUntilStuck(int readEnd, int capacity) {
    const QDeadlineTimer deadline(30000);
    int queued = 0;
    while (!deadline.hasExpired()) {
        if (::ioctl(readEnd, FIONREAD, &queued) == 0 && queued >= capacity)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Every descriptor of the file at `path` now writes into `deadEnd`.
void stopAnswering(const QByteArray& path, int deadEnd) {
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& name :
         fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const QByteArray link = QFile::encodeName(fds.filePath(name));
        const ssize_t length = ::readlink(link.constData(), target, sizeof target);
        if (length >= 0 && QByteArray(target, int(length)) == path)
            ::dup2(deadEnd, name.toInt());
    }
}

int child(int argc, char** argv, const QString& end) {
    QApplication app(argc, argv);
    DownloadJobFixture fixture;
    if (!fixture.start())
        return 3;
    auto job = fixture.job(DownloadJobFixture::kSmall, QStringLiteral("stuck.bin"));
    const QByteArray path = QFile::encodeName(job->getPath());
    const QByteArray disk = path + ".disk";
    if (::mkfifo(disk.constData(), 0600) != 0)
        return 4;
    // Open for the whole run and never read: the download's writes fill it and stop there.
    const int readEnd = ::open(disk.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int capacity = readEnd < 0 ? -1 : ::fcntl(readEnd, F_SETPIPE_SZ, 4096);
    const int deadEnd = ::open(disk.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (capacity <= 0 || deadEnd < 0 ||
        ::fcntl(deadEnd, F_SETFL, ::fcntl(deadEnd, F_GETFL) & ~O_NONBLOCK) != 0)
        return 5;
    // A transfer of some seconds: the disk stops answering at its first refresh.
    fixture.service().locationFaults().setBandwidth(50000);
    std::atomic<bool> stopped{false};
    QObject::connect(
        job.get(), &DownloadFile::dataChanged, job.get(),
        [&](DownloadFile*, DownloadFile::DownloadFileFlags flag) {
            if (flag == DownloadFile::ProgressChanged && !stopped.exchange(true))
                stopAnswering(path, deadEnd);
        },
        Qt::DirectConnection);
    job->startDownload();
    if (!waitUntilStuck(readEnd, capacity))
        return 6;
    say("stuck");
    // Written by the program itself and not flushed: the end must flush it.
    std::fputs("last words\n", stdout);
    if (end == QLatin1String("program"))
        programexit::end(kEndStatus);
    EndSignals::endBy(SIGTERM);
}

QString endOf(const QProcess& child) {
    return child.exitStatus() == QProcess::NormalExit
               ? QStringLiteral("exit %1").arg(child.exitCode())
               : QStringLiteral("signal %1").arg(child.exitCode());
}

} // namespace

class TestStuckDiskEnd : public QObject {
    Q_OBJECT
private slots:
    void endsPastAStuckWrite_data();
    void endsPastAStuckWrite();
};

void TestStuckDiskEnd::endsPastAStuckWrite_data() {
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("status");
    QTest::newRow("the program's end") << "program" << QStringLiteral("exit %1").arg(kEndStatus);
    QTest::newRow("the last step of an end signal")
        << "signal" << QStringLiteral("signal %1").arg(SIGTERM);
}

void TestStuckDiskEnd::endsPastAStuckWrite() {
    QFETCH(QString, end);
    QProcess process;
    process.setProcessEnvironment(childEnvironment(QProcessEnvironment::systemEnvironment()));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(),
                  {QString::fromLatin1(kChildArgument), end});
    QVERIFY(process.waitForStarted(10000));
    QByteArray output;
    const QDeadlineTimer ready(60000);
    while (!output.contains("stuck\n") && process.state() == QProcess::Running &&
           !ready.hasExpired()) {
        process.waitForReadyRead(1000);
        output += process.readAllStandardOutput();
    }
    QVERIFY2(output.contains("stuck\n"), qPrintable(endOf(process)));
    const bool ended = process.waitForFinished(kEndBoundMs);
    if (!ended) {
        process.kill();
        process.waitForFinished(10000);
    }
    QVERIFY2(ended, "the end waited on the stuck download");
    output += process.readAllStandardOutput();
    QTEST(endOf(process), "status");
    QVERIFY(output.endsWith("last words\n"));
}

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], kChildArgument) == 0)
        return child(argc, argv, QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestStuckDiskEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_stuckdiskend.moc"
