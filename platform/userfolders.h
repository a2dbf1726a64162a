#pragma once
// Per-user folders and where the running program lives.
#include <QString>

#include <functional>
#include <vector>

#include <sys/types.h>

namespace platform {

// The per-user data folder (~/.local/share/Brisko/Brisko Tool once the application
// names are set). Not created here.
QString userDataFolder();

struct ForeignPlace;

// Makes the folder, and every missing one above it, readable by its owner alone (0700,
// whatever the umask): they hold the program's stores, remembered passwords among them.
// Folders there already are left as they are. It goes from the root folder down, each
// folder made where missing and then opened without following a link, a link on the way
// followed by what it says: a folder or a link that somebody else put in place of one
// meanwhile is what gets looked at. For a process with root's power (hasRootsPower) every
// folder on the way, found or made, must be root's alone (isRootsAloneFolder); where one is
// not, nothing more is made, `foreign` (when given) says what was found, with the path
// the way reached it, and `error` is EPERM. No other user can change a way that is root's
// alone, so root then opens what it keeps there by its path. False when the folder is not
// there afterwards, and `error` then holds the errno of the folder that could not be made.
bool makePrivateFolders(const QString& folder, int* error = nullptr,
                        ForeignPlace* foreign = nullptr);
// Tests play another user between root's look at a missing folder and its make: called with
// each folder about to be made. Empty: none.
void setBeforeMakingFolderForTests(std::function<void(const QString& folder)> hook);

// A temporary folder private to this user (mode 0700) under $TMPDIR or /tmp, created
// on first use. A name in the shared temporary folder that someone else holds, or that
// is a link or open to others, is never used: a fresh private folder replaces it. Root's
// is made as makePrivateFolders makes root's folders, in a temporary folder root's alone
// all the way, else in its data folder.
QString privateTempFolder();

// The places of the user's own lock folder, a folder private to this user (0700) that every
// session of the user finds whatever its TMPDIR or XDG_RUNTIME_DIR: "briskotool" in the
// user's runtime folder /run/user/UID, and /tmp/briskotool-UID. Both are looked at by every
// start, as the runtime folder comes and goes with the user's sessions. Each is made where
// it is missing, and used only while it is the user's own.
struct LockPlace {
    enum class State {
        Usable,   // the user's own private folder
        Unusable, // it cannot be had: no runtime folder of the user's, a /tmp that takes
                  // nothing
        Taken     // something that is not the user's private folder stands there: `owner`'s
    };
    QString path;
    State state = State::Unusable;
    uid_t owner = 0;
};
std::vector<LockPlace> userLockPlaces();
// Tests put the two places elsewhere: ROOT/UID/briskotool and TEMPORARY/briskotool-UID
// (empty: the real ones).
void setUserLockRootsForTests(const QString& runtimeRoot, const QString& temporaryRoot);

// The running program file and its folder. Tests can pretend to run from elsewhere.
QString programFilePath();
QString programFolder();
void setProgramFilePathOverride(const QString& filePath); // empty: the real one

// Whether this user may create files in the folder and keep its own there. Root may write
// anywhere, but keeps nothing in a folder of another user's, who controls every file in
// it (root running a portable copy from that user's folder), nor in one of root's inside
// such a folder, which that user may move away, nor where others may write on the way
// (isRootsAllTheWay). Root of a user namespace without root's power is the user it maps to
// (hasRootsPower). Tests can replace the check.
bool isWritableFolder(const QString& folder);
void setWritableFolderCheck(std::function<bool(const QString&)> check); // empty: real

} // namespace platform
