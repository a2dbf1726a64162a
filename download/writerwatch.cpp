#include "download/writerwatch.h"

#include "core/timesource.h"
#include "download/writerlock.h"
#include "platform/ownthreads.h"
#include "platform/volumes.h"
#include "transfer/transferenvironment.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace {

// How often the files are looked at.
constexpr std::chrono::milliseconds kLookEvery{1000};

// The folder a file is looked at with: files of one folder share its disk.
QString folderOf(const QString& path) {
    return QFileInfo(path).path();
}

// The folder's path with every link on the way followed; empty when it cannot be found.
QString realPathOf(const QString& folder) {
    char* const real = ::realpath(QFile::encodeName(folder).constData(), nullptr);
    if (!real)
        return QString();
    const QString found = QFile::decodeName(real);
    std::free(real);
    return found;
}

} // namespace

// The looks handed to the look threads, and where they report: the watcher, until it goes.
// Shared with the threads, which may outlive the watcher (one the kernel holds, for good).
struct WriterWatch::Lookouts {
    // One file system's folders.
    struct Look {
        QString disk;
        std::shared_ptr<const Listing> folders;
    };

    using Clock = std::chrono::steady_clock;

    std::mutex mutex;
    WriterWatch* owner = nullptr;
    std::deque<Look> waiting;
    int threads = 0; // started and not yet ended
    // When each look on its way began: its thread is busy.
    std::multiset<Clock::time_point> busy;

    // The look threads to start now that `waiting` grew: up to kLookThreads looking, not
    // counting those whose look began `hungAfter` ago or more (the kernel may hold them for
    // good), and kMostLookThreads in all. Under the mutex.
    int threadsWanted(Clock::duration hungAfter) const {
        const int idle = threads - int(busy.size());
        const auto hung = std::distance(busy.begin(), busy.upper_bound(Clock::now() - hungAfter));
        const int looking = threads - int(hung);
        return std::max(0, std::min({int(waiting.size()) - idle, kLookThreads - looking,
                                     kMostLookThreads - threads}));
    }

    // Whether the watcher still wants the looks' answers.
    bool wanted() {
        std::lock_guard<std::mutex> lock(mutex);
        return owner != nullptr;
    }

    // A look thread: takes the waiting looks one by one, and ends once none is left.
    static void lookOut(const std::shared_ptr<Lookouts>& lookouts) {
        Lookouts& box = *lookouts;
        std::multiset<Clock::time_point>::iterator began;
        for (;;) {
            Look look;
            {
                std::lock_guard<std::mutex> lock(box.mutex);
                if (box.waiting.empty() || !box.owner) {
                    --box.threads;
                    return;
                }
                look = std::move(box.waiting.front());
                box.waiting.pop_front();
                began = box.busy.insert(Clock::now());
            }
            for (const FolderLook& folder : *look.folders) {
                if (!box.wanted())
                    break;
                QString real;
                QStringList freePaths;
                {
                    // A disk that stopped answering holds these calls in the kernel, maybe
                    // for good; they use only what the program never frees.
                    const platform::KernelMayHold mayHold;
                    real = realPathOf(folder.folder);
                    for (const QString& path : folder.files) {
                        // Taken and let go of at once: what is no longer there, or is no
                        // file, is free too, and the download finds out what it is as it
                        // starts again.
                        if (WriterLock::ofExisting(path).state() != WriterLock::State::Busy)
                            freePaths.append(path);
                    }
                }
                if (freePaths.isEmpty() && real == folder.real)
                    continue;
                // Under the mutex: the watcher does not go meanwhile.
                std::lock_guard<std::mutex> lock(box.mutex);
                if (WriterWatch* owner = box.owner)
                    emit owner->folderLooked(folder.folder, real, freePaths, QPrivateSignal());
            }
            std::lock_guard<std::mutex> lock(box.mutex);
            box.busy.erase(began);
            if (WriterWatch* owner = box.owner)
                emit owner->diskLooked(look.disk, QPrivateSignal());
        }
    }
};

WriterWatch::WriterWatch(QObject* parent)
    : QObject(parent), lookouts(std::make_shared<Lookouts>()) {
    lookouts->owner = this;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &WriterWatch::look);
    connect(this, &WriterWatch::folderLooked, this, &WriterWatch::folderAnswered,
            Qt::QueuedConnection);
    connect(
        this, &WriterWatch::diskLooked, this, [this](const QString& disk) { out.remove(disk); },
        Qt::QueuedConnection);
}

WriterWatch::~WriterWatch() {
    std::lock_guard<std::mutex> lock(lookouts->mutex);
    lookouts->owner = nullptr;
    lookouts->waiting.clear();
}

void WriterWatch::watch(DownloadFile* job, const QString& path) {
    const auto known = jobs.constFind(job);
    if (known != jobs.constEnd()) {
        if (known->path == path)
            return;
        forget(job);
    }
    const quint64 since = ++watched;
    jobs.insert(job, {path, since});
    File& file = files[path];
    if (file.jobs.isEmpty()) {
        file.since = since;
        addFile(path, since);
    }
    file.jobs.append(job);
    lookSoon();
}

void WriterWatch::forget(DownloadFile* job) {
    const auto known = jobs.find(job);
    if (known == jobs.end())
        return;
    const QString path = known->path;
    jobs.erase(known);
    const auto file = files.find(path);
    file->jobs.removeOne(job);
    if (file->jobs.isEmpty()) {
        removeFile(path, file->since);
        files.erase(file);
    }
    // The next job watched is looked at a look's length after it began to wait.
    if (jobs.isEmpty())
        timer.stop();
}

void WriterWatch::addFile(const QString& path, quint64 since) {
    const QString name = folderOf(path);
    auto found = folders.find(name);
    if (found == folders.end()) {
        found = folders.insert(name, Folder());
        place(name, *found);
    }
    found->files.emplace(since, path);
    found->changed = true;
    disks[found->disk].changed = true;
}

void WriterWatch::removeFile(const QString& path, quint64 since) {
    const QString name = folderOf(path);
    const auto found = folders.find(name);
    found->files.erase(since);
    found->changed = true;
    disks[found->disk].changed = true;
    if (!found->files.empty())
        return;
    leaveDisk(name, *found);
    folders.erase(found);
}

void WriterWatch::place(const QString& name, Folder& folder) {
    const QString disk =
        platform::mountPointOf(folder.real.isEmpty() ? name : folder.real, mountPoints);
    if (disk == folder.disk)
        return;
    leaveDisk(name, folder);
    folder.disk = disk;
    Disk& on = disks[disk];
    on.folders.insert(name);
    on.changed = true;
}

void WriterWatch::leaveDisk(const QString& name, const Folder& folder) {
    const auto disk = disks.find(folder.disk);
    if (disk == disks.end())
        return;
    disk->folders.remove(name);
    disk->changed = true;
    if (disk->folders.isEmpty())
        disks.erase(disk);
}

std::shared_ptr<const WriterWatch::Listing> WriterWatch::listing(Disk& disk) {
    ++steps;
    if (!disk.changed)
        return disk.listed;
    auto listed = std::make_shared<Listing>();
    listed->reserve(size_t(disk.folders.size()));
    for (const QString& name : qAsConst(disk.folders)) {
        Folder& folder = folders[name];
        if (folder.changed) {
            folder.listed.clear();
            for (const auto& file : folder.files)
                folder.listed.append(file.second);
            folder.changed = false;
            steps += qint64(folder.files.size());
        }
        listed->push_back({name, folder.real, folder.listed});
        ++steps;
    }
    disk.listed = std::move(listed);
    disk.changed = false;
    return disk.listed;
}

void WriterWatch::readMounts() {
    const QByteArray table = TransferEnvironment::current().mountTable();
    if (mountsRead && table == mounts)
        return;
    mountsRead = true;
    mounts = table;
    mountPoints = platform::mountPoints(table);
    for (auto folder = folders.begin(); folder != folders.end(); ++folder)
        place(folder.key(), *folder);
}

void WriterWatch::lookSoon() {
    if (timer.isActive() || jobs.isEmpty())
        return;
    const auto every = TimeSource::current().duration(TimeSource::Wait::WriterLook, kLookEvery);
    timer.start(int(std::min<qint64>(every.count(), INT_MAX)));
}

void WriterWatch::look() {
    // The round's length, as lookSoon() set it.
    const std::chrono::milliseconds every(timer.interval());
    readMounts();
    // Every file system whose last look has returned, with each of its folders' files in
    // the order their downloads began to wait, each file once.
    std::vector<Lookouts::Look> looks;
    for (auto disk = disks.begin(); disk != disks.end(); ++disk) {
        if (!out.contains(disk.key()))
            looks.push_back({disk.key(), listing(*disk)});
    }
    int threads = 0;
    {
        std::lock_guard<std::mutex> lock(lookouts->mutex);
        for (Lookouts::Look& look : looks) {
            out.insert(look.disk);
            lookouts->waiting.push_back(std::move(look));
        }
        // A look still on its way after two rounds holds its thread for as long as the kernel
        // holds it, and no longer stands in the way of the other file systems' looks.
        threads = lookouts->threadsWanted(2 * every);
        lookouts->threads += threads;
    }
    for (int i = 0; i < threads; ++i)
        platform::startOwnThread([box = lookouts] { Lookouts::lookOut(box); });
    lookSoon();
}

void WriterWatch::folderAnswered(const QString& name, const QString& real,
                                 const QStringList& freePaths) {
    const auto folder = folders.find(name);
    if (folder == folders.end())
        return;
    if (real != folder->real) {
        folder->real = real;
        disks[folder->disk].changed = true;
        place(name, *folder);
    }
    std::vector<std::pair<quint64, DownloadFile*>> found;
    for (const QString& path : freePaths) {
        ++steps;
        const auto file = files.constFind(path);
        if (file == files.constEnd())
            continue;
        for (DownloadFile* job : file->jobs) {
            found.emplace_back(jobs.value(job).since, job);
            ++steps;
        }
    }
    std::sort(found.begin(), found.end());
    for (const auto& job : found)
        forget(job.second);
    // A receiver may watch or forget jobs meanwhile.
    for (const auto& job : found)
        emit fileFree(job.second);
}
