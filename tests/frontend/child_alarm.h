// Tests of opens and reads that could wait for ever (a FIFO, a device).
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

// Runs body in a child process that is killed after a few seconds, so that an
// open or a read that waits for ever fails the test instead of hanging it.
// The child's exit status 0 means body's checks passed; 100 + N means signal N.
template <typename F>
int inChildWithAlarm(F body) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(5);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
