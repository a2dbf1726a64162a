// brisko-bench-history: the download history at login, and its saves.
//
// Login: what the download tab does on the GUI thread with the history when it opens,
// for a history of 10 500 and one of 50 500 entries (all but 500 of them unfinished):
// the file read and parsed into jobs (parse), the unfinished jobs added to the queue
// model and the finished ones to the finished list (add), then every job queued at once,
// as the automatic start after login and "Start all" do (queue all; no place to run, so
// nothing starts), and every job stopped again, as "Pause all" and the logout do (stop
// all). Each of these grows linearly with the entries when the ratio of the two sizes'
// times stays near 5; the goal for parse and add together is at most 6.
//
// Save: the same list of 10 000 queued and 500 finished downloads, every one with a
// password, copied as a save of the tab copies it on the GUI thread (snapshot), then saved
// and loaded the way the tab does (the whole document built in memory, written atomically;
// read back into jobs).
//
// Seen: a damaged list whose one download carries 10 000 to 80 000 answers seen (the
// program writes 16 at most), loaded as at login, beside the same list with those bytes in
// an attribute the reader passes over: reading the answers costs next to nothing more
// than reading the XML when it is linear.
//
// Usage: brisko-bench-history [--rounds N] [--only login|save|seen] [FOLDER]
//   FOLDER    where the list files go (default: a fresh temporary folder)
//   --rounds  how many times each is timed (default 7); medians are printed
//   --only    runs one of the three
// Prints key=value lines:
//   login_<entries>_parse_ms, login_<entries>_add_ms, login_<entries>_ms (the two
//   together), queue_all_<entries>_ms, stop_all_<entries>_ms for 10500 and 50500;
//   login_ratio, queue_all_ratio, stop_all_ratio (50 500 over 10 500);
//   entries, file_bytes, snapshot_ms_median, snapshot_ms_max, save_ms_median, save_ms_max,
//   load_ms_median, load_ms_max;
//   seen_<answers>_bytes, seen_<answers>_load_ms and seen_<answers>_xml_ms (the bytes
//   passed over) for 10000, 20000, 40000 and 80000.
#include "download/downloadhistory.h"
#include "download/tabledownloadmodel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kFinished = 500;
constexpr int kSaveQueued = 10000;
constexpr int kSmallQueued = 10000;
constexpr int kLargeQueued = 50000;
constexpr double kLoginRatioGoal = 6.0;
constexpr int kSeenCounts[] = {10000, 20000, 40000, 80000};

QList<DownloadFile*> makeJobs(int queued) {
    QList<DownloadFile*> jobs;
    for (int i = 0; i < queued + kFinished; ++i) {
        const QString name = QString::fromUtf8("Phim bộ tập %1 - bản đẹp.mkv").arg(i);
        const QString password =
            i % 2 ? QStringLiteral("pass%1").arg(i) : QString::fromUtf8("mật khẩu %1").arg(i);
        auto* job = new DownloadFile(name, QString::fromUtf8("/home/người dùng/Tải về/") + name,
                                     QStringLiteral("C%1").arg(i), QStringLiteral("mô tả"),
                                     QStringLiteral("1"), QStringLiteral("false"),
                                     QStringLiteral("https://www.brisko.vn/file/C%1").arg(i),
                                     password, 734003200 + i);
        const bool finished = i >= queued;
        job->setFinished(finished);
        if (!finished)
            job->setSession(QStringLiteral("https://dl.brisko.vn/d/%1/abcdef0123456789").arg(i));
        jobs << job;
    }
    return jobs;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double msSince(QElapsedTimer& clock) {
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    return ms;
}

struct Login {
    int entries = 0;
    double parseMs = 0;
    double addMs = 0;
    double queueAllMs = 0;
    double stopAllMs = 0;
    double loginMs() const { return parseMs + addMs; }
};

// Writes a history of `queued` unfinished and 500 finished entries, then opens it as the
// tab does, `rounds` times; the medians of each step.
bool timeLogin(const QString& path, int queued, int rounds, Login& result) {
    {
        const QList<DownloadFile*> jobs = makeJobs(queued);
        const auto saved = DownloadHistory::write(
            path, DownloadHistory::document(jobs, QStringLiteral("bench@brisko.local")));
        qDeleteAll(jobs);
        if (saved != DownloadHistory::SaveResult::Saved) {
            std::fprintf(stderr, "the history of %d entries could not be written\n",
                         queued + kFinished);
            return false;
        }
    }
    std::vector<double> parse, add, queueAll, stopAll;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        // No service to ask: every stored size is a whole number.
        const DownloadHistory::Loaded loaded = DownloadHistory::load(path, {});
        parse.push_back(msSince(clock));

        auto* model = new TableDownloadModel;
        model->setMaxThreads(0);
        clock.restart();
        QList<DownloadFile*> finished;
        QList<DownloadFile*> unfinished;
        for (DownloadFile* job : loaded.jobs)
            (job->isFinished() ? finished : unfinished).append(job);
        model->addJobs(unfinished);
        add.push_back(msSince(clock));

        model->queueItem(-1);
        queueAll.push_back(msSince(clock));
        model->stopItem(-1);
        stopAll.push_back(msSince(clock));

        result.entries = loaded.jobs.size();
        delete model;
        qDeleteAll(loaded.jobs);
        if (loaded.broken || unfinished.size() != queued) {
            std::fprintf(stderr, "the history of %d entries did not load whole\n",
                         queued + kFinished);
            return false;
        }
    }
    result.parseMs = median(parse);
    result.addMs = median(add);
    result.queueAllMs = median(queueAll);
    result.stopAllMs = median(stopAll);
    return true;
}

void printLogin(const Login& login) {
    std::printf("login_%d_parse_ms=%.1f\n", login.entries, login.parseMs);
    std::printf("login_%d_add_ms=%.1f\n", login.entries, login.addMs);
    std::printf("login_%d_ms=%.1f\n", login.entries, login.loginMs());
    std::printf("queue_all_%d_ms=%.1f\n", login.entries, login.queueAllMs);
    std::printf("stop_all_%d_ms=%.1f\n", login.entries, login.stopAllMs);
    std::fflush(stdout);
}

// Saves and loads the list of kSaveQueued queued and 500 finished downloads.
bool timeSaves(const QString& path, int rounds) {
    const QList<DownloadFile*> jobs = makeJobs(kSaveQueued);
    std::vector<double> snapshots;
    std::vector<double> saves;
    std::vector<double> loads;
    int loaded = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        // What a save costs the GUI thread: the copy of the entries.
        const QVector<DownloadHistory::Entry> copied = DownloadHistory::snapshot(jobs);
        snapshots.push_back(msSince(clock));
        if (copied.size() != jobs.size()) {
            std::fprintf(stderr, "the snapshot missed entries\n");
            qDeleteAll(jobs);
            return false;
        }
        clock.restart();
        const auto result = DownloadHistory::write(
            path, DownloadHistory::document(jobs, QStringLiteral("bench@brisko.local")));
        saves.push_back(msSince(clock));
        if (result != DownloadHistory::SaveResult::Saved) {
            std::fprintf(stderr, "the save failed\n");
            qDeleteAll(jobs);
            return false;
        }
        const DownloadHistory::Loaded list = DownloadHistory::load(path, {});
        loads.push_back(msSince(clock));
        loaded = list.jobs.size();
        qDeleteAll(list.jobs);
    }
    qDeleteAll(jobs);
    std::printf("entries=%d\n", loaded);
    std::printf("file_bytes=%lld\n", static_cast<long long>(QFileInfo(path).size()));
    std::printf("snapshot_ms_median=%.2f\nsnapshot_ms_max=%.2f\n", median(snapshots),
                *std::max_element(snapshots.begin(), snapshots.end()));
    std::printf("save_ms_median=%.1f\nsave_ms_max=%.1f\n", median(saves),
                *std::max_element(saves.begin(), saves.end()));
    std::printf("load_ms_median=%.1f\nload_ms_max=%.1f\n", median(loads),
                *std::max_element(loads.begin(), loads.end()));
    return loaded == kSaveQueued + kFinished;
}

// Median time of `rounds` loads of the list at `path`; negative when it did not load one
// download with `seen` answers seen.
double timeLoad(const QString& path, int rounds, int seen) {
    std::vector<double> loads;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        const DownloadHistory::Loaded loaded = DownloadHistory::load(path, {});
        loads.push_back(msSince(clock));
        const bool whole = !loaded.broken && loaded.jobs.size() == 1 &&
                           loaded.jobs.first()->serverRecord().seen.size() == seen;
        qDeleteAll(loaded.jobs);
        if (!whole)
            return -1;
    }
    return median(loads);
}

// A list whose one download carries `answers` answers seen, loaded as at login; and the
// same bytes in an attribute the reader passes over, which is what reading the XML
// costs anyway.
bool timeSeen(const QString& folder, int answers, int rounds) {
    DownloadHistory::Entry entry;
    entry.name = QStringLiteral("damaged.bin");
    entry.path = QStringLiteral("/home/user/Downloads/damaged.bin");
    entry.url = QStringLiteral("https://www.brisko.vn/file/DAMAGED");
    entry.typeFile = QStringLiteral("1");
    entry.session = QStringLiteral("https://dl.brisko.vn/d/1/abcdef0123456789");
    entry.size = 734003200;
    for (int i = 0; i < answers; ++i)
        entry.record.seen.append({700000000 + i, "\"v" + QByteArray::number(i % 100) + '"'});
    const QByteArray document = DownloadHistory::document(QVector<DownloadHistory::Entry>{entry},
                                                          QStringLiteral("bench@brisko.local"));
    const QString path = folder + QStringLiteral("/history.dl.seen.xml");
    const QString plainPath = folder + QStringLiteral("/history.dl.plain.xml");
    if (DownloadHistory::write(path, document) != DownloadHistory::SaveResult::Saved ||
        DownloadHistory::write(plainPath, QByteArray(document).replace(" seen=", " note=")) !=
            DownloadHistory::SaveResult::Saved)
        return false;
    const double ms = timeLoad(path, rounds, ServerFile::kMaxSeen);
    const double plainMs = timeLoad(plainPath, rounds, 0);
    if (ms < 0 || plainMs < 0)
        return false;
    std::printf("seen_%d_bytes=%lld\n", answers, static_cast<long long>(document.size()));
    std::printf("seen_%d_load_ms=%.1f\n", answers, ms);
    std::printf("seen_%d_xml_ms=%.1f\n", answers, plainMs);
    std::fflush(stdout);
    return true;
}

bool runSeen(const QString& folder, int rounds) {
    for (const int answers : kSeenCounts) {
        if (!timeSeen(folder, answers, rounds)) {
            std::fprintf(stderr, "the list with %d answers seen did not load\n", answers);
            return false;
        }
    }
    return true;
}

bool runLogin(const QString& folder, int rounds) {
    Login small;
    Login large;
    if (!timeLogin(folder + QStringLiteral("/history.dl.1.xml"), kSmallQueued, rounds, small))
        return false;
    printLogin(small);
    if (!timeLogin(folder + QStringLiteral("/history.dl.2.xml"), kLargeQueued, rounds, large))
        return false;
    printLogin(large);
    const double ratio = large.loginMs() / small.loginMs();
    std::printf("login_ratio=%.2f  (%d over %d entries; goal: at most %.0f)\n", ratio,
                large.entries, small.entries, kLoginRatioGoal);
    std::printf("queue_all_ratio=%.2f\n", large.queueAllMs / small.queueAllMs);
    std::printf("stop_all_ratio=%.2f\n", large.stopAllMs / small.stopAllMs);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int rounds = 7;
    const int roundsAt = args.indexOf(QStringLiteral("--rounds"));
    if (roundsAt >= 0 && roundsAt + 1 < args.size()) {
        rounds = std::max(1, args.at(roundsAt + 1).toInt());
        args.erase(args.begin() + roundsAt, args.begin() + roundsAt + 2);
    }
    QString only;
    const int onlyAt = args.indexOf(QStringLiteral("--only"));
    if (onlyAt >= 0 && onlyAt + 1 < args.size()) {
        only = args.at(onlyAt + 1);
        args.erase(args.begin() + onlyAt, args.begin() + onlyAt + 2);
    }
    QTemporaryDir scratch;
    const QString folder = args.isEmpty() ? scratch.path() : args.first();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot use the folder %s\n", qUtf8Printable(folder));
        return 1;
    }
    const auto runs = [&only](const char* name) { return only.isEmpty() || only == name; };
    if (runs("login") && !runLogin(folder, rounds))
        return 1;
    if (runs("save") && !timeSaves(folder + QStringLiteral("/history.dl.3.xml"), rounds))
        return 1;
    if (runs("seen") && !runSeen(folder, rounds))
        return 1;
    return 0;
}
