#pragma once
// A process that holds the flock of a file it did not take: the one that took it is gone,
// having left it to a child, as flock(1) killed while its command runs does, or a script
// that takes the lock and leaves a child behind. The child is `sleep`, and it goes with the
// object. Run as another user (`uid`) through setpriv, which needs root; where that is
// missing the object is not valid and says why.
#include "tests/support/childsays.h"
#include "tests/support/processhandle.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

class PassedOnHolder {
public:
    enum class Kind {
        FlockKilled, // flock FILE sh -c '...; exec sleep', then flock killed
        ScriptChild  // sh -c 'exec 9<FILE; flock 9; sleep &': flock(1) ends, so does the script
    };

    PassedOnHolder(const QString& file, Kind kind, uid_t uid = ::geteuid()) {
        QStringList command;
        if (uid != ::geteuid()) {
            const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
            if (::geteuid() != 0 || setpriv.isEmpty()) {
                why_ = QStringLiteral("starting a process as another user needs root and setpriv");
                return;
            }
            command << setpriv << QStringLiteral("--reuid=%1").arg(uid)
                    << QStringLiteral("--regid=%1").arg(uid) << QStringLiteral("--clear-groups");
        }
        const QString flock = QStandardPaths::findExecutable(QStringLiteral("flock"));
        if (flock.isEmpty()) {
            why_ = QStringLiteral("flock (util-linux) is needed");
            return;
        }
        // The child says its number, and holds on with nothing of the test's open.
        if (kind == Kind::FlockKilled)
            command << flock << QStringLiteral("-n") << file << QStringLiteral("sh")
                    << QStringLiteral("-c")
                    << QStringLiteral("echo $$; exec sleep 1000 </dev/null >/dev/null 2>&1");
        else
            command << QStringLiteral("sh") << QStringLiteral("-c")
                    << QStringLiteral("exec 9<\"$0\"; flock -n 9 || exit 1; "
                                      "sleep 1000 </dev/null >/dev/null 2>&1 & echo $!")
                    << file;
        QProcess taker;
        taker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        taker.start(command.first(), command.mid(1));
        if (!waitUntilChild(taker, [&taker] { return taker.canReadLine(); })) {
            why_ = QStringLiteral("the lock of %1 was not taken").arg(file);
            return;
        }
        pid_ = pid_t(taker.readLine().trimmed().toLong());
        // Not our child: held by a descriptor of its own, once it is known to be the one (the
        // shell that is about to become sleep, or sleep).
        child_ = ProcessHandle(pid_, [](pid_t pid) {
            QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
            const QByteArray name = comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : "";
            return name == "sh" || name == "sleep";
        });
        if (kind == Kind::FlockKilled)
            taker.kill(); // setpriv became flock (it execs)
        taker.waitForFinished(kChildStepMs);
        // The child says its number before it has become sleep.
        QFile name(QStringLiteral("/proc/%1/comm").arg(pid_));
        const QDeadlineTimer deadline(kChildStepMs);
        while (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() != "sleep") {
            name.close();
            if (deadline.hasExpired()) {
                why_ = QStringLiteral("the child that holds %1 did not become sleep").arg(file);
                return;
            }
            QThread::msleep(1);
        }
        holding_ = name.isOpen() && child_.held();
        if (!holding_)
            why_ = QStringLiteral("the child that holds %1 is gone").arg(file);
    }
    ~PassedOnHolder() { child_.signal(SIGKILL); }
    PassedOnHolder(const PassedOnHolder&) = delete;
    PassedOnHolder& operator=(const PassedOnHolder&) = delete;

    bool holding() const { return holding_; }
    QString why() const { return why_; }
    // The child that holds the lock.
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = 0;
    ProcessHandle child_;
    bool holding_ = false;
    QString why_;
};
