#include "download/downloadattempt.h"

#include "download/downloadfile.h"

#include <algorithm>
#include <unistd.h>

bool DownloadAttempt::decide() {
    decided = true;
    admission = server->admit(answer, offset);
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
        // Past the service's size, the server's file is another one.
        limit = server->sizeGiven();
        break;
    case ServerFile::Take::Part:
        // Nothing past the range's last byte is the part.
        limit = answer.rangeLast + 1;
        break;
    }
    server->take(answer, admission.take);
    // From its first byte on, the file holds this answer's bytes: every save of the job
    // says what they are.
    job->keepRecord(server->record());
    return true;
}

size_t DownloadAttempt::room(size_t bytes) {
    const qint64 left = limit - offset - kept; // never below 0: nothing passes the limit
    if (limit < 0 || qint64(bytes) <= left)
        return bytes;
    overran = true;
    return static_cast<size_t>(std::max<qint64>(0, left));
}
