#pragma once
// Root in another user's session (sudo -E, or su that kept the session's variables): every
// folder the program would use is that user's, and so is every file in it. Root acts on
// whatever a path there leads to, so a link, a hard link or a folder swapped meanwhile
// would turn its saves, locks and downloads against files that only root may touch. No
// rule for each file closes that; the program and its companions refuse to run so, before
// they touch anything, as the desktop's other programs do.
#include <QString>

#include <sys/types.h>

#include <vector>

namespace platform {

// A place that a process of root's would read or write, and that belongs to another user.
struct ForeignPlace {
    enum class Kind { Home, Settings, Data, Cache, Runtime, Temporary, DisplayAuthority };
    Kind kind = Kind::Home;
    QString path; // what the owner was seen of: the place itself, or a folder above it
    uid_t owner = 0;
    gid_t group = 0;
};

// For a process whose effective user is root: the places its environment names (HOME, the
// settings, data and cache folders under XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_CACHE_HOME
// or the home, XDG_RUNTIME_DIR, TMPDIR, XAUTHORITY) that belong to another user, each path
// once. Everything on the way to each place, from the place up to the root folder, is looked
// at, and what a link of root's leads to: as the path is written (links and ".." as the
// kernel resolves them), as it reads once ".." is cleaned away, and as the kernel resolves
// what exists of it now. Nothing is made, opened or changed. Empty for any other user, and
// for root in its own session.
std::vector<ForeignPlace> foreignPlacesOfRoot();

// Whether `path`, and everything on the way to it, is root's, as foreignPlacesOfRoot looks at
// a place: where it is, no other user can put anything of its own in root's way.
bool isRootsAllTheWay(const QString& path);

// What root is told when it may not run here.
struct Refusal {
    QString title;
    QString text;
    // The user whose session it is: the display's where that is another user's, else the
    // owner of the first place.
    uid_t user = 0;
    gid_t group = 0;
};

// Which folder is whose, why root may not run there and how to start the program instead,
// in the session's language (LC_ALL, LC_MESSAGES or LANG: English, Japanese, else
// Vietnamese) from the catalogues in `languageFolder`.
Refusal rootRefusal(const std::vector<ForeignPlace>& places, const QString& languageFolder);

// The one check of the program and its companions, before anything else: true when this
// process is root in another user's session, having said why on standard error (and in
// `refusal`, when given). `languageFolder` holds the catalogues; empty: the "lang" folder
// beside the running program.
bool refuseRootInAnotherUsersSession(const QString& languageFolder = QString(),
                                     Refusal* refusal = nullptr);

} // namespace platform
