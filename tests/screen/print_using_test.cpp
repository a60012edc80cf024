/*
 * Checks PRINT USING, which writes numbers and strings through the fields of a format string. The
 * local start pushes the format on the string stack and calls print_using_start; each item then
 * takes the next field, and print_using_end closes the statement. A string item is pushed just
 * before print_using_string, while a number is passed directly. Results are read from the text
 * grid and the cursor, and errors from the runtime context once h.run has returned.
 */
#include "print_using.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/raise.h"
#include "core/run_context.h"
#include "lang.h"
#include "lang/lang_run.h"
#include "lang/string_ops.h"
#include "lang/string_stack.h"
#include "screen.h"
#include "support/runtime_harness.h"
#include "support/string_fixture.h"

namespace {

using test_support::pop_text;
using test_support::push_text;

using test_support::RuntimeHarness;

// The characters plane of a grid row, columns [from, to).
std::string grid_text(int row, int from, int to) {
    // The end column is exclusive, so equal bounds give an empty string. Columns do not run on
    // into the next row, so wrapped text is read row by row.
    std::string s;
    for (int c = from; c < to; ++c) s.push_back(static_cast<char>(RuntimeHarness::grid().character(c, row)));
    return s;
}

// The equality lets one EXPECT_EQ compare both coordinates.
struct Cursor {
    int col, row;
    bool operator==(const Cursor&) const = default;
};
Cursor cursor() {
    return {RuntimeHarness::screen().cursor_col, RuntimeHarness::screen().cursor_row};
}

void locate(int col, int row) {
    rt::locate(0, col, row, 0, rt::locate_column | rt::locate_row);
}

// The push comes first because print_using_start takes the format from the stack; object 0 is the
// main window.
void start(const std::string& format) {
    push_text(format);
    rt::print_using_start(0);
}

constexpr auto semicolon = rt::separator_semicolon;

// "ＲＯＵＮＤ  " in Shift-JIS.
const std::string round_label = "\x82\x71\x82\x6E\x82\x74\x82\x6D\x82\x63  ";

TEST(PrintUsing, NumbersAppearAtTheCursor) {
    // The field is two columns wide: 5 is set to the right, 9.6 is rounded to 10, and the minus
    // sign of -5 uses up one of the two columns.
    const struct {
        float value;
        const char* text;
    } cases[] = {{5, " 5"}, {42, "42"}, {0, " 0"}, {9.6f, "10"}, {-5, "-5"}};
    for (const auto& c : cases) {
        RuntimeHarness h;
        h.run([&] {
            locate(70, 20);
            start("##");
            rt::print_using_number(c.value, semicolon);
            rt::print_using_end();
            EXPECT_EQ(grid_text(20, 70, 72), c.text);
            EXPECT_EQ(cursor(), (Cursor{72, 20}));
        });
    }
}

// The status panel's "@##": the label through the @ field, then the number through ##.
TEST(PrintUsing, ALabelAndANumberShareOneFormat) {
    RuntimeHarness h;
    h.run([&] {
        locate(60, 2);
        start("@##");
        // The label is five double-byte characters and two blanks, 12 bytes, and @ writes it
        // whole, so the cursor goes from 60 to 72. The number adds two columns and ends at 74.
        push_text(round_label);
        rt::print_using_string(semicolon);
        EXPECT_EQ(cursor(), (Cursor{72, 2}));
        rt::print_using_number(3, semicolon);
        rt::print_using_end();
        EXPECT_EQ(grid_text(2, 60, 75), round_label + " 3 ");
        EXPECT_EQ(cursor(), (Cursor{74, 2}));
        // Both the format and the label were pushed, and both must be gone from the stack at the
        // end.
        EXPECT_EQ(rt::lang::string_stack().depth(), 0u);
    });
}

TEST(PrintUsing, AUsedUpFormatStartsAgainWithItsLiteralText) {
    RuntimeHarness h;
    h.run([&] {
        locate(0, 5);
        // The literal text around the field is repeated with every item, so each takes four
        // columns and the three fill 12.
        start("<##>");
        rt::print_using_number(1, semicolon);
        rt::print_using_number(2, semicolon);
        rt::print_using_number(-3, semicolon);
        rt::print_using_end();
        EXPECT_EQ(grid_text(5, 0, 12), "< 1>< 2><-3>");
        // More items than fields: the fields are used in turn and then again from the first.
        locate(0, 6);
        start("## @,");
        rt::print_using_number(7, semicolon);
        push_text("ab");
        rt::print_using_string(semicolon);
        rt::print_using_number(8, semicolon);
        rt::print_using_end();
        EXPECT_EQ(grid_text(6, 0, 10), " 7 ab, 8  ");
    });
}

TEST(PrintUsing, WithoutASeparatorTheItemEndsTheLine) {
    RuntimeHarness h;
    h.run([&] {
        locate(10, 3);
        start("##");
        rt::print_using_number(4, rt::separator_none);
        rt::print_using_end();
        EXPECT_EQ(grid_text(3, 10, 12), " 4");
        EXPECT_EQ(cursor(), (Cursor{0, 4}));
        // An item that ends exactly at the end of the row has wrapped already: no second line.
        locate(78, 7);
        start("##");
        // "12" fills columns 78 and 79, and that alone wraps the cursor to row 8; a further new
        // line would put it on row 9.
        rt::print_using_number(12, rt::separator_none);
        rt::print_using_end();
        EXPECT_EQ(grid_text(7, 78, 80), "12");
        EXPECT_EQ(cursor(), (Cursor{0, 8}));
    });
}

TEST(PrintUsing, TheConsoleWrapsTheOutputAndTabsCountFromTheCursor) {
    RuntimeHarness h;
    h.run([&] {
        locate(76, 9);
        // The output "abc 5" needs five columns where four are left, so only the digit goes to row
        // 10. The item is split at the edge, not moved to a new line as a whole.
        start("abc##");
        rt::print_using_number(5, semicolon);
        rt::print_using_end();
        EXPECT_EQ(grid_text(9, 76, 80), "abc ");
        EXPECT_EQ(grid_text(10, 0, 2), "5 ");
        EXPECT_EQ(cursor(), (Cursor{1, 10}));
        locate(3, 12);
        // From column 3 the TAB gives five blanks up to column 8, where the 6 is written.
        start("\t#");
        rt::print_using_number(6, semicolon);
        rt::print_using_end();
        EXPECT_EQ(grid_text(12, 3, 9), "     6");
    });
}

TEST(PrintUsing, StringFieldsCutAndPad) {
    RuntimeHarness h;
    h.run([&] {
        locate(0, 1);
        // The & field is four columns wide, counting both signs and the two blanks between them,
        // so "abcdef" is cut to "abcd". The ! field takes the first byte alone.
        start("[&  &][!]");
        push_text("abcdef");
        rt::print_using_string(semicolon);
        push_text("xyz");
        rt::print_using_string(semicolon);
        rt::print_using_end();
        EXPECT_EQ(grid_text(1, 0, 9), "[abcd][x]");
    });
}

// What an item that fails must not do: nothing after the raise happens.
struct ErrorCase {
    const char* name;
    std::vector<std::string> steps;  // "n" a number item, "s" a string item
    std::string format;
    std::uint16_t error;
    std::uint32_t operation;
};

// Error 13 means that the next field is of the other kind, error 5 that the format has no field at
// all. In "& x&" the x between the signs keeps them from making a field. The operation is 0x5C for
// a number item and 0x5D for a string item.
const ErrorCase error_cases[] = {
    {"a number against @##", {"n"}, "@##", 13, 0x5C},
    {"a string against ##", {"s"}, "##", 13, 0x5D},
    {"a format without a field", {"n"}, "abc", 5, 0x5C},
    {"the empty format", {"s"}, "", 5, 0x5D},
    {"an & field left open", {"s"}, "& x&", 5, 0x5D},
    {"the second item finds a string field", {"n", "n"}, "##@", 13, 0x5C},
};

TEST(PrintUsing, ItemsThatFindNoSuitableFieldRaise) {
    for (const ErrorCase& c : error_cases) {
        RuntimeHarness h;
        bool went_on = false;
        std::string before;
        h.run([&] {
            locate(0, 0);
            // The start must accept every one of these formats, even the empty one, because the
            // error is expected from the item.
            start(c.format);
            for (const std::string& step : c.steps) {
                before = grid_text(0, 0, 6);
                if (step == "n") {
                    rt::print_using_number(1, semicolon);
                } else {
                    push_text("str");
                    rt::print_using_string(semicolon);
                }
            }
            // Reached only if no step raised, since a raise leaves the callback.
            went_on = true;
        });
        EXPECT_FALSE(went_on) << c.name;
        EXPECT_EQ(rt::core::context().errors.number, c.error) << c.name;
        EXPECT_EQ(rt::core::context().errors.site >> 8, c.operation) << c.name;
    }
}

TEST(PrintUsing, AWindowThatDoesNotExistIsError1000) {
    RuntimeHarness h;
    h.run([&] {
        push_text("##");
        // Calls print_using_start directly, because the local start is fixed to object 0.
        rt::print_using_start(3);
    });
    EXPECT_EQ(rt::core::context().errors.number, 1000);
    EXPECT_EQ(rt::core::context().errors.site >> 8, 0x61u);
}

TEST(PrintUsing, ANotFiniteNumberIsError6) {
    RuntimeHarness h;
    h.run([&] {
        start("##");
        // Infinity has no digits to put into the field, so the item raises instead of printing.
        rt::print_using_number(std::numeric_limits<float>::infinity(), semicolon);
    });
    EXPECT_EQ(rt::core::context().errors.number, 6);
}

// A NUL ends the format, as it ends the statement's copy of it.
TEST(PrintUsing, TheFormatEndsAtANulByte) {
    RuntimeHarness h;
    h.run([&] {
        locate(0, 4);
        // The length 6 is passed because the constructor would otherwise stop at the NUL itself.
        // Both numbers come out with the x in front, so the second one started the format again
        // and did not use the ## behind the NUL.
        start(std::string("x##\0##", 6));
        rt::print_using_number(1, semicolon);
        rt::print_using_number(2, semicolon);
        rt::print_using_end();
        EXPECT_EQ(grid_text(4, 0, 7), "x 1x 2 ");
    });
}

// Long strings and long formats need more than the small output room.
TEST(PrintUsing, LongItemsAreWrittenWhole) {
    RuntimeHarness h;
    h.run([&] {
        locate(0, 0);
        const std::string long_text(300, 'z');
        start("@!");
        // 300 bytes are three full rows and 60 columns, so the cursor ends at (60, 3). The blank
        // read at column 60 shows that the unused ! field wrote nothing.
        push_text(long_text);
        rt::print_using_string(semicolon);
        rt::print_using_end();
        EXPECT_EQ(grid_text(3, 0, 61), std::string(60, 'z') + " ");
        EXPECT_EQ(cursor(), (Cursor{60, 3}));
    });
}

}  // namespace
