// RND and RANDOMIZE on the runtime's linear congruential generator.
#include "lang/random.h"

#include <bit>
#include <cmath>

#include "lang.h"
#include "lang/lang_run.h"

namespace rt::lang {

namespace {

constexpr std::uint32_t multiplier = 2058568021u;
constexpr std::uint32_t increment = 1276750819u;

inline void advance(std::uint32_t& seed) {
    seed = seed * multiplier + increment;
}

// A negative argument's restart, rare: kept out of line, so that the usual advance is not made
// to wait on a conditional move.
[[gnu::noinline]] void restart(std::uint32_t& seed, std::uint32_t pattern) {
    seed = (pattern << 16) | (pattern >> 16);
}

// The top 23 bits of the seed as a binary fraction; exact in a single.
inline float fraction(std::uint32_t seed) {
    return static_cast<float>(seed >> 9) * (1.0f / 8388608.0f);
}

}  // namespace

RandomState& random_state() {
    return detail::lang_run.random;
}

float rnd(float x) {
    std::uint32_t& seed = detail::lang_run.random.seed;
    const auto pattern = std::bit_cast<std::uint32_t>(x);
    if (pattern != 0) {
        if ((pattern & 0x80000000u) != 0) restart(seed, pattern);
        advance(seed);
    }
    float r = fraction(seed);
    while (r == 0.0f) {
        advance(seed);
        r = fraction(seed);
    }
    return r;
}

void randomize(std::int32_t n) {
    detail::lang_run.random.seed ^= static_cast<std::uint32_t>(n);
}

}  // namespace rt::lang

namespace rt {

float rnd(double x) {
    return lang::rnd(rt::to_single(x));
}
void randomize(double n) {
    lang::randomize(rt::to_int32(n));
}

}  // namespace rt
