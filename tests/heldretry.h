#pragma once
// The waits of a download's run made short, but a wait to retry lasts until the test lets
// it go: the run is parked meanwhile, its place given back. Installs itself for its
// lifetime, over the source installed before it. GUI thread only.
#include "core/timesource.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTest>

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

class HeldRetry : public TimeSource {
public:
    HeldRetry() : replaced(install(this)) {}
    ~HeldRetry() override {
        release();
        install(replaced);
    }
    std::chrono::milliseconds duration(Wait kind, std::chrono::milliseconds designed) override {
        if (kind == Wait::AccountWait || kind == Wait::WriterLook || kind == Wait::Retry)
            return std::chrono::milliseconds(5);
        return replaced->duration(kind, designed);
    }
    void after(Wait kind, std::chrono::milliseconds designed, QObject* context,
               std::function<void()> done) override {
        if (kind == Wait::Retry)
            designedWaits.append(designed.count());
        if (kind != Wait::Retry || released)
            return TimeSource::after(kind, designed, context, std::move(done));
        ++waits;
        held.push_back({QPointer<QObject>(context), std::move(done)});
    }
    // The designed lengths of the waits to retry, in order, held or not.
    QList<qint64> designed() const { return designedWaits; }
    // Until a run waits to retry, as the test's event loop goes on.
    bool waitUntilWaiting() {
        return QTest::qWaitFor([this] { return waits > 0; }, 30000);
    }
    // Every wait to retry, now and later, ends at once.
    void release() {
        released = true;
        endHeld();
    }
    // The waits to retry held now for `context` (for anyone when null) end, as their timers
    // would; later ones are held again.
    void endHeld(QObject* context = nullptr) {
        decltype(held) ending;
        for (auto it = held.begin(); it != held.end();) {
            if (!context || it->first == context) {
                ending.push_back(std::move(*it));
                it = held.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& [owner, done] : ending) {
            if (owner)
                QMetaObject::invokeMethod(owner, std::move(done), Qt::QueuedConnection);
        }
    }
    int waitsStarted() const { return waits; }

private:
    TimeSource* replaced;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> held;
    QList<qint64> designedWaits;
    int waits = 0;
    bool released = false;
};
