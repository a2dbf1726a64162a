#pragma once
// The signals that ask a process to end: SIGTERM (the desktop session ends, a kill),
// SIGINT (Ctrl+C in a terminal) and SIGHUP (its terminal went away). Caught, they arrive
// as `received` on the thread that made this object, from its event loop, so that the
// program ends through its own end (transfers stopped, lists and settings written)
// instead of where it stands. The handler itself only writes the number into a pipe.
//
// Signals that come while the program ends are the same end: a service manager stopping a
// login session sends SIGTERM and then SIGHUP, often at once. Two of them end it at once,
// as if they had not been caught (every store is replaced whole, so nothing is left cut):
// - a second SIGINT after a first one: the user pressed Ctrl+C again;
// - any of them once the end has run past its bound (kEndBound from the first signal),
//   which is longer than all the end's own waits together, so that a sound end never
//   reaches it: past it, the end is stuck.
// One object at a time; a signal ignored when it is made (nohup) stays ignored.
#include <QObject>

#include <chrono>
#include <csignal>

class QSocketNotifier;

class EndSignals : public QObject {
    Q_OBJECT
public:
    // The end's own waits, at most: the account's windows 5 s, each transfer tab's jobs
    // 10 s, the transfer lists 10 s, the settings' folder 1 s, the calls and threads 1 s.
    static constexpr std::chrono::milliseconds kEndBound{60000};

    explicit EndSignals(QObject* parent = nullptr, std::chrono::milliseconds endBound = kEndBound);
    // Puts back what the signals did before.
    ~EndSignals() override;

    // The first of the signals that arrived while one lived, or 0.
    static int arrived();
    // Ends the process by the signal, as if it had never been caught, so that whoever
    // started it sees it ended by that signal (a shell loop stops on Ctrl+C). For the end
    // of the program, once it has done what the signal asked for.
    [[noreturn]] static void endBy(int signalNumber);

signals:
    void received(int signalNumber);

private:
    void readPipe();

    int pipeEnds[2] = {-1, -1};
    QSocketNotifier* notifier = nullptr;
    struct Replaced {
        int number;
        struct sigaction action;
        bool caught;
    };
    Replaced replaced[3];
};
