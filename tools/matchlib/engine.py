"""A UCI engine child process seen from the interface side.

Every line the engine writes is timestamped by a reader thread and put on an
event queue shared by all engines of one game, so the game loop can wait on a
single queue while watching both engines (one may be pondering while the other
thinks). End of output is delivered as a line of None.
"""

import collections
import os
import queue
import shlex
import subprocess
import threading
import time

# Keep the last lines exchanged with an engine for fault reports.
TRANSCRIPT_LINES = 200


class LineLog:
    """A transcript file shared by the reader threads and the game loop."""

    def __init__(self, path):
        self.file = open(path, "a")
        self.lock = threading.Lock()

    def write(self, text):
        with self.lock:
            self.file.write(text)

    def close(self):
        with self.lock:
            self.file.close()


class Event:
    __slots__ = ("engine", "time", "line")

    def __init__(self, engine, stamp, line):
        self.engine = engine
        self.time = stamp
        self.line = line


class UciEngine:
    def __init__(self, setup, events, label, workdir, log=None):
        self.setup = setup
        self.events = events
        self.label = label
        self.workdir = workdir
        self.log = log
        self.name = setup.name or os.path.basename(setup.argv[0])
        self.options = set()
        self.transcript = collections.deque(maxlen=TRANSCRIPT_LINES)
        self.stderr_path = os.path.join(workdir, "stderr-%s.txt" % label)
        self.exit_status = None
        self.proc = None
        self.rss_samples = []

    # -- process ----------------------------------------------------------

    def start(self):
        os.makedirs(self.workdir, exist_ok=True)
        self.stderr_file = open(self.stderr_path, "ab")
        self.proc = subprocess.Popen(
            self.setup.argv,
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            stderr=self.stderr_file,
            cwd=self.workdir,
            bufsize=0,
        )
        self.exit_status = None
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        out = self.proc.stdout
        buf = b""
        while True:
            try:
                chunk = os.read(out.fileno(), 65536)
            except (OSError, ValueError):
                chunk = b""
            now = time.monotonic()
            if not chunk:
                if buf:
                    self._deliver(now, buf)
                self.events.put(Event(self, now, None))
                return
            buf += chunk
            while True:
                cut = buf.find(b"\n")
                if cut < 0:
                    break
                self._deliver(now, buf[:cut])
                buf = buf[cut + 1 :]

    def _deliver(self, stamp, raw):
        line = raw.decode("utf-8", "replace")
        if line.endswith("\r"):
            line = line[:-1]
        self.transcript.append("< " + line)
        if self.log:
            self.log.write("%.3f %s < %s\n" % (stamp, self.label, line))
        self.events.put(Event(self, stamp, line))

    def send(self, line):
        """Writes one line; returns its send time, or None when the pipe is gone."""
        self.transcript.append("> " + line)
        stamp = time.monotonic()
        if self.log:
            self.log.write("%.3f %s > %s\n" % (stamp, self.label, line))
        try:
            self.proc.stdin.write((line + "\n").encode())
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError, ValueError):
            return None
        return stamp

    def alive(self):
        return self.proc is not None and self.proc.poll() is None

    def wait_exit(self, timeout):
        """Waits for the process to end; returns its status or None if it still runs."""
        try:
            self.exit_status = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None
        return self.exit_status

    def kill(self):
        if self.proc is not None and self.proc.poll() is None:
            self.proc.kill()
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                pass
        if self.proc is not None:
            self.exit_status = self.proc.returncode
        self.close_files()

    def close_files(self):
        for f in (self.proc.stdin if self.proc else None, getattr(self, "stderr_file", None)):
            try:
                if f:
                    f.close()
            except OSError:
                pass

    def stderr_text(self, limit=4000):
        try:
            self.stderr_file.flush()
        except (OSError, ValueError, AttributeError):
            pass
        try:
            with open(self.stderr_path, "rb") as f:
                data = f.read()
        except OSError:
            return ""
        text = data.decode("utf-8", "replace")
        return text[-limit:]

    def rss_kb(self):
        """Resident set size in kB from /proc, or None."""
        if not self.alive():
            return None
        try:
            with open("/proc/%d/status" % self.proc.pid) as f:
                for row in f:
                    if row.startswith("VmRSS:"):
                        return int(row.split()[1])
        except (OSError, ValueError, IndexError):
            return None
        return None

    def recent(self):
        """The last lines exchanged, each run of info lines cut to its last line."""
        rows = []
        run = 0
        lines = list(self.transcript)
        for i, row in enumerate(lines):
            is_info = row.startswith("< info")
            last_of_run = i + 1 == len(lines) or not lines[i + 1].startswith("< info")
            if is_info and not last_of_run:
                run += 1
                continue
            if is_info and run:
                rows.append("  (%d info lines)" % run)
            run = 0
            rows.append(row)
        return "\n".join(rows)


class EngineSpec:
    """How to start an engine: its command, UCI options and display name."""

    def __init__(self, command, options=(), name=None):
        self.argv = shlex.split(command)
        if not self.argv:
            raise ValueError("empty engine command")
        self.command = command
        self.options = []
        for item in options:
            if "=" not in item:
                raise ValueError("engine option must be NAME=VALUE: %r" % item)
            key, value = item.split("=", 1)
            self.options.append((key.strip(), value.strip()))
        self.name = name


def new_event_queue():
    return queue.Queue()
