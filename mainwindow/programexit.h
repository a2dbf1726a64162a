#pragma once
// Ending the whole program from inside the GUI (quitting the login, quitting the main
// window) or once main's event loop has returned. Tests install a handler instead of
// quit(), so that they survive the quit and can check it.
#include <functional>

namespace programexit {

// Ends the program with `status` through end(), or calls the installed handler.
void quit(int status);

// Starts a new copy of the program (the program file, no arguments) and ends this one
// like quit(0). The caller has stopped the transfers first. Every window is hidden and the
// single instance stops listening first, as in end(), so that nothing frozen stays on
// screen while the disk is waited for. The new copy reads what this one leaves, so the
// settings and the transfer lists handed over are written first; then this copy lets go
// of its single-instance lock, so that the new copy becomes the running one instead of
// handing over to this one. A copy that could not be started is reported to the user,
// and this one ends all the same (its transfers are already stopped).
void restart();

// What stops the single-instance listening, and what lets go of its lock (set by main;
// nothing when unset).
void setInstanceStopListening(std::function<void()> stopListening);
// Stops the single-instance listening, as the first step of an end: a copy started from
// then on does not hand its command line to this one, which would not act on it, but
// waits for the lock and runs with it.
void stopListening();
void setInstanceRelease(std::function<void()> release);

// Replaces what quit() does (an empty function restores the real exit).
void setHandler(std::function<void(int)> handler);

// The end of the process. Every window is hidden and the single instance stops listening
// first, so that nothing frozen stays on screen and a copy started now does not hand its
// command line to this one, which no longer reads it. The service calls on their way are
// cancelled; the settings are written and the transfer lists that closed tabs handed over
// are waited for (the closing wait of BackgroundSaver at most). Only then is the
// single-instance lock let go: a copy started meanwhile waits for it, and reads what this
// one wrote last instead of writing over it. Then the cancelled calls are waited for, and
// the program's own threads (platform::startOwnThread), about a second at most for both;
// not those in calls the kernel may hold for good (platform::KernelMayHold), which the
// process's end leaves where they stand.
// libcurl and the TLS locking are cleaned up, and the statics destroyed, only when no call
// and no thread of ours is left, and otherwise the process ends without running any
// clean-up that one could trip over. After SIGTERM, SIGINT or SIGHUP (EndSignals)
// it ends by that signal instead of with `status`.
[[noreturn]] void end(int status);

// From now on, an exit() called on this thread by anything but end() (the toolkit calls
// exit(1) when its display goes away: the X server ended, a forwarded display dropped;
// the session library does when its session manager goes away) is turned into the
// program's end: `stopTransfers` stops the transfers and hands their lists over, and then
// the end above runs, without the event loop (one more turn of it would exit again) and
// without the display, and leaves by _Exit with kForeignExitStatus, or by the signal that
// had asked for the end. It runs before any static is destroyed: the objects of the exiting
// thread go first (a thread_local of this one sees the exit), and so nothing of ours runs
// after the statics. Called once, on the GUI thread, when the windows exist.
void endOnForeignExit(std::function<void()> stopTransfers);

// The status of an end that something else started with exit(): what that exit() gives
// everywhere (the toolkit's, the session library's).
constexpr int kForeignExitStatus = 1;

// How long end() waits for the cancelled calls and the program's own threads.
constexpr int kCallsWaitMs = 1000;

} // namespace programexit
