#!/usr/bin/env python3
"""The console's greeting: one line when standard input is a terminal, nothing
when it is not.

    console_greeting.py ENGINE

Starts ENGINE with its standard input on a pseudo-terminal (its standard output
on a pipe, so that what it writes is read exactly as written), sends "version"
and "quit", and checks the output begins with the one greeting line. Then starts
it again with standard input a pipe and checks the greeting is not there.
"""
import os
import pty
import subprocess
import sys

GREETING = b"Quolm 0.2.1 QZ, type help for the commands\n"
VERSION = b"Quolm 0.2.1 QZ\n\n"


def run_on_terminal(engine):
    controller, terminal = pty.openpty()
    proc = subprocess.Popen([engine], stdin=terminal, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    os.close(terminal)
    try:
        os.write(controller, b"version\nquit\n")
        out, err = proc.communicate(timeout=30)
    finally:
        os.close(controller)
    return proc.returncode, out, err


def run_on_pipe(engine):
    proc = subprocess.run([engine], input=b"version\nquit\n", capture_output=True, timeout=30)
    return proc.returncode, proc.stdout, proc.stderr


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    engine = sys.argv[1]
    failures = []

    code, out, err = run_on_terminal(engine)
    if code != 0 or err:
        failures.append(f"terminal run: exit {code}, stderr {err!r}")
    if out != GREETING + VERSION:
        failures.append(f"terminal run: expected {GREETING + VERSION!r}, got {out!r}")

    code, out, err = run_on_pipe(engine)
    if code != 0 or err:
        failures.append(f"pipe run: exit {code}, stderr {err!r}")
    if out != VERSION:
        failures.append(f"pipe run: expected {VERSION!r}, got {out!r}")

    for f in failures:
        print("FAIL:", f)
    if not failures:
        print("greeting on a terminal only: ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
