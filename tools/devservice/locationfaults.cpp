/*
 * Holds the scripted misbehaviour of download replies and applies it. Faults are queued with next
 * and taken one per accepted download, beside settings for bandwidth, ETag style and cut length,
 * all guarded by one mutex so connection threads can share them. apply reshapes a finished
 * Response, mostly by wrapping its producer, and throttle paces a producer through a Pause that
 * may end it early.
 */
#include "tools/devservice/locationfaults.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <string>

namespace devservice {

namespace {

Response page(int status, const std::string& text) {
    Response response;
    response.status = status;
    response.setHeader("Content-Type", "text/html; charset=utf-8");
    response.body =
        "<html><body><h1>" + std::to_string(status) + "</h1><p>" + text + "</p></body></html>\n";
    return response;
}

// The producer's first `count` bytes only.
std::function<void(const BodySink&)> firstBytes(std::function<void(const BodySink&)> producer,
                                                std::uint64_t count) {
    // The limit is checked before each write, so sent never passes count and count - sent cannot
    // wrap; with count 0 nothing is written and the producer is told to stop at its first call.
    return [producer = std::move(producer), count](const BodySink& sink) {
        std::uint64_t sent = 0;
        producer([&](const char* data, std::size_t size) {
            const auto allowed =
                static_cast<std::size_t>(std::min<std::uint64_t>(size, count - sent));
            if (allowed > 0 && !sink(data, allowed))
                return false;
            sent += allowed;
            return sent < count;
        });
    };
}

// The producer's bytes, then filler bytes until the sink refuses more.
std::function<void(const BodySink&)> paddedForEver(std::function<void(const BodySink&)> producer) {
    // Once the sink refuses, alive stays false and no filler follows; the filler loop ends only
    // through a refusal, so it relies on the connection refusing once the announced length is
    // reached or the peer is gone.
    return [producer = std::move(producer)](const BodySink& sink) {
        bool alive = true;
        producer([&](const char* data, std::size_t size) { return alive = sink(data, size); });
        const std::string filler(16 * 1024, 'x');
        while (alive)
            alive = sink(filler.data(), filler.size());
    };
}

} // namespace

LocationFault LocationFault::withStatus(int status) {
    LocationFault fault;
    fault.kind = Kind::Status;
    fault.status = status;
    return fault;
}

LocationFault LocationFault::redirect(std::string target) {
    LocationFault fault;
    fault.kind = Kind::Redirect;
    fault.status = 302;
    fault.target = std::move(target);
    return fault;
}

LocationFault LocationFault::cutShort(std::uint64_t bytes) {
    LocationFault fault;
    fault.kind = Kind::CutShort;
    fault.bytes = bytes;
    return fault;
}

LocationFault LocationFault::endEarly(std::uint64_t bytes) {
    LocationFault fault;
    fault.kind = Kind::EndEarly;
    fault.bytes = bytes;
    return fault;
}

LocationFault LocationFault::stallAfter(std::uint64_t bytes, std::chrono::milliseconds stall) {
    LocationFault fault;
    fault.kind = Kind::Stall;
    fault.bytes = bytes;
    fault.stall = stall;
    return fault;
}

LocationFault LocationFault::ignoreRange() {
    LocationFault fault;
    fault.kind = Kind::IgnoreRange;
    return fault;
}

LocationFault LocationFault::wrongLength(std::uint64_t announced) {
    LocationFault fault;
    fault.kind = Kind::WrongLength;
    fault.bytes = announced;
    return fault;
}

LocationFault LocationFault::endless() {
    LocationFault fault;
    fault.kind = Kind::Endless;
    return fault;
}

LocationFault LocationFault::wholeAsPartial() {
    LocationFault fault;
    fault.kind = Kind::WholeAsPartial;
    return fault;
}

// The queue is first in, first out: the earliest fault queued shapes the next download.
void LocationFaults::next(LocationFault fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.push_back(std::move(fault));
}

std::optional<LocationFault> LocationFaults::take() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (faults_.empty())
        return std::nullopt;
    LocationFault fault = std::move(faults_.front());
    faults_.pop_front();
    return fault;
}

void LocationFaults::setBandwidth(std::uint64_t bytesPerSecond) {
    std::lock_guard<std::mutex> lock(mutex_);
    bandwidth_ = bytesPerSecond;
}

std::uint64_t LocationFaults::bandwidth() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bandwidth_;
}

void LocationFaults::setVersions(Versions versions) {
    std::lock_guard<std::mutex> lock(mutex_);
    versions_ = versions;
}

// Strong gives the same quoted hash for the same name and length each time within a run; Renewed
// gives a weak tag from a counter raised on every call, so no two answers match; None gives an
// empty string and the endpoint sends no ETag.
std::string LocationFaults::versionOf(const std::string& file) {
    std::lock_guard<std::mutex> lock(mutex_);
    switch (versions_) {
    case Versions::None:
        return std::string();
    case Versions::Strong:
        return '"' + std::to_string(std::hash<std::string>()(file)) + '"';
    case Versions::Renewed:
        return "W/\"" + std::to_string(++answers_) + '"';
    }
    return std::string();
}

void LocationFaults::setCutEvery(std::uint64_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    cutEvery_ = bytes;
}

std::uint64_t LocationFaults::cutEvery() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cutEvery_;
}

// Empties the queue and returns every setting to its default; the Renewed counter is not reset.
void LocationFaults::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.clear();
    bandwidth_ = 0;
    versions_ = Versions::None;
    cutEvery_ = 0;
}

Response LocationFaults::apply(const LocationFault& fault, Response answer, const Pause& pause) {
    const bool bodyFault =
        fault.kind != LocationFault::Kind::Status && fault.kind != LocationFault::Kind::Redirect;
    if (bodyFault && !answer.producer)
        return answer; // nothing to shape (a 416, say)
    switch (fault.kind) {
    // Status and Redirect throw the given answer away, headers, cut and producer included, and
    // reply with a small HTML page.
    case LocationFault::Kind::Status:
        return page(fault.status,
                    fault.status == 403 ? "This download link has expired." : "Scripted failure.");
    case LocationFault::Kind::Redirect: {
        Response moved = page(fault.status, "Moved.");
        moved.setHeader("Location", fault.target);
        return moved;
    }
    case LocationFault::Kind::CutShort:
        answer.cutAfter = fault.bytes;
        return answer;
    case LocationFault::Kind::EndEarly:
        // Without Content-Length the reply ends cleanly at the cut: a 1000-byte body under
        // EndEarly(300) sends 300 bytes and closes, while under EndEarly(2000) all 1000 go out.
        answer.closeDelimited = true;
        answer.producer = firstBytes(std::move(answer.producer), fault.bytes);
        answer.streamLength = std::min(answer.streamLength, fault.bytes);
        return answer;
    case LocationFault::Kind::Stall:
        // Splits the piece that crosses the stall point, so exactly fault.bytes bytes go out
        // before the single pause and later pieces pass whole. With 100000 and 64 KiB pieces, the
        // second piece goes out as 34464 bytes, the pause, then 31072. A zero count pauses before
        // the first byte, a body no longer than the count never pauses, and a refused pause ends
        // the body.
        answer.producer = [producer = std::move(answer.producer), fault,
                           pause](const BodySink& sink) {
            std::uint64_t sent = 0;
            bool stalled = false;
            producer([&](const char* data, std::size_t size) {
                while (size > 0) {
                    if (!stalled && sent >= fault.bytes) {
                        stalled = true;
                        if (!pause(fault.stall))
                            return false;
                    }
                    std::size_t part = size;
                    if (!stalled)
                        part = static_cast<std::size_t>(
                            std::min<std::uint64_t>(size, fault.bytes - sent));
                    if (!sink(data, part))
                        return false;
                    data += part;
                    size -= part;
                    sent += part;
                }
                return true;
            });
        };
        return answer;
    case LocationFault::Kind::IgnoreRange:
        return answer; // the endpoint reads no range for it
    case LocationFault::Kind::WrongLength:
        // The connection takes exactly the announced bytes of the padded body.
        answer.producer = paddedForEver(std::move(answer.producer));
        // A 1000-byte body announced as 1500 sends its 1000 bytes then 500 'x'; announced as 600
        // it sends only its first 600.
        answer.streamLength = fault.bytes;
        return answer;
    case LocationFault::Kind::Endless:
        // No Content-Length and no end: filler flows until the peer leaves or the server stops.
        answer.closeDelimited = true;
        answer.producer = paddedForEver(std::move(answer.producer));
        answer.streamLength = std::numeric_limits<std::uint64_t>::max();
        return answer;
    case LocationFault::Kind::WholeAsPartial:
        answer.status = 206; // the whole body, read without a range, says nothing of where
        return answer;
    }
    return answer;
}

// A zero rate returns the producer unwrapped. Otherwise bytes go out in slices, and after each the
// sender waits until the time the rate allows for all bytes so far, counted from the first call,
// so a slow stretch is made up later rather than adding delay.
std::function<void(const BodySink&)>
LocationFaults::throttle(std::function<void(const BodySink&)> producer,
                         std::uint64_t bytesPerSecond, const Pause& pause) {
    if (bytesPerSecond == 0)
        return producer;
    return [producer = std::move(producer), bytesPerSecond, pause](const BodySink& sink) {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        // Slices of a fiftieth of a second keep the rate smooth.
        const std::size_t slice =
            static_cast<std::size_t>(std::max<std::uint64_t>(1024, bytesPerSecond / 50));
        std::uint64_t sent = 0;
        producer([&](const char* data, std::size_t size) {
            while (size > 0) {
                const std::size_t part = std::min(size, slice);
                if (!sink(data, part))
                    return false;
                data += part;
                size -= part;
                sent += part;
                const auto due = start + std::chrono::microseconds(sent * 1000000 / bytesPerSecond);
                const auto early =
                    std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now());
                // A wait under one millisecond truncates to zero and is skipped; a refused pause
                // ends the body.
                if (early.count() > 0 && !pause(early))
                    return false;
            }
            return true;
        });
    };
}

} // namespace devservice
