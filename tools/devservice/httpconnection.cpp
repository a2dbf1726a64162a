/*
 * Serves HTTP/1.1 requests on one accepted socket, optionally over TLS. run() loops through the
 * same steps for each request. readHead parses the request line and headers from inbox_, which
 * receive() fills. The body is read whole (by Content-Length or chunked), or, for routes the
 * stream selector picks, it is left on the socket behind a bodyReader. The handler answers,
 * closeStream ends any streamed body, and answer() writes the reply while applying a fault's cut,
 * hold, half-close or drop. HttpLimits bounds header bytes, header lines and body size, and the
 * shared stopping flag ends reads, sends and waits.
 */
#include "tools/devservice/httpconnection.h"

#include <openssl/err.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace devservice {

namespace {

constexpr std::size_t kReadChunk = 16 * 1024;
// A chunk-size or trailer line longer than this is refused as too large.
constexpr std::size_t kChunkLineLimit = 1024;

// A case-insensitive substring match, so "Keep-Alive" and "gzip, chunked" both match; the value is
// not split on commas.
bool containsToken(const std::optional<std::string>& value, const char* token) {
    if (!value)
        return false;
    std::string lower = *value;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(token) != std::string::npos;
}

// HTTP/1.0 closes unless keep-alive is asked for; other versions stay open unless close is asked
// for.
bool clientWantsClose(const Request& request) {
    const auto connection = request.header("Connection");
    if (request.version == "HTTP/1.0")
        return !containsToken(connection, "keep-alive");
    return containsToken(connection, "close");
}

// Strict decimal or hexadecimal digits only: "12abc", "-1" and "" are refused.
std::optional<std::uint64_t> parseNumber(const std::string& text, int base) {
    // At most 16 digits: 16 hex digits fit in 64 bits and 16 decimal digits stay below 10^16, so
    // strtoull cannot overflow.
    if (text.empty() || text.size() > 16)
        return std::nullopt;
    for (char c : text) {
        const bool digit = base == 16 ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                                      : std::isdigit(static_cast<unsigned char>(c)) != 0;
        if (!digit)
            return std::nullopt;
    }
    return std::strtoull(text.c_str(), nullptr, base);
}

} // namespace

HttpConnection::HttpConnection(int fd, SSL_CTX* tls, const HttpServer::Handler& handler,
                               const HttpLimits& limits, const std::atomic<bool>& stopping,
                               const HttpServer::StreamSelector& streams)
    : fd_(fd), handler_(handler), limits_(limits), stopping_(stopping), streams_(streams) {
    // Without a TLS context the connection is plain; if SSL_new returns null, ssl_ stays null and
    // the plain paths are used.
    if (tls) {
        ssl_ = SSL_new(tls);
        if (ssl_)
            SSL_set_fd(ssl_, fd);
    }
}

HttpConnection::~HttpConnection() {
    if (ssl_)
        SSL_free(ssl_);
}

void HttpConnection::run() {
    if (ssl_ && SSL_accept(ssl_) != 1) {
        ERR_clear_error(); // a client that distrusts our CA ends here
        return;
    }
    // Each pass serves one request on a kept-alive connection; bytes already read past it stay in
    // inbox_ for the next pass.
    while (!stopping_) {
        Request request;
        ReadResult result = readHead(request);
        // An over-long head is answered with 431 before any body is looked at.
        if (result == ReadResult::TooLarge)
            return refuse(431);
        if (result == ReadResult::Ok)
            result = streams_ && streams_(request) ? openStream(request) : readBody(request);
        if (result == ReadResult::Closed)
            return;
        // TooLarge here can only come from the body, hence 413; a malformed head or body gets 400.
        if (result != ReadResult::Ok)
            return refuse(result == ReadResult::TooLarge ? 413 : 400);

        Response response;
        // A throwing handler becomes a 500 carrying the exception text, so the client still gets
        // an answer.
        try {
            response = handler_(request);
        } catch (const std::exception& e) {
            response = Response();
            response.status = 500;
            response.body = std::string("handler failed: ") + e.what();
        }
        // The unread part of a streamed body is drained unless the reply half-closes, or it is
        // dropped without readRequestFirst; cutAfterRequest drops but still drains, while
        // cutBeforeReply drops at once.
        const bool drain =
            !response.halfClose && (!response.dropConnection || response.readRequestFirst);
        // False when draining lost the connection or did not reach the body's end; nothing is
        // answered then.
        if (!closeStream(drain))
            return;
        if (!answer(request, std::move(response)))
            return;
    }
}

long HttpConnection::receive(char* buffer, std::size_t size) {
    if (ssl_) {
        std::size_t got = 0;
        // A failed or closed SSL_read_ex maps to -1, which every caller treats like a closed
        // connection.
        return SSL_read_ex(ssl_, buffer, size, &got) == 1 ? static_cast<long>(got) : -1;
    }
    for (;;) {
        const long got = ::recv(fd_, buffer, size, 0);
        // Only EINTR is retried; 0 (peer closed) and other errors go back to the caller.
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

bool HttpConnection::send(const char* data, std::size_t size) {
    while (size > 0) {
        // Checked before each write, so a stopping server ends even a long body mid-way.
        if (stopping_)
            return false;
        std::size_t written = 0;
        if (ssl_) {
            if (SSL_write_ex(ssl_, data, size, &written) != 1)
                return false;
        } else {
            const long sent = ::send(fd_, data, size, MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent <= 0)
                return false;
            written = static_cast<std::size_t>(sent);
        }
        // Both branches advance by what was written and loop until all of it is out.
        data += written;
        size -= written;
    }
    return true;
}

bool HttpConnection::fill() {
    char buffer[kReadChunk];
    const long got = receive(buffer, sizeof buffer);
    // A peer close (0) and an error both end reading.
    if (got <= 0)
        return false;
    inbox_.append(buffer, static_cast<std::size_t>(got));
    return true;
}

// One line without its line end; a bare LF is taken as a line end too.
HttpConnection::ReadResult HttpConnection::readLine(std::string& line, std::size_t limit) {
    for (;;) {
        const auto end = inbox_.find('\n');
        if (end != std::string::npos) {
            // A line end past `limit` means the line is too long; with a limit of 1024, 1025 bytes
            // before the LF are refused.
            if (end > limit)
                return ReadResult::TooLarge;
            // A CR is dropped only when it sits right before the LF.
            const bool cr = end > 0 && inbox_[end - 1] == '\r';
            line.assign(inbox_, 0, cr ? end - 1 : end);
            inbox_.erase(0, end + 1);
            return ReadResult::Ok;
        }
        // No line end yet, and more than `limit` bytes buffered already prove the line too long
        // without reading more.
        if (inbox_.size() > limit)
            return ReadResult::TooLarge;
        if (!fill())
            return ReadResult::Closed;
    }
}

bool HttpConnection::readExact(std::uint64_t size, std::string& out) {
    // Reads until enough is buffered, then moves exactly `size` bytes; a close before that gives
    // false, with the partial bytes left in inbox_.
    while (inbox_.size() < size) {
        if (!fill())
            return false;
    }
    out.append(inbox_, 0, size);
    inbox_.erase(0, size);
    return true;
}

HttpConnection::ReadResult HttpConnection::readHead(Request& request) {
    // One budget covers the request line, the header lines and any blank lines before the request,
    // each charged its length plus 2 for the CRLF; min keeps the budget from going below zero.
    std::size_t budget = limits_.maxHeaderBytes;
    std::string line;
    auto next = [&]() {
        const ReadResult result = readLine(line, budget);
        if (result == ReadResult::Ok)
            budget -= std::min(budget, line.size() + 2);
        return result;
    };
    do { // blank lines before a request are allowed
        if (const ReadResult result = next(); result != ReadResult::Ok)
            return result;
    } while (line.empty());

    const auto first = line.find(' ');
    const auto second = first == std::string::npos ? first : line.find(' ', first + 1);
    // Needs two spaces with something between them, so a request line with one space, or an empty
    // target, is malformed; the version is everything after the second space.
    if (second == std::string::npos || second == first + 1)
        return ReadResult::Malformed;
    request.method = line.substr(0, first);
    request.target = line.substr(first + 1, second - first - 1);
    request.version = line.substr(second + 1);
    if (request.version.rfind("HTTP/1.", 0) != 0)
        return ReadResult::Malformed;

    for (;;) {
        const ReadResult result = next();
        if (result != ReadResult::Ok)
            return result == ReadResult::Closed ? ReadResult::Malformed : result;
        if (line.empty())
            return ReadResult::Ok;
        // The count is checked before the line is stored, so at most maxHeaderLines lines are
        // kept.
        if (request.headerLines.size() >= limits_.maxHeaderLines)
            return ReadResult::TooLarge;
        if (line.find(':') == std::string::npos)
            return ReadResult::Malformed;
        request.headerLines.push_back(line);
    }
}

HttpConnection::ReadResult HttpConnection::readBody(Request& request) {
    // When chunked is named, Content-Length is ignored.
    const bool chunked = containsToken(request.header("Transfer-Encoding"), "chunked");
    const auto lengthText = request.header("Content-Length");
    std::uint64_t length = 0;
    if (!chunked && lengthText) {
        const auto parsed = parseNumber(*lengthText, 10);
        if (!parsed)
            return ReadResult::Malformed;
        // A declared length over the limit is refused before any of the body is read.
        if (*parsed > limits_.maxBodyBytes)
            return ReadResult::TooLarge;
        length = *parsed;
    }
    if ((chunked || length > 0) && containsToken(request.header("Expect"), "100-continue")) {
        if (!send("HTTP/1.1 100 Continue\r\n\r\n"))
            return ReadResult::Closed;
    }
    if (chunked)
        return readChunkedBody(request.body);
    // Neither chunked nor a Content-Length means a length of 0, which reads nothing and leaves the
    // body empty.
    return readExact(length, request.body) ? ReadResult::Ok : ReadResult::Closed;
}

HttpConnection::ReadResult HttpConnection::readChunkedBody(std::string& body) {
    std::string line;
    for (;;) {
        if (const ReadResult result = readLine(line, kChunkLineLimit); result != ReadResult::Ok)
            return result;
        // A chunk extension after ';' is cut off before the hex size is parsed.
        const auto size = parseNumber(line.substr(0, line.find(';')), 16);
        if (!size)
            return ReadResult::Malformed;
        if (*size == 0)
            break;
        // The running total is checked before each chunk is read, so an over-large body stops
        // without buffering that chunk.
        if (body.size() + *size > limits_.maxBodyBytes)
            return ReadResult::TooLarge;
        if (!readExact(*size, body))
            return ReadResult::Closed;
        if (const ReadResult result = readLine(line, kChunkLineLimit); result != ReadResult::Ok)
            return result;
        // Each chunk's data must be followed directly by an empty line.
        if (!line.empty())
            return ReadResult::Malformed;
    }
    do { // trailer lines, ignored
        if (const ReadResult result = readLine(line, kChunkLineLimit); result != ReadResult::Ok)
            return result;
    } while (!line.empty());
    return ReadResult::Ok;
}

// A body with a Content-Length is left on the connection for the handler to read; a
// chunked one is read whole as for any route.
HttpConnection::ReadResult HttpConnection::openStream(Request& request) {
    const auto lengthText = request.header("Content-Length");
    if (containsToken(request.header("Transfer-Encoding"), "chunked") || !lengthText)
        return readBody(request);
    const auto length = parseNumber(*lengthText, 10);
    if (!length)
        return ReadResult::Malformed;
    if (*length > 0 && containsToken(request.header("Expect"), "100-continue")) {
        if (!send("HTTP/1.1 100 Continue\r\n\r\n"))
            return ReadResult::Closed;
    }
    streamLeft_ = *length;
    // The gate is shared with the bodyReader; closeStream nulls it, so a reader kept past the
    // handler returns -1 instead of touching this connection.
    streamGate_ = std::make_shared<HttpConnection*>(this);
    request.bodyLength = *length;
    request.bodyReader = [gate = streamGate_](char* buffer, std::size_t size) -> long {
        return *gate ? (*gate)->readStreamed(buffer, size) : -1;
    };
    return ReadResult::Ok;
}

long HttpConnection::readStreamed(char* buffer, std::size_t size) {
    // Reads never pass the body's end: with 100 bytes left, a 16 KiB read takes at most 100, and
    // with none left it returns 0, the end of the body.
    size = static_cast<std::size_t>(std::min<std::uint64_t>(size, streamLeft_));
    if (size == 0)
        return 0;
    long got = 0;
    // Bytes that arrived with the head are handed out before the socket is read.
    if (!inbox_.empty()) {
        got = static_cast<long>(std::min(size, inbox_.size()));
        inbox_.copy(buffer, static_cast<std::size_t>(got));
        inbox_.erase(0, static_cast<std::size_t>(got));
    } else {
        // A stop, a close or an error gives -1, distinct from the 0 of a finished body.
        got = stopping_ ? -1 : receive(buffer, size);
        if (got <= 0)
            return -1;
    }
    streamLeft_ -= static_cast<std::uint64_t>(got);
    return got;
}

// Ends a streamed body after its handler: what it left unread is read and dropped (when
// `drain`), so the reply finds the client listening. False when the connection is lost.
bool HttpConnection::closeStream(bool drain) {
    if (!streamGate_)
        return true;
    *streamGate_ = nullptr;
    streamGate_.reset();
    char buffer[kReadChunk];
    while (drain && streamLeft_ > 0) {
        if (readStreamed(buffer, sizeof buffer) <= 0)
            return false;
    }
    const bool whole = streamLeft_ == 0;
    streamLeft_ = 0;
    // With drain, true only if the whole body was consumed; without drain the rest is abandoned,
    // as the reply will close the connection.
    return drain ? whole : true;
}

// Writes the reply; false when the connection is to be closed afterwards.
bool HttpConnection::answer(const Request& request, Response response) {
    // A dropped connection gets no reply bytes, only a TLS close_notify when TLS is in use.
    if (response.dropConnection) {
        closeTls();
        return false;
    }
    const bool streamed = static_cast<bool>(response.producer);
    const std::uint64_t length = streamed ? response.streamLength : response.body.size();
    // Any cut forces Connection: close, as a short body leaves the stream unusable for another
    // request.
    const bool close = response.closeConnection || response.cutAfter || response.closeDelimited ||
                       clientWantsClose(request);

    std::string head = "HTTP/1.1 " + std::to_string(response.status) + ' ' +
                       (response.reason.empty() ? reasonPhrase(response.status) : response.reason) +
                       "\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    // Neither a chunked nor a close-delimited reply carries a Content-Length; the latter ends
    // where the connection closes.
    if (response.chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else if (!response.closeDelimited)
        head += "Content-Length: " + std::to_string(length) + "\r\n";
    if (close)
        head += "Connection: close\r\n";
    head += "\r\n";
    if (!send(head))
        return false;

    bool complete = true;
    // HEAD gets only the head, with the Content-Length of the body it would have had.
    if (response.chunked && request.method != "HEAD") {
        std::ostringstream size;
        size << std::hex << response.body.size();
        // The chunk announces the whole body; with cutAfter only its first bytes go out.
        const std::size_t sent = static_cast<std::size_t>(
            std::min<std::uint64_t>(response.cutAfter.value_or(response.body.size()),
                                    response.body.size()));
        // An empty body sends no data chunk, only the terminating zero chunk.
        if (!response.body.empty() &&
            (!send(size.str() + "\r\n") || !sendHeld(response, response.body.data(), sent)))
            return false;
        // For a 1000-byte body with cutAfter 300, the chunk announces 3e8, 300 bytes go out, and
        // the terminating chunk is never sent.
        complete = !response.cutAfter;
        if (complete && !send(response.body.empty() ? "0\r\n\r\n" : "\r\n0\r\n\r\n"))
            return false;
    } else if (request.method != "HEAD") {
        // A length of 1000 with cutAfter 300 sends 300 bytes and marks the reply incomplete; a
        // cutAfter at or above the length sends it all.
        const std::uint64_t limit = std::min(length, response.cutAfter.value_or(length));
        const bool sent = streamed ? sendStreamed(response, limit)
                                   : sendHeld(response, response.body.data(), limit);
        if (!sent)
            return false;
        complete = limit == length;
    }
    // An incomplete reply closes too; a half-close then waits for the client to leave instead of
    // returning at once.
    if (close || !complete) {
        closeTls();
        if (response.halfClose)
            waitForPeerToLeave();
        return false;
    }
    return true;
}

// Stops sending and waits, reading nothing, until the client closes or resets the
// connection (or the server stops, or the connection's idle limit runs out).
void HttpConnection::waitForPeerToLeave() {
    ::shutdown(fd_, SHUT_WR);
    pollfd watched{fd_, POLLRDHUP, 0};
    // Polls every 50 ms until idleSeconds runs out; an idle limit of 30 s allows 600 polls.
    for (int waited = 0; !stopping_ && waited < limits_.idleSeconds * 1000; waited += 50) {
        watched.revents = 0;
        // POLLRDHUP reports the peer's close or shutdown without reading any of its data.
        if (::poll(&watched, 1, 50) > 0 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR)))
            return;
    }
}

// Sends the first `size` bytes of a body, held where the response says.
bool HttpConnection::sendHeld(const Response& response, const char* data, std::uint64_t size) {
    // Without a hold function everything goes out at once; with one, the first holdAfter bytes go
    // out, 0 when unset and capped at size.
    const std::uint64_t before =
        response.hold ? std::min(response.holdAfter.value_or(0), size) : size;
    if (!send(data, static_cast<std::size_t>(before)))
        return false;
    // For size 1000 and holdAfter 400: 400 bytes are sent, then hold() runs, then 600 more; a
    // holdAfter of exactly 1000 still calls hold() after the whole body.
    if (before == size && !(response.hold && response.holdAfter == size))
        return true;
    response.hold();
    return send(data + before, static_cast<std::size_t>(size - before));
}

// True when the producer delivered `limit` bytes and the peer took them.
bool HttpConnection::sendStreamed(const Response& response, std::uint64_t limit) {
    std::uint64_t sent = 0;
    bool alive = true;
    const BodySink sink = [&](const char* data, std::size_t size) {
        // Each piece is trimmed to what is left of limit; returning false tells the producer to
        // stop, both after a failed send and once the limit cut a piece short.
        const std::size_t allowed =
            static_cast<std::size_t>(std::min<std::uint64_t>(size, limit - sent));
        if (!alive || (allowed > 0 && !send(data, allowed))) {
            alive = false;
            return false;
        }
        sent += allowed;
        return allowed == size;
    };
    response.producer(sink);
    // A producer that stops early leaves sent below limit, which counts as a failure.
    return alive && sent == limit;
}

void HttpConnection::refuse(int status) {
    Response response;
    response.status = status;
    // The reason phrase doubles as the plain-text body.
    response.body = reasonPhrase(status);
    response.setHeader("Content-Type", "text/plain");
    response.closeConnection = true;
    // An empty Request is not a HEAD and asks for no close, so the body is sent and
    // closeConnection closes afterwards.
    answer(Request(), std::move(response));
}

// A clean TLS close (close_notify), so a cut reply reads as a short body, not as a
// broken TLS stream.
void HttpConnection::closeTls() {
    // A failed shutdown's error is cleared so it does not linger in the thread's OpenSSL error
    // queue.
    if (ssl_ && SSL_shutdown(ssl_) < 0)
        ERR_clear_error();
}

} // namespace devservice
