#pragma once
// The start-up message that a later start hands to the running copy, as the two speak it
// over a local socket, both sides of it: the start's (send) and the running copy's (take).
//
// A message is a 32-bit length (big-endian) and that many bytes of UTF-8; the answer is
// "ACK". A start of this version marks the length (its top bit) and, once it has the
// answer, says "TAKEN"; the running copy then says "OPENED" and opens the message, and only
// that word hands it over. A copy that took the message but answered too late for its
// start (stopped, or hung for a while) so never opens what that start gave up on, and the
// user may start again; and one whose end began before the "TAKEN" came (its sockets go
// with its servers) opens nothing, so that its start, which finds it ending, waits and runs
// with its own message. Older versions neither mark nor wait: their messages are opened at
// once, and they are sent none marked. The one before the mark listens where this one does,
// and hangs up unanswered on a marked length (to it a length past its limit): a start sends
// it the message once more unmarked.
#include <QDeadlineTimer>
#include <QObject>
#include <QString>

class QLocalSocket;

class HandOverProtocol : public QObject {
    Q_OBJECT
public:
    explicit HandOverProtocol(QObject* parent = nullptr);

    // The running copy's side: reads the message of the start that called on `socket` (one
    // a server of this copy took, and which goes once its start hangs up) and answers it;
    // messageReceived follows once the message is handed over.
    void take(QLocalSocket* socket);

    // What the copy at the other end of a start's call reads.
    enum class Peer {
        Current, // a copy that listens in the folders whose files copies share
        Older    // an older version's, which listens only in the session's temporary folder
    };
    // A start's side: hands `message` over `socket`, connected to the running copy `peer`,
    // and waits for the copy's word until `deadline`. True once the copy has it; the socket
    // may be connected anew on the way.
    static bool send(QLocalSocket& socket, const QString& message, Peer peer,
                     const QDeadlineTimer& deadline);

signals:
    // A message handed over, on the thread of this object, from its event loop.
    void messageReceived(const QString& message);

private:
    void readFrom(QLocalSocket* socket);
    // The start that sent a message has hung up (it gave up waiting for the answer).
    static bool startGaveUp(QLocalSocket* socket);
    void deliver(const QString& message);
};
