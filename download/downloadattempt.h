#pragma once
// One request of a download run, as libcurl's callbacks see it: the answer's headers as
// they come, the decision on them before the first body byte reaches the file, the stretch
// of a resumed part (or the bytes on disk a whole answer passes) compared with the disk,
// and what became of the body.
#include "download/appendedfile.h"
#include "download/serveranswer.h"
#include "download/serverfile.h"
#include "transfer/speedpacer.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class DownloadFile;

struct DownloadAttempt {
    DownloadFile* job = nullptr;
    ServerFile* server = nullptr;
    AppendedFile* file = nullptr;
    // The file open for reading, -1 when it can't be: a whole answer is compared with the
    // bytes on disk as it passes them.
    int disk = -1;
    qint64 from = 0; // where the request asked the body to start
    // Where the answer's own bytes go in the file: after the bytes on disk, or where a whole
    // answer over them first differed from them (0: where nothing was on disk).
    qint64 offset = 0;
    bool ranged = false; // the request asked for the bytes from `from` on
    // The bytes on disk from `from` on: a part's body repeats them before anything of it is
    // appended.
    QByteArray stretch;
    ServerAnswer answer;
    ServerFile::Admission admission;
    bool decided = false;  // the final answer's headers have been judged
    bool took = false;     // the answer's bytes were taken for the file's
    qint64 limit = -1;     // the length the file must end with, when known
    qint64 compared = 0;   // body bytes compared with the stretch
    bool differed = false; // the body is not what the stretch holds: cut there
    // A whole answer brought other bytes than the disk held: it is another file than the
    // one the disk held.
    bool otherBytes = false;
    // Of a whole answer's body, the bytes found on disk as they are: not written again.
    qint64 passed = 0;
    // A whole answer over bytes on disk has replaced those past `offset`.
    bool replaced = false;
    // A whole answer's bytes are being compared with those on disk (the row says so).
    bool comparing = false;
    // What the row says while the answer's bytes go in, and again once a compare ended.
    QString transferring;
    QByteArray block;     // the bytes on disk a whole answer is compared with, as they are read
    bool overran = false; // the body went on past the limit: cut there
    bool writeFailed = false;
    // Another program changed the file while the answer came (AppendedFile::intruded).
    bool intruded = false;
    bool stopped = false; // the write callback saw the stop
    // The run's file has been told it is about to take its first bytes of this attempt
    // (DownloadFile::bytesComing).
    bool told = false;
    qint64 received = 0; // body bytes of this attempt, kept, compared or dropped
    qint64 kept = 0;     // of them, written to the file
    SpeedPacer pacer;

    // Called once the final answer's headers are in (or, failing that, on the first body
    // byte). False: nothing of the body goes to the file, and the transfer ends.
    bool decide();
    // Takes `bytes` of the body: compares what belongs to the stretch, or to the bytes on
    // disk a whole answer passes, writes the rest as far as the file may take it. What
    // libcurl is to be told was taken: short of `bytes` ends the transfer.
    size_t consume(const char* data, size_t bytes);
    // Of `count` body bytes, those the row counts: a part's without its stretch, all of a
    // whole answer's (the row follows it from byte 0, also over the bytes on disk).
    qint64 fresh(qint64 count) const;
    // Where the body reached in the file (ServerFile::Ending::reached).
    qint64 reached() const;

private:
    // Of `bytes` of a whole answer, those found on disk as they are, from `passed` on. Where
    // the disk holds others (or can't be read), the file is cut there: from then on it
    // holds this answer's bytes.
    size_t pass(const char* data, size_t bytes);
    // How much of `bytes` more the file may take.
    size_t room(size_t bytes);
    // The answer has passed the bytes on disk, or replaced them: the row says it downloads.
    void stopComparing();
};
