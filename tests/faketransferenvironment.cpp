/*
 * Installs the fake in place of the current transfer environment when it is built, and restores
 * the previous one when it is destroyed. Each override answers from the public fields set by the
 * test, or defers to the base environment.
 */
#include "tests/faketransferenvironment.h"

#include <cerrno>

#include <fcntl.h>

FakeTransferEnvironment::FakeTransferEnvironment() {
    replaced = TransferEnvironment::install(this);
}

FakeTransferEnvironment::~FakeTransferEnvironment() {
    TransferEnvironment::install(replaced);
}

std::string FakeTransferEnvironment::fileSystemName(const std::string& folder) {
    const auto own = fileSystems.find(folder);
    return own != fileSystems.end() ? own->second : fileSystem;
}

bool FakeTransferEnvironment::diskSpace(const QString&, qint64& total, qint64& freeForCaller) {
    if (!spaceAnswers)
        return false;
    // The total is fixed at 2^41 bytes; only the free space is under the test's control.
    total = qint64(1) << 41;
    freeForCaller = freeBytes;
    return true;
}

CURL* FakeTransferEnvironment::createHandle() {
    return handlesFail ? nullptr : TransferEnvironment::createHandle();
}

platform::FileLock FakeTransferEnvironment::lockFile(int fd, const QString& path) {
    ++locksAsked;
    // A set lockError takes precedence over lockNeedsWriting.
    if (lockError != 0)
        return platform::lockAnswer(lockError);
    // O_ACCMODE isolates the access mode, so only a descriptor opened read-only triggers EBADF.
    if (lockNeedsWriting && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY)
        return platform::lockAnswer(EBADF);
    return TransferEnvironment::lockFile(fd, path);
}
