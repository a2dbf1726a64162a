// isolated-run PROGRAM [ARGUMENT...]
//
// Runs one test program in a private environment: a fresh temporary folder for the per-user
// config, data and temporary files, no proxy variables, no display. The program runs from a
// folder of its own there too (a hard link to it, or a copy where links cannot be made): a
// portable copy keeps its transfer lists beside the program, and test programs that ran from
// their common build folder wrote the same files at once. Its cache and runtime folders are
// there too, and no display's authority is passed on: run by root from a session of another
// user's, a copy of the program would otherwise refuse to start. Ends with the program's
// status (128 + the signal that ended it, as a shell tells it), once the folder is gone.
//
// An end signal that comes to us (SIGTERM, SIGINT, SIGHUP, SIGQUIT) is told on standard error
// with the process that sent it, passed on to the program, and ends us once the program has
// ended and the folder is gone. The program itself says who sent one that ends it
// (tests/support/unaskedsignals.cpp): a signal nobody asked for names its sender.
#include "tests/support/signalsender.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

int removeEntry(const char* path, const struct stat*, int, FTW*) {
    ::remove(path);
    return 0;
}

void removeTree(const std::string& root) {
    ::nftw(root.c_str(), removeEntry, 64, FTW_DEPTH | FTW_PHYS);
}

// A copy of the file `from` at `to`, with its mode (less the umask's bits).
bool copyFile(const char* from, const std::string& to) {
    const int in = ::open(from, O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (in < 0 || ::fstat(in, &info) != 0)
        return false;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                           info.st_mode & 07777);
    bool copied = out >= 0;
    char buffer[1 << 16];
    ssize_t got = 0;
    while (copied && (got = ::read(in, buffer, sizeof buffer)) != 0) {
        if (got < 0) {
            copied = errno == EINTR;
            continue;
        }
        for (ssize_t done = 0; copied && done < got;) {
            const ssize_t n = ::write(out, buffer + done, size_t(got - done));
            copied = n > 0 || (n < 0 && errno == EINTR);
            done += n > 0 ? n : 0;
        }
    }
    ::close(in);
    if (out >= 0 && ::close(out) != 0)
        copied = false;
    return copied;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    // The modes a desktop session makes files with: a folder that the group may write is
    // another user's way into root's folders, which root's copies refuse, whatever umask the
    // caller has.
    ::umask(022);
    const char* temporary = std::getenv("TMPDIR");
    std::string scratch = std::string(temporary && *temporary ? temporary : "/tmp") +
                          "/brisko-test.XXXXXX";
    if (!::mkdtemp(scratch.data())) {
        std::perror("isolated-run: a temporary folder");
        return 1;
    }
    bool made = true;
    for (const char* folder : {"config", "data", "cache", "tmp", "home", "program"})
        made = made && ::mkdir((scratch + '/' + folder).c_str(), 0777) == 0;
    made = made && ::mkdir((scratch + "/runtime").c_str(), 0700) == 0;
    const char* slash = std::strrchr(argv[1], '/');
    const std::string program = scratch + "/program/" + (slash ? slash + 1 : argv[1]);
    if (!made || (::link(argv[1], program.c_str()) != 0 && !copyFile(argv[1], program))) {
        std::fprintf(stderr, "isolated-run: cannot place %s in %s\n", argv[1], scratch.c_str());
        removeTree(scratch);
        return 1;
    }
    ::setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (scratch + "/data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (scratch + "/cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (scratch + "/runtime").c_str(), 1);
    ::setenv("TMPDIR", (scratch + "/tmp").c_str(), 1);
    ::setenv("HOME", (scratch + "/home").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (const char* name :
         {"XAUTHORITY", "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
          "ALL_PROXY", "no_proxy", "NO_PROXY", "BRISKO_API_HOST", "BRISKO_WEB_HOST",
          "BRISKO_LOG_HOST", "BRISKO_ANALYTICS_HOST", "BRISKO_FEED_HOST", "BRISKO_SUBTITLE_HOST"})
        ::unsetenv(name);

    // Taken from the mask one at a time, from before the program starts: none is missed, and
    // the program, our child until we reap it below, is the only one we pass a signal on to.
    sigset_t waited;
    sigemptyset(&waited);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    for (const int number : {SIGCHLD, SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        ::sigaction(number, &byDefault, nullptr);
        sigaddset(&waited, number);
    }
    sigset_t previous;
    ::sigprocmask(SIG_BLOCK, &waited, &previous);
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("isolated-run: fork");
        removeTree(scratch);
        return 1;
    }
    if (child == 0) {
        ::setenv("BRISKO_TEST_PROCESS", std::to_string(::getpid()).c_str(), 1);
        ::sigprocmask(SIG_SETMASK, &previous, nullptr);
        std::vector<char*> arguments(argv + 1, argv + argc);
        arguments[0] = const_cast<char*>(program.c_str());
        arguments.push_back(nullptr);
        ::execv(program.c_str(), arguments.data());
        std::fprintf(stderr, "isolated-run: cannot run %s: %s\n", program.c_str(),
                     std::strerror(errno));
        ::_exit(127);
    }
    const std::string who = "isolated-run " + std::string(slash ? slash + 1 : argv[1]);
    int status = 0;
    int endedBy = 0;
    for (;;) {
        siginfo_t info{};
        const int number = ::sigwaitinfo(&waited, &info);
        if (number == SIGCHLD) {
            if (::waitpid(child, &status, WNOHANG) == child)
                break;
        } else if (number > 0) {
            testsupport::tellSender(who.c_str(), number, info);
            if (endedBy == 0)
                endedBy = number;
            ::kill(child, number);
        }
    }
    removeTree(scratch);
    if (endedBy != 0) {
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, endedBy);
        ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
        ::raise(endedBy);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
