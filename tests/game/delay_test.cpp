#include <gtest/gtest.h>

#include "game/flow.h"
#include "game/game_state.h"
#include "game_test_support.h"
#include "host.h"
#include "support/runtime_harness.h"

namespace {

using test_support::RuntimeHarness;

TEST(Delay, IsNestedLoopsOfStatements) {
    // delay(n): the outer FOR, then per pass the inner FOR, delay_unit NEXTs and the outer NEXT.
    const struct {
        float unit;
        double n;
        std::uint64_t statements;
    } cases[] = {
        {1, 1, 1 + 1 * (1 + 2)},
        {7, 4, 1 + 4 * (7 + 2)},
        {100, 25, 1 + 25 * (100 + 2)},
        {3, 0, 1},
        {3, -2, 1},
    };
    RuntimeHarness h;
    h.run([&] {
        for (const auto& c : cases) {
            game_test::set_up_program_data(c.unit);
            const std::uint64_t before = rt::statements_run();
            ptpn98::delay(c.n);
            EXPECT_EQ(rt::statements_run() - before, c.statements) << c.unit << " " << c.n;
        }
    });
}

TEST(Delay, OneUnitIsTheInnerLoopAlone) {
    RuntimeHarness h;
    h.run([&] {
        for (const float unit : {1.0f, 2.0f, 555.0f}) {
            game_test::set_up_program_data(unit);
            const std::uint64_t before = rt::statements_run();
            ptpn98::delay_pass();
            EXPECT_EQ(rt::statements_run() - before, static_cast<std::uint64_t>(unit) + 1);
        }
    });
}

}  // namespace
