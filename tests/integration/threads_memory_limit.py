#!/usr/bin/env python3
"""Threads that cannot start: the engine under a limit on its address space
(what `ulimit -v` sets) that leaves room for what it holds but not for the
stacks of the threads it is asked for. It must say how many threads it has
(an `info string` in UCI, a line in the console), search on those, count
perft right, answer `isready`, and end with status 0 and nothing on standard
error; with room for one helper, it searches on two.

The limit is set on the running engine once it has started (its input
thread and memory arenas made), its size then plus a margin: a helper's stack
alone is 8 MB.

  threads_memory_limit.py ENGINE
"""
import queue
import resource
import subprocess
import sys
import threading

failures = []
MB_KB = 1024


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def size_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        return next(int(line.split()[1]) for line in f if line.startswith("VmSize:"))


class Session:
    """The engine driven step by step, every answer waited for at most a minute."""

    def __init__(self, engine):
        self.p = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  text=True, bufsize=1)
        self.lines = queue.Queue()
        self.reader = threading.Thread(target=self.read)
        self.reader.start()
        self.out = []
        self.ended = False

    def read(self):
        for line in self.p.stdout:
            self.lines.put(line)
        self.lines.put(None)

    def step(self, line, answer=None):
        if self.ended:
            return
        try:
            self.p.stdin.write(line + "\n")
            self.p.stdin.flush()
        except BrokenPipeError:
            return
        while answer is not None:
            try:
                got = self.lines.get(timeout=60)
            except queue.Empty:
                check(False, f"no answer {answer!r} to {line!r}")
                self.p.kill()
                return
            if got is None:
                self.ended = True
                return
            self.out.append(got)
            if got.startswith(answer):
                return

    def limit(self, extra_kb):
        """Limits the address space to what the engine has now and extra_kb more."""
        room = (size_kb(self.p.pid) + extra_kb) * 1024
        resource.prlimit(self.p.pid, resource.RLIMIT_AS, (room, room))

    def finish(self):
        """Ends the input; returns the status, standard output and standard error."""
        try:
            self.p.stdin.close()
        except BrokenPipeError:
            pass
        try:
            self.p.wait(timeout=60)
        except subprocess.TimeoutExpired:
            check(False, "the engine did not end")
            self.p.kill()
            self.p.wait()
        self.reader.join()
        while not self.ended:
            got = self.lines.get()
            self.ended = got is None
            if not self.ended:
                self.out.append(got)
        return self.p.returncode, "".join(self.out), self.p.stderr.read()


def lines_with(out, text):
    return [line for line in out.splitlines() if text in line]


def uci(engine, extra_kb, threads, depth):
    s = Session(engine)
    s.step("uci", "uciok")
    s.step("isready", "readyok")
    if extra_kb is not None:
        s.limit(extra_kb)
    s.step(f"setoption name Threads value {threads}")
    s.step("isready", "readyok")
    s.step("position startpos")
    s.step(f"go depth {depth}", "bestmove")
    s.step("isready", "readyok")
    s.step("quit")
    return s.finish()


def main():
    engine = sys.argv[1]

    rc, out, err = uci(engine, 4 * MB_KB, 4, 6)
    check(rc == 0, f"UCI: status 0 under the limit (got {rc}, stderr {err[-200:]!r})")
    check(err == "", f"UCI: nothing on standard error (got {err[-200:]!r})")
    said = lines_with(out, "info string")
    check(said == ["info string can't start 3 of the 4 threads, searching on 1"],
          f"UCI: the threads it has are said, once (got {said})")
    check(len(lines_with(out, "bestmove ")) == 1, "UCI: one bestmove")
    check(len(lines_with(out, "readyok")) == 3, "UCI: every isready answered")

    s = Session(engine)
    s.step("version", "Quolm")
    s.limit(4 * MB_KB)
    s.step("threads 4", "can't start")
    s.step("sd 5")
    s.step("go", "move ")
    s.step("quit")
    rc, out, err = s.finish()
    check(rc == 0, f"console: status 0 under the limit (got {rc}, stderr {err[-200:]!r})")
    check(err == "", f"console: nothing on standard error (got {err[-200:]!r})")
    check("can't start 3 of the 4 threads, searching on 1\n\n" in out,
          f"console: the threads it has are said (got {out[:300]!r})")
    check(len(lines_with(out, "move ")) >= 1, "console: the engine moves")

    # Perft takes its table for each command and then threads of its own: room
    # for the table (32 MB) and none for a thread. It counts on the one it has.
    s = Session(engine)
    s.step("threads 4")
    s.step("version", "Quolm")
    s.limit(36 * MB_KB)
    s.step("perft 4", "     4 ")
    s.step("quit")
    rc, out, err = s.finish()
    check(rc == 0 and err == "", f"perft: status 0 and no error (got {rc}, {err[-200:]!r})")
    check(any(line.split() == ["4", "197281"] for line in out.splitlines()),
          f"perft: 4 plies count 197281 on the threads it has (got {out[-300:]!r})")

    # Room for one helper and not two: the search runs on two threads.
    rc, out, err = uci(engine, 12 * MB_KB, 3, 5)
    check(rc == 0, f"one helper: status 0 (got {rc}, stderr {err[-200:]!r})")
    said = lines_with(out, "info string")
    check(said == ["info string can't start 1 of the 3 threads, searching on 2"],
          f"one helper: it searches on 2 threads (got {said})")
    check(len(lines_with(out, "bestmove ")) == 1, "one helper: one bestmove")

    # Without a limit every thread starts and nothing is said.
    rc, out, err = uci(engine, None, 4, 5)
    check(rc == 0 and not lines_with(out, "info string") and len(lines_with(out, "bestmove ")) == 1,
          f"no limit: one bestmove, nothing said, status 0 (got {rc})")

    if failures:
        print(f"{len(failures)} failure(s)")
        sys.exit(1)
    print("threads under a memory limit: ok")


main()
