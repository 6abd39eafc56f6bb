#!/usr/bin/env python3
"""Checks the match runner's own chess knowledge: SAN text, game-ending rules,
the repetition key and Chess960 start positions and castling fields, with
Stockfish giving the legal moves."""

import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

from matchlib import chess960, chessrules, uciproto  # noqa: E402
from matchlib.elo import elo_difference  # noqa: E402
from matchlib.arbiter import Arbiter, GameRecord, TimeControl  # noqa: E402
from matchlib.referee import Referee  # noqa: E402

START = chessrules.START_FEN


class Cfg:
    max_moves = 0


class RefereeCase(unittest.TestCase):
    """Tests that ask a referee, in standard chess or (CHESS960) in Chess960."""

    CHESS960 = False

    @classmethod
    def setUpClass(cls):
        cls.ref = Referee(chess960=cls.CHESS960)

    @classmethod
    def tearDownClass(cls):
        cls.ref.close()

    def san_of(self, fen, move):
        info = self.ref.query(fen)
        self.assertIn(move, info.legal)
        after = self.ref.query(fen, [move])
        return chessrules.san(fen, move, info.legal, after.in_check, after.in_check and not after.legal)

    def assert_san(self, cases):
        """cases: (fen, coordinate move, its SAN text)."""
        for fen, move, text in cases:
            with self.subTest(fen=fen, move=move):
                self.assertEqual(self.san_of(fen, move), text)


class Rules(RefereeCase):

    def test_san(self):
        cases = [
            (START, "g1f3", "Nf3"),
            (START, "e2e4", "e4"),
            ("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "O-O"),
            ("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", "O-O-O"),
            ("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "O-O-O"),
            # two knights reach d2: the file tells them apart
            ("4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", "Nbd2"),
            # two rooks on one file: the rank tells them apart
            ("4k3/R7/8/8/8/8/R7/4K3 w - - 0 1", "a2a5", "R2a5"),
            # three queens: file and rank
            ("k7/8/8/8/Q1Q5/8/Q7/7K w - - 0 1", "a4b3", "Qa4b3"),
            ("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8q", "b8=Q+"),
            ("r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7a8n", "bxa8=N"),
            ("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", "e5d6", "exd6"),
            ("rnbqkbnr/ppppp2p/5p2/6p1/4P3/8/PPPP1PPP/RNBQKBNR w KQkq g6 0 3", "d1h5", "Qh5#"),
            ("4k3/8/8/8/8/8/3q4/4K3 b - - 0 1", "d2e2", "Qe2+"),
            ("4k3/8/8/8/8/2n5/8/3QK3 b - - 0 1", "c3d1", "Nxd1"),
        ]
        self.assert_san(cases)

    def test_insufficient_material(self):
        cases = [
            ("4k3/8/8/8/8/8/8/4K3 w - - 0 1", True),
            ("4k3/8/8/8/8/8/8/4KN2 w - - 0 1", True),
            ("4k3/8/8/8/8/8/8/4KB2 w - - 0 1", True),
            ("4kb2/8/8/8/8/8/8/2B1K3 w - - 0 1", True),  # both bishops on light squares
            ("4k1b1/8/8/8/8/8/8/2B1K3 w - - 0 1", False),  # opposite colours
            ("4k3/8/8/8/8/8/8/3NKN2 w - - 0 1", False),
            ("4kn2/8/8/8/8/8/8/4KN2 w - - 0 1", False),
            ("4k3/8/8/8/8/8/8/4KP2 w - - 0 1", False),
            ("4k3/8/8/8/8/8/8/4KR2 w - - 0 1", False),
        ]
        for fen, dead in cases:
            with self.subTest(fen=fen):
                self.assertEqual(chessrules.insufficient_material(fen), dead)

    def test_repetition_key_keeps_only_a_capturable_en_passant_square(self):
        capturable = "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2"
        info = self.ref.query(capturable)
        self.assertTrue(chessrules.repetition_key(capturable, info.legal).endswith(" d6"))
        # the e5 pawn is pinned along the fifth rank, so d6 cannot be taken
        pinned = "8/8/8/K2pP2r/8/8/8/4k3 w - d6 0 2"
        info = self.ref.query(pinned)
        self.assertTrue(chessrules.repetition_key(pinned, info.legal).endswith(" -"))

    def decide(self, fen, moves=(), history=None):
        arb = Arbiter(Cfg(), self.ref, "/tmp")
        info = self.ref.query(fen, list(moves))
        record = GameRecord(1, "a", "b", fen, TimeControl("1+0").pgn())
        if history is None:
            history = [chessrules.repetition_key(info.fen, info.legal)]
        going_on = arb.decide(record, info, history, list(moves))
        return going_on, record.result, record.reason

    def test_game_end_rules(self):
        cases = [
            (START, ["f2f3", "e7e5", "g2g4", "d8h4"], (False, "0-1", "Black mates")),
            ("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", [], (False, "1/2-1/2", "Draw by stalemate")),
            ("4k3/8/8/8/8/8/8/4KR2 w - - 100 80", [], (False, "1/2-1/2", "Draw by fifty moves rule")),
            ("4k3/8/8/8/8/8/8/4KR2 w - - 99 80", [], (True, "*", "")),
            ("4k3/8/8/8/8/8/8/4KB2 w - - 0 1", [], (False, "1/2-1/2", "Draw by insufficient mating material")),
            # mate on the hundredth half-move counts as mate
            ("7k/8/6K1/8/8/8/8/R7 w - - 99 80", ["a1a8"], (False, "1-0", "White mates")),
        ]
        for fen, moves, expected in cases:
            with self.subTest(fen=fen, moves=moves):
                self.assertEqual(self.decide(fen, moves), expected)

    def test_threefold_repetition(self):
        shuffle = ["g1f3", "g8f6", "f3g1", "f6g8"]
        history = []
        info = self.ref.query(START)
        moves = []
        results = []
        for mv in shuffle * 2:
            history.append(chessrules.repetition_key(info.fen, info.legal))
            results.append(self.decide(START, moves, history=list(history))[0])
            moves.append(mv)
            info = self.ref.query(info.fen, [mv])
        history.append(chessrules.repetition_key(info.fen, info.legal))
        self.assertTrue(all(results))
        self.assertEqual(self.decide(START, moves, history=history),
                         (False, "1/2-1/2", "Draw by 3-fold repetition"))


class Chess960(RefereeCase):
    CHESS960 = True

    def test_start_positions_by_number(self):
        self.assertEqual(chess960.back_rank(0), "BBQNNRKR")
        self.assertEqual(chess960.back_rank(1), "BQNBNRKR")
        self.assertEqual(chess960.back_rank(518), "RNBQKBNR")
        self.assertEqual(chess960.back_rank(959), "RKRNNQBB")
        ranks = [chess960.back_rank(n) for n in range(chess960.COUNT)]
        self.assertEqual(len(set(ranks)), 960)
        for rank in ranks:
            with self.subTest(rank=rank):
                self.assertEqual(sorted(rank), sorted("RNBQKBNR"))
                self.assertLess(rank.index("R"), rank.index("K"))
                self.assertLess(rank.index("K"), rank.rindex("R"))
                self.assertEqual((rank.index("B") + rank.rindex("B")) % 2, 1)
        for bad in (-1, 960):
            with self.assertRaises(ValueError):
                chess960.back_rank(bad)
        self.assertEqual(chess960.start_fen(518), START)
        self.assertEqual(chess960.start_fen(0, shredder=True),
                         "bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w HFhf - 0 1")

    def test_castling_fields(self):
        # (X-FEN, Shredder-FEN); Stockfish reads both as the second
        cases = [
            ("bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w KQkq - 0 1",
             "bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w HFhf - 0 1"),
            # an outer rook of the same colour: the inner one is named by its file
            ("4k3/8/8/8/8/8/8/R2K1R1R w FQ - 0 1", "4k3/8/8/8/8/8/8/R2K1R1R w FA - 0 1"),
            # an enemy rook in the corner does not count
            ("1r2k3/8/8/8/8/8/8/rR1K4 w Qq - 0 1", "1r2k3/8/8/8/8/8/8/rR1K4 w Bb - 0 1"),
            ("rk4r1/8/8/2pP4/8/8/8/RK4R1 w Kq c6 0 2", "rk4r1/8/8/2pP4/8/8/8/RK4R1 w Ga c6 0 2"),
            ("4k3/8/8/8/8/8/8/4K3 w - - 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"),
        ]
        for xfen, shredder in cases:
            with self.subTest(fen=xfen):
                self.assertEqual(chess960.to_shredder(xfen), shredder)
                self.assertEqual(chess960.to_xfen(shredder), xfen)
                self.assertEqual(chess960.to_xfen(xfen), xfen)
                self.assertEqual(self.ref.query(xfen).fen, shredder)
                self.assertEqual(self.ref.query(shredder).fen, shredder)
        for bad in ("4k3/8/8/8/8/8/8/R3K3 w K - 0 1", "4k3/8/8/8/8/8/8/R3K3 w C - 0 1",
                    "4k3/8/8/8/8/8/4K3/R7 w Q - 0 1"):
            with self.subTest(fen=bad), self.assertRaises(ValueError):
                chess960.to_shredder(bad)

    def test_castling_san(self):
        cases = [
            ("r5kr/pppppppp/8/8/8/8/PPPPPPPP/R5KR w HAha - 0 1", "g1h1", "O-O"),  # the king stays
            ("r5kr/pppppppp/8/8/8/8/PPPPPPPP/R5KR w HAha - 0 1", "g1a1", "O-O-O"),
            ("r4k2/8/8/8/8/8/8/5KR1 w Ga - 0 1", "f1g1", "O-O+"),  # king and rook swap
            ("r4k2/8/8/8/8/8/8/5KR1 b Ga - 0 1", "f8a8", "O-O-O"),
            ("5k1r/8/8/8/8/8/8/4K2R w Hh - 0 1", "e1h1", "O-O+"),
            ("2rkr3/2p1p3/8/8/8/8/8/RK6 w A - 0 1", "b1a1", "O-O-O#"),
            # a king that takes an enemy rook does not castle
            ("4k3/8/8/8/8/8/8/4Kr2 w - - 0 1", "e1f1", "Kxf1"),
        ]
        self.assert_san(cases)

    def test_perft_counts(self):
        self.assertEqual([self.ref.perft(START, d) for d in (1, 2, 3)], [20, 400, 8902])
        # O-O-O from b1 would leave c1 to the a1 rook: 7 moves, no castling
        self.assertEqual(self.ref.perft("1r2k3/8/8/8/8/8/8/rR1K4 w Bb - 0 1", 1), 7)
        self.assertEqual(self.ref.perft("1r2k3/8/8/8/8/8/8/nR1K4 w Bb - 0 1", 1), 14)
        self.assertNotIn("f1g1", self.ref.query("5kr1/8/8/8/8/8/8/5KR1 w Gg - 0 1").legal)


class Protocol(unittest.TestCase):
    def test_info_lines(self):
        good = [
            "info depth 3 seldepth 5 score cp 25 time 12 nodes 3456 nps 288000 hashfull 0 pv e2e4 e7e5 g1f3 ",
            "info depth 9 seldepth 4 score mate -2 time 5 nodes 100 nps 20000 hashfull 1000 pv e1e2",
            "info currmove e2e4  currmovenumber 1",
            "info time 12 nodes 3456 nps 288000 hashfull 7",
            "info depth 14 score cp 26 upperbound nodes 83430 pv e2e4 c7c5",
            "info depth 2 multipv 1 score cp 10 wdl 300 400 300 tbhits 0 pv a7a8q",
            "info string anything at all: 1 2 3",
        ]
        bad = [
            ("info", "empty"),
            ("info depth x nodes 5", "'depth' without a number"),
            ("info depth 3 score 25", "malformed score"),
            ("info hashfull 1001", "out of range"),
            ("info nodes -1", "out of range"),
            ("info depth 3 pv", "'pv' without moves"),
            ("info depth 3 pv e2e4 bogus", "unknown token 'bogus'"),
            ("info currmove z9z9", "'currmove' without a move"),
        ]
        for line in good:
            with self.subTest(line=line):
                self.assertEqual(uciproto.parse_info(line)[1], None)
        info, _ = uciproto.parse_info(good[0])
        self.assertEqual((info.depth, info.score, info.pv), (3, ("cp", 25), ["e2e4", "e7e5", "g1f3"]))
        for line, reason in bad:
            with self.subTest(line=line):
                self.assertIn(reason, uciproto.parse_info(line)[1])

    def test_upper_case_promotions_are_read_and_flagged(self):
        info, error = uciproto.parse_info("info depth 2 score cp 900 pv a7a8Q h7g6 ")
        self.assertIsNone(error)
        self.assertEqual((info.pv, info.upper_case), (["a7a8q", "h7g6"], "a7a8Q"))
        info, error = uciproto.parse_info("info currmove b2a1N  currmovenumber 4")
        self.assertEqual((error, info.upper_case), (None, "b2a1N"))
        info, _ = uciproto.parse_info("info depth 2 pv a7a8q")
        self.assertIsNone(info.upper_case)
        self.assertEqual(uciproto.parse_bestmove("bestmove a7a8Q ponder h7g6"), ("a7a8Q", "h7g6", None))
        self.assertTrue(uciproto.upper_promotion("a7a8Q"))
        self.assertFalse(uciproto.upper_promotion("a7a8q"))
        self.assertFalse(uciproto.upper_promotion("e2e4"))

    def test_bestmove_lines(self):
        cases = [
            ("bestmove e2e4 ", ("e2e4", None, None)),
            ("bestmove e2e4 ponder e7e5 ", ("e2e4", "e7e5", None)),
            ("bestmove e7e8q ponder a1a1", ("e7e8q", "a1a1", None)),
            ("bestmove", (None, None, "bestmove without a move")),
            ("bestmove e2e4 e7e5", ("e2e4", None, "malformed bestmove line")),
            ("bestmove e2e4 ponder", ("e2e4", None, "malformed bestmove line")),
            ("bestmove e2e4 ponder xx", ("e2e4", None, "malformed ponder move 'xx'")),
        ]
        for line, expected in cases:
            with self.subTest(line=line):
                self.assertEqual(uciproto.parse_bestmove(line), expected)

    def test_option_lines(self):
        good = [
            ("option name Hash type spin default 32 min 8 max 1024", "Hash"),
            ("option name Reset Timer On Ponderhit type check default false", "Reset Timer On Ponderhit"),
            ("option name Clear Hash type button", "Clear Hash"),
            ("option name Debug Log File type string default ", "Debug Log File"),
            ("option name Style type combo default Solid var Solid var Risky", "Style"),
        ]
        bad = [
            "option name Hash type spin default 4 min 8 max 1024",
            "option name Hash type spin default 32 min 8",
            "option name Ponder type check default maybe",
            "option name Ponder type toggle default true",
            "option name Style type combo default Wild var Solid var Risky",
            "option Hash type spin default 32 min 8 max 1024",
        ]
        for line, name in good:
            with self.subTest(line=line):
                self.assertEqual(uciproto.parse_option(line), (name, None))
        for line in bad:
            with self.subTest(line=line):
                name, error = uciproto.parse_option(line)
                self.assertIsNone(name)
                self.assertTrue(error)


class EloFigures(unittest.TestCase):
    def test_score_to_elo(self):
        # An even score is no difference; 75% is the textbook 190.8 points; the
        # error shrinks with the number of games and grows with decisive results.
        self.assertAlmostEqual(elo_difference(10, 10, 0)[0], 0.0)
        self.assertAlmostEqual(elo_difference(15, 5, 0)[0], 190.85, places=1)
        self.assertAlmostEqual(elo_difference(5, 15, 0)[0], -190.85, places=1)
        self.assertLess(elo_difference(100, 100, 0)[1], elo_difference(10, 10, 0)[1])
        self.assertAlmostEqual(elo_difference(0, 0, 20)[1], 0.0)
        # 100 wins, 100 losses: score 0.5, sd 0.5/sqrt(200), margin 0.0693 -> +/- 48.4 Elo.
        self.assertAlmostEqual(elo_difference(100, 100, 0)[1], 48.4, places=0)
        self.assertIsNone(elo_difference(20, 0, 0))
        self.assertIsNone(elo_difference(0, 0, 0))


if __name__ == "__main__":
    unittest.main()
