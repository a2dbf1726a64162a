#pragma once
// The one writer of a download's file: an exclusive lock (flock) on the file itself, held
// through a descriptor of it for as long as its holder may write to it. A download takes
// it before it looks at what the file holds, and so does whatever moves or deletes such a
// file, so that two writers (two jobs, two copies of the program, two users) never append
// to one partial file. A file system without locks (NFS without its lock daemon) cannot
// guard the file: it is written unguarded, as it always was.
#include <QString>

class WriterLock {
public:
    enum class State {
        Held,      // the file is the holder's to write
        Unguarded, // the file system has no locks
        Busy,      // another writer holds it
        NoFile,    // the file could not be opened
    };

    // Opens the file for appending, made when missing and never cut, and takes its lock.
    static WriterLock forWriting(const QString& path);
    // Takes the lock of the file there, to move or delete it (NoFile when there is none).
    // Never waits on what stands there (a FIFO).
    static WriterLock ofExisting(const QString& path);

    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;
    // Closes the descriptor, which lets go of the lock (unless a copy of it is still
    // open: a stream made of dup(descriptor()) holds it too).
    ~WriterLock();

    State state() const { return m_state; }
    bool mayWrite() const { return m_state == State::Held || m_state == State::Unguarded; }
    // The open file while the state allows writing; -1 otherwise.
    int descriptor() const { return m_fd; }

private:
    WriterLock(const QString& path, int flags);

    int m_fd = -1;
    State m_state = State::NoFile;
};
