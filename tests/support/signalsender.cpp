/*
 * Builds one report line about a received signal and writes it to standard error. It uses only a
 * fixed stack buffer and raw open, read, write and close, so a signal handler can call it. Line
 * collects text and numbers and drops whatever passes its 8192 bytes. procPath and parentOf read
 * /proc for the sender and its parent, and tellSender picks what to say from si_code.
 */
#include "tests/support/signalsender.h"

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace testsupport {

namespace {

// A line built without the allocator or stdio, which a signal handler may not use.
class Line {
public:
    void add(const char* text) {
        // Text past the buffer's end is dropped, so a long line is cut rather than overflowed.
        while (*text && size_ < sizeof buffer_)
            buffer_[size_++] = *text++;
    }
    void add(long long number) {
        char digits[24];
        int count = 0;
        const bool negative = number < 0;
        // Negated in unsigned arithmetic, so even the most negative value has a magnitude. For
        // example, -42 gives left 42 and digits '2','4', which are written back as "-42".
        unsigned long long left = negative ? 0ULL - (unsigned long long)number : number;
        do {
            digits[count++] = char('0' + left % 10);
            left /= 10;
        } while (left != 0);
        if (negative)
            add("-");
        while (count > 0 && size_ < sizeof buffer_)
            buffer_[size_++] = digits[--count];
    }
    // What the file at `path` holds, its NULs (between arguments) and line ends as blanks.
    bool addFile(const char* path, size_t most) {
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        // Reads at most `most` bytes and never past the buffer. A cmdline of sleep, NUL, 1000, NUL
        // ends as "sleep 1000".
        const size_t end = size_ + most < sizeof buffer_ ? size_ + most : sizeof buffer_;
        const size_t start = size_;
        ssize_t got = 0;
        while (size_ < end && (got = ::read(fd, buffer_ + size_, end - size_)) > 0)
            size_ += size_t(got);
        ::close(fd);
        // Trailing separators go first, so the last argument is not followed by a blank.
        while (size_ > start && (buffer_[size_ - 1] == '\0' || buffer_[size_ - 1] == '\n'))
            --size_;
        for (size_t i = start; i < size_; ++i) {
            if (buffer_[i] == '\0' || buffer_[i] == '\n')
                buffer_[i] = ' ';
        }
        return true;
    }
    void write() const {
        size_t done = 0;
        // Each write may take only part of the line, so the loop sends the rest. An error or a
        // zero return stops it without a retry.
        while (done < size_) {
            const ssize_t n = ::write(STDERR_FILENO, buffer_ + done, size_ - done);
            if (n <= 0)
                return;
            done += size_t(n);
        }
    }

private:
    char buffer_[8192];
    size_t size_ = 0;
};

// "/proc/<pid>/<file>", by hand for the same reason.
void procPath(char (&path)[64], long long pid, const char* file) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = char('0' + pid % 10);
        pid /= 10;
    } while (pid > 0);
    size_t at = 0;
    for (const char* p = "/proc/"; *p; ++p)
        path[at++] = *p;
    while (count > 0)
        path[at++] = digits[--count];
    path[at++] = '/';
    // A long long has at most 19 digits, so the prefix always fits; only the file name is cut, to
    // leave room for the NUL.
    for (const char* p = file; *p && at < sizeof path - 1; ++p)
        path[at++] = *p;
    path[at] = '\0';
}

// The parent named in /proc/<pid>/stat ("PID (NAME) STATE PPID ..."), 0 when unknown.
long long parentOf(long long pid) {
    char path[64];
    procPath(path, pid, "stat");
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char stat[512];
    // One byte is kept back for the NUL that strrchr needs.
    const ssize_t got = ::read(fd, stat, sizeof stat - 1);
    ::close(fd);
    if (got <= 0)
        return 0;
    stat[got] = '\0';
    // The last ')' is used because NAME may itself hold ')' or spaces. For example, "7 (a) b) S 3
    // ..." passes the check of ' ', one state character and ' ', and the digits that follow give
    // 3.
    const char* close = std::strrchr(stat, ')');
    if (!close || close[1] != ' ' || close[2] == '\0' || close[3] != ' ')
        return 0;
    long long parent = 0;
    for (const char* p = close + 4; *p >= '0' && *p <= '9'; ++p)
        parent = parent * 10 + (*p - '0');
    return parent;
}

void addCommandLine(Line& line, long long pid) {
    char path[64];
    procPath(path, pid, "cmdline");
    if (!line.addFile(path, 1024))
        line.add("(gone)");
}

} // namespace

void tellSender(const char* who, int number, const siginfo_t& info) {
    Line line;
    line.add(who);
    line.add(": signal ");
    line.add(number);
    const char* name = ::sigabbrev_np(number);
    line.add(" (SIG");
    line.add(name ? name : "?");
    line.add(")");
    // SI_KERNEL is itself positive, so it must be tested before the general kernel codes.
    if (info.si_code == SI_KERNEL) {
        line.add(" from the kernel (a terminal, or a parent's end)\n");
    } else if (info.si_code > 0) {
        line.add(" raised by the kernel (code ");
        line.add(info.si_code);
        line.add(")\n");
    } else {
        const long long sender = info.si_pid;
        line.add(" from process ");
        line.add(sender);
        line.add(" (uid ");
        line.add((long long)info.si_uid);
        line.add("): ");
        addCommandLine(line, sender);
        // A result of 0 means the parent could not be read, and then no parent is told.
        if (const long long parent = parentOf(sender)) {
            line.add("; its parent ");
            line.add(parent);
            line.add(": ");
            addCommandLine(line, parent);
        }
        line.add("\n");
    }
    line.write();
}

} // namespace testsupport
