/*
 * Plays the game's program headlessly under a limit of 60 virtual seconds, expects exit code 0,
 * then prints the phase, round and delay.
 */
#include <gtest/gtest.h>

#include "game/game_state.h"
#include "game/program.h"
#include "support/runtime_harness.h"

TEST(Smoke, Runs) {
    platform::headless::Options o;
    o.time_limit_us = 60'000'000;
    test_support::RuntimeHarness h(o);
    int code = h.run([] { ptpn98::program(); });
    EXPECT_EQ(code, 0);
    std::printf("phase %d round %g delay %g\n", (int)ptpn98::phase(), ptpn98::state().round_no, ptpn98::state().delay_unit);
}
