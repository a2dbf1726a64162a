#include "app/rootrefusal.h"

#include "core/userprompt.h"
#include "platform/processstart.h"
#include "platform/rootsession.h"

#include <QApplication>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace startup {

namespace {

bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The user who logged in to this session, as the system keeps it for the session's
// processes: sudo and su leave it as it was, and no process of the user's may change it.
// -1 where none is known.
uid_t loggedInUser() {
    QFile file(QStringLiteral("/proc/self/loginuid"));
    bool number = false;
    const uint uid = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toUInt(&number) : 0;
    return number ? uid_t(uid) : uid_t(-1);
}

// The group the kernel shows for ids it cannot map: one that grants nothing.
gid_t overflowGroup() {
    QFile file(QStringLiteral("/proc/sys/kernel/overflowgid"));
    bool number = false;
    const uint gid = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toUInt(&number) : 0;
    return number && gid != 0 ? gid_t(gid) : gid_t(65534);
}

// Becomes `user` for good: its groups, then its group and its user, real and saved too, with
// no way back to root. Its group is its own (passwd), else one that grants nothing; never
// root's, nor any group of root's among the rest.
bool becomeUser(uid_t user) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    gid_t group = overflowGroup();
    std::vector<gid_t> groups;
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        if (found->pw_gid != 0)
            group = found->pw_gid;
        int count = 64;
        groups.resize(size_t(count));
        if (::getgrouplist(found->pw_name, group, groups.data(), &count) < 0) {
            groups.resize(size_t(count));
            if (::getgrouplist(found->pw_name, group, groups.data(), &count) < 0)
                return false;
        }
        groups.resize(size_t(count));
        groups.erase(std::remove(groups.begin(), groups.end(), gid_t(0)), groups.end());
    }
    return ::setgroups(groups.size(), groups.data()) == 0 &&
           ::setresgid(group, group, group) == 0 && ::setresuid(user, user, user) == 0 &&
           ::geteuid() == user && ::getuid() == user && ::getegid() == group && ::seteuid(0) != 0;
}

// In the child: nothing of root's process goes with it (no descriptor, no terminal to type
// into, no signal ignored), and it ends with root's process, which a Ctrl+C in the terminal
// still reaches; that is asked for once it is the user, as a change of user forgets it.
void showAsUser(const platform::Refusal& refusal, pid_t parent, int argc, char** argv) {
    if (!platform::detachForkedChild() || !becomeUser(refusal.user) ||
        ::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent)
        return;
    QApplication application(argc, argv);
    // Nobody would see a box drawn off the screen.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    UserPrompt::current()->critical(nullptr, refusal.title, refusal.shown, QMessageBox::Ok,
                                    QMessageBox::NoButton);
}

} // namespace

int endRefusedRootStart(const platform::Refusal& refusal, int argc, char** argv) {
    // Only the user who logged in sees it, and only where the places are that user's: the
    // environment is the user's to write, and the toolkit runs with it (its plugins too) as
    // whoever shows the box.
    if (!hasDisplay() || refusal.user == 0 || refusal.user != loggedInUser())
        return 1;
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        showAsUser(refusal, parent, argc, argv);
        ::_exit(1);
    }
    if (child > 0) {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    return 1;
}

} // namespace startup
