#pragma once
// Taking a file's exclusive lock (flock), and what each answer of the system means, for
// every lock of the program: a download's file, the running copy's lock files, the lock of
// a folder the program saves into. A lock is held through one open description of the
// file and let go of when its last descriptor closes, so no descriptor of a lock may reach
// a program we start (see processstart.h).
namespace platform {

enum class FileLock {
    Taken, // held through the descriptor until it is closed
    Held,  // another open description of the file holds it (EWOULDBLOCK)
    // The file system takes an exclusive lock only through a descriptor open for writing
    // (EBADF: NFS, where flock is a lock of byte ranges): this one cannot tell whether
    // anyone holds it.
    NeedsWriting,
    // No locks on that file system (ENOLCK: NFS without its lock daemon; EOPNOTSUPP; or
    // anything else the system refuses): nobody's lock guards the file.
    Unsupported,
};

// Takes the exclusive lock of the open file `fd` without waiting; an interrupted attempt
// is made again. `error`, when given, gets the errno of any answer but Taken (0 then).
FileLock lockExclusive(int fd, int* error = nullptr);

// What an errno of flock(LOCK_EX | LOCK_NB) means (0: Taken), for a stand-in of the system
// call.
FileLock lockAnswer(int error);

} // namespace platform
