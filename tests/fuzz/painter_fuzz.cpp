// libFuzzer target for the painter over far coordinates: shapes, copies, scrolls and text
// with any ints for their points, origin, clip and pen width. The checks (painter_fuzz_checks.h)
// abort on a pixel changed outside the clip or the damage, on a shape that draws otherwise when
// moved out by its coordinates and back by its origin, and on a line that misses its exact
// pixels; the sanitizers stop on any overflow or stray access on the way.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "painter_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string failure;
    if (!painter_fuzz::drive({data, size}, failure)) {
        std::fprintf(stderr, "painter_fuzz: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
