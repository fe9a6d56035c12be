// The Win32 port layer against a pseudo-terminal that wine-bridge holds on the
// Linux side and Wine maps to COM3: transfers, the time-out, a port that is
// not there and a device that goes away mid-read.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/comm/PortApi.h"
#include "tools/wine-bridge/BridgeClient.h"
#include "tools/wine-bridge/BridgeProtocol.h"

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

class Win32Port : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto reply = bridge.Request("pty 3");
        ASSERT_EQ(reply[0], "ok") << (reply.size() > 1 ? reply[1] : "");
        port = SystemPortApi()->CreateFile("\\\\.\\COM3");
        ASSERT_TRUE(port) << "error " << LastCommError();
        TDcb dcb;
        ASSERT_TRUE(port->GetCommState(dcb));
        dcb.BaudRate = 1200;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        dcb.Flags = DCB_BINARY;
        ASSERT_TRUE(port->SetCommState(dcb));
        TCommTimeouts t;
        t.ReadIntervalTimeout = MAXDWORD;
        t.ReadTotalTimeoutConstant = 300;
        t.WriteTotalTimeoutConstant = 1000;
        ASSERT_TRUE(port->SetCommTimeouts(t));
    }

    // A whole read as the component makes it: started, then waited for.
    bool Read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) {
        TOverlapped ov;
        if (port->ReadFile(buffer, count, got, ov))
            return true;
        if (LastCommError() != ERROR_IO_PENDING)
            return false;
        return port->GetOverlappedResult(ov, got, WAIT_FOREVER);
    }

    TBridgeClient bridge;
    std::unique_ptr<ICommPort> port;
};

TEST_F(Win32Port, BytesGoBothWaysUnchanged) {
    std::vector<std::uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(std::uint8_t(i));
    ASSERT_EQ(bridge.Request("write " + bridge::Hex(all))[0], "ok");
    std::vector<std::uint8_t> got(256);
    std::uint32_t n = 0;
    ASSERT_TRUE(Read(got.data(), 256, n)) << LastCommError();
    EXPECT_EQ(n, 256u);
    EXPECT_EQ(got, all);

    TOverlapped ov;
    std::uint32_t written = 0;
    const std::uint8_t out[] = {0xC5, 0x00, 0xFF, 0x0D, 0x0A};
    if (!port->WriteFile(out, sizeof out, written, ov)) {
        ASSERT_EQ(LastCommError(), ERROR_IO_PENDING);
        ASSERT_TRUE(port->GetOverlappedResult(ov, written, WAIT_FOREVER));
    }
    EXPECT_EQ(written, sizeof out);
    EXPECT_EQ(bridge.Request("read 5 2000"), (std::vector<std::string>{"ok", "c500ff0d0a"}));
}

// Nothing comes: the read ends after its total time-out with what came (none),
// as Windows ends it, whatever error the driver gives for it.
TEST_F(Win32Port, ReadWithNothingEndsAfterTheTimeOutWithNoBytes) {
    std::uint8_t buffer[14];
    std::uint32_t n = 99;
    const auto start = TClock::now();
    EXPECT_TRUE(Read(buffer, sizeof buffer, n)) << LastCommError();
    const auto took = TClock::now() - start;
    EXPECT_EQ(n, 0u);
    EXPECT_GE(took, 250ms);
    EXPECT_LT(took, 3s);
}

TEST_F(Win32Port, AShortReplyIsWhatCameWithinTheTimeOut) {
    ASSERT_EQ(bridge.Request("write 5a0301")[0], "ok");
    std::uint8_t buffer[14];
    std::uint32_t n = 0;
    EXPECT_TRUE(Read(buffer, sizeof buffer, n)) << LastCommError();
    EXPECT_EQ(n, 3u);
}

// The far end goes away during a read: it fails at once as a removed device,
// and so does what comes after; nothing hangs.
TEST_F(Win32Port, DeviceVanishingMidReadFailsAsRemoved) {
    TCommTimeouts t;
    t.ReadTotalTimeoutConstant = 5000;
    ASSERT_TRUE(port->SetCommTimeouts(t));
    std::thread closer([this] {
        std::this_thread::sleep_for(200ms);
        bridge.Request("closemaster");
    });
    std::uint8_t buffer[14];
    std::uint32_t n = 0;
    const auto start = TClock::now();
    const bool ok = Read(buffer, sizeof buffer, n);
    closer.join();
    EXPECT_FALSE(ok);
    EXPECT_EQ(LastCommError(), ERROR_DEVICE_REMOVED);
    EXPECT_LT(TClock::now() - start, 3s);
    std::uint32_t errors = 0;
    EXPECT_FALSE(port->ClearCommError(errors, nullptr));
}

// Not found, with the system's own number and its text (FormatMessageW) beside it.
TEST(Win32PortOpen, APortWithNoDeviceIsNotFound) {
    EXPECT_FALSE(SystemPortApi()->CreateFile("\\\\.\\COM9"));
    EXPECT_EQ(LastCommError(), ERROR_FILE_NOT_FOUND);
    const TSystemError& system = LastCommSystemError();
    EXPECT_TRUE(system.code == 2 || system.code == 3) << system.code;  // file or path not found
    EXPECT_FALSE(system.text.isEmpty());
    EXPECT_FALSE(system.text.startsWith(QStringLiteral("error "))) << system.text.toStdString();
}

// A device whose name has characters outside ASCII opens by that name: the
// UTF-8 bytes reach the system as those characters, not byte by byte.
TEST(Win32PortOpen, ADeviceNamedOutsideAsciiOpensAsThatDevice) {
    TBridgeClient bridge;
    ASSERT_EQ(bridge.Request("pty 4")[0], "ok");
    const auto alias = bridge.Request("alias " + bridge::Hex(std::string("サーボ用ポート-é")));
    ASSERT_EQ(alias[0], "ok") << (alias.size() > 1 ? alias[1] : "");
    std::string path = "Z:" + bridge::UnhexText(alias[1]);
    std::replace(path.begin(), path.end(), '/', '\\');
    const std::unique_ptr<ICommPort> port = SystemPortApi()->CreateFile(path);
    ASSERT_TRUE(port) << path << ": error " << LastCommError();
    TDcb dcb;
    EXPECT_TRUE(port->GetCommState(dcb)) << LastCommError();

    TOverlapped ov;
    std::uint32_t written = 0;
    const std::uint8_t out[] = {0x5A, 0xA5};
    if (!port->WriteFile(out, sizeof out, written, ov)) {
        ASSERT_EQ(LastCommError(), ERROR_IO_PENDING);
        ASSERT_TRUE(port->GetOverlappedResult(ov, written, WAIT_FOREVER));
    }
    EXPECT_EQ(bridge.Request("read 2 2000"), (std::vector<std::string>{"ok", "5aa5"}));
}

}  // namespace
