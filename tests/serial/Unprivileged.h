#pragma once
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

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
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
