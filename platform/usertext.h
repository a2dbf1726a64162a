#pragma once
// How a user and a command are named in a box: the user's login name, and a word of a
// command line the user copies into a shell.
#include <QString>

#include <sys/types.h>

namespace platform {

// The name of the user `uid`, or its number where it has none.
QString userName(uid_t uid);

// A word of a command line the user copies into a shell, quoted where the shell would read
// anything in it ($, `, ", \, blanks, a ~ first...) otherwise than as it stands.
QString shellWord(const QString& word);

} // namespace platform
