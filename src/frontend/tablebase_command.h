// The tablebase commands: setting the tables' folders (the console's "tbpath"
// and the UCI option SyzygyPath) and showing what the tables say of the current
// position and of each of its moves (the console's "tb").
#pragma once

// Loads the tables of the folders in text (separated by ':'; empty or
// "<empty>" for none) and says how many it found, and what it refused.
void setTablebasePath(const char* text);

// Prints the result of the current position and each legal move's, best first.
void printTablebaseResult();
