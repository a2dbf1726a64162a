#pragma once
// A clock for the savers of the transfer lists that moves only when the test moves it:
// a snapshot put off for its turn is taken when the test has moved the time past it, and
// never by itself. Installs itself for its lifetime.
#include "core/backgroundsaver.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

class FakeSaveClock : public BackgroundSaver::Clock {
public:
    FakeSaveClock() : replaced(install(this)) {}
    ~FakeSaveClock() override { install(replaced); }

    TimePoint now() override { return at; }
    void wakeAfter(QObject* context, std::chrono::milliseconds delay,
                   std::function<void()> wake) override {
        wakes.push_back({at + delay, context, std::move(wake)});
    }

    // The time since the clock was made.
    std::chrono::milliseconds elapsed() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(at - TimePoint());
    }
    // Moves the time on by `step`, waking each saver put off on the way at its own time
    // (a wake-up may put off another one).
    void advance(std::chrono::milliseconds step) {
        const TimePoint end = at + step;
        for (;;) {
            const auto next =
                std::min_element(wakes.begin(), wakes.end(),
                                 [](const Wake& a, const Wake& b) { return a.due < b.due; });
            if (next == wakes.end() || next->due > end)
                break;
            const Wake wake = *next;
            wakes.erase(next);
            at = std::max(at, wake.due);
            if (wake.context)
                wake.run();
        }
        at = end;
    }
    // Wake-ups waiting for the time to move.
    int waiting() const { return int(wakes.size()); }

private:
    struct Wake {
        TimePoint due;
        QPointer<QObject> context;
        std::function<void()> run;
    };
    TimePoint at{};
    std::vector<Wake> wakes;
    Clock* replaced;
};
