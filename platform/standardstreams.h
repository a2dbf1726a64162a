#pragma once
// The program's own standard output and error, flushed where the process ends without
// exit()'s clean-up. Only these two: fflush(nullptr) takes the lock of every stream of
// the process, and a transfer stuck in a write to a disk that stopped answering (a
// network share, a USB stick) holds its own for as long as the disk is silent.
namespace platform {

void flushStandardStreams();

} // namespace platform
