#!/usr/bin/env python3
"""The command line "ENGINE bench [depth]" as testers run it: the bench line,
exit status 0, and standard input never read.

    bench_command_line.py ENGINE

Standard input is a pseudo-terminal that never ends, as when a tester is started
from a terminal: an engine that read it would wait until the time-out. Checks
that the line is "<n> nodes <m> nps" and nothing else, that <n> is the count the
console command "bench" prints, that a depth changes the search, and that a bad argument (a number out of
1..63, a word, anything after the depth) is refused with the usage and status 1,
without reading standard input.
"""
import re
import subprocess
import sys

sys.dont_write_bytecode = True
from terminal_run import run_on_terminal  # noqa: E402

BENCH_LINE = re.compile(rb"^([0-9]+) nodes ([0-9]+) nps\n$")
TIMEOUT = 120


def bench_count(out):
    match = BENCH_LINE.match(out)
    return int(match.group(1)) if match else None


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    engine = sys.argv[1]
    failures = []

    console = subprocess.run([engine], input=b"bench\nquit\n", capture_output=True, timeout=TIMEOUT)
    signature = bench_count(console.stdout)
    if signature is None:
        failures.append(f"console bench: unexpected output {console.stdout!r}")

    code, out, err = run_on_terminal([engine, "bench"])
    if code is None:
        failures.append("bench: did not end by itself with standard input a terminal")
    elif code != 0 or err:
        failures.append(f"bench: exit {code}, stderr {err!r}")
    if bench_count(out) is None or bench_count(out) != signature:
        failures.append(f"bench: expected the line of {signature} nodes alone, got {out!r}")

    shallow, deeper = None, None
    for depth in ("2", "3"):
        code, out, err = run_on_terminal([engine, "bench", depth])
        count = bench_count(out)
        if code != 0 or err or count is None:
            failures.append(f"bench {depth}: exit {code}, output {out!r}, stderr {err!r}")
        if depth == "2":
            shallow = count
        else:
            deeper = count
    if shallow is not None and deeper is not None and not shallow < deeper < (signature or 0):
        failures.append(f"bench 2, bench 3 and bench: counts {shallow}, {deeper}, {signature} not rising")

    for bad in (["0"], ["64"], ["-1"], ["99999999999"], ["x"], ["5", "extra"], ["version"]):
        code, out, err = run_on_terminal([engine, "bench"] + bad)
        if code != 1 or not out.startswith(b"usage: quolm bench [depth]") or b"quolm analyse" not in out or err:
            failures.append(f"bench {' '.join(bad)}: expected the usage and status 1, got {code}, {out!r}, {err!r}")

    for f in failures:
        print("FAIL:", f)
    if not failures:
        print(f"bench command line: ok ({signature} nodes)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
