/*
 * Builds faults and keeps them in a script keyed by path and call number. Each Fault factory sets
 * one part, and applyTo turns a fault's reply and cut into flags on the endpoint's Response that
 * the connection acts on. FaultScript counts calls per path under one mutex. take() advances the
 * count and removes a fault scripted for exactly that call, while next() picks the first
 * unscripted call after the count.
 */
#include "tools/devservice/faultscript.h"

namespace devservice {

Fault Fault::status(int status, std::string body, std::string contentType) {
    Fault fault;
    // A fresh Response replaces the endpoint's, so applyTo discards whatever the endpoint
    // answered, headers included.
    fault.reply = Response();
    fault.reply->status = status;
    fault.reply->body = std::move(body);
    if (!contentType.empty())
        fault.reply->setHeader("Content-Type", contentType);
    return fault;
}

Fault Fault::wait(std::chrono::milliseconds delay) {
    Fault fault;
    fault.delay = delay;
    return fault;
}

Fault Fault::waitFor(std::function<bool()> condition) {
    Fault fault;
    fault.until = std::move(condition);
    return fault;
}

Fault Fault::cutBeforeReply() {
    Fault fault;
    fault.cut = Cut::BeforeReply;
    return fault;
}

Fault Fault::cutAfterRequest() {
    Fault fault;
    fault.cut = Cut::AfterRequest;
    return fault;
}

Fault Fault::cutMidReply(std::uint64_t bytesBeforeCut) {
    Fault fault;
    fault.cut = Cut::MidReply;
    fault.bytesBeforeCut = bytesBeforeCut;
    return fault;
}

Fault Fault::earlyReply(int status, std::string body) {
    Fault fault = Fault::status(status, std::move(body));
    // A status fault with Cut::HalfClose, which applyTo maps to halfClose and so also to
    // closeConnection.
    fault.cut = Cut::HalfClose;
    return fault;
}

Response Fault::applyTo(Response answer) const {
    if (reply)
        answer = *reply;
    // BeforeReply and AfterRequest both drop the connection; only AfterRequest also sets
    // readRequestFirst, which makes the connection read the rest of a streamed body before
    // dropping it.
    if (cut == Cut::BeforeReply || cut == Cut::AfterRequest)
        answer.dropConnection = true;
    else if (cut == Cut::MidReply)
        answer.cutAfter = bytesBeforeCut;
    answer.readRequestFirst = cut == Cut::AfterRequest;
    answer.halfClose = cut == Cut::HalfClose;
    // A closeConnection already set by the reply or the endpoint is kept, and a half-close always
    // adds one.
    answer.closeConnection = answer.closeConnection || answer.halfClose;
    return answer;
}

void FaultScript::at(const std::string& path, int call, Fault fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    // This overwrites a fault already scripted for that call; a call number at or below the
    // current count is never taken.
    faults_[path][call] = std::move(fault);
}

void FaultScript::next(const std::string& path, Fault fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto& scripted = faults_[path];
    // For example, after 2 calls, with call 3 already scripted, this scripts call 4.
    int call = calls_[path] + 1;
    while (scripted.count(call))
        ++call;
    scripted[call] = std::move(fault);
}

std::optional<Fault> FaultScript::take(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The count rises even when nothing is scripted, so the numbers given to at() match every call
    // of the path.
    const int call = ++calls_[path];
    const auto forPath = faults_.find(path);
    if (forPath == faults_.end())
        return std::nullopt;
    const auto it = forPath->second.find(call);
    if (it == forPath->second.end())
        return std::nullopt;
    Fault fault = std::move(it->second);
    forPath->second.erase(it);
    return fault;
}

int FaultScript::calls(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = calls_.find(path);
    return it == calls_.end() ? 0 : it->second;
}

void FaultScript::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
    faults_.clear();
}

} // namespace devservice
