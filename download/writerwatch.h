#pragma once
// Where the downloads wait whose files another writer holds: their runs have ended without
// ending (see DownloadFile::isParked), so they hold no thread, no open file and no place of
// the queue. One watcher looks at all their files at once, off the GUI thread (a disk may
// hang), once a second, and says which downloads found their file free. It only looks: the
// download takes its file's lock itself when it starts again, and waits again if another
// writer was quicker. GUI thread only.
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class DownloadFile;

class WriterWatch : public QObject {
    Q_OBJECT
public:
    explicit WriterWatch(QObject* parent = nullptr);
    // A look still on its way tells nobody; it is waited for a while (a disk may hang), as
    // the queue waits for its jobs, so that what it uses outlives it.
    ~WriterWatch() override;

    // Looks at the file at `path` for the job from the next look on, until the job is found
    // free or forgotten.
    void watch(DownloadFile* job, const QString& path);
    void forget(DownloadFile* job);
    bool watches(DownloadFile* job) const { return paths.contains(job); }

signals:
    // The job's file was found free (no writer holds it, or it is no longer there); the
    // job is no longer watched. In the order the jobs began to wait.
    void fileFree(DownloadFile* job);

private:
    struct Mailbox;
    void lookSoon();
    void look();
    void looked(const QList<QString>& freePaths);

    QHash<DownloadFile*, QString> paths;
    QList<DownloadFile*> order; // the watched jobs, in the order they began to wait
    QTimer timer;
    bool looking = false; // a look runs on its thread
    std::shared_ptr<Mailbox> mailbox;
};
