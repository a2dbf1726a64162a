#pragma once
// What the download job tests share: the stand-in with an account of their own, logged
// in through the process-wide client; short waits; a folder for the downloads; and a
// recorder of what a job reported while it ran.
#include "download/downloadfile.h"
#include "tests/faketransferenvironment.h"
#include "tests/shortwaits.h"
#include "tests/support/devservicefixture.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A file of the test account.
struct TestFile {
    QString path; // in the account, "/small.bin"
    qint64 size;
    quint64 seed;
    QString password;
};

class DownloadJobFixture {
public:
    static const TestFile kSmall;     // 300000 bytes
    static const TestFile kProtected; // 2000 bytes, password "mật khẩu"
    static const QString kFolder;     // "/Thư mục": two files, zipped on download
    static const char kEmail[];
    static const char kPassword[];

    // Starts the stand-in, adds the account and its files, logs in and sets the
    // logged-in account (level 5 unless given). False, with a warning, on failure.
    bool start(int level = 5);
    void stop();
    // Adds a file to the account's root, after start().
    bool addFile(const TestFile& file);

    devservice::Service& service() { return stand_in.service(); }
    quint16 port() const { return stand_in.port(); }
    QString shareLink(const QString& accountPath, bool folder = false);
    // A location of the file, as the session endpoint hands them out.
    QString issueLocation(const TestFile& file);
    QString localPath(const QString& name) const { return folder->filePath(name); }

    // A job for a file of the account, saved as `name` in the test folder.
    std::unique_ptr<DownloadFile> job(const TestFile& file, const QString& name);
    std::unique_ptr<DownloadFile> zipJob(const QString& name);

    static QByteArray content(const TestFile& file, qint64 from = 0, qint64 size = -1);
    static QByteArray sha256(const QByteArray& bytes);
    static QByteArray fileSha256(const QString& path);
    static bool writeFile(const QString& path, const QByteArray& bytes);
    // Bytes an earlier run of the job wrote at its path, as its list gives them back: the
    // file there is the job's own.
    static bool writePartial(DownloadFile& job, const QByteArray& bytes);
    // The one job a history document holds, read as the tab reads its file; none otherwise.
    static std::unique_ptr<DownloadFile> jobOf(const QByteArray& document);

    // Requests of download locations ("/dl/..."), oldest first.
    std::vector<devservice::Request> locationRequests();
    int sessionRequests();

    ShortWaits waits;

private:
    DevServiceFixture stand_in;
    std::unique_ptr<QTemporaryDir> folder; // a fresh one for every start
    std::string accountId;
};

// Whether the job's run has ended, or has parked for another writer (which nothing but a
// queue ends); a run that waits to retry has not.
bool runIsOver(const DownloadFile& job);
// Waits until the run is over; a run that waits to retry goes on meanwhile on this thread's
// events. Then waits for its thread. False when that takes longer than `timeoutMs`.
bool runEnded(DownloadFile& job, int timeoutMs = 30000);

// What one job reported: the flags in order, the status text at each flag 3, the ends of
// its runs (taskDownloadDone) and the places it gave back to wait. Records on the job's
// thread. It does not schedule the job: a run that waited goes on without asking for a
// place.
class JobRecorder : public QObject {
    Q_OBJECT
public:
    explicit JobRecorder(DownloadFile* job);

    QList<int> flags() const;
    QStringList texts() const;
    int releases() const;
    int placesGivenBack() const;

    // Starts the job as the queue does and waits for the run's end (runEnded).
    bool runToEnd(int timeoutMs = 20000);

private:
    DownloadFile* job;
    mutable QMutex mutex;
    QList<int> flagList;
    QStringList textList;
    int releaseCount = 0;
    int givenBackCount = 0;
};
