#pragma once
// Where the downloads wait whose files another writer holds: their runs have ended without
// ending (see DownloadFile::isParked), so they hold no thread, no open file and no place of
// the queue. One watcher looks at their files off the GUI thread (a disk may hang), about
// once a second, and says which downloads found their file free. It only looks: the
// download takes its file's lock itself when it starts again, and waits again if another
// writer was quicker.
//
// The files are looked at disk by disk. A folder lies on the file system mounted deepest on
// its path (read from the system's table of mounts, by the path's text until a look has
// found the folder's real path, then by that), and each file system has one look on its way
// at most, which goes through its folders one after another with one file open at a time.
// A network share that stops answering stops for all its folders: its look stays in the
// kernel and holds back only the downloads on that share, which is not looked at again until
// the look returns, while the other file systems are still looked at every round. At most
// kLookThreads threads look at once, besides those whose look has been on its way for two
// rounds or more: a look the kernel holds keeps its thread until the kernel lets it go, and
// no longer stands in the way of the others. There are kMostLookThreads look threads at
// most, whatever hangs: with fewer hung file systems than that, every other one is still
// looked at each round; with that many, nothing more is, until one returns.
//
// The GUI thread's share of a round is a step for each file system it hands out, a step for
// each file and download found free, and, on a file system where downloads began or ended
// their wait since its last look, a step for each of its folders and for each file of a
// folder that changed: a look is handed a list kept from round to round, and answers only
// with what it found free (and with a folder's real path when that changed). A change of
// the table of mounts costs a pass over the folders, to place them again. Nothing waits
// for a look: one the kernel holds is left to it (platform::KernelMayHold), at the
// watcher's end as at the program's.
// GUI thread only.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <map>
#include <memory>
#include <vector>

class DownloadFile;

class WriterWatch : public QObject {
    Q_OBJECT
public:
    // The most threads that look at once, besides those whose look the kernel holds.
    static constexpr int kLookThreads = 4;
    // The most look threads there are, those the kernel holds included.
    static constexpr int kMostLookThreads = 16;

    explicit WriterWatch(QObject* parent = nullptr);
    // Waits for no look: those on their way tell nobody, and their threads end by
    // themselves (one the kernel holds, whenever it lets go).
    ~WriterWatch() override;

    // Looks at the file at `path` for the job from the next look on, until the job is found
    // free or forgotten.
    void watch(DownloadFile* job, const QString& path);
    void forget(DownloadFile* job);
    bool watches(DownloadFile* job) const { return jobs.contains(job); }

    // The steps the GUI thread has taken for the looks so far (see above): for tests and
    // benchmarks.
    qint64 stepsTaken() const { return steps; }

signals:
    // The job's file was found free (no writer holds it, or it is no longer there); the
    // job is no longer watched. Of one folder's downloads, in the order they began to wait.
    void fileFree(DownloadFile* job);
    // Sent by a look thread: in `folder` (its real path `realFolder`, empty when it has
    // none), the files `freePaths` were found free.
    void folderLooked(const QString& folder, const QString& realFolder,
                      const QStringList& freePaths, QPrivateSignal);
    // Sent by a look thread: the look at the file system mounted at `disk` returned.
    void diskLooked(const QString& disk, QPrivateSignal);

private:
    struct Lookouts;
    struct Watched {
        QString path;
        quint64 since = 0; // when it began to wait, in watch() calls
    };
    // A file waited for, and the jobs that wait for it, in the order they began to.
    struct File {
        quint64 since = 0;
        QList<DownloadFile*> jobs;
    };
    struct Folder {
        QString disk;                     // the mount point of its file system
        QString real;                     // its real path, as the last look found it
        std::map<quint64, QString> files; // the files waited for there, by `since`
        QStringList listed;               // the same, as handed to the looks
        bool changed = true;              // `listed` is behind `files`
    };
    // A folder as a look is handed it.
    struct FolderLook {
        QString folder;
        QString real; // as the watcher knows it: told again only when it changed
        QStringList files;
    };
    using Listing = std::vector<FolderLook>;
    struct Disk {
        QSet<QString> folders;
        // What a look at it is handed, shared with the looks on their way: made again
        // only once its folders or their files changed.
        std::shared_ptr<const Listing> listed;
        bool changed = true;
    };

    void lookSoon();
    void look();
    void folderAnswered(const QString& name, const QString& real, const QStringList& freePaths);
    // Reads the table of mounts, and places every folder again when it changed.
    void readMounts();
    // Puts the folder on the file system its path (its real path, once known) leads to.
    void place(const QString& name, Folder& folder);
    void leaveDisk(const QString& name, const Folder& folder);
    // What a look at the disk is handed now.
    std::shared_ptr<const Listing> listing(Disk& disk);
    void addFile(const QString& path, quint64 since);
    void removeFile(const QString& path, quint64 since);

    QHash<DownloadFile*, Watched> jobs;
    QHash<QString, File> files;
    QHash<QString, Folder> folders;
    QHash<QString, Disk> disks; // the file systems, by mount point
    QSet<QString> out;          // the file systems whose look is on its way
    QByteArray mounts;          // the table of mounts read last
    bool mountsRead = false;
    QStringList mountPoints;
    quint64 watched = 0;
    qint64 steps = 0;
    QTimer timer;
    std::shared_ptr<Lookouts> lookouts;
};
