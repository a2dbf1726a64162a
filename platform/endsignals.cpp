#include "platform/endsignals.h"

#include "platform/standardstreams.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

// The pipe's writing end while an EndSignals lives; read inside the handler, so atomic.
std::atomic<int> g_writeEnd{-1};
// The first signal that arrived.
std::atomic<int> g_arrived{0};
// When it arrived, and how long the end it asked for may take (monotonic milliseconds).
std::atomic<long long> g_arrivedAtMs{0};
std::atomic<long long> g_boundMs{EndSignals::kEndBound.count()};

// Async-signal-safe.
long long monotonicMs() {
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Whether a signal that comes while the end runs ends the program at once.
bool endsAtOnce(int number, int first) {
    if (number == SIGINT && first == SIGINT)
        return true;
    return monotonicMs() - g_arrivedAtMs.load() > g_boundMs.load();
}

void restoreDefault(int number) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
}

extern "C" void onEndSignal(int number) {
    const int saved = errno;
    // Stored before the signal counts as arrived: a second one reads it.
    const long long now = monotonicMs();
    int first = 0;
    if (g_arrived.load() == 0)
        g_arrivedAtMs.store(now);
    if (!g_arrived.compare_exchange_strong(first, number)) {
        // The end runs already: this one is part of it, unless it must end it at once (the
        // default action, once this handler returns and the signal is no longer blocked).
        if (endsAtOnce(number, first)) {
            restoreDefault(number);
            raise(number);
        }
        errno = saved;
        return;
    }
    const int fd = g_writeEnd.load();
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(number);
        // Nothing to do about a full pipe: a byte is waiting to be read already.
        (void)!write(fd, &byte, 1);
    }
    errno = saved;
}

constexpr int kNumbers[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

EndSignals::EndSignals(QObject* parent, std::chrono::milliseconds endBound) : QObject(parent) {
    g_boundMs.store(endBound.count());
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("end signals: no pipe (%s); they end the program where it stands",
                 qPrintable(qt_error_string(errno)));
        pipeEnds[0] = pipeEnds[1] = -1;
    } else {
        g_writeEnd.store(pipeEnds[1]);
        notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &EndSignals::readPipe);
    }
    for (int i = 0; i < 3; ++i) {
        Replaced& entry = replaced[i];
        entry.number = kNumbers[i];
        entry.caught = false;
        if (pipeEnds[1] < 0 || sigaction(entry.number, nullptr, &entry.action) != 0)
            continue;
        if (entry.action.sa_handler == SIG_IGN)
            continue; // started not to hear it (nohup, a background job of a shell)
        struct sigaction action {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        entry.caught = sigaction(entry.number, &action, nullptr) == 0;
    }
}

EndSignals::~EndSignals() {
    for (const Replaced& entry : replaced) {
        if (entry.caught)
            sigaction(entry.number, &entry.action, nullptr);
    }
    if (pipeEnds[1] < 0)
        return;
    g_writeEnd.store(-1);
    delete notifier;
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

void EndSignals::readPipe() {
    unsigned char numbers[16];
    for (;;) {
        const ssize_t count = read(pipeEnds[0], numbers, sizeof numbers);
        if (count <= 0) {
            if (count < 0 && errno == EINTR)
                continue;
            return; // empty (EAGAIN), or nothing more will come
        }
        for (ssize_t i = 0; i < count; ++i)
            emit received(numbers[i]);
    }
}

int EndSignals::arrived() {
    return g_arrived.load();
}

void EndSignals::endBy(int signalNumber) {
    platform::flushStandardStreams();
    restoreDefault(signalNumber);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signalNumber);
    _exit(128 + signalNumber); // what a shell would show; not reached for these signals
}
