#pragma once
// What the transfers ask of the machine besides their own files' bytes: the file system
// and free space of a volume (a download's target, a history file's folder), libcurl
// handles, the move of a file to another volume, the lock of a download's file, and the
// file systems mounted. One replaceable instance, so tests can fake a FAT32 or full disk, a
// handle that can't be made, a slow move, a file system without locks, or a share.
#include "platform/filelock.h"

#include <curl/curl.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <string>

class TransferEnvironment {
public:
    virtual ~TransferEnvironment();

    // The volume's file-system name ("FAT32", "NTFS", "ext4"...; "unknown" on failure).
    virtual std::string fileSystemName(const std::string& folder);
    // Total and free bytes of the volume; false (outputs untouched) on failure.
    virtual bool diskSpace(const QString& folder, qint64& total, qint64& freeForCaller);
    // A new handle made the program's way (CA, proxy, protocols); null on failure.
    virtual CURL* createHandle();
    // Whether the file `from` and the folder `toFolder` lie on one file system, where a
    // rename moves the file at once.
    virtual bool sameFileSystem(const QString& from, const QString& toFolder);
    // Copies the file `from` over the file `to` (the caller's placeholder, which keeps the
    // name taken) on another file system: `to` is replaced whole, synced to the disk, or
    // stays as it was and false comes back (a full disk, a file-size limit). Blocks for
    // the copy.
    virtual bool copyAcross(const QString& from, const QString& to);
    // Takes the exclusive lock of the open file `fd` (at `path`) without waiting
    // (platform::lockExclusive).
    virtual platform::FileLock lockFile(int fd, const QString& path);
    // The file systems mounted, as /proc/self/mountinfo lists them (platform::mountTable).
    virtual QByteArray mountTable();

    // The instance in use: the installed one, else the real machine.
    static TransferEnvironment& current();
    // Installs a replacement (not owned; null restores the real one) and returns the
    // one replaced. Install before jobs run.
    static TransferEnvironment* install(TransferEnvironment* environment);
};
