#pragma once
// Per-user folders and where the running program lives.
#include <QString>

#include <functional>

namespace platform {

// The per-user data folder (~/.local/share/Brisko/Brisko Tool once the application
// names are set). Not created here.
QString userDataFolder();

// Makes the folder, and every missing one above it, readable by its owner alone (0700):
// they hold the program's stores, remembered passwords among them. Folders there already
// are left as they are. False when the folder is not there afterwards.
bool makePrivateFolders(const QString& folder);

// A temporary folder private to this user (mode 0700) under $TMPDIR or /tmp, created
// on first use. A name in the shared temporary folder that someone else holds, or that
// is a link or open to others, is never used: a fresh private folder replaces it.
QString privateTempFolder();

// A folder private to this user (0700) at one fixed place that every session of the
// user finds, whatever its TMPDIR or XDG_RUNTIME_DIR: "briskotool" in the user's runtime
// folder /run/user/UID where that is the user's own, else /tmp/briskotool-UID. Created on
// first use; empty when neither can be had as the user's own.
QString userLockFolder();

// The running program file and its folder. Tests can pretend to run from elsewhere.
QString programFilePath();
QString programFolder();
void setProgramFilePathOverride(const QString& filePath); // empty: the real one

// Whether this user may create files in the folder. Tests can replace the check,
// since root may write anywhere.
bool isWritableFolder(const QString& folder);
void setWritableFolderCheck(std::function<bool(const QString&)> check); // empty: real

} // namespace platform
