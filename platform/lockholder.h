#pragma once
// Who holds a lock on a file, as the kernel tells every user in /proc/locks: a file that
// cannot be opened (another user's, mode 0600) need not be, and the holder is the process
// the lock names, not whoever made the file.
//
// /proc/locks names a file by the device of its file system's superblock and its inode.
// stat() may give another device: btrfs gives every subvolume, its top level included, an
// anonymous device of its own. The superblock's is read where the kernel keeps it, in
// /proc/self/mountinfo, under the file's mount (statx's mount id).
#include <QString>

#include <sys/types.h>

namespace platform {

struct LockHolding {
    enum class State {
        Held,   // some process holds a lock on the file
        Free,   // none does
        Unknown // it cannot be told: no /proc/locks, no mount to read the device from
    };
    State state = State::Unknown;
    // The process that holds the file's flock, where /proc/locks names one this process
    // can see (0 otherwise: a lock of another pid namespace, or only a byte-range lock).
    pid_t pid = 0;
};

// The locks on the file at `path` (a link at the path is not followed), or on the file
// that `fd` has open.
LockHolding lockHolding(const QString& path);
LockHolding lockHolding(int fd);

// The effective user of a live process; false when it is gone or cannot be read.
bool processUser(pid_t pid, uid_t* uid);

} // namespace platform
