// What a reported score is: exact, or only a bound because it fell outside the
// window (at or above beta: at least this; at or below alpha: at most this).
#pragma once

enum class ScoreBound { Exact, Lower, Upper };
