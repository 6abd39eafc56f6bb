// Start-up: the engine's name, and everything set up before the first command.
#pragma once

inline constexpr const char* ENGINE_NAME = "Quolm";
inline constexpr const char* ENGINE_VERSION = "0.2.1 QZ";

void engineInit();
