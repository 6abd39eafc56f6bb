// Start-up state for the tests that drive the console and UCI commands.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "board/fen.h"
#include "frontend/engine.h"
#include "search/settings.h"

// Runs the start-up once per test and puts the settings back afterwards, so
// that tests run in one process do not see each other's settings.
class FrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        engineInit();
        saved = settings;
    }
    void TearDown() override { settings = saved; }

    static std::string fen() {
        char buffer[FEN_BUFFER_SIZE];
        writeFen(buffer);
        return buffer;
    }

    EngineSettings saved{};
};

// Output of what runs between the two calls.
inline void captureOutput() { ::testing::internal::CaptureStdout(); }
inline std::string capturedOutput() {
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}
