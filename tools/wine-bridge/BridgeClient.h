#pragma once
#include <string>
#include <vector>

// A connection to wine-bridge, for the Windows tests under Wine. Its port is in
// KESTRUNE_WINE_BRIDGE (set by the script that runs the test). Everything the
// bridge made for this connection goes when it closes.
class TBridgeClient {
  public:
    TBridgeClient() = default;
    ~TBridgeClient();
    TBridgeClient(const TBridgeClient&) = delete;
    TBridgeClient& operator=(const TBridgeClient&) = delete;

    // Connects when not yet connected; false with the reason in error.
    bool Connect(std::string* error);
    // One request line, its reply split into words ("ok" first on success; on
    // failure "error" and the reason as plain text).
    std::vector<std::string> Request(const std::string& line);
    void Disconnect();

  private:
    unsigned long long socket_ = ~0ull;
    std::string pending_;
};
