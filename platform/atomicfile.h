#pragma once
// Replacing a file of the program's own whole or not at all, whatever stands at its path.
// Qt 5's QSaveFile flushes its buffer only inside commit() and does not count a failure
// there: on a full disk it renames a cut file over the old one and reports success. Every
// byte is therefore flushed and synced before the new file takes the old one's name, and
// the folder is synced after, so that the new name survives a power cut.
#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdio>
#include <functional>
#include <sys/types.h>

class QFileDevice;

namespace platform {

// Flushes what `file` buffers and syncs it to the disk. False when either fails: the
// file does not hold every byte written, and must not replace anything.
bool flushAndSync(QFileDevice& file);
bool flushAndSync(std::FILE* file);

// How many originals replaceFile keeps beside one file.
constexpr int kDamagedCopies = 5;
// Where replaceFile keeps the original of the file at `path`: beside it, "<name>.damaged"
// for the first (index 0), "<name>.damaged.1" and so on for later ones.
QString damagedCopyPath(const QString& path, int index = 0);

// Notes that the file at `path` could not be read whole (or at all), for the replaceFile
// of it that comes later, on whatever thread: that one keeps it aside.
void noteDamaged(const QString& path);

enum class ReplaceResult {
    Replaced,
    NoRoom,
    Failed,
    Foreign, // a store read as another user's (StoreOpening::Foreign): left as it stands
};

struct ReplaceOptions {
    // What stands at the path could not be read whole, or at all: it is kept aside (as a
    // file noted damaged is).
    bool keepOriginal = false;
    // The bytes free for this user in a folder; false when that cannot be told. When
    // given, a file larger than the free bytes plus `slack` is not written (NoRoom).
    std::function<bool(const QString& folder, qint64* freeBytes)> freeSpace;
    qint64 slack = 0;
};

// An exclusive lock on a folder (flock on the folder itself), shared by every writer of the
// program's files there: the threads of this process, its other copies and the companions.
// Only its holder clears what crashes left there (see replaceFile), so that no two clear at
// once. The thread that
// holds it takes it again at once (the settings writer holds it around its reading and
// replacing). The single running copy guards the replacing of what stands at its lock's
// path with it too.
class FolderLock {
public:
    enum class State {
        Held,
        Busy,        // another holder held it all the while
        Unsupported, // no lock to be had there (the folder cannot be opened, or its file
                     // system has no locks): writers go on unlocked
    };
    explicit FolderLock(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Waits up to `wait` for another holder; let go of when the lock is destroyed.
    State lock(std::chrono::milliseconds wait);
    // For a save, which needs the lock only to clear what crashes left and can go on
    // safely without it: waits a short while (kSaveLockWait), and once a wait for this
    // folder ran out, not again until the folder was had, so that a peer that holds it
    // (stopped in the middle of a save) costs the program's end one wait at most.
    State lockForSave();

private:
    int m_fd = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_held = false; // taken by this one, not held already by an outer one
};

// How long a save waits for another holder of its folder's lock.
constexpr std::chrono::milliseconds kSaveLockWait{1000};
// Called whenever a FolderLock finds its folder held and waits for it, on the waiting
// thread, so that a test can count the waits. nullptr (the default) calls nothing.
void setFolderWaitHookForTests(void (*hook)());

// Replaces what stands at `path` by a file holding `bytes`, readable and writable by its
// owner alone (0600), whatever stood there: a file of any mode or owner, a folder, a FIFO,
// a link. A link to a file is followed (relative ones and chains too) and its target
// replaced in its own folder, the link staying as it is; a link to a missing file is
// written through when the target's folder exists. A link that leads nowhere a file can be
// written (a folder that is not there, a loop) or to something that is no file (a folder, a
// FIFO, a device) is itself replaced, and what it leads to stays untouched. What is to be
// kept (a file noted damaged or given as such, and whatever is no file) is moved aside
// whole, never copied, into the first free damagedCopyPath place beside it; a copy kept
// earlier is never replaced, but for the last: once every place is taken, the newest
// takes the last one, so that the first copies (what the file was before anything went
// wrong) and the latest stay. A place that holds no file or link (a folder, say) is never
// removed: the last place's turn passes to the next name (index kDamagedCopies and on, as
// many again), and where those are all taken too, the save fails and says so. The folder
// is synced after.
//
// The new file is written beside the path under a name of the writer's own, with the
// folder locked (FolderLock::lockForSave), and the writer holds that file's own lock until
// the save is over. What a crash left of an earlier save of the same file goes first: a
// temporary file whose lock nobody holds is removed, and an original a save had swapped out
// of the path but not yet moved aside is kept aside now, as above, once no save holds the
// file at the path. A folder whose lock another holder keeps past the short wait is saved
// into all the same, as safely: no other save's clearing takes its files, but what crashes
// left there stays for a later save that has the lock.
//
// A store whose last read found it another user's (platform::readStore) is not replaced,
// nor moved aside: Foreign comes back and `error` says whose it is.
//
// On a failure before the new file takes the path (no room, a full disk, a file-size
// limit, a failed sync, nowhere to keep the original) what stood there stays as it was,
// Failed or NoRoom comes back and `error`, when given, says why. Failed after that means
// the folder could not be synced: the path holds the new file, but a power cut may still
// bring the old one back. Blocks for the disk: never on the GUI thread.
ReplaceResult replaceFile(const QString& path, const QByteArray& bytes,
                          const ReplaceOptions& options = {}, QString* error = nullptr);
// replaceFile with nothing but the note kept aside, and no room asked for.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Takes away what stands at `path`, as replaceFile would replace it: kept aside when it
// is to be kept, else removed; a link's target file goes, the link stays. What a crash
// left of a save of it goes first, as in replaceFile. True when nothing is left there
// (also when nothing was); false for a store read as another user's, which stays.
bool removeFile(const QString& path, const ReplaceOptions& options = {}, QString* error = nullptr);

// The steps of a replace that keeps its original, for tests that stop it after one, as
// a crash there would: the new file written and synced beside the path; the new file
// and the original swapped; the original in its place aside. A stopped replace lets go
// of its folder's lock, as a crash does.
enum class ReplaceStep { None, Written, Swapped, KeptAside };
// A replace that reaches `step` returns Failed at once, leaving everything as it stands.
// None (the default) stops nowhere.
void setReplaceStopForTests(ReplaceStep step);
// Called with each step a replace reaches, on its thread, before it would stop there: a test
// acts in the middle of a save (another save, say). nullptr (the default) calls nothing.
void setReplaceStepHookForTests(void (*hook)(ReplaceStep));

} // namespace platform
