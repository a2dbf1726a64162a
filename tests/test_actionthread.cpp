// The background job thread against the local stand-in: results and failures of each
// job, the one re-login after an expired session, and what the jobs put on the wire.
#include "api/apiresult.h"
#include "api/client.h"
#include "api/httputil.h"
#include "api/userapi.h"
#include "core/actionthread.h"
#include "core/globals.h"
#include "core/relogin.h"
#include "core/ruridudi.h"
#include "platform/hostconfig.h"
#include "tests/joblog.h"
#include "tests/support/devservicefixture.h"
#include "tools/devservice/demoaccount.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <curl/curl.h>
#include <dlfcn.h>

#include <atomic>

using devservice::Fault;

namespace {

std::atomic<int> g_curlInits{0};

} // namespace

// Counts libcurl's set-up, which only a whole client does: an attempt or a re-login
// must not make one.
extern "C" CURLcode curl_global_init(long flags) {
    // Counted before delegating, so every set-up is seen, whatever libcurl then returns.
    ++g_curlInits;
    using Real = CURLcode (*)(long);
    // RTLD_NEXT finds the next curl_global_init after this one, which is libcurl's own. The static
    // does the lookup once, and its initialisation is thread-safe, so jobs may call in from their
    // own threads.
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "curl_global_init"));
    // The flags go through unchanged, so libcurl sets itself up exactly as the client asked.
    return real(flags);
}

namespace {

const char kExpiredMsg[] = "Phiên làm việc đã hết hạn";
// A 200 reply whose body carries code 201 is what the jobs treat as an expired session. The
// failure tests compare the reported message with kExpiredMsg, so the two strings must match.
const char kExpired[] = R"({"code":201,"msg":"Phiên làm việc đã hết hạn"})";
const char kFolderPath[] = "/a b";
// kFolderPath sent as one percent-encoded segment after /api/fileops/list: "/" becomes %2F and the
// space becomes %20. The fault scripts and request lookups are keyed on this encoded form.
const char kFolderListPath[] = "/api/fileops/list%2Fa%20b";

using Start = std::function<void(ActionThread*)>;

// One job as the 201 table drives it.
struct JobCase {
    std::string path;    // the endpoint the job calls
    // When empty, no success reply is queued, and the repeat after a re-login gets the service's
    // ordinary answer.
    std::string success; // a reply the job takes as success; "": the stand-in's own
    QString okSignal;
    QString failSignal;
    Start start;
    // For the ...Finish signals this is 2, because those signals lead with the outcome flag and
    // the requested state. setSecured(kItems, true) failing reports {false, true, 201, message}.
    int codeArg = 0; // where the failure's code stands; its message follows
};

const std::vector<std::string> kItems{"DEMOMP3DIEMX", "DEMOJPGHALON"};
const char kChanged[] = R"({"code":200,"msg":"OK"})";

// Any job id not handled by a case below, JobExpandLinks among them, falls to the link-expansion
// row.
JobCase jobCase(int job) {
    switch (job) {
    case ActionThread::JobUserInfo:
        return {"/api/user/get", "", "getUserInfoSuccess", "getUserInfoError",
                [](ActionThread* j) { j->getUserInfo(); }};
    case ActionThread::JobFolderTree:
        // A one-entry list, which the folder-tree job reads as success.
        return {kFolderListPath, R"([{"id":1,"linkcode":"A1","name":"a","type":"0"}])",
                "loadFolderTreeSuccess", "loadFolderTreeError",
                [](ActionThread* j) { j->loadFolderTree(1, kFolderPath); }};
    case ActionThread::JobMove:
        return {"/api/fileops/move", kChanged, "moveSuccess", "moveError",
                [](ActionThread* j) { j->moveFiles(kItems, "0"); }};
    case ActionThread::JobSecure:
        // Success and failure share one signal here, so the tests tell them apart by its first
        // argument.
        return {"/api/fileops/changeSecure",
                kChanged,
                "securedFinish",
                "securedFinish",
                [](ActionThread* j) { j->setSecured(kItems, true); },
                2};
    case ActionThread::JobFilePassword:
        return {"/api/fileops/createFilePass", kChanged, "createPasswordFileSuccess",
                "createPasswordFileError",
                [](ActionThread* j) { j->createPasswordFile(kItems, "mật khẩu"); }};
    case ActionThread::JobDirectLink:
        return {"/api/share/SetDirectLink",
                kChanged,
                "createDirectLinkFinish",
                "createDirectLinkFinish",
                [](ActionThread* j) { j->createDirectLink(kItems, true); },
                2};
    default:
        return {"/api/fileops/get",
                R"({"code":200,"id":5,"linkcode":"F1","name":"f","file_type":"1"})",
                "getAllFileSuccess", "getAllFileError", [](ActionThread* j) {
                    // Expands a file URL on the web host whose linkcode, F1, matches the record in
                    // the queued reply.
                    j->getAllFile(QString::fromStdString(hosts::webHost()) + "/file/F1");
                }};
    }
}

} // namespace

class TestActionThread : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void expiredSession_data();
    void expiredSession();
    void expiredSessionWithoutAccount();
    void login_data();
    void login();
    void reLogin_data();
    void reLogin();
    void boundClientSharesTheTransport();
    void reLoginFailsOrIsRefused_data();
    void reLoginFailsOrIsRefused();
    void accountInfo_data();
    void accountInfo();
    void folderTree_data();
    void folderTree();
    void fileChanges_data();
    void fileChanges();
    void cancelledJobsEnd();

private:
    // Faults queued with next() answer the coming requests to their path in the order they were
    // queued; this is what lets a test script an expiry followed by a success.
    devservice::FaultScript& faults() { return fixture.service().faults(); }
    std::vector<devservice::Request> sent(const std::string& path) {
        return fixture.service().requests().forPath(path);
    }
    // init() already sent one login, so the tests compare counts taken before and after a job
    // rather than absolute numbers.
    size_t logins() { return sent("/api/user/login").size(); }
    // Runs one job to its end and returns what it reported.
    bool run(const Start& start, JobLog& log) {
        // Never deleted here: the job ends by destroying itself, which is what the
        // destroyed-signal waits in the tests rely on.
        auto* job = new ActionThread;
        log.attach(job);
        return log.runToEnd(job, start);
    }

    // Started afresh for each test in init(), with new fault scripts and request records.
    DevServiceFixture fixture;
};

void TestActionThread::init() {
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    // Logs in the global apiClient, whose session the jobs use and a re-login replaces.
    brisko::user_api api(&apiClient);
    QVERIFY(api.login(devservice::demo::kEmail, devservice::demo::kPassword));
    // Gives re-logins an account with the demo credentials. cleanup() deletes it, and tests that
    // drop it early set it to nullptr, which makes that delete a no-op.
    currentUser =
        new RuriDudi("1", devservice::demo::kEmail, "", devservice::demo::kPassword, 0, 1800.0);
}

void TestActionThread::cleanup() {
    delete currentUser;
    currentUser = nullptr;
}

void TestActionThread::expiredSession_data() {
    QTest::addColumn<int>("job");
    QTest::addColumn<int>("expiries");
    QTest::addColumn<bool>("sessionEnded"); // the stand-in really ended the session
    const std::pair<int, const char*> jobs[] = {{ActionThread::JobUserInfo, "account"},
                                                {ActionThread::JobFolderTree, "folder tree"},
                                                {ActionThread::JobMove, "move"},
                                                {ActionThread::JobSecure, "secure"},
                                                {ActionThread::JobFilePassword, "password"},
                                                {ActionThread::JobDirectLink, "direct link"},
                                                {ActionThread::JobExpandLinks, "link expansion"}};
    for (const auto& [job, name] : jobs) {
        // Once expired: a single 201, then the repeat after the re-login succeeds.
        QTest::addRow("%s, expired once", name) << job << 1 << false;
        // Always expired: the repeat gets a 201 as well, and the job must stop there instead of
        // logging in again.
        QTest::addRow("%s, expired always", name) << job << 2 << false;
    }
    // No fault is queued for this row: the service ends the session itself, so its own reply is
    // the 201.
    QTest::newRow("account, session ended") << int(ActionThread::JobUserInfo) << 1 << true;
}

void TestActionThread::expiredSession() {
    QFETCH(int, job);
    QFETCH(int, expiries);
    QFETCH(bool, sessionEnded);
    const JobCase c = jobCase(job);
    // Either a really ended session or queued 201 replies, never both.
    if (sessionEnded) {
        QVERIFY(fixture.service().expireSessions(devservice::demo::kEmail));
    } else {
        for (int i = 0; i < expiries; ++i)
            faults().next(c.path, Fault::status(200, kExpired));
    }
    // A success is queued only for the once-expired rows, to answer the repeat. Jobs whose success
    // is empty get the service's own reply instead, which after the re-login is valid.
    if (expiries == 1 && !c.success.empty())
        faults().next(c.path, Fault::status(200, c.success));
    // Snapshots taken before the job, so the comparisons below count only what the job itself did.
    const size_t loginsBefore = logins();
    const int initsBefore = g_curlInits;

    JobLog log;
    QVERIFY(run(c.start, log));

    // One re-login with the account's credentials, one repeat, however it ends; each
    // attempt on the login's session and the program's transport, not a client of its own.
    QCOMPARE(logins(), loginsBefore + 1);
    QCOMPARE(g_curlInits.load(), initsBefore);
    // The re-login sends the email of currentUser, not some other account.
    QCOMPARE(bodyOf(sent("/api/user/login").back())["user_email"].asString(),
             std::string(devservice::demo::kEmail));
    // Exactly two calls: the expired one and the single repeat, whatever the repeat got back.
    QCOMPARE(sent(c.path).size(), size_t(2));
    // The repeat's reply stands, so the success signal is the only one. A ...Finish signal shows
    // this through a true first argument.
    if (expiries == 1) {
        QCOMPARE(log.signalNames(), QStringList{c.okSignal});
        if (c.codeArg)
            QCOMPARE(log.entries.last().args.at(0).toBool(), true);
    } else if (job == ActionThread::JobExpandLinks) {
        QCOMPARE(log.signalNames(), (QStringList{"getAllFileError", "getAllFileSuccess"}));
        const QString errors = log.argsOf("getAllFileError").at(0).at(1).toString();
        QVERIFY2(errors.contains("201") && errors.contains(kExpiredMsg), qPrintable(errors));
        QVERIFY(log.argsOf("getAllFileSuccess").at(0).at(0).toStringList().isEmpty());
    } else {
        // Every other job reports one failure, with the service's code at codeArg, its message
        // just after, and false first for ...Finish signals.
        QCOMPARE(log.signalNames(), QStringList{c.failSignal});
        const QVariantList args = log.entries.last().args;
        QCOMPARE(args.at(c.codeArg).toInt(), 201);
        QCOMPARE(args.at(c.codeArg + 1).toString(), QString(kExpiredMsg));
        if (c.codeArg)
            QCOMPARE(args.at(0).toBool(), false);
    }
}

void TestActionThread::expiredSessionWithoutAccount() {
    // Nobody logged in (the account was logged out meanwhile): nothing to log in with.
    delete currentUser;
    currentUser = nullptr;
    // Queues the 201 on the encoded folder path, where loadFolderTree will call.
    faults().next(kFolderListPath, Fault::status(200, kExpired));
    const size_t loginsBefore = logins();
    JobLog log;
    QVERIFY(run([](ActionThread* j) { j->loadFolderTree(1, kFolderPath); }, log));
    // No login request goes out, and the 201 reaches the error signal unchanged.
    QCOMPARE(logins(), loginsBefore);
    QCOMPARE(log.signalNames(), QStringList{"loadFolderTreeError"});
    QCOMPARE(log.entries.last().args.at(0).toInt(), 201);
}

void TestActionThread::login_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<int>("code");
    QTest::newRow("accepted") << QString(devservice::demo::kPassword) << "loginSuccess" << 0;
    // Code 5 and its message come from the service. The non-ASCII password checks that it is sent
    // byte for byte.
    QTest::newRow("wrong password") << QString("mật khẩu sai") << "loginError" << 5;
}

void TestActionThread::login() {
    QFETCH(QString, password);
    QFETCH(QString, signal);
    QFETCH(int, code);
    // Compared afterwards: only an accepted login replaces the client's session.
    const auto sessionBefore = apiClient.get_session();
    const size_t loginsBefore = logins();
    JobLog log;
    QVERIFY(run([&](ActionThread* j) { j->login(devservice::demo::kEmail, password); }, log));

    QCOMPARE(log.signalNames(), QStringList{signal});
    // The login job never logs in a second time, and sends the password as typed.
    QCOMPARE(logins(), loginsBefore + 1);
    // The body of the last login request carries exactly the password the job was given.
    QCOMPARE(QString::fromStdString(bodyOf(sent("/api/user/login").back())["password"].asString()),
             password);
    QCOMPARE(apiClient.get_session() != sessionBefore, code == 0);
    if (code) {
        QCOMPARE(log.entries.last().args.at(0).toInt(), code);
        QCOMPARE(log.entries.last().args.at(1).toString(), QString("Sai email hoặc mật khẩu"));
    }
}

void TestActionThread::reLogin_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("accepted") << QString(devservice::demo::kPassword) << true;
    QTest::newRow("refused") << QString("sai") << false;
}

void TestActionThread::reLogin() {
    QFETCH(QString, password);
    QFETCH(bool, replaced);
    const auto before = apiClient.get_session();
    // Called directly on the test thread. The return value says whether the session was replaced,
    // which the session comparison below confirms.
    QCOMPARE(
        ActionThread::reLogin({true, devservice::demo::kEmail, password, relogin::currentLogin()}),
        replaced);
    QCOMPARE(apiClient.get_session() != before, replaced);
}

// What an attempt runs on: its login's session and the program's transport.
void TestActionThread::boundClientSharesTheTransport() {
    const int initsBefore = g_curlInits;
    // Built from the current user's credentials, the same way an attempt gets its client.
    const LoginBoundClient bound(ReLoginCredentials::ofCurrentUser());
    QVERIFY(bound.get());
    // A separate client object that shares the session pointer, the HTTP transport and the app key
    // with apiClient, so no second libcurl set-up happens.
    QVERIFY(bound.get() != &apiClient);
    QVERIFY(bound.get()->get_session() == apiClient.get_session());
    QVERIFY(bound.get()->get_http_util() == apiClient.get_http_util());
    QCOMPARE(bound.get()->get_app_key(), apiClient.get_app_key());
    QCOMPARE(g_curlInits.load(), initsBefore);
}

void TestActionThread::reLoginFailsOrIsRefused_data() {
    QTest::addColumn<int>("job");
    QTest::addColumn<bool>("loggedOut"); // else the stored password is refused
    const std::pair<int, const char*> jobs[] = {{ActionThread::JobUserInfo, "account"},
                                                {ActionThread::JobFolderTree, "folder tree"},
                                                {ActionThread::JobMove, "move"},
                                                {ActionThread::JobSecure, "secure"},
                                                {ActionThread::JobFilePassword, "password"},
                                                {ActionThread::JobDirectLink, "direct link"},
                                                {ActionThread::JobExpandLinks, "link expansion"}};
    for (const auto& [job, name] : jobs) {
        // The stored password no longer matches (it is changed below), so the one re-login is
        // refused.
        QTest::addRow("%s, re-login fails", name) << job << false;
        // The login ends while the job's first call is still waiting, so there is no account left
        // to log in with.
        QTest::addRow("%s, logged out meanwhile", name) << job << true;
    }
}

// The job met an expired session and cannot log in again: it says so, once, and does not
// ask again under whatever session the program holds.
void TestActionThread::reLoginFailsOrIsRefused() {
    QFETCH(int, job);
    QFETCH(bool, loggedOut);
    const JobCase c = jobCase(job);
    // The expired fault's until reads this flag. In the logged-out rows the 201 is held back until
    // the test has ended the login; otherwise it is answered at once.
    std::atomic<bool> answer{!loggedOut};
    Fault expired = Fault::status(200, kExpired);
    expired.until = [&answer] { return answer.load(); };
    faults().next(c.path, expired);
    // A success waits behind the 201, so any wrongful repeat would succeed and break the request
    // count checked below.
    if (!c.success.empty())
        faults().next(c.path, Fault::status(200, c.success));
    if (!loggedOut)
        currentUser->setPassword(QStringLiteral("mật khẩu đã đổi"));
    const size_t loginsBefore = logins();

    // Started by hand rather than through run(), because the test must act while the job is still
    // waiting.
    auto* started = new ActionThread;
    JobLog log;
    log.attach(started);
    // The spy is attached before the start, so the job's self-destruction cannot be missed.
    QSignalSpy gone(started, &QObject::destroyed);
    c.start(started);
    if (loggedOut) {
        // Ends the login only once the first call has reached the service, so the job meets the
        // 201 after the account is gone.
        QTRY_COMPARE_WITH_TIMEOUT(sent(c.path).size(), size_t(1), 20000);
        relogin::endLogin();
        answer = true;
    }
    QVERIFY(gone.wait(20000));

    // A logged-out job sends no login at all; a refused one sends exactly one.
    QCOMPARE(logins(), loginsBefore + (loggedOut ? 0 : 1));
    // Only the first call goes out: after the failed or impossible re-login nothing is repeated.
    QCOMPARE(sent(c.path).size(), size_t(1));
    if (job == ActionThread::JobExpandLinks) {
        QCOMPARE(log.signalNames(), (QStringList{"getAllFileError", "getAllFileSuccess"}));
        QVERIFY(log.argsOf("getAllFileError").at(0).at(1).toString().contains("201"));
        QVERIFY(log.argsOf("getAllFileSuccess").at(0).at(0).toStringList().isEmpty());
    } else {
        QCOMPARE(log.signalNames(), QStringList{c.failSignal});
        QCOMPARE(log.entries.last().args.at(c.codeArg).toInt(), 201);
        QCOMPARE(log.entries.last().args.at(c.codeArg + 1).toString(), QString(kExpiredMsg));
    }
}

void TestActionThread::accountInfo_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reply"); // "": the stand-in's own answer
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QVariantList>("args");
    QTest::newRow("the account") << 200 << ""
                                 << "getUserInfoSuccess"
                                 << QVariantList{QString(devservice::demo::kEmail)};
    // An id that is an object cannot be read as a record, so the job reports 99 and never a
    // success.
    QTest::newRow("record unreadable") << 200 << R"({"code":200,"id":{"n":1}})"
                                       << "getUserInfoError" << QVariantList{99};
    QTest::newRow("refused") << 200 << R"({"code":3,"msg":"Không được phép"})"
                             << "getUserInfoError" << QVariantList{3, "Không được phép"};
    // A non-2xx status becomes the code, together with the text "HTTP error code: 502".
    QTest::newRow("error page") << 502 << "<html>bad gateway</html>"
                                << "getUserInfoError" << QVariantList{502, "HTTP error code: 502"};
}

void TestActionThread::accountInfo() {
    QFETCH(int, status);
    QFETCH(QString, reply);
    QFETCH(QString, signal);
    QFETCH(QVariantList, args);
    // A reply is queued only when the row gives one. Its content type follows the first character:
    // text/html for '<' and JSON otherwise.
    if (!reply.isEmpty())
        faults().next("/api/user/get",
                      Fault::status(status, reply.toStdString(),
                                    reply.startsWith('<') ? "text/html" : "application/json"));
    JobLog log;
    QVERIFY(run([](ActionThread* j) { j->getUserInfo(); }, log));
    // Never a success without a record: the receiver would dereference it.
    QCOMPARE(log.signalNames(), QStringList{signal});
    // Only the leading arguments the row lists are compared. The 99 rows, for example, check just
    // the code.
    QCOMPARE(log.entries.last().args.mid(0, args.size()), args);
}

void TestActionThread::folderTree_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QVariantList>("args");
    // The names keep the reply's order: b before a, not sorted by id or name.
    QTest::newRow("entries in the service's order")
        << R"([{"id":2,"name":"b"},{"id":1,"name":"a"}])"
        << "loadFolderTreeSuccess" << QVariantList{QStringList{"b", "a"}};
    QTest::newRow("empty folder") << "[]"
                                  << "loadFolderTreeSuccess" << QVariantList{QStringList{}};
    // An object where a list belongs is read as a code and a message.
    QTest::newRow("refused") << R"({"code":7,"msg":"Thư mục không tồn tại"})"
                             << "loadFolderTreeError" << QVariantList{7, "Thư mục không tồn tại"};
    // A reply that is not JSON reports 99.
    QTest::newRow("not JSON") << "<html></html>"
                              << "loadFolderTreeError" << QVariantList{99};
}

void TestActionThread::folderTree() {
    QFETCH(QString, reply);
    QFETCH(QString, signal);
    QFETCH(QVariantList, args);
    faults().next(kFolderListPath, Fault::status(200, reply.toStdString()));
    JobLog log;
    QVERIFY(run([](ActionThread* j) { j->loadFolderTree(1, kFolderPath); }, log));

    QCOMPARE(log.signalNames(), QStringList{signal});
    QCOMPARE(log.entries.last().args.mid(0, args.size()), args);
    // The folder path travels as one percent-encoded segment.
    const auto requests = sent(kFolderListPath);
    QCOMPARE(requests.size(), size_t(1));
    // The recorded target adds the query pageIndex=0&dirOnly=1&limit=1000 after the encoded
    // segment.
    QCOMPARE(requests.front().target,
             std::string("/api/fileops/list%2Fa%20b?pageIndex=0&dirOnly=1&limit=1000"));
}

void TestActionThread::fileChanges_data() {
    QTest::addColumn<int>("job");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("field"); // the body's field the job's own argument went into
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<QVariantList>("args"); // what the job reported
    // The service's refusal, shared by the jobs whose error signal carries only a code and a
    // message.
    const QVariantList refusedArgs{403, "Không được phép"};
    for (bool refused : {false, true}) {
        const char* how = refused ? "refused" : "done";
        QTest::addRow("move, %s", how)
            << int(ActionThread::JobMove) << refused << "/api/fileops/move"
            << "to" << QVariant("0") << (refused ? refusedArgs : QVariantList{});
        // true travels as status 1. A success reports {true, true, 0}: outcome, requested state,
        // code.
        QTest::addRow("secure, %s", how)
            << int(ActionThread::JobSecure) << refused << "/api/fileops/changeSecure"
            << "status" << QVariant(1)
            << (refused ? QVariantList{false, true, 403, "Không được phép"}
                        : QVariantList{true, true, 0});
        // A non-ASCII password with a symbol checks that it goes out in UTF-8 exactly as given.
        QTest::addRow("password, %s", how)
            << int(ActionThread::JobFilePassword) << refused << "/api/fileops/createFilePass"
            << "pass" << QVariant("khóa bí mật ✓") << (refused ? refusedArgs : QVariantList{});
        // Turning the direct link off sends status 0, and the false requested state also appears
        // in the report.
        QTest::addRow("direct link off, %s", how)
            << int(ActionThread::JobDirectLink) << refused << "/api/share/SetDirectLink"
            << "status" << QVariant(0)
            << (refused ? QVariantList{false, false, 403, "Không được phép"}
                        : QVariantList{true, false, 0});
    }
}

// Jobs 3 to 6: one request with the items and the job's own argument as given (a password
// as typed, in UTF-8), and one report of its outcome with the service's code and words.
void TestActionThread::fileChanges() {
    QFETCH(int, job);
    QFETCH(bool, refused);
    QFETCH(QString, path);
    QFETCH(QString, field);
    QFETCH(QVariant, argument);
    QFETCH(QVariantList, args);
    // One queued reply: either the 403 refusal or the plain 200 that the jobs accept.
    faults().next(
        path.toStdString(),
        Fault::status(200, refused ? R"({"code":403,"msg":"Không được phép"})" : kChanged));
    const std::vector<std::string> items{"DEMOMP3DIEMX"};
    // Indexed by job - JobMove, so JobMove, JobSecure, JobFilePassword and JobDirectLink must be
    // consecutive in this order. JobSecure, for example, picks index 1.
    const Start starts[] = {
        [&](ActionThread* j) { j->moveFiles(items, "0"); },
        [&](ActionThread* j) { j->setSecured(items, true); },
        [&](ActionThread* j) { j->createPasswordFile(items, argument.toString()); },
        [&](ActionThread* j) { j->createDirectLink(items, false); },
    };
    JobLog log;
    QVERIFY(run(starts[job - ActionThread::JobMove], log));

    // Indexed the same way as starts, so both tables must keep the same order.
    const QStringList reported[] = {
        {refused ? "moveError" : "moveSuccess"},
        {"securedFinish"},
        {refused ? "createPasswordFileError" : "createPasswordFileSuccess"},
        {"createDirectLinkFinish"}};
    QCOMPARE(log.signalNames(), reported[job - ActionThread::JobMove]);
    QCOMPARE(log.entries.last().args.mid(0, args.size()), args);
    const auto requests = sent(path.toStdString());
    QCOMPARE(requests.size(), size_t(1));
    const Json::Value body = bodyOf(requests.front());
    QCOMPARE(body["items"].size(), 1u);
    QCOMPARE(body["items"][0].asString(), items.front());
    const Json::Value value = body[field.toStdString()];
    // The secure and direct-link fields are numbers; move and password send strings.
    if (argument.type() == QVariant::Int)
        QCOMPARE(value.asInt(), argument.toInt());
    else
        QCOMPARE(QString::fromStdString(value.asString()), argument.toString());
}

// The program's end cancels the service calls: a job waiting for a held reply ends then,
// well before the reply would come, as a call without a reply; a job started afterwards
// sends nothing.
void TestActionThread::cancelledJobsEnd() {
    const char move[] = "/api/fileops/move";
    const char secure[] = "/api/fileops/changeSecure";
    // Holds the move reply for a minute, far longer than the waits below, so only the cancel can
    // end the job.
    faults().next(move, Fault::wait(std::chrono::seconds(60)));
    // Re-allows calls on any exit, so later tests are not left with every call cancelled.
    const auto allow = qScopeGuard([] { utils::http_util::allow_calls(); });
    JobLog held;
    JobLog after;
    auto* moving = new ActionThread;
    held.attach(moving);
    QSignalSpy movingGone(moving, &QObject::destroyed);
    moving->moveFiles(kItems, "0");
    // Cancels only once the request has reached the service, so the job is really waiting for the
    // held reply.
    QTRY_COMPARE_WITH_TIMEOUT(sent(move).size(), size_t(1), 20000);

    utils::http_util::cancel_calls();
    auto* late = new ActionThread;
    after.attach(late);
    QSignalSpy lateGone(late, &QObject::destroyed);
    // Started after the cancel, so it must fail without sending anything.
    late->setSecured(kItems, true);
    // Must return well before the 60-second hold, which shows the held call was cut short.
    QVERIFY(ActionThread::waitForAllJobs(30000));
    QVERIFY(movingGone.wait(20000));
    // The late job may already have gone before the spy waits, so its count is checked first.
    QVERIFY(lateGone.count() || lateGone.wait(20000));

    QCOMPARE(held.signalNames(), QStringList{"moveError"});
    // A cancelled call ends with the network-error code, as if no reply had come.
    QCOMPARE(held.entries.last().args.at(0).toInt(), brisko::kCodeNetworkError);
    QCOMPARE(after.signalNames(), QStringList{"securedFinish"});
    QCOMPARE(after.entries.last().args.mid(0, 3),
             (QVariantList{false, true, brisko::kCodeNetworkError}));
    QVERIFY(sent(secure).empty());
}

QTEST_GUILESS_MAIN(TestActionThread)
#include "test_actionthread.moc"
