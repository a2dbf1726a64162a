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
    const auto left = [&deadline] { return int(qMax<qint64>(0, deadline.remainingTime())); };
    const bool older = peer == Peer::Older;
    const auto sent = [&socket, &left](const QByteArray& bytes) {
        socket.write(bytes);
        while (socket.bytesToWrite() > 0) {
            if (!socket.waitForBytesWritten(left()))
                return false;
        }
        return true;
    };
    const QByteArray bytes = message.toUtf8();
    QByteArray frame;
    QDataStream(&frame, QIODevice::WriteOnly) << (quint32(bytes.size()) | (older ? 0 : kTaking));
    frame += bytes;
    if (!sent(frame))
        return false;
    QByteArray answer;
    const auto heard = [&](const QByteArray& word) {
        const int length = answer.size() + word.size();
        while (answer.size() < length) {
            if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(left()) &&
                socket.bytesAvailable() == 0)
                return false;
            answer += socket.read(length - answer.size());
        }
        return answer.endsWith(word);
    };
    if (!heard(kAck))
        return false;
    return older || (sent(kTaken) && heard(kOpened));
}
