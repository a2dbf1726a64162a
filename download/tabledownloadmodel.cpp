#include "download/tabledownloadmodel.h"

#include "core/globals.h"

#include <QDir>
#include <QPointer>

namespace {

// The download's own columns, after the shared ones.
enum Column {
    ColumnPath = 6,
    ColumnSession = 7,
    ColumnCount = 8,
};

} // namespace

TableDownloadModel::TableDownloadModel(QObject* parent)
    : TransferTableModel(parent), writers(new WriterWatch(this)) {
    DownloadFile::registerMetaTypes();
    connect(writers, &WriterWatch::fileFree, this, &TableDownloadModel::fileFree);
}

TableDownloadModel::~TableDownloadModel() {
    stopAllAndWait();
}

int TableDownloadModel::dataColumns() const {
    return ColumnCount;
}

QVariant TableDownloadModel::ownColumn(const DownloadFile* job, int column, int role) const {
    if (column == ColumnPath)
        return job->getPath();
    if (column == ColumnSession && role == Qt::DisplayRole)
        return job->getSession();
    return QVariant();
}

void TableDownloadModel::watch(DownloadFile* job) {
    // A job that comes back (re-downloaded) must not be connected twice.
    disconnect(job, nullptr, this, nullptr);
    connect(job, &DownloadFile::dataChanged, this, &TableDownloadModel::downloadChanged);
    connect(job, &DownloadFile::historyChanged, this, &TableDownloadModel::historyChanged);
    // The news of a job that is freed before it arrives is dropped.
    const QPointer<DownloadFile> guarded(job);
    connect(job, &DownloadFile::taskDownloadDone, this, [this, guarded] {
        if (guarded)
            runEnded(guarded);
        else
            runningQueue();
    });
    connect(job, &DownloadFile::placeGivenBack, this, [this, guarded] {
        if (guarded)
            placeGivenBack(guarded);
    });
    connect(job, &DownloadFile::placeWanted, this, [this, guarded] {
        if (guarded)
            wantsPlace(guarded);
    });
    connect(job, &DownloadFile::renamed, this, &TableDownloadModel::renamed);
    connect(job, &QObject::destroyed, this, [this, job] {
        writers->forget(job);
        forget(job);
    });
}

void TableDownloadModel::markQueued(int row) {
    DownloadFile* job = queue.at(row);
    if (queue.runs(job)) {
        // A run told to stop, or ending, is queued once its end is back. One that goes on
        // (waiting to retry) needs no start.
        if (job->stopAsked() || job->getState() == DownloadFile::StateStopped)
            queue.startAtEnd(job);
        return;
    }
    if (job->getState() == DownloadFile::StateWaiting)
        return;
    job->setStatusText(tr("Queued"));
    job->setState(DownloadFile::StateWaiting);
    // Before the change is told: a receiver may ask the user something, and rows move
    // while the question is open.
    insertPending(row);
    changedAt(row, DownloadFile::StatusChanged);
}

void TableDownloadModel::queueItem(int row) {
    if (queue.holds(row)) {
        markQueued(row);
    } else if (row == -1 || row >= queue.size()) {
        queue.queueAll([this](int at) { markQueued(at); });
    }
    if (queue.placesTaken.size() < maxRunning)
        runningQueue();
}

void TableDownloadModel::runningQueue() {
    queue.rounds.run([this] {
        queue.startPending(
            maxRunning, downloadStoppedByUser, [](DownloadFile* job) { job->startDownload(); },
            [](DownloadFile* job) { job->grantPlace(); }, [this] { emit queueDownloadComplete(); });
    });
}

void TableDownloadModel::taskDownloadDone() {
    if (auto* job = qobject_cast<DownloadFile*>(sender()))
        runEnded(job);
    else
        runningQueue();
}

void TableDownloadModel::runEnded(DownloadFile* job) {
    // Its place, if it held one, is free. A job is queued again only once its end is
    // here, so the end never meets another run of it.
    writers->forget(job);
    if (queue.endRun(job)) {
        const int row = queue.rowOf(job);
        if (row >= 0)
            markQueued(row);
    }
    runningQueue();
}

void TableDownloadModel::wantsPlace(DownloadFile* job) {
    // A run stopped meanwhile ends without its next transfer.
    if (!job->stopAsked() && queue.askBack(job))
        runningQueue();
}

void TableDownloadModel::placeGivenBack(DownloadFile* job) {
    if (!queue.liveRuns.contains(job))
        return;
    queue.giveBack(job);
    if (job->isParked()) {
        // Stopped as it parked: the run ends now.
        if (job->stopAsked()) {
            job->stopDownload();
            return;
        }
        // A run that waits to retry comes back by its own timer.
        if (!job->waitsToRetry())
            writers->watch(job, job->getPath());
    }
    runningQueue();
}

void TableDownloadModel::fileFree(DownloadFile* job) {
    if (!job->isParked() || job->waitsToRetry() || !queue.liveRuns.contains(job) ||
        queue.placesTaken.contains(job))
        return;
    // Its thread may still be on its way out, and would not start again: looked at again.
    if (job->isRunning()) {
        writers->watch(job, job->getPath());
        return;
    }
    job->fileFreed();
    if (queue.askBack(job))
        runningQueue();
}

void TableDownloadModel::stopItem(int row) {
    if (row < -1)
        return;
    if (queue.holds(row)) {
        DownloadFile* job = queue.at(row);
        queue.dropStart(job);
        queue.removePending(job);
        queue.leaveLine(job);
        job->stopDownload();
        return;
    }
    queue.stopAll([](DownloadFile* job) { job->stopDownload(); });
}

void TableDownloadModel::downloadChanged(DownloadFile* dfile,
                                         DownloadFile::DownloadFileFlags flagChanged) {
    const int row = queue.rowOf(dfile);
    if (row >= 0)
        changedAt(row, flagChanged);
}

void TableDownloadModel::changedAt(int row, DownloadFile::DownloadFileFlags flagChanged) {
    DownloadFile* dfile = queue.at(row);
    queue.noteSpeed(dfile);
    int column = -1;
    switch (flagChanged) {
    case DownloadFile::StatusChanged:
        column = ColumnStatus;
        break;
    case DownloadFile::ProgressChanged:
        column = ColumnPercent;
        playWhenReady(dfile);
        break;
    case DownloadFile::SpeedChanged:
        column = ColumnSpeed;
        emit speedChanged(queue.totalSpeed());
        break;
    case DownloadFile::RemainingChanged:
        column = ColumnRemaining;
        break;
    case DownloadFile::DownloadDone:
        // The finished job leaves the queue now, even while its thread is still
        // ending, so it stands in exactly one list once the owner takes it over.
        removeJobRows(row, 1);
        queue.noteFinished();
        emit downloadComplete(dfile);
        emit layoutAboutToBeChanged();
        emit layoutChanged();
        emit downloadCompleteRC(row);
        return;
    }
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell);
    emit dataChangedRC(row);
}

void TableDownloadModel::renamed(DownloadFile* job, const QString& fromPath) {
    // Only a job of the table is looked at: one freed before the news came is none.
    const int row = queue.rowOf(job);
    if (row < 0)
        return;
    // A video waited for to play goes on being waited for under its new name.
    if (playbackPending && playbackWaitPath == fromPath)
        playbackWaitPath = job->getPath();
    if (columnCount() == 0)
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit dataChangedRC(row);
}

void TableDownloadModel::playWhenReady(DownloadFile* job) {
    if (!playbackPending || job->getPath() != playbackWaitPath || job->progress() < 0.01)
        return;
    playbackPending = false;
    const QString media =
        playbackUseMedia ? playbackMedia : QDir::toNativeSeparators(playbackWaitPath);
    playbackPlayer.startPlayer(media, QString());
}
