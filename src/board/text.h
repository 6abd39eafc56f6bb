// Small helpers for the command texts every layer reads.
#pragma once
#include <string_view>

// Whether text begins with prefix (a text shorter than the prefix never does).
constexpr bool startsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }
