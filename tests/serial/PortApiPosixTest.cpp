// The termios port layer itself, on a pseudo-terminal pair: the time-out modes it
// carries out and the ones it refuses.
#include <gtest/gtest.h>

#include <ostream>
#include <thread>

#include "PtyPort.h"
#include "platform/comm/PortApi.h"

namespace {

using namespace std::chrono_literals;

class TermiosPort : public ::testing::Test {
  protected:
    // pty is declared before port, so the pair and its COM link exist before CreateFile looks the
    // name up, and port is destroyed before the pair is. TPtyPort's default number gives the name
    // \\.\COM3. A failed open shows as a null port, so each test asserts port first.
    TermiosPort()
        : port(SystemPortApi()->CreateFile("\\\\.\\COM" + std::to_string(pty.PortNo()))) {}

    // The read time-outs, with no write time-out.
    bool SetReadTimeouts(std::uint32_t interval, std::uint32_t multiplier, std::uint32_t constant) {
        return port->SetCommTimeouts(TCommTimeouts{interval, multiplier, constant, 0, 0});
    }

    // Until this many bytes wait in the device's input queue.
    bool Waiting(std::uint32_t count) {
        // The count must match exactly: with more bytes queued than asked for, the loop polls
        // until the bound and gives false. A failing ClearCommError is tried again in the same
        // way.
        const auto bound = std::chrono::steady_clock::now() + 10s;
        for (;;) {
            std::uint32_t errors = 0;
            TComStat stat;
            if (port->ClearCommError(errors, &stat) && stat.cbInQue == count)
                return true;
            if (std::chrono::steady_clock::now() >= bound)
                return false;
            std::this_thread::sleep_for(1ms);
        }
    }
    std::string Got(std::uint32_t count) const {
        return std::string(reinterpret_cast<const char*>(buffer), count);
    }

    TPtyPort pty;
    std::unique_ptr<ICommPort> port;
    std::uint8_t buffer[14] = {};
    // No read into the 14-byte buffer can give 99, so a later 0 shows that ReadFile stored the
    // count itself.
    std::uint32_t read = 99;
    TOverlapped overlapped;
};

struct TimeoutsCase {
    const char* name;
    std::uint32_t interval, multiplier, constant;
    bool taken;
};

void PrintTo(const TimeoutsCase& c, std::ostream* os) {
    *os << c.name;
}

class TermiosPortTimeouts : public TermiosPort,
                            public ::testing::WithParamInterface<TimeoutsCase> {};

TEST_P(TermiosPortTimeouts, AreTakenOnlyWhereCarriedOut) {
    const TimeoutsCase& c = GetParam();
    ASSERT_TRUE(port);
    EXPECT_EQ(SetReadTimeouts(c.interval, c.multiplier, c.constant), c.taken);
    // A set that is taken must also leave ERROR_SUCCESS, not the error of some earlier call.
    EXPECT_EQ(LastCommError(), c.taken ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER);
}

// The refused rows have a finite gap between bytes (50) or MAXDWORD as the multiplier. MAXDWORD as
// the interval is taken when the multiplier is 0, with a constant of 0 or of 3000.
INSTANTIATE_TEST_SUITE_P(
    Modes, TermiosPortTimeouts,
    ::testing::Values(TimeoutsCase{"None", 0, 0, 0, true}, TimeoutsCase{"Total", 0, 10, 3000, true},
                      TimeoutsCase{"TotalNoInterval", MAXDWORD, 0, 3000, true},
                      TimeoutsCase{"AtOnce", MAXDWORD, 0, 0, true},
                      TimeoutsCase{"Interval", 50, 0, 3000, false},
                      TimeoutsCase{"FirstByte", MAXDWORD, MAXDWORD, 100, false},
                      TimeoutsCase{"AllMax", MAXDWORD, MAXDWORD, MAXDWORD, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TermiosPort, ReadAtOnceEndsWithWhatIsThere) {
    ASSERT_TRUE(port);
    ASSERT_TRUE(SetReadTimeouts(MAXDWORD, 0, 0));
    EXPECT_TRUE(port->ReadFile(buffer, 14, read, overlapped));
    EXPECT_EQ(read, 0u);

    pty.Write("abcde");
    // The read below does not wait for bytes, so without this it could run before all five had
    // reached the device's queue.
    ASSERT_TRUE(Waiting(5));
    EXPECT_TRUE(port->ReadFile(buffer, 14, read, overlapped));
    EXPECT_EQ(read, 5u);
    EXPECT_EQ(Got(5), "abcde");
}

TEST_F(TermiosPort, ReadWithoutTimeOutsGoesOnUntilTheCountHasCome) {
    ASSERT_TRUE(port);
    ASSERT_TRUE(SetReadTimeouts(0, 0, 0));
    pty.Write("ab");
    ASSERT_TRUE(Waiting(2));
    // Two of the four bytes are there, and with no time-outs set nothing but the missing two can
    // complete the read.
    EXPECT_FALSE(port->ReadFile(buffer, 4, read, overlapped));
    EXPECT_EQ(LastCommError(), ERROR_IO_PENDING);
    // The 100 ms bound ends only this wait. The read itself goes on, and the count reports the 2
    // bytes it has so far.
    EXPECT_FALSE(port->GetOverlappedResult(overlapped, read, 100));
    EXPECT_EQ(LastCommError(), ERROR_IO_INCOMPLETE);
    EXPECT_EQ(read, 2u);

    pty.Write("cdef");
    EXPECT_TRUE(port->GetOverlappedResult(overlapped, read, WAIT_FOREVER));
    EXPECT_EQ(read, 4u);
    EXPECT_EQ(Got(4), "abcd");
}

TEST_F(TermiosPort, WriteEndsByItsTimeOutWhenTheFarEndTakesNothing) {
    ASSERT_TRUE(port);
    ASSERT_TRUE(port->SetCommTimeouts(TCommTimeouts{0, 0, 0, 0, 200}));
    const std::vector<std::uint8_t> data(1 << 20, 0x55);  // far more than a pty holds
    std::uint32_t written = 0;
    // The write may end inside the call or stay pending; both are accepted, and only the pending
    // one has to be waited for.
    if (!port->WriteFile(data.data(), static_cast<std::uint32_t>(data.size()), written,
                         overlapped)) {
        ASSERT_EQ(LastCommError(), ERROR_IO_PENDING);
        EXPECT_TRUE(port->GetOverlappedResult(overlapped, written, WAIT_FOREVER));
    }
    // A write cut short by its 200 ms still counts as a success, so the count alone tells that
    // part of the 1048576 bytes was left.
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, data.size());
}

TEST_F(TermiosPort, AnAbortingPurgeEndsAReadUnderWay) {
    ASSERT_TRUE(port);
    ASSERT_TRUE(SetReadTimeouts(0, 0, 0));
    EXPECT_FALSE(port->ReadFile(buffer, 4, read, overlapped));
    std::thread purger([&] {
        // The read is already pending; the pause gives the test thread time to enter its endless
        // wait before the purge comes.
        std::this_thread::sleep_for(50ms);
        port->PurgeComm(PURGE_RXABORT);
    });
    EXPECT_FALSE(port->GetOverlappedResult(overlapped, read, WAIT_FOREVER));
    EXPECT_EQ(LastCommError(), ERROR_OPERATION_ABORTED);
    // The checks above are EXPECTs, so a failure still reaches this join; destroying a thread that
    // was not joined would end the program.
    purger.join();
}

}  // namespace
