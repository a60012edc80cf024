/*
 * Raises errors inside a headless runtime and reads the run context back: number, line, module,
 * site and the switch that turns raising off. A nonzero number ends the program from within
 * raise_error, so those checks stand after h.run. Number 0 records its site, resets the
 * floating-point unit and returns, so its effects can be checked inside the body.
 */
#include <gtest/gtest.h>

#include <cfenv>

#include "core/raise.h"
#include "core/run_context.h"
#include "host.h"
#include "support/runtime_harness.h"

namespace {

using test_support::RuntimeHarness;

const rt::ModuleRecord module_m = rt::make_module("M");

TEST(ErrorRaise, RecordsTheErrorAndEndsTheProgram) {
    RuntimeHarness h;
    bool after = false;
    const int code = h.run([&] {
        rt::set_current_module(&module_m);
        rt::line(120);
        rt::statement();
        // A key ends the report's wait.
        h.backend().press_key("x", h.backend().now_us() + 1000);
        rt::core::raise_error(rt::core::Error{5}, rt::core::site(rt::core::Operation{0x39}, 1));
        after = true;
    });
    EXPECT_FALSE(after);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(rt::core::context().errors.number, 5);
    EXPECT_EQ(rt::core::context().errors.line, 120);
    EXPECT_EQ(rt::core::context().errors.module, &module_m);
    // The operation is the high byte and the second argument the low one: 0x39 and 1 give 0x3901.
    EXPECT_EQ(rt::core::context().errors.site, 0x3901u);
    EXPECT_TRUE(rt::core::context().errors.raising_off);
    EXPECT_TRUE(rt::core::context().ended);
    // The end path ran: the window is closed.
    EXPECT_EQ(RuntimeHarness::main_window(), 0u);
}

TEST(ErrorRaise, NumberZeroIsNoError) {
    RuntimeHarness h;
    bool after = false;
    h.run([&] {
        rt::core::raise_error(rt::core::Error{0}, 0x1234);
        after = true;
        EXPECT_EQ(rt::core::context().errors.number, 0);
        EXPECT_EQ(rt::core::context().errors.site, 0x1234u);
        EXPECT_FALSE(rt::core::context().errors.raising_off);
    });
    EXPECT_TRUE(after);
}

TEST(ErrorRaise, ASecondRaiseWhileRaisingIsOffReturnsAndChangesNothing) {
    RuntimeHarness h;
    int returned = 0;
    h.run([&] {
        rt::line(10);
        rt::core::switch_raising_off();
        rt::core::raise_error(rt::core::Error{6}, rt::core::site(rt::core::Operation{0xE0}, 3));
        ++returned;
    });
    EXPECT_EQ(returned, 1);
    // Still 0, not 6: with raising off, the call returns before it records anything.
    EXPECT_EQ(rt::core::context().errors.number, 0);
}

TEST(ErrorRaise, ResetsTheFloatingPointUnit) {
    RuntimeHarness h;
    h.run([] {
        // Moves the rounding mode and the exception flags away from their defaults, so the checks
        // can pass only if raise_error resets both.
        std::fesetround(FE_UPWARD);
        std::feraiseexcept(FE_OVERFLOW);
        rt::core::raise_error(rt::core::Error{0}, 0);
        EXPECT_EQ(std::fegetround(), FE_TONEAREST);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    });
}

TEST(ErrorRaise, TheErrorLineIsTheCurrentLineAtTheRaise) {
    RuntimeHarness h;
    h.run([] {
        rt::line(100);
        rt::statement();
        // No statement() follows this line, so the recorded 101 must come from rt::line itself and
        // not from the last statement run, which was at 100.
        rt::line(101);
        rt::core::raise_error(rt::core::Error{9}, 0);
    });
    EXPECT_EQ(rt::core::context().errors.line, 101);
}

}  // namespace
