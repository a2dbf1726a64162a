#pragma once
// A test stand-in for what the transfers ask of the machine; installs itself for its
// lifetime.
#include "transfer/transferenvironment.h"

#include <atomic>
#include <map>

// A volume of the test's choosing: its file-system name, free space (or a failing
// query), optionally no libcurl handles at all, and optionally no file locks.
class FakeTransferEnvironment : public TransferEnvironment {
public:
    FakeTransferEnvironment();
    ~FakeTransferEnvironment() override;

    std::string fileSystemName(const std::string& folder) override;
    bool diskSpace(const QString& folder, qint64& total, qint64& freeForCaller) override;
    CURL* createHandle() override;
    platform::FileLock lockFile(int fd, const QString& path) override;

    // Set before jobs run. Folders listed in fileSystems have their own.
    std::string fileSystem = "ext4";
    std::map<std::string, std::string> fileSystems;
    bool spaceAnswers = true;
    qint64 freeBytes = qint64(1) << 40;
    bool handlesFail = false;
    // Not 0: every lock fails with this errno, as on a file system without locks.
    int lockError = 0;
    // Locks through a descriptor open for reading alone fail with EBADF, as on NFS.
    bool lockNeedsWriting = false;
    std::atomic<int> locksAsked{0};

private:
    TransferEnvironment* replaced = nullptr;
};
