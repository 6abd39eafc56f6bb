// The colour-flipped FEN of a position: ranks mirrored, colours swapped, the
// other side to move.
#pragma once
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

inline char swapCase(char c) {
    // A negative char would be undefined for the cctype calls. Digits pass through tolower
    // unchanged, so the empty-square counts survive.
    const unsigned char u = static_cast<unsigned char>(c);
    return static_cast<char>(std::islower(u) ? std::toupper(u) : std::tolower(u));
}

inline std::string colourFlip(const std::string& fen) {
    std::istringstream in(fen);
    std::string board, side, castle, ep, rest;
    in >> board >> side >> castle >> ep;
    std::getline(in, rest);

    std::vector<std::string> ranks(1);
    for (char c : board) {
        if (c == '/') {
            ranks.emplace_back();
        } else {
            ranks.back().push_back(swapCase(c));
        }
    }
    std::string out;
    for (auto it = ranks.rbegin(); it != ranks.rend(); ++it) {
        if (!out.empty()) out.push_back('/');
        out.append(*it);
    }

    out.push_back(' ');
    out.push_back(side == "w" ? 'b' : 'w');
    out.push_back(' ');
    bool anyRight = false;
    // Looking up the opposite case while walking in this order keeps the output in KQkq order:
    // "Kq" becomes "Qk".
    for (char c : {'K', 'Q', 'k', 'q'}) {
        if (castle.find(swapCase(c)) != std::string::npos) {
            out.push_back(c);
            anyRight = true;
        }
    }
    if (!anyRight) out.push_back('-');
    out.push_back(' ');
    if (ep.size() == 2) {
        out.push_back(ep[0]);
        // Mirrors the rank digit, so e3 becomes e6; the file letter stays.
        out.push_back(static_cast<char>('1' + ('8' - ep[1])));
    } else {
        out.push_back('-');
    }
    // The rest still begins with the space that ended the last read, so no separator is added
    // here.
    out.append(rest);
    return out;
}
