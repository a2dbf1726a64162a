/*
 * The durations of the fixed waits, either as designed or as an installed source says. The atomic
 * pointer lets any thread read which source is current.
 */
#include "core/timesource.h"

#include <QTimer>

#include <limits>

std::atomic<TimeSource*> TimeSource::installed{nullptr};

TimeSource::~TimeSource() = default;

std::chrono::milliseconds TimeSource::duration(Wait, std::chrono::milliseconds designed) {
    return designed;
}

void TimeSource::after(Wait kind, std::chrono::milliseconds designed, QObject* context,
                       std::function<void()> done) {
    const auto length = duration(kind, designed).count();
    // Clamped to 0..INT_MAX ms, since QTimer takes an int: a negative length fires at once, and a
    // huge one waits about 24.8 days.
    const int ms = int(std::min<decltype(length)>(std::max<decltype(length)>(length, 0),
                                                  std::numeric_limits<int>::max()));
    QTimer::singleShot(ms, context, std::move(done));
}

TimeSource& TimeSource::current() {
    static TimeSource real;
    TimeSource* source = installed.load();
    return source ? *source : real;
}

TimeSource* TimeSource::install(TimeSource* source) {
    return installed.exchange(source);
}
