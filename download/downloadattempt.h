#pragma once
// One request of a download run, as libcurl's callbacks see it: the answer's headers as
// they come, the decision on them before the first body byte reaches the file, the stretch
// of a resumed part compared with the disk, and what became of the body.
#include "download/serveranswer.h"
#include "download/serverfile.h"
#include "transfer/speedpacer.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>

class DownloadFile;

struct DownloadAttempt {
    DownloadFile* job = nullptr;
    ServerFile* server = nullptr;
    FILE* file = nullptr;
    qint64 from = 0;     // where the request asked the body to start
    qint64 offset = 0;   // bytes on disk before the body (0 once a whole answer restarted)
    bool ranged = false; // the request asked for the bytes from `from` on
    // The bytes on disk from `from` on: a part's body repeats them before anything of it is
    // appended; a whole answer's passes them.
    QByteArray stretch;
    // The first bytes on disk, where the stretch doesn't hold them: a whole answer passes
    // them before it reaches the stretch, also one that ends short of it.
    QByteArray head;
    ServerAnswer answer;
    ServerFile::Admission admission;
    bool decided = false;   // the final answer's headers have been judged
    bool took = false;      // the answer's bytes were taken for the file's
    qint64 limit = -1;      // the length the file must end with, when known
    qint64 compared = 0;    // body bytes compared with the stretch
    bool differed = false;  // the body is not what the stretch holds: cut there
    // A whole answer brought other bytes than the stretch held where it stood: it is
    // another file than the one the disk held.
    bool otherBytes = false;
    bool overran = false;   // the body went on past the limit: cut there
    bool writeFailed = false;
    bool stopped = false;   // the write callback saw the stop
    qint64 received = 0;    // body bytes of this attempt, kept, compared or dropped
    qint64 kept = 0;        // of them, written to the file
    SpeedPacer pacer;

    // Called once the final answer's headers are in (or, failing that, on the first body
    // byte). False: nothing of the body goes to the file, and the transfer ends.
    bool decide();
    // Takes `bytes` of the body: compares what belongs to the stretch, writes the rest as
    // far as the file may take it. What libcurl is to be told was taken: short of `bytes`
    // ends the transfer.
    size_t consume(const char* data, size_t bytes);
    // Of `count` body bytes, those that are new to the file: a part's stretch is not.
    qint64 fresh(qint64 count) const;

private:
    // Compares the bytes of a whole answer about to be written with the head and the
    // stretch, where they meet them.
    void compareWhole(const char* data, size_t bytes);
    // Of them, those that meet `disk`, the bytes on disk from `at` on.
    void compareWith(const QByteArray& disk, qint64 at, const char* data, size_t bytes);
    // How much of `bytes` more the file may take.
    size_t room(size_t bytes);
};
