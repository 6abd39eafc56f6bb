// Start-up and orderly exit.
#pragma once

void engineInit();
[[noreturn]] void engineQuit();
