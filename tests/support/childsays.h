#pragma once
// Waiting for what a program a test started says: a copy of the program saying "ready" once
// it listens, a child saying which step it reached.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QtGlobal>

#include <functional>

// How long a started program may take to reach a step it must reach: a sanitized build on a
// loaded machine needs tens of seconds to start. Only a program that never gets there waits
// this out, so it is far beyond what a start takes.
constexpr int kChildStepMs = 120000;

// Waits until `seen` (which reads what it needs of the child's output) holds; false when the
// child ended before, or `ms` passed.
inline bool waitUntilChild(QProcess& child, const std::function<bool()>& seen,
                           int ms = kChildStepMs) {
    const QDeadlineTimer deadline(ms);
    for (;;) {
        // Looked at before reading: what a child that ended said is all there by then.
        const bool running = child.state() != QProcess::NotRunning;
        if (seen())
            return true;
        if (!running || deadline.hasExpired())
            return false;
        child.waitForReadyRead(int(qMin<qint64>(1000, deadline.remainingTime())));
    }
}

// Reads the child's `channel` into `said` until it holds `text`; false when the child ended
// before, or `ms` passed. Waits on that channel from then on.
inline bool waitUntilSaid(QProcess& child, QByteArray& said, const QByteArray& text,
                          QProcess::ProcessChannel channel = QProcess::StandardOutput,
                          int ms = kChildStepMs) {
    child.setReadChannel(channel);
    return waitUntilChild(
        child,
        [&] {
            said += child.readAll();
            return said.contains(text);
        },
        ms);
}
