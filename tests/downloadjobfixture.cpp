#include "tests/downloadjobfixture.h"
#include "tests/unsharedcopy.h"

#include "api/sessionapi.h"
#include "api/userapi.h"
#include "core/globals.h"
#include "core/ruridudi.h"
#include "download/downloadhistory.h"
#include "tools/devservice/filecontent.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QMutexLocker>
#include <QTest>
#include <QXmlStreamReader>
#include <QtGlobal>

#include <algorithm>

const TestFile DownloadJobFixture::kSmall{"/small.bin", 300000, 11, ""};
const TestFile DownloadJobFixture::kProtected{"/khoá.bin", 2000, 12, "mật khẩu"};
const QString DownloadJobFixture::kFolder = "/Thư mục";
const char DownloadJobFixture::kEmail[] = "taive@brisko.local";
const char DownloadJobFixture::kPassword[] = "mật khẩu tài khoản";

namespace {

std::string utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// The file's own name is the part after the last slash: "/small.bin" gives "small.bin". The folder
// it goes in is given separately to addFile. A path with no slash gives lastIndexOf -1, so mid(0)
// keeps the whole path.
devservice::FileEntry entryOf(const TestFile& file) {
    devservice::FileEntry entry;
    const int slash = file.path.lastIndexOf('/');
    entry.name = utf8(file.path.mid(slash + 1));
    entry.size = static_cast<std::uint64_t>(file.size);
    entry.seed = file.seed;
    entry.password = utf8(file.password);
    return entry;
}

} // namespace

// Each start makes a new temporary folder and resets the waits before anything can fail. This way
// a failed start still leaves fresh, short waits and no files from a previous run.
bool DownloadJobFixture::start(int level) {
    folder = std::make_unique<QTemporaryDir>();
    waits.clear();
    // Shortens retry, account and stall waits so retries and stall detection happen well within
    // the tests' timeouts.
    waits.retry = std::chrono::milliseconds(20);
    waits.accountWait = std::chrono::milliseconds(5);
    waits.stallLimit = std::chrono::milliseconds(1000);
    if (!folder->isValid() || !stand_in.start())
        return false;
    devservice::Account account;
    account.email = kEmail;
    account.password = kPassword;
    account.profile["level"] = std::to_string(level);
    accountId = service().accounts().add(account);
    auto& files = service().files();
    // Stops at the first add that fails. kFolder.mid(1) drops the leading slash, so "Thư mục" is
    // created under "/", and its two files are then added at "/Thư mục".
    if (!files.addFile(accountId, "/", entryOf(kSmall)) ||
        !files.addFile(accountId, "/", entryOf(kProtected)) ||
        !files.addFolder(accountId, "/", utf8(kFolder.mid(1))) ||
        !files.addFile(accountId, utf8(kFolder), entryOf({"/a.txt", 5000, 21, ""})) ||
        !files.addFile(accountId, utf8(kFolder), entryOf({"/b.bin", 70000, 22, ""}))) {
        qWarning("could not fill the test account");
        return false;
    }
    brisko::user_api login(&apiClient);
    if (!login.login(kEmail, kPassword)) {
        qWarning("login failed");
        return false;
    }
    // currentUser is a global; the previous user is deleted so that calling start twice does not
    // leak it.
    delete currentUser;
    currentUser = new RuriDudi(QString::fromStdString(accountId), kEmail, QString(),
                               QString::fromUtf8(kPassword), level, 0);
    return true;
}

bool DownloadJobFixture::addFile(const TestFile& file) {
    return service().files().addFile(accountId, "/", entryOf(file)).has_value();
}

void DownloadJobFixture::stop() {
    delete currentUser;
    currentUser = nullptr;
    stand_in.stop();
}

QString DownloadJobFixture::shareLink(const QString& accountPath, bool isFolder) {
    const auto entry = service().files().findByPath(accountId, utf8(accountPath));
    // A path with no entry still produces a well-formed link, with "missing" as its code.
    const QString code = entry ? QString::fromStdString(entry->linkcode) : QString("missing");
    return QStringLiteral("https://www.localhost:%1/%2/%3")
        .arg(port())
        .arg(isFolder ? "folder" : "file", code);
}

QString DownloadJobFixture::issueLocation(const TestFile& file) {
    brisko::sessionapi api(&apiClient);
    const std::string location =
        api.download(utf8(shareLink(file.path)), utf8(file.password), false);
    return QString::fromStdString(location);
}

std::unique_ptr<DownloadFile> DownloadJobFixture::job(const TestFile& file, const QString& name) {
    // A file's record: type "1", "false", and the file's size. Compare zipJob below, which uses
    // "0", "true" and 0.
    return std::make_unique<DownloadFile>(name, localPath(name), "code", "", "1", "false",
                                          shareLink(file.path), file.password, file.size);
}

std::unique_ptr<DownloadFile> DownloadJobFixture::zipJob(const QString& name) {
    // A folder's record: type "0", size 0; the service zips it.
    return std::make_unique<DownloadFile>(name, localPath(name), "code", "", "0", "true",
                                          shareLink(kFolder, true), "", 0);
}

// A negative size means up to the end of the file: kSmall from 100000 gives 200000 bytes.
QByteArray DownloadJobFixture::content(const TestFile& file, qint64 from, qint64 size) {
    if (size < 0)
        size = file.size - from;
    const std::string bytes = devservice::generateContent(
        file.seed, static_cast<std::uint64_t>(from), static_cast<std::size_t>(size));
    return QByteArray(bytes.data(), static_cast<int>(bytes.size()));
}

QByteArray DownloadJobFixture::sha256(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// An unopenable file gives "missing" rather than a hash, so a comparison with a real hex digest
// fails and shows why.
QByteArray DownloadJobFixture::fileSha256(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "missing";
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

bool DownloadJobFixture::writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write counts as a failure, just like a failed open.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

bool DownloadJobFixture::writePartial(DownloadFile& job, const QByteArray& bytes) {
    // The file is marked as the job's own before the bytes are written, so the job takes them as
    // its own earlier partial download.
    job.setOwnFile(DownloadFile::OwnFile::Written);
    return writeFile(job.getPath(), bytes);
}

std::unique_ptr<DownloadFile> DownloadJobFixture::jobOf(const QByteArray& document) {
    QXmlStreamReader reader(document);
    // Moves the reader to the <downloadfiles> start element before handing it to
    // parseDownloadList.
    while (!reader.atEnd() && !(reader.isStartElement() && reader.name() == "downloadfiles"))
        reader.readNext();
    const QList<DownloadFile*> jobs = DownloadHistory::parseDownloadList(reader, {});
    // Zero jobs or several jobs are all deleted and null is returned. Only exactly one job is
    // handed to the caller to own.
    if (jobs.size() != 1) {
        qDeleteAll(jobs);
        return nullptr;
    }
    return std::unique_ptr<DownloadFile>(jobs.first());
}

std::vector<devservice::Request> DownloadJobFixture::locationRequests() {
    std::vector<devservice::Request> found;
    for (const devservice::Request& request : service().requests().all()) {
        // rfind(prefix, 0) == 0 is a starts-with test on the request path.
        if (request.path().rfind("/dl/", 0) == 0)
            found.push_back(request);
    }
    return found;
}

int DownloadJobFixture::sessionRequests() {
    return static_cast<int>(service().requests().forPath("/api/session/download").size());
}

JobRecorder::JobRecorder(DownloadFile* job) : job(job) {
    // The direct connections run these lambdas on the thread that emits, which is the job's
    // thread. The mutex guards the lists that the test thread reads. The status text is read
    // before the lock is taken.
    connect(
        job, &DownloadFile::dataChanged, this,
        [this](DownloadFile* changed, DownloadFile::DownloadFileFlags flag) {
            const QString text = changed->getStatusText();
            QMutexLocker lock(&mutex);
            flagList.append(flag);
            // A text is recorded only for StatusChanged, so texts() holds one entry for each
            // StatusChanged in flags().
            if (flag == DownloadFile::StatusChanged)
                textList.append(text);
        },
        Qt::DirectConnection);
    connect(
        job, &DownloadFile::taskDownloadDone, this,
        [this] {
            QMutexLocker lock(&mutex);
            ++releaseCount;
        },
        Qt::DirectConnection);
    connect(
        job, &DownloadFile::placeGivenBack, this,
        [this] {
            QMutexLocker lock(&mutex);
            ++givenBackCount;
        },
        Qt::DirectConnection);
}

QList<int> JobRecorder::flags() const {
    QMutexLocker lock(&mutex);
    return unshared(flagList);
}

QStringList JobRecorder::texts() const {
    QMutexLocker lock(&mutex);
    return unshared(textList);
}

int JobRecorder::releases() const {
    QMutexLocker lock(&mutex);
    return releaseCount;
}

int JobRecorder::placesGivenBack() const {
    QMutexLocker lock(&mutex);
    return givenBackCount;
}

bool JobRecorder::runToEnd(int timeoutMs) {
    job->startDownload();
    return runEnded(*job, timeoutMs);
}

bool runIsOver(const DownloadFile& job) {
    // Between two of its threads the run waits to retry.
    return !job.isRunning() && !job.waitsToRetry();
}

bool runEnded(DownloadFile& job, int timeoutMs) {
    // One deadline bounds both waits, so the total stays within timeoutMs. qWaitFor processes this
    // thread's events while it polls, which lets a run that is waiting to retry go on.
    const QDeadlineTimer deadline(timeoutMs);
    const bool over = QTest::qWaitFor([&job] { return runIsOver(job); },
                                      int(std::max<qint64>(0, deadline.remainingTime())));
    // The thread is waited for only once the run is over, using whatever time is left on the same
    // deadline.
    return over && job.wait(deadline);
}
