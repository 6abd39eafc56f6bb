"""Elo difference of a match score, with its error.

The difference is the logistic rating gap that gives the score; the error is
the 95% interval of the score (from the spread of the game results: 1, 1/2, 0)
carried through the same curve."""

import math


def _elo(score):
    return -400.0 * math.log10(1.0 / score - 1.0)


def elo_difference(wins, losses, draws):
    """Returns (difference, error), or None when the score is 0% or 100%."""
    games = wins + losses + draws
    if games == 0:
        return None
    score = (wins + draws / 2.0) / games
    if score <= 0.0 or score >= 1.0:
        return None
    variance = (wins * (1.0 - score) ** 2 + draws * (0.5 - score) ** 2 + losses * score ** 2) / games
    margin = 1.959964 * math.sqrt(variance / games)
    low = min(max(score - margin, 1e-6), 1 - 1e-6)
    high = min(max(score + margin, 1e-6), 1 - 1e-6)
    return _elo(score), (_elo(high) - _elo(low)) / 2.0
