#pragma once
#include <QString>
#include <chrono>
#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// The program's end of the simulator's line, through plain termios: the tests must
// not depend on the program's own serial component.
class ProgramPort {
  public:
    explicit ProgramPort(const QString& path);
    ~ProgramPort();
    ProgramPort(const ProgramPort&) = delete;
    ProgramPort& operator=(const ProgramPort&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    void PurgeReceive();
    void Write(const Bytes& bytes);
    // Up to count bytes: returns when they have come or the time is up.
    Bytes Read(std::size_t count, std::chrono::milliseconds timeout);
    void Close();

  private:
    int fd_ = -1;
};
