/*
 * Times the GUI thread's event loop with a 10 ms precise timer: each tick records how late it
 * came, the CPU the thread used since the last tick, and, from the thread's schedstat, how long it
 * waited for a CPU. A second thread sleeps 10 ms at a time on the same clock origin and records
 * its own lateness. start resets both and launches them; stop takes a last tick and joins the
 * sleeper, after which the reports may read its wakes. runUntil spins a nested loop on a
 * condition, and PrintingPrompt answers boxes without showing them.
 */
#include "bench/stallmeter.h"

#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Also the sleeper's pause, so both latenesses are measured against the same interval.
constexpr int kTickMs = 10;

double msOf(const timespec& at) {
    return double(at.tv_sec) * 1e3 + double(at.tv_nsec) / 1e6;
}

double monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return msOf(now);
}

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return msOf(now);
}

} // namespace

StallMeter::StallMeter() {
    // A precise timer keeps millisecond accuracy; a coarse one may fire up to 5% off, which would
    // read as lateness.
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(kTickMs);
    QObject::connect(&timer, &QTimer::timeout, [this] { tick(); });
}

// Joins only when start ran without a matching stop.
StallMeter::~StallMeter() {
    if (sleeper.joinable()) {
        sleeping = false;
        sleeper.join();
    }
    if (schedstat >= 0)
        ::close(schedstat);
}

double StallMeter::nowMs() const {
    return monotonicMs() - originMs;
}

// The second number of the thread's schedstat: nanoseconds spent ready to run while
// another thread had the CPU. -1 when the system does not keep it.
double StallMeter::queuedMsNow() const {
    if (schedstat < 0)
        return -1;
    char text[128] = {};
    // pread at offset 0 rereads current figures each call without a seek; one byte is kept free
    // for the terminator.
    const ssize_t got = ::pread(schedstat, text, sizeof text - 1, 0);
    unsigned long long running = 0;
    unsigned long long waiting = 0;
    // Any failed read or parse gives -1, like a missing file.
    if (got <= 0 || std::sscanf(text, "%llu %llu", &running, &waiting) != 2)
        return -1;
    return double(waiting) / 1e6;
}

// Everything is reset, so a meter can be used again. 1 << 16 wakes is about eleven minutes of 10
// ms sleeps before the vector grows.
void StallMeter::start() {
    ticks_.clear();
    wakes.clear();
    wakes.reserve(1 << 16);
    worstCpuMs = 0;
    worstLate = 0;
    // Read from the thread that runs the timer: the GUI thread's own figures.
    if (schedstat < 0)
        schedstat = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    originMs = monotonicMs();
    // Zero is the start itself, since nowMs counts from originMs, so the first tick's lateness is
    // measured from start.
    lastMs = 0;
    cpuAtStart = lastCpu = threadCpuMs();
    lastQueued = queuedMsNow();
    sleeping = true;
    sleeper = std::thread([this] { sleepLoop(); });
    timer.start();
}

void StallMeter::stop() {
    timer.stop();
    // The time since the last tick counts too: a stall that lasts to the end is a stall.
    tick();
    // Both cover start to stop. The join may wait for the sleeper's current 10 ms pause.
    cpuMs = threadCpuMs() - cpuAtStart;
    wallMs = nowMs();
    sleeping = false;
    sleeper.join();
}

void StallMeter::sleepLoop() {
    double before = nowMs();
    while (sleeping.load(std::memory_order_relaxed)) {
        const timespec pause{0, kTickMs * 1000000L};
        nanosleep(&pause, nullptr);
        const double now = nowMs();
        // Lateness is the gap less the pause, never below 0: waking 13.4 ms after the previous
        // wake is 3.4 ms late.
        wakes.push_back({before, now, std::max(0.0, now - before - kTickMs)});
        before = now;
    }
}

double StallMeter::worst() const {
    return worstLate;
}

double StallMeter::busiestCpuMs() const {
    double most = 0;
    for (const Tick& tick : ticks_)
        most = std::max(most, tick.cpuMs);
    return most;
}

double StallMeter::percentile(double p) const {
    if (ticks_.empty())
        return 0;
    std::vector<double> sorted;
    sorted.reserve(ticks_.size());
    for (const Tick& tick : ticks_)
        sorted.push_back(tick.lateMs);
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: with 201 ticks and p = 0.99, 0.99 × 200 + 0.5 = 198.5 truncates to index 198.
    // The min keeps p above 1 in range.
    const auto at = static_cast<size_t>(p * double(sorted.size() - 1) + 0.5);
    return sorted[std::min(at, sorted.size() - 1)];
}

double StallMeter::sleeperWorst() const {
    double worstWake = 0;
    for (const Wake& wake : wakes)
        worstWake = std::max(worstWake, wake.lateMs);
    return worstWake;
}

void StallMeter::tick() {
    const double now = nowMs();
    const double cpu = threadCpuMs();
    const double queued = queuedMsNow();
    // A tick expected at lastMs + 10: last at 100 ms, now 137 ms gives 27 ms late.
    const double lateness = std::max(0.0, now - lastMs - kTickMs);
    // The first tick always sets the worst, so its CPU is kept even when no tick is late.
    if (ticks_.empty() || lateness > worstLate) {
        worstLate = lateness;
        worstCpuMs = cpu - lastCpu;
    }
    ticks_.push_back(
        {lastMs, lateness, cpu - lastCpu, queued < 0 || lastQueued < 0 ? -1 : queued - lastQueued});
    lastMs = now;
    lastCpu = cpu;
    lastQueued = queued;
}

std::vector<StallMeter::Stall> StallMeter::stalls(double minLateMs, size_t count) const {
    std::vector<Tick> late;
    for (const Tick& tick : ticks_) {
        if (tick.lateMs >= minLateMs)
            late.push_back(tick);
    }
    // stable_sort keeps ticks equally late in time order.
    std::stable_sort(late.begin(), late.end(),
                     [](const Tick& a, const Tick& b) { return a.lateMs > b.lateMs; });
    late.resize(std::min(late.size(), count));
    std::vector<Stall> found;
    for (const Tick& tick : late) {
        Stall stall{tick.startMs, tick.lateMs, tick.cpuMs, tick.queuedMs, 0};
        // The tick's wait runs from its start to its arrival; any sleeper wake overlapping it
        // counts.
        const double end = tick.startMs + kTickMs + tick.lateMs;
        for (const Wake& wake : wakes) {
            if (wake.endMs > tick.startMs && wake.startMs < end)
                stall.sleeperLateMs = std::max(stall.sleeperLateMs, wake.lateMs);
        }
        found.push_back(stall);
    }
    return found;
}

std::string StallMeter::stallsText(double minLateMs, size_t count) const {
    size_t over = 0;
    for (const Tick& tick : ticks_)
        over += tick.lateMs >= minLateMs ? 1 : 0;
    char line[256];
    std::snprintf(line, sizeof line, "%zu tick(s) %.0f ms late or more", over, minLateMs);
    std::string text = line;
    const std::vector<Stall> listed = stalls(minLateMs, count);
    for (size_t i = 0; i < listed.size(); ++i) {
        const Stall& stall = listed[i];
        std::snprintf(line, sizeof line, "%s%.1f ms at %.2f s (GUI CPU %.1f ms", i ? "; " : ": ",
                      stall.lateMs, stall.atMs / 1e3, stall.cpuMs);
        text += line;
        if (stall.queuedMs >= 0) {
            std::snprintf(line, sizeof line, ", queued for a CPU %.1f ms", stall.queuedMs);
            text += line;
        }
        std::snprintf(line, sizeof line, "; sleeper late %.1f ms)", stall.sleeperLateMs);
        text += line;
    }
    // The ellipsis shows that more ticks passed the threshold than were listed.
    if (over > listed.size())
        text += "; ...";
    return text;
}

bool runUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done() || clock.elapsed() > timeoutMs)
            loop.quit();
    });
    poll.start(20);
    // No loop is entered when done already holds. The result is done() once more, so a condition
    // met just at the time-out still counts as met.
    if (!done())
        loop.exec();
    return done();
}

QMessageBox::StandardButton PrintingPrompt::shown(const char* kind, const QString& title,
                                                  const QString& text,
                                                  QMessageBox::StandardButtons buttons) {
    std::fprintf(stderr, "box (%s): %s: %s\n", kind, qPrintable(title), qPrintable(text));
    // Ok is returned even when the box did not offer it.
    return buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
}
