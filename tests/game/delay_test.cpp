#include <gtest/gtest.h>

#include <functional>

#include "game/flow.h"
#include "game/game_state.h"
#include "game/status.h"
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

// A FOR runs its prologue first and then evaluates its limit: a change that the prologue's
// pump brings about (here the backend's poll, where an event procedure would run) is seen by the
// FOR of that very statement.
TEST(Delay, AForEvaluatesItsLimitAfterItsPrologue) {
    const struct {
        const char* name;
        std::function<void()> loop;  // starts with the FOR
        std::function<void(float)> set_limit;
        std::uint64_t statements_per_pass;
        std::uint64_t statements_around;  // the FOR, and a RETURN
    } cases[] = {
        {"FOR k = 1 TO delay_unit", [] { ptpn98::delay_pass(); },
         [](float v) { ptpn98::state().delay_unit = v; }, 1, 1},
        {"FOR j = 1 TO time_allowance", [] { rt::gosub(&ptpn98::draw_time_balls); },
         [](float v) { ptpn98::state().time_allowance = v; }, 4, 2},
    };
    RuntimeHarness h;
    h.run([&] {
        for (const auto& c : cases) {
            game_test::set_up_program_data(1);
            c.set_limit(7);
            h.backend().on_poll = [&] { c.set_limit(3); };
            rt::host_detail::set_pump_countdown(0);  // the loop's FOR pumps
            const std::uint64_t before = rt::statements_run();
            c.loop();
            h.backend().on_poll = nullptr;
            EXPECT_EQ(rt::statements_run() - before, c.statements_around + 3 * c.statements_per_pass)
                << c.name;
        }
    });
}

}  // namespace
