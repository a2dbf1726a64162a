#include "platform/handoverprotocol.h"

#include <QDataStream>
#include <QLocalSocket>
#include <QVariant>

#include <sys/socket.h>

namespace {

const QByteArray kAck = QByteArrayLiteral("ACK");
const QByteArray kTaken = QByteArrayLiteral("TAKEN");
const QByteArray kOpened = QByteArrayLiteral("OPENED");
constexpr quint32 kTaking = 0x80000000u;
constexpr quint32 kMaxMessageBytes = 1 << 20; // a command line, not a file

int remaining(const QDeadlineTimer& deadline) {
    return int(qMax<qint64>(0, deadline.remainingTime()));
}

// Whether a start's length is marked: a start of this version that waits for the copy's word.
enum class Frame { Marked, Unmarked };
enum class Outcome {
    HandedOver,
    RefusedUnanswered, // the copy hung up before any answer
    Failed
};

// A start's message, and what the copy says to it.
Outcome exchange(QLocalSocket& socket, const QString& message, Frame marking,
                 const QDeadlineTimer& deadline) {
    const auto sent = [&socket, &deadline](const QByteArray& bytes) {
        socket.write(bytes);
        while (socket.bytesToWrite() > 0) {
            if (!socket.waitForBytesWritten(remaining(deadline)))
                return false;
        }
        return true;
    };
    QByteArray answer;
    const auto heard = [&](const QByteArray& word) {
        const int length = answer.size() + word.size();
        while (answer.size() < length) {
            if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(remaining(deadline)) &&
                socket.bytesAvailable() == 0)
                return false;
            answer += socket.read(length - answer.size());
        }
        return answer.endsWith(word);
    };
    const bool marked = marking == Frame::Marked;
    const QByteArray bytes = message.toUtf8();
    QByteArray frame;
    QDataStream(&frame, QIODevice::WriteOnly) << (quint32(bytes.size()) | (marked ? kTaking : 0));
    frame += bytes;
    if (sent(frame) && heard(kAck))
        return !marked || (sent(kTaken) && heard(kOpened)) ? Outcome::HandedOver : Outcome::Failed;
    // Hung up on, not waited out.
    const bool hungUp = socket.state() != QLocalSocket::ConnectedState;
    return answer.isEmpty() && hungUp ? Outcome::RefusedUnanswered : Outcome::Failed;
}

} // namespace

HandOverProtocol::HandOverProtocol(QObject* parent) : QObject(parent) {}

void HandOverProtocol::take(QLocalSocket* socket) {
    // What came with the hang-up is read first: a start's kTaken may be its last word.
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
        readFrom(socket);
        socket->setProperty("done", true);
        socket->deleteLater();
    });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
    readFrom(socket);
}

void HandOverProtocol::readFrom(QLocalSocket* socket) {
    if (socket->property("done").toBool())
        return;
    const QVariant taken = socket->property("taking");
    if (taken.isValid()) {
        // Opened only once its start has the answer.
        if (socket->bytesAvailable() < kTaken.size())
            return;
        socket->setProperty("done", true);
        if (socket->read(kTaken.size()) != kTaken || startGaveUp(socket))
            return;
        socket->write(kOpened);
        socket->flush();
        deliver(taken.toString());
        return;
    }
    if (socket->bytesAvailable() < qint64(sizeof(quint32)))
        return;
    QByteArray header = socket->peek(sizeof(quint32));
    quint32 length = 0;
    QDataStream(header) >> length;
    const bool taking = (length & kTaking) != 0;
    length &= ~kTaking;
    if (length > kMaxMessageBytes) {
        qWarning("Single instance: refused a message of %u bytes", length);
        socket->setProperty("done", true);
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < qint64(sizeof(quint32) + length))
        return; // the rest is on its way
    socket->read(sizeof(quint32));
    const QString message = QString::fromUtf8(socket->read(length));
    socket->write(kAck);
    socket->flush();
    if (taking) {
        socket->setProperty("taking", message);
        readFrom(socket);
        return;
    }
    socket->setProperty("done", true);
    deliver(message);
}

bool HandOverProtocol::startGaveUp(QLocalSocket* socket) {
    if (socket->state() != QLocalSocket::ConnectedState)
        return true;
    // The socket still reads as connected while its hang-up waits behind the bytes read: a
    // start that gave up has closed its end, and the system says so.
    char next = 0;
    const qintptr fd = socket->socketDescriptor();
    return fd < 0 || ::recv(int(fd), &next, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

void HandOverProtocol::deliver(const QString& message) {
    // Delivered from the event loop, not from inside this socket's signal: a receiver
    // that runs a dialog would otherwise return into a socket that its sender's hang-up
    // has freed meanwhile.
    QMetaObject::invokeMethod(
        this, [this, message] { emit messageReceived(message); }, Qt::QueuedConnection);
}

bool HandOverProtocol::send(QLocalSocket& socket, const QString& message, Peer peer,
                            const QDeadlineTimer& deadline) {
    if (peer == Peer::Older)
        return exchange(socket, message, Frame::Unmarked, deadline) == Outcome::HandedOver;
    const QString address = socket.fullServerName();
    const Outcome marked = exchange(socket, message, Frame::Marked, deadline);
    if (marked != Outcome::RefusedUnanswered)
        return marked == Outcome::HandedOver;
    // A copy that hangs up on a marked frame without a word is one of the previous version,
    // which reads the mark as a length past its limit and refuses the call unread: the
    // message goes once more as older versions read it, and such a copy opens it at once.
    // Nothing is opened twice so, by any copy: one hangs up before its answer only with
    // nothing opened (the previous version refuses unread; this one opens only on the
    // start's word, which follows the answer), and only then is the message sent again. A
    // first word of the copy's saying what it reads would have to be waited for, and a
    // copy of this version stopped meanwhile would be taken for an older one, which opens
    // an unmarked message whenever it reads it, also after its start gave up.
    socket.abort();
    socket.connectToServer(address);
    return socket.waitForConnected(remaining(deadline)) &&
           exchange(socket, message, Frame::Unmarked, deadline) == Outcome::HandedOver;
}
