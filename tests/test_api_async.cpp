// The asynchronous request path: requests queued together finish on the transport's
// worker, and every reply reaches the reader of its own request.
#include "api/appkey.h"
#include "api/client.h"
#include "api/fileapi.h"
#include "api/httputil.h"
#include "api/sessionapi.h"
#include "api/userapi.h"
#include "tests/cancelmoments.h"
#include "tests/support/devservicefixture.h"
#include "tests/support/heldreply.h"
#include "tools/devservice/demoaccount.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QtTest>

#include <condition_variable>
#include <mutex>
#include <set>

using devservice::Fault;

namespace {

// What the callbacks heard; they run on the transport's worker thread.
struct Heard {
    // The mutex guards calls, which the worker thread appends to while the test thread reads it.
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::pair<int, std::string>> calls; // code, what the result said

    // Appends under the lock and then wakes every waiter, so waitFor re-checks the count.
    void add(int code, std::string what) {
        std::lock_guard<std::mutex> lock(mutex);
        calls.emplace_back(code, std::move(what));
        arrived.notify_all();
    }
    // Returns false if fewer than count calls arrive within 20 seconds, which lets QVERIFY fail
    // instead of hanging the test.
    bool waitFor(size_t count) {
        std::unique_lock<std::mutex> lock(mutex);
        return arrived.wait_for(lock, std::chrono::seconds(20),
                                [&] { return calls.size() >= count; });
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex);
        calls.clear();
    }
};
// Global because the callbacks are plain functions that receive only a code and a result pointer.
Heard heard;

void onCode(int code, void*) { heard.add(code, std::string()); }

void onAccount(int code, void* data) {
    // The result pointer is null on failure, which is recorded as an empty email.
    heard.add(code, data ? static_cast<brisko::user*>(data)->get_email() : std::string());
}

// Says which folder the entries came from ("P3:3" = three entries of folder 3).
void onFiles(int code, void* data) {
    // The reader owns the entries and deletes each one after reading its tag.
    auto* files = static_cast<std::vector<brisko::file*>*>(data);
    std::string what;
    for (brisko::file* f : *files) {
        // The tag is the linkcode up to its '-': "P3-0" gives "P3".
        const std::string tag = f->get_linkcode().substr(0, f->get_linkcode().find('-'));
        if (what.empty())
            what = tag;
        else if (what != tag)
            what = "mixed";
        delete f;
    }
    // Three entries of folder 3 give "P3:3". An empty list gives ":0", and entries from different
    // folders give "mixed:" followed by the count.
    heard.add(code, what + ":" + std::to_string(files->size()));
}

void onLinks(int code, void* data) {
    const auto* links = static_cast<std::vector<std::string>*>(data);
    std::string joined;
    for (const std::string& link : *links)
        joined += link + ";";
    heard.add(code, joined);
}

void onLocation(int code, void* data) {
    // A null result on failure is recorded as an empty location.
    heard.add(code, data ? *static_cast<std::string*>(data) : std::string());
}

// Folder i gets i entries with linkcodes P<i>-<j>. folderReply(2) is
// [{"id":1,"linkcode":"P2-0"},{"id":2,"linkcode":"P2-1"}], and folder 0 gets [].
std::string folderReply(int folder) {
    std::string out = "[";
    for (int j = 0; j < folder; ++j)
        out += (j ? "," : "") + std::string(R"({"id":)") + std::to_string(j + 1) +
               R"(,"linkcode":"P)" + std::to_string(folder) + "-" + std::to_string(j) + "\"}";
    return out + "]";
}

} // namespace

class TestApiAsync : public QObject {
    Q_OBJECT
private slots:
    void init();
    void loginGetLogout();
    void manyInFlightReachTheirOwnReaders();
    void failuresReachTheReader_data();
    void failuresReachTheReader();
    void shareLinkRepliesOfEitherShape();
    void cancelEndsAWaitingCallAtOnce_data();
    void cancelEndsAWaitingCallAtOnce();

private:
    DevServiceFixture fixture;
    std::unique_ptr<brisko::client> client;
};

void TestApiAsync::init() {
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    // A fresh client for each test, so sessions do not carry over between tests.
    client = std::make_unique<brisko::client>(brisko::application_key());
    heard.clear();
}

void TestApiAsync::loginGetLogout() {
    const auto before = client->get_session();
    brisko::user_api api(client.get());
    api.loginAsync(devservice::demo::kEmail, devservice::demo::kPassword, &onCode);
    QVERIFY(heard.waitFor(1));
    QCOMPARE(heard.calls[0].first, 0);
    // A successful asynchronous login replaces the client's session.
    QVERIFY(client->get_session() != before);

    api.getAsync(&onAccount);
    QVERIFY(heard.waitFor(2));
    QCOMPARE(heard.calls[1], std::make_pair(0, std::string(devservice::demo::kEmail)));
    // The get also stores the account in the session.
    QCOMPARE(client->get_session()->get_user()->get_email(),
             std::string(devservice::demo::kEmail));

    api.logoutAsync(&onCode);
    QVERIFY(heard.waitFor(3));
    QCOMPARE(heard.calls[2].first, 0);
    api.getAsync(&onAccount); // the session has ended
    QVERIFY(heard.waitFor(4));
    // After the logout the service answers 201, and it reaches the reader as its code.
    QCOMPARE(heard.calls[3].first, 201);
}

void TestApiAsync::manyInFlightReachTheirOwnReaders() {
    brisko::user_api login(client.get());
    QVERIFY(login.login(devservice::demo::kEmail, devservice::demo::kPassword));
    const int folders = 12;
    for (int i = 0; i < folders; ++i) {
        Fault slow = Fault::status(200, folderReply(i));
        // Delays of 20 * (12 - i) ms: folder 0 waits 240 ms and folder 11 waits 20 ms, so the
        // replies come back in reverse order.
        slow.delay = std::chrono::milliseconds(20 * (folders - i)); // finish out of order
        fixture.service().faults().next("/api/fileops/list/f" + std::to_string(i), slow);
    }
    fixture.service().faults().next("/api/session/download",
                                    Fault::status(200, R"({"location":"https://x/dl"})"));

    brisko::file_api files(client.get());
    for (int i = 0; i < folders; ++i)
        files.listAsync(0, "/f" + std::to_string(i), 0, &onFiles);
    brisko::sessionapi session(client.get());
    session.downloadAsync("https://www.localhost/file/A", &onLocation);
    QVERIFY(heard.waitFor(folders + 1));

    std::set<std::string> expected{"0:https://x/dl"};
    for (int i = 0; i < folders; ++i)
        expected.insert(i ? "0:P" + std::to_string(i) + ":" + std::to_string(i) : "0::0");
    std::set<std::string> got;
    for (const auto& call : heard.calls)
        got.insert(std::to_string(call.first) + ":" + call.second);
    // The set ignores arrival order, but a reply handed to the wrong reader would show up as a
    // wrong tag or count.
    QCOMPARE(got, expected);
    // Listing queries carry no limit: one page per asynchronous call.
    QCOMPARE(fixture.service().requests().forPath("/api/fileops/list/f3").front().query(),
             std::string("pageIndex=0&dirOnly=0"));
}

void TestApiAsync::failuresReachTheReader_data() {
    QTest::addColumn<int>("kind"); // 0: cut, 1: HTML 200, 2: 404, 3: code 201
    QTest::addColumn<int>("code");
    // A cut connection gives 600, HTML under 200 gives 99, and the 404 and 201 codes pass through
    // unchanged.
    QTest::newRow("no reply") << 0 << 600;
    QTest::newRow("not json") << 1 << 99;
    QTest::newRow("404") << 2 << 404;
    QTest::newRow("expired") << 3 << 201;
}

void TestApiAsync::failuresReachTheReader() {
    QFETCH(int, kind);
    QFETCH(int, code);
    const Fault faults[] = {Fault::cutBeforeReply(), Fault::status(200, "<html/>", "text/html"),
                            Fault::status(404, "", "text/plain"),
                            Fault::status(200, R"({"code":201,"msg":"x"})")};
    fixture.service().faults().next("/api/fileops/delete", faults[kind]);
    // Both paths get the same fault, so one row tests both readers.
    fixture.service().faults().next("/api/fileops/list/home", faults[kind]);
    brisko::file_api files(client.get());
    files.deleteItemsAsync({"A"}, &onCode);
    QVERIFY(heard.waitFor(1));
    QCOMPARE(heard.calls[0].first, code);
    files.listAsync(0, "", 0, &onFiles);
    QVERIFY(heard.waitFor(2));
    // The listing reader reads no "code": an object where a list belongs is not a list.
    QCOMPARE(heard.calls[1].first, kind == 3 ? 99 : code);
}

void TestApiAsync::shareLinkRepliesOfEitherShape() {
    const std::string path = "/api/share/createsharelink";
    // A list reply with an empty entry. The expected result holds only the links ahead of that
    // entry.
    fixture.service().faults().next(path, Fault::status(200, R"(["https://a","https://b","",)"
                                                             R"("https://c"])"));
    // An object with code 200 counts as success and yields no links.
    fixture.service().faults().next(path, Fault::status(200, R"({"code":200,"msg":"ok"})"));
    fixture.service().faults().next(path, Fault::status(200, R"({"code":201,"msg":"x"})"));
    brisko::file_api files(client.get());
    for (int i = 0; i < 3; ++i) {
        files.createShareLinkAsync({"A"}, {"x@y.z"}, "hi", &onLinks);
        QVERIFY(heard.waitFor(i + 1)); // one at a time, so the answers keep their order
    }
    QCOMPARE(heard.calls[0], std::make_pair(0, std::string("https://a;https://b;")));
    QCOMPARE(heard.calls[1], std::make_pair(0, std::string()));
    QCOMPARE(heard.calls[2].first, 201);
}

void TestApiAsync::cancelEndsAWaitingCallAtOnce_data() {
    addCancelMoments();
}

// The worker's wait for a held reply is woken by the cancel: the call ends as a call
// without a reply, while its reply is still held and long before it would give up by itself
// (a minute without a byte). (How soon it ends is brisko-bench-filmfetch's.)
void TestApiAsync::cancelEndsAWaitingCallAtOnce() {
    QFETCH(int, heldMs);
    const auto allow = qScopeGuard([] { utils::http_util::allow_calls(); });
    const std::string path = "/api/fileops/list/home";
    HeldReply held;
    fixture.service().faults().next(path, held.fault());
    brisko::file_api files(client.get());
    files.listAsync(0, "", 0, &onFiles);
    QTRY_COMPARE(fixture.service().requests().forPath(path).size(), size_t(1));
    // Waits for the row's hold time first, so the cancel lands at different moments of the wait.
    QTest::qWait(heldMs);

    QElapsedTimer clock;
    clock.start();
    utils::http_util::cancel_calls();
    QVERIFY(heard.waitFor(1));
    qInfo("ended %lld ms after the cancel", clock.elapsed());
    // The reply is still held, so the call was ended by the cancel and not by the reply.
    QVERIFY(!held.released());
    // 600, the same code that a connection cut before the reply gives.
    QCOMPARE(heard.calls[0].first, 600);
}

QTEST_GUILESS_MAIN(TestApiAsync)
#include "test_api_async.moc"
