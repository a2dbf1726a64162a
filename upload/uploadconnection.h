#pragma once
// The connection an upload's libcurl handle sends a chunk on, as the job's callbacks see
// it: what still waits in its send queue, whether it is still established, and whether
// the service has answered on it. Worker thread only.
#include <curl/curl.h>

#include <QtGlobal>

#include <string>
#include <vector>

class UploadConnection {
public:
    // The handle whose connection is watched; null between runs.
    void attach(CURL* handle);
    // libcurl's socket callbacks report here.
    void opened(curl_socket_t socket);
    void closed(curl_socket_t socket);

    // Bytes the service has not acknowledged yet, and those not even sent; 0 when unknown.
    qint64 unacknowledged();
    qint64 unsent();
    // False once the service reset or closed the connection (or its sending side). True
    // when not known: a stall limit still ends a dead line.
    bool isEstablished();
    // Bytes from the service wait to be read: an answer, since nothing else comes before
    // the whole body is sent on a connection the service has closed.
    bool hasBytesToRead();

private:
    // The connection's socket. libcurl tells CURLINFO_ACTIVESOCKET only once a transfer
    // has ended (libcurl 7.88), and the socket it opened last may be a losing attempt on
    // another address of the host, which it then closes unannounced: the socket in use is
    // the one whose addresses are those libcurl reports for the connection.
    curl_socket_t socket();
    struct Addresses {
        std::string localIp;
        long localPort = 0;
        std::string peerIp;
        long peerPort = 0;
        bool operator==(const Addresses& other) const {
            return localPort == other.localPort && peerPort == other.peerPort &&
                   localIp == other.localIp && peerIp == other.peerIp;
        }
    };
    bool reported(Addresses& addresses) const;
    static bool addressesOf(curl_socket_t socket, Addresses& addresses);

    CURL* handle = nullptr;
    std::vector<curl_socket_t> candidates; // opened by the handle, not known to be closed
    curl_socket_t found = CURL_SOCKET_BAD; // the last answer, and the addresses it had
    Addresses foundAt;
};
