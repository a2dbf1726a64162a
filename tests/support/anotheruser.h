#pragma once
// Files of another user's, as a start under sudo that kept the user's environment leaves
// them: only root can make one, so a test that needs one skips for an ordinary user. Read
// with file modes in force (FileModesHere, or filemodesinforce.h), root's test sees what the
// user would.
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace anotheruser {

// Nobody's: a user no test runs as.
constexpr uid_t kOwner = 65534;

// Whether this process can give a file away.
bool possible();
// This process's user, to whom a box's command gives a file back.
uid_t self();
// Gives the file at `path` to kOwner, readable and writable by that owner alone.
bool give(const QString& path);
// Gives it back to this process's user, as the command a box gives does.
bool giveBack(const QString& path);
// The owner of the file at `path`; kOwner + 1 when there is none.
uid_t ownerOf(const QString& path);

// What keeps this user out of a store, as the tests set it up: the file itself, kOwner's
// (0600); its folder, kOwner's (0700); or the user's own folder, closed (mode 0).
enum class KeptOutBy { File, Folder, OwnFolder };

// A store at `path` in `folder` that this user is kept out of while it lives (or until
// letIn), and let into again at its end.
class KeptOut {
public:
    KeptOut(KeptOutBy by, const QString& path, const QString& folder);
    ~KeptOut();
    KeptOut(const KeptOut&) = delete;
    KeptOut& operator=(const KeptOut&) = delete;

    // Whether the user was kept out as asked.
    bool valid() const { return valid_; }
    // Whose the file or folder that keeps the user out is.
    uid_t owner() const { return by_ == KeptOutBy::OwnFolder ? self() : kOwner; }
    // Lets the user in again, as the command the warning gives does.
    bool letIn();

private:
    KeptOutBy by_;
    QString path_;
    QString folder_;
    bool valid_ = false;
};

// Why `text` is not the warning that the file at `path` is kOwner's: one that starts with
// `opening` and the file, names its owner and gives the command that gives the file back to
// this user, quoted for the shell (its words as the shell reads them). Empty when it is.
QString whyNotWarning(const QString& text, const QString& opening, const QString& path);

// Why `text` is not the one box for `folder`, which keeps this user out of what the program
// keeps in it: one that starts with `opening` and the folder, names `owner` (where that is
// another user),
// says each of `notKept`, and gives the command, quoted for the shell, that lets the user in
// again: `sudo chown -R` to this user for another user's folder, `chmod u+rwx` for the user's
// own. Empty when it is.
QString whyNotFolderBox(const QString& text, const QString& opening, const QString& folder,
                        uid_t owner, const QStringList& notKept);

} // namespace anotheruser

// While it lives, the calling thread opens files as their modes say, as for an ordinary
// user, and so do the threads it starts meanwhile, which keep that. Only the effective
// capabilities to pass over file modes are set aside, and taken back at the end, so that
// the thread goes on as root afterwards: access(), which asks with the permitted ones,
// still passes over the modes. For what opens files on a thread that must go on (a
// window's).
class FileModesHere {
public:
    FileModesHere();
    ~FileModesHere();
    FileModesHere(const FileModesHere&) = delete;
    FileModesHere& operator=(const FileModesHere&) = delete;
};
