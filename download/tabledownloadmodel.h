#pragma once
// The table of running and waiting downloads, and the queue scheduler: at most
// maxRunning runs hold a place at once, and only a run with a place transfers; queued jobs
// start in table order, after the runs that waited and want their place back; finished
// jobs leave the table. A run lives from its start to its end; while it waits (to retry,
// or for another writer of its file) it is parked, without thread, file or place: its own
// timer, or the model's watcher of the files, brings it back in line.
// Runs on the GUI thread; it never owns or deletes a job.
#include "download/downloadfile.h"
#include "download/writerwatch.h"
#include "transfer/transfertablemodel.h"

#include <QList>
#include <QStringList>

class TableDownloadModel : public TransferTableModel<DownloadFile> {
    Q_OBJECT
public:
    explicit TableDownloadModel(QObject* parent = nullptr);
    // Stops every job and waits (bounded) for their threads, so that their owner may
    // free them afterwards.
    ~TableDownloadModel() override;

    // Queue one row, or every row when row is -1 or beyond the end.
    void queueItem(int row);
    void stopItem(int row) override;

public slots:
    void downloadChanged(DownloadFile* dfile, DownloadFile::DownloadFileFlags flagChanged);
    // For a job's taskDownloadDone: its run ended, then queued jobs start.
    void taskDownloadDone();
    void runningQueue();

signals:
    void downloadComplete(DownloadFile* job);
    void downloadCompleteRC(int removedIndex);
    // The last live run ended, no job is left to start, the user did not stop the queue,
    // and a transfer finished since the queue last stood idle.
    void queueDownloadComplete();
    void speedChanged(double totalSpeed);
    void dataChangedRC(int index);
    // A job's kept location or what its run learnt changed: the history is behind.
    void historyChanged(DownloadFile* job);

private:
    void watch(DownloadFile* job) override;
    void runEnded(DownloadFile* job);
    // A run parked without its place: to retry, or for its file, which the watcher then
    // looks at for it.
    void placeGivenBack(DownloadFile* job);
    void wantsPlace(DownloadFile* job);
    void fileFree(DownloadFile* job);
    // The job's run took a free name beside another program's file: its row shows it.
    void renamed(DownloadFile* job, const QString& fromPath);
    void markQueued(int row);
    // What downloadChanged does, for the job of a row known already.
    void changedAt(int row, DownloadFile::DownloadFileFlags flagChanged);
    void playWhenReady(DownloadFile* job);
    int dataColumns() const override;
    QVariant ownColumn(const DownloadFile* job, int column, int role) const override;

    WriterWatch* writers;
};
