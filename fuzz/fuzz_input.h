#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// Inputs that name what they are for: the first line picks the decoder's target (a record
// type, a table), the rest is the text handed to it.
struct FuzzInput {
    std::string_view head;
    std::string_view body;
};

inline FuzzInput SplitFirstLine(const std::uint8_t* data, std::size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = all.find('\n');
    if (newline == std::string_view::npos) return {all, {}};
    return {all.substr(0, newline), all.substr(newline + 1)};
}

// A broken promise of the decoder (text it wrote that it cannot read back): stop here so
// the fuzzer keeps the input.
[[noreturn]] inline void FuzzFail(const char* what) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}
