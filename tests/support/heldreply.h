#pragma once
// A reply the stand-in holds until the test lets it go, so that what the test sees
// meanwhile happened while the request waited for it: a call that kept the test's thread
// to itself until its reply came would hold the test until then. Should the test never
// let it go, the stand-in does by itself once a bound far beyond any wait of a test has
// passed, and says so. Goes in any case when the holder goes.
#include "tools/devservice/faultscript.h"

#include <QDeadlineTimer>

#include <atomic>
#include <chrono>
#include <memory>

class HeldReply {
public:
    explicit HeldReply(std::chrono::milliseconds bound = std::chrono::seconds(60))
        : state(std::make_shared<State>(bound)) {}
    ~HeldReply() { release(); }
    HeldReply(const HeldReply&) = delete;
    HeldReply& operator=(const HeldReply&) = delete;

    // To be scripted for each request whose reply it holds.
    devservice::Fault fault() const {
        // Shared with the stand-in, which may look at it once more after the holder is gone.
        return devservice::Fault::waitFor([state = state] {
            if (!state->released && state->bound.hasExpired()) {
                state->ranOut = true;
                state->released = true;
            }
            return state->released.load();
        });
    }
    void release() { state->released = true; }
    // Let go, by the test or by the bound.
    bool released() const { return state->released; }
    // Let go by the bound, not by the test.
    bool ranOut() const { return state->ranOut; }

private:
    struct State {
        explicit State(std::chrono::milliseconds bound) : bound(bound.count()) {}
        const QDeadlineTimer bound;
        std::atomic<bool> released{false};
        std::atomic<bool> ranOut{false};
    };
    std::shared_ptr<State> state;
};
