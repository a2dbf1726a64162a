#include "download/downloadattempt.h"

#include "download/downloadfile.h"

#include <algorithm>
#include <limits>
#include <unistd.h>

namespace {

bool isSuccess(long status) {
    return status >= 200 && status <= 299;
}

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

bool isEntityTag(const QByteArray& validator) {
    return validator.startsWith('"') || validator.startsWith("W/");
}

} // namespace

void DownloadAttempt::newResponse(long code) {
    status = code;
    contentLength = rangeFirst = rangeLast = rangeTotal = -1;
    rangeGiven = chunked = false;
    etag.clear();
    lastModified.clear();
}

bool DownloadAttempt::readHeader(const QByteArray& line) {
    QByteArray value;
    if (headerValue(line, "content-length", value))
        readContentLength(value);
    else if (headerValue(line, "transfer-encoding", value))
        chunked = value.toLower().contains("chunked");
    else if (headerValue(line, "content-range", value))
        readContentRange(value);
    else if (headerValue(line, "etag", value))
        etag = validatorText(value);
    else if (headerValue(line, "last-modified", value))
        lastModified = validatorText(value);
    return !badNumber;
}

void DownloadAttempt::readContentRange(const QByteArray& value) {
    // "bytes first-last/total" or "bytes */total". Only "*" leaves the total unknown:
    // a total that is no count, or ends before the range does, makes the answer unusable.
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
        badNumber = true;
        return;
    }
    // Given twice with different values, which bytes the body holds is anybody's guess.
    if (rangeGiven && (first != rangeFirst || last != rangeLast || total != rangeTotal)) {
        badNumber = true;
        return;
    }
    rangeGiven = true;
    rangeFirst = first;
    rangeLast = last;
    rangeTotal = total;
}

// A Content-Length is taken only when it is a count and the file's length it gives,
// offset + length, is one too: an unreadable one must not pass for "no length known".
// Given twice with different values, the body's end is anybody's guess.
void DownloadAttempt::readContentLength(const QByteArray& value) {
    qint64 length = -1;
    if (!readCount(value, length) || length > std::numeric_limits<qint64>::max() - offset ||
        (contentLength >= 0 && length != contentLength)) {
        contentLength = -1;
        badNumber = true;
        return;
    }
    contentLength = length;
}

bool DownloadAttempt::checkAnswer() {
    bodyChecked = true;
    if (!isSuccess(status)) {
        discard = true;
        return true;
    }
    if (status == 206)
        return checkPart();
    if (isWhole(status))
        return checkWhole();
    notAFile = true;
    return false;
}

bool DownloadAttempt::checkPart() {
    // Also a part that doesn't say where it starts: appending it could only guess.
    if (rangeFirst != offset) {
        rangeMismatch = true;
        return false;
    }
    // A length that isn't the range's leaves unknown which bytes the body holds.
    if (contentLength >= 0 && contentLength != rangeLast - rangeFirst + 1) {
        badNumber = true;
        return false;
    }
    if (contradictsHeld()) {
        otherVersion = true;
        return false;
    }
    if (knownLength >= 0 &&
        (rangeLast >= knownLength || (rangeTotal >= 0 && rangeTotal != knownLength))) {
        otherLength = true;
        return false;
    }
    // Nothing past the range's last byte is the part.
    limit = rangeLast + 1;
    return true;
}

bool DownloadAttempt::checkWhole() {
    if (serviceSize >= 0 && contentLength >= 0 && contentLength != serviceSize) {
        otherLength = true;
        return false;
    }
    if (offset > 0) {
        // The server sends the whole file instead of the rest: start it afresh, before
        // any body byte, so that an empty body never leaves the old bytes standing.
        if (fflush(file) != 0 || ftruncate(fileno(file), 0) != 0) {
            writeFailed = true;
            return false;
        }
        offset = 0;
        job->restartProgress();
    }
    limit = serviceSize;
    return true;
}

size_t DownloadAttempt::room(size_t bytes) {
    const qint64 left = limit - offset - kept; // never below 0: nothing passes the limit
    if (limit < 0 || qint64(bytes) <= left)
        return bytes;
    overrun = true;
    return static_cast<size_t>(std::max<qint64>(0, left));
}

bool DownloadAttempt::accepted() const {
    return bodyChecked && !discard && !notAFile && !rangeMismatch && !badNumber && !otherVersion &&
           !otherLength;
}

bool DownloadAttempt::contradictsHeld() const {
    // An answer that names no version of the kind held can't be told apart.
    if (held.isEmpty())
        return false;
    if (isEntityTag(held))
        return !etag.isEmpty() && etag != held;
    return !lastModified.isEmpty() && lastModified != held;
}

QByteArray DownloadAttempt::ifRangeFor(const QByteArray& held) {
    return held.startsWith("W/") ? QByteArray() : held;
}

QByteArray DownloadAttempt::validatorText(const QByteArray& value) {
    if (value.size() > 1024)
        return QByteArray();
    for (const char c : value) {
        if (c < 0x20 || c > 0x7E)
            return QByteArray();
    }
    return value;
}
