#pragma once
// Root in another user's session (sudo -E, or su that kept the session's variables): every
// folder the program would use is that user's, and so is every file in it; a folder of
// root's that others may write in is theirs as much. Root acts on whatever a path there
// leads to, so a link, a hard link or a folder swapped meanwhile would turn its saves, locks
// and downloads against files that only root may touch. No rule for each file closes that;
// the program and its companions refuse to run so, before they touch anything, as the
// desktop's other programs do.
#include <QString>

#include <sys/types.h>

#include <vector>

namespace platform {

// A place that a process of root's would read or write, and that is not root's alone: another
// user owns it, or root owns it and others may write in it.
struct ForeignPlace {
    enum class Kind {
        Home,
        Settings,
        Autostart,
        Data,
        Cache,
        Runtime,
        Temporary,
        DisplayAuthority
    };
    // Who may put something else in root's way there: its owner, or, in a folder of root's
    // that is not sticky, a group, a user (an ACL entry) or every user.
    enum class Writer { Owner, Group, User, Everyone };
    Kind kind = Kind::Home;
    QString path;       // what was seen: the place itself, or a folder above it
    bool above = false; // `path` is a folder above the place
    Writer writer = Writer::Owner;
    uid_t user = 0;  // the owner (Owner), or the user an ACL entry lets write (User)
    gid_t group = 0; // the group that may write (Group)
    // That user or group is outside this process's user namespace: the kernel shows every
    // id it cannot map as the same overflow id (65534), which names nobody there.
    bool outside = false;

    // Makes it a place that `owner` owns.
    void setOwner(uid_t owner);
};

// Whether this process has root's power over other users' files: its effective user is
// root, and root is root outside its user namespace too. Root of a namespace that an
// ordinary user made (unshare -Ur, a container without privileges) maps to that user, and
// may do no more than that user: it runs as that user would.
bool hasRootsPower();
// Whether the user map `uidMap` (/proc/PID/uid_map) takes root to root outside. An empty or
// unreadable map counts as root's: the first namespace, as far as anyone can tell.
bool mapsRootToRoot(const QByteArray& uidMap);
// The number the system outside this process's user namespace knows its effective user by:
// the user an ordinary user's namespace maps root to, the effective user itself in the first
// namespace. Names in folders every user shares (/tmp/briskotool-UID, /run/user/UID) take
// it, so that root of a user's namespace neither takes root's names there nor misses the
// user's. `mappedUid` reads it off a user map (/proc/PID/uid_map).
uid_t systemUid();
uid_t mappedUid(const QByteArray& uidMap, uid_t uid);

// For a process with root's power: the places its environment names (HOME, the settings,
// autostart, data and cache folders under XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_CACHE_HOME or
// the home, XDG_RUNTIME_DIR, TMPDIR, XAUTHORITY) that are not root's alone, each path once.
// Everything on the way to each place, from the place up to the root folder, is looked at,
// and what a link of root's leads to: as the path is written (links and ".." as the kernel
// resolves them), as it reads once ".." is cleaned away, and as the kernel resolves what
// exists of it now. Nothing is made, opened or changed. Empty for any other process, and for
// root in its own session.
std::vector<ForeignPlace> foreignPlacesOfRoot();

// Whether `path`, and everything on the way to it, is root's alone, as foreignPlacesOfRoot
// looks at a place: where it is, no other user can put anything of its own in root's way.
bool isRootsAllTheWay(const QString& path);

// Whether the folder open at `fd` (for reading, not O_PATH) is root's alone, as
// foreignPlacesOfRoot asks of each folder on the way: root's, and nobody else may write in it
// (or it is sticky). Where not, `place` says whose it is or who may write in it. For the
// folders root makes and goes through, looked at through their descriptors.
bool isRootsAloneFolder(int fd, ForeignPlace* place);

// Whether group `gid` is root's alone: the user database lists it, names no member but root,
// and gives it to no other user as the primary group. A group it does not list, or the
// overflow group of ids this user namespace cannot map, may be anyone's.
bool isRootsGroup(gid_t gid);

// Whether `id` is outside the user namespace whose map (/proc/PID/uid_map or gid_map) is
// `idMap`: no line of the map takes it in. An empty map is the first namespace's, which has
// every id.
bool isUnmapped(const QByteArray& idMap, qulonglong id);

// What root is told when it may not run here.
struct Refusal {
    QString title;
    QString text;
    QString shown; // the text as a box shows it: a command breaks at no hyphen of its own
    // The user whose session it is: the display's where that is another user's, else the
    // owner of the first place another user owns; 0 where each is root's but others may
    // write in it.
    uid_t user = 0;
};

// Which folder is whose or who may write it, why root may not run there and how to start the
// program instead, in the session's language (sessionLanguage) from the catalogues in
// `languageFolder`.
Refusal rootRefusal(const std::vector<ForeignPlace>& places, const QString& languageFolder);

// The one check of the program and its companions, before anything else: true when this
// process is root in another user's session, having said why on standard error (and in
// `refusal`, when given). Where the places pass the look, root makes its settings and data
// folders at once, each opened without following a link and looked at through its
// descriptor: another user who made a folder in the way since the look (where a missing
// one in a sticky folder such as /tmp counted as root's) is found there, before anything is
// written in it, and refused alike. What root makes later goes through the same make
// (makePrivateFolders). `languageFolder` holds the catalogues; empty: the "lang" folder
// beside the running program.
bool refuseRootInAnotherUsersSession(const QString& languageFolder = QString(),
                                     Refusal* refusal = nullptr);

} // namespace platform
