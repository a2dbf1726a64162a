#include "download/writerwatch.h"

#include "core/timesource.h"
#include "download/writerlock.h"
#include "platform/ownthreads.h"

#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// How often the files are looked at.
constexpr std::chrono::milliseconds kLookEvery{1000};
// How long the watcher's end waits for the looks on their way.
constexpr std::chrono::seconds kEndWait{10};
// The look threads a healthy disk needs at most; a folder whose look hangs adds one.
constexpr int kLookThreads = 2;

// The folder a file is looked at with: files of one folder share its disk.
QString folderOf(const QString& path) {
    return QFileInfo(path).path();
}

} // namespace

// The looks handed to the look threads, and where they report: the watcher, until it goes.
struct WriterWatch::Lookouts {
    struct Look {
        QString folder;
        QStringList files;
    };

    std::mutex mutex;
    std::condition_variable ended;
    WriterWatch* owner = nullptr;
    std::deque<Look> waiting;
    std::map<QString, Clock::time_point> busy; // the looks the threads are at, since when
    int threads = 0;

    // The look threads to start now that `waiting` grew: enough that none of it waits for a
    // thread held by a look that hangs. Under the mutex.
    int threadsWanted(Clock::duration hangsAfter) const {
        const Clock::time_point now = Clock::now();
        int hung = 0;
        for (const auto& [folder, since] : busy) {
            if (now - since >= hangsAfter)
                ++hung;
        }
        const int free = threads - int(busy.size());
        const int room = kLookThreads + hung - threads;
        return std::max(0, std::min(int(waiting.size()) - free, room));
    }

    // A look thread: takes the waiting looks one by one, and ends once none is left.
    static void lookOut(const std::shared_ptr<Lookouts>& lookouts) {
        Lookouts& box = *lookouts;
        for (;;) {
            Look look;
            {
                std::lock_guard<std::mutex> lock(box.mutex);
                if (box.waiting.empty() || !box.owner) {
                    --box.threads;
                    box.ended.notify_all();
                    return;
                }
                look = std::move(box.waiting.front());
                box.waiting.pop_front();
                box.busy[look.folder] = Clock::now();
            }
            QStringList freePaths;
            for (const QString& path : qAsConst(look.files)) {
                // Taken and let go of at once: what is no longer there, or is no file, is
                // free too, and the download finds out what it is as it starts again.
                if (WriterLock::ofExisting(path).state() != WriterLock::State::Busy)
                    freePaths.append(path);
            }
            // Under the mutex: the watcher does not go meanwhile.
            std::lock_guard<std::mutex> lock(box.mutex);
            box.busy.erase(look.folder);
            if (WriterWatch* owner = box.owner)
                emit owner->lookReturned(look.folder, freePaths, QPrivateSignal());
        }
    }
};

WriterWatch::WriterWatch(QObject* parent)
    : QObject(parent), lookouts(std::make_shared<Lookouts>()) {
    lookouts->owner = this;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &WriterWatch::look);
    connect(this, &WriterWatch::lookReturned, this, &WriterWatch::looked, Qt::QueuedConnection);
}

WriterWatch::~WriterWatch() {
    std::unique_lock<std::mutex> lock(lookouts->mutex);
    lookouts->owner = nullptr;
    lookouts->waiting.clear();
    lookouts->ended.wait_for(lock, kEndWait, [this] { return lookouts->threads == 0; });
}

void WriterWatch::watch(DownloadFile* job, const QString& path) {
    if (!paths.contains(job))
        order.append(job);
    paths.insert(job, path);
    lookSoon();
}

void WriterWatch::forget(DownloadFile* job) {
    if (paths.remove(job) > 0)
        order.removeOne(job);
    // The next job watched is looked at a look's length after it began to wait.
    if (paths.isEmpty())
        timer.stop();
}

void WriterWatch::lookSoon() {
    if (timer.isActive() || paths.isEmpty())
        return;
    const auto every = TimeSource::current().duration(TimeSource::Wait::WriterLook, kLookEvery);
    timer.start(int(every.count()));
}

void WriterWatch::look() {
    // Every folder whose last look has returned, with its files in the order their
    // downloads began to wait, each file once.
    QStringList folders;
    QHash<QString, QStringList> files;
    QSet<QString> seen; // one step for each download, however many wait in one folder
    for (DownloadFile* job : qAsConst(order)) {
        const QString& path = paths.value(job);
        if (seen.contains(path))
            continue;
        seen.insert(path);
        const QString folder = folderOf(path);
        if (out.contains(folder))
            continue;
        QStringList& ofFolder = files[folder];
        if (ofFolder.isEmpty())
            folders.append(folder);
        ofFolder.append(path);
    }
    const auto every = TimeSource::current().duration(TimeSource::Wait::WriterLook, kLookEvery);
    int threads = 0;
    {
        std::lock_guard<std::mutex> lock(lookouts->mutex);
        for (const QString& folder : qAsConst(folders)) {
            out.insert(folder);
            lookouts->waiting.push_back({folder, files.value(folder)});
        }
        threads = lookouts->threadsWanted(every);
        lookouts->threads += threads;
    }
    for (int i = 0; i < threads; ++i)
        platform::startOwnThread([box = lookouts] { Lookouts::lookOut(box); });
    lookSoon();
}

void WriterWatch::looked(const QString& folder, const QStringList& freePaths) {
    out.remove(folder);
    const QSet<QString> free(freePaths.begin(), freePaths.end());
    QList<DownloadFile*> found;
    for (DownloadFile* job : qAsConst(order)) {
        if (free.contains(paths.value(job)))
            found.append(job);
    }
    for (DownloadFile* job : qAsConst(found))
        forget(job);
    // A receiver may watch or forget jobs meanwhile.
    for (DownloadFile* job : qAsConst(found))
        emit fileFree(job);
}
