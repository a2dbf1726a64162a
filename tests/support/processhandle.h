#pragma once
// A process the test did not start itself (a child a script left, one found in /proc), held by
// a descriptor of its own (a pidfd) rather than by its number: once such a process has ended
// and been reaped by its parent, its number may go to any process started later, and a signal
// sent to the number would reach that one. Through the descriptor a signal reaches the process
// it was opened for, or nobody.
#include <csignal>
#include <functional>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>
#include <utility>

class ProcessHandle {
public:
    ProcessHandle() = default;
    // The process `pid`, kept only where `isIt` holds for it once it is held: a number read
    // before (from a file, from /proc) may already name another process.
    explicit ProcessHandle(pid_t pid, const std::function<bool(pid_t)>& isIt = {})
        : fd_(pid > 0 ? int(::syscall(SYS_pidfd_open, pid, 0)) : -1) {
        if (fd_ >= 0 && isIt && !isIt(pid))
            reset();
    }
    ~ProcessHandle() { reset(); }
    ProcessHandle(ProcessHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    ProcessHandle& operator=(ProcessHandle&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;

    bool held() const { return fd_ >= 0; }
    // False when the process has ended (0 tells whether it has, and sends nothing).
    bool signal(int number) const {
        return fd_ >= 0 && ::syscall(SYS_pidfd_send_signal, fd_, number, nullptr, 0) == 0;
    }
    void reset() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};
