// The games of a PGN text held in memory, read by the PGN reader as from a file.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "frontend/analysis/pgn_reader.h"

inline std::vector<PgnGame> readPgnText(const std::string& text) {
    std::vector<PgnGame> games;
    std::FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    if (f == nullptr) {
        ADD_FAILURE() << "fmemopen";
        return games;
    }
    const auto reader = std::make_unique<PgnReader>();
    pgnStart(*reader, f);
    PgnGame game;
    while (pgnNextGame(*reader, game)) games.push_back(game);
    std::fclose(f);
    return games;
}
