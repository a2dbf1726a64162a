#pragma once
// Telling the user that settings they saved could not be written. The settings are
// written off the GUI thread, so the outcome comes back later; the box says it once, with
// the program's usual error box, over the window that saved. The changes stay in force
// for this run, and are tried again with the next write.
#include <QString>

class QWidget;

namespace settingssavereport {

// The error box, naming the settings file, with the reason the write gave (in the user's
// language, naming the folder, with what mends it).
void showFailure(QWidget* parent, const QString& reason);

// Who asked for a save: the user, in so many words (the options), or the program on its
// way (the remembered account at a login).
enum class AskedBy { User, Program };

// Hands every settings change made so far to the writer, and shows the box over `window`
// (or with no parent when null) if they could not be written. Nothing is shown once the
// window is gone; nor, for a save the program asked for, when the file is another user's
// and the start said so already (the failure is logged).
void whenNotSaved(QWidget* window, AskedBy asked);

// Tells the user, once, that the settings file could not be read whole or at all when the
// program read it: what could be read stays, the rest is back to its defaults, and the
// file is kept beside the new one. Then has it written again, so that the next start finds
// a sound file and has nothing to tell. A file this user is kept out of (another user's
// that this user may not read, or one behind a folder this user may not open) is not
// damaged: the box says what keeps the user out and how to mend it, and the file is left as
// it is for the run. For the start, before the login.
void tellIfDamaged(QWidget* parent);

} // namespace settingssavereport
