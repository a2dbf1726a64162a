/*
 * Gives the program its system-level actions: powering off, starting detached programs, running a
 * program and collecting its result, and opening a URL. systemActions returns an object set with
 * setSystemActions if one is set, or else a static real one. Every entry point, openUrl included,
 * goes through it, so a substitute installed there takes over all of them.
 */
#include "platform/systemactions.h"

#include "platform/processstart.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

#include <atomic>

namespace {

// Read and written atomically, so one thread may swap the actions while another asks for them.
std::atomic<platform::SystemActions*> g_override{nullptr};

bool powerOffThroughLogind() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    QDBusInterface manager(QStringLiteral("org.freedesktop.login1"),
                           QStringLiteral("/org/freedesktop/login1"),
                           QStringLiteral("org.freedesktop.login1.Manager"), bus);
    if (!manager.isValid())
        return false;
    // Not interactive: the request usually comes when nobody is at the machine.
    const QDBusMessage reply = manager.call(QStringLiteral("PowerOff"), false);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        qWarning("logind refused to power off: %s", qPrintable(reply.errorMessage()));
        return false;
    }
    return true;
}

} // namespace

namespace platform {

SystemActions::~SystemActions() = default;

bool RealSystemActions::requestPowerOff() {
    // When logind is unreachable or refuses, systemctl is tried, with up to 30 seconds allowed.
    if (powerOffThroughLogind())
        return true;
    const ProcessResult result =
        runAndWait(QStringLiteral("systemctl"), {QStringLiteral("poweroff")}, 30000);
    // A timeout, a crash or a nonzero status all count as failure.
    return result.finished && result.exitCode == 0;
}

bool RealSystemActions::startDetached(const QString& program, const QStringList& arguments,
                                      const QString& workingFolder) {
    // A started program never shares our streams (a companion's standard output is a
    // browser's message channel) nor any other descriptor of ours.
    return startDetachedProgram(program, arguments, workingFolder);
}

ProcessResult RealSystemActions::runAndWait(const QString& program, const QStringList& arguments,
                                            int timeoutMs, const QString& workingFolder) {
    ProcessResult result;
    ChildProcess process;
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    // Opened read-only, so nothing is ever written to the child's input.
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted())
        return result;
    result.started = true;
    // A negative timeout waits with no limit. On timeout the child is killed and given 5 seconds,
    // and finished stays false.
    if (!process.waitForFinished(timeoutMs < 0 ? -1 : timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
    } else {
        result.finished = process.exitStatus() == QProcess::NormalExit;
        result.exitCode = process.exitCode();
    }
    // Whatever the child wrote before it ended or was killed is still collected.
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    return result;
}

SystemActions& systemActions() {
    static RealSystemActions real;
    SystemActions* actions = g_override.load();
    return actions ? *actions : real;
}

void setSystemActions(SystemActions* actions) {
    // The object is not owned here, and passing nullptr brings back the real actions.
    g_override.store(actions);
}

bool openUrl(const QString& url) {
    return systemActions().startDetached(QStringLiteral("xdg-open"), {url});
}

} // namespace platform
