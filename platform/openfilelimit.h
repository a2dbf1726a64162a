#pragma once
// The open-file limit of the process. A queue of transfers holds a connection and a file
// for each transfer, and a few descriptors more for each thread; the program takes all the
// files its user may have, as programs that hold many connections do. What it starts gets
// the limit it was started with: a program built around select() breaks with a higher one.

namespace platform {

// Raises the soft limit of open files to the hard one. Once, early in main, before any
// thread starts.
void raiseOpenFileLimit();

// In a child between fork and exec (async-signal-safe): the soft limit goes back to what
// the program was started with, when raiseOpenFileLimit raised it.
void restoreOpenFileLimit();

} // namespace platform
