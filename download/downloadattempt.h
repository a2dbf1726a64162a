#pragma once
// One request of a download run, as libcurl's callbacks see it: the answer's headers as
// they come, the decision on them before the first body byte reaches the file, and what
// became of the body.
#include "download/serveranswer.h"
#include "download/serverfile.h"
#include "transfer/speedpacer.h"

#include <QtGlobal>

#include <cstdio>

class DownloadFile;

struct DownloadAttempt {
    DownloadFile* job = nullptr;
    ServerFile* server = nullptr;
    FILE* file = nullptr;
    qint64 offset = 0;   // bytes on disk before the body (0 once a whole answer restarted)
    bool ranged = false; // the request asked for the bytes from `offset` on
    ServerAnswer answer;
    ServerFile::Admission admission;
    bool decided = false;   // the final answer's headers have been judged
    qint64 limit = -1;      // the length the file must end with, when known
    bool overran = false;   // the body went on past it: cut there
    bool writeFailed = false;
    bool stopped = false;   // the write callback saw the stop
    qint64 received = 0;    // body bytes of this attempt, kept or dropped
    qint64 kept = 0;        // of them, written to the file
    SpeedPacer pacer;

    // Called once the final answer's headers are in (or, failing that, on the first body
    // byte). False: nothing of the body goes to the file, and the transfer ends.
    bool decide();
    // How much of `bytes` more the file may take.
    size_t room(size_t bytes);
};
