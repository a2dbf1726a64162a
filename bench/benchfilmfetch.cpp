// brisko-bench-filmfetch: how long what the program waits for at logout or quit takes to
// go away while the other side has stalled.
// - The film tab's fetches (the tab goes with the main window): a local server accepts
//   every connection and never answers; the owner holds 1 fetch, then 5 (the feed and four
//   posters), all with their requests sent, and is deleted.
// - A window's service call whose reply the stand-in holds back: cancelled (as the quit and
//   the logout cancel every call) just after its request went out, and a third and two
//   thirds of a second later (libcurl by itself looks at a waiting transfer about once a
//   second), until the call has ended.
// The worst and the median time are printed for each case.
//
// Usage: brisko-bench-filmfetch [--rounds N]   (default 10)
#include "api/fileapi.h"
#include "api/httputil.h"
#include "api/userapi.h"
#include "core/globals.h"
#include "core/ruridudi.h"
#include "core/servicecallrunner.h"
#include "media/rssfilestemp.h"
#include "tests/support/devservicefixture.h"
#include "tests/support/stalledserver.h"
#include "tools/devservice/demoaccount.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Milliseconds the deletion of an owner of `count` stalled fetches took.
double deleteOwner(StalledServer& server, int count) {
    auto* owner = new QObject;
    const int before = server.accepted();
    for (int i = 0; i < count; ++i) {
        auto* fetcher = new RssFilesTemp(owner);
        fetcher->fetch(QStringLiteral("bench%1.jpg").arg(i),
                       QString::fromStdString(server.url("/" + std::to_string(i))));
    }
    while (server.accepted() < before + count)
        QThread::msleep(5);
    QThread::msleep(200); // the requests are out and waiting for an answer
    QElapsedTimer timer;
    timer.start();
    RssFilesTemp::cancelAll(owner); // what the film tab's destructor does first
    delete owner;
    return double(timer.nsecsElapsed()) / 1e6;
}

const char kCreateFolder[] = "/api/fileops/createFolder";

// Milliseconds from the cancel to the end of a service call that had waited `heldMs` for
// its held reply.
double cancelHeldCall(DevServiceFixture& fixture, int heldMs) {
    // Shared with the stand-in, which looks at it until the reply goes.
    const auto released = std::make_shared<std::atomic<bool>>(false);
    fixture.service().faults().next(
        kCreateFolder, devservice::Fault::waitFor([released] { return released->load(); }));
    const size_t before = fixture.service().requests().forPath(kCreateFolder).size();
    QObject window;
    ServiceCallRunner runner(&window);
    runner.call<brisko::file_api>(
        QStringLiteral("held"),
        [](brisko::file_api& api) { return api.createFolder("bench", "/"); },
        [](const ServiceCallResult&) {});
    while (fixture.service().requests().forPath(kCreateFolder).size() <= before)
        QThread::msleep(5);
    QThread::msleep(static_cast<unsigned long>(heldMs));
    QElapsedTimer timer;
    timer.start();
    utils::http_util::cancel_calls();
    const bool ended =
        ServiceCallRunner::waitForAllCalls(30000) && utils::http_util::wait_for_calls(30000);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    *released = true;
    utils::http_util::allow_calls();
    QCoreApplication::processEvents(); // the call's result, to nobody
    return ended ? ms : -1;
}

void printTimes(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%s %.1f ms at worst, %.1f ms median (%zu rounds)\n", what, times.back(),
                times[times.size() / 2], times.size());
}

// The service calls' part; false when the stand-in or its login fails.
bool serviceCalls(int rounds) {
    DevServiceFixture fixture;
    if (!fixture.start() || !brisko::user_api(&apiClient)
                                 .login(devservice::demo::kEmail, devservice::demo::kPassword)) {
        std::fprintf(stderr, "the stand-in did not start, or its login failed\n");
        return false;
    }
    currentUser =
        new RuriDudi("1", devservice::demo::kEmail, "", devservice::demo::kPassword, 0, 1800.0);
    bool ok = true;
    for (const int heldMs : {0, 350, 700}) {
        std::vector<double> times;
        for (int round = 0; round < rounds && ok; ++round) {
            times.push_back(cancelHeldCall(fixture, heldMs));
            ok = times.back() >= 0;
        }
        if (!ok) {
            std::fprintf(stderr, "a cancelled call did not end within 30 s\n");
            break;
        }
        const QByteArray what =
            QStringLiteral("service call cancelled after %1 ms of waiting: its end took")
                .arg(heldMs)
                .toUtf8();
        printTimes(what.constData(), times);
    }
    delete currentUser;
    currentUser = nullptr;
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int rounds = 10;
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--rounds"));
    if (at > 0 && at + 1 < args.size())
        rounds = std::max(1, args.at(at + 1).toInt());
    QTemporaryDir temp;
    qputenv("TMPDIR", temp.path().toLocal8Bit());

    StalledServer server;
    if (!server.port()) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1\n");
        return 1;
    }
    for (const int count : {1, 5}) {
        std::vector<double> times;
        for (int round = 0; round < rounds; ++round)
            times.push_back(deleteOwner(server, count));
        const QByteArray what = QStringLiteral("%1 stalled fetch%2: deletion took")
                                    .arg(count)
                                    .arg(count == 1 ? "" : "es")
                                    .toUtf8();
        printTimes(what.constData(), times);
    }
    return serviceCalls(rounds) ? 0 : 1;
}
