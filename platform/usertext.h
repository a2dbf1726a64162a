#pragma once
// How a user and a command are named in a box: the user's login name, and a word of a
// command line the user copies into a shell; and the language the session asks for.
#include <QString>

#include <sys/types.h>

namespace platform {

// The name of the user `uid`, or its number where it has none.
QString userName(uid_t uid);

// The name of the group `gid`, or its number where it has none.
QString groupName(gid_t gid);

// A word of a command line the user copies into a shell, quoted where the shell would read
// anything in it ($, `, ", \, blanks, a ~ first...) otherwise than as it stands.
QString shellWord(const QString& word);

// The program's language ("vi", "en" or "ja") that the session asks for, where no setting
// can say it, read as the toolkit reads it: the first of LANGUAGE's list that the program
// has, where LANGUAGE is set (Vietnamese, the program's own, for none of them); else the
// language of LC_ALL, else LC_MESSAGES, else LANG, where it is the program's; else
// Vietnamese.
QString sessionLanguage();

} // namespace platform
