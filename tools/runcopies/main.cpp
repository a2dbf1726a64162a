// brisko-runcopies [--signal-note FILE] PROGRAM [ARGUMENT...]
//
// Runs PROGRAM and ends once it has ended and so has every copy of it that took its place:
// after a change of language or proxy the program starts a new copy of itself, detached
// from it, and ends. scripts/run keeps the local stand-in running until then. Ends with
// PROGRAM's own status (128 + the signal that ended it, as a shell says it).
//
// Nothing is looked for by name among all processes, where a copy started after the look
// began, whose predecessor ended before the look reached it, would go unseen; nor is the
// first copy looked for by name at all, which it bears only once it has started. This process
// is a child subreaper: whatever the program starts, detached or not, becomes our child
// when its parent ends. A copy starts its successor and waits until that one runs before
// it ends, so while any copy runs, a copy is our child; and a child of ours stays in /proc,
// running or ended, until we reap it. So a look through our children that finds no copy
// among them cannot have missed one.
//
// SIGINT, SIGTERM and SIGHUP are passed on to every copy, as a supervisor does, and we go
// on reaping until no copy is left; then we end with 128 + the first of them. A restarted
// copy runs in a session of its own, where neither the terminal's Ctrl+C nor a signal to
// scripts/run reaches it. A copy that becomes our child later (its predecessor was ending
// as the signal came) gets the signal then: every look after a signal passes it on to the
// copies that have not had it. Programs a copy started (a player) are left alone.
//
// With --signal-note FILE (scripts/run, which starts us in the background) the caller passes
// every end signal on to us, noting its number in FILE first. We then take a process group of
// our own, out of the terminal's reach, so that each signal comes to the copies once, from
// us; and once ours are blocked we read FILE, for a signal that came while we were being
// started: one that reached us before (while the shell that forked us still had its own
// handlers, or we still ignored Ctrl+C as a background job does) is lost to us, but never to
// the note, and ends us before the program starts.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The name the kernel gives a process that runs `program`: the file's name, cut to 15 bytes.
std::string processName(const char* program) {
    const char* slash = std::strrchr(program, '/');
    return std::string(slash ? slash + 1 : program).substr(0, 15);
}

struct Copy {
    pid_t pid;
    pid_t group;
};

// Our children, running or ended and not yet reaped, whose process name is `name`; false
// when /proc cannot be read.
bool findCopies(const std::string& name, std::vector<Copy>& copies) {
    copies.clear();
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return false;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(proc)) {
        if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0])))
            continue;
        const std::string path = std::string("/proc/") + entry->d_name + "/stat";
        FILE* file = std::fopen(path.c_str(), "re");
        if (!file)
            continue; // gone meanwhile: not a child of ours, which only we reap
        char line[512];
        const size_t size = std::fread(line, 1, sizeof line - 1, file);
        std::fclose(file);
        line[size] = '\0';
        // "PID (NAME) STATE PPID PGRP ...": the name may hold spaces and parentheses.
        const char* open = std::strchr(line, '(');
        const char* close = std::strrchr(line, ')');
        char state = 0;
        int parent = 0;
        int group = 0;
        if (!open || !close || close < open ||
            std::sscanf(close + 1, " %c %d %d", &state, &parent, &group) != 3)
            continue;
        if (parent == self && std::string(open + 1, close) == name)
            copies.push_back({static_cast<pid_t>(std::atoi(entry->d_name)), group});
    }
    ::closedir(proc);
    return true;
}

// The signal number noted in `path`, 0 for none.
int notedSignal(const char* path) {
    FILE* file = std::fopen(path, "re");
    if (!file)
        return 0;
    int number = 0;
    if (std::fscanf(file, "%d", &number) != 1)
        number = 0;
    std::fclose(file);
    return number > 0 && number < NSIG ? number : 0;
}

} // namespace

int main(int argc, char** argv) {
    const char* note = nullptr;
    if (argc >= 3 && std::strcmp(argv[1], "--signal-note") == 0) {
        note = argv[2];
        argc -= 2;
        argv += 2;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s [--signal-note FILE] PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        std::perror("brisko-runcopies: cannot become the parent of the program's copies");
        return 2;
    }
    // Signals are taken from the mask one at a time, never by a handler: one that comes
    // while we pass on another or reap waits its turn, and none falls between a look and
    // the wait that follows it. Blocked before the program starts, so none is missed.
    sigset_t waited;
    sigemptyset(&waited);
    sigaddset(&waited, SIGCHLD);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(SIGCHLD, &byDefault, nullptr); // ignored, it would reap our children unseen
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction before {};
        ::sigaction(number, nullptr, &before);
        // Under nohup the copies must not hear the terminal go away either. A shell ignores
        // SIGINT in what it runs in the background (scripts/run runs us so): Ctrl+C still
        // reaches us and the program, which starts with the default action.
        if (number == SIGHUP && before.sa_handler == SIG_IGN)
            continue;
        ::sigaction(number, &byDefault, nullptr);
        sigaddset(&waited, number);
    }
    sigset_t previous;
    ::sigprocmask(SIG_BLOCK, &waited, &previous);
    if (note) {
        ::setpgid(0, 0);
        if (const int noted = notedSignal(note))
            return 128 + noted;
    }

    const pid_t first = ::fork();
    if (first < 0) {
        std::perror("brisko-runcopies: fork");
        return 2;
    }
    if (first == 0) {
        ::sigprocmask(SIG_SETMASK, &previous, nullptr);
        ::execvp(argv[1], argv + 1);
        std::fprintf(stderr, "brisko-runcopies: cannot run %s: %s\n", argv[1],
                     std::strerror(errno));
        ::_exit(127);
    }
    const std::string name = processName(argv[1]);
    const pid_t ourGroup = ::getpgrp();
    int status = 0;
    bool firstEnded = false;
    bool childLeft = true;
    bool told = false;
    int endSignal = 0;
    // The copies that have the first end signal, from us or from the terminal.
    std::set<pid_t> signalled;
    std::vector<Copy> copies;
    for (;;) {
        siginfo_t info{};
        const int number = ::sigwaitinfo(&waited, &info);
        if (number < 0)
            continue; // EINTR (a stop and a continue): the set itself is sound
        if (number == SIGCHLD) {
            // Several ends may have been told as one.
            int ended = 0;
            pid_t child;
            while ((child = ::waitpid(-1, &ended, WNOHANG)) > 0) {
                signalled.erase(child); // its number may now go to another process
                if (child == first) {
                    status = ended;
                    firstEnded = true;
                }
            }
            childLeft = !(child < 0 && errno == ECHILD);
        }
        // The first copy is ours by its pid until we reap it, whatever name it bears: between
        // the fork and its exec it still bears ours, and a signal then must reach it too (it
        // waits in the mask it inherited, and ends it before the program starts). A look that
        // cannot be made finds it alone, and tells that a copy may be left.
        const bool looked = findCopies(name, copies);
        if (!firstEnded && std::none_of(copies.begin(), copies.end(),
                                        [first](const Copy& copy) { return copy.pid == first; }))
            copies.push_back(Copy{first, ourGroup});
        if (number != SIGCHLD) {
            if (endSignal == 0)
                endSignal = number;
            // What the terminal sends (Ctrl+C, its hang-up) reaches its whole foreground
            // group: a copy there has it already, and a second SIGINT would end it at once,
            // without its orderly end. In a group of our own (--signal-note) one came before
            // we left the terminal's, before any copy was made.
            const bool fromTerminal = info.si_code == SI_KERNEL && !note;
            for (const Copy& copy : copies) {
                if (!fromTerminal || copy.group != ourGroup)
                    ::kill(copy.pid, number);
                signalled.insert(copy.pid);
            }
        }
        if (endSignal != 0) {
            for (const Copy& copy : copies) {
                if (signalled.insert(copy.pid).second)
                    ::kill(copy.pid, endSignal);
            }
        }
        // Programs a copy started (a player) may go on: only the copies are waited for.
        if (!childLeft || (firstEnded && looked && copies.empty()))
            break;
        if (firstEnded && !told) {
            std::fprintf(stderr,
                         "%s restarted itself; the stand-in keeps running until it ends "
                         "(or Ctrl+C).\n",
                         name.c_str());
            told = true;
        }
    }
    if (endSignal != 0)
        return 128 + endSignal;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
