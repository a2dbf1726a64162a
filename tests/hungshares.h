#pragma once
// Network shares that stop answering. Each share is a folder that the table of mounts lists
// as a file system of its own; from hang() on, every lock taken of a file under a share
// stays inside the call until letGo(), as an open on a share that stopped answering stays
// in the kernel. What else the transfers ask goes to the environment installed before.
// Installs itself for its lifetime, and goes only once every call let go has left it.
#include "transfer/transferenvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <condition_variable>
#include <mutex>

class HungShares : public TransferEnvironment {
public:
    explicit HungShares(const QStringList& folders) : replaced(install(this)) {
        for (const QString& folder : folders) {
            // By the path as written and by its real path: the watcher reads both.
            const QString clean = QDir::cleanPath(folder);
            shares << clean;
            const QString real = QFileInfo(clean).canonicalFilePath();
            if (!real.isEmpty() && real != clean)
                shares << real;
        }
    }
    ~HungShares() override {
        install(replaced);
        std::unique_lock<std::mutex> lock(mutex);
        hanging = false;
        changed.notify_all();
        changed.wait(lock, [this] { return inside == 0; });
    }

    platform::FileLock lockFile(int fd, const QString& path) override {
        std::unique_lock<std::mutex> lock(mutex);
        ++inside;
        if (hanging && onShare(path)) {
            ++hung;
            hungShares.insert(shareOf(path));
            changed.notify_all();
            changed.wait(lock, [this] { return !hanging; });
        }
        lock.unlock();
        const platform::FileLock answer = TransferEnvironment::lockFile(fd, path);
        lock.lock();
        --inside;
        changed.notify_all();
        return answer;
    }
    bool diskSpace(const QString& folder, qint64& total, qint64& freeForCaller) override {
        return (replaced ? *replaced : real()).diskSpace(folder, total, freeForCaller);
    }
    QByteArray mountTable() override {
        QByteArray table = (replaced ? *replaced : real()).mountTable();
        int id = 90000;
        for (const QString& share : shares) {
            const QByteArray number = QByteArray::number(++id);
            table += number + " 1 0:" + number + " / " + escaped(share) +
                     " rw,relatime - fuse.share share rw\n";
        }
        return table;
    }

    void hang() {
        std::lock_guard<std::mutex> lock(mutex);
        hanging = true;
    }
    void letGo() {
        std::lock_guard<std::mutex> lock(mutex);
        hanging = false;
        changed.notify_all();
    }
    // The looks that hung so far, the shares they hung in, and whether they still hang.
    int looksHung() {
        std::lock_guard<std::mutex> lock(mutex);
        return hung;
    }
    int sharesHung() {
        std::lock_guard<std::mutex> lock(mutex);
        return hungShares.size();
    }
    bool stillHangs() {
        std::lock_guard<std::mutex> lock(mutex);
        return hanging;
    }

private:
    static TransferEnvironment& real() {
        static TransferEnvironment machine;
        return machine;
    }
    // As the kernel writes a mount point: spaces, tabs, newlines and backslashes in octal.
    static QByteArray escaped(const QString& path) {
        QByteArray out;
        for (const char c : QFile::encodeName(path)) {
            if (c == ' ' || c == '\t' || c == '\n' || c == '\\')
                out += '\\' + QByteArray::number(int(c), 8).rightJustified(3, '0');
            else
                out += c;
        }
        return out;
    }
    QString shareOf(const QString& path) const {
        for (const QString& share : shares) {
            if (path.startsWith(share + QLatin1Char('/')))
                return share;
        }
        return QString();
    }
    bool onShare(const QString& path) const { return !shareOf(path).isEmpty(); }

    TransferEnvironment* replaced;
    QStringList shares;
    std::mutex mutex;
    std::condition_variable changed;
    bool hanging = false;
    int inside = 0;
    int hung = 0;
    QSet<QString> hungShares;
};
