// Whether the engine plays Chess960: castling written as the king taking its
// own rook, X-FEN castling fields written with file letters where the rook is
// not the outermost one. Set by the front end, read by every thread.
#pragma once

inline constinit bool chess960Mode = false;
