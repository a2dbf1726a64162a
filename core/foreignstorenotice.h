#pragma once
// Telling the user that a file the program keeps (the settings, a transfer list, the film
// categories) is another user's that this user may not read (root's, after a start under
// sudo that kept the environment): it stays as it stands, nothing of it is read and
// nothing is written into it, and a command gives it back. Once a run for each file,
// whichever part of the program finds it first (platform::takeForeignNotice).
#include <QString>

#include <sys/types.h>

class QWidget;

namespace foreignstorenotice {

enum class Store { Settings, Downloads, Uploads, Categories };

// The warning over `parent` for the file at `path` of `owner`'s.
void show(QWidget* parent, Store store, const QString& path, uid_t owner);

// The warning, when the last read of the file found it another user's and nobody was told
// so yet this run. True when shown.
bool tellOnce(QWidget* parent, Store store, const QString& path);

} // namespace foreignstorenotice
