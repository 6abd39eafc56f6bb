// Iterative deepening and the result report.
#pragma once

void think();
