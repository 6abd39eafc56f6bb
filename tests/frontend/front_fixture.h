// Start-up state for the tests that drive the console and UCI commands.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "board/fen.h"
#include "frontend/engine.h"
#include "frontend/engine_options.h"
#include "frontend/protocol.h"
#include "frontend/search_settings.h"
#include "search/limits.h"

// Runs the start-up once per test and puts the protocol mode, the options and
// the search settings back afterwards, so that tests run in one process do not
// see each other's.
class FrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        engineInit();
        savedUciMode = uciMode;
        savedOptions = options;
        savedSettings = searchSettings;
    }
    void TearDown() override {
        uciMode = savedUciMode;
        options = savedOptions;
        searchSettings = savedSettings;
    }

    static std::string fen() {
        char buffer[FEN_BUFFER_SIZE];
        writeFen(buffer);
        return buffer;
    }

    bool savedUciMode = false;
    EngineOptions savedOptions{};
    SearchSettings savedSettings{};
};

// Output of what runs between the two calls.
inline void captureOutput() { ::testing::internal::CaptureStdout(); }
inline std::string capturedOutput() {
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}
