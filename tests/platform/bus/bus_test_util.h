// Helpers for the socket tests: a private directory, forked children, raw connections.
#pragma once

#include "tests/support/raw_socket.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vx::bus::test {

// A fresh directory under the test's temporary directory, removed afterwards.
struct TempDir {
    std::string path;
    TempDir() {
        std::string tmpl = ::testing::TempDir() + "vx_bus_XXXXXX";
        path = ::mkdtemp(tmpl.data());
    }
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
};

// A forked child running `body`; its return value is the exit code (nothing of gtest runs
// in the child, and it leaves by _exit so no destructor of the parent's objects runs).
struct Child {
    pid_t pid = -1;
    int code = -1; // exit code, or 128 + signal; -1 while it runs

    explicit Child(const std::function<int()>& body) {
        pid = ::fork();
        if (pid == 0) ::_exit(body());
    }
    ~Child() {
        if (pid > 0 && code < 0) {
            ::kill(pid, SIGKILL);
            finish();
        }
    }
    bool done() {
        if (code >= 0) return true;
        int st = 0;
        if (::waitpid(pid, &st, WNOHANG) != pid) return false;
        code = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        return true;
    }
    int finish() {
        int st = 0;
        if (code < 0 && ::waitpid(pid, &st, 0) == pid)
            code = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        return code;
    }
};

using vx::testing::raw_connect;

// True when the peer has closed the connection: a read gives end of file or a reset
// before any byte arrives.
inline bool closed_by_peer(int fd) {
    char c;
    ssize_t n = ::recv(fd, &c, 1, 0);
    return n == 0 || (n < 0 && errno == ECONNRESET);
}

} // namespace vx::bus::test
