#include <gtest/gtest.h>

#include <cfenv>

#include "host.h"
#include "host/error_raise.h"
#include "host/registers.h"
#include "support/runtime_harness.h"

namespace {

using rt::host::error_registers;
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
        rt::host::raise_error(rt::host::Error{5}, rt::host::site(rt::host::Operation{0x39}, 1));
        after = true;
    });
    EXPECT_FALSE(after);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(error_registers().number, 5);
    EXPECT_EQ(error_registers().line, 120);
    EXPECT_EQ(error_registers().module, &module_m);
    EXPECT_EQ(error_registers().site, 0x3901u);
    EXPECT_TRUE(error_registers().raising_off);
    EXPECT_TRUE(rt::host::registers().ended);
    // The end path ran: the window is closed.
    EXPECT_EQ(RuntimeHarness::main_window(), 0u);
}

TEST(ErrorRaise, NumberZeroIsNoError) {
    RuntimeHarness h;
    bool after = false;
    h.run([&] {
        rt::host::raise_error(rt::host::Error{0}, 0x1234);
        after = true;
        EXPECT_EQ(error_registers().number, 0);
        EXPECT_EQ(error_registers().site, 0x1234u);
        EXPECT_FALSE(error_registers().raising_off);
    });
    EXPECT_TRUE(after);
}

TEST(ErrorRaise, ASecondRaiseWhileRaisingIsOffReturnsAndChangesNothing) {
    RuntimeHarness h;
    int returned = 0;
    h.run([&] {
        rt::line(10);
        rt::host::switch_raising_off();
        rt::host::raise_error(rt::host::Error{6}, rt::host::site(rt::host::Operation{0xE0}, 3));
        ++returned;
    });
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(error_registers().number, 0);
}

TEST(ErrorRaise, ResetsTheFloatingPointUnit) {
    RuntimeHarness h;
    h.run([] {
        std::fesetround(FE_UPWARD);
        std::feraiseexcept(FE_OVERFLOW);
        rt::host::raise_error(rt::host::Error{0}, 0);
        EXPECT_EQ(std::fegetround(), FE_TONEAREST);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    });
}

TEST(ErrorRaise, TheErrorLineIsTheCurrentLineAtTheRaise) {
    RuntimeHarness h;
    h.run([] {
        rt::line(100);
        rt::statement();
        rt::line(101);
        rt::host::raise_error(rt::host::Error{9}, 0);
    });
    EXPECT_EQ(error_registers().line, 101);
}

}  // namespace
