// The generator state of RND and RANDOMIZE.
#pragma once

#include <cstdint>

namespace rt::lang {

// The generator of RND: seed ← seed × 2058568021 + 1276750819 (mod 2^32), starting at 204.
struct RandomState {
    std::uint32_t seed = 204;
};
// The run's generator (LangRun).
RandomState& random_state();

// RND(x): 0 repeats the last value, a negative x restarts from a seed made of its bit
// pattern, a positive x advances. The result lies strictly between 0 and 1.
float rnd(float x);
// RANDOMIZE n: the seed is XORed with n's 32-bit pattern.
void randomize(std::int32_t n);

}  // namespace rt::lang
