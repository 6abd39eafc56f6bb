#!/usr/bin/env python3
"""Plays complete games between two UCI engines as a chess interface would,
refereed by Stockfish, and reports every fault: illegal moves, time forfeits,
crashes, hangs, protocol errors and memory growth. Exit status 0 only when no
fault occurred.

Example:
  tools/match.py --engine1 build/release/quolm --engine2 /usr/games/stockfish \\
      --engine2-option "Skill Level=0" --games 10 --tc 10+0.1 --ponder --pgn games.pgn

Chess960 games (UCI_Chess960 set on both engines and the referee, castling
written as the king taking its own rook), from random start positions or
from the FENs of --openings:
  tools/match.py --variant chess960 --engine1 ... --engine2 ... --games 20
"""

import argparse
import os
import queue
import random
import shutil
import sys
import tempfile
import threading
import time
import traceback

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from matchlib import chess960, pgn  # noqa: E402
from matchlib.elo import elo_difference  # noqa: E402
from matchlib.arbiter import Arbiter, Fault, TimeControl  # noqa: E402
from matchlib.engine import EngineSpec, LineLog  # noqa: E402
from matchlib.openings import Opening, extend_randomly, read_openings  # noqa: E402
from matchlib.referee import DEFAULT_REFEREE, Referee, RefereeError  # noqa: E402
from matchlib.chessrules import START_FEN  # noqa: E402


def parse_args(argv):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--engine1", required=True, help="command of the first engine")
    p.add_argument("--engine1-option", action="append", default=[], metavar="NAME=VALUE")
    p.add_argument("--engine1-name")
    p.add_argument("--engine2", default=DEFAULT_REFEREE, help="command of the second engine (default %(default)s)")
    p.add_argument("--engine2-option", action="append", default=[], metavar="NAME=VALUE")
    p.add_argument("--engine2-name")
    p.add_argument("--games", type=int, default=2)
    p.add_argument("--tc", default="10+0.1", help="[moves/]seconds[+increment], default %(default)s")
    p.add_argument("--movetime", type=int, metavar="MS", help="fixed time per move instead of clocks")
    p.add_argument("--ponder", action="store_true", help="let both engines ponder on the opponent's time")
    p.add_argument("--ponder-terminal", action="store_true",
                   help="also ponder when the expected reply leaves no legal move")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--max-moves", type=int, default=0, metavar="N",
                   help="adjudicate a draw after N moves (0: play to the end)")
    p.add_argument("--openings", metavar="FILE", help="FEN/EPD lines or coordinate move lines")
    p.add_argument("--random-plies", type=int, default=0, metavar="N",
                   help="random legal plies after the opening; each start is played with both colours")
    p.add_argument("--variant", choices=("standard", "chess960"), default="standard",
                   help="chess960: start positions drawn from the 960 (or taken from --openings), "
                        "UCI_Chess960 set on both engines and the referee")
    p.add_argument("--castling-field", choices=("xfen", "shredder"), default="xfen",
                   help="Chess960: how the FEN sent to the engines writes castling rights, "
                        "KQkq (a file letter where that is ambiguous) or the rooks' files as in HAha "
                        "(default %(default)s)")
    p.add_argument("--pgn", metavar="FILE", help="append the games to this PGN file")
    p.add_argument("--concurrency", type=int, default=1)
    p.add_argument("--lag-ms", type=int, default=50, help="time a move may exceed the clock by (default %(default)s)")
    p.add_argument("--hang-margin", type=float, default=5.0, metavar="S",
                   help="seconds past the clock (or after stop) before an engine counts as hung")
    p.add_argument("--ready-timeout", type=float, default=15.0, metavar="S",
                   help="seconds to wait for uciok / readyok / exit after quit")
    p.add_argument("--isready-probe", action="store_true",
                   help="send isready during each search and expect readyok")
    p.add_argument("--check-pv", action="store_true", help="referee the whole last pv of every search")
    p.add_argument("--rss", action="store_true", help="report the engines' resident memory across games")
    p.add_argument("--max-rss-growth", type=int, default=0, metavar="KB",
                   help="fault when an engine grows by more than KB after the first quarter of its games")
    p.add_argument("--referee", default=DEFAULT_REFEREE)
    p.add_argument("--workdir", help="working directory of the engines (default: a fresh temporary one)")
    p.add_argument("--engine-file", action="append", default=[], metavar="PATH",
                   help="copy this file into each engine's working directory (an opening book, say)")
    p.add_argument("--log", metavar="FILE", help="write every line exchanged with the engines")
    p.add_argument("--fault-lines", type=int, default=5, metavar="N",
                   help="list at most N faults of each sort (default %(default)s)")
    p.add_argument("--quiet", action="store_true")
    args = p.parse_args(argv)
    if args.games < 1 or args.concurrency < 1:
        p.error("--games and --concurrency must be positive")
    try:
        args.tc = TimeControl(args.tc, args.movetime)
    except ValueError as exc:
        p.error(str(exc))
    return args


def resolve_command(command):
    """Makes a relative program path absolute: the engines run in another directory."""
    words = command.split(None, 1)
    prog = words[0]
    if "/" in prog and not os.path.isabs(prog):
        prog = os.path.abspath(prog)
    elif "/" not in prog:
        prog = shutil.which(prog, path=os.environ.get("PATH", "") + ":/usr/games") or prog
    return prog + ("" if len(words) == 1 else " " + words[1])


class Match:
    def __init__(self, args):
        self.args = args
        self.specs = {
            1: EngineSpec(resolve_command(args.engine1), args.engine1_option, args.engine1_name),
            2: EngineSpec(resolve_command(args.engine2), args.engine2_option, args.engine2_name),
        }
        self.chess960 = args.variant == "chess960"
        if self.chess960:
            for engine in self.specs.values():
                if all(key != "UCI_Chess960" for key, _ in engine.options):
                    engine.options.append(("UCI_Chess960", "true"))
        self.jobs = queue.Queue()
        for index in range(args.games):
            self.jobs.put(index)
        self.lock = threading.Lock()
        self.records = []
        self.faults = []
        self.instances = []  # (slot, label, engine) for the memory report
        self.unplayed = 0
        self.pgn_file = open(args.pgn, "a") if args.pgn else None
        self.workdir = args.workdir or tempfile.mkdtemp(prefix="quolm-match-")
        self.openings = None

    def say(self, text):
        if not self.args.quiet:
            with self.lock:
                print(text, flush=True)

    def opening_for(self, referee, index):
        pair = index // 2 if (self.openings or self.args.random_plies or self.chess960) else index
        base = Opening(START_FEN, [])
        if self.openings:
            base = self.openings[pair % len(self.openings)]
        elif self.chess960:
            number = random.Random("chess960:%d:%d" % (self.args.seed, pair)).randrange(chess960.COUNT)
            base = Opening(chess960.start_fen(number), [])
        if self.chess960:
            base = Opening(chess960.castling_spelling(base.fen, self.args.castling_field == "shredder"),
                           base.moves)
        rng = random.Random("%d:%d" % (self.args.seed, pair))
        return extend_randomly(referee, base, self.args.random_plies, rng)

    def worker(self, wid):
        args = self.args
        log = LineLog("%s.w%d" % (args.log, wid) if args.concurrency > 1 else args.log) if args.log else None
        try:
            referee = Referee(args.referee, chess960=self.chess960)
        except (OSError, RefereeError) as exc:
            with self.lock:
                self.faults.append(Fault("setup", "referee", None, None, "cannot start %s: %s" % (args.referee, exc)))
            return
        folder = os.path.join(self.workdir, "w%d" % wid)
        os.makedirs(folder, exist_ok=True)
        for path in args.engine_file:
            shutil.copy(path, folder)
        arb = Arbiter(args, referee, folder, log)
        slots = {1: None, 2: None}
        starts = {1: 0, 2: 0}
        try:
            self.play_jobs(wid, arb, referee, slots, starts)
        except Exception as exc:  # the tool's own failure must not pass as a clean match
            arb.faults.append(Fault("internal", "match.py", arb.round, arb.ply,
                                    "%s: %s" % (type(exc).__name__, exc), traceback.format_exc()))
        finally:
            for eng in slots.values():
                if eng is not None and not eng.retired:
                    if eng.alive() and not getattr(eng, "hung", False):
                        arb.quit(eng)
                    else:
                        arb.check_stderr(eng)
                        arb.retire(eng)
            referee.close()
            if log:
                log.close()
            with self.lock:
                self.faults.extend(arb.faults)

    def play_jobs(self, wid, arb, referee, slots, starts):
        args = self.args
        shown = 0  # the worker's faults already listed under a game's line
        while True:
            try:
                index = self.jobs.get_nowait()
            except queue.Empty:
                break
            for slot in (1, 2):
                eng = slots[slot]
                if eng is not None and (eng.retired or not eng.alive() or getattr(eng, "hung", False)):
                    arb.check_stderr(eng)
                    arb.retire(eng)
                    eng = slots[slot] = None
                if eng is None:
                    starts[slot] += 1
                    label = "engine%d.w%d.%d" % (slot, wid, starts[slot])
                    eng = slots[slot] = arb.launch(self.specs[slot], label, args.ponder)
                    if eng is not None:
                        eng.slot = slot
                        with self.lock:
                            self.instances.append(eng)
            if slots[1] is None or slots[2] is None:
                if max(starts.values()) > 3:
                    self.say("worker %d: an engine does not start; giving up" % wid)
                    break
                continue
            one_white = index % 2 == 0
            engines = {"w": slots[1], "b": slots[2]} if one_white else {"w": slots[2], "b": slots[1]}
            opening = self.opening_for(referee, index)
            record = arb.play(index + 1, engines, opening.fen, opening.moves, 1 if one_white else 2)
            for eng in engines.values():
                rss = eng.rss_kb()
                if rss is not None:
                    eng.rss_samples.append((index + 1, rss))
            self.finish(record, arb.faults[shown:])
            shown = len(arb.faults)

    def finish(self, record, faults):
        """Records a game and prints its line, followed by the faults seen since
        the previous game's line (so that a long match shows them as they come)."""
        with self.lock:
            self.records.append(record)
            if self.pgn_file:
                self.pgn_file.write(pgn.game_text(record))
                self.pgn_file.flush()
            done = len(self.records)
        lines = ["Game %d (%d/%d): %s - %s %s {%s} %d plies"
                 % (record.round, done, self.args.games, record.white, record.black, record.result,
                    record.reason, len(record.plies))]
        lines += ["  " + fault.headline() for fault in faults]
        self.say("\n".join(lines))

    def run(self):
        args = self.args
        if args.openings:
            referee = Referee(args.referee, chess960=self.chess960)
            try:
                self.openings = read_openings(args.openings, referee)
            finally:
                referee.close()
        started = time.monotonic()
        threads = [threading.Thread(target=self.worker, args=(w,), daemon=True)
                   for w in range(min(args.concurrency, args.games))]
        for t in threads:
            t.start()
        try:
            for t in threads:
                while t.is_alive():
                    t.join(0.5)
        except KeyboardInterrupt:
            for eng in list(self.instances):
                eng.kill()
            print("\ninterrupted after %d games" % len(self.records))
            raise SystemExit(130)
        self.elapsed = time.monotonic() - started
        if self.pgn_file:
            self.pgn_file.close()
        self.memory_faults()
        return self.report()

    def memory_faults(self):
        limit = self.args.max_rss_growth
        if not limit:
            return
        for eng in self.instances:
            growth = rss_growth(eng.rss_samples)
            if growth is not None and growth > limit:
                self.faults.append(Fault("memory", "%s (%s)" % (eng.name, eng.label), None, None,
                                         "resident memory grew by %d kB after warm-up (limit %d kB): %s"
                                         % (growth, limit, rss_story(eng.rss_samples))))

    def report(self):
        args = self.args
        names = {1: None, 2: None}
        for eng in self.instances:
            names[eng.slot] = names[eng.slot] or eng.name
        name1 = names[1] or self.specs[1].command
        name2 = names[2] or self.specs[2].command
        wins = losses = draws = 0
        terminations = {}
        for rec in self.records:
            terminations[rec.termination] = terminations.get(rec.termination, 0) + 1
            if rec.result == "1/2-1/2":
                draws += 1
            elif rec.result in ("1-0", "0-1"):
                one_won = (rec.result == "1-0") == (rec.white_slot == 1)
                if one_won:
                    wins += 1
                else:
                    losses += 1
        played = wins + losses + draws
        print("")
        print("Match: %s vs %s, %d %sgames at %s%s in %.1fs"
              % (name1, name2, len(self.records), "Chess960 " if self.chess960 else "", args.tc.text,
                 ", pondering" if args.ponder else "", self.elapsed))
        self.unplayed = args.games - len(self.records)
        if self.unplayed:
            print("Games not played (an engine failed to start): %d" % self.unplayed)
        if played:
            print("Score of %s: +%d -%d =%d  %.1f/%d (%.1f%%)"
                  % (name1, wins, losses, draws, wins + draws / 2.0, played, 100.0 * (wins + draws / 2.0) / played))
            elo = elo_difference(wins, losses, draws)
            if elo:
                print("Elo difference of %s: %+.1f +/- %.1f (95%%)" % (name1, elo[0], elo[1]))
        print("Terminations: " + ", ".join("%s %d" % kv for kv in sorted(terminations.items())))
        if args.rss or args.max_rss_growth:
            print("Resident memory (kB) per engine process, sampled after each of its games:")
            for slot in (1, 2):
                group = sorted((e for e in self.instances if e.slot == slot), key=lambda e: e.label)
                for eng in group:
                    print("  %s (%s): %s" % (eng.name, eng.label, rss_story(eng.rss_samples)))
                growths = [g for g in (rss_growth(e.rss_samples) for e in group) if g is not None]
                if growths:
                    print("  engine%d: largest growth after warm-up %+d kB over %d processes"
                          % (slot, max(growths), len(group)))
        kinds = {}
        for f in self.faults:
            kinds[f.kind] = kinds.get(f.kind, 0) + 1
        print("Faults: %d%s" % (len(self.faults), "" if not kinds else " (" + ", ".join(
            "%s %d" % kv for kv in sorted(kinds.items())) + ")"))
        # Faults of one sort repeat (a formatting slip shows in every search):
        # the first few of each sort are listed, the others counted.
        listed = {}
        hidden = {}
        for f in self.faults:
            sort = (f.kind, f.engine, f.detail.split(":")[0])
            listed[sort] = listed.get(sort, 0) + 1
            if listed[sort] > args.fault_lines:
                hidden[sort] = hidden.get(sort, 0) + 1
                continue
            print("  " + f.headline())
            if f.context and listed[sort] <= 3:
                for row in f.context.rstrip().split("\n")[-25:]:
                    print("      | " + row)
        for sort, count in hidden.items():
            print("  ... and %d more [%s] %s: %s" % (count, sort[0], sort[1], sort[2]))
        if self.faults:
            print("Engine working directory (standard error files): %s" % self.workdir)
        elif not args.workdir:
            shutil.rmtree(self.workdir, ignore_errors=True)
        return 1 if self.faults or self.unplayed else 0


def rss_growth(samples):
    if len(samples) < 2:
        return None
    warm = samples[len(samples) // 4][1]
    return samples[-1][1] - warm


def rss_story(samples):
    if not samples:
        return "no samples"
    values = [v for _, v in samples]
    growth = rss_growth(samples)
    return "%d samples, first %d, peak %d, last %d, growth after warm-up %s" % (
        len(values), values[0], max(values), values[-1], "n/a" if growth is None else "%+d" % growth)


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    try:
        match = Match(args)
    except ValueError as exc:
        print("match.py: %s" % exc, file=sys.stderr)
        return 2
    try:
        return match.run()
    except (RefereeError, ValueError, OSError) as exc:
        print("match.py: %s" % exc, file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
