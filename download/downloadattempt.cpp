#include "download/downloadattempt.h"

#include "download/downloadfile.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

bool DownloadAttempt::decide() {
    decided = true;
    admission = server->admit(answer, from, offset);
    switch (admission.take) {
    case ServerFile::Take::Nothing:
        return false;
    case ServerFile::Take::Whole:
        if (offset > 0) {
            // The whole file instead of the rest: it starts afresh, before any body byte,
            // so that an empty body never leaves the old bytes standing.
            if (fflush(file) != 0 || ftruncate(fileno(file), 0) != 0) {
                writeFailed = true;
                return false;
            }
            offset = 0;
            job->restartProgress();
        }
        // The bytes read for a resume stay: where the whole file passes them, its bytes
        // show whether this is the file the disk held.
        // Past the service's size, the server's file is another one.
        limit = server->sizeGiven();
        took = true;
        server->take(answer, admission.take);
        // From its first byte on, the file holds this answer's bytes: every save of the
        // job says what they are.
        job->keepRecord(server->record());
        break;
    case ServerFile::Take::Part:
        // Nothing past the range's last byte is the part; what it brings before the bytes
        // on disk end is compared, not written.
        limit = answer.rangeLast + 1;
        // Where the server's file ends, it said.
        job->keepRecord(server->record());
        break;
    }
    return true;
}

size_t DownloadAttempt::consume(const char* data, size_t bytes) {
    received += qint64(bytes);
    size_t used = 0;
    if (admission.take == ServerFile::Take::Part && compared < stretch.size()) {
        const size_t same = std::min(bytes, static_cast<size_t>(qint64(stretch.size()) - compared));
        if (std::memcmp(data, stretch.constData() + compared, same) != 0) {
            differed = true;
            return 0;
        }
        compared += qint64(same);
        used = same;
    }
    if (used == bytes)
        return bytes;
    // Nothing is written past the file's length: the rest ends the attempt as a failure.
    const size_t allowed = room(bytes - used);
    if (allowed > 0 && !took) {
        // The stretch came as on disk: from here on the file holds this answer's bytes.
        took = true;
        server->take(answer, admission.take);
        job->keepRecord(server->record());
    }
    if (admission.take == ServerFile::Take::Whole)
        compareWhole(data + used, allowed);
    const size_t written = allowed > 0 ? std::fwrite(data + used, 1, allowed, file) : 0;
    kept += qint64(written);
    if (written != allowed)
        writeFailed = true;
    return used + written;
}

void DownloadAttempt::compareWhole(const char* data, size_t bytes) {
    compareWith(head, 0, data, bytes);
    compareWith(stretch, from, data, bytes);
}

void DownloadAttempt::compareWith(const QByteArray& disk, qint64 at, const char* data,
                                  size_t bytes) {
    // These bytes go at `kept`.
    const qint64 first = std::max(kept, at);
    const qint64 last = std::min(kept + qint64(bytes), at + qint64(disk.size()));
    if (first < last && std::memcmp(data + (first - kept), disk.constData() + (first - at),
                                    size_t(last - first)) != 0)
        otherBytes = true;
}

qint64 DownloadAttempt::fresh(qint64 count) const {
    if (admission.take != ServerFile::Take::Part)
        return count;
    return std::max<qint64>(0, count - qint64(stretch.size()));
}

size_t DownloadAttempt::room(size_t bytes) {
    const qint64 left = limit - offset - kept; // never below 0: nothing passes the limit
    if (limit < 0 || qint64(bytes) <= left)
        return bytes;
    overran = true;
    return static_cast<size_t>(std::max<qint64>(0, left));
}
