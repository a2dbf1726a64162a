#include "platform/processstart.h"

#include "platform/openfilelimit.h"

#include <QFile>
#include <QStandardPaths>

#include <vector>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Between fork and exec only what is async-signal-safe is called: another thread may have
// held any lock of the process (the allocator's, Qt's) at the fork.

// Marks every descriptor from `first` up to close on exec, or closes it.
void releaseDescriptorsFrom(unsigned first, bool close) {
    if (::close_range(first, ~0U, close ? 0 : CLOSE_RANGE_CLOEXEC) == 0)
        return;
    // A kernel without close_range (or its flag): one by one, up to the process's limit.
    struct rlimit limit {};
    rlim_t last = 65536;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        last = limit.rlim_cur < (rlim_t(1) << 20) ? limit.rlim_cur : rlim_t(1) << 20;
    for (unsigned fd = first; fd < last; ++fd) {
        if (close)
            ::close(int(fd));
        else
            ::fcntl(int(fd), F_SETFD, FD_CLOEXEC);
    }
}

// Every signal handled the default way: what we ignore (SIGPIPE) would stay ignored across
// exec, and our handlers must not run in a child before it.
void defaultSignalActions() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int number = 1; number < NSIG; ++number) {
        if (number != SIGKILL && number != SIGSTOP)
            ::sigaction(number, &action, nullptr);
    }
}

void unblockSignals() {
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

void report(int fd, int error) {
    while (::write(fd, &error, sizeof error) < 0 && errno == EINTR) {
    }
}

// The program's side of a detached start, after the second fork: its standard streams on
// the null device, the report pipe at 3 until exec, nothing else of ours.
[[noreturn]] void execDetached(int reportFd, const char* program, char* const* argv,
                               const char* folder) {
    const int reporting = ::fcntl(reportFd, F_DUPFD_CLOEXEC, 10);
    const int null = ::open("/dev/null", O_RDWR);
    if (reporting < 0 || null < 0) {
        report(reportFd, errno);
        ::_exit(127);
    }
    for (int stream = 0; stream < 3; ++stream)
        ::dup2(null, stream);
    ::dup3(reporting, 3, O_CLOEXEC);
    releaseDescriptorsFrom(4, true);
    platform::restoreOpenFileLimit();
    if (folder && ::chdir(folder) != 0) {
        report(3, errno);
        ::_exit(127);
    }
    unblockSignals();
    ::execv(program, argv);
    report(3, errno);
    ::_exit(127);
}

} // namespace

namespace platform {

bool startDetachedProgram(const QString& program, const QStringList& arguments,
                          const QString& workingFolder) {
    const QString path =
        program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    // Everything the child needs is made before the fork.
    const QByteArray executable = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(workingFolder);
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        words.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int reportPipe[2];
    if (::pipe2(reportPipe, O_CLOEXEC) != 0)
        return false;
    // Blocked from the fork until the program starts: a signal meanwhile must not run our
    // handlers in the child.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(reportPipe[0]);
        defaultSignalActions();
        ::setsid();
        // The program's parent ends at once, so init reaps it; the fork of a process of one
        // thread needs none of fork()'s preparations.
        const pid_t started = ::_Fork();
        if (started == 0)
            execDetached(reportPipe[1], executable.constData(), argv.data(),
                         workingFolder.isEmpty() ? nullptr : folder.constData());
        if (started < 0)
            report(reportPipe[1], errno);
        ::_exit(0);
    }
    const int forkError = errno;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ::close(reportPipe[1]);
    if (child < 0) {
        ::close(reportPipe[0]);
        errno = forkError;
        return false;
    }
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    // Nothing comes but an error: the pipe closes at the exec.
    int error = 0;
    ssize_t got = 0;
    while ((got = ::read(reportPipe[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(reportPipe[0]);
    if (got == ssize_t(sizeof error)) {
        errno = error;
        return false;
    }
    return true;
}

bool detachForkedChild() {
    ::setsid();
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null < 0)
        return false;
    for (int stream = 0; stream < 3; ++stream)
        ::dup2(null, stream);
    releaseDescriptorsFrom(3, true);
    platform::restoreOpenFileLimit();
    defaultSignalActions();
    unblockSignals();
    return true;
}

ChildProcess::~ChildProcess() {
    // QProcess's own end would kill a child it still counts as running by its number.
    if (state() != NotRunning) {
        kill();
        waitForFinished();
    }
    release();
}

void ChildProcess::start(const QString& program, const QStringList& arguments, OpenMode mode) {
    release();
    if (::pipe2(m_gate, O_CLOEXEC) != 0)
        m_gate[0] = m_gate[1] = -1;
    QProcess::start(program, arguments, mode);
    // The child is alive (it waits at the gate), so the number is still its own.
    if (const pid_t child = pid_t(processId()); child > 0)
        m_pidfd = int(::syscall(SYS_pidfd_open, child, 0));
    if (m_gate[1] >= 0) {
        const char go = 1;
        while (::write(m_gate[1], &go, 1) < 0 && errno == EINTR) {
        }
        ::close(m_gate[1]);
        ::close(m_gate[0]);
        m_gate[0] = m_gate[1] = -1;
    }
}

void ChildProcess::kill() {
    signal(SIGKILL);
}

void ChildProcess::terminate() {
    signal(SIGTERM);
}

void ChildProcess::signal(int number) const {
    if (m_pidfd >= 0)
        ::syscall(SYS_pidfd_send_signal, m_pidfd, number, nullptr, 0);
}

void ChildProcess::release() {
    if (m_pidfd >= 0)
        ::close(m_pidfd);
    m_pidfd = -1;
}

void ChildProcess::setupChildProcess() {
    // Until the parent holds us: an end before would leave it only our number.
    if (m_gate[0] >= 0) {
        ::close(m_gate[1]);
        char go = 0;
        while (::read(m_gate[0], &go, 1) < 0 && errno == EINTR) {
        }
    }
    // Marked, not closed: QProcess reports a failed exec through a pipe of its own.
    releaseDescriptorsFrom(3, false);
    platform::restoreOpenFileLimit();
    defaultSignalActions();
    unblockSignals();
}

} // namespace platform
