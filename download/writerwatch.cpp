#include "download/writerwatch.h"

#include "core/timesource.h"
#include "download/writerlock.h"
#include "platform/ownthreads.h"

#include <QMetaObject>
#include <QSet>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// How often the files are looked at.
constexpr std::chrono::milliseconds kLookEvery{1000};
// How long the watcher's end waits for a look on its way.
constexpr std::chrono::seconds kEndWait{10};

} // namespace

// What a look on its thread reports to: the watcher, until it goes.
struct WriterWatch::Mailbox {
    std::mutex mutex;
    std::condition_variable ended;
    WriterWatch* owner = nullptr;
    bool looking = false;
};

WriterWatch::WriterWatch(QObject* parent) : QObject(parent), mailbox(std::make_shared<Mailbox>()) {
    mailbox->owner = this;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &WriterWatch::look);
}

WriterWatch::~WriterWatch() {
    std::unique_lock<std::mutex> lock(mailbox->mutex);
    mailbox->owner = nullptr;
    mailbox->ended.wait_for(lock, kEndWait, [this] { return !mailbox->looking; });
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
    if (looking || timer.isActive() || paths.isEmpty())
        return;
    const auto every = TimeSource::current().duration(TimeSource::Wait::WriterLook, kLookEvery);
    timer.start(int(every.count()));
}

void WriterWatch::look() {
    if (paths.isEmpty())
        return;
    looking = true;
    QList<QString> files;
    QSet<QString> seen;
    for (DownloadFile* job : qAsConst(order)) {
        const QString& path = paths.value(job);
        if (!seen.contains(path)) {
            seen.insert(path);
            files.append(path);
        }
    }
    const std::shared_ptr<Mailbox> box = mailbox;
    {
        std::lock_guard<std::mutex> lock(box->mutex);
        box->looking = true;
    }
    // One thread for every file watched, with one of them open at a time: the number of
    // downloads waiting costs the program neither threads nor open files.
    platform::startOwnThread([box, files] {
        QList<QString> freePaths;
        for (const QString& path : files) {
            // Taken and let go of at once: what is no longer there, or is no file, is free
            // too, and the download finds out what it is as it starts again.
            if (WriterLock::ofExisting(path).state() != WriterLock::State::Busy)
                freePaths.append(path);
        }
        std::lock_guard<std::mutex> lock(box->mutex);
        box->looking = false;
        box->ended.notify_all();
        if (WriterWatch* owner = box->owner)
            QMetaObject::invokeMethod(
                owner, [owner, freePaths] { owner->looked(freePaths); }, Qt::QueuedConnection);
    });
}

void WriterWatch::looked(const QList<QString>& freePaths) {
    looking = false;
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
    lookSoon();
}
