#pragma once
// One request of a download run and what its answer said, read from the headers as they
// come and judged before the first body byte reaches the file: whether the answer is the
// whole file, a part that continues the bytes on disk, or neither.
#include "transfer/speedpacer.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>

class DownloadFile;

struct DownloadAttempt {
    DownloadFile* job = nullptr;
    FILE* file = nullptr;
    qint64 offset = 0;       // bytes on disk before the body (0 once a whole answer restarted)
    qint64 serviceSize = -1; // the size the service gave, when it gave one
    // The file's length as known before this answer: the service's size, else the one an
    // earlier answer of the run proved.
    qint64 knownLength = -1;
    QByteArray held;     // the version of the server's file the bytes on disk came from
    bool ranged = false; // the request asked for the bytes from `offset` on
    qint64 limit = -1;   // the length the file must end with, when known
    long status = 0;     // of the response being received
    qint64 contentLength = -1;
    qint64 rangeFirst = -1;
    qint64 rangeLast = -1;
    qint64 rangeTotal = -1;
    bool rangeGiven = false;
    QByteArray etag;
    QByteArray lastModified;
    bool chunked = false;       // the body's framing marks its end: libcurl checks it came
    bool answered = false;      // a status line came: the location answers
    bool bodyChecked = false;   // the final answer's headers have been judged
    bool discard = false;       // the final status is not a success: the body is dropped
    bool notAFile = false;      // a success that carries no file (204, 202, ...)
    bool rangeMismatch = false; // a partial answer that doesn't continue the file
    bool otherVersion = false;  // a part of another version than the bytes on disk
    bool otherLength = false;   // the server's file is proven longer or shorter than known
    bool overrun = false;       // the body went on past the file's length: cut there
    bool writeFailed = false;
    bool badNumber = false; // a length or range that cannot be used: refused
    bool stopped = false;   // the write callback saw the stop
    qint64 received = 0;    // body bytes of this attempt, kept or dropped
    qint64 kept = 0;        // of them, written to the file
    SpeedPacer pacer;

    static bool isWhole(long code) { return code == 200 || code == 203; }

    void newResponse(long code);
    // Header lines of the answer; false when the answer cannot be used.
    bool readHeader(const QByteArray& line);
    // Decided once the final answer's headers are in (or, failing that, on the first
    // body byte). False aborts.
    bool checkAnswer();
    // How much of `bytes` more the file may take.
    size_t room(size_t bytes);

    // Whether the answer's headers were taken, so that its body went to the file.
    bool accepted() const;
    // The version the answer names: its ETag, else its Last-Modified.
    QByteArray validator() const { return etag.isEmpty() ? lastModified : etag; }
    // The answer names another version than the one the bytes on disk came from.
    bool contradictsHeld() const;
    // What a request resuming bytes of version `held` sends as If-Range: a strong ETag
    // or a date; a weak ETag may not be sent, so nothing then.
    static QByteArray ifRangeFor(const QByteArray& held);
    // A validator as it may be kept and sent: printable ASCII, else nothing.
    static QByteArray validatorText(const QByteArray& value);

private:
    bool checkPart();
    bool checkWhole();
    void readContentLength(const QByteArray& value);
    void readContentRange(const QByteArray& value);
};
