// Development terms of the middlegame evaluator, each from its own side's view.
#pragma once

int developmentWhite();
int developmentBlack();
