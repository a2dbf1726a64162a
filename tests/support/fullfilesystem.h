#pragma once
// A small file system (tmpfs) whose every inode is taken: no folder or file can be made on
// it any more (ENOSPC), though bytes are left. Folders named relative to it are made on it
// first, so that a file written there finds its folder and no room. Mounting needs root;
// where it cannot be mounted the object is not valid and says why. Unmounted with the
// object.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <unistd.h>

class FullFileSystem {
public:
    explicit FullFileSystem(const QStringList& foldersFirst = {}) {
        if (::geteuid() != 0) {
            why_ = QStringLiteral("mounting a file system needs root");
            return;
        }
        path_ = place_.filePath(QStringLiteral("disk"));
        if (!place_.isValid() || !QDir().mkpath(path_) ||
            !run({QStringLiteral("mount"), QStringLiteral("-t"), QStringLiteral("tmpfs"),
                  QStringLiteral("-o"), QStringLiteral("size=1m,nr_inodes=64"),
                  QStringLiteral("tmpfs"), path_})) {
            why_ = QStringLiteral("no tmpfs could be mounted here");
            return;
        }
        mounted_ = true;
        for (const QString& folder : foldersFirst) {
            if (!QDir(path_).mkpath(folder)) {
                why_ = QStringLiteral("the folders to make first could not be made");
                return;
            }
        }
        // Every inode taken.
        for (int i = 0; i < 1000; ++i) {
            QFile file(path_ + QStringLiteral("/fill-%1").arg(i));
            if (!file.open(QIODevice::WriteOnly)) {
                full_ = true;
                return;
            }
        }
        why_ = QStringLiteral("the file system still takes files after a thousand");
    }
    ~FullFileSystem() {
        if (mounted_)
            run({QStringLiteral("umount"), QStringLiteral("-l"), path_});
    }
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;

    // Mounted (else skip, for why()), and full (else fail).
    bool mounted() const { return mounted_; }
    bool isValid() const { return full_; }
    QString why() const { return why_; }
    // Where it is mounted.
    QString path() const { return path_; }

private:
    static bool run(const QStringList& command) {
        QProcess process;
        process.start(command.first(), command.mid(1));
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    QTemporaryDir place_;
    QString path_;
    QString why_;
    bool mounted_ = false;
    bool full_ = false;
};
