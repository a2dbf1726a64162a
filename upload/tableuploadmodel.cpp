#include "upload/tableuploadmodel.h"

#include "core/globals.h"

namespace {

// The upload's own column, after the shared ones.
enum Column {
    ColumnFolder = 6,
    ColumnCount = 7,
};

} // namespace

TableUploadModel::TableUploadModel(QObject* parent) : TransferTableModel(parent) {
    UploadFile::registerMetaTypes();
}

TableUploadModel::~TableUploadModel() {
    stopAllAndWait();
}

int TableUploadModel::dataColumns() const {
    return ColumnCount;
}

QVariant TableUploadModel::ownColumn(const UploadFile* job, int column, int) const {
    return column == ColumnFolder ? QVariant(job->getFolder().getName()) : QVariant();
}

void TableUploadModel::watch(UploadFile* job) {
    connect(job, &UploadFile::dataChanged, this, &TableUploadModel::uploadChanged);
    connect(job, &UploadFile::taskUploadDone, this, &TableUploadModel::taskUploadDone);
    connect(job, &UploadFile::locationObtained, this, &TableUploadModel::locationObtained);
    connect(job, &QObject::destroyed, this, [this, job] { forget(job); });
}

void TableUploadModel::runNext() {
    queue.rounds.run([this] {
        // An upload keeps its place through its waits: none asks for one back.
        queue.startPending(
            maxRunning, uploadStoppedByUser, [](UploadFile* job) { job->startUpload(); },
            [](UploadFile*) {}, [this] { emit queueUploadComplete(); });
    });
}

void TableUploadModel::taskUploadDone() {
    // Only the pointer is used: a job is freed only after its end was delivered.
    auto* job = static_cast<UploadFile*>(sender());
    if (queue.endRun(job)) {
        const int row = queue.rowOf(job);
        if (row >= 0)
            markQueued(row);
    }
    runNext();
}

void TableUploadModel::markQueued(int row) {
    UploadFile* job = queue.at(row);
    if (job->isRunning()) {
        // A run told to stop is queued once its end is back.
        if (job->stopAsked())
            queue.startAtEnd(job);
        return;
    }
    if (job->getState() == UploadFile::StateQueued)
        return;
    job->setStatusText(tr("Queued"));
    job->setState(UploadFile::StateQueued);
    // Before the change is told: a receiver may ask the user something, and rows move
    // while the question is open.
    insertPending(row);
    // What uploadChanged does for a status change, for the row known already.
    queue.noteSpeed(job);
    emitCell(row, ColumnStatus);
    emit dataChangedRC(row);
}

void TableUploadModel::queueItem(int row) {
    if (queue.holds(row)) {
        markQueued(row);
    } else if (row == -1 || row >= queue.size()) {
        queue.queueAll([this](int at) { markQueued(at); });
    }
    if (queue.placesTaken.size() < maxRunning)
        runNext();
}

void TableUploadModel::stopItem(int row) {
    if (row < -1)
        return;
    if (queue.holds(row)) {
        UploadFile* job = queue.at(row);
        queue.dropStart(job);
        queue.removePending(job);
        job->stopUpload();
        return;
    }
    queue.stopAll([](UploadFile* job) { job->stopUpload(); });
}

void TableUploadModel::emitCell(int row, int column) {
    // A job that left the table has no cell to refresh.
    const QModelIndex cell = index(row, column);
    if (cell.isValid())
        emit dataChanged(cell, cell);
}

void TableUploadModel::uploadChanged(UploadFile* cfile, UploadFile::UploadFileFlags flagChanged) {
    const int row = queue.rowOf(cfile);
    if (row >= 0)
        queue.noteSpeed(cfile);
    switch (flagChanged) {
    case UploadFile::StatusChanged:
        emitCell(row, ColumnStatus);
        break;
    case UploadFile::ProgressChanged:
        emitCell(row, ColumnPercent);
        break;
    case UploadFile::SpeedChanged: {
        emit speedChanged(queue.totalSpeed());
        emitCell(row, ColumnSpeed);
        break;
    }
    case UploadFile::RemainingChanged:
        emitCell(row, ColumnRemaining);
        break;
    case UploadFile::UploadDone:
        if (row < 0)
            return;
        // The finished job leaves the queue now, even while its thread is still ending,
        // so it stands in exactly one list once the owner takes it over. It uploads no
        // more either: its place counts as given back for whoever asks now (the tab
        // shows its finished uploads once none runs); its own end starts the next job.
        removeJobRows(row, 1);
        queue.endRun(cfile);
        queue.noteFinished();
        emit uploadComplete(cfile);
        emit layoutAboutToBeChanged();
        emit layoutChanged();
        emit uploadCompleteRC(row);
        return;
    default:
        break;
    }
    emit dataChangedRC(row);
}
