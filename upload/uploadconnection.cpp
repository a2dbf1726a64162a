/*
 * Finds which of the sockets a libcurl easy handle opened carries its current connection, by
 * matching each socket's local and peer addresses against those libcurl reports. It then reads
 * that socket's kernel send and receive queues and its TCP state. attach resets the tracking for a
 * new handle, and opened and closed keep the candidate list up to date. Every query goes through
 * socket(), which reuses the last match while libcurl reports the same addresses and searches
 * again otherwise.
 */
#include "upload/uploadconnection.h"

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

namespace {

// A bad socket or a failed ioctl reads as 0, so callers take an unknown count as empty.
qint64 queueCount(curl_socket_t socket, unsigned long request) {
    int count = 0;
    if (socket == CURL_SOCKET_BAD || ioctl(socket, request, &count) != 0)
        return 0;
    return count;
}

// The text libcurl gives an address in (inet_ntop's), and its port.
bool describe(const sockaddr_storage& address, std::string& ip, long& port) {
    // A failed inet_ntop leaves ip empty, which makes describe return false.
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        port = ntohs(v4.sin_port);
        ip = inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text) ? text : "";
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        port = ntohs(v6.sin6_port);
        ip = inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text) ? text : "";
    } else {
        // Any other address family is never matched.
        return false;
    }
    return !ip.empty();
}

} // namespace

void UploadConnection::attach(CURL* newHandle) {
    handle = newHandle;
    // Socket numbers seen under the previous handle mean nothing for the new one.
    candidates.clear();
    found = CURL_SOCKET_BAD;
}

void UploadConnection::opened(curl_socket_t socket) {
    // A number used again: whatever had it was closed without a word.
    if (socket == found)
        found = CURL_SOCKET_BAD;
    // A socket reported twice is kept once.
    if (std::find(candidates.begin(), candidates.end(), socket) == candidates.end())
        candidates.push_back(socket);
}

void UploadConnection::closed(curl_socket_t socket) {
    // Erase-remove drops every copy of the socket.
    candidates.erase(std::remove(candidates.begin(), candidates.end(), socket), candidates.end());
    if (socket == found)
        found = CURL_SOCKET_BAD;
}

qint64 UploadConnection::unacknowledged() {
    return queueCount(socket(), SIOCOUTQ);
}

qint64 UploadConnection::unsent() {
    return queueCount(socket(), SIOCOUTQNSD);
}

bool UploadConnection::isEstablished() {
    const curl_socket_t current = socket();
    tcp_info info{};
    socklen_t length = sizeof info;
    if (current == CURL_SOCKET_BAD ||
        getsockopt(current, IPPROTO_TCP, TCP_INFO, &info, &length) != 0)
        return true;
    // A peer's FIN moves the state to CLOSE_WAIT, which reads as false here.
    return info.tcpi_state == TCP_ESTABLISHED;
}

bool UploadConnection::hasBytesToRead() {
    // FIONREAD leaves a pending error for libcurl to find, where a peek would take it.
    return queueCount(socket(), FIONREAD) > 0;
}

bool UploadConnection::reported(Addresses& addresses) const {
    char* localIp = nullptr;
    char* peerIp = nullptr;
    // A local port of 0 or less means libcurl has no connection yet.
    if (!handle || curl_easy_getinfo(handle, CURLINFO_LOCAL_IP, &localIp) != CURLE_OK ||
        curl_easy_getinfo(handle, CURLINFO_LOCAL_PORT, &addresses.localPort) != CURLE_OK ||
        curl_easy_getinfo(handle, CURLINFO_PRIMARY_IP, &peerIp) != CURLE_OK ||
        curl_easy_getinfo(handle, CURLINFO_PRIMARY_PORT, &addresses.peerPort) != CURLE_OK ||
        !localIp || !peerIp || addresses.localPort <= 0)
        return false;
    // The strings point into libcurl's handle, so they are copied out here.
    addresses.localIp = localIp;
    addresses.peerIp = peerIp;
    return true;
}

bool UploadConnection::addressesOf(curl_socket_t socket, Addresses& addresses) {
    sockaddr_storage local{};
    sockaddr_storage peer{};
    socklen_t localLength = sizeof local;
    socklen_t peerLength = sizeof peer;
    return getsockname(socket, reinterpret_cast<sockaddr*>(&local), &localLength) == 0 &&
           getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &peerLength) == 0 &&
           describe(local, addresses.localIp, addresses.localPort) &&
           describe(peer, addresses.peerIp, addresses.peerPort);
}

curl_socket_t UploadConnection::socket() {
    Addresses connection;
    if (!reported(connection))
        return CURL_SOCKET_BAD;
    if (found != CURL_SOCKET_BAD && connection == foundAt)
        return found;
    found = CURL_SOCKET_BAD;
    // This is a copy, because closed() erases from candidates during the loop.
    std::vector<curl_socket_t> tried = candidates;
    curl_socket_t active = CURL_SOCKET_BAD;
    // The active socket is tried first, since libcurl reports it once a transfer has ended.
    if (curl_easy_getinfo(handle, CURLINFO_ACTIVESOCKET, &active) == CURLE_OK &&
        active != CURL_SOCKET_BAD)
        tried.insert(tried.begin(), active);
    for (const curl_socket_t candidate : tried) {
        Addresses own;
        // errno is cleared so that a stale value cannot mark a live candidate as closed.
        errno = 0;
        if (addressesOf(candidate, own) && own == connection) {
            found = candidate;
            foundAt = connection;
            return found;
        }
        if (errno == EBADF || errno == ENOTSOCK) // closed unannounced
            closed(candidate);
    }
    return CURL_SOCKET_BAD;
}
