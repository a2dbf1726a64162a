// The hand-over as the two ends speak it over a local socket: a start of this version and
// the running copy, and each of them with an older version at the other end (a start that
// neither marks nor waits, a copy that knows no mark).
#include "platform/handoverprotocol.h"
#include "tests/support/olderlistener.h"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <sys/un.h>
#include <thread>

namespace {

constexpr int kHangMs = 60000; // only against hangs

// The running copy of this version: a server whose calls the protocol takes, on this
// thread.
class RunningCopy {
public:
    explicit RunningCopy(const QString& address)
        : opened_(&protocol_, &HandOverProtocol::messageReceived) {
        QObject::connect(&server_, &QLocalServer::newConnection, [this] {
            while (QLocalSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QObject::destroyed, [this] { ++ended_; });
                protocol_.take(socket);
            }
        });
        listening_ = server_.listen(address);
    }
    bool listening() const { return listening_; }
    // Calls it is done with: what one of them opens is emitted before it goes.
    int ended() const { return ended_; }
    QStringList opened() const {
        QStringList all;
        for (const QList<QVariant>& message : opened_)
            all << message.at(0).toString();
        return all;
    }

private:
    QLocalServer server_;
    HandOverProtocol protocol_;
    QSignalSpy opened_;
    bool listening_ = false;
    int ended_ = 0;
};

// A start on a thread of its own, which blocks while this one's event loop lets the copy
// answer; `speak` is what it does once connected.
class Start {
public:
    Start(const QString& address, std::function<void(QLocalSocket&)> speak)
        : thread_([this, address, speak] {
              QLocalSocket socket;
              socket.connectToServer(address);
              if (socket.waitForConnected(kHangMs))
                  speak(socket);
              done_ = true;
          }) {}
    ~Start() { join(); }
    // Waits, turning this thread's events, until the start is done.
    bool finish() {
        const bool finished = QTest::qWaitFor([this] { return done_.load(); }, kHangMs);
        join();
        return finished;
    }

private:
    void join() {
        if (thread_.joinable())
            thread_.join();
    }
    std::atomic<bool> done_{false};
    std::thread thread_;
};

QByteArray frame(quint32 length, const QByteArray& bytes) {
    QByteArray framed;
    QDataStream(&framed, QIODevice::WriteOnly) << length;
    return framed + bytes;
}

// Reads until `count` bytes came or the other end hung up.
QByteArray readUpTo(QLocalSocket& socket, int count) {
    QByteArray read;
    while (read.size() < count && (socket.bytesAvailable() > 0 || socket.waitForReadyRead(kHangMs)))
        read += socket.read(count - read.size());
    return read;
}

} // namespace

Q_DECLARE_METATYPE(HandOverProtocol::Peer)

class TestHandOverProtocol : public QObject {
    Q_OBJECT
private slots:
    void init();
    void aStartHandsItsMessageOverOnce_data();
    void aStartHandsItsMessageOverOnce();
    void anOlderStartsMessageIsOpenedAtOnce();
    void anOlderCopyIsHandedTheMessageOnce_data();
    void anOlderCopyIsHandedTheMessageOnce();
    void whatIsNotHandedOverIsNeverOpened_data();
    void whatIsNotHandedOverIsNeverOpened();
    void aCopyThatHangsUpBeforeItsWordTakesNothing();

private:
    QTemporaryDir place_;
    int folder_ = -1; // never closed: the sockets may be reached through it to the end
    QString address_;
};

void TestHandOverProtocol::init() {
    static int round = 0;
    const QString name = QStringLiteral("copy-%1.socket").arg(++round);
    address_ = place_.filePath(name);
    // A folder deeper than a socket's address holds is reached through its descriptor.
    if (size_t(QFile::encodeName(address_).size()) < sizeof(sockaddr_un::sun_path))
        return;
    if (folder_ < 0)
        folder_ =
            ::open(QFile::encodeName(place_.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    address_ = QStringLiteral("/proc/self/fd/%1/%2").arg(folder_).arg(name);
}

void TestHandOverProtocol::aStartHandsItsMessageOverOnce_data() {
    QTest::addColumn<QString>("message");
    QTest::newRow("links") << "-d|https://www.localhost/file/A|L2";
    QTest::newRow("Vietnamese paths") << QString::fromUtf8("/home/u/Phim Việt.mkv|/home/u/ảnh");
    QTest::newRow("nothing") << QString();
    // As long as a message may be.
    QTest::newRow("1 MiB") << QString(1 << 20, QLatin1Char('x'));
}

void TestHandOverProtocol::aStartHandsItsMessageOverOnce() {
    QFETCH(QString, message);
    RunningCopy copy(address_);
    QVERIFY(copy.listening());
    std::atomic<bool> sent{false};
    Start start(address_, [&](QLocalSocket& socket) {
        sent = HandOverProtocol::send(socket, message, HandOverProtocol::Peer::Current,
                                      QDeadlineTimer(kHangMs));
    });
    QVERIFY(start.finish());
    QVERIFY(sent);
    QTRY_COMPARE_WITH_TIMEOUT(copy.opened(), QStringList{message}, kHangMs);
}

// A start of an older version sends the length unmarked and waits for the answer only: its
// message is opened at once, without a word more.
void TestHandOverProtocol::anOlderStartsMessageIsOpenedAtOnce() {
    RunningCopy copy(address_);
    QVERIFY(copy.listening());
    QByteArray answer;
    std::atomic<bool> opened{false};
    Start start(address_, [&](QLocalSocket& socket) {
        socket.write(frame(5, "-d|L1"));
        answer = readUpTo(socket, 3);
        // Still connected, saying nothing more, while the copy opens it.
        while (!opened)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // A failed check ends the test here: the start is let go first.
    const auto letGo = qScopeGuard([&opened] { opened = true; });
    QTRY_VERIFY_WITH_TIMEOUT(!copy.opened().isEmpty(), kHangMs);
    opened = true;
    QVERIFY(start.finish());
    QCOMPARE(answer, QByteArray("ACK"));
    QCOMPARE(copy.opened(), QStringList{QStringLiteral("-d|L1")});
}

void TestHandOverProtocol::anOlderCopyIsHandedTheMessageOnce_data() {
    QTest::addColumn<HandOverProtocol::Peer>("peer"); // what the start takes it for
    QTest::addColumn<int>("refused");                 // calls it hangs up on unanswered
    // One of the versions that listened in the session's temporary folder alone: it gets the
    // length unmarked, which it reads.
    QTest::newRow("a version that listens in the temporary folder")
        << HandOverProtocol::Peer::Older << 0;
    // The version before the mark listens where this one does, and hangs up unanswered on a
    // marked length, which it reads as one past its limit: the start says it once more as
    // that version reads it.
    QTest::newRow("the version before the mark") << HandOverProtocol::Peer::Current << 1;
}

// A running copy of an older version, which opens a message as soon as it has read it and
// answers nothing more than its ACK, is handed the start's message, once.
void TestHandOverProtocol::anOlderCopyIsHandedTheMessageOnce() {
    QFETCH(HandOverProtocol::Peer, peer);
    QFETCH(int, refused);
    OlderListener older(address_);
    QVERIFY(older.listening());
    QLocalSocket socket;
    socket.connectToServer(address_);
    QVERIFY(socket.waitForConnected(kHangMs));
    QVERIFY(HandOverProtocol::send(socket, QStringLiteral("-d|L1"), peer, QDeadlineTimer(kHangMs)));
    QVERIFY(older.waitForOpened(1));
    QCOMPARE(older.opened(), QStringList{QStringLiteral("-d|L1")});
    QCOMPARE(older.refused(), refused);
}

void TestHandOverProtocol::whatIsNotHandedOverIsNeverOpened_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QByteArray>("answer"); // what the start hears
    // It hung up having the answer, before its word: it gave up, and told the user so.
    QTest::newRow("the start gives up after the answer") << "gives up" << QByteArray("ACK");
    // Or said something else than its word.
    QTest::newRow("another word than TAKEN") << "other word" << QByteArray("ACK");
    // A command line, not a file: refused unread, without an answer.
    QTest::newRow("longer than 1 MiB") << "too long" << QByteArray();
    // Cut in the middle of its message.
    QTest::newRow("the start hangs up within its frame") << "cut" << QByteArray();
}

// A message whose start does not have the copy's word, as this version speaks, is never
// opened: the start tells the user that nothing was handed over, and the user starts again.
void TestHandOverProtocol::whatIsNotHandedOverIsNeverOpened() {
    QFETCH(QString, start);
    QFETCH(QByteArray, answer);
    RunningCopy copy(address_);
    QVERIFY(copy.listening());
    QByteArray heard;
    bool hungUp = false;
    Start starting(address_, [&](QLocalSocket& socket) {
        const QByteArray message = "-d|L1";
        if (start == "too long") {
            socket.write(frame((1u << 20) + 1, QByteArray()));
        } else if (start == "cut") {
            socket.write(frame(0x80000000u | 100, message));
            socket.waitForBytesWritten(kHangMs);
            socket.disconnectFromServer();
            return;
        } else {
            socket.write(frame(0x80000000u | quint32(message.size()), message));
        }
        heard = readUpTo(socket, 3);
        hungUp = socket.state() != QLocalSocket::ConnectedState;
        if (start == "other word") {
            socket.write("TAKEX");
            socket.waitForBytesWritten(kHangMs);
        }
        socket.disconnectFromServer();
    });
    QVERIFY(starting.finish());
    QCOMPARE(heard, answer);
    QCOMPARE(hungUp, start == "too long");
    QTRY_COMPARE_WITH_TIMEOUT(copy.ended(), 1, kHangMs);
    QCOMPARE(copy.opened(), QStringList());
}

// A copy whose end began after its answer, before the start's word came, hangs up without
// its own word: the start has not handed its message over.
void TestHandOverProtocol::aCopyThatHangsUpBeforeItsWordTakesNothing() {
    QByteArray heard;
    std::promise<bool> listening;
    std::unique_ptr<QThread> copy(QThread::create([&] {
        QLocalServer ending;
        listening.set_value(ending.listen(address_));
        if (!ending.waitForNewConnection(kHangMs))
            return;
        QLocalSocket* call = ending.nextPendingConnection();
        heard = readUpTo(*call, 4 + 5);
        call->write("ACK");
        call->waitForBytesWritten(kHangMs);
        heard += readUpTo(*call, 5);
        call->abort();
    }));
    copy->start();
    // A failed check ends the test here: the copy is waited for first.
    const auto joined = qScopeGuard([&copy] { copy->wait(); });
    QVERIFY(listening.get_future().get());
    QLocalSocket socket;
    socket.connectToServer(address_);
    QVERIFY(socket.waitForConnected(kHangMs));
    const bool sent = HandOverProtocol::send(
        socket, QStringLiteral("-d|L1"), HandOverProtocol::Peer::Current, QDeadlineTimer(kHangMs));
    copy->wait();
    QVERIFY(!sent);
    QCOMPARE(heard, frame(0x80000000u | 5, "-d|L1") + "TAKEN");
}

QTEST_GUILESS_MAIN(TestHandOverProtocol)
#include "test_handoverprotocol.moc"
