#pragma once
// Who sent a signal, told on standard error by a process of the tests that ends by it: the
// sender's number, user, command line and parent, read from /proc while the sender may still
// be there. A process that signals a number it no longer owns (a child it has reaped, whose
// number another process took since) is named so, wherever its signal lands.
#include <csignal>

namespace testsupport {

// Writes "<who>: signal N (NAME) from process P (uid U): COMMAND LINE; its parent Q: COMMAND
// LINE" to standard error. Async-signal-safe: a handler of the signal may call it.
void tellSender(const char* who, int number, const siginfo_t& info);

} // namespace testsupport
