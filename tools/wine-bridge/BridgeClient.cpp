/*
 * Sends one text line at a time to the bridge over loopback TCP and waits for the one line that
 * answers it. Request connects on first use, and pending_ keeps what arrived beyond the current
 * reply for the next call. Local failures come back in the same form as the bridge's own errors,
 * so callers check only the first word.
 */
#include "tools/wine-bridge/BridgeClient.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdlib>

#include "tools/wine-bridge/BridgeProtocol.h"

TBridgeClient::~TBridgeClient() {
    Disconnect();
}

bool TBridgeClient::Connect(std::string* error) {
    if (socket_ != INVALID_SOCKET)
        return true;
    // The static makes Winsock start once per process, and later clients reuse the result.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    const char* port = std::getenv("KESTRUNE_WINE_BRIDGE");
    if (!started || !port || !*port) {
        *error = "no wine-bridge (KESTRUNE_WINE_BRIDGE is not set)";
        return false;
    }
    const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(std::atoi(port)));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (s == INVALID_SOCKET ||
        ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (s != INVALID_SOCKET)
            ::closesocket(s);
        *error = "cannot reach wine-bridge on port " + std::string(port);
        return false;
    }
    const BOOL one = TRUE;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
    // Set only after the connection stands, so a failed attempt leaves the object unconnected and
    // can be repeated.
    socket_ = s;
    return true;
}

std::vector<std::string> TBridgeClient::Request(const std::string& line) {
    std::string error;
    if (!Connect(&error))
        return {"error", error};
    const std::string out = line + "\n";
    if (::send(socket_, out.data(), int(out.size()), 0) != int(out.size()))
        return {"error", "wine-bridge went away"};
    std::size_t end;
    // TCP keeps no line boundaries, so a reply may take several reads. This blocks until a newline
    // comes or the connection ends.
    while ((end = pending_.find('\n')) == std::string::npos) {
        char buffer[4096];
        const int n = ::recv(socket_, buffer, sizeof buffer, 0);
        if (n <= 0)
            return {"error", "wine-bridge went away"};
        pending_.append(buffer, std::size_t(n));
    }
    std::vector<std::string> words = bridge::Words(pending_.substr(0, end));
    pending_.erase(0, end + 1);
    // Only the reason is hex on the wire; other replies keep their hex words for the caller to
    // decode.
    if (words.size() == 2 && words[0] == "error")
        words[1] = bridge::UnhexText(words[1]);
    return words;
}

void TBridgeClient::Disconnect() {
    if (socket_ != INVALID_SOCKET)
        ::closesocket(socket_);
    socket_ = INVALID_SOCKET;
    // Leftover bytes belong to the old connection and would be taken for the first reply on a new
    // one.
    pending_.clear();
}
