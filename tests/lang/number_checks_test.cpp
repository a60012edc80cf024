/*
 * Checks the runtime's number conversions and arithmetic: how they round, where their ranges end,
 * and which error they raise at which site. Results are compared directly, while failing
 * operations go through expect_error, which expects the raise to leave by a ProgramEnd exception.
 * Both the run context and the processor's floating-point flags outlive a single operation, so the
 * fixture resets them before each test.
 */
#include "lang/number_checks.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <functional>

#include "core/end_path.h"
#include "core/raise.h"
#include "core/run_context.h"
#include "lang.h"
#include "support/error_state.h"

namespace {

using rt::core::site;

class NumberChecks : public ::testing::Test {
protected:
    void SetUp() override {
        rt::core::reset_run_context();
        // The flags stay set until someone clears them; one left by an earlier test would be
        // reported by the next float check.
        std::feclearexcept(FE_ALL_EXCEPT);
    }

    // Runs `op`, which must raise `number` at `at` and end the program.
    static void expect_error(const std::function<void()>& op, std::uint16_t number, std::uint32_t at) {
        // Cleared before the run so that an old error cannot pass for the new one, and again
        // afterwards so that the next case of a loop starts without an error.
        test_support::clear_error();
        EXPECT_THROW(op(), rt::core::ProgramEnd);
        EXPECT_EQ(rt::core::context().errors.number, number);
        EXPECT_EQ(rt::core::context().errors.site, at);
        test_support::clear_error();
    }
};

// Operands the compiler cannot fold, so that the operations run and raise their flags.
volatile double zero = 0.0;
volatile double one = 1.0;
volatile double big = 1e38;

TEST_F(NumberChecks, RoundsHalfAwayFromZero) {
    struct Case {
        double in;
        std::int32_t out;
    };
    // Halves go away from zero, so 2.5 gives 3 and not the even 2. The value 0.49999997f tells a
    // sum in single precision from one in double: adding 0.5f would round up to 1.0f, though the
    // answer is 0. 2147483520 is the largest single below 2^31.
    const Case cases[] = {
        {0.0, 0},
        {0.5, 1},
        {-0.5, -1},
        {1.5, 2},
        {2.5, 3},
        {-2.5, -3},
        {0.49999997f, 0},
        {-0.49999997f, 0},
        {1.4999999, 1},
        {-1.5, -2},
        {32767.4, 32767},
        {-32768.4, -32768},
        {2147483520.0f, 2147483520},
        {-2147483648.0, std::int32_t{-2147483647} - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rt::to_int32(c.in), c.out) << c.in;
    }
    // The range applies after rounding: 32767.4 lies above the largest 16-bit value but still
    // rounds into it. In the same way -0.4 is a valid byte.
    EXPECT_EQ(rt::to_int16(32767.4), 32767);
    EXPECT_EQ(rt::to_int16(-32768.4), -32768);
    EXPECT_EQ(rt::to_int16(2.5), 3);
    EXPECT_EQ(rt::to_byte(254.5), 255);
    EXPECT_EQ(rt::to_byte(-0.4), 0);
    EXPECT_EQ(rt::core::context().errors.number, 0);
}

TEST_F(NumberChecks, ConversionsOutOfRangeRaiseOverflow) {
    struct Case {
        const char* name;
        std::function<void()> op;
        std::uint32_t at;
    };
    // The other side of those limits: 32767.5 rounds to 32768 and -0.5 to -1, one step out of
    // range. Each conversion has its own operation code in the site, and NaN counts as overflow
    // too.
    const Case cases[] = {
        {"int16 32767.5", [] { rt::to_int16(32767.5); }, site(rt::core::Operation{0xE3}, 1)},
        {"int16 -32768.5", [] { rt::to_int16(-32768.5); }, site(rt::core::Operation{0xE3}, 1)},
        {"int16 NaN", [] { rt::to_int16(std::nan("")); }, site(rt::core::Operation{0xE3}, 1)},
        {"int32 2147483648", [] { rt::to_int32(2147483648.0f); }, site(rt::core::Operation{0xE4}, 1)},
        {"int32 -2147483648.5", [] { rt::to_int32(-2147483648.5); }, site(rt::core::Operation{0xE4}, 1)},
        {"byte 255.5", [] { rt::to_byte(255.5); }, site(rt::core::Operation{0xE5}, 1)},
        {"byte -0.5", [] { rt::to_byte(-0.5); }, site(rt::core::Operation{0xE5}, 1)},
        {"single 1e39", [] { rt::to_single(1e39); }, site(rt::core::Operation{0xE6}, 1)},
        {"double inf", [] { rt::to_double(HUGE_VAL); }, site(rt::core::Operation{0xF6}, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_error(c.op, 6, c.at);
    }
}

TEST_F(NumberChecks, SingleAndDoubleArgumentsAreNotRounded) {
    EXPECT_EQ(rt::to_single(2.5), 2.5f);
    EXPECT_EQ(rt::to_single(0.1), 0.1f);
    EXPECT_EQ(rt::to_double(-7.25), -7.25);
    // int_of goes down to the next whole number, so -2.5 gives -3; cutting off the fraction would
    // give -2.
    EXPECT_EQ(rt::int_of(-2.5), -3.0);
    EXPECT_EQ(rt::int_of(2.99), 2.0);
    EXPECT_EQ(rt::int_of(-3.0), -3.0);
}

TEST_F(NumberChecks, FloatCheckTakesInvalidThenZeroDivideThenOverflow) {
    struct Case {
        int flags;
        std::uint16_t number;
        std::uint32_t check;
    };
    // With several flags set the first check that matches decides, and its number, 1 to 3, is part
    // of the site.
    const Case cases[] = {
        {FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW, 5, 1},
        {FE_INVALID | FE_OVERFLOW, 5, 1},
        {FE_DIVBYZERO | FE_OVERFLOW, 11, 2},
        {FE_DIVBYZERO, 11, 2},
        {FE_OVERFLOW | FE_UNDERFLOW | FE_INEXACT, 6, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        expect_error(
            [&] {
                // Raised inside the operation, straight before the check. The loop relies on a
                // case's flags being gone by the next: a leftover FE_INVALID would turn the third
                // case's 11 into 5.
                std::feraiseexcept(c.flags);
                rt::check_float();
            },
            c.number, site(rt::core::Operation{0xE0}, c.check));
    }
}

TEST_F(NumberChecks, FloatCheckIgnoresUnderflowAndInexact) {
    std::feraiseexcept(FE_UNDERFLOW | FE_INEXACT);
    rt::check_float();
    volatile double tiny = 1e-300;
    // 1e-600 is too small for a double, so the product underflows to zero, which is a result and
    // not an error.
    EXPECT_EQ(rt::store(tiny * tiny), 0.0f);
    EXPECT_EQ(rt::store(one / 3.0), 1.0f / 3.0f);
    EXPECT_EQ(rt::core::context().errors.number, 0);
}

TEST_F(NumberChecks, ArithmeticFaultsAreReported) {
    expect_error([] { rt::store(zero / zero); }, 5, site(rt::core::Operation{0xE0}, 1));
    expect_error([] { rt::store(one / zero); }, 11, site(rt::core::Operation{0xE0}, 2));
    // 1E38 * 10 fits a double but not the single it is stored into.
    expect_error([] { rt::store(big * 10.0); }, 6, site(rt::core::Operation{0xE0}, 3));
}

TEST_F(NumberChecks, ModTruncatesTowardZero) {
    struct Case {
        double x, y, result;
    };
    // Both operands are rounded to 32-bit integers first, and the result takes the sign of the
    // first. The smallest integer MOD -1 has a case of its own because its quotient, 2147483648,
    // does not fit 32 bits.
    const Case cases[] = {
        {7, 3, 1},
        {-7, 3, -1},
        {7, -3, 1},
        {-7, -3, -1},
        {7.5, 2, 0},    // 8 MOD 2
        {7.4, 2.5, 1},  // 7 MOD 3
        {-2147483648.0, -1, 0},
        {-2147483648.0, 2147483647.0, -1},
        {2147483647.0, -2147483648.0, 2147483647.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rt::mod(c.x, c.y), c.result) << c.x << " MOD " << c.y;
    }
    // The quotient -3.5 is cut to -3, not lowered to -4 as int_of would do.
    EXPECT_EQ(rt::int_divide(-7, 2), -3.0);
    EXPECT_EQ(rt::int_divide(-2147483648.0, -1), 2147483648.0);
    EXPECT_EQ(rt::core::context().errors.number, 0);
}

TEST_F(NumberChecks, ModErrors) {
    // The divisor is tested after rounding: 0.4 becomes 0 and counts as a division by zero, as
    // -0.2 does below.
    expect_error([] { rt::mod(7, 0.4); }, 11, site(rt::core::Operation{0xE1}, 1));
    expect_error([] { rt::mod(7, 0); }, 11, site(rt::core::Operation{0xE1}, 1));
    expect_error([] { rt::int_divide(7, -0.2); }, 11, site(rt::core::Operation{0xE1}, 1));
    // Here an operand itself does not fit, so the error is overflow at the site of the 32-bit
    // conversion, whichever operand it is.
    expect_error([] { rt::mod(2147483648.0, 3); }, 6, site(rt::core::Operation{0xE4}, 1));
    expect_error([] { rt::mod(3, -2147483649.0); }, 6, site(rt::core::Operation{0xE4}, 1));
}

TEST_F(NumberChecks, PowerResults) {
    struct Case {
        double x, y, result;
    };
    // 0 ^ 0 is 1, and 0 ^ -1 gives 0 without a division error. A negative base is fine as long as
    // the exponent is whole.
    const Case cases[] = {
        {0, 0, 1},    {0, -1, 0},   {5, 0, 1},   {-2, 3, -8},   {-2, 2, 4}, {2, 10, 1024},
        {10, 2, 100}, {2, -1, 0.5}, {4, 0.5, 2}, {-0.5, -2, 4}, {-3, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rt::power(c.x, c.y), c.result) << c.x << " ^ " << c.y;
    }
    // The root is irrational, so the last bits may differ between the two ways of computing it.
    EXPECT_NEAR(rt::power(10, 0.5), std::sqrt(10.0), 1e-15);
    EXPECT_EQ(rt::core::context().errors.number, 0);
}

TEST_F(NumberChecks, PowerOverflowsAreError6) {
    struct Case {
        double x, y;
    };
    // A negative base with a fractional exponent has no real result, yet it is reported as
    // overflow, like the powers that are really too large; 2 ^ 1024 is the first power of two
    // beyond a double.
    const Case cases[] = {{-8, 1.0 / 3.0}, {-2, 0.5}, {10, 400}, {-10, 401}, {2, 1024}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " ^ " << c.y);
        expect_error([&] { rt::power(c.x, c.y); }, 6, site(rt::core::Operation{0xE0}, 3));
    }
}

TEST_F(NumberChecks, RaiseReturningLeavesZero) {
    // During the end sequence raising is off: the operation gives up and yields 0.
    rt::core::switch_raising_off();
    // With raising on, these three calls would end the program with errors 6, 11 and 6. Here the
    // raise returns, so no exception may leave them.
    EXPECT_EQ(rt::to_int16(40000), 0);
    EXPECT_EQ(rt::mod(1, 0), 0);
    EXPECT_EQ(rt::to_single(1e39), 0.0f);
}

}  // namespace
