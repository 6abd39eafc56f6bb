// The UCI "setoption" command: option names and the word "value" are matched
// without regard to case, and the words of a name may be parted by any run of
// blanks. Unknown names get an "info string".
#pragma once

// The options the engine announces, one "option ..." line each, in this order.
void printUciOptions();
// Carries out "setoption" with args, the text after the command word.
void uciSetOption(const char* args);
