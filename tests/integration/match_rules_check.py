#!/usr/bin/env python3
"""Checks the match runner's own chess knowledge: SAN text, game-ending rules
and the repetition key, with Stockfish giving the legal moves."""

import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

from matchlib import chessrules  # noqa: E402
from matchlib.arbiter import Arbiter, GameRecord, TimeControl  # noqa: E402
from matchlib.referee import Referee  # noqa: E402

START = chessrules.START_FEN


class Cfg:
    max_moves = 0


class Rules(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.ref = Referee()

    @classmethod
    def tearDownClass(cls):
        cls.ref.close()

    def san_of(self, fen, move):
        info = self.ref.query(fen)
        self.assertIn(move, info.legal)
        after = self.ref.query(fen, [move])
        return chessrules.san(fen, move, info.legal, after.in_check, after.in_check and not after.legal)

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
        for fen, move, text in cases:
            with self.subTest(fen=fen, move=move):
                self.assertEqual(self.san_of(fen, move), text)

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


if __name__ == "__main__":
    unittest.main()
