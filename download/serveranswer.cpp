#include "download/serveranswer.h"

#include <curl/curl.h>

#include <limits>

namespace {

// A date validator names bytes only when the answer is at least this much younger.
constexpr qint64 kDateSettledSeconds = 60;

// A byte count as HTTP writes it: decimal digits only, within 64 bits.
bool readCount(const QByteArray& text, qint64& count) {
    if (text.isEmpty() || text.size() > 19)
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    bool ok = false;
    count = text.toLongLong(&ok);
    return ok;
}

// "name: value" of a header line, or false when the line is not that header.
bool headerValue(const QByteArray& line, const char* name, QByteArray& value) {
    const int colon = line.indexOf(':');
    if (colon < 0 || line.left(colon).trimmed().toLower() != name)
        return false;
    value = line.mid(colon + 1).trimmed();
    return true;
}

qint64 secondsOf(const QByteArray& httpDate) {
    return httpDate.isEmpty() ? -1 : qint64(curl_getdate(httpDate.constData(), nullptr));
}

} // namespace

void ServerAnswer::start(long code) {
    *this = ServerAnswer();
    status = code;
}

void ServerAnswer::readHeader(const QByteArray& line, qint64 offset) {
    QByteArray value;
    if (headerValue(line, "content-length", value))
        readContentLength(value, offset);
    else if (headerValue(line, "transfer-encoding", value))
        chunked = value.toLower().contains("chunked");
    else if (headerValue(line, "content-range", value))
        readContentRange(value);
    else if (headerValue(line, "etag", value))
        readETag(value);
    else if (headerValue(line, "last-modified", value))
        lastModified = validatorText(value);
    else if (headerValue(line, "date", value))
        date = value;
}

// An entity tag is quoted, and "W/" marks a weak one. Anything else still tells this version
// from others, but names no bytes a request may ask for: it is held as a weak tag.
void ServerAnswer::readETag(const QByteArray& value) {
    etag = validatorText(value);
    if (!etag.isEmpty() && !isTag(etag))
        etag = "W/\"" + etag + '"';
}

// Taken only when it is a count and the file's length it gives, offset + length, is one
// too: an unreadable one must not pass for "no length known". Given twice with different
// values, the body's end is anybody's guess.
void ServerAnswer::readContentLength(const QByteArray& value, qint64 offset) {
    qint64 length = -1;
    if (!readCount(value, length) || length > std::numeric_limits<qint64>::max() - offset ||
        (contentLength >= 0 && length != contentLength)) {
        lengthMalformed = true;
        return;
    }
    contentLength = length;
}

// "bytes first-last/total" or "bytes */total". Only "*" leaves the total unknown: a total
// that is no count, or ends before the range does, makes the answer unusable.
void ServerAnswer::readContentRange(const QByteArray& value) {
    const QByteArray spec = value.mid(value.indexOf(' ') + 1).trimmed();
    const int slash = spec.indexOf('/');
    const QByteArray range = spec.left(slash);
    const int dash = range.indexOf('-');
    qint64 first = -1;
    qint64 last = -1;
    if (dash < 0 || !readCount(range.left(dash).trimmed(), first) ||
        !readCount(range.mid(dash + 1).trimmed(), last) || last < first)
        first = last = -1;
    const QByteArray totalText = slash >= 0 ? spec.mid(slash + 1).trimmed() : QByteArray();
    qint64 total = -1;
    if (totalText != "*" && !(readCount(totalText, total) && total > last)) {
        rangeMalformed = true;
        return;
    }
    // Given twice with different values, which bytes the body holds is anybody's guess.
    if (rangeGiven && (first != rangeFirst || last != rangeLast || total != rangeTotal)) {
        rangeMalformed = true;
        return;
    }
    rangeGiven = true;
    rangeFirst = first;
    rangeLast = last;
    rangeTotal = total;
}

ServerAnswer::Kind ServerAnswer::kind() const {
    if (status < 200)
        return Kind::None;
    if (status == 403)
        return Kind::Expired;
    if (status == 416)
        return isMalformed() ? Kind::Malformed : Kind::Refusal;
    if (status >= 400)
        return Kind::Unavailable;
    if (status >= 300)
        return Kind::Redirect;
    if (isMalformed())
        return Kind::Malformed;
    if (status == 200 || status == 203)
        return Kind::Whole;
    if (status != 206)
        return Kind::Unavailable;
    // A length that isn't the range's leaves unknown which bytes the body holds.
    if (length() >= 0 && rangeFirst >= 0 && length() != rangeLast - rangeFirst + 1)
        return Kind::Malformed;
    return Kind::Part;
}

FileVersion ServerAnswer::version() const {
    if (!etag.isEmpty())
        return {etag, etag.startsWith('"')};
    const qint64 modified = secondsOf(lastModified);
    const qint64 now = secondsOf(date);
    return {lastModified, modified >= 0 && now >= 0 && now - modified >= kDateSettledSeconds};
}

bool ServerAnswer::names(const QByteArray& held) const {
    return !held.isEmpty() && (isTag(held) ? etag : lastModified) == held;
}

QByteArray ServerAnswer::validatorText(const QByteArray& value) {
    if (value.size() > 1024)
        return QByteArray();
    for (const char c : value) {
        if (c < 0x20 || c > 0x7E)
            return QByteArray();
    }
    return value;
}

bool ServerAnswer::isTag(const QByteArray& validator) {
    return validator.startsWith('"') || validator.startsWith("W/");
}
