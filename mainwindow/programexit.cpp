#include "mainwindow/programexit.h"

#include "api/httputil.h"
#include "core/actionthread.h"
#include "core/backgroundsaver.h"
#include "core/opensslthreads.h"
#include "core/servicecallrunner.h"
#include "core/userprompt.h"
#include "mainwindow/settingssavereport.h"
#include "platform/endsignals.h"
#include "platform/ownthreads.h"
#include "platform/settingsstore.h"
#include "platform/standardstreams.h"
#include "platform/systemactions.h"
#include "platform/userfolders.h"
#include "transfer/historyfile.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWidget>

#include <curl/curl.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace programexit {

namespace {

std::function<void(int)>& handler() {
    static std::function<void(int)> installed;
    return installed;
}

std::function<void()>& instanceRelease() {
    static std::function<void()> installed;
    return installed;
}

std::function<void()>& instanceStopListening() {
    static std::function<void()> installed;
    return installed;
}

int remaining(const QDeadlineTimer& deadline) {
    return int(qMax<qint64>(0, deadline.remainingTime()));
}

void letGoOfInstance() {
    if (instanceRelease())
        instanceRelease()();
}

void hideWindows() {
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
}

// Set once the end leaves through exit() itself, which the guard below lets pass.
std::atomic<bool> endsThroughExit{false};

// The lists that closed tabs handed to their writers. Nobody asked for these writes at
// this moment, so a failure is only logged.
void waitForTransferLists() {
    if (!historyfile::waitForWrites(BackgroundSaver::kClosingWaitMs))
        qWarning("the transfer lists are still being written; the program ends without them");
}

} // namespace

void restart() {
    hideWindows();
    stopListening();
    // The new copy reads what was just saved, so it goes to disk first. The user saved what
    // a restart applies (a language, a proxy): a failure is said; the restart goes on.
    QString error;
    if (!SettingsStore().sync(&error))
        settingssavereport::showFailure(nullptr, error);
    // The new copy reads the transfer lists too, at its first login.
    waitForTransferLists();
    letGoOfInstance();
    const QString program = platform::programFilePath();
    if (!platform::systemActions().startDetached(program, {})) {
        UserPrompt::current()->critical(
            nullptr, QCoreApplication::translate("QApplication", "Lỗi!"),
            QCoreApplication::translate("QApplication",
                                        "Không khởi động lại được chương trình. Bạn hãy tự "
                                        "mở lại chương trình."),
            QMessageBox::Ok, QMessageBox::NoButton);
    }
    quit(0);
}

void setInstanceStopListening(std::function<void()> stop) {
    instanceStopListening() = std::move(stop);
}

void stopListening() {
    if (instanceStopListening())
        instanceStopListening()();
}

void setInstanceRelease(std::function<void()> release) {
    instanceRelease() = std::move(release);
}

void quit(int status) {
    if (handler()) {
        handler()(status);
        return;
    }
    end(status);
}

void setHandler(std::function<void(int)> replacement) {
    handler() = std::move(replacement);
}

namespace {

// The end; `insideExit`: inside an exit() that something else called, which must not be
// called again, and after which the statics may not be destroyed either.
[[noreturn]] void finish(int status, bool insideExit) {
    // Inside another's exit() the display may be gone, and the first request that finds
    // it so exits again, in the middle of this end: no window is touched then.
    if (!insideExit)
        hideWindows();
    // A copy started from now on would hand its command line to this one, which no longer
    // reads it: it finds nobody listening, and waits for the lock.
    stopListening();
    // No result is delivered from here on: the event loop is not entered again. The calls
    // wind down while the disk is waited for.
    utils::http_util::cancel_calls();
    QString error;
    if (!SettingsStore().sync(&error))
        qWarning("the settings could not be written: %s", qUtf8Printable(error));
    waitForTransferLists();
    // Only once what a new copy reads is on disk: one started earlier would read the old
    // settings and lists, and its next save would replace the last ones.
    letGoOfInstance();
    const QDeadlineTimer deadline(kCallsWaitMs);
    const bool callsEnded = ServiceCallRunner::waitForAllCalls(remaining(deadline)) &&
                            ActionThread::waitForAllJobs(remaining(deadline)) &&
                            utils::http_util::wait_for_calls(remaining(deadline));
    // The writers whose lists were waited for above leave their threads now; the update
    // check was cancelled with the calls. A look at a disk that stopped answering is not
    // waited for: the kernel may never let it go.
    const platform::ThreadsLeft threads = platform::waitForOwnThreadsAtTheEnd(remaining(deadline));
    platform::flushStandardStreams();
    // An end a signal asked for ends by that signal, as if it had not been caught: whoever
    // started the program sees why it ended (a shell loop stops on Ctrl+C).
    const int signalNumber = EndSignals::arrived();
    if (!callsEnded || threads != platform::ThreadsLeft::None || insideExit) {
        // A call is still inside libcurl, or a thread of ours still runs or may come back
        // from the kernel: neither libcurl nor the objects they use (the client, OpenSSL's
        // own state at exit, every static that exit() destroys) may be torn down under
        // them. Inside another's exit(), the statics would go next, with the application
        // object and the windows alive.
        if (threads == platform::ThreadsLeft::Running)
            qWarning("a thread of the program still runs; the program ends without its "
                     "clean-up");
        if (signalNumber)
            EndSignals::endBy(signalNumber);
        std::_Exit(status);
    }
    curl_global_cleanup();
    opensslThreadCleanup();
    if (signalNumber)
        EndSignals::endBy(signalNumber);
    endsThroughExit.store(true);
    std::exit(status);
}

// Sees the exit() of the thread that made it, before any static is destroyed.
struct ForeignExitGuard {
    std::function<void()> stopTransfers;
    ~ForeignExitGuard() {
        if (!stopTransfers || endsThroughExit.load())
            return;
        std::fputs("the program is being ended from outside (its display went away?); its "
                   "transfers stop and its lists and settings are written first\n",
                   stderr);
        stopTransfers();
        finish(kForeignExitStatus, true);
    }
};

} // namespace

void end(int status) {
    finish(status, false);
}

void endOnForeignExit(std::function<void()> stopTransfers) {
    static thread_local ForeignExitGuard guard;
    guard.stopTransfers = std::move(stopTransfers);
}

} // namespace programexit
