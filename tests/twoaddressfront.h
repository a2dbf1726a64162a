#pragma once
// A front of the stand-in for the name "localhost", listening at one port on 127.0.0.1
// and on ::1, that makes libcurl open two sockets for one connection and run it on the
// first. libcurl tries the IPv4 address of "localhost" first and, when that has not
// connected after 200 ms, the IPv6 one beside it. The front lets its first connection in
// at once (an upload's offset query), then holds the next one (the chunk's post) until
// the kernel shows its second socket trying ::1, which never gets in; the first socket's
// next try does. Every connection let in is passed on to the stand-in byte for byte,
// both ways, through buffers of modest size, so that the stand-in's pace holds the
// client back.
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TwoAddressFront {
public:
    explicit TwoAddressFront(std::uint16_t servicePort);
    ~TwoAddressFront();
    TwoAddressFront(const TwoAddressFront&) = delete;
    TwoAddressFront& operator=(const TwoAddressFront&) = delete;

    // False, with the reason, when the port cannot be had on both addresses.
    bool start(QString* error);
    std::uint16_t port() const { return port_; }
    // The held connection's second socket has been seen trying ::1.
    bool sawSecondSocket() const { return sawSecond_; }
    // The connection let in last stops hearing from the front (a half-close, as when the
    // service closes its side): for the client it is no longer established.
    void halfClose();

private:
    struct Pipe;
    void acceptLoop();
    bool secondSocketTrying() const;
    void pass(int client);
    int fill(int family);

    std::uint16_t servicePort_;
    std::uint16_t port_ = 0;
    int v4_ = -1;
    int v6_ = -1;
    std::vector<int> fillers_; // keep each listener's only place taken
    std::atomic<bool> stopping_{false};
    std::atomic<bool> sawSecond_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Pipe>> pipes_;
};
