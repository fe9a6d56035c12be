#pragma once
#include <QString>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace servosim {

// Time-stamped lines about what the simulator saw and did, to stderr or a file.
class SimLog {
  public:
    // path empty: no log; "-": stderr; otherwise a file, appended to.
    bool Open(const QString& path, QString* error);
    void Close();
    void Write(const QString& line);
    void WriteBytes(const char* direction, const std::uint8_t* bytes, std::size_t count);

  private:
    struct FileCloser {
        void operator()(std::FILE* file) const;
    };
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::FILE* out_ = nullptr;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace servosim
