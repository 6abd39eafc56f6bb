#!/usr/bin/env python3
"""The program's own options, as a shell user tries them:

    shell_options.py ENGINE

--help and -h print the usage on standard output (the argument forms, bench,
analyse and where the manual is) and exit 0; --version and -v print the name
and version and exit 0; any other first argument beginning with "-" prints a
message and the usage on standard error and exits 2. Standard input is a
pseudo-terminal that never ends, so an engine that went on to read it would
hang until the time-out. A first argument that is a console command still
starts the console.
"""
import subprocess
import sys

sys.dont_write_bytecode = True
from terminal_run import run_on_terminal  # noqa: E402


def is_usage(text):
    return (text.startswith(b"usage: quolm [COMMAND ...]\n") and b"quolm bench [DEPTH]" in text
            and b"quolm analyse FILE.pgn" in text and b"man quolm" in text)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    engine = sys.argv[1]
    failures = []
    for option in ("--help", "-h"):
        code, out, err = run_on_terminal([engine, option])
        if code != 0 or not is_usage(out) or err:
            failures.append(f"{option}: expected the usage and status 0, got {code}, {out!r}, {err!r}")
    for option in ("--version", "-v"):
        code, out, err = run_on_terminal([engine, option])
        if code != 0 or out != b"Quolm 0.2.1 QZ\n" or err:
            failures.append(f"{option}: expected the version and status 0, got {code}, {out!r}, {err!r}")
    for option in ("-x", "--hash", "-", "--help=1", "-help"):
        code, out, err = run_on_terminal([engine, option, "version"])
        if code != 2 or out or not err.startswith(f"quolm: unknown option {option}\n".encode()) \
                or not is_usage(err.split(b"\n\n", 1)[-1]):
            failures.append(f"{option}: expected the message, the usage on stderr and status 2, "
                            f"got {code}, {out!r}, {err!r}")
    # A console command first: the console as before.
    code, out, err = run_on_terminal([engine, "version"], send=b"quit\n")
    if code != 0 or out != b"Quolm 0.2.1 QZ, type help for the commands\nQuolm 0.2.1 QZ\n\n" or err:
        failures.append(f"version as a console command: got {code}, {out!r}, {err!r}")
    for f in failures:
        print("FAIL:", f)
    if not failures:
        print("shell options: ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
