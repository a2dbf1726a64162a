#pragma once
// What test_singleinstance starts besides itself: copies of a start as main() makes it
// (--copy), which stop between the steps of taking and letting go of the lock while others
// start, and a holder of another user's (--hold); and where they are started from.
#include "platform/singleinstance.h"
#include "tests/support/childenvironment.h"
#include "tests/support/childsays.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/types.h>
#include <unistd.h>

#include <utility>
#include <vector>

using Step = SingleInstance::Step;

constexpr char kCopyArgument[] = "--copy";
constexpr char kHoldArgument[] = "--hold";

inline const std::pair<Step, const char*> kSteps[] = {
    {Step::InTheWay, "InTheWay"},      {Step::Guarded, "Guarded"},
    {Step::Replaced, "Replaced"},      {Step::Opened, "Opened"},
    {Step::Unnamed, "Unnamed"},        {Step::Locked, "Locked"},
    {Step::Listening, "Listening"},    {Step::ServerClosed, "ServerClosed"},
    {Step::LockDropped, "LockDropped"}};

inline const char* nameOf(Step step) {
    for (const auto& known : kSteps) {
        if (known.first == step)
            return known.second;
    }
    return "?";
}

// The two programs that run inside the test program's own file.
namespace copy {
// Arguments: --copy ID STEP MESSAGE (see singleinstancecopies.cpp).
int run(int argc, char** argv);
} // namespace copy
namespace holder {
// Arguments: --hold LOCK SOCKET UID.
int run(char** argv);
} // namespace holder

// A copy started by the test, and what it said.
class Copy {
public:
    explicit Copy(QByteArray name) : name_(std::move(name)) {}
    ~Copy() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    // `environment` adds to or replaces the test's own.
    bool start(const QString& id, const QString& stopAt,
               const QMap<QString, QString>& environment = {}) {
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        for (auto it = environment.cbegin(); it != environment.cend(); ++it) {
            // Options of the sanitizer trees are added to theirs.
            const QString before = variables.value(it.key());
            const bool options = it.key().endsWith(QLatin1String("_OPTIONS")) && !before.isEmpty();
            variables.insert(it.key(),
                             options ? before + QLatin1Char(':') + it.value() : it.value());
        }
        process_.setProcessEnvironment(childEnvironment(variables));
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QCoreApplication::applicationFilePath(),
                       {QString::fromLatin1(kCopyArgument), id,
                        stopAt.isEmpty() ? QStringLiteral("-") : stopAt, QString::fromUtf8(name_)});
        return process_.waitForStarted(10000);
    }
    // Waits until the copy has said `line` `times` times; false when it ended before.
    bool waitFor(const QByteArray& line, int times = 1) {
        return waitUntilChild(process_, [&] {
            read();
            return lines_.count(line) >= times;
        });
    }
    // Waits until the copy runs, or has ended; one told to end, until it has.
    bool settle() {
        if (ending_)
            return finish();
        return waitFor("running") || process_.state() == QProcess::NotRunning;
    }
    bool finish() {
        const bool finished = process_.waitForFinished(kChildStepMs);
        read();
        return finished;
    }
    void write(const QByteArray& line) {
        ending_ = ending_ || line == "end";
        process_.write(line + '\n');
    }
    void kill() {
        process_.kill();
        process_.waitForFinished(10000);
    }

    bool said(const QByteArray& line) const { return lines_.contains(line); }
    bool alive() const { return process_.state() != QProcess::NotRunning; }
    // Holds the lock now; only known while it is stopped or idle.
    bool holdsLock() const {
        return alive() &&
               lines_.lastIndexOf("step Locked") > lines_.lastIndexOf("step LockDropped");
    }
    bool runs() const { return alive() && said("running") && !said("ended"); }
    const QByteArray& name() const { return name_; }
    QByteArray transcript() const { return name_ + ": " + lines_.join(" | "); }

private:
    void read() {
        while (process_.canReadLine())
            lines_ << process_.readLine().trimmed();
    }

    QByteArray name_;
    QProcess process_;
    QList<QByteArray> lines_;
    bool ending_ = false;
};

inline QByteArray transcripts(const std::vector<Copy*>& copies) {
    QByteArray all;
    for (const Copy* copy : copies)
        all += "\n" + copy->transcript();
    return all;
}

// Copy B, started with `environment` while copy A runs, hands its message over to A, which
// then ends. A failure is the caller's to see (QTest::currentTestFailed).
inline void handsOverThenEnds(Copy& a, Copy& b, const QString& id,
                              const QMap<QString, QString>& environment) {
    QVERIFY(b.start(id, QString(), environment));
    QVERIFY2(b.finish() && b.said("handed over"), transcripts({&a, &b}).constData());
    QVERIFY2(a.waitFor("message B"), a.transcript().constData());
    a.write("end");
    QVERIFY2(a.finish() && a.said("ended"), a.transcript().constData());
}

inline int holders(const std::vector<Copy*>& copies) {
    int holding = 0;
    for (const Copy* copy : copies)
        holding += copy->holdsLock() ? 1 : 0;
    return holding;
}

// A holder (see holder::run) started as root; it ends with the object.
class ForeignHolder {
public:
    ForeignHolder(const QString& lock, const QString& socket, uid_t uid) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QCoreApplication::applicationFilePath(),
                       {QString::fromLatin1(kHoldArgument), lock, socket, QString::number(uid)});
        holding_ = waitUntilChild(process_, [&] { return process_.canReadLine(); }) &&
                   process_.readLine().trimmed() == "holding";
    }
    ~ForeignHolder() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000))
            process_.kill();
        process_.waitForFinished(10000);
    }
    ForeignHolder(const ForeignHolder&) = delete;
    ForeignHolder& operator=(const ForeignHolder&) = delete;
    bool holding() const { return holding_; }

private:
    QProcess process_;
    bool holding_ = false;
};

// A home whose file system has no locks, and both places of the user's lock folder,
// under one temporary folder: what a copy of the test is started with.
struct NoLocksHome {
    QTemporaryDir place;
    QString runtimeRoot() const { return place.filePath(QStringLiteral("run")); }
    QString runtime() const { return runtimeRoot() + QStringLiteral("/%1").arg(::geteuid()); }
    QString temporaryRoot() const { return place.filePath(QStringLiteral("tmp")); }
    QString temporaryPlace() const {
        return temporaryRoot() + QStringLiteral("/briskotool-%1").arg(::geteuid());
    }
    bool make() {
        for (const char* folder :
             {"home/data", "home/config", "run", "tmp", "session-A", "session-B"}) {
            if (!QDir().mkpath(place.filePath(QString::fromLatin1(folder))))
                return false;
        }
        return place.isValid();
    }
    bool makeRuntime() const {
        return QDir().mkpath(runtime()) &&
               QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner);
    }
    // The environment of a copy in the session `session` ("A", "B"): its own TMPDIR.
    QMap<QString, QString> environment(const QString& session) const {
        const QString home = place.filePath(QStringLiteral("home"));
        return {{"XDG_DATA_HOME", home + QStringLiteral("/data")},
                {"XDG_CONFIG_HOME", home + QStringLiteral("/config")},
                {"TMPDIR", place.filePath(QStringLiteral("session-") + session)},
                {"LD_PRELOAD", QStringLiteral(NOLOCKS_PATH)},
                {"BRISKO_TEST_NO_LOCKS_UNDER", home},
                {"ASAN_OPTIONS", "verify_asan_link_order=0"},
                {"BRISKO_TEST_RUNTIME_ROOT", runtimeRoot()},
                {"BRISKO_TEST_TEMPORARY_ROOT", temporaryRoot()}};
    }
};
