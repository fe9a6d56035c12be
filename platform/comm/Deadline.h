#pragma once
#include <algorithm>
#include <chrono>

// A point in time by which something must end, or never.
class TDeadline {
  public:
    using TClock = std::chrono::steady_clock;

    static TDeadline Never() { return TDeadline(TClock::time_point::max()); }
    static TDeadline Now() { return TDeadline(TClock::now()); }
    // So far ahead that the clock cannot hold it: never.
    static TDeadline After(std::chrono::milliseconds duration) {
        const TClock::time_point now = TClock::now();
        if (duration >= TClock::time_point::max() - now)
            return Never();
        return TDeadline(now + std::max(duration, std::chrono::milliseconds(0)));
    }

    bool IsNever() const { return at_ == TClock::time_point::max(); }
    bool Passed() const { return !IsNever() && TClock::now() >= at_; }
    TDeadline EarlierOf(TDeadline other) const { return other.at_ < at_ ? other : *this; }
    // What is left, as poll takes it: whole milliseconds rounded up, -1 for never.
    int PollTimeout() const {
        if (IsNever())
            return -1;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(at_ - TClock::now());
        constexpr long long kLongest = 24LL * 60 * 60 * 1000;  // poll again after a day
        return static_cast<int>(std::clamp<long long>(left.count(), 0, kLongest));
    }

  private:
    explicit TDeadline(TClock::time_point at) : at_(at) {}
    TClock::time_point at_;
};
