#pragma once
// Who holds a lock on a file, as the kernel tells every user in /proc/locks: a file that
// cannot be opened (another user's, mode 0600) need not be, and the holder is the process
// the lock names, not whoever made the file.
//
// /proc/locks names a file by the device of its file system's superblock and its inode.
// stat() may give another device: btrfs gives every subvolume, its top level included, an
// anonymous device of its own. The superblock's is read where the kernel keeps it, in
// /proc/self/mountinfo, under the file's mount (statx's mount id). There, though, every
// subvolume numbers its inodes from 256, so a line of the table may be another file's: a
// holder is named only where it is certain.
//
// /proc/locks leaves out the locks of processes its pid namespace cannot see (a container
// or sandbox with a /proc of its own): there no line only means that none is seen, never
// that the file is free.
#include <QString>

#include <sys/types.h>

namespace platform {

struct LockHolding {
    enum class State {
        Held,   // some process holds a lock on the file, or may: a line of the table names
                // its device and inode
        Free,   // none does
        Unknown // it cannot be told: no /proc/locks, no mount to read the device from, or a
                // table that leaves out what this process cannot see
    };
    State state = State::Unknown;
    // The process that holds the file's flock, where that is certain (0 otherwise: a lock
    // of another pid namespace, only a byte-range lock, a line that may be another file's,
    // or a holder whose open files cannot be looked at). The table names the process that
    // took the lock; where that one is gone or has let go while a process it passed its
    // descriptor to holds on (a child of flock(1) or of a script), the holder is the one
    // whose open files show the lock (/proc/PID/fdinfo), among the processes this one may
    // look at (its own user's, or any for root).
    pid_t pid = 0;
};

// The locks on the file at `path` (a link at the path is not followed), or on the file
// that `fd` has open, whose flock is known to be held (a lock taken through it was refused).
LockHolding lockHolding(const QString& path);
LockHolding lockHolding(int fd);

// Whether /proc/locks shows every lock of the system: its /proc is that of the first pid
// namespace, which sees every process.
bool everyLockIsSeen();

// The effective user of a live process; false when it is gone or cannot be read.
bool processUser(pid_t pid, uid_t* uid);
// The command name of a live process ("briskotool", "flock"); empty when it is gone or
// cannot be read.
QString processCommand(pid_t pid);

} // namespace platform
