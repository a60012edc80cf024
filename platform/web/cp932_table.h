// The CP932 tables of the page's converter, generated from the build machine's iconv.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::web {

struct Cp932Pair {
    std::uint16_t code;  // a byte, or lead << 8 | trail
    std::uint32_t code_point;
};
struct UnicodePair {
    std::uint32_t code_point;
    std::uint16_t code;
};

// Sorted by code, and by code point.
extern const Cp932Pair cp932_to_unicode[];
extern const std::size_t cp932_to_unicode_size;
extern const UnicodePair unicode_to_cp932[];
extern const std::size_t unicode_to_cp932_size;

}  // namespace platform::web
