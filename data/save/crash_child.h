#pragma once

// The crash tests' child process: the game runs a step in a child that dies at a chosen
// event, then the test opens what the store kept. One harness for all of them (the save
// drill in save_crash_drill.h has its own). POSIX only (fork, signals).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>

#include "engine/core/log.h"
#include "engine/testing/worlds/worlds.h"

namespace Orvane::crash_child {

// How a child ended: killed by the test's own SIGKILL, or with its status.
struct ChildEnd {
    bool killed = false;
    int status = 0;  // as waitpid gives it; -1 when there was no child

    // It got through (status 0) or died where the test meant it to.
    bool Ok() const { return killed || (status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0); }
};

// Runs `body` in a child process, in a fresh world with the log silent, and waits for it.
// The child ends with status 0 when `body` returns, or dies at the kill `body` arranged.
inline ChildEnd Run(const std::function<void()>& body) {
    std::fflush(nullptr);
    ChildEnd end;
    const pid_t pid = fork();
    if (pid < 0) {
        end.status = -1;
        return end;
    }
    if (pid == 0) {
        eng::testing::FreshWorld();
        eng::log::SetStderr(false);
        body();
        _exit(0);
    }
    waitpid(pid, &end.status, 0);
    end.killed = WIFSIGNALED(end.status) && WTERMSIG(end.status) == SIGKILL;
    return end;
}

// A kill at a counted event: a test reports its own events (commits, messages, store
// steps) through Event(), and the one KillAtEvent chose raises SIGKILL; 0 never does.
struct EventCount {
    std::int64_t seen = 0;
    std::int64_t killAt = 0;
};

inline EventCount& Events() {
    static EventCount count;
    return count;
}

inline void KillAtEvent(std::int64_t n) { Events() = {0, n}; }

inline void Event() {
    if (++Events().seen == Events().killAt) raise(SIGKILL);
}

}  // namespace Orvane::crash_child
