#pragma once
// How a user and a command are named in a box: the user's login name, and a word of a
// command line the user copies into a shell; and the language the session asks for.
#include <QString>

#include <sys/types.h>

namespace platform {

// The name of the user `uid`, or its number where it has none.
QString userName(uid_t uid);

// A word of a command line the user copies into a shell, quoted where the shell would read
// anything in it ($, `, ", \, blanks, a ~ first...) otherwise than as it stands.
QString shellWord(const QString& word);

// The program's language ("vi", "en" or "ja") that the session asks for (LC_ALL, else
// LC_MESSAGES, else LANG), where no setting can say it; Vietnamese, the program's own,
// otherwise.
QString sessionLanguage();

} // namespace platform
