/*
 * Checks VAL, which takes the string on top of the stack and returns its number as a double,
 * mostly through a table of texts with the value or error expected of each. Each row starts from a
 * fresh run context and must end with an empty stack and no live block, so the argument is
 * consumed on success and on error alike. The other tests cover variables, constants and the state
 * in which raising is switched off.
 */
#include "lang/val.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/end_path.h"
#include "core/raise.h"
#include "core/run_context.h"
#include "data.h"
#include "lang/lang_run.h"
#include "lang/string_heap.h"
#include "lang/string_ops.h"
#include "lang/string_stack.h"
#include "support/string_fixture.h"

namespace {

using test_support::live_blocks;
using test_support::pop_text;
using test_support::push_text;

using rt::core::site;
using rt::lang::string_heap;
using rt::lang::string_stack;
using rt::lang::StringDescriptor;
using rt::lang::StringHeap;

using Val = test_support::StringTest;

TEST_F(Val, Table) {
    struct Case {
        std::string text;
        double value;
        std::uint16_t error;      // 0: none
        std::uint32_t check = 0;  // the site's check when an error is raised
    };
    // Blanks are skipped only in front of the number, and a tab is no blank. A short number is
    // read as a single unless D marks a double: 1D300 fits, while 1E39 exceeds the single's limit
    // of about 3.4E38. The check tells a value out of range from an exponent that is refused
    // itself, as in 1E600 and 1E-600.
    const Case cases[] = {
        {"", 0, 0},
        {"   ", 0, 0},
        {"12", 12, 0},
        {"  42", 42, 0},
        {"-.5", -0.5, 0},
        {".5x", 0.5, 0},
        {"x5", 0, 0},
        {"+5", 5, 0},
        {"+", 0, 0},
        {"- 5", 0, 0},  // a sign must be followed by a digit or a point
        {".x", 0, 0},
        {"-.", 0, 0},
        {"\t5", 0, 0},
        {"&H1F", 31, 0},
        {"&o17", 15, 0},
        {"&O17", 15, 0},
        {"&h1f", 31, 0},
        {"&H", 0, 0},
        {"&HG", 0, 0},
        {"&Q17", 0, 0},  // VAL takes only H and O
        {"&H 1F", 0, 0},
        {"&HFFFF", 65535, 0},
        {"&HFFFFFFFF", 4294967295.0, 0},
        {"&H" + std::string(256, 'F'), 0, 0},  // the radix reader's failure gives 0
        {"0.1", 0.1f, 0},                      // one significant digit: a single
        {"0.10000000", 0.1, 0},                // eight: a double
        {"1 2", 1, 0},                         // a blank ends the number in VAL
        {"1 E5", 1, 0},
        {"1E5", 100000, 0},
        {"12%", 12, 0},
        {"40000", 40000, 0},
        {"1.5#", 1.5, 0},
        {"123456789012345678901234567890", 1.2345678901234568e29, 0},
        {"1D300", 1e300, 0},
        {"1E300", 0, 6, rt::lang::val_check::overflow},  // an E exponent asks for a single
        {"1E39", 0, 6, rt::lang::val_check::overflow},
        {"1D400", 0, 6, rt::lang::val_check::overflow},
        {"1E-600", 0, 6, rt::lang::val_check::exponent},
        {"1E600", 0, 6, rt::lang::val_check::exponent},
        {"7" + std::string(600, 'x'), 7, 0},  // longer than the scratch buffer
        {" 9" + std::string(600, ' ') + "9", 9, 0},
    };
    for (const Case& c : cases) {
        // Without the reset an error row could pass on the number and site left by the row before.
        rt::core::reset_run_context();
        push_text(c.text);
        double value = -1;
        if (c.error == 0) {
            value = rt::val();
            // The comparison is exact because 0.1f widened to double differs from the double 0.1;
            // a tolerance would hide which precision was read.
            EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        } else {
            EXPECT_THROW(rt::val(), rt::core::ProgramEnd) << '"' << c.text << '"';
            EXPECT_EQ(rt::core::context().errors.number, c.error) << '"' << c.text << '"';
            EXPECT_EQ(rt::core::context().errors.site, site(rt::core::Operation{0x9F}, c.check))
                << '"' << c.text << '"';
        }
        EXPECT_EQ(string_stack().depth(), 0u) << '"' << c.text << '"';
        EXPECT_EQ(live_blocks(), 0u) << '"' << c.text << '"';  // the temporary was released
    }
}

TEST_F(Val, SecondsOfTheClockAreExact) {
    // VAL(RIGHT$(TIME$, 2)): "00" to "59".
    for (int s = 0; s < 60; ++s) {
        // Room for two digits and the terminating null, enough as s stays below 60.
        char text[3];
        std::snprintf(text, sizeof text, "%02d", s);
        push_text(text);
        EXPECT_EQ(rt::val(), s) << text;
    }
}

TEST_F(Val, LeavesAVariableItsString) {
    StringDescriptor seconds{};
    push_text("37");
    rt::str_assign(seconds);
    rt::push_var(seconds);
    EXPECT_EQ(rt::val(), 37);
    EXPECT_EQ(string_stack().depth(), 0u);
    // The header is looked up from the data pointer, so the test stops here if the variable lost
    // its text.
    ASSERT_NE(seconds.data, nullptr);
    EXPECT_EQ(StringHeap::header_of(seconds.data).owner, &seconds);
}

TEST_F(Val, OfAConstant) {
    static const StringDescriptor k_text = rt::string_constant(" -12.25 ");
    rt::push_const(k_text);
    EXPECT_EQ(rt::val(), -12.25);
}

TEST_F(Val, ReturnsZeroWhenRaisingIsOff) {
    rt::core::switch_raising_off();
    // This text raises error 6 in the table; with raising off the call returns normally, and the
    // argument must still leave the stack and free its block.
    push_text("1E300");
    EXPECT_EQ(rt::val(), 0.0);
    EXPECT_EQ(string_stack().depth(), 0u);
    EXPECT_EQ(live_blocks(), 0u);
}

}  // namespace
