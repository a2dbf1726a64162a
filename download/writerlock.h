#pragma once
// The one writer of a download's file: an exclusive lock (flock) on the file itself, held
// through a descriptor of it for as long as its holder may write to it. A download takes
// it before it looks at what the file holds (and before it asks the service for anything),
// and so does whatever moves or deletes such a file, so that two writers (two jobs, two
// copies of the program, two users) never append to one partial file. A file system
// without locks (NFS without its lock daemon) cannot guard the file: it is written
// unguarded, as it always was. Nothing is ever opened or made through a symbolic link: a
// link at the path, whatever it leads to, is not the download's file.
#include <QByteArray>
#include <QString>

#include <sys/types.h>

class WriterLock {
public:
    enum class State {
        Held,      // the file is the holder's to write
        Unguarded, // the file system has no locks
        Busy,      // another writer holds it
        NoFile,    // the file could not be opened
        NotAFile,  // something else stands at the path: a folder, a FIFO, a device
        Link,      // a symbolic link stands at the path (one that leads nowhere too)
    };

    // Which file it is, whatever its path. The inode number alone is given to the next file
    // made once the file is gone (ext4 does so at once), so the file is also known by what
    // the kernel never hands to another one: its handle (the inode with its generation, as
    // NFS names files) and its birth time, where the file system gives them. The device is
    // known only within one run of the program (its number may change at the next boot).
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        QByteArray handle; // "type:hex" of name_to_handle_at; empty where there is none
        qint64 bornSeconds = 0;
        qint32 bornNanoseconds = 0;
        bool born = false; // the birth time is known

        bool known() const { return inode != 0; }
        // Whether the two may be one file: every part both know is the same. Where neither
        // a handle nor a birth time is known on both sides, only the inode number tells,
        // which may be another's.
        bool operator==(const Identity& other) const;
        bool operator!=(const Identity& other) const { return !(*this == other); }
        // As the download list keeps it (no device), and back; unknown from text that is
        // none.
        QString text() const;
        static Identity fromText(const QString& text);
    };

    // Opens the regular file for appending, made when missing and never cut, and takes its
    // lock. `holder` names the download that writes, for another download of this program
    // that finds the file held (see heldBy). Never waits on what stands there (a FIFO).
    // Appends land at the file's end whatever another program did to it, so that a change of
    // its length shows what that program did (AppendedFile).
    static WriterLock forWriting(const QString& path, const QString& holder = QString());
    // The same for a file it makes, exclusively: NoFile when anything stands at the path
    // already (a link to nowhere too), or the file can't be made.
    static WriterLock forNewFile(const QString& path, const QString& holder = QString());
    // Takes the lock of the file there, to move or delete it (NoFile when there is none).
    // The file is opened for writing where it lets us, as its writers open it: NFS takes an
    // exclusive lock only through such a descriptor. Never waits on what stands there.
    static WriterLock ofExisting(const QString& path);

    // Holds nothing (NoFile).
    WriterLock() = default;
    WriterLock(WriterLock&& other) noexcept;
    WriterLock& operator=(WriterLock&& other) noexcept;
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;
    // Closes the descriptor, which lets go of the lock (unless a copy of it is still
    // open: a stream made of a duplicate of descriptor() holds it too).
    ~WriterLock();

    State state() const { return m_state; }
    bool mayWrite() const { return m_state == State::Held || m_state == State::Unguarded; }
    // The open file while the state allows writing; -1 otherwise.
    int descriptor() const { return m_fd; }
    // Busy: the holder named by the download of this program that holds the file; empty
    // when another program (or another copy of this one) holds it.
    QString heldBy() const { return m_heldBy; }
    // Whether the open file is still the one at the path: not deleted, moved away or
    // replaced since it was opened.
    bool stillAtPath() const;
    // Whether forWriting or forNewFile made the file: nothing stood at the path before.
    bool made() const { return m_made; }
    // The open file's; a default one when none is open.
    Identity identity() const;
    // Of the file open as `fd`; a default one when it can't be told.
    static Identity identityOf(int fd);
    // Of the regular file at `path`, not through a link; a default one when none is there.
    static Identity identityAt(const QString& path);
    // Removes the file while it is empty and still the one at the path, under a lock that
    // guards it (Held): a download that wrote nothing leaves nothing behind where nothing
    // stood. The lock is held on until it is let go of. True when the file went.
    bool removeIfEmpty();

private:
    WriterLock(const QString& path, int access, const QString& holder);
    void release();

    QString m_path;
    int m_fd = -1;
    State m_state = State::NoFile;
    QString m_heldBy;
    bool m_named = false; // its holder's name is known to the other downloads
    bool m_made = false;  // the file was made here
};
