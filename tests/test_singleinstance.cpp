#include "platform/singleinstance.h"
#include "tests/support/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QSysInfo>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void secondCopyHandsItsMessageOver();
    void noRunningCopyMeansNoHandOver();
    void staleLockDoesNotBlock();
    void releasedInstanceLetsTheNextCopyRun();
    void unwritableLockIsNoRunningCopy();
    void abandonedLockIsTakenOver_data();
    void abandonedLockIsTakenOver();
    void copiesStartingTogetherMakeOneRunningCopy();
};

namespace {

QString lockPathOf(const SingleInstance& instance) {
    QString path = instance.socketPath();
    return path.replace(".socket", ".lock");
}

} // namespace

void TestSingleInstance::secondCopyHandsItsMessageOver() {
    SingleInstance first("handover");
    QVERIFY(!first.isRunning());
    QSignalSpy received(&first, &SingleInstance::messageReceived);

    std::atomic<int> sent{-1};
    std::atomic<bool> wasRunning{false};
    // The later copy blocks while it waits for the answer, so it runs on its own thread
    // while this one's event loop lets the first copy answer.
    std::thread later([&] {
        SingleInstance second("handover");
        wasRunning = second.isRunning();
        sent = second.sendMessage(QString::fromUtf8("-d|https://www.localhost/file/Ă B|L2"), 5000);
    });
    QTRY_COMPARE(received.count(), 1);
    later.join();
    QVERIFY(wasRunning);
    QCOMPARE(sent.load(), 1);
    QCOMPARE(received.at(0).at(0).toString(),
             QString::fromUtf8("-d|https://www.localhost/file/Ă B|L2"));
}

void TestSingleInstance::noRunningCopyMeansNoHandOver() {
    SingleInstance only("alone");
    QVERIFY(!only.isRunning());
    QVERIFY(!only.sendMessage("x", 500)); // the running copy itself sends nothing
}

void TestSingleInstance::staleLockDoesNotBlock() {
    QString lockPath;
    {
        SingleInstance probe("stale");
        lockPath = probe.socketPath();
        lockPath.replace(".socket", ".lock");
    }
    // A lock left behind by a copy that crashed: its process no longer exists.
    QFile lock(lockPath);
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write("999999\nbriskotool\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    SingleInstance next("stale");
    QVERIFY(!next.isRunning());
}

void TestSingleInstance::releasedInstanceLetsTheNextCopyRun() {
    const QString id = QStringLiteral("restart");
    SingleInstance running(id);
    QVERIFY(!running.isRunning());
    QVERIFY(SingleInstance(id).isRunning());
    running.release();
    SingleInstance next(id);
    QVERIFY(!next.isRunning());
}

// A lock file that cannot be written (here the disk takes no byte more) means no other
// copy: this one neither runs nor hands over, and says so; nothing is left behind.
void TestSingleInstance::unwritableLockIsNoRunningCopy() {
    struct Seen {
        bool running, failed, sent;
    };
    const Seen seen = withFileSizeLimit(0, [] {
        SingleInstance full("full");
        return Seen{full.isRunning(), full.lockFailed(), full.sendMessage("x", 500)};
    });
    QVERIFY(!seen.running);
    QVERIFY(seen.failed);
    QVERIFY(!seen.sent);
    SingleInstance later("full");
    QVERIFY(!later.isRunning());
    QVERIFY(!later.lockFailed());
    // A live copy's lock is no failure.
    SingleInstance second("full");
    QVERIFY(second.isRunning());
    QVERIFY(!second.lockFailed());
}

void TestSingleInstance::abandonedLockIsTakenOver_data() {
    QTest::addColumn<QString>("left");
    QTest::addColumn<bool>("running");
    // A copy killed between making its lock and writing it, or whose lock never reached
    // the disk before a crash.
    QTest::newRow("empty") << "empty" << false;
    QTest::newRow("only the start of a number") << "cut" << false;
    QTest::newRow("a dead copy's") << "dead" << false;
    QTest::newRow("unreadable") << "unreadable" << false;
    QTest::newRow("a folder in its place") << "folder" << false;
    // Nothing holds the file, but a copy answers on the socket: it is the running one.
    QTest::newRow("empty, beside a copy that listens") << "listening" << true;
}

// A lock that nothing alive holds, and with nobody listening, is taken over: this copy
// runs, and the next one hands over to it.
void TestSingleInstance::abandonedLockIsTakenOver() {
    QFETCH(QString, left);
    QFETCH(bool, running);
    const QString id = "abandoned-" + left;
    std::unique_ptr<SingleInstance> listening;
    QString path;
    {
        SingleInstance probe(id);
        path = lockPathOf(probe);
        if (left == "listening") {
            probe.release();
            listening = std::make_unique<SingleInstance>(id);
            QVERIFY(!listening->isRunning());
            QVERIFY(QFile::remove(path)); // its flock stays on the file that is gone
        }
    }
    if (left == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else {
        QFile lock(path);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        if (left == "cut")
            lock.write("9");
        else if (left == "dead")
            lock.write("999999\nbriskotool\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();
        if (left == "unreadable")
            QVERIFY(lock.setPermissions(QFileDevice::WriteOwner));
    }

    SingleInstance next(id);
    QCOMPARE(next.isRunning(), running);
    QVERIFY(!next.lockFailed());
    if (running)
        return;
    QLockFile taken(path);
    qint64 pid = 0;
    QString host, program;
    QVERIFY(taken.getLockInfo(&pid, &host, &program));
    QCOMPARE(pid, QCoreApplication::applicationPid());
    QSignalSpy received(&next, &SingleInstance::messageReceived);
    std::atomic<bool> sent{false};
    std::thread later([&] {
        SingleInstance after(id);
        sent = after.isRunning() && after.sendMessage("-d|L1", 5000);
    });
    QTRY_COMPARE(received.count(), 1);
    later.join();
    QVERIFY(sent);
}

// Copies started at the same moment: one runs, the others find it, none takes the lock
// from under another or ends up with none.
void TestSingleInstance::copiesStartingTogetherMakeOneRunningCopy() {
    constexpr int kCopies = 4;
    for (int round = 0; round < 25; ++round) {
        std::atomic<int> ready{0};
        std::atomic<int> first{0};
        std::atomic<int> later{0};
        std::atomic<int> looked{0};
        std::vector<std::thread> copies;
        for (int i = 0; i < kCopies; ++i) {
            copies.emplace_back([&] {
                ++ready;
                while (ready.load() < kCopies)
                    std::this_thread::yield();
                SingleInstance copy("together");
                if (copy.isRunning())
                    ++later;
                else if (!copy.lockFailed())
                    ++first;
                // Each holds its own until all have looked.
                ++looked;
                while (looked.load() < kCopies)
                    std::this_thread::yield();
            });
        }
        for (std::thread& copy : copies)
            copy.join();
        QCOMPARE(first.load(), 1);
        QCOMPARE(later.load(), kCopies - 1);
    }
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
