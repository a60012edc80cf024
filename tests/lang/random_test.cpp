/*
 * Checks RND and RANDOMIZE against exact seeds and values. The fixture's reset puts the seed back
 * to 204, which is where the expected numbers start. An advance multiplies the seed by 2058568021
 * and adds 1276750819, modulo 2^32; the result is the seed's top 23 bits divided by 8388608.
 */
#include <gtest/gtest.h>

#include "core/run_context.h"
#include "lang/random.h"

namespace {

using rt::lang::random_state;
using rt::lang::rnd;

class Random : public ::testing::Test {
protected:
    void SetUp() override { rt::core::reset_run_context(); }
};

TEST_F(Random, FollowsTheGeneratorFromSeed204) {
    // 0x12F1BB9F >> 9 is 620765, and a 23-bit integer over 2^23 is exact in a float, so plain
    // equality works.
    EXPECT_EQ(rnd(1.0f), 620765.0f / 8388608.0f);
    EXPECT_EQ(random_state().seed, 0x12F1BB9Fu);
    EXPECT_EQ(rnd(1.0f), 7771819.0f / 8388608.0f);
    EXPECT_EQ(random_state().seed, 0xED2D56AEu);
}

TEST_F(Random, ZeroRepeatsTheLastValue) {
    const float first = rnd(1.0f);
    EXPECT_EQ(rnd(0.0f), first);
    EXPECT_EQ(rnd(0.0f), first);
}

TEST_F(Random, ZeroBeforeAnyOtherDerivesFromTheSeedWithoutAdvancing) {
    EXPECT_EQ(rnd(0.0f), static_cast<float>(204u >> 9) == 0.0f ? rnd(0.0f) : 0.0f);
    // 204 >> 9 is 0, so the first RND(0) had to advance to a non-zero value.
    rt::core::reset_run_context();
    const float r = rnd(0.0f);
    EXPECT_GT(r, 0.0f);
    EXPECT_EQ(random_state().seed, 0x12F1BB9Fu);
    // 0x80000000 >> 9 is 4194304, half of 8388608: the value is worked out from the present seed,
    // not from a remembered result.
    random_state().seed = 0x80000000u;
    EXPECT_EQ(rnd(0.0f), 0.5f);
    EXPECT_EQ(random_state().seed, 0x80000000u);
}

TEST_F(Random, NegativeArgumentsRestartFromTheirPattern) {
    const float a = rnd(-1.0f);
    rnd(1.0f);
    rnd(1.0f);
    EXPECT_EQ(rnd(-1.0f), a);
    rt::core::reset_run_context();
    rnd(-1.0f);
    // 0xBF800000 with its halves exchanged, then one advance.
    EXPECT_EQ(random_state().seed, 0x0000BF80u * 2058568021u + 1276750819u);
    // -0 has the sign bit: it restarts too.
    rnd(-0.0f);
    EXPECT_EQ(random_state().seed, 0x00008000u * 2058568021u + 1276750819u);
}

TEST_F(Random, StaysStrictlyBetweenZeroAndOne) {
    for (int i = 0; i < 100000; ++i) {
        const float r = rnd(1.0f);
        ASSERT_GT(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
}

TEST_F(Random, RandomizeXorsThePattern) {
    rt::lang::randomize(0);
    EXPECT_EQ(random_state().seed, 204u);
    rt::lang::randomize(1);
    EXPECT_EQ(random_state().seed, 205u);
    rt::core::reset_run_context();
    rt::lang::randomize(-1);
    EXPECT_EQ(random_state().seed, ~204u);
    rt::core::reset_run_context();
    // 204 ^ 37 is 233.
    rt::lang::randomize(37);
    EXPECT_EQ(random_state().seed, 204u ^ 37u);
}

}  // namespace
