#pragma once
// A process of another user (or of this one) that holds the flock of a file and nothing
// else: flock(1) run as that user (setpriv), no socket, no copy of the program. It holds
// from the moment it said so until the object goes. Starting a process as another user
// needs root and setpriv; where either is missing the object is not valid and says why.
#include "tests/support/childsays.h"

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <sys/types.h>
#include <unistd.h>

class PlainHolder {
public:
    PlainHolder(const QString& file, uid_t uid) {
        const bool another = uid != ::geteuid();
        if (another && ::geteuid() != 0) {
            why_ = QStringLiteral("starting a process as another user needs root");
            return;
        }
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        const QString flock = QStandardPaths::findExecutable(QStringLiteral("flock"));
        if ((another && setpriv.isEmpty()) || flock.isEmpty()) {
            why_ = QStringLiteral("setpriv and flock (util-linux) are needed");
            return;
        }
        QStringList command;
        if (another)
            command << setpriv << QStringLiteral("--reuid=%1").arg(uid)
                    << QStringLiteral("--regid=%1").arg(uid) << QStringLiteral("--clear-groups");
        command << flock << QStringLiteral("-n") << file << QStringLiteral("sh")
                << QStringLiteral("-c") << QStringLiteral("echo holding; exec cat");
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(command.first(), command.mid(1));
        if (waitUntilChild(process_, [this] { return process_.canReadLine(); }) &&
            process_.readLine().trimmed() == "holding")
            pid_ = pid_t(process_.processId());
        else
            why_ = QStringLiteral("flock did not take %1").arg(file);
    }
    ~PlainHolder() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000))
            process_.kill();
        process_.waitForFinished(10000);
    }
    PlainHolder(const PlainHolder&) = delete;
    PlainHolder& operator=(const PlainHolder&) = delete;

    bool holding() const { return pid_ > 0; }
    QString why() const { return why_; }
    // The holder: setpriv became flock (it execs), which holds the lock and waits for its
    // command.
    pid_t pid() const { return pid_; }

private:
    QProcess process_;
    pid_t pid_ = 0;
    QString why_;
};
