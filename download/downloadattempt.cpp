#include "download/downloadattempt.h"

#include "download/downloadfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// The bytes on disk a whole answer passes are read in blocks of this many.
constexpr size_t kPassBlock = 64 * 1024;

// How many of the first `bytes` of `a` and `b` are the same.
size_t samePrefix(const char* a, const char* b, size_t bytes) {
    if (std::memcmp(a, b, bytes) == 0)
        return bytes;
    size_t same = 0;
    while (a[same] == b[same])
        ++same;
    return same;
}

} // namespace

bool DownloadAttempt::decide() {
    decided = true;
    admission = server->admit(answer, from, offset);
    switch (admission.take) {
    case ServerFile::Take::Nothing:
        return false;
    case ServerFile::Take::Whole:
        // Past the service's size, the server's file is another one.
        limit = server->sizeGiven();
        // Over bytes on disk, the file is this answer's only from the first byte that
        // differs from them or goes past them: one that brings nothing, or ends within
        // them as they are, leaves them standing.
        if (offset == 0) {
            took = true;
            server->take(answer, admission.take);
        } else {
            // The row follows the answer's bytes from its first, also while they pass those
            // on disk, and says it compares them: a long compare must not look like a
            // standstill.
            job->restartProgress();
            if (disk >= 0) {
                job->showComparing(true, transferring);
                comparing = true;
            }
        }
        // From its first byte on, the file holds this answer's bytes, and its length is
        // proven: every save of the job says so.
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
    const size_t same = admission.take == ServerFile::Take::Whole ? pass(data + used, allowed) : 0;
    if (writeFailed)
        return used + same;
    used += same;
    const size_t toWrite = allowed - same;
    if (toWrite > 0 && !took) {
        // From here on the file holds this answer's bytes (a part's stretch came as on
        // disk; a whole answer differs from them or goes past them).
        took = true;
        server->take(answer, admission.take);
        job->keepRecord(server->record());
    }
    if (toWrite == 0)
        return used;
    // The list says the file is the download's before its first byte goes in.
    if (!told) {
        told = true;
        if (!job->bytesComing()) {
            stopped = true;
            return used;
        }
    }
    if (!file->write(data + used, toWrite)) {
        intruded = file->intruded();
        writeFailed = !intruded;
        return used;
    }
    kept += qint64(toWrite);
    return used + toWrite;
}

size_t DownloadAttempt::pass(const char* data, size_t bytes) {
    if (replaced || passed >= offset)
        return 0;
    const size_t within = static_cast<size_t>(std::min<qint64>(qint64(bytes), offset - passed));
    block.resize(int(std::min(within, kPassBlock)));
    size_t same = 0;
    bool differs = false;
    while (same < within) {
        const size_t wanted = std::min(within - same, size_t(block.size()));
        ssize_t got = -1;
        if (disk >= 0) {
            do
                got = ::pread(disk, block.data(), wanted, off_t(passed + qint64(same)));
            while (got < 0 && errno == EINTR);
        }
        // Bytes that can't be read prove nothing: this answer's replace them.
        if (got <= 0)
            break;
        const size_t alike = samePrefix(data + same, block.constData(), size_t(got));
        same += alike;
        if (alike < size_t(got)) {
            differs = true;
            break;
        }
    }
    passed += qint64(same);
    if (same == within) {
        if (passed >= offset)
            stopComparing();
        return same;
    }
    // From here on the file is this answer's: the bytes that stood past this one go, so that
    // no byte of another file follows it.
    otherBytes = otherBytes || differs;
    if (!file->cutAt(passed)) {
        intruded = file->intruded();
        writeFailed = !intruded;
        return same;
    }
    offset = passed;
    replaced = true;
    stopComparing();
    return same;
}

void DownloadAttempt::stopComparing() {
    if (!comparing)
        return;
    comparing = false;
    job->showComparing(false, transferring);
}

qint64 DownloadAttempt::fresh(qint64 count) const {
    switch (admission.take) {
    case ServerFile::Take::Part:
        return std::max<qint64>(0, count - qint64(stretch.size()));
    case ServerFile::Take::Whole:
        // The answer's own bytes, those that pass the bytes on disk too: the row follows
        // the answer from its first byte.
        return count;
    case ServerFile::Take::Nothing:
        break;
    }
    return count;
}

qint64 DownloadAttempt::reached() const {
    return (admission.take == ServerFile::Take::Whole ? passed : offset) + kept;
}

size_t DownloadAttempt::room(size_t bytes) {
    const qint64 left = limit - reached(); // never below 0: nothing passes the limit
    if (limit < 0 || qint64(bytes) <= left)
        return bytes;
    overran = true;
    return static_cast<size_t>(std::max<qint64>(0, left));
}
