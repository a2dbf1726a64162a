/*
 * Each job body runs on its own thread and reports only by queued signals. A starter passes its
 * arguments to startJob, which claims the object, copies the current login's credentials, counts
 * the job in a process-wide tally and starts the thread. run dispatches on the job code: the login
 * runs once, link expansion has its own loop, and the other jobs go through runWithReLogin, which
 * builds a client bound to the job's login for each attempt and re-logs in once on an expired
 * session. waitForAllJobs waits on the shared tally, which run lowers after the body has returned.
 */
#include "core/actionthread.h"

#include "api/apiresult.h"
#include "api/client.h"
#include "api/fileapi.h"
#include "api/userapi.h"
#include "core/globals.h"
#include "core/linkexpansion.h"

#include <QUrl>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

std::string utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// An expired session is worth a second try only while one is left.
bool retryAfterExpiry(int code, bool lastAttempt) {
    return code == brisko::kCodeSessionExpired && !lastAttempt;
}

// The job threads inside their bodies, for waitForAllJobs.
struct RunningJobs {
    std::mutex mutex;
    std::condition_variable ended;
    // Raised by startJob before the thread starts and lowered by run after the body; `ended` is
    // notified each time it reaches zero, always under `mutex`.
    int count = 0;
};

RunningJobs& runningJobs() {
    static RunningJobs* const jobs = new RunningJobs; // outlives a job still running at exit
    return *jobs;
}

} // namespace

ActionThread::ActionThread(QObject* parent) : QThread(parent) {
    registerMetaTypes();
}

ActionThread::~ActionThread() {
    // Deleted early (by a parent, say): let the call in flight end first.
    wait();
}

void ActionThread::registerMetaTypes() {
    // Registered under these spelled-out names so that queued connections can copy the arguments
    // across threads.
    qRegisterMetaType<std::shared_ptr<const brisko::user>>("std::shared_ptr<const brisko::user>");
    qRegisterMetaType<QList<brisko::file*>>("QList<brisko::file*>");
}

void ActionThread::startJob(Job job, const std::function<void()>& storeArguments) {
    // -1 means unclaimed. A second starter call is refused with only a warning, so the arguments
    // already stored and the running job stay untouched.
    if (m_jobCode != -1) {
        qWarning("ActionThread: a job object runs one job only; job %d not started", job);
        return;
    }
    m_jobCode = job;
    // The store lambdas capture the starter's arguments by reference, so they must run here,
    // synchronously, and before the thread starts; run then reads the members without a lock.
    storeArguments();
    m_credentials = ReLoginCredentials::ofCurrentUser();
    // Connected before the start, so the object is freed even when its job ends at once.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    {
        // Counted before the thread exists, so a waitForAllJobs called right after a starter
        // already waits for this job.
        std::lock_guard<std::mutex> lock(runningJobs().mutex);
        ++runningJobs().count;
    }
    QThread::start(QThread::InheritPriority);
}

bool ActionThread::waitForAllJobs(int msecs) {
    RunningJobs& jobs = runningJobs();
    std::unique_lock<std::mutex> lock(jobs.mutex);
    const auto none = [&jobs] { return jobs.count == 0; };
    // Negative means no limit. Otherwise wait_for returns the predicate's value: false when jobs
    // are still running at the timeout; with msecs 0 it only tests the count.
    if (msecs < 0) {
        jobs.ended.wait(lock, none);
        return true;
    }
    return jobs.ended.wait_for(lock, std::chrono::milliseconds(msecs), none);
}

void ActionThread::login(const QString& email, const QString& password) {
    startJob(JobLogin, [&] {
        m_email = email;
        m_password = password;
    });
}

void ActionThread::getUserInfo() {
    startJob(JobUserInfo, [] {});
}

void ActionThread::loadFolderTree(int foldersOnly, const QString& folderPath) {
    startJob(JobFolderTree, [&] {
        m_foldersOnly = foldersOnly;
        m_folderPath = folderPath;
    });
}

void ActionThread::moveFiles(std::vector<std::string> items, const QString& target) {
    // The vector, taken by value, is moved into the member; nothing else keeps it.
    startJob(JobMove, [&] {
        m_items = std::move(items);
        m_target = target;
    });
}

void ActionThread::setSecured(std::vector<std::string> items, bool status) {
    startJob(JobSecure, [&] {
        m_items = std::move(items);
        m_status = status;
    });
}

void ActionThread::createPasswordFile(std::vector<std::string> items, const QString& password) {
    startJob(JobFilePassword, [&] {
        m_items = std::move(items);
        m_filePassword = password;
    });
}

void ActionThread::createDirectLink(std::vector<std::string> items, bool status) {
    startJob(JobDirectLink, [&] {
        m_items = std::move(items);
        m_status = status;
    });
}

void ActionThread::getAllFile(const QString& links) {
    startJob(JobExpandLinks, [&] { m_links = links; });
}

void ActionThread::run() {
    runJob();
    // Everything reported is queued by now.
    RunningJobs& jobs = runningJobs();
    std::lock_guard<std::mutex> lock(jobs.mutex);
    // The last job to leave wakes every waiter; the lock keeps a waiter from missing the change
    // between its check and its wait.
    if (--jobs.count == 0)
        jobs.ended.notify_all();
}

void ActionThread::runJob() {
    // Turns an error signal into a Failure that passes the code and message straight through.
    const auto fails = [this](void (ActionThread::*signal)(int, QString)) {
        return [this, signal](int code, const QString& message) {
            emit(this->*signal)(code, message);
        };
    };
    // Turns a finish signal into a Failure that reports result false with the status the job was
    // to set.
    const auto finishes = [this](void (ActionThread::*signal)(bool, bool, int, QString)) {
        return [this, signal](int code, const QString& message) {
            emit(this->*signal)(false, m_status, code, message);
        };
    };
    switch (m_jobCode) {
    case JobLogin:
        doLogin();
        break;
    case JobUserInfo:
        runWithReLogin(&ActionThread::doGetUserInfo, fails(&ActionThread::getUserInfoError));
        break;
    case JobFolderTree:
        runWithReLogin(&ActionThread::doLoadFolderTree, fails(&ActionThread::loadFolderTreeError));
        break;
    case JobMove:
        runWithReLogin(&ActionThread::doMoveFiles, fails(&ActionThread::moveError));
        break;
    case JobSecure:
        runWithReLogin(&ActionThread::doSetSecured, finishes(&ActionThread::securedFinish));
        break;
    case JobFilePassword:
        runWithReLogin(&ActionThread::doCreatePasswordFile,
                       fails(&ActionThread::createPasswordFileError));
        break;
    case JobDirectLink:
        runWithReLogin(&ActionThread::doCreateDirectLink,
                       finishes(&ActionThread::createDirectLinkFinish));
        break;
    case JobExpandLinks:
        doGetAllFile();
        break;
    // Any other code runs nothing and reports nothing.
    default:
        break;
    }
}

void ActionThread::runWithReLogin(Attempt attempt, const Failure& failure) {
    // One re-login and one repeat: a service that keeps answering "expired" (the password
    // was changed elsewhere, say) must not keep the job going forever.
    Expiry expiry;
    // Without credentials the first attempt is already the last, so an expiry is reported rather
    // than retried. With them the loop runs at most twice: pass one with lastAttempt false, pass
    // two with true, where the attempt reports any expiry itself and returns no Expiry.
    for (bool lastAttempt = !m_credentials.present;; lastAttempt = true) {
        // A fresh client each pass, so the repeat uses the session reLogin installed, and a login
        // that ended in between gives no client at all.
        const LoginBoundClient client(m_credentials);
        if (!client.get()) {
            // The login ended. Before anything was asked nobody of it is left to hear
            // of the job; after an expiry, the expiry is its outcome.
            if (expiry.met)
                failure(brisko::kCodeSessionExpired, expiry.message);
            return;
        }
        // The attempt returns a met Expiry only when it reported nothing; any other outcome has
        // already been signalled.
        expiry = (this->*attempt)(*client.get(), lastAttempt);
        if (!expiry.met)
            return;
        // A re-login that fails or is refused ends the job with the expiry's message under code
        // kCodeSessionExpired.
        if (!reLogin(m_credentials)) {
            failure(brisko::kCodeSessionExpired, expiry.message);
            return;
        }
    }
}

bool ActionThread::reLogin(const ReLoginCredentials& credentials, brisko::api_error* failure) {
    // Refused before anything is sent: no credentials, or their login already ended.
    if (!credentials.present || relogin::hasEnded(credentials.login))
        return false;
    // The login goes through a client of its own, so that its session reaches the
    // program's client only if the login is still the current one when it arrives.
    brisko::client own(apiClient, std::make_shared<brisko::session>());
    brisko::user_api api(&own);
    // `failure` takes the service's error only when this login call itself failed; the other false
    // returns leave it alone.
    if (!api.login(utf8(credentials.email), utf8(credentials.password))) {
        if (failure)
            *failure = api.get_error();
        return false;
    }
    // installSession decides whether the login is still current when the session arrives.
    if (relogin::installSession(credentials.login, own.get_session()))
        return true;
    // Too late: the fresh session is closed at the service so it does not stay open unused, and
    // the program's client keeps what it had.
    brisko::user_api(&own).logout();
    return false;
}

void ActionThread::doLogin() {
    // The login job uses the program's client directly and has no re-login of its own.
    brisko::user_api api(&apiClient);
    if (api.login(utf8(m_email), utf8(m_password)))
        emit loginSuccess();
    else
        emit loginError(api.get_error_code(), fromUtf8(api.get_error_msg()));
}

ActionThread::Expiry ActionThread::doGetUserInfo(brisko::client& client, bool lastAttempt) {
    brisko::user_api api(&client);
    std::unique_ptr<brisko::user> record = api.get();
    const int code = api.get_error_code();
    // Checked before success: an expiry with a try left reports nothing, so the repeat is the only
    // outcome a receiver hears of.
    if (retryAfterExpiry(code, lastAttempt))
        return {true, fromUtf8(api.get_error_msg())};
    if (code == brisko::kCodeSuccess && record) {
        emit getUserInfoSuccess(std::shared_ptr<const brisko::user>(std::move(record)));
        return {};
    }
    if (code == brisko::kCodeSuccess) // success without a record: nothing a receiver can use
        emit getUserInfoError(brisko::kCodeBadReply, tr("Không đọc được thông tin tài khoản"));
    else
        emit getUserInfoError(code, fromUtf8(api.get_error_msg()));
    return {};
}

ActionThread::Expiry ActionThread::doLoadFolderTree(brisko::client& client, bool lastAttempt) {
    // The path goes into the URL as one segment: "/" becomes %2F, a blank %20.
    const QByteArray encodedPath = QUrl::toPercentEncoding(m_folderPath);
    brisko::file_api api(&client);
    std::vector<brisko::file*> records = api.list(m_foldersOnly, encodedPath.toStdString());
    const int code = api.get_error_code();
    // An empty list with a success code is an empty folder and goes out as success; so does a
    // non-empty list whatever the code.
    if (records.empty() && code != brisko::kCodeSuccess) {
        if (retryAfterExpiry(code, lastAttempt))
            return {true, fromUtf8(api.get_error_msg())};
        emit loadFolderTreeError(code, fromUtf8(api.get_error_msg()));
        return {};
    }
    // The record pointers pass to the receiver, which deletes them; nothing here keeps them.
    QList<brisko::file*> listing;
    listing.reserve(static_cast<int>(records.size()));
    for (brisko::file* record : records)
        listing.append(record);
    emit loadFolderTreeSuccess(listing);
    return {};
}

ActionThread::Expiry ActionThread::changeFiles(brisko::client& client, bool lastAttempt,
                                               const FileCall& call, const Report& report) {
    brisko::file_api api(&client);
    const bool ok = call(api);
    const int code = api.get_error_code();
    // Only a failed call can ask for a repeat; a success reports at once even if the code says
    // expired.
    if (!ok && retryAfterExpiry(code, lastAttempt))
        return {true, fromUtf8(api.get_error_msg())};
    report(ok, code, fromUtf8(api.get_error_msg()));
    return {};
}

// Names and passwords go to the service as UTF-8, as typed.
ActionThread::Expiry ActionThread::doMoveFiles(brisko::client& client, bool lastAttempt) {
    // Converted once, before the call; the request lambda captures it by reference and runs inside
    // changeFiles.
    const std::string target = utf8(m_target);
    return changeFiles(
        client, lastAttempt, [&](brisko::file_api& api) { return api.move(m_items, target); },
        [this](bool ok, int code, const QString& message) {
            if (ok)
                emit moveSuccess();
            else
                emit moveError(code, message);
        });
}

ActionThread::Expiry ActionThread::doSetSecured(brisko::client& client, bool lastAttempt) {
    return changeFiles(
        client, lastAttempt,
        [&](brisko::file_api& api) { return api.changeSecure(m_items, m_status ? 1 : 0); },
        [this](bool ok, int code, const QString& message) {
            emit securedFinish(ok, m_status, code, message);
        });
}

ActionThread::Expiry ActionThread::doCreatePasswordFile(brisko::client& client, bool lastAttempt) {
    const std::string password = utf8(m_filePassword);
    return changeFiles(
        client, lastAttempt,
        [&](brisko::file_api& api) { return api.createFilePass(m_items, password); },
        [this](bool ok, int code, const QString& message) {
            if (ok)
                emit createPasswordFileSuccess();
            else
                emit createPasswordFileError(code, message);
        });
}

ActionThread::Expiry ActionThread::doCreateDirectLink(brisko::client& client, bool lastAttempt) {
    return changeFiles(
        client, lastAttempt,
        [&](brisko::file_api& api) { return api.setDirectLink(m_items, m_status ? 1 : 0); },
        [this](bool ok, int code, const QString& message) {
            emit createDirectLinkFinish(ok, m_status, code, message);
        });
}

void ActionThread::doGetAllFile() {
    registerMetaTypes();
    const auto progress = [this](int value, int max, const QString& text) {
        emit setProgressBar(value, max, text);
    };
    // A loop, not a rerun from inside the pass: one re-login, one more pass.
    std::unique_ptr<LinkExpansion> pass;
    // The same two-pass rule as runWithReLogin: no credentials means the first pass is the last.
    for (bool lastAttempt = !m_credentials.present;; lastAttempt = true) {
        const LoginBoundClient client(m_credentials);
        if (!client.get()) {
            // The login ended: as in runWithReLogin, and its files belong to nobody.
            if (pass) {
                pass->reportExpiredSession();
                reportExpansion(*pass, false);
            }
            return;
        }
        pass = std::make_unique<LinkExpansion>(client.get(), progress); // frees an abandoned one
        // A false result is handled as an expired session: one re-login and one more pass, if a
        // try is left.
        if (pass->run(m_links)) {
            reportExpansion(*pass, true);
            return;
        }
        if (!lastAttempt && reLogin(m_credentials))
            continue;
        // Reached on the last pass, or after a failed or refused re-login: the expiry joins the
        // pass's errors.
        pass->reportExpiredSession();
        // Refused because the login ended: the files gathered belong to nobody.
        reportExpansion(*pass, !relogin::hasEnded(m_credentials.login));
        return;
    }
}

void ActionThread::reportExpansion(LinkExpansion& expansion, bool withFiles) {
    // The add-links dialog closes on the error signal, and still takes the files after.
    if (!expansion.errors().isEmpty())
        emit getAllFileError(LinkExpansion::errorTitle(), expansion.errors());
    // With withFiles false an empty list goes out, and the gathered files stay with the expansion.
    emit getAllFileSuccess(withFiles ? expansion.takeFiles() : QList<brisko::file*>());
}
