#include "app/rootrefusal.h"

#include "core/userprompt.h"
#include "platform/rootsession.h"

#include <QApplication>

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace startup {

namespace {

bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Becomes `user` for good: its groups, then its group and its user, real and saved too.
bool becomeUser(uid_t user, gid_t group) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        group = found->pw_gid;
    const bool groups = found ? ::initgroups(found->pw_name, group) == 0
                              : ::setgroups(0, nullptr) == 0;
    return groups && ::setresgid(group, group, group) == 0 &&
           ::setresuid(user, user, user) == 0 && ::geteuid() == user && ::getuid() == user;
}

void showAsUser(const platform::Refusal& refusal, int argc, char** argv) {
    if (refusal.user == 0 || !becomeUser(refusal.user, refusal.group))
        return;
    QApplication application(argc, argv);
    // Nobody would see a box drawn off the screen.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    UserPrompt::current()->critical(nullptr, refusal.title, refusal.text, QMessageBox::Ok,
                                    QMessageBox::NoButton);
}

} // namespace

int endRefusedRootStart(const platform::Refusal& refusal, int argc, char** argv) {
    if (!hasDisplay())
        return 1;
    const pid_t child = ::fork();
    if (child == 0) {
        showAsUser(refusal, argc, argv);
        ::_exit(1);
    }
    if (child > 0) {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    return 1;
}

} // namespace startup
