// A session manager of the smallest kind (XSMP), for the tests of the program's end: it
// takes one client and, on "shutdown" from its standard input, asks the client to save with
// interaction allowed and, once the client says it saved, to die, as a desktop logout does.
// It prints SESSION_MANAGER=... (its local address) first, then one line for each step.
#include <X11/ICE/ICElib.h>
#include <X11/ICE/ICEutil.h>
#include <X11/SM/SMlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The one client being served: newClient sets client, main sets clientIce once the handshake is
// accepted, and both are cleared together when it closes or is lost.
SmsConn client = nullptr;
IceConn clientIce = nullptr;
// Set on "shutdown", it makes saveDone answer with die instead of save-complete.
bool shuttingDown = false;

// Flushed at every line so that a reader on a pipe sees each step as it happens, not when the
// buffer fills.
void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

Bool acceptAnyHost(char*) {
    return True;
}

// A resuming client keeps its previous id; otherwise the library makes one.
Status registerClient(SmsConn conn, SmPointer, char* previousId) {
    char* id = previousId ? previousId : SmsGenerateClientID(conn);
    const Status ok = SmsRegisterClientReply(conn, id);
    say("registered");
    return ok;
}
// Granted at once, since the save was asked with any interaction allowed.
void interactRequest(SmsConn conn, SmPointer, int) {
    SmsInteract(conn);
    say("interact");
}
void interactDone(SmsConn, SmPointer, Bool) {}
// A client's own request to save is ignored: saves start only from main on "shutdown".
void saveRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
// Granted straight away, as there is no other client to wait for.
void phase2Request(SmsConn conn, SmPointer) {
    SmsSaveYourselfPhase2(conn);
}
// During shutdown, a finished save, successful or not, is answered with die; otherwise it is
// closed with save-complete.
void saveDone(SmsConn conn, SmPointer, Bool success) {
    say(success ? "saved" : "not saved");
    if (shuttingDown) {
        SmsDie(conn);
        say("die sent");
    } else {
        SmsSaveComplete(conn);
    }
}
void closeConnection(SmsConn conn, SmPointer, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    say("closed");
    // Fetched before SmsCleanUp, which frees the SmsConn it is read from.
    IceConn ice = SmsGetIceConnection(conn);
    SmsCleanUp(conn);
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    client = nullptr;
    clientIce = nullptr;
}
// These properties are not kept: each one and the array are freed.
void setProperties(SmsConn, SmPointer, int count, SmProp** props) {
    for (int i = 0; i < count; ++i)
        SmFreeProperty(props[i]);
    std::free(props);
}
void deleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}
void getProperties(SmsConn conn, SmPointer) {
    SmsReturnProperties(conn, 0, nullptr);
}

// Takes the connection as the client and sets a callback for every message kind; returning 1
// accepts it.
Status newClient(SmsConn conn, SmPointer, unsigned long* mask, SmsCallbacks* cb, char**) {
    client = conn;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    cb->register_client.callback = registerClient;
    cb->interact_request.callback = interactRequest;
    cb->interact_done.callback = interactDone;
    cb->save_yourself_request.callback = saveRequest;
    cb->save_yourself_phase2_request.callback = phase2Request;
    cb->save_yourself_done.callback = saveDone;
    cb->close_connection.callback = closeConnection;
    cb->set_properties.callback = setProperties;
    cb->delete_properties.callback = deleteProperties;
    cb->get_properties.callback = getProperties;
    return 1;
}

} // namespace

int main() {
    char error[256] = {};
    if (!SmsInitialize("brisko-test", "1.0", newClient, nullptr, acceptAnyHost, sizeof error,
                       error)) {
        std::fprintf(stderr, "no session manager: %s\n", error);
        return 1;
    }
    int count = 0;
    IceListenObj* listening = nullptr;
    if (!IceListenForConnections(&count, &listening, sizeof error, error)) {
        std::fprintf(stderr, "not listening: %s\n", error);
        return 1;
    }
    std::string local;
    for (int i = 0; i < count; ++i) {
        IceSetHostBasedAuthProc(listening[i], acceptAnyHost);
        char* id = IceGetListenConnectionString(listening[i]);
        // Only the first local-transport address is kept, the one a client on this machine
        // reaches; with none, an empty value is printed.
        if (std::strncmp(id, "local/", 6) == 0 && local.empty())
            local = id;
        std::free(id);
    }
    std::printf("SESSION_MANAGER=%s\n", local.c_str());
    std::fflush(stdout);
    for (;;) {
        // Rebuilt every round because the client's connection comes and goes; the order (stdin,
        // then one entry per listener, then the client last) is what the indexing below relies on.
        std::vector<pollfd> fds;
        fds.push_back({STDIN_FILENO, POLLIN, 0});
        for (int i = 0; i < count; ++i)
            fds.push_back({IceGetListenConnectionNumber(listening[i]), POLLIN, 0});
        if (clientIce)
            fds.push_back({IceConnectionNumber(clientIce), POLLIN, 0});
        // No timeout; a failed poll, such as an interrupted one, just tries again.
        if (poll(fds.data(), fds.size(), -1) < 0)
            continue;
        if (fds[0].revents) {
            char line[64] = {};
            // End of input ends the manager.
            if (!fgets(line, sizeof line, stdin))
                return 0;
            if (std::strncmp(line, "shutdown", 8) == 0 && client) {
                shuttingDown = true;
                // A shutdown save of both local and global state, any interaction allowed, not
                // fast.
                SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleAny, False);
                say("save asked");
            }
        }
        for (int i = 0; i < count; ++i) {
            if (!fds[1 + i].revents)
                continue;
            IceAcceptStatus status;
            IceConn conn = IceAcceptConnection(listening[i], &status);
            if (!conn)
                continue;
            IceConnectStatus state;
            // The handshake is driven to its end before the connection is kept; a refused one is
            // closed.
            while ((state = IceConnectionStatus(conn)) == IceConnectPending)
                IceProcessMessages(conn, nullptr, nullptr);
            if (state == IceConnectAccepted)
                clientIce = conn;
            else
                IceCloseConnection(conn);
        }
        // The size check tells whether the client was in this round's list: if it was accepted
        // just above, the last entry belongs to a listener.
        if (clientIce && fds.size() > size_t(1 + count) && fds.back().revents) {
            // An I/O error means the client went away without closing, so its connection is
            // dropped and another can come in.
            if (IceProcessMessages(clientIce, nullptr, nullptr) == IceProcessMessagesIOError) {
                say("lost");
                IceSetShutdownNegotiation(clientIce, False);
                IceCloseConnection(clientIce);
                clientIce = nullptr;
                client = nullptr;
            }
        }
    }
}
