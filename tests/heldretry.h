#pragma once
// The waits of a download's run made short, but a wait to retry lasts until the test lets
// it go: the run is in its failure wait meanwhile, its place given back. Installs itself for
// its lifetime, over the source installed before it.
#include "core/timesource.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

class HeldRetry : public TimeSource {
public:
    HeldRetry() : replaced(install(this)) {}
    ~HeldRetry() override {
        release();
        install(replaced);
    }
    std::chrono::milliseconds duration(Wait kind, std::chrono::milliseconds designed) override {
        if (kind == Wait::AccountWait || kind == Wait::WriterLook)
            return std::chrono::milliseconds(5);
        if (kind != Wait::Retry)
            return replaced->duration(kind, designed);
        std::unique_lock<std::mutex> lock(mutex);
        ++waits;
        changed.notify_all();
        changed.wait(lock, [this] { return released; });
        return std::chrono::milliseconds(1);
    }
    // Until a run waits to retry.
    bool waitUntilWaiting() {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), [this] { return waits > 0; });
    }
    // Every wait to retry, now and later, ends at once.
    void release() {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }

private:
    TimeSource* replaced;
    std::mutex mutex;
    std::condition_variable changed;
    int waits = 0;
    bool released = false;
};
