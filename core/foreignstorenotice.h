#pragma once
// Telling the user that a file the program keeps (the settings, a transfer list, the film
// categories) is one this user is kept out of: another user's that this user may not read,
// or behind a folder on the way that this user may not open (root's, after a start under
// sudo that kept the environment; or the user's own, its modes taken away). It stays as it
// stands, nothing of it is read and nothing is written into it, and a command lets the user
// in again.
//
// A folder is told once a run, in one box, whichever part of the program finds it first (the
// start, the settings, a login's lists): it names the folder, its owner, what the program
// keeps there that is not read or kept, and the one command that gives it back. A file of
// another user's in a folder of the user's own is told by itself: once a run for the settings
// and the film categories (platform::takeForeignNotice), once a login for a list, which each
// login reads anew.
#include "platform/storefile.h"

#include <QString>

#include <optional>

#include <sys/types.h>

class QWidget;

namespace foreignstorenotice {

enum class Store { Settings, Downloads, Uploads, Categories };

// The box for `folder`, which keeps the user out of what the program keeps in it (another
// user's, `owner`; or the user's own, closed), unless the user was told of it (or of another
// user's folder that holds it) this run. `store` is the one whose read found it (none for the
// start's own look). True when shown.
bool tellFolder(QWidget* parent, const QString& folder, uid_t owner,
                std::optional<Store> store = std::nullopt);

// The warning over `parent` for the file at `path`, and what keeps the user out of it: the
// folder's box where a folder does (once a run), else one for the file.
void show(QWidget* parent, Store store, const QString& path, const platform::ForeignStore& found);

// The warning, when the last read of the file found the user kept out of it and nobody was
// told so yet (this run, or since tellAtLogin). True when shown.
bool tellOnce(QWidget* parent, Store store, const QString& path);

// For a list a login has just read: the warning when the user is kept out of it, told at
// each login that finds it so (its folder once a run), and not again for a save refused in
// that login.
bool tellAtLogin(QWidget* parent, Store store, const QString& path);

// For rows just added to the list at `path` (Downloads or Uploads), when this login found the
// list one the user is kept out of: they are not kept, why (looked at again) and what to do.
// True when shown.
bool tellNotKept(QWidget* parent, Store store, const QString& path);

} // namespace foreignstorenotice
