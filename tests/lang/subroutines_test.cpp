/*
 * Tests GOSUB, RETURN and ON GOTO inside a runtime harness, which runs a piece of program and
 * leaves the error number in the run context. Subroutines are plain functions that end by calling
 * return_from_subroutine, and the file-level counters record how far they got.
 */
#include <gtest/gtest.h>

#include "core/raise.h"
#include "core/run_context.h"
#include "host.h"
#include "lang/subroutines.h"
#include "support/runtime_harness.h"

namespace {

using test_support::RuntimeHarness;

int g_depth = 0;
int g_deepest = 0;
int g_limit = 0;

// Calls itself through gosub until g_limit levels are active. g_deepest keeps the greatest depth
// actually entered, which a refused call does not raise.
void nested() {
    ++g_depth;
    g_deepest = std::max(g_deepest, g_depth);
    if (g_depth < g_limit) rt::lang::gosub(&nested);
    --g_depth;
    rt::lang::return_from_subroutine();
}

TEST(Gosub, NestsOneHundredTwentyEightDeepAndRefusesTheNext) {
    // The gosub in the lambda is level 1. With limit 128 the last level makes no further call;
    // with 129 it tries one more, which ends in error 32 before nested is entered, so the deepest
    // level is 128 both times.
    for (const int limit : {128, 129}) {
        RuntimeHarness h;
        g_depth = g_deepest = 0;
        g_limit = limit;
        h.run([] { rt::lang::gosub(&nested); });
        EXPECT_EQ(g_deepest, 128);
        EXPECT_EQ(rt::core::context().errors.number, limit == 128 ? 0 : 32) << limit;
    }
}

int g_calls = 0;
void counts_its_calls() {
    ++g_calls;
}

// The raise returns while raising is off; the GOSUB is then abandoned, checked once at its site.
TEST(Gosub, AFullStackWithRaisingOffCallsNothing) {
    RuntimeHarness h;
    h.run([] {
        // Only the count is set to full, with no real return entries behind it, so it is put back
        // to 0 before the program ends.
        rt::core::context().return_stack.count = rt::core::return_stack_size;
        rt::core::switch_raising_off();
        g_calls = 0;
        rt::lang::gosub(&counts_its_calls);
        EXPECT_EQ(g_calls, 0);
        EXPECT_EQ(rt::core::context().return_stack.count, rt::core::return_stack_size);
        EXPECT_EQ(rt::core::context().errors.site, rt::core::site(rt::core::Operation::gosub, 1));
        rt::core::context().return_stack.count = 0;
    });
}

void sets_line_and_returns() {
    rt::line(500);
    rt::lang::return_from_subroutine();
}

TEST(Gosub, PutsTheCallersLineBackAfterTheReturn) {
    RuntimeHarness h;
    h.run([] {
        rt::line(40);
        rt::lang::gosub(&sets_line_and_returns);
        EXPECT_EQ(rt::current_line(), 40);
        EXPECT_EQ(rt::core::context().return_stack.count, 0);
    });
}

TEST(Return, WithoutAGosubIsError3) {
    RuntimeHarness h;
    h.run([] { rt::lang::return_from_subroutine(); });
    EXPECT_EQ(rt::core::context().errors.number, 3);
}

TEST(OnGoto, ChoosesATargetOrFallsThrough) {
    // The index is rounded before the choice: 0.5 becomes 1, 8.4 becomes 8 and -0.4 becomes 0. A
    // result of 0 means that no target was chosen, as for 0 itself or for 9 with 8 targets.
    const struct {
        double n;
        int target;
    } cases[] = {{0, 0}, {0.4, 0}, {0.5, 1}, {1, 1}, {8, 8}, {8.4, 8}, {9, 0}, {255, 0}, {-0.4, 0}};
    RuntimeHarness h;
    h.run([&] {
        for (const auto& c : cases) EXPECT_EQ(rt::lang::on_goto(c.n, 8), c.target) << c.n;
    });
    EXPECT_EQ(rt::core::context().errors.number, 0);
}

TEST(OnGoto, ANegativeIndexIsError5) {
    RuntimeHarness h;
    h.run([] { rt::lang::on_goto(-1, 8); });
    EXPECT_EQ(rt::core::context().errors.number, 5);
}

}  // namespace
