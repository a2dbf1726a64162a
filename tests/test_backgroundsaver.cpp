// The saver of the transfer lists over a fake clock: however many saves the transfers ask
// for, the list is copied at most once a second, every state asked for is copied within
// that second, and the end of the owner takes the latest state at once.
#include "core/backgroundsaver.h"
#include "tests/fakesaveclock.h"

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

using std::chrono::milliseconds;

namespace {

constexpr milliseconds kSpacing = BackgroundSaver::kSpacing;

// The times (ms from the start) at which saves are asked for, in order.
using Requests = std::vector<int>;

Requests burst(int count) {
    return Requests(size_t(count), 0);
}

Requests evenly(int count, int everyMs) {
    Requests times;
    for (int i = 0; i < count; ++i)
        times.push_back(i * everyMs);
    return times;
}

// `batches` of `size` saves, each batch within 40 ms, the batches `apartMs` apart.
Requests batches(int batches, int size, int apartMs) {
    Requests times;
    for (int b = 0; b < batches; ++b)
        for (int i = 0; i < size; ++i)
            times.push_back(b * apartMs + i * 40 / size);
    return times;
}

// A saver whose snapshots note when they were taken and the state they copied, and whose
// writes note the state they wrote.
struct Recorded {
    struct Snapshot {
        milliseconds at;
        int state;
    };
    FakeSaveClock clock;
    int state = 0;
    std::vector<Snapshot> snapshots;
    std::atomic<int> written{-1};
    BackgroundSaver* saver = new BackgroundSaver(
        [this] {
            snapshots.push_back({clock.elapsed(), state});
            return BackgroundSaver::Task([this, copied = state] {
                written = copied;
                return 0;
            });
        },
        nullptr);
    ~Recorded() {
        // The writes note into this object: none may run after it.
        saver->flush(20000);
        delete saver;
    }

    // The state changes and asks for a save, as a transfer's answer does; then the event
    // loop runs.
    void change() {
        ++state;
        saver->save();
        QCoreApplication::processEvents();
    }
    void advanceTo(int ms) {
        clock.advance(milliseconds(ms) - clock.elapsed());
        QCoreApplication::processEvents();
    }
};

} // namespace

class TestBackgroundSaver : public QObject {
    Q_OBJECT
private slots:
    void snapshotsAreSpacedInTime_data();
    void snapshotsAreSpacedInTime();
    void theEndTakesTheLatestState_data();
    void theEndTakesTheLatestState();
};

void TestBackgroundSaver::snapshotsAreSpacedInTime_data() {
    QTest::addColumn<Requests>("requests");
    QTest::addColumn<int>("mostSnapshots");
    // Four for each download: its location, its first bytes, its clean end, its
    // completion; a hundred of them.
    QTest::newRow("400 answers at once") << burst(400) << 2;
    QTest::newRow("400 answers, one each 10 ms") << evenly(400, 10) << 5;
    QTest::newRow("4 batches of 100 answers, a second apart") << batches(4, 100, 1000) << 5;
    QTest::newRow("10 batches of 40 answers, 300 ms apart") << batches(10, 40, 300) << 4;
    // Saves far apart are each copied at once.
    QTest::newRow("5 answers, 3 s apart") << evenly(5, 3000) << 5;
}

void TestBackgroundSaver::snapshotsAreSpacedInTime() {
    QFETCH(Requests, requests);
    QFETCH(int, mostSnapshots);
    Recorded recorded;
    for (const int at : requests) {
        recorded.advanceTo(at);
        recorded.change();
    }
    // A save put off is taken when its time is up, with no request after it.
    recorded.advanceTo(requests.back() + int(kSpacing.count()));
    QCOMPARE(recorded.clock.waiting(), 0);

    const auto& snapshots = recorded.snapshots;
    QVERIFY2(int(snapshots.size()) <= mostSnapshots, qPrintable(QString::number(snapshots.size())));
    for (size_t i = 1; i < snapshots.size(); ++i)
        QVERIFY(snapshots[i].at - snapshots[i - 1].at >= kSpacing);
    // Every state asked for is copied within the spacing (this one or a later one).
    for (size_t i = 0; i < requests.size(); ++i) {
        const int state = int(i) + 1;
        const milliseconds asked(requests[i]);
        const bool copied = std::any_of(snapshots.begin(), snapshots.end(), [&](const auto& s) {
            return s.state >= state && s.at >= asked && s.at <= asked + kSpacing;
        });
        QVERIFY2(copied, qPrintable(QStringLiteral("state %1").arg(state)));
    }
    // A save asked for a spacing or more after the last copy is not held back at all.
    for (const int at : requests) {
        const milliseconds asked(at);
        const bool recent = std::any_of(snapshots.begin(), snapshots.end(), [&](const auto& s) {
            return s.at < asked && s.at > asked - kSpacing;
        });
        const bool atOnce = std::any_of(snapshots.begin(), snapshots.end(),
                                        [&](const auto& s) { return s.at == asked; });
        QVERIFY(recent || atOnce);
    }
    QVERIFY(recorded.saver->flush(20000));
    QCOMPARE(recorded.written.load(), recorded.state);
}

void TestBackgroundSaver::theEndTakesTheLatestState_data() {
    QTest::addColumn<QString>("end");
    QTest::newRow("the owner waits for its saves") << "flush";
    QTest::newRow("the owner goes, handing its list over") << "hand over";
    QTest::newRow("a save now (a power-off comes)") << "save now";
}

void TestBackgroundSaver::theEndTakesTheLatestState() {
    QFETCH(QString, end);
    Recorded recorded;
    recorded.change(); // copied at once
    QVERIFY(recorded.saver->flush(20000));
    QCOMPARE(recorded.written.load(), 1);
    recorded.advanceTo(400);
    recorded.change();
    recorded.change(); // both put off until 1000 ms
    QCOMPARE(recorded.snapshots.size(), size_t(1));

    if (end == "flush") {
        QVERIFY(recorded.saver->flush(20000));
    } else if (end == "hand over") {
        recorded.saver->handOver();
        QVERIFY(recorded.saver->flush(20000)); // waits for the write handed over
    } else {
        recorded.saver->saveNow();
        QVERIFY(recorded.saver->flush(20000));
    }
    // At once, with the latest state, not when the spacing is up.
    QCOMPARE(recorded.snapshots.size(), size_t(2));
    QCOMPARE(recorded.snapshots.back().at, milliseconds(400));
    QCOMPARE(recorded.written.load(), 3);
    // The save put off has nothing left to copy when its time comes.
    recorded.advanceTo(2000);
    QCOMPARE(recorded.snapshots.size(), size_t(2));
    // A later save, a spacing after the end's copy, is copied at once.
    recorded.change();
    QCOMPARE(recorded.snapshots.back().at, milliseconds(2000));
}

QTEST_GUILESS_MAIN(TestBackgroundSaver)
#include "test_backgroundsaver.moc"
