// The colour-flipped FEN of a position: ranks mirrored, colours swapped, the
// other side to move.
#pragma once
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

inline std::string colourFlip(const std::string& fen) {
    std::istringstream in(fen);
    std::string board, side, castle, ep, rest;
    in >> board >> side >> castle >> ep;
    std::getline(in, rest);

    std::vector<std::string> ranks;
    std::string rank;
    for (char c : board) {
        if (c == '/') {
            ranks.push_back(rank);
            rank.clear();
        } else {
            rank += std::isalpha(static_cast<unsigned char>(c))
                        ? static_cast<char>(std::islower(static_cast<unsigned char>(c)) ? std::toupper(c)
                                                                                        : std::tolower(c))
                        : c;
        }
    }
    ranks.push_back(rank);
    std::string flipped;
    for (auto it = ranks.rbegin(); it != ranks.rend(); ++it) flipped += (flipped.empty() ? "" : "/") + *it;

    std::string rights;
    for (char c : std::string("KQkq")) {
        const char from = std::islower(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(c))
                                                                      : static_cast<char>(std::tolower(c));
        if (castle.find(from) != std::string::npos) rights += c;
    }
    if (rights.empty()) rights = "-";
    if (ep != "-") ep[1] = static_cast<char>('1' + ('8' - ep[1]));
    return flipped + (side == "w" ? " b " : " w ") + rights + " " + ep + rest;
}
