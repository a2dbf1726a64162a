#pragma once
// How a transfer waits out a line on which nothing answers at all (a router's restart, a
// modem that dials again, a cable pulled for a few minutes): such a failure spends none of
// the transfer's attempts, as nothing has been tried against the server. The waits grow
// from the transfer's usual wait after a failure to a minute, and last as long as the
// silence does, up to a day; past that, every failure counts again. Anything that answers,
// even with an error, ends the silence. One per run, on the run's thread.
#include <QElapsedTimer>

#include <chrono>

class LineSilence {
public:
    // The longest wait for the line, and how long the line may stay silent before its
    // failures count as attempts again.
    static constexpr std::chrono::milliseconds kLongest{60000};
    static constexpr std::chrono::hours kSilenceBound{24};

    // Something answered: a later silence starts afresh.
    void answered();
    // Nothing answered. True while the silence lasts less than its bound (as TimeSource
    // gives it): the transfer then waits `wait` without spending an attempt, `first` at the
    // first wait of a silence, half as long again at each later one, kLongest at most.
    bool next(std::chrono::milliseconds first, std::chrono::milliseconds& wait);
    // Waits made in this silence.
    int waits() const { return made; }

private:
    QElapsedTimer silentFor;
    std::chrono::milliseconds last{0};
    int made = 0;
};
