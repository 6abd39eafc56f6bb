"""Plays games between two UCI engines the way a chess interface does: it keeps
the clocks, sends positions, "go", "go ponder", "ponderhit" and "stop", referees
every move and records everything the engines do wrong as faults."""

import queue
import time

from . import chessrules, uciproto
from .chessrules import START_FEN
from .engine import UciEngine

OTHER = {"w": "b", "b": "w"}
COLOUR = {"w": "White", "b": "Black"}


class Fault:
    __slots__ = ("kind", "engine", "round", "ply", "detail", "context")

    def __init__(self, kind, engine, rnd, ply, detail, context=""):
        self.kind = kind
        self.engine = engine
        self.round = rnd
        self.ply = ply
        self.detail = detail
        self.context = context

    def headline(self):
        where = "game %s" % self.round if self.round is not None else "start-up"
        if self.ply is not None:
            where += ", ply %d" % self.ply
        return "[%s] %s (%s): %s" % (self.kind, self.engine, where, self.detail)


class EngineDied(Exception):
    def __init__(self, engine):
        self.engine = engine


class EngineHung(Exception):
    def __init__(self, engine, what):
        self.engine = engine
        self.what = what


class TimeControl:
    """[moves/]base[+inc] in seconds, or a fixed movetime in ms."""

    def __init__(self, text=None, movetime_ms=None):
        self.moves = 0
        self.base = 0.0
        self.inc = 0.0
        self.movetime_ms = movetime_ms
        if movetime_ms:
            self.text = "movetime %dms" % movetime_ms
            return
        self.text = text
        rest = text
        if "/" in rest:
            moves, rest = rest.split("/", 1)
            self.moves = int(moves)
        if "+" in rest:
            base, inc = rest.split("+", 1)
            self.inc = float(inc)
        else:
            base = rest
        self.base = float(base)
        if self.base <= 0 or self.inc < 0 or self.moves < 0:
            raise ValueError("bad time control %r" % text)

    def pgn(self):
        if self.movetime_ms:
            return "%g/move" % (self.movetime_ms / 1000.0)
        text = "%g" % self.base
        if self.moves:
            text = "%d/%s" % (self.moves, text)
        if self.inc:
            text += "+%g" % self.inc
        return text


class Ply:
    __slots__ = ("side", "fullmove", "uci", "san", "comment")

    def __init__(self, side, fullmove, uci, san, comment):
        self.side = side
        self.fullmove = fullmove
        self.uci = uci
        self.san = san
        self.comment = comment


class GameRecord:
    def __init__(self, rnd, white, black, start_fen, time_control):
        self.event = "Quolm match"
        self.site = "local"
        self.started = time.time()
        self.round = rnd
        self.white = white
        self.black = black
        self.start_fen = start_fen
        self.time_control = time_control
        self.plies = []
        self.result = "*"
        self.termination = "unterminated"
        self.reason = ""
        self.white_slot = None  # which engine of the match played white: 1 or 2
        self.variant = "standard"


class Arbiter:
    """One worker: a referee, an event queue and the engines that play on it."""

    def __init__(self, cfg, referee, workdir, log=None):
        self.cfg = cfg
        self.referee = referee
        self.workdir = workdir
        self.log = log
        self.events = queue.Queue()
        self.faults = []
        self.round = None
        self.ply = None

    # -- faults ------------------------------------------------------------

    def fault(self, kind, engine, detail, context=""):
        name = "%s (%s)" % (engine.name, engine.label) if engine is not None else "-"
        self.faults.append(Fault(kind, name, self.round, self.ply, detail, context))

    # -- engine life -------------------------------------------------------

    def launch(self, setup, label, ponder):
        """Starts an engine and runs the UCI handshake; returns it or None."""
        engine = UciEngine(setup, self.events, label, self.workdir, self.log)
        engine.phase = "handshake"
        engine.state = "idle"
        engine.pending_ready = []
        engine.retired = False
        engine.id_name = None
        engine.id_author = False
        try:
            engine.start()
        except OSError as exc:
            self.fault("crash", engine, "cannot start %r: %s" % (setup.command, exc))
            return None
        try:
            engine.send("uci")
            if self.pump(engine, "uciok", time.monotonic() + self.cfg.ready_timeout) is None:
                self.fault("protocol", engine, "no uciok within %gs" % self.cfg.ready_timeout, engine.recent())
                self.retire(engine)
                return None
            engine.phase = "ready"
            if engine.id_name and not setup.name:
                engine.name = engine.id_name
            for key, value in setup.options:
                if key not in engine.options:
                    self.fault("protocol", engine, "engine announces no option %r" % key)
                engine.send("setoption name %s value %s" % (key, value))
            if "Ponder" in engine.options:
                engine.send("setoption name Ponder value %s" % ("true" if ponder else "false"))
            if not self.sync(engine):
                self.retire(engine)
                return None
        except EngineDied:
            self.report_death(engine, "during start-up")
            self.retire(engine)
            return None
        return engine

    def sync(self, engine):
        """isready / readyok round trip; records a fault when it fails. Waits
        until every isready sent so far is answered."""
        engine.send("isready")
        engine.pending_ready.append(None)  # waited for here, not by a deadline
        deadline = time.monotonic() + self.cfg.ready_timeout
        while None in engine.pending_ready:
            if self.pump(engine, "readyok", deadline) is None:
                self.fault("protocol", engine, "no readyok within %gs" % self.cfg.ready_timeout,
                           engine.recent())
                engine.pending_ready = []
                return False
        return True

    def retire(self, engine):
        engine.retired = True
        engine.kill()

    def quit(self, engine):
        engine.quitting = True
        engine.send("quit")
        status = engine.wait_exit(self.cfg.ready_timeout)
        if status is None:
            self.fault("hang", engine, "still running %gs after quit" % self.cfg.ready_timeout)
        elif status != 0:
            self.fault("crash", engine, "exit status %d after quit" % status, engine.stderr_text())
        self.check_stderr(engine)
        self.retire(engine)

    def check_stderr(self, engine):
        text = engine.stderr_text()
        if text.strip() and not getattr(engine, "stderr_reported", False):
            engine.stderr_reported = True
            self.fault("stderr", engine, "wrote to standard error", text)

    def report_death(self, engine, when):
        status = engine.wait_exit(2.0)
        what = "exited with status %s" % status
        if status is not None and status < 0:
            what = "killed by signal %d" % -status
        context = engine.recent()
        err = engine.stderr_text()
        if err.strip():
            context += "\n--- standard error ---\n" + err
            engine.stderr_reported = True
        self.fault("crash", engine, "%s %s" % (what, when), context)

    # -- event handling ----------------------------------------------------

    def pump(self, want_engine, want, deadline):
        """Handles engine output until want_engine delivers 'want' (returns the
        event) or the deadline passes (returns None). A process exit raises
        EngineDied."""
        while True:
            now = time.monotonic()
            wait = deadline - now
            for eng in self.active:
                for due in eng.pending_ready:
                    if due is not None:
                        wait = min(wait, due - now)
            if wait <= 0:
                self.expire_ready(now)
                if deadline - now <= 0:
                    return None
                continue
            try:
                ev = self.events.get(timeout=wait)
            except queue.Empty:
                continue
            kind = self.dispatch(ev)
            if kind == "eof":
                if getattr(ev.engine, "quitting", False):
                    continue
                raise EngineDied(ev.engine)
            if ev.engine is want_engine and kind == want:
                return ev

    def expire_ready(self, now):
        for eng in self.active:
            keep = []
            for due in eng.pending_ready:
                if due is not None and due <= now:
                    self.fault("protocol", eng, "no readyok within %gs of isready during a search"
                               % self.cfg.ready_timeout, eng.recent())
                else:
                    keep.append(due)
            eng.pending_ready = keep

    @property
    def active(self):
        return [e for e in getattr(self, "engines_in_play", ()) if e is not None]

    def dispatch(self, ev):
        eng = ev.engine
        if eng.retired:
            return None
        line = ev.line
        if line is None:
            return "eof"
        words = line.split()
        head = words[0] if words else ""
        if eng.phase == "handshake":
            if head == "id" and len(words) >= 3 and words[1] == "name":
                eng.id_name = line.split(None, 2)[2].strip()
                eng.seen_id = True
            elif head == "id":
                eng.seen_id = True
                eng.id_author = eng.id_author or words[1:2] == ["author"]
            elif head == "option":
                name, error = uciproto.parse_option(line)
                if error:
                    self.fault("protocol", eng, "%s: %r" % (error, line))
                else:
                    eng.options.add(name)
            elif head == "uciok":
                if not eng.id_name or not getattr(eng, "id_author", False):
                    self.fault("protocol", eng, "uci reply without 'id name' and 'id author'")
                return "uciok"
            elif getattr(eng, "seen_id", False) and words and head not in uciproto.ENGINE_WORDS:
                self.fault("protocol", eng, "unexpected line in the uci reply: %r" % line)
            return None
        if head == "readyok":
            if not eng.pending_ready:
                self.fault("protocol", eng, "readyok without isready")
                return None
            eng.pending_ready.pop(0)
            return "readyok"
        if head == "bestmove":
            return self.on_bestmove(eng, ev)
        if head == "info":
            self.on_info(eng, line)
            return None
        if head in ("copyprotection", "registration"):
            return None
        self.fault("protocol", eng, "malformed line: %r" % line, eng.recent())
        return None

    def on_info(self, eng, line):
        info, error = uciproto.parse_info(line)
        if error:
            self.fault("protocol", eng, "%s: %r" % (error, line))
            return
        if line.split()[1:2] == ["string"]:
            return
        if info.upper_case:
            self.upper_case(eng, info.upper_case, line)
        if eng.state == "idle":
            self.fault("protocol", eng, "info outside a search: %r" % line)
            return
        if info.pv:
            if info.pv[0] not in eng.search_legal:
                self.fault("protocol", eng, "info pv starts with an illegal move %s in %s: %r"
                           % (info.pv[0], eng.search_fen, line), eng.recent())
            eng.last_pv = info.pv
        if eng.state == "search":
            if info.depth is not None:
                eng.last_depth = info.depth
            if info.score is not None:
                eng.last_score = info.score

    def on_bestmove(self, eng, ev):
        if eng.state in ("search", "stopping"):
            eng.bestmove_line = ev.line
            eng.state = "idle"
            return "bestmove"
        if eng.state == "ponder":
            self.fault("protocol", eng, "bestmove while pondering, before ponderhit or stop: %r" % ev.line,
                       eng.recent())
            eng.state = "idle"
            eng.ponder_move = None
            return None
        self.fault("protocol", eng, "bestmove without go: %r" % ev.line, eng.recent())
        return None

    # -- one game ------------------------------------------------------------

    def play(self, rnd, engines, start_fen, opening, white_slot):
        """engines: {'w': UciEngine, 'b': UciEngine}. opening: coordinate moves
        played before the engines take over (already known legal)."""
        cfg = self.cfg
        self.round = rnd
        self.ply = None
        self.engines_in_play = list(engines.values())
        record = GameRecord(rnd, engines["w"].name, engines["b"].name, start_fen, cfg.tc.pgn())
        record.white_slot = white_slot
        record.variant = getattr(cfg, "variant", "standard")
        for eng in engines.values():
            eng.state = "idle"
            eng.ponder_move = None
            eng.last_pv = None
        try:
            for eng in engines.values():
                eng.send("ucinewgame")
                if not self.sync(eng):
                    return self.abandon(record, engines, eng, "does not answer isready")
        except EngineDied as died:
            self.report_death(died.engine, "before the game")
            return self.abandon(record, engines, died.engine, "crashed")
        try:
            return self.run(record, engines, start_fen, opening)
        except EngineDied as died:
            self.report_death(died.engine, "in the game")
            return self.abandon(record, engines, died.engine, "crashed")
        except EngineHung as hung:
            self.fault("hang", hung.engine, hung.what, hung.engine.recent())
            hung.engine.hung = True
            return self.abandon(record, engines, hung.engine, "hangs")

    def abandon(self, record, engines, culprit, what):
        side = "w" if engines["w"] is culprit else "b"
        record.result = "0-1" if side == "w" else "1-0"
        record.termination = "abandoned"
        record.reason = "%s %s" % (COLOUR[side], what)
        self.wind_down(engines, skip=culprit)
        return record

    def wind_down(self, engines, skip=None):
        """Stops any search still running after the game ended."""
        for eng in engines.values():
            if eng is skip or eng.retired or not eng.alive():
                continue
            try:
                if eng.state in ("search", "ponder"):
                    eng.state = "stopping"
                    eng.send("stop")
                    if self.pump(eng, "bestmove", time.monotonic() + self.cfg.hang_margin) is None:
                        self.fault("hang", eng, "no bestmove within %gs of stop" % self.cfg.hang_margin,
                                   eng.recent())
                        eng.hung = True
                        continue
                    eng.state = "idle"
                if not self.sync(eng):
                    eng.hung = True
            except EngineDied:
                self.report_death(eng, "after the game")

    def position_command(self, start_fen, moves):
        # A Chess960 game always names its start position, the standard one too.
        standard = start_fen == START_FEN and getattr(self.cfg, "variant", "standard") == "standard"
        text = "position startpos" if standard else "position fen " + start_fen
        if moves:
            text += " moves " + " ".join(moves)
        return text

    def clock_text(self, clock, moves_left):
        """The clock fields of a go command; moves_left is the number of moves
        the searching side has until the next time control (0: none)."""
        tc = self.cfg.tc
        if tc.movetime_ms:
            return "movetime %d" % tc.movetime_ms
        text = "wtime %d btime %d" % (max(1, int(clock["w"] * 1000)), max(1, int(clock["b"] * 1000)))
        if tc.inc:
            ms = int(round(tc.inc * 1000))
            text += " winc %d binc %d" % (ms, ms)
        if moves_left:
            text += " movestogo %d" % moves_left
        return text

    def moves_left(self, made, side):
        moves = self.cfg.tc.moves
        return moves - made[side] % moves if moves else 0

    def run(self, record, engines, start_fen, opening):
        cfg = self.cfg
        tc = cfg.tc
        ref = self.referee
        moves = []
        info = ref.query(start_fen)
        history = []
        clock = {"w": tc.base, "b": tc.base}
        made = {"w": 0, "b": 0}
        pending_ponder = None

        for mv in opening:
            side = chessrules.side_to_move(info.fen)
            after = ref.query(info.fen, [mv])
            history.append(chessrules.repetition_key(info.fen, info.legal))
            record.plies.append(Ply(side, chessrules.fullmove_number(info.fen), mv,
                                    chessrules.san(info.fen, mv, info.legal, after.in_check,
                                                   after.in_check and not after.legal),
                                    "book"))
            moves.append(mv)
            info = after

        while True:
            side = chessrules.side_to_move(info.fen)
            key = chessrules.repetition_key(info.fen, info.legal)
            history.append(key)
            self.ply = len(moves) + 1
            if not self.decide(record, info, history, moves):
                break
            eng = engines[side]
            tomove_legal = set(info.legal)
            cmd = self.position_command(start_fen, moves)
            if eng.state == "ponder" and eng.ponder_move == moves[-1]:
                t0 = eng.send("ponderhit")
                eng.state = "search"
            else:
                if eng.state == "ponder":
                    eng.state = "stopping"
                    t_stop = eng.send("stop")
                    got = self.pump(eng, "bestmove", time.monotonic() + cfg.hang_margin)
                    if got is None:
                        raise EngineHung(eng, "no bestmove within %gs of stop (ponder miss)" % cfg.hang_margin)
                    if t_stop is not None and got.time < t_stop:
                        self.early_bestmove(eng)
                    self.check_stopped(eng)
                eng.send(cmd)
                go_line = "go " + self.clock_text(clock, self.moves_left(made, side))
                t0 = eng.send(go_line)
                eng.go_line = go_line
                eng.state = "search"
            if t0 is None:
                raise EngineDied(eng)
            eng.search_legal = tomove_legal
            eng.search_fen = info.fen
            eng.search_cmd = cmd
            eng.last_score = None
            eng.last_depth = None
            eng.last_pv = None

            if pending_ponder is not None:
                self.start_ponder(pending_ponder, start_fen, moves, clock, made)
                pending_ponder = None

            if tc.movetime_ms:
                allowed = tc.movetime_ms / 1000.0
            else:
                allowed = clock[side]
            probe_at = t0 + allowed * 0.3 if cfg.isready_probe else None
            deadline = t0 + allowed + cfg.hang_margin
            got = None
            while got is None:
                limit = deadline if probe_at is None else min(deadline, probe_at)
                got = self.pump(eng, "bestmove", limit)
                if got is None and probe_at is not None and time.monotonic() >= probe_at:
                    if eng.state == "search":
                        eng.send("isready")
                        eng.pending_ready.append(time.monotonic() + cfg.ready_timeout)
                    probe_at = None
                    continue
                if got is None:
                    raise EngineHung(eng, "no bestmove %.1fs after go (%.3fs on the clock)"
                                     % (allowed + cfg.hang_margin, allowed))
            elapsed = got.time - t0
            if elapsed < 0:
                self.early_bestmove(eng)
                elapsed = 0.0
            move, ponder = self.read_bestmove(eng)

            # clock
            over = elapsed - allowed
            if not tc.movetime_ms:
                # An overrun within the lag allowance costs nothing more: the
                # clock stops at zero rather than going into debt.
                clock[side] = max(0.0, clock[side] - elapsed)
                made[side] += 1
                clock[side] += tc.inc
                if tc.moves and made[side] % tc.moves == 0:
                    clock[side] += tc.base
            if over * 1000.0 > cfg.lag_ms:
                self.fault("time", eng, "used %.3fs with %.3fs on the clock (lag allowed %dms)"
                           % (elapsed, allowed, cfg.lag_ms),
                           "%s\n%s\n%s" % (cmd, eng.go_line, eng.bestmove_line))
                record.result = "1/2-1/2" if not chessrules.has_mating_material(info.fen, OTHER[side]) else (
                    "0-1" if side == "w" else "1-0")
                record.termination = "time forfeit"
                record.reason = "%s loses on time" % COLOUR[side]
                break

            if move not in tomove_legal:
                self.fault("illegal", eng, "illegal move %r in %s" % (move, info.fen),
                           "%s\n%s\n%s" % (cmd, eng.go_line, eng.bestmove_line))
                record.result = "0-1" if side == "w" else "1-0"
                record.termination = "illegal move"
                record.reason = "%s makes an illegal move: %s" % (COLOUR[side], move)
                break

            if cfg.check_pv and eng.last_pv:
                self.check_pv_line(eng, info.fen, eng.last_pv)

            after = ref.query(info.fen, [move])
            san = chessrules.san(info.fen, move, info.legal, after.in_check,
                                 after.in_check and not after.legal)
            record.plies.append(Ply(side, chessrules.fullmove_number(info.fen), move, san,
                                    self.comment(eng, elapsed)))
            moves.append(move)
            if ponder is not None and ponder not in after.legal:
                self.fault("protocol", eng, "ponder move %s is illegal after %s in %s"
                           % (ponder, move, info.fen), "%s\n%s" % (cmd, eng.bestmove_line))
                ponder = None
            info = after
            if cfg.ponder and ponder is not None:
                pending_ponder = (eng, ponder, after.fen)

        self.ply = None
        self.wind_down(engines)
        return record

    def upper_case(self, eng, move, line):
        self.fault("protocol", eng, "promotion letter in upper case: %s for %s in %r"
                   % (move, move.lower(), line))

    def read_bestmove(self, eng):
        """The move and ponder move of the last bestmove line, promotion letters lowered."""
        move, ponder, error = uciproto.parse_bestmove(eng.bestmove_line)
        if error:
            self.fault("protocol", eng, "%s: %r" % (error, eng.bestmove_line), eng.recent())
        for token in (move, ponder):
            if token and uciproto.upper_promotion(token):
                self.upper_case(eng, token, eng.bestmove_line)
        return (move.lower() if move else move), (ponder.lower() if ponder else ponder)

    def early_bestmove(self, eng):
        self.fault("protocol", eng, "bestmove while pondering, before ponderhit or stop: %r"
                   % eng.bestmove_line, eng.recent())

    def start_ponder(self, pending, start_fen, moves, clock, made):
        eng, ponder, fen = pending
        target = self.referee.query(fen, [ponder])
        if not target.legal and not self.cfg.ponder_terminal:
            return
        eng.send(self.position_command(start_fen, moves + [ponder]))
        own_side = OTHER[chessrules.side_to_move(fen)]
        eng.go_line = "go ponder " + self.clock_text(clock, self.moves_left(made, own_side))
        eng.send(eng.go_line)
        eng.state = "ponder"
        eng.ponder_move = ponder
        eng.search_legal = set(target.legal)
        eng.search_fen = target.fen
        eng.last_pv = None

    def check_stopped(self, eng):
        """The bestmove of a stopped ponder search is thrown away but must still be sound."""
        move, _ = self.read_bestmove(eng)
        if eng.search_legal and move not in eng.search_legal:
            self.fault("protocol", eng, "bestmove %r after stop is illegal in the pondered position %s"
                       % (move, eng.search_fen), eng.recent())

    def check_pv_line(self, eng, fen, pv):
        seen = []
        cur = self.referee.query(fen)
        for mv in pv:
            if mv not in cur.legal:
                self.fault("protocol", eng, "pv move %s after %s is illegal in %s"
                           % (mv, " ".join(seen) or "(root)", fen), " ".join(pv))
                return
            seen.append(mv)
            cur = self.referee.query(cur.fen, [mv])

    def comment(self, eng, elapsed):
        text = ""
        if eng.last_score is not None:
            kind, value = eng.last_score
            if kind == "cp":
                text = "%+.2f" % (value / 100.0)
            else:
                text = ("+M%d" % value) if value > 0 else ("-M%d" % -value)
            if eng.last_depth is not None:
                text += "/%d" % eng.last_depth
            text += " "
        return text + "%.3fs" % elapsed

    def decide(self, record, info, history, moves):
        """Ends the game when the position decides it; True to play on."""
        side = chessrules.side_to_move(info.fen)
        if not info.legal:
            if info.in_check:
                record.result = "0-1" if side == "w" else "1-0"
                record.reason = "%s mates" % COLOUR[OTHER[side]]
            else:
                record.result = "1/2-1/2"
                record.reason = "Draw by stalemate"
            record.termination = "normal"
            return False
        if chessrules.halfmove_clock(info.fen) >= 100:
            record.result, record.termination, record.reason = "1/2-1/2", "normal", "Draw by fifty moves rule"
            return False
        if history.count(history[-1]) >= 3:
            record.result, record.termination = "1/2-1/2", "normal"
            record.reason = "Draw by 3-fold repetition"
            return False
        if chessrules.insufficient_material(info.fen):
            record.result, record.termination = "1/2-1/2", "normal"
            record.reason = "Draw by insufficient mating material"
            return False
        if self.cfg.max_moves and len(moves) >= 2 * self.cfg.max_moves:
            record.result, record.termination = "1/2-1/2", "adjudication"
            record.reason = "Draw by adjudication: %d moves played" % self.cfg.max_moves
            return False
        return True

