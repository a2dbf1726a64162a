// brisko-bench-writerwatch: what the watcher of the files waiting downloads wait for costs
// the GUI thread, with thousands of waiting rows: 6 000 rows in 6 000 folders, and 6 000 in
// one folder. Every file is held by another writer the whole time (the lock answers "held"
// for every file, so no descriptor stays open), and the watcher looks once a second, as
// designed. The GUI thread's processor time over the run is what the rounds cost it there:
// handing the folders out and taking the answers back. The goal: a round with nothing free
// costs about a step for each folder, never a pass over the rows for each folder's answer.
//
// Usage: brisko-bench-writerwatch [--seconds N] [FOLDER]
//   FOLDER     where the rows' folders go (default: a fresh temporary folder)
//   --seconds  how long each case runs (default 10)
// Prints key=value lines, for each case (<rows>x<folders>): <case>_rounds (after the first
// two, which list every folder's files and learn the folders' real paths, and are not
// counted), <case>_gui_cpu_ms (over those
// rounds: the GUI thread's processor time, the event loop's turns included),
// <case>_gui_cpu_ms_per_round, <case>_steps_per_round, <case>_threads_most (the watcher's
// threads at once, sampled).
#include "download/downloadfile.h"
#include "download/writerwatch.h"
#include "transfer/transferenvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Every file is held by another writer.
class AllHeld : public TransferEnvironment {
public:
    AllHeld() : replaced(install(this)) {}
    ~AllHeld() override { install(replaced); }
    platform::FileLock lockFile(int, const QString&) override { return platform::FileLock::Held; }

private:
    TransferEnvironment* replaced;
};

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

int threadCount() {
    return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

void runCase(const QString& root, int rows, int folders, int seconds) {
    const QString name = QString("%1x%2").arg(rows).arg(folders);
    std::vector<std::unique_ptr<DownloadFile>> jobs;
    for (int i = 0; i < rows; ++i) {
        const QString folder = QString("%1/%2/thư mục %3").arg(root, name).arg(i % folders);
        QDir().mkpath(folder);
        const QString path = folder + QString("/tệp %1.bin").arg(i);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        jobs.push_back(std::make_unique<DownloadFile>(QString("tệp %1.bin").arg(i), path, "code",
                                                      "", "1", "false",
                                                      "https://www.localhost/file/code", "", 4000));
    }
    const int threadsBefore = threadCount();
    WriterWatch watch;
    int rounds = 0;
    std::atomic<int> most{0};
    // Sampled off the GUI thread, so that its time is the watcher's alone.
    std::atomic<bool> sampling{true};
    std::thread sampler([&] {
        while (sampling) {
            most = std::max(most.load(), threadCount());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    for (const auto& job : jobs)
        watch.watch(job.get(), job->getPath());
    // A round is a look of the timer's: seen by the steps' growth. The first two are not
    // counted.
    qint64 stepsSeen = 0;
    qint64 stepsFrom = 0;
    double cpuFrom = 0;
    QEventLoop loop;
    QTimer counter;
    QObject::connect(&counter, &QTimer::timeout, [&] {
        if (watch.stepsTaken() == stepsSeen)
            return;
        stepsSeen = watch.stepsTaken();
        if (++rounds == 2) {
            stepsFrom = stepsSeen;
            cpuFrom = threadCpuMs();
            QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        }
    });
    counter.start(100);
    loop.exec();
    const double cpu = threadCpuMs() - cpuFrom;
    sampling = false;
    sampler.join();
    // The rounds after the first two, and what they cost.
    rounds = std::max(1, rounds - 2);
    const int perRound = rounds;
    const qint64 steps = watch.stepsTaken() - stepsFrom;
    std::printf("%s_rounds=%d\n", qPrintable(name), rounds);
    std::printf("%s_gui_cpu_ms=%.1f\n", qPrintable(name), cpu);
    std::printf("%s_gui_cpu_ms_per_round=%.3f\n", qPrintable(name), cpu / perRound);
    std::printf("%s_steps_per_round=%lld\n", qPrintable(name), (long long)(steps / perRound));
    std::printf("%s_threads_most=%d\n", qPrintable(name),
                std::max(0, most.load() - threadsBefore - 1));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int seconds = 10;
    QString folder;
    const QStringList arguments = app.arguments().mid(1);
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--seconds" && i + 1 < arguments.size())
            seconds = arguments[++i].toInt();
        else
            folder = arguments[i];
    }
    QTemporaryDir temporary;
    if (folder.isEmpty())
        folder = temporary.path();
    const AllHeld held;
    runCase(folder, 6000, 6000, seconds);
    runCase(folder, 6000, 1, seconds);
    return 0;
}
