#include "tests/twoaddressfront.h"

#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

// Buffers on the front's sockets: room for a whole TLS record, which the stand-in needs
// before it can read a byte of it, and little more, so that what the stand-in does not
// take soon waits in the client's send queue, not here.
constexpr int kBuffer = 32 * 1024;

void setBuffer(int fd, int option) {
    setsockopt(fd, SOL_SOCKET, option, &kBuffer, sizeof kBuffer);
}

sockaddr_storage loopback(int family, std::uint16_t port, socklen_t& length) {
    sockaddr_storage address{};
    if (family == AF_INET6) {
        auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
        v6.sin6_family = AF_INET6;
        v6.sin6_addr = in6addr_loopback;
        v6.sin6_port = htons(port);
        length = sizeof v6;
    } else {
        auto& v4 = reinterpret_cast<sockaddr_in&>(address);
        v4.sin_family = AF_INET;
        v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        v4.sin_port = htons(port);
        length = sizeof v4;
    }
    return address;
}

// A listener with room for one waiting connection (listen(0)); -1 on failure.
int listenOn(int family, std::uint16_t port) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    if (family == AF_INET6)
        setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    setBuffer(fd, SO_RCVBUF); // the connections taken inherit it
    socklen_t length = 0;
    const sockaddr_storage address = loopback(family, port, length);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        ::listen(fd, 0) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::uint16_t localPort(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    return address.ss_family == AF_INET6
               ? ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port)
               : ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

// Copies until either side ends, then passes the end on.
void copy(int from, int to) {
    char buffer[16 * 1024];
    for (;;) {
        const long got = ::recv(from, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        long sent = 0;
        while (sent < got) {
            const long n = ::send(to, buffer + sent, std::size_t(got - sent), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            sent += n;
        }
        if (sent < got)
            break;
    }
    ::shutdown(to, SHUT_WR);
}

} // namespace

struct TwoAddressFront::Pipe {
    int client = -1;
    int service = -1;
    std::thread up;
    std::thread down;
};

TwoAddressFront::TwoAddressFront(std::uint16_t servicePort) : servicePort_(servicePort) {}

TwoAddressFront::~TwoAddressFront() {
    stopping_ = true;
    if (v4_ >= 0)
        ::shutdown(v4_, SHUT_RDWR); // wakes the accept
    if (acceptor_.joinable())
        acceptor_.join();
    for (const auto& pipe : pipes_) {
        ::shutdown(pipe->client, SHUT_RDWR);
        ::shutdown(pipe->service, SHUT_RDWR);
    }
    for (const auto& pipe : pipes_) {
        pipe->up.join();
        pipe->down.join();
        ::close(pipe->client);
        ::close(pipe->service);
    }
    for (const int fd : fillers_)
        ::close(fd);
    for (const int fd : {v4_, v6_}) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool TwoAddressFront::start(QString* error) {
    // The port the IPv4 listener gets must be free on ::1 too; another try when not.
    for (int attempt = 0; attempt < 20 && v6_ < 0; ++attempt) {
        if (v4_ >= 0)
            ::close(v4_);
        v4_ = listenOn(AF_INET, 0);
        port_ = v4_ >= 0 ? localPort(v4_) : 0;
        v6_ = port_ ? listenOn(AF_INET6, port_) : -1;
    }
    if (v4_ < 0 || v6_ < 0) {
        *error = QStringLiteral("no port free on both 127.0.0.1 and ::1: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // ::1 lets no one in: its one place is taken for good.
    const int filler = fill(AF_INET6);
    if (filler < 0) {
        *error = QStringLiteral("cannot connect to ::1");
        return false;
    }
    fillers_.push_back(filler);
    acceptor_ = std::thread(&TwoAddressFront::acceptLoop, this);
    return true;
}

// A connection that takes the listener's one place; -1 on failure.
int TwoAddressFront::fill(int family) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    socklen_t length = 0;
    const sockaddr_storage address = loopback(family, port_, length);
    ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length);
    pollfd connecting{fd, POLLOUT, 0};
    int failure = 0;
    socklen_t size = sizeof failure;
    if (::poll(&connecting, 1, 5000) != 1 ||
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &size) != 0 || failure != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void TwoAddressFront::acceptLoop() {
    const int first = ::accept4(v4_, nullptr, nullptr, SOCK_CLOEXEC);
    if (first < 0)
        return;
    // The next connection comes only after this one's answer, which cannot pass before
    // the listener's place is taken.
    const int filler = fill(AF_INET);
    fillers_.push_back(filler);
    pass(first);
    while (!stopping_ && !secondSocketTrying())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    sawSecond_ = true;
    const std::uint16_t fillerPort = filler >= 0 ? localPort(filler) : 0;
    while (!stopping_) {
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        const int fd = ::accept4(v4_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (ntohs(reinterpret_cast<const sockaddr_in&>(peer).sin_port) == fillerPort) {
            ::close(fd);
            continue;
        }
        pass(fd);
    }
}

// A socket of this machine in SYN_SENT towards the front's port on ::1.
bool TwoAddressFront::secondSocketTrying() const {
    QFile table("/proc/net/tcp6");
    if (!table.open(QIODevice::ReadOnly))
        return false;
    const QByteArray remote = ":" + QByteArray::number(port_, 16).toUpper().rightJustified(4, '0');
    table.readLine(); // the column names
    while (!table.atEnd()) {
        // sl local_address rem_address st ...
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
        if (fields.size() > 3 && fields[2].endsWith(remote) && fields[3] == "02")
            return true;
    }
    return false;
}

void TwoAddressFront::pass(int client) {
    auto pipe = std::make_unique<Pipe>();
    pipe->client = client;
    pipe->service = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    setBuffer(pipe->service, SO_SNDBUF);
    socklen_t length = 0;
    const sockaddr_storage address = loopback(AF_INET, servicePort_, length);
    ::connect(pipe->service, reinterpret_cast<const sockaddr*>(&address), length);
    pipe->up = std::thread(copy, pipe->client, pipe->service);
    pipe->down = std::thread(copy, pipe->service, pipe->client);
    std::lock_guard<std::mutex> lock(mutex_);
    pipes_.push_back(std::move(pipe));
}

void TwoAddressFront::halfClose() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!pipes_.empty())
        ::shutdown(pipes_.back()->client, SHUT_WR);
}
