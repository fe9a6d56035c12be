#pragma once
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>

// Runs check as the unprivileged user nobody in a child process when the test
// runs as root, since root passes every permission check; otherwise runs it here.
// Whatever the child needs must be reachable by nobody.
inline bool AsUnprivilegedUser(const std::function<bool()>& check) {
    constexpr uid_t kNobody = 65534;
    if (::geteuid() != 0)
        return check();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    if (child < 0)
        return false;
    // A child that hangs (a lock another thread held at the fork) fails the check.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    for (pid_t done; (done = ::waitpid(child, &status, WNOHANG)) != child;) {
        if (done < 0 && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
