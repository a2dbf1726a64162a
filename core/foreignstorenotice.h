#pragma once
// Telling the user that a file the program keeps (the settings, a transfer list, the film
// categories) is one this user is kept out of: another user's that this user may not read,
// or behind a folder on the way that this user may not open (root's, after a start under
// sudo that kept the environment; or the user's own, its modes taken away). It stays as it
// stands, nothing of it is read and nothing is written into it, and a command lets the user
// in again. Once a run for the settings and the film categories, whichever part of the
// program finds them first (platform::takeForeignNotice); once a login for a list, which
// each login reads anew.
#include "platform/storefile.h"

#include <QString>

class QWidget;

namespace foreignstorenotice {

enum class Store { Settings, Downloads, Uploads, Categories };

// The warning over `parent` for the file at `path`, and what keeps the user out of it.
void show(QWidget* parent, Store store, const QString& path, const platform::ForeignStore& found);

// The warning, when the last read of the file found the user kept out of it and nobody was
// told so yet (this run, or since tellAtLogin). True when shown.
bool tellOnce(QWidget* parent, Store store, const QString& path);

// For a list a login has just read: the warning when the user is kept out of it, told at
// each login that finds it so, and not again for a save refused in that login.
bool tellAtLogin(QWidget* parent, Store store, const QString& path);

} // namespace foreignstorenotice
