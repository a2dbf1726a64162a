#pragma once
// A btrfs file system on a loop file, mounted for the life of the object, with a
// subvolume in it: the default home of several desktop distributions, where stat() names
// another device than the kernel's lock table does. Mounting needs root, a loop device and
// mkfs.btrfs (btrfs-progs, which scripts/install-deps installs); where any is missing the
// object is not valid and says why, for the test to skip with.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <unistd.h>

class BtrfsMount {
public:
    // The image and the mount go into a new folder in `base`.
    explicit BtrfsMount(const QString& base = QDir::tempPath())
        : place_(base + QStringLiteral("/btrfs-XXXXXX")) {
        if (::geteuid() != 0) {
            why_ = QStringLiteral("mounting a btrfs file system needs root");
            return;
        }
        for (const char* tool : {"mkfs.btrfs", "btrfs", "mount", "umount"}) {
            if (found(QString::fromLatin1(tool)).isEmpty()) {
                why_ = QStringLiteral("%1 is not installed (scripts/install-deps installs it)")
                           .arg(QString::fromLatin1(tool));
                return;
            }
        }
        if (!place_.isValid()) {
            why_ = QStringLiteral("no temporary folder for the file system");
            return;
        }
        const QString image = place_.filePath(QStringLiteral("btrfs.img"));
        const QString top = place_.filePath(QStringLiteral("top"));
        QFile file(image);
        // Sparse: the smallest btrfs that takes the default profile, no byte written.
        if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(300) << 20)) {
            why_ = QStringLiteral("no room for the file system's image");
            return;
        }
        file.close();
        QDir().mkpath(top);
        if (!run(QStringLiteral("mkfs.btrfs"), {QStringLiteral("-q"), image}) ||
            !run(QStringLiteral("mount"),
                 {QStringLiteral("-o"), QStringLiteral("loop"), image, top}))
            return;
        mounted_ = top;
        if (!run(QStringLiteral("btrfs"), {QStringLiteral("subvolume"), QStringLiteral("create"),
                                           top + QStringLiteral("/sub")}))
            return;
        subvolume_ = top + QStringLiteral("/sub");
    }
    ~BtrfsMount() {
        if (!mounted_.isEmpty())
            run(QStringLiteral("umount"), {QStringLiteral("-l"), mounted_});
    }
    BtrfsMount(const BtrfsMount&) = delete;
    BtrfsMount& operator=(const BtrfsMount&) = delete;

    bool isValid() const { return !subvolume_.isEmpty(); }
    QString why() const { return why_; }
    // A subvolume of the mounted file system, whose device stat() names apart from it.
    QString subvolume() const { return subvolume_; }
    // The folder that holds the image and the mount.
    QString place() const { return place_.path(); }

private:
    // Where the tool is: on the search path, or where the system keeps its own.
    static QString found(const QString& tool) {
        const QString onPath = QStandardPaths::findExecutable(tool);
        return onPath.isEmpty() ? QStandardPaths::findExecutable(
                                      tool, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                                : onPath;
    }

    bool run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(found(program), arguments);
        if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
            process.exitCode() == 0)
            return true;
        why_ = QStringLiteral("%1 %2 failed (no loop device?): %3")
                   .arg(program, arguments.join(QLatin1Char(' ')),
                        QString::fromLocal8Bit(process.readAll()).trimmed());
        return false;
    }

    QTemporaryDir place_;
    QString mounted_;
    QString subvolume_;
    QString why_;
};
