/*
 * Checks LOCATE and PRINT on a console of 80 columns and 24 rows whose text grid lies over a
 * graphics bitmap. A test builds a RuntimeHarness, runs its statements inside h.run and compares
 * the cursor, the grid bytes and, where drawing matters, the window picture with the same text
 * drawn over the bitmap by with_text. Plain output goes through the local print, which runs
 * print_start, a string push, print_item and print_end in that order. A raised error leaves the
 * callback of h.run, so error numbers are read from the runtime context after it has returned.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/raise.h"
#include "core/run_context.h"
#include "lang.h"
#include "lang/lang_run.h"
#include "lang/string_heap.h"
#include "lang/string_stack.h"
#include "screen.h"
#include "screen/screen_test_support.h"
#include "support/image_compare.h"

namespace {

using namespace screen_test;
using platform::Rgb;
using platform::rgb;
using rt::screen::ByteClass;

constexpr char ball[] = "\x81\x9C";  // "●"

// The mask names the column and the row as the given arguments, so the cursor argument of 0 is not
// applied and the caret setting stays as it was.
void locate(int col, int row) {
    rt::locate(0, col, row, 0, rt::locate_column | rt::locate_row);
}

// PRINT bytes; with the separator, as a temporary string.
void print(const std::string& bytes, std::uint16_t separator = rt::separator_semicolon) {
    rt::print_start(0);
    // The descriptor points into the caller's bytes, so they must live until print_item has run;
    // the reference parameter ensures that. An empty string goes in as length 0 with a null
    // pointer.
    rt::push_const(rt::StringDescriptor{rt::string_kind::constant, static_cast<std::uint32_t>(bytes.size()),
                                        bytes.empty() ? nullptr : bytes.data()});
    rt::print_item(separator);
    rt::print_end();
}

struct Cursor {
    int col, row;
};
// Reads the screen state at the moment of the call, so a value kept from before a statement does
// not follow later moves.
Cursor cursor() {
    return {RuntimeHarness::screen().cursor_col, RuntimeHarness::screen().cursor_row};
}

TEST(Locate, MovesTheCursorAndPrintWritesThere) {
    RuntimeHarness h;
    h.run([] {
        locate(46, 18);
        EXPECT_EQ(cursor().col, 46);
        EXPECT_EQ(cursor().row, 18);
        // The eight bytes fill columns 46 to 53, so the cursor ends at 54. The grid is read from
        // 45 up to 55 to show that the cells on both sides stayed blank.
        print("by Tavo.");
        EXPECT_EQ(grid_text(18, 45, 55), " by Tavo. ");
        EXPECT_EQ(cursor().col, 54);
        EXPECT_EQ(cursor().row, 18);
        // An omitted column or row keeps its value.
        rt::locate(0, 0, 3, 0, rt::locate_row);
        EXPECT_EQ(cursor().col, 54);
        EXPECT_EQ(cursor().row, 3);
        rt::locate(0, 7, 0, 0, rt::locate_column);
        EXPECT_EQ(cursor().col, 7);
        EXPECT_EQ(cursor().row, 3);
        // None of the masks above gave the cursor argument, so the caret must still be switched
        // off.
        EXPECT_FALSE(RuntimeHarness::screen().cursor_on);
    });
}

TEST(Locate, Errors) {
    struct Case {
        std::uint32_t object;
        std::int32_t col, row;
        std::uint16_t cursor, mask;
        std::uint16_t error;
    };
    // The limits are probed one step outside: column 80 and row 24 fail because 79 and 23 are the
    // last ones, and -1 fails for both. The cursor argument fails with 2 and 65535. Object 2 is
    // the one case that gives 1000 instead of 5.
    const Case cases[] = {
        {0, 80, 0, 0, 3, 5}, {0, 0, 24, 0, 3, 5},    {0, -1, 0, 0, 3, 5},   {0, 0, -1, 0, 3, 5},
        {0, 0, 0, 2, 4, 5},  {0, 0, 0, 65535, 4, 5}, {2, 0, 0, 0, 3, 1000},
    };
    for (const Case& c : cases) {
        // Each case gets its own harness, because the raise ends the run and an error kept from
        // one case must not pass for the result of the next.
        RuntimeHarness h;
        h.run([&] {
            rt::locate(c.object, c.col, c.row, c.cursor, c.mask);
            // Reached only if LOCATE returns, which means that it did not raise.
            ADD_FAILURE() << "LOCATE " << c.col << "," << c.row << "," << c.cursor << " went on";
        });
        EXPECT_EQ(rt::core::context().errors.number, c.error) << c.col << "," << c.row << "," << c.cursor;
        // The site holds the operation number above its low eight bits, so the shift leaves 0xB7
        // for LOCATE.
        EXPECT_EQ(rt::core::context().errors.site >> 8, 0xB7u);
    }
    // Out-of-range values that were not given are not checked.
    RuntimeHarness h;
    // Column 99 would raise error 5 if it were given, but the mask names the row alone, so the
    // error number stays 0.
    h.run([] { rt::locate(0, 99, 5, 7, rt::locate_row); });
    EXPECT_EQ(rt::core::context().errors.number, 0);
}

// Short items that need no placing are written as they are, longer ones through the work
// buffer: either way the cells show the text over the graphics, and the grid holds it.
TEST(Print, ShortAndLongItemsShowAndStoreAlike) {
    struct Case {
        const char* name;
        Cursor from;
        std::string bytes;
        Cursor to;
    };
    // The lengths step by one from 31 to 33, so a change in the way of writing between them would
    // show up as a difference. The second and third text have no repeated character, so a lost or
    // swapped byte is noticed too.
    const std::string run31(31, 'k');
    const std::string run32 = "0123456789abcdefghijklmnopqrstuv";
    const std::string run33 = run32 + "w";
    const Case cases[] = {
        {"one character", {20, 10}, "X", {21, 10}},
        {"a double-byte character", {40, 7}, ball, {42, 7}},
        {"31 bytes", {3, 2}, run31, {34, 2}},
        {"32 bytes", {3, 2}, run32, {35, 2}},
        {"33 bytes", {3, 2}, run33, {36, 2}},
        {"32 bytes up to the last column", {48, 4}, run32, {0, 5}},
        {"33 bytes up to the last column", {47, 4}, run33, {0, 5}},
        {"kana and a blank", {0, 0}, "\xB1\xB2 \x82\xA0", {5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RuntimeHarness h;
        h.run([&] {
            // The box covers all 640 by 432 pixels, so text that wiped the ground of its cells
            // would differ from the expected picture.
            rt::line_draw(0, 0, 0, 0, 0, 639, 431, 65535, 10, rt::shape_filled_box, 0, 0, 7);
            locate(c.from.col, c.from.row);
            print(c.bytes);
            // One byte takes one column, also in double-byte text: the ball has two bytes and
            // moves the cursor from 40 to 42. In the two cases that reach the last column, 48 + 32
            // and 47 + 33 both give 80, and the cursor has already wrapped to column 0 of row 5.
            const int end = c.from.col + static_cast<int>(c.bytes.size());
            EXPECT_EQ(grid_text(c.from.row, c.from.col, end), c.bytes);
            EXPECT_EQ(cursor().col, c.to.col);
            EXPECT_EQ(cursor().row, c.to.row);
            // A cell is 8 pixels wide and 18 high, so column 20 of row 10 starts at pixel (160,
            // 180).
            const auto want =
                with_text(RuntimeHarness::bitmap(), {c.from.col * 8, c.from.row * 18}, c.bytes, white);
            EXPECT_TRUE(test_support::same_pixels(RuntimeHarness::picture(), want, "print-short-long"));
        });
    }
}

// The caret stands at the cursor after every LOCATE and PRINT, also when one of them puts it
// back where it stood.
TEST(Print, TheCaretFollowsLocateAndPrintAtTheSameCell) {
    RuntimeHarness h;
    h.run([&] {
        // The caret checks need a window with the focus, so a focus event is sent if the harness
        // starts without it.
        if (!RuntimeHarness::screen().has_focus) send_window_event(h, platform::NativeEvent::Kind::focus_in);
        ASSERT_TRUE(RuntimeHarness::screen().has_focus);
        // Switches the caret on. The mask gives the cursor argument alone, so the two zeros before
        // it are not taken as a position.
        rt::locate(0, 0, 0, 1, rt::locate_cursor);
        // Printing "X" from column 20 ends at column 21, pixel 168. From the second round on, the
        // first LOCATE therefore has to bring the caret back from there, while the second LOCATE
        // of a round finds it in place already.
        for (int round = 0; round < 3; ++round) {
            locate(20, 10);
            EXPECT_EQ(platform::caret().position, (platform::Point{160, 180}));
            EXPECT_EQ(h.backend().caret_state().position, (platform::Point{160, 180}));
            locate(20, 10);
            EXPECT_EQ(h.backend().caret_state().position, (platform::Point{160, 180}));
            print("X");
            EXPECT_EQ(platform::caret().position, (platform::Point{168, 180}));
            EXPECT_EQ(h.backend().caret_state().position, (platform::Point{168, 180}));
            EXPECT_TRUE(h.backend().caret_state().visible());
        }
        // Focus leaves and comes back: the new caret is put at the cursor.
        send_window_event(h, platform::NativeEvent::Kind::focus_out);
        send_window_event(h, platform::NativeEvent::Kind::focus_in);
        // The last PRINT left the cursor at this very cell, so the LOCATE changes no coordinate.
        // The caret renewed by the focus change must still stand at pixel 21 * 8 = 168.
        locate(21, 10);
        EXPECT_EQ(h.backend().caret_state().position, (platform::Point{168, 180}));
        EXPECT_TRUE(h.backend().caret_state().visible());
    });
}

// An item moves to a new line when it would pass the print width, unless it starts at column 0. 78
// + 3 = 81 passes 80, so "abc" lands on row 5, while 77 + 3 = 80 still fits and leaves the cursor
// wrapped to (0, 5). With width 0 the item is not moved: "ab" fills columns 78 and 79 and "c"
// falls on the next row.
TEST(Print, ItemsThatDoNotFitStartANewLine) {
    struct Case {
        const char* name;
        Cursor from;
        std::string bytes;
        int width;
        int row, col;  // where the item lands
        Cursor to;
    };
    const Case cases[] = {
        {"three bytes at column 78", {78, 4}, "abc", 80, 5, 0, {3, 5}},
        {"exactly the rest of the row", {77, 4}, "abc", 80, 4, 77, {0, 5}},
        {"unlimited width: the console wraps", {78, 4}, "abc", 0, 4, 78, {1, 5}},
        {"longer than a row from column 0", {0, 4}, std::string(90, 'z'), 80, 4, 0, {10, 5}},
    };
    for (const Case& c : cases) {
        RuntimeHarness h;
        h.run([&] {
            RuntimeHarness::screen().print_width = c.width;
            locate(c.from.col, c.from.row);
            print(c.bytes);
            // Only the part on the landing row is compared, cut off at column 80. Of the 90 bytes
            // in the last case, 80 are on row 4, and the other 10 are seen through the cursor at
            // (10, 5).
            EXPECT_EQ(grid_text(c.row, c.col, std::min(80, c.col + static_cast<int>(c.bytes.size()))),
                      c.bytes.substr(0, static_cast<std::size_t>(80 - c.col)))
                << c.name;
            EXPECT_EQ(cursor().col, c.to.col) << c.name;
            EXPECT_EQ(cursor().row, c.to.row) << c.name;
        });
    }
}

TEST(Print, FillingTheLastRowScrolls) {
    RuntimeHarness h;
    h.run([] {
        locate(0, 22);
        print("above");
        locate(70, 23);
        // Ten digits from column 70 fill the last row to its end, and the wrap scrolls the grid up
        // by one. "above" moves from row 22 to 21, the digits end up on row 22, and the cursor
        // waits at the start of a blank row 23.
        print("0123456789");
        EXPECT_EQ(cursor().col, 0);
        EXPECT_EQ(cursor().row, 23);
        EXPECT_EQ(grid_text(21, 0, 5), "above");
        EXPECT_EQ(grid_text(22, 70, 80), "0123456789");
        EXPECT_EQ(grid_text(23), std::string(80, ' '));
    });
}

TEST(Print, ADoubleByteCharacterAtColumn79GoesToTheNextRow) {
    RuntimeHarness h;
    h.run([] {
        // The x bytes take columns 0 to 78 and leave one column free. The two bytes of a character
        // are not split over two rows, so column 79 stays blank and both go to row 1, with the
        // cursor behind them at column 2.
        print(std::string(79, 'x') + "\x82\xA0");
        EXPECT_EQ(RuntimeHarness::grid().character(78, 0), 'x');
        EXPECT_EQ(RuntimeHarness::grid().character(79, 0), ' ');
        EXPECT_EQ(grid_text(1, 0, 2), "\x82\xA0");
        EXPECT_EQ(RuntimeHarness::grid().byte_class(0, 1), ByteClass::lead);
        EXPECT_EQ(cursor().col, 2);
        EXPECT_EQ(cursor().row, 1);
    });
}

TEST(Print, ALeadByteJoinsTheByteOfTheNextItem) {
    RuntimeHarness h;
    h.run([] {
        print("AB\x82");
        // The two halves come from separate statements, yet must be stored as lead and trail in
        // columns 2 and 3 and drawn as one character. The expected picture draws the whole text at
        // once, so any remains of a half character from the first PRINT would fail the comparison.
        print("\xA0");
        EXPECT_EQ(grid_text(0, 0, 5), "AB\x82\xA0 ");
        EXPECT_EQ(RuntimeHarness::grid().byte_class(2, 0), ByteClass::lead);
        EXPECT_EQ(RuntimeHarness::grid().byte_class(3, 0), ByteClass::trail);
        EXPECT_EQ(cursor().col, 4);
        const auto want = with_text(RuntimeHarness::bitmap(), {0, 0}, "AB\x82\xA0", white);
        EXPECT_TRUE(test_support::same_pixels(RuntimeHarness::picture(), want, "print-joined"));
    });
}

TEST(Print, Separators) {
    struct Case {
        Cursor from;
        std::uint16_t separator;
        Cursor to;
        int blanks_to;  // columns after the item that become blanks
    };
    // The comma moves to the next multiple of 14: from 3 to 14, from 23 to 28, from 53 to 56.
    // Behind column 69 the next one is 70, but a zone from 70 would run to 84, past the row, so
    // the cursor goes to the next row and no blanks are written.
    const Case cases[] = {
        {{0, 2}, rt::separator_semicolon, {3, 2}, 3}, {{0, 2}, rt::separator_none, {0, 3}, 3},
        {{0, 2}, rt::separator_comma, {14, 2}, 14},   {{20, 2}, rt::separator_comma, {28, 2}, 28},
        {{66, 2}, rt::separator_comma, {0, 3}, 69},   {{50, 2}, rt::separator_comma, {56, 2}, 56},
    };
    for (const Case& c : cases) {
        RuntimeHarness h;
        h.run([&] {
            // Dots fill the row first, so that blanks written by the separator can be told from
            // cells that were not touched. The cell at blanks_to must keep its dot.
            for (int col = 0; col < 80; ++col)
                RuntimeHarness::grid().put(col, 2, '.', 7, 4, ByteClass::single);
            locate(c.from.col, c.from.row);
            print("abc", c.separator);
            EXPECT_EQ(cursor().col, c.to.col) << c.from.col << " separator " << c.separator;
            EXPECT_EQ(cursor().row, c.to.row) << c.from.col << " separator " << c.separator;
            const int after = c.from.col + 3;
            EXPECT_EQ(grid_text(2, c.from.col, after), "abc");
            // In the case from column 66 both ends are 69, so the expected text is empty.
            EXPECT_EQ(grid_text(2, after, c.blanks_to),
                      std::string(static_cast<std::size_t>(c.blanks_to - after), ' '));
            if (c.blanks_to < 80) {
                EXPECT_EQ(RuntimeHarness::grid().character(c.blanks_to, 2), '.');
            }
        });
    }
}

// Short items and long ones (past a few hundred bytes) are placed alike: a long item from
// column 0 starts no new line, and the comma pads it to the next zone.
TEST(Print, LongAndShortItemsArePlacedAlike) {
    for (const std::size_t length : {1, 255, 256, 257, 3000, 5000}) {
        SCOPED_TRACE(length);
        RuntimeHarness h;
        h.run([&] {
            locate(0, 1);
            const std::string item(length, 'q');
            print(item, rt::separator_comma);
            // A short item ends at its length, a long one leaves the column at 0.
            const std::size_t pad = 14 - (length <= 80 ? length % 14 : 0);
            // Length 1 gets 13 blanks, 14 bytes in all, and the cursor stands at column 14 of row
            // 1. Length 255 gets the full 14 blanks, and 269 bytes are 3 rows and 29 columns, so
            // the cursor is at column 29 of row 4.
            const std::string written = item + std::string(pad, ' ');
            const int rows = 23;  // the rows below row 1 before the last row scrolls
            const std::size_t end = written.size();
            if (end / 80 < static_cast<std::size_t>(rows)) {
                const int row = 1 + static_cast<int>(end / 80);
                const int col = static_cast<int>(end % 80);
                EXPECT_EQ(cursor().row, row);
                EXPECT_EQ(cursor().col, col);
                // The last col bytes of the written text stand on the cursor's row, padding
                // included.
                EXPECT_EQ(grid_text(row, 0, col), written.substr(end - static_cast<std::size_t>(col)));
            } else {
                // 3000 bytes and 14 blanks make 3014, which is 37 rows and 54 columns. The grid
                // has scrolled by then, so the row stays at 23 and only the column still tells the
                // length.
                EXPECT_EQ(cursor().row, 23);
                EXPECT_EQ(cursor().col, static_cast<int>(end % 80));
            }
        });
    }
}

TEST(Print, TabsExpandToMultiplesOfEight) {
    struct Case {
        Cursor from;
        std::string bytes;
        int row, col;
        std::string text;
        Cursor to;
    };
    // TAB stops count from column 0 of the row, not from the start of the item: from column 3 the
    // "a" ends at 4, four blanks reach 8, and "b" leaves the cursor at 9. In the case of 100 TABs,
    // 58 * 8 = 464 blanks are 5 rows and 64 columns, which leads from row 1 to (64, 6).
    const Case cases[] = {
        {{0, 1}, "a\tb", 1, 0, "a       b", {9, 1}},
        {{3, 1}, "a\tb", 1, 3, "a    b", {9, 1}},
        {{16, 1}, "\t\tz", 1, 16, std::string(16, ' ') + "z", {33, 1}},
        // Past the width the item counts from column 0 and starts a new line.
        {{75, 1}, "a\tb", 2, 0, "a       b", {9, 2}},
        // 100 TABs: expansion stops before the TAB that would pass 512 bytes, after 58 of them.
        {{0, 1}, std::string(100, '\t'), 1, 0, std::string(80, ' '), {64, 6}},
    };
    for (const Case& c : cases) {
        RuntimeHarness h;
        h.run([&] {
            locate(c.from.col, c.from.row);
            print(c.bytes);
            EXPECT_EQ(grid_text(c.row, c.col, c.col + static_cast<int>(c.text.size())), c.text) << c.from.col;
            EXPECT_EQ(cursor().col, c.to.col) << c.from.col;
            EXPECT_EQ(cursor().row, c.to.row) << c.from.col;
        });
    }
}

TEST(Print, BlanksOverTheBallShowTheGraphicsAgain) {
    RuntimeHarness h;
    h.run([] {
        rt::line_draw(0, 0, 0, 0, 0, 639, 431, 65535, 10, rt::shape_filled_box, 0, 0, 7);
        locate(10, 5);
        print(ball);
        // The ball must first change the picture; otherwise the equality after the blanks would
        // prove nothing.
        EXPECT_FALSE(
            test_support::same_pixels(RuntimeHarness::picture(), RuntimeHarness::bitmap(), "print-ball"));
        locate(10, 5);
        rt::print_start(0);
        rt::space_s(2);
        // Takes the two blanks that space_s left on the string stack. The picture is compared
        // without a print_end, so print_item itself must have drawn them. Both cells of the ball
        // must also lose their double-byte class.
        rt::print_item(rt::separator_semicolon);
        EXPECT_TRUE(
            test_support::same_pixels(RuntimeHarness::picture(), RuntimeHarness::bitmap(), "print-blanks"));
        EXPECT_EQ(grid_text(5, 10, 12), "  ");
        EXPECT_EQ(RuntimeHarness::grid().byte_class(10, 5), ByteClass::single);
        EXPECT_EQ(RuntimeHarness::grid().byte_class(11, 5), ByteClass::single);
    });
}

TEST(Print, TextOverAFilledBoxShowsTheBoxBetweenTheStrokes) {
    RuntimeHarness h;
    h.run([&] {
        const Rgb teal = rgb(0, 128, 128);
        // The corner offsets 15 and 17 make the box 16 by 18 pixels from (184, 198), which is just
        // the two cells from column 23 of row 11.
        rt::line_draw(0, 0, 184, 198, 1, 15, 17, 65535, 10, rt::shape_filled_box, 0, 0, 7);
        locate(23, 11);
        print(ball);
        const auto want = with_text(RuntimeHarness::bitmap(), {184, 198}, ball, white);
        EXPECT_TRUE(test_support::same_pixels(RuntimeHarness::picture(), want, "print-over-box"));
        // Counts the box pixels left in the two cells: more than 0 means that the box shows
        // between the strokes, fewer than 288 that the strokes cover some of it.
        int box = 0;
        for (int y = 198; y < 216; ++y)
            for (int x = 184; x < 200; ++x) box += RuntimeHarness::picture().pixel(x, y) == teal;
        EXPECT_GT(box, 0);
        EXPECT_LT(box, 16 * 18);
        // A repaint from the layers must give the same picture as the direct drawing by PRINT.
        send_window_event(h, platform::NativeEvent::Kind::expose);
        EXPECT_TRUE(test_support::same_pixels(RuntimeHarness::picture(), want, "print-over-box-repainted"));
    });
}

TEST(Print, TheItemIsTakenOffTheStackAndItsTemporaryReleased) {
    RuntimeHarness h;
    h.run([] {
        rt::print_start(0);
        rt::space_s(3);
        ASSERT_EQ(rt::lang::string_stack().depth(), 1u);
        rt::print_item(rt::separator_semicolon);
        EXPECT_EQ(rt::lang::string_stack().depth(), 0u);
        int live = 0;
        // A block with an owner counts as live. None may be left after print_item, so the
        // temporary made by space_s has gone together with its stack entry.
        rt::lang::string_heap().for_each_block(
            [&](const rt::lang::StringHeap::BlockHeader& b, const char*) { live += b.owner != nullptr; });
        EXPECT_EQ(live, 0);
        EXPECT_EQ(cursor().col, 3);
    });
}

TEST(Print, AnEmptyItemEndingTheStatementIsANewLine) {
    RuntimeHarness h;
    h.run([] {
        locate(5, 5);
        // Without a separator even an empty item ends the line, from (5, 5) to (0, 6). With the
        // semicolon below, it writes nothing and the cursor stays.
        print("", rt::separator_none);
        EXPECT_EQ(cursor().col, 0);
        EXPECT_EQ(cursor().row, 6);
        print("", rt::separator_semicolon);
        EXPECT_EQ(cursor().col, 0);
        EXPECT_EQ(cursor().row, 6);
    });
}

TEST(Print, StartWithAnUnknownObjectIs1000) {
    RuntimeHarness h;
    h.run([] {
        // Object 4 is refused by print_start already, before any item is given, so the line after
        // it is not reached and the site names operation 0x52.
        rt::print_start(4);
        ADD_FAILURE() << "PRINT went on";
    });
    EXPECT_EQ(rt::core::context().errors.number, 1000);
    EXPECT_EQ(rt::core::context().errors.site >> 8, 0x52u);
}

TEST(Print, AMinimisedWindowShowsThePrintedTextAtTheRestore) {
    RuntimeHarness h;
    h.run([&] {
        send_window_event(h, platform::NativeEvent::Kind::minimize);
        locate(1, 1);
        // The grid takes the text while the window is minimised; the picture is compared only
        // after the restore, with the text at pixel (8, 18) for column 1, row 1.
        print("later");
        EXPECT_EQ(grid_text(1, 1, 6), "later");
        send_window_event(h, platform::NativeEvent::Kind::restore);
        const auto want = with_text(RuntimeHarness::bitmap(), {8, 18}, "later", white);
        EXPECT_TRUE(test_support::same_pixels(RuntimeHarness::picture(), want, "print-restored"));
    });
}

}  // namespace
