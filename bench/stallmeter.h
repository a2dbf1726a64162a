#pragma once
// What the GUI-stall benchmark's cases share: a 10 ms timer on the GUI thread that records
// how late each tick comes (beside a sleeping thread that shows the machine's own late
// wake-ups), an event loop run until a condition holds, and an answerer that takes every
// box at once and says what it was.
#include "core/userprompt.h"

#include <QTimer>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Lateness of a 10 ms timer on the thread that runs it, and beside it the lateness of a
// thread of its own that only sleeps 10 ms at a time: that one does nothing else, so its
// late wake-ups are the machine's (a busy or throttled host), not the program's.
class StallMeter {
public:
    StallMeter();
    ~StallMeter();

    void start();
    void stop();

    double worst() const;
    double percentile(double p) const;
    size_t ticks() const { return ticks_.size(); }
    // The most the GUI thread computed between two ticks: its own work, however busy the
    // machine.
    double busiestCpuMs() const;
    // The sleeping thread's worst lateness over the same time.
    double sleeperWorst() const;

    // One late tick of the GUI thread's timer: when the wait began (ms after start), how
    // late the tick came, what the GUI thread computed and how long it stood ready to run
    // without a CPU in that time, and the sleeping thread's worst lateness meanwhile.
    // Much CPU is work of ours; little CPU while the sleeper kept time is a wait of ours
    // (a blocking call); a sleeper late alike is the machine. Queued for a CPU is -1 where
    // the system does not say.
    struct Stall {
        double atMs = 0;
        double lateMs = 0;
        double cpuMs = 0;
        double queuedMs = 0;
        double sleeperLateMs = 0;
    };
    // The ticks at least `minLateMs` late, the worst first, at most `count` of them.
    std::vector<Stall> stalls(double minLateMs, size_t count) const;
    // "n ticks over M ms: ..." with each of stalls(M, count), for a report line.
    std::string stallsText(double minLateMs = kStallMs, size_t count = 5) const;
    // How late a tick must come to be listed as a stall.
    static constexpr double kStallMs = 20;

    double cpuMs = 0;
    double wallMs = 0;
    // What the GUI thread itself computed during the worst interval.
    double worstCpuMs = 0;

private:
    struct Tick {
        double startMs;
        double lateMs;
        double cpuMs;
        double queuedMs;
    };
    struct Wake {
        double startMs;
        double endMs;
        double lateMs;
    };

    void tick();
    void sleepLoop();
    double nowMs() const;
    double queuedMsNow() const;

    QTimer timer;
    double originMs = 0; // the monotonic clock at start, for both threads
    double lastMs = 0;
    double worstLate = 0;
    double cpuAtStart = 0;
    double lastCpu = 0;
    double lastQueued = 0;
    int schedstat = -1; // the GUI thread's /proc schedstat, for its time queued for a CPU
    std::vector<Tick> ticks_;

    std::thread sleeper;
    std::atomic<bool> sleeping{false};
    std::vector<Wake> wakes; // the sleeper's; read once it has been joined
};

// Runs the event loop until `done` holds or the time is up; false on time-out.
bool runUntil(const std::function<bool()>& done, int timeoutMs);

// Answers every box at once, Yes where it is offered, else Ok, and prints it on standard
// error. Choosers answer nothing.
class PrintingPrompt : public UserPrompt {
public:
    QMessageBox::StandardButton information(QWidget*, const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton) override {
        return shown("information", title, text, buttons);
    }
    QMessageBox::StandardButton warning(QWidget*, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton) override {
        return shown("warning", title, text, buttons);
    }
    QMessageBox::StandardButton critical(QWidget*, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton) override {
        return shown("critical", title, text, buttons);
    }
    QMessageBox::StandardButton question(QWidget*, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton) override {
        return shown("question", title, text, buttons);
    }
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QStringList openFiles(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString chooseFolder(QWidget*, const QString&, const QString&) override { return {}; }

private:
    static QMessageBox::StandardButton shown(const char* kind, const QString& title,
                                             const QString& text,
                                             QMessageBox::StandardButtons buttons);
};
