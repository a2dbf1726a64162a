// brisko-runcopies PROGRAM [ARGUMENT...]
//
// Runs PROGRAM and ends once it has ended and so has every copy of it that took its place:
// after a change of language or proxy the program starts a new copy of itself, detached
// from it, and ends. scripts/run keeps the local stand-in running until then. Ends with
// PROGRAM's own status (128 + the signal that ended it, as a shell says it).
//
// Nothing is looked for by name among all processes, where a copy started after the look
// began, whose predecessor ended before the look reached it, would go unseen. This process
// is a child subreaper: whatever the program starts, detached or not, becomes our child
// when its parent ends. A copy starts its successor and waits until that one runs before
// it ends, so while any copy runs, a copy is our child; and a child of ours stays in /proc,
// running or ended, until we reap it. So a look through our children that begins after a
// reap and finds no copy among them cannot have missed one.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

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

// Whether a child of ours, running or ended and not yet reaped, has the process name `name`.
// A look that cannot be made says yes: the caller then waits for the next child to end.
bool childNamed(const std::string& name) {
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return true;
    const pid_t self = ::getpid();
    bool found = false;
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
        // "PID (NAME) STATE PPID ...": the name may hold spaces and parentheses.
        const char* open = std::strchr(line, '(');
        const char* close = std::strrchr(line, ')');
        char state = 0;
        int parent = 0;
        if (!open || !close || close < open ||
            std::sscanf(close + 1, " %c %d", &state, &parent) != 2)
            continue;
        if (parent == self && std::string(open + 1, close) == name) {
            found = true;
            break;
        }
    }
    ::closedir(proc);
    return found;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        std::perror("brisko-runcopies: cannot become the parent of the program's copies");
        return 2;
    }
    const pid_t first = ::fork();
    if (first < 0) {
        std::perror("brisko-runcopies: fork");
        return 2;
    }
    if (first == 0) {
        ::execvp(argv[1], argv + 1);
        std::fprintf(stderr, "brisko-runcopies: cannot run %s: %s\n", argv[1],
                     std::strerror(errno));
        ::_exit(127);
    }
    const std::string name = processName(argv[1]);
    int status = 0;
    bool firstEnded = false;
    bool told = false;
    for (;;) {
        int ended = 0;
        const pid_t child = ::waitpid(-1, &ended, 0);
        if (child < 0) {
            if (errno == EINTR)
                continue;
            break; // no child left at all
        }
        if (child == first) {
            status = ended;
            firstEnded = true;
        }
        // Programs a copy started (a player) may go on: only the copies are waited for.
        if (firstEnded && !childNamed(name))
            break;
        if (firstEnded && !told) {
            std::fprintf(stderr,
                         "%s restarted itself; the stand-in keeps running until it ends "
                         "(or Ctrl+C).\n",
                         name.c_str());
            told = true;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
