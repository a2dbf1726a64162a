#pragma once
// Opening a file of the program's own (a store: the settings, the registry, a history, the
// film categories; the update status; the lock of the running copy; the host's log), never
// in a way that can wait. What stands at such a path is not always a file: a FIFO would
// hold the open until a writer came, a device may answer forever. Anything but a regular
// file counts as unreadable, as a folder does, and is kept aside by the next save like any
// damaged store.
#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace platform {

// What stands at a path, as openRegularFile found it.
enum class Standing {
    Opened,   // a regular file, opened
    Missing,  // nothing there to look at (without O_CREAT): a link to nowhere or in a loop too
    NotAFile, // a folder, FIFO, socket or device; a link where links are not followed
    Failed,   // the open failed: `error` says why
};

// Opens the regular file at `path` with `flags` (O_RDONLY, O_RDWR | O_CREAT, ...; with
// O_CREAT a missing file is made with `mode`). The path is looked at first and nothing but
// a regular file is opened, without waiting and never as a controlling terminal; what the
// descriptor then holds is looked at again, so that a FIFO or device put there meanwhile is
// let go at once. `followLinks` false: a link at the path is no file. The descriptor, set
// when Opened, is the caller's to close; `error` is the errno of a failure, and of what
// found nothing (ENOENT; EACCES where a folder on the way cannot be searched).
Standing openRegularFile(const QString& path, int flags, int* fd, int* error = nullptr,
                         bool followLinks = true, mode_t mode = 0600);

enum class StoreOpening {
    Missing,    // nothing there, or a link that leads nowhere
    Opened,     // the regular file at the path was read whole
    Unreadable, // something is there that cannot be read: `error` says why
    // A store this user is kept out of (ForeignStore): another user's file that this user
    // may not read, or whatever stands behind a folder on the way that this user may not
    // search (root's, 0700, left by a start under sudo that kept the environment; or the
    // user's own, its modes taken away). Not damaged, only not this user's. Nothing of it
    // is read, and until a later read finds it otherwise no save replaces it, moves it
    // aside or removes it (replaceFile and removeFile refuse), not even once the folder or
    // file is given back in the meantime: what it holds is the user's still. `error` says
    // what keeps the user out.
    Foreign,
};

// What keeps this user out of a store (StoreOpening::Foreign).
struct ForeignStore {
    // The folder on the way that this user may not search, the first from the top (as
    // the system walks the path, links followed); empty when it is the file itself.
    QString folder;
    // Whose that folder or file is: another user, or this user (a folder of the user's own
    // whose modes keep the user out).
    uid_t owner = 0;
};

// The largest file of each store that is read, by what the store holds: far beyond any
// the program writes, so that a larger one is damage (a sparse file of gigabytes, a file
// that something else filled). It is refused before a byte of it is read, told as any
// damaged store is ("tập tin quá lớn") and kept aside by the next save, so reading stays
// bounded in memory and time, and a store of kilobytes never costs what a list may.
namespace storebound {
// The settings file and the registry: keys and values of a few kilobytes.
constexpr qint64 kKeyStore = 2 * 1024 * 1024;
// A transfer list: a queue of 50 000 downloads is about 16 MB, so this is some 800 000.
constexpr qint64 kTransferList = 256 * 1024 * 1024;
// The film categories chosen for automatic downloads: a line or two each.
constexpr qint64 kCategories = 2 * 1024 * 1024;
// The outcome of an update: one word.
constexpr qint64 kUpdateStatus = 4096;
} // namespace storebound

// Reads the whole store at `path` into `bytes` (openRegularFile, links followed). A file
// larger than `maxBytes` (its store's bound), or one that grows past it while it is read,
// is Unreadable. A store that cannot be looked at because a folder on the way cannot be
// searched is Foreign (nothing read is missing there: the folder may hold it); one whose
// folder is not there at all is Missing. The descriptor is the reader's own, opened and
// closed here. `foreign`, when given, says what keeps the user out of a Foreign store. A
// store found Foreign is logged once a run, with the command that lets the user in again.
StoreOpening readStore(const QString& path, qint64 maxBytes, QByteArray* bytes,
                       QString* error = nullptr, ForeignStore* foreign = nullptr);

// Whether the last read of the store at `path` found it Foreign, and what keeps the user
// out.
bool foundForeign(const QString& path, ForeignStore* found = nullptr);
// True once a run for each store a read found Foreign (once again after
// renewForeignNotice), with what keeps the user out: for telling the user once, whatever
// reads it again.
bool takeForeignNotice(const QString& path, ForeignStore* found);
// Lets takeForeignNotice of the store at `path` be true once more, where a read finds it
// Foreign: for a list, which each login reads anew and tells anew.
void renewForeignNotice(const QString& path);
// Whether the user was told (takeForeignNotice) that the store at `path` is another user's
// and the last read still found it so: a save of it that fails has nothing new to tell.
bool foreignTold(const QString& path);
// Whether this user is kept out of the store at `path` now, looked at again (no read is
// noted): true, with what keeps the user out now, while it is so; false once the user may
// read it (given back since a read found it Foreign), or when nothing is there.
bool keptOutNow(const QString& path, ForeignStore* now);
// Why nothing of the Foreign store at `path` is read or written, as it stands now
// (keptOutNow, not `found` as the read found it): one sentence, naming the file or folder
// that keeps the user out and whose it is; or, given back since, that the user could not
// open it when it was read, and can now.
QString foreignReason(const QString& path, const ForeignStore& found);
// The command that lets the user into the Foreign store at `path` again: the chown that
// gives the file, or the folder and all it holds, back to this user; the chmod that opens
// the user's own folder again. Its words quoted for the shell.
QString foreignMend(const QString& path, const ForeignStore& found);

// When a store that a read found Foreign is read again: the settings at the next start, a
// transfer list at the next login.
enum class ReadAgain { AtStart, AtLogin };
// What the user does to have the store at `path` read again while `now` (as the caller just
// found it) keeps the user out: the command (foreignMend) on a line of its own, then the
// start or login that reads it.
QString foreignWhatToDo(const QString& path, const ForeignStore& now, ReadAgain when);
// Why a save of the Foreign store at `path` was refused and what the user can do, as the
// store stands now (looked at again): foreignReason, then foreignWhatToDo; or, where nothing
// keeps the user out any more, the start or login that reads it.
QString foreignRefusal(const QString& path, ReadAgain when);

// The folders the user was told of (a box naming the folder, its owner and the command
// that lets the user in): true once a run for each, the first time it is asked of it.
bool takeFolderNotice(const QString& folder, uid_t owner);
// Whether the user was told of `folder` (takeFolderNotice), or of another user's folder
// that holds it, which the command given (`sudo chown -R`) gives back with all it holds.
bool folderTold(const QString& folder);

} // namespace platform
