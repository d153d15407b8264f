#pragma once
// Test helper: runs a body in a forked child process and returns its exit status, for state that a
// process builds once (driver resolvers) and that a test must see fresh. The body returns the exit
// code; an exception or a failed assertion inside it ends the child with 100.

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

inline int RunInChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 100;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}
