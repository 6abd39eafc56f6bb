// How a fuzz target reports a broken property: the reason on standard error,
// then abort, which the fuzzer records as a crash with the input that caused it.
#pragma once
#include <cstdio>
#include <cstdlib>

// Run before the abort (the harness puts the fuzzer's directory back, where the
// failing input is then written).
inline void (*fuzzBeforeAbort)() = nullptr;

[[noreturn]] inline void fuzzFail(const char* what, const char* detail = nullptr) {
    if (fuzzBeforeAbort) fuzzBeforeAbort();
    std::fprintf(stderr, "\nfuzz check failed: %s%s%s\n", what, detail ? ": " : "", detail ? detail : "");
    std::abort();
}

inline void fuzzExpect(bool ok, const char* what, const char* detail = nullptr) {
    if (!ok) fuzzFail(what, detail);
}
