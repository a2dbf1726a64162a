#pragma once
// Runs one long service call away from the GUI thread and reports its outcome by a signal.
#include "api/apiresult.h"
#include "api/file.h"
#include "api/user.h"
#include "core/relogin.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class LinkExpansion;
namespace brisko {
class file_api;
}

// Records travel in queued signals from the job's thread to the GUI thread. The account
// goes shared, and read-only, as every receiver holds the same record: a delivery dropped
// undelivered (the process ends first) still frees it.
Q_DECLARE_METATYPE(std::shared_ptr<const brisko::user>)
Q_DECLARE_METATYPE(brisko::file*)

// One object, one job: create it with new and no parent, connect the signals of the job,
// call one starter. The object frees itself (deleteLater) once its thread has finished.
//
// Records handed out by the list signals (loadFolderTreeSuccess and getAllFileSuccess)
// belong to the receiver, which deletes them; connect exactly one receiver to each of
// these signals; the job keeps none of them. The account of getUserInfoSuccess is shared
// and read-only.
//
// Every job but the login runs under the session of the login it was started in, looked
// at before every attempt. When the service answers that the session expired they log in
// again once (reLogin) with that login's credentials and repeat; a second expiry, and a
// re-login that fails or is refused (the account logged out meanwhile), are reported as
// failures with code 201 through the job's error signal (or its finish signal, with result
// false). A job whose login ended before it asked anything sends nothing and reports
// nothing: its receivers went with the login.
class ActionThread : public QThread {
    Q_OBJECT
public:
    enum Job {
        JobLogin = 0,
        JobUserInfo = 1,
        JobFolderTree = 2,
        JobMove = 3,
        JobSecure = 4,
        JobFilePassword = 5,
        JobDirectLink = 6,
        JobExpandLinks = 7,
    };

    explicit ActionThread(QObject* parent = nullptr);
    ~ActionThread() override;

    // Starters: store the job's arguments and start the thread; the result comes later.
    void login(const QString& email, const QString& password);
    void getUserInfo();
    void loadFolderTree(int foldersOnly, const QString& folderPath);
    // Link codes of files and folders of the account; the target is a folder's link code,
    // "0" for the top level.
    void moveFiles(std::vector<std::string> items, const QString& target);
    void setSecured(std::vector<std::string> items, bool status);
    // The password as typed, "" to remove it.
    void createPasswordFile(std::vector<std::string> items, const QString& password);
    void createDirectLink(std::vector<std::string> items, bool status);
    void getAllFile(const QString& links);

    // Makes the record types of the signals known to queued connections.
    static void registerMetaTypes();

    // The re-login after the service said that a request's session expired, before that
    // request is repeated once: logs the program's client in again with the credentials
    // of the request's login, synchronously on the calling thread. Refused (false, nothing
    // sent) once that login has ended; a login that ends while the re-login is on its way
    // never gets the fresh session: it is logged out again at the service and the client
    // keeps what it has. True when the client holds a fresh session. Any thread.
    // False also where the login could not be made: `failure`, when given, then holds the
    // login's code and message (UTF-8), and what came back.
    static bool reLogin(const ReLoginCredentials& credentials,
                        brisko::api_error* failure = nullptr);

    // Waits until no job thread is left inside its body (what they reported is then queued,
    // not yet delivered), `msecs` at most (-1: no limit). For tests and the program's end,
    // which cancels the service calls first (utils::http_util::cancel_calls), so that this
    // is brief.
    static bool waitForAllJobs(int msecs = -1);

signals:
    void loginSuccess();
    void loginError(int errorCode, QString errorMsg);
    void getUserInfoSuccess(std::shared_ptr<const brisko::user> user);
    void getUserInfoError(int errorCode, QString errorMsg);
    void loadFolderTreeSuccess(QList<brisko::file*> listData);
    void loadFolderTreeError(int errorCode, QString errorMsg);
    void moveSuccess();
    void moveError(int errorCode, QString errorMsg);
    // status: the value the job was to set, in both outcomes.
    void securedFinish(bool result, bool status, int errorCode, QString errorMsg);
    void createPasswordFileSuccess();
    void createPasswordFileError(int errorCode, QString errorMsg);
    void createDirectLinkFinish(bool result, bool status, int errorCode, QString errorMsg);
    void getAllFileSuccess(QList<brisko::file*> listFile);
    void getAllFileError(QString title, QString listLinkErrors);
    void setProgressBar(int value, int max, QString displayString);

protected:
    void run() override;

private:
    // What an attempt met when it reported nothing: an expired session, before the last
    // attempt.
    struct Expiry {
        bool met = false;
        QString message;
    };
    // One attempt of a job body, on the client of the job's login.
    using Attempt = Expiry (ActionThread::*)(brisko::client& client, bool lastAttempt);
    // Reports the job's failure.
    using Failure = std::function<void(int errorCode, const QString& errorMsg)>;

    // Claims the object for its one job, stores the job's arguments and starts the thread.
    void startJob(Job job, const std::function<void()>& storeArguments);
    void runWithReLogin(Attempt attempt, const Failure& failure);
    void runJob();

    void doLogin();
    Expiry doGetUserInfo(brisko::client& client, bool lastAttempt);
    Expiry doLoadFolderTree(brisko::client& client, bool lastAttempt);
    Expiry doMoveFiles(brisko::client& client, bool lastAttempt);
    Expiry doSetSecured(brisko::client& client, bool lastAttempt);
    Expiry doCreatePasswordFile(brisko::client& client, bool lastAttempt);
    Expiry doCreateDirectLink(brisko::client& client, bool lastAttempt);
    // One attempt of jobs 3 to 6: `call` makes the request, `report` tells its outcome
    // unless the session expired with a try left.
    using FileCall = std::function<bool(brisko::file_api& api)>;
    using Report = std::function<void(bool ok, int errorCode, const QString& errorMsg)>;
    Expiry changeFiles(brisko::client& client, bool lastAttempt, const FileCall& call,
                       const Report& report);
    void doGetAllFile();
    // Emits the expansion's errors, if any, then its files (or none).
    void reportExpansion(LinkExpansion& expansion, bool withFiles);

    int m_jobCode = -1;
    QString m_email;
    QString m_password;
    int m_foldersOnly = 0;
    QString m_folderPath;
    std::vector<std::string> m_items; // jobs 3 to 6
    QString m_target;                 // job 3
    bool m_status = false;            // jobs 4 and 6
    QString m_filePassword;           // job 5
    QString m_links;

    // The logged-in account's credentials, copied on the starting (GUI) thread: the main
    // window may release that record at logout while the job still runs.
    // Without them (nobody logged in) an expired session is reported at once.
    ReLoginCredentials m_credentials;
};
