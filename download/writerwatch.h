#pragma once
// Where the downloads wait whose files another writer holds: their runs have ended without
// ending (see DownloadFile::isParked), so they hold no thread, no open file and no place of
// the queue. One watcher looks at their files off the GUI thread (a disk may hang), about
// once a second, and says which downloads found their file free. It only looks: the
// download takes its file's lock itself when it starts again, and waits again if another
// writer was quicker.
//
// The files are looked at folder by folder, each folder's files one after another with one
// of them open at a time, on a few look threads. A folder whose look is still out (its
// disk hangs: a network share that stopped answering) is not looked at again until that
// look returns, and holds back only its own downloads: the other folders are still looked
// at, on another thread once the hung ones have been out for a look's length. So a healthy
// disk costs a few threads, whatever the number of downloads, and each hung folder one more.
// GUI thread only.
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class DownloadFile;

class WriterWatch : public QObject {
    Q_OBJECT
public:
    explicit WriterWatch(QObject* parent = nullptr);
    // Looks on their way tell nobody; they are waited for a while (a disk may hang), as the
    // queue waits for its jobs, so that what they use outlives them.
    ~WriterWatch() override;

    // Looks at the file at `path` for the job from the next look on, until the job is found
    // free or forgotten.
    void watch(DownloadFile* job, const QString& path);
    void forget(DownloadFile* job);
    bool watches(DownloadFile* job) const { return paths.contains(job); }

signals:
    // The job's file was found free (no writer holds it, or it is no longer there); the
    // job is no longer watched. Of one folder's downloads, in the order they began to wait.
    void fileFree(DownloadFile* job);
    // Sent by a look thread: the look at the folder returned with the files found free.
    void lookReturned(const QString& folder, const QStringList& freePaths, QPrivateSignal);

private:
    struct Lookouts;
    void lookSoon();
    void look();
    void looked(const QString& folder, const QStringList& freePaths);

    QHash<DownloadFile*, QString> paths;
    QList<DownloadFile*> order; // the watched jobs, in the order they began to wait
    QSet<QString> out;          // the folders whose look is on its way
    QTimer timer;
    std::shared_ptr<Lookouts> lookouts;
};
