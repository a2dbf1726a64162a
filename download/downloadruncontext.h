#pragma once
// What one run of a download knows and holds, from its start to its end. A run that waits
// without its thread (to retry, or for another writer in the middle of the run) leaves it
// with its job, holding nothing (no handle, no file, no lock), and goes on with it: the
// attempts it spent, its next wait, and what it learnt of the server's file.
#include "download/downloadfile.h"
#include "download/serverfile.h"
#include "download/writerlock.h"
#include "transfer/linesilence.h"

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

struct DownloadFile::RunContext {
    // The first wait after a failed attempt, what each later one adds, and the length that
    // ends the run instead of waiting: eleven attempts in all.
    static constexpr int kFirstRetryWaitMs = 10000;
    static constexpr int kRetryWaitStepMs = 1000;
    static constexpr int kLastRetryWaitMs = 21000;

    CURL* handle = nullptr; // while the run has a thread
    QString path;
    QString folder;
    qint64 size = 0;
    // The service gave the file's length (a zip's is never known; 0 is an unknown size
    // that an old history entry could not fetch): only that length completes the file.
    bool sizeKnown = false;
    // The run has its location and has made its account's wait: what is left are attempts.
    bool begun = false;
    // Kept alive for libcurl; empty until the run has one, and again once a request for a
    // new one failed for the line (the run then asks again when it goes on).
    QByteArray location;
    QByteArray range;
    double limit = 0; // bytes a second; 0: none
    int retryMs = kFirstRetryWaitMs;
    int waitMs = 0;        // of the wait the run parked for
    int requests = 0;      // attempts that asked the server
    int failures = 0;      // attempts that failed
    bool answered = false; // whether any attempt got an answer
    // While nothing answers at all (neither the location's server nor the service), the run
    // waits for the line without spending attempts.
    LineSilence silence;
    ServerFile server{-1, ServerFile::Record()};
    // The file, the run's alone from before its first request until the run ends or waits.
    WriterLock writer;
    // What the row shows while it transfers, instead of its usual text; set once the file
    // the run wrote was lost to another program.
    QString notice;
};
