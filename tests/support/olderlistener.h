#pragma once
// The running copy of an older version, as its listener was: it reads a 32-bit length
// (big-endian) and that many bytes of UTF-8, answers "ACK" and opens the message at once.
// A length past 1 MiB it refuses, closing the call without a word: it knows no mark, so a
// marked length is such a length to it. The versions that listened only in the session's
// temporary folder and the one before the mark read alike. It listens on a thread of its
// own, so a test may wait for a process meanwhile, until the object goes.
#include <QByteArray>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/un.h>
#include <unistd.h>

class OlderListener {
public:
    // Listens on the socket at `path`, through its folder's descriptor where the path is
    // longer than an address holds (as the version before the mark did).
    explicit OlderListener(const QString& path) {
        QString address = path;
        const QFileInfo socket(path);
        if (size_t(QFile::encodeName(path).size()) >= sizeof(sockaddr_un::sun_path)) {
            folder_ = ::open(QFile::encodeName(socket.absolutePath()).constData(),
                             O_PATH | O_DIRECTORY | O_CLOEXEC);
            address = QStringLiteral("/proc/self/fd/%1/%2").arg(folder_).arg(socket.fileName());
        }
        std::promise<bool> listening;
        std::future<bool> listens = listening.get_future();
        // A QThread, which the socket's notifiers need, though no event loop runs there.
        thread_.reset(QThread::create([this, address, &listening] { run(address, listening); }));
        thread_->start();
        listening_ = listens.get();
    }
    ~OlderListener() {
        stop_ = true;
        thread_->wait();
        if (folder_ >= 0)
            ::close(folder_);
    }
    OlderListener(const OlderListener&) = delete;
    OlderListener& operator=(const OlderListener&) = delete;

    bool listening() const { return listening_; }
    // The messages it opened, in their order, and how many calls it refused.
    QStringList opened() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return opened_;
    }
    int refused() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return refused_;
    }
    // Waits until it has opened `count` messages; false when `ms` passed first.
    bool waitForOpened(int count, int ms = 60000) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(ms),
                                 [&] { return opened_.size() >= count; });
    }

private:
    void run(const QString& address, std::promise<bool>& listening) {
        QLocalServer server;
        QLocalServer::removeServer(address);
        if (!server.listen(address)) {
            listening.set_value(false);
            return;
        }
        listening.set_value(true);
        // Its calls stay open until their starts hang up, as the copy kept them.
        std::vector<std::unique_ptr<QLocalSocket>> calls;
        while (!stop_) {
            if (!server.waitForNewConnection(50))
                continue;
            std::unique_ptr<QLocalSocket> call(server.nextPendingConnection());
            call->setParent(nullptr);
            answer(*call);
            calls.push_back(std::move(call));
        }
    }

    void answer(QLocalSocket& call) {
        const QDeadlineTimer hang(60000); // only a start that never writes waits this out
        const auto waitFor = [&](qint64 bytes) {
            while (call.bytesAvailable() < bytes) {
                if (!call.waitForReadyRead(int(hang.remainingTime())))
                    return false;
            }
            return true;
        };
        if (!waitFor(4))
            return;
        quint32 length = 0;
        QDataStream(call.peek(4)) >> length;
        if (length > (1u << 20)) {
            call.abort();
            std::lock_guard<std::mutex> lock(mutex_);
            ++refused_;
            return;
        }
        if (!waitFor(4 + qint64(length)))
            return;
        call.read(4);
        const QString message = QString::fromUtf8(call.read(length));
        call.write("ACK");
        call.waitForBytesWritten(int(hang.remainingTime()));
        std::lock_guard<std::mutex> lock(mutex_);
        opened_ << message;
        changed_.notify_all();
    }

    int folder_ = -1;
    std::unique_ptr<QThread> thread_;
    std::atomic<bool> stop_{false};
    bool listening_ = false;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    QStringList opened_;
    int refused_ = 0;
};
