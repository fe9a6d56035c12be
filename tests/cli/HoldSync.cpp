// Preloaded into kestrune-cli by a test (LD_PRELOAD): each fsync first makes
// the file "held" in the folder KESTRUNE_TEST_HOLD_SYNC names, then waits until
// the test makes "go" there (at most 30 s), so that the test can send a signal
// while a file is being synced. Without the variable fsync is the system's.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>

extern "C" int fsync(int fd) {
    using TFsync = int (*)(int);
    static const auto real = reinterpret_cast<TFsync>(::dlsym(RTLD_NEXT, "fsync"));
    if (const char* folder = std::getenv("KESTRUNE_TEST_HOLD_SYNC")) {
        const std::string held = std::string(folder) + "/held";
        const std::string go = std::string(folder) + "/go";
        const int marker = ::open(held.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (marker >= 0)
            ::close(marker);
        const timespec step{0, 10'000'000};
        for (int i = 0; i < 3000 && ::access(go.c_str(), F_OK) != 0; ++i)
            ::nanosleep(&step, nullptr);
    }
    return real ? real(fd) : -1;
}
