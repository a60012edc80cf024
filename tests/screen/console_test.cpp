/*
 * Checks what console output does to the text grid, the cursor, the window's pixels and the caret.
 * Bytes go through write to console_write, which fills 8 by 18 pixel cells on an 80 by 24 grid and
 * draws them in the window, while the graphics bitmap stays free of text. Expected pictures are
 * therefore built from the bitmap plus text, and a repaint must rebuild the same from bitmap and
 * grid. A lead byte at the end of one output is held in the screen state until the next output or
 * a cursor move.
 */
#include <gtest/gtest.h>

#include <string>

#include "screen.h"
#include "screen/console.h"
#include "screen/screen_access.h"
#include "screen/screen_test_support.h"
#include "support/image_compare.h"

namespace {

using namespace screen_test;
using platform::Rgb;
using platform::rgb;
using rt::screen::ByteClass;

// Returns the error number as an int, 0 for success, so that tests can compare it directly.
int write(const std::string& bytes) {
    return static_cast<int>(rt::screen::console_write(main_target(), bytes));
}

// The mask selects column and row, so the 0 passed for the caret's visibility is ignored and a
// visible caret stays visible.
void cursor_to(int col, int row) {
    rt::locate(0, col, row, 0, rt::locate_column | rt::locate_row);
}

struct Cursor {
    int col, row;
};
Cursor cursor() {
    return {RuntimeHarness::screen().cursor_col, RuntimeHarness::screen().cursor_row};
}

// Where an output lands: the cursor at the start, the bytes, and what the grid then holds.
TEST(ConsoleWrite, SegmentsWrapAndLineBreaks) {
    struct Case {
        const char* name;
        Cursor from;
        std::string bytes;
        int row;
        int col;
        std::string text;  // the grid from (col, row)
        Cursor to;
    };
    // Columns and rows count from 0. In "wrap", A and B take columns 78 and 79, C and D go to
    // columns 0 and 1 of the next row, and the cursor ends at (2, 1). Filling column 79 moves the
    // cursor on at once, as "filling the row" shows with (0, 5). The long output has 171 bytes:
    // two rows of 80, then ten q and the "!" in column 10, which leaves the cursor in column 11.
    const Case cases[] = {
        {"plain", {0, 0}, "AB", 0, 0, "AB ", {2, 0}},
        {"line feed keeps the column", {5, 2}, "ab\ncd", 3, 7, "cd", {9, 3}},
        {"carriage return", {5, 2}, "ab\rcd", 2, 0, "cd   ab ", {2, 2}},
        {"CR LF", {5, 2}, "ab\r\ncd", 3, 0, "cd ", {2, 3}},
        {"wrap", {78, 0}, "ABCD", 1, 0, "CD ", {2, 1}},
        {"wrap, the first row", {78, 0}, "ABCD", 0, 77, " AB", {2, 1}},
        {"filling the row", {76, 4}, "WXYZ", 4, 76, "WXYZ", {0, 5}},
        {"control codes are characters", {0, 0}, "a\tb", 0, 0, "a\tb", {3, 0}},
        {"a long output", {0, 0}, std::string(170, 'q') + "!", 2, 9, "q!", {11, 2}},
    };
    for (const Case& c : cases) {
        RuntimeHarness h;
        h.run([&] {
            cursor_to(c.from.col, c.from.row);
            EXPECT_EQ(write(c.bytes), 0);
            EXPECT_EQ(grid_text(c.row, c.col, c.col + static_cast<int>(c.text.size())), c.text) << c.name;
            EXPECT_EQ(cursor().col, c.to.col) << c.name;
            EXPECT_EQ(cursor().row, c.to.row) << c.name;
        });
    }
}

TEST(ConsoleWrite, TheGridKeepsColourFunctionAndByteClass) {
    RuntimeHarness h;
    h.run([] {
        rt::color(0, 11, 0, 0, 0, rt::color_foreground);  // function 5 with the mark
        write("a\x82\xA0z");
        const auto& g = RuntimeHarness::grid();
        // Both halves of a double-byte character have a cell of their own, with the same colour
        // and function. The class tells them apart from single bytes of the same value.
        const ByteClass classes[] = {ByteClass::single, ByteClass::lead, ByteClass::trail, ByteClass::single};
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(g.colour(c, 0), 11) << c;
            EXPECT_EQ(g.function(c, 0), 5) << c;
            EXPECT_EQ(g.byte_class(c, 0), classes[c]) << c;
        }
        EXPECT_EQ(grid_text(0, 0, 4), "a\x82\xA0z");
    });
}

TEST(ConsoleWrite, TextIsDrawnOverTheGraphicsLayer) {
    RuntimeHarness h;
    h.run([] {
        // The window shows something else; the written cells show the graphics layer again.
        platform::Painter(RuntimeHarness::bitmap())
            .fill_rect({0, 0, 640, 432}, {platform::BrushKind::solid, blue});
        platform::window_painter(RuntimeHarness::main_window())
            .fill_rect({0, 0, 640, 432}, {platform::BrushKind::solid, red});
        cursor_to(3, 1);
        write("Hi\x82\xA0");
        // Taken after the window was painted red, so the expected picture stays red outside the
        // written cells. Those start at 3 * 8 = 24 and 1 * 18 = 18, and four bytes make them 32
        // pixels wide, up to x = 56.
        platform::Surface want = RuntimeHarness::picture();
        platform::Painter(want).copy_from(RuntimeHarness::bitmap(), {24, 18, 56, 36}, {24, 18});
        want = with_text(want, {24, 18}, "Hi\x82\xA0", white);
        EXPECT_TRUE(test_support::same_pixels(RuntimeHarness::picture(), want, "console-drawn"));
        EXPECT_EQ(RuntimeHarness::bitmap().pixel(30, 25), blue);  // text never reaches the bitmap
    });
}

// Every text function over a graphics layer of many colours: the written cells are the
// layer copied back, then the text in the function's colours, whichever path draws them.
TEST(ConsoleWrite, TheCellsAreTheLayerThenTheTextForEveryFunction) {
    struct Case {
        const char* name;
        Cursor at;
        std::string bytes;
    };
    const Case cases[] = {
        {"one character", {20, 10}, "X"},
        {"a double-byte character", {0, 0}, "\x81\x9C"},
        {"mixed widths", {31, 5}, "a\x82\xA0z\xB1"},
        {"the row's last cells", {76, 20}, "WXYZ"},
        {"a held lead byte", {10, 3}, "Q\x82"},
        {"with a line break", {70, 7}, "ab\r\ncd"},
    };
    // The four functions that combine bright (4) with reversed (1).
    const int functions[] = {0, 1, 4, 5};
    for (const Case& c : cases) {
        for (const int function : functions) {
            SCOPED_TRACE(std::string(c.name) + ", function " + std::to_string(function));
            RuntimeHarness h;
            h.run([&] {
                platform::Surface& bitmap = RuntimeHarness::bitmap();
                // Neighbouring pixels differ, so cells copied from the wrong place in the layer
                // would not match. The window is then filled with red, which would show through
                // wherever the layer was not copied back.
                for (int y = 0; y < bitmap.height(); ++y)
                    for (int x = 0; x < bitmap.width(); ++x) bitmap.set_pixel(x, y, rgb(x * 5, y * 3, x ^ y));
                platform::window_painter(RuntimeHarness::main_window())
                    .fill_rect({0, 0, 640, 432}, {platform::BrushKind::solid, red});
                // The function is given without the mark, so its reversal is kept even though
                // colour 3 does not reverse by itself.
                rt::color(0, 3, 1, 0, static_cast<std::uint16_t>(function),
                          rt::color_foreground | rt::color_background | rt::color_function);
                // A reversed function draws the glyphs in the back colour on cells of the text colour.
                const rt::screen::ScreenState& s = RuntimeHarness::screen();
                const bool reversed = function == 1 || function == 5;
                const Rgb glyphs = reversed ? s.back_rgb : s.text_rgb;
                cursor_to(c.at.col, c.at.row);
                // What the output covers, row by row: its cells shown again, then its text.
                platform::Surface want = RuntimeHarness::picture();
                std::string rest = c.bytes;
                Cursor from = c.at;
                // Models the output apart from the console code. It splits at CR LF and restarts
                // at column 0 of the next row, so "ab" at (70, 7) is expected at pixel (560, 126)
                // and "cd" at (0, 144). It knows nothing of wrapping, so a new case has to end
                // within its row, as "WXYZ" from column 76 just does.
                while (!rest.empty()) {
                    const std::size_t cut = rest.find("\r\n");
                    const std::string piece = rest.substr(0, cut);
                    const platform::Point at{from.col * 8, from.row * 18};
                    // Bytes are counted, not characters: a double-byte character covers two cells,
                    // 16 pixels, and a held lead byte covers one.
                    platform::Painter(want).copy_from(
                        bitmap, {at.x, at.y, at.x + 8 * static_cast<int>(piece.size()), at.y + 18}, at);
                    // A reversed function paints the cell in the text colour first; otherwise the
                    // layer shows between the strokes.
                    want = with_text(want, at, piece, glyphs,
                                     reversed ? std::optional<Rgb>(s.text_rgb) : std::nullopt);
                    if (cut == std::string::npos) break;
                    rest = rest.substr(cut + 2);
                    from = {0, from.row + 1};
                }
                EXPECT_EQ(write(c.bytes), 0);
                EXPECT_TRUE(test_support::same_pixels(RuntimeHarness::picture(), want, "console-functions"));
            });
        }
    }
}

// A pair is not split across rows. When its lead byte would fall in column 79, that cell becomes a
// blank with the current function and class single, and both bytes go to the start of the next
// row.
TEST(ConsoleWrite, ADoubleByteCharacterDoesNotStartInTheLastColumn) {
    for (const int from : {77, 79}) {
        RuntimeHarness h;
        h.run([&] {
            platform::Painter(RuntimeHarness::bitmap())
                .fill_rect({0, 0, 640, 432}, {platform::BrushKind::solid, blue});
            platform::window_painter(RuntimeHarness::main_window())
                .fill_rect({0, 0, 640, 432}, {platform::BrushKind::solid, red});
            cursor_to(from, 0);
            // From column 77 two x lead up to the last column; from 79 there are none, so the pair
            // is tried there at once. Both starts must end the same way.
            write(std::string(static_cast<std::size_t>(79 - from), 'x') + "\x82\xA0");
            const auto& g = RuntimeHarness::grid();
            EXPECT_EQ(g.character(79, 0), ' ') << from;
            EXPECT_EQ(g.function(79, 0), 4) << from;
            EXPECT_EQ(g.byte_class(79, 0), ByteClass::single) << from;
            EXPECT_EQ(grid_text(1, 0, 2), "\x82\xA0") << from;
            EXPECT_EQ(g.byte_class(0, 1), ByteClass::lead) << from;
            EXPECT_EQ(g.byte_class(1, 1), ByteClass::trail) << from;
            EXPECT_EQ(cursor().col, 2);
            EXPECT_EQ(cursor().row, 1);
            // The blank cell shows the graphics layer.
            for (int y = 0; y < 18; ++y)
                for (int x = 632; x < 640; ++x)
                    ASSERT_EQ(RuntimeHarness::picture().pixel(x, y), blue) << x << "," << y;
        });
    }
}

TEST(ConsoleWrite, AHeldLeadByteJoinsTheNextOutput) {
    RuntimeHarness h;
    h.run([] {
        write("AB\x82");
        auto& s = RuntimeHarness::screen();
        // The lead byte is remembered together with the column after it. Its own cell stays blank
        // in the grid, although the cursor has already moved past it.
        EXPECT_EQ(s.pending_lead, 0x82);
        EXPECT_EQ(s.pending_col, 3);
        EXPECT_EQ(cursor().col, 3);
        EXPECT_EQ(RuntimeHarness::grid().character(2, 0), ' ');
        // The trail byte completes the pair: the lead is filled in at column 2, the trail goes to
        // column 3, and the held byte is cleared to 0 so that it cannot join a second time.
        write("\xA0");
        EXPECT_EQ(grid_text(0, 0, 4), "AB\x82\xA0");
        EXPECT_EQ(RuntimeHarness::grid().byte_class(2, 0), ByteClass::lead);
        EXPECT_EQ(RuntimeHarness::grid().byte_class(3, 0), ByteClass::trail);
        EXPECT_EQ(cursor().col, 4);
        EXPECT_EQ(s.pending_lead, 0);
        const auto want = with_text(RuntimeHarness::bitmap(), {0, 0}, "AB\x82\xA0", white);
        EXPECT_TRUE(test_support::same_pixels(RuntimeHarness::picture(), want, "console-joined"));
    });
}

TEST(ConsoleWrite, AHeldLeadByteInTheLastColumnJoinsOnTheNextRow) {
    RuntimeHarness h;
    h.run([] {
        cursor_to(79, 0);
        write("\x82");
        // Holding a byte in column 79 already moves the cursor to the next row. The pair then
        // starts there in column 0, and the old cell keeps its blank.
        EXPECT_EQ(cursor().col, 0);
        EXPECT_EQ(cursor().row, 1);
        write("\xA0");
        EXPECT_EQ(RuntimeHarness::grid().character(79, 0), ' ');
        EXPECT_EQ(grid_text(1, 0, 2), "\x82\xA0");
        EXPECT_EQ(cursor().col, 2);
    });
}

TEST(ConsoleWrite, AHeldLeadByteIsDroppedWhenTheCursorMoves) {
    RuntimeHarness h;
    h.run([] {
        write("\x82");
        // The move breaks the pair. The byte that follows is stored as a single character at the
        // new place, and the cell where the lead was held stays blank.
        cursor_to(10, 0);
        write("\xA0");
        EXPECT_EQ(RuntimeHarness::grid().character(10, 0), 0xA0);
        EXPECT_EQ(RuntimeHarness::grid().byte_class(10, 0), ByteClass::single);
        EXPECT_EQ(RuntimeHarness::grid().character(0, 0), ' ');
        EXPECT_EQ(RuntimeHarness::screen().pending_lead, 0);
    });
}

// "L00".."L23" for rows 0..23.
std::string row_label(int r) {
    const char label[] = {'L', static_cast<char>('0' + r / 10), static_cast<char>('0' + r % 10)};
    return std::string(label, 3);
}

// The rows written line by line, then one line more.
void fill_rows_and_scroll() {
    for (int r = 0; r < 24; ++r) {
        write(row_label(r));
        // No line break follows row 23, as it would scroll too early. The one scroll comes from
        // the CR LF before X, after which row r holds label r + 1.
        if (r < 23) write("\r\n");
    }
    write("\r\nX");
}

TEST(ConsoleWrite, TheLastRowScrollsTextAndWindowButNotTheGraphics) {
    RuntimeHarness h;
    h.run([&] {
        // A graphic in the cells of row 10.
        fill_both({100, 180, 200, 198}, blue);
        // Cleared first, so that the flag seen later comes from the scroll and not from the
        // set-up.
        RuntimeHarness::record().scrolled_since_paint = false;
        fill_rows_and_scroll();
        for (int r = 0; r < 23; ++r) {
            EXPECT_EQ(grid_text(r, 0, 3), row_label(r + 1)) << r;
            EXPECT_EQ(RuntimeHarness::grid().character(3, r), ' ') << r;
        }
        EXPECT_EQ(grid_text(23, 0, 2), "X ");
        EXPECT_EQ(cursor().col, 1);
        EXPECT_EQ(cursor().row, 23);
        EXPECT_TRUE(RuntimeHarness::record().scrolled_since_paint);

        // The window's pixels moved up one row, the graphic with them; the bitmap did not move.
        platform::Surface want(640, 432, black);
        platform::Painter(want).fill_rect({100, 162, 200, 180}, {platform::BrushKind::solid, blue});
        for (int r = 0; r < 23; ++r) want = with_text(want, {0, r * 18}, grid_text(r, 0, 3), white);
        want = with_text(want, {0, 23 * 18}, "X", white);
        EXPECT_TRUE(test_support::same_pixels(RuntimeHarness::picture(), want, "console-scrolled"));
        // Row 10 starts at y = 180, so the graphic covers 180 to 197 in the bitmap. The window now
        // shows it at 162 to 179, and the bitmap is checked at a point in both places.
        EXPECT_EQ(RuntimeHarness::bitmap().pixel(150, 190), blue);
        EXPECT_EQ(RuntimeHarness::bitmap().pixel(150, 170), black);

        // A repaint puts the graphic back at its place under the scrolled text.
        send_window_event(h, platform::NativeEvent::Kind::expose);
        platform::Surface repainted(640, 432, black);
        platform::Painter(repainted).fill_rect({100, 180, 200, 198}, {platform::BrushKind::solid, blue});
        for (int r = 0; r < 23; ++r) repainted = with_text(repainted, {0, r * 18}, grid_text(r, 0, 3), white);
        repainted = with_text(repainted, {0, 23 * 18}, "X", white);
        EXPECT_TRUE(
            test_support::same_pixels(RuntimeHarness::picture(), repainted, "console-scrolled-repainted"));
        // The repaint puts window and bitmap back in step and clears the flag.
        EXPECT_FALSE(RuntimeHarness::record().scrolled_since_paint);
    });
}

TEST(ConsoleWrite, ScrollingRegions) {
    struct Case {
        const char* name;
        int top, lines;
        Cursor from;
        std::string bytes;
        int cursor_row;
        int first_cleared, cleared;  // rows blank afterwards
        bool moved;                  // rows of the region moved up
    };
    // The region covers rows top to top + lines - 1. For top 5 and 10 lines that is 5 to 14: a
    // line feed on row 14 moves rows 6 to 14 up by one, clears row 14 and leaves the cursor there.
    // Outside the region nothing moves. Wrapping on row 4 clears rows 0 to 4 and puts the cursor
    // on row 0, and wrapping on row 23 below a region of rows 0 to 9 clears rows 10 to 23 and puts
    // it on row 10.
    const Case cases[] = {
        {"inside: the region scrolls", 5, 10, {0, 14}, "\n", 14, 14, 1, true},
        {"a one-row region", 5, 1, {0, 5}, "\n", 5, 5, 1, false},
        {"above: the rows above are cleared", 5, 10, {79, 4}, "A", 0, 0, 5, false},
        {"below: the rows below are cleared", 0, 10, {79, 23}, "A", 10, 10, 14, false},
    };
    for (const Case& c : cases) {
        RuntimeHarness h;
        h.run([&] {
            // The cells are put straight into the grid, since writing them through the console
            // would wrap and scroll. Rows get the letters a to x, so a moved row shows where it
            // came from.
            for (int r = 0; r < 24; ++r)
                for (int col = 0; col < 80; ++col)
                    RuntimeHarness::grid().put(col, r, static_cast<std::uint8_t>('a' + r), 7, 4,
                                               ByteClass::single);
            auto& s = RuntimeHarness::screen();
            s.scroll_top = c.top;
            s.scroll_lines = c.lines;
            cursor_to(c.from.col, c.from.row);
            write(c.bytes);
            EXPECT_EQ(cursor().row, c.cursor_row) << c.name;
            for (int r = 0; r < 24; ++r) {
                const bool blank = r >= c.first_cleared && r < c.first_cleared + c.cleared;
                // Leaves out the region's last row, which has no row below it in the region to
                // take its text from.
                const bool in_region = r >= c.top && r < c.top + c.lines - 1;
                std::uint8_t expected = static_cast<std::uint8_t>('a' + r);
                if (c.moved && in_region) expected = static_cast<std::uint8_t>('a' + r + 1);
                if (blank) expected = ' ';
                if (!blank && r == c.from.row && c.bytes == "A") expected = 'A';
                // On the starting row the check looks at column 79, where the "A" went, and
                // elsewhere at column 0.
                EXPECT_EQ(RuntimeHarness::grid().character(c.from.row == r ? 79 : 0, r), expected)
                    << c.name << " row " << r;
            }
        });
    }
}

TEST(ConsoleWrite, TheCaretFollowsTheCursorAndKeepsItsVisibility) {
    RuntimeHarness h;
    h.run([&] {
        // The caret is tested with the focus on the window, so the focus is given first if the
        // harness did not.
        if (!RuntimeHarness::screen().has_focus) send_window_event(h, platform::NativeEvent::Kind::focus_in);
        ASSERT_TRUE(RuntimeHarness::screen().has_focus);
        EXPECT_FALSE(platform::caret().visible());
        write("AB");
        EXPECT_FALSE(platform::caret().visible());
        // Only the visibility is selected, so the zeros for column and row are ignored. The caret
        // appears where "AB" left the cursor, at column 2, which is x = 16.
        rt::locate(0, 0, 0, 1, rt::locate_cursor);
        EXPECT_TRUE(platform::caret().visible());
        EXPECT_EQ(platform::caret().position, (platform::Point{16, 0}));
        write("CD\r\nE");
        EXPECT_TRUE(platform::caret().visible());
        EXPECT_EQ(platform::caret().position, (platform::Point{8, 18}));
        EXPECT_EQ(platform::caret().size, (platform::Size{2, 18}));
        cursor_to(40, 20);
        EXPECT_TRUE(platform::caret().visible());
        EXPECT_EQ(platform::caret().position, (platform::Point{320, 360}));
        rt::locate(0, 0, 0, 0, rt::locate_cursor);
        EXPECT_FALSE(platform::caret().visible());
    });
}

TEST(ConsoleWrite, AMinimisedWindowGetsTheTextAtTheRestore) {
    RuntimeHarness h;
    h.run([&] {
        // While minimised, output changes the grid and the cursor but no window pixel. The restore
        // then draws the text from the grid, with column 2 and row 3 at (16, 54).
        send_window_event(h, platform::NativeEvent::Kind::minimize);
        const platform::Surface before = RuntimeHarness::picture();
        cursor_to(2, 3);
        write("Hi\r\n");
        EXPECT_EQ(grid_text(3, 2, 4), "Hi");
        EXPECT_EQ(cursor().row, 4);
        EXPECT_TRUE(test_support::same_pixels(RuntimeHarness::picture(), before, "console-minimised"));
        send_window_event(h, platform::NativeEvent::Kind::restore);
        const auto want = with_text(RuntimeHarness::bitmap(), {16, 54}, "Hi", white);
        EXPECT_TRUE(test_support::same_pixels(RuntimeHarness::picture(), want, "console-restored"));
    });
}

TEST(ConsoleWrite, AWindowWithoutItsStateIs27) {
    RuntimeHarness h;
    h.run([] {
        rt::screen::Target t = main_target();
        // A target without its record must give error 27 as the result of the call.
        t.record = nullptr;
        EXPECT_EQ(static_cast<int>(rt::screen::console_write(t, "x")), 27);
    });
}

}  // namespace
