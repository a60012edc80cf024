/*
 * Checks the turning, drawing and animation of the maze against the grid, the backing bitmap and
 * the text layer. The routines take their input from the shared state, so each test sets the
 * layer, orientation, ball and key it needs before the call. Orders of drawing are observed from a
 * poll hook while a routine runs, and delays are measured by counting statements. Graphics and
 * text are read separately, which lets the bitmap be compared exactly even where the ball is
 * shown.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "arrays.h"
#include "game/game_state.h"
#include "game/maze_drawing.h"
#include "game/program.h"
#include "game/statements.h"
#include "game_test_support.h"
#include "host.h"
#include "lang.h"
#include "screen.h"
#include "support/runtime_harness.h"

namespace {

using game_test::cell;
using game_test::Grid;
using ptpn98::state;
using test_support::RuntimeHarness;

using Cell = std::pair<int, int>;  // (row, column)

// Rows and columns 0 and 23 are left alone, so the open border of the grid survives.
void fill_maze(int layer, int value) {
    for (int r = 1; r <= 22; ++r)
        for (int c = 1; c <= 22; ++c) cell(layer, r, c) = static_cast<float>(value);
}

// --- turning ---------------------------------------------------------------------------------

TEST(TurnMaze, OneTurnMapsTheCellsAndTheBallAsAQuarterTurn) {
    // Clockwise, a cell (r, c) goes to (c, 23 - r), so the ball at (11, 10) lands on (10, 12); the
    // other way it goes to (23 - c, r), which is (13, 11). Orientation counts counter-clockwise
    // turns modulo 4, so one clockwise turn from 0 gives 3.
    const struct {
        const char* key;
        Cell top_left_to;
        Cell ball_to;
        int orientation;
    } cases[] = {
        {"6", {1, 22}, {10, 12}, 3},    {"3", {1, 22}, {10, 12}, 3},    {"9", {1, 22}, {10, 12}, 3},
        {"\x1c", {1, 22}, {10, 12}, 3}, {"4", {22, 1}, {13, 11}, 1},    {"1", {22, 1}, {13, 11}, 1},
        {"7", {22, 1}, {13, 11}, 1},    {"\x1d", {22, 1}, {13, 11}, 1},
    };
    RuntimeHarness h;
    h.run([&] {
        game_test::set_up_program_data();
        for (const auto& c : cases) {
            game_test::load(3, 0);
            state().layer = 0;
            state().orientation = 0;
            state().ball_row = 11;
            state().ball_col = 10;
            // The layer that receives the turned maze is emptied first, so a match cannot come
            // from cells left by the previous case.
            fill_maze(1, 0);
            // One corner is a wall and the other three are open, so where the wall ends up tells
            // the direction of the turn.
            cell(0, 1, 1) = 1;
            cell(0, 22, 22) = 0;
            cell(0, 1, 22) = 0;
            cell(0, 22, 1) = 0;
            const Grid before = game_test::layer_grid(0);
            game_test::set_key(c.key);
            ptpn98::turn_maze();
            const Grid after = game_test::layer_grid(1);
            EXPECT_EQ(state().layer, 1);
            EXPECT_EQ(after[c.top_left_to.first][c.top_left_to.second], 1) << c.key;
            EXPECT_EQ(after, c.orientation == 3 ? game_test::turned_clockwise(before)
                                                : game_test::turned_counter_clockwise(before))
                << c.key;
            EXPECT_EQ(game_test::layer_grid(0), before) << "the old layer is left as it was";
            EXPECT_EQ(state().ball_row, c.ball_to.first) << c.key;
            EXPECT_EQ(state().ball_col, c.ball_to.second) << c.key;
            EXPECT_EQ(state().orientation, c.orientation) << c.key;
        }
    });
}

TEST(TurnMaze, FourTurnsEitherWayOrOneEachWayGiveTheLoadedMaze) {
    const std::vector<std::vector<const char*>> sequences = {
        {"6", "6", "6", "6"}, {"4", "4", "4", "4"}, {"6", "4"}, {"1", "9"}};
    RuntimeHarness h;
    h.run([&] {
        game_test::set_up_program_data();
        for (const auto& keys : sequences) {
            game_test::load(7, 1);
            state().layer = 0;
            state().orientation = 0;
            state().ball_row = 5;
            state().ball_col = 13;
            const Grid loaded = game_test::layer_grid(0);
            for (const char* key : keys) {
                game_test::set_key(key);
                ptpn98::turn_maze();
            }
            // Each turn may leave the maze in another layer, so the result is read from the layer
            // named by the state and not from a fixed one.
            EXPECT_EQ(game_test::layer_grid(static_cast<int>(state().layer)), loaded);
            EXPECT_EQ(state().orientation, 0);
            EXPECT_EQ(state().ball_row, 5);
            EXPECT_EQ(state().ball_col, 13);
        }
    });
}

// --- the goal marker and the ball -------------------------------------------------------------

struct Segment {
    int x1, y1, x2, y2;
};

// This tests the box spanned by the end points, which equals the line only for horizontal and
// vertical segments. A slanted one would count as a filled rectangle.
bool on_segment(const Segment& s, int x, int y) {
    return x >= std::min(s.x1, s.x2) && x <= std::max(s.x1, s.x2) && y >= std::min(s.y1, s.y2) &&
           y <= std::max(s.y1, s.y2);
}

TEST(DrawGoalAndBall, DrawsTheMarkerOfEachGoalSideAndOrientation) {
    const struct {
        int goal_side;
        int orientation;
        Segment lines[3];
    } cases[] = {
        {0, 0, {{198, 414, 198, 431}, {198, 431, 216, 431}, {216, 431, 216, 414}}},
        {0, 1, {{376, 198, 392, 198}, {392, 198, 392, 216}, {376, 216, 392, 216}}},
        {0, 2, {{184, 1, 184, 18}, {184, 1, 200, 1}, {200, 1, 200, 18}}},
        {0, 3, {{9, 216, 24, 216}, {9, 216, 9, 234}, {9, 234, 24, 234}}},
        {1, 0, {{182, 414, 182, 431}, {182, 431, 200, 431}, {200, 431, 200, 414}}},
        {1, 1, {{376, 216, 392, 216}, {392, 216, 392, 234}, {376, 234, 392, 234}}},
        {1, 2, {{200, 1, 200, 18}, {200, 1, 216, 1}, {216, 1, 216, 18}}},
        {1, 3, {{9, 198, 24, 198}, {9, 198, 9, 216}, {9, 216, 24, 216}}},
    };
    RuntimeHarness h;
    h.run([&] {
        game_test::set_up_program_data();
        for (const auto& c : cases) {
            // The screen is cleared for each case, or the marker drawn for the previous one would
            // count as wrong pixels.
            rt::cls(0, 0);
            state().goal_side = static_cast<float>(c.goal_side);
            state().orientation = static_cast<float>(c.orientation);
            state().ball_row = 5;
            state().ball_col = 5;
            rt::gosub(&ptpn98::draw_goal_and_ball);
            const platform::Surface& b = RuntimeHarness::bitmap();
            int wrong = 0;
            for (int y = 0; y < 432; ++y)
                for (int x = 0; x < 400; ++x) {
                    const bool on = on_segment(c.lines[0], x, y) || on_segment(c.lines[1], x, y) ||
                                    on_segment(c.lines[2], x, y);
                    const platform::Rgb expected =
                        on ? game_test::graphics_colour(9) : game_test::graphics_colour(0);
                    // The counter rises only for a differing pixel, since the left side is tested
                    // first. Just the first is reported in detail, which avoids thousands of
                    // messages, and the total is checked after the loops.
                    if (b.pixel(x, y) != expected && wrong++ == 0)
                        ADD_FAILURE() << "n " << 4 * c.goal_side + c.orientation + 1 << " first wrong pixel "
                                      << x << "," << y;
                }
            EXPECT_EQ(wrong, 0);
            // The ball is in cell column 5, hence text column 2 * 5 + 1 = 11. It is found in the
            // text layer, so it did not disturb the pixel comparison above.
            EXPECT_EQ(game_test::text_at(11, 5, 2), "\x81\x9C") << "the ball";
        }
    });
}

TEST(DrawGoalAndBall, ShowsTheGoalLabelOnlyOnTheFirstCallOfAnAttempt) {
    RuntimeHarness h;
    h.run([] {
        game_test::set_up_program_data();
        for (int side = 0; side <= 1; ++side) {
            rt::cls(0, 0);
            state().goal_side = static_cast<float>(side);
            // Zero marks the start of an attempt. The first call sets the flag to 1, and the
            // second call, finding it set, must leave row 23 blank.
            state().goal_label_shown = 0;
            state().orientation = 0;
            rt::gosub(&ptpn98::draw_goal_and_ball);
            // The label starts at column 28 for goal side 0 and at 26 for side 1. text_row drops
            // trailing blanks, so nothing else may stand in the row.
            EXPECT_EQ(game_test::text_row(23), std::string(28 - 2 * side, ' ') + "GOAL");
            EXPECT_EQ(RuntimeHarness::grid().colour(28 - 2 * side, 23), 6);
            EXPECT_EQ(state().goal_label_shown, 1);
            state().orientation = 1;
            rt::gosub(&ptpn98::draw_goal_and_ball);
            EXPECT_EQ(game_test::text_row(23), "");
        }
    });
}

// --- animations: orders and delays --------------------------------------------------------------

// Records the cells whose centre pixel in the backing bitmap turns to (or from) the
// background, at every poll of the running program.
class CellWatcher {
public:
    // drawn selects the change to watch for: true records cells that leave the background colour,
    // false those that return to it. The harness is held by reference and must outlive the
    // watcher.
    CellWatcher(RuntimeHarness& h, bool drawn) : m_h(h), m_drawn(drawn) {}
    void start() {
        m_seen.clear();
        m_order.clear();
        m_h.backend().on_poll = [this] { look(); };
    }
    // The last look catches a cell changed after the final poll. The hook is then removed because
    // it points at this object.
    void stop() {
        look();
        m_h.backend().on_poll = nullptr;
    }
    const std::vector<Cell>& order() const { return m_order; }
    int max_per_poll() const { return m_max_per_poll; }

private:
    // Cells found in the same poll are stored in row order, whatever order they were drawn in. The
    // recorded order is therefore exact only while max_per_poll is 1, which the spiral tests
    // check.
    void look() {
        int fresh = 0;
        for (int r = 1; r <= 22; ++r)
            for (int c = 1; c <= 22; ++c) {
                const bool background = game_test::cell_pixel(r, c) == game_test::graphics_colour(0);
                // A cell already recorded is skipped, so one that changes again later keeps its
                // first place.
                if (background == m_drawn || m_seen.count({r, c})) continue;
                m_seen.insert({r, c});
                m_order.push_back({r, c});
                ++fresh;
            }
        m_max_per_poll = std::max(m_max_per_poll, fresh);
    }
    RuntimeHarness& m_h;
    bool m_drawn;
    std::set<Cell> m_seen;
    std::vector<Cell> m_order;
    int m_max_per_poll = 0;
};

// True for cells that share an edge; a diagonal step has distance 2 and the same cell 0, and both
// are refused.
bool neighbours(const Cell& a, const Cell& b) {
    return std::abs(a.first - b.first) + std::abs(a.second - b.second) == 1;
}

TEST(RevealMaze, DrawsEveryCellOnceInASpiralFromTheCentre) {
    RuntimeHarness h;
    CellWatcher watcher(h, true);
    h.run([&] {
        // The long delay unit gives the watcher polls between one cell and the next.
        game_test::set_up_program_data(30);
        rt::cls(0, 0);
        // Every cell has to be a wall, because drawing an open cell leaves the background and the
        // watcher would never see it.
        fill_maze(0, 1);
        watcher.start();
        ptpn98::reveal_maze();
        watcher.stop();
    });
    const std::vector<Cell>& order = watcher.order();
    // 22 by 22 cells make 484, and since the watcher records a cell once at most, the count means
    // that all were drawn.
    ASSERT_EQ(order.size(), 484u);
    EXPECT_EQ(watcher.max_per_poll(), 1);
    EXPECT_EQ(order.front(), Cell(11, 11));
    EXPECT_EQ(order[1], Cell(11, 12));
    EXPECT_EQ(order[2], Cell(12, 12));
    EXPECT_EQ(order.back(), Cell(22, 1));
    for (std::size_t i = 1; i < order.size(); ++i) EXPECT_TRUE(neighbours(order[i - 1], order[i])) << i;
}

// The loops run from 0 to 23, so the border is checked as well: its grid value is 0 and it must
// keep the background colour.
TEST(RevealMaze, LeavesOpenCellsAsTheClearedScreenHadThem) {
    RuntimeHarness h;
    h.run([&] {
        game_test::set_up_program_data(1);
        rt::cls(0, 0);
        game_test::load(1, 0);
        ptpn98::reveal_maze();
        for (int r = 0; r <= 23; ++r)
            for (int c = 0; c <= 23; ++c)
                EXPECT_EQ(game_test::cell_pixel(r, c),
                          game_test::graphics_colour(3 * static_cast<int>(cell(0, r, c))))
                    << r << "," << c;
    });
}

TEST(EraseMazeSpiral, BlanksEveryCellOnceInASpiralInward) {
    RuntimeHarness h;
    CellWatcher watcher(h, false);
    h.run([&] {
        game_test::set_up_program_data(30);
        rt::cls(0, 0);
        // The boxes are painted directly while the grid stays at zero, so the erasure has to work
        // without walls in the grid.
        for (int r = 1; r <= 22; ++r)
            for (int c = 1; c <= 22; ++c) ptpn98::cell_box(r, c, 3);
        watcher.start();
        ptpn98::erase_maze_spiral();
        watcher.stop();
    });
    const std::vector<Cell>& order = watcher.order();
    ASSERT_EQ(order.size(), 484u);
    EXPECT_EQ(watcher.max_per_poll(), 1);
    // The path runs along row 1 from left to right, turns down at column 22 and winds inward to
    // (12, 11).
    for (int c = 1; c <= 22; ++c) EXPECT_EQ(order[c - 1], Cell(1, c));
    EXPECT_EQ(order[22], Cell(2, 22));
    EXPECT_EQ(order.back(), Cell(12, 11));
    for (std::size_t i = 1; i < order.size(); ++i) EXPECT_TRUE(neighbours(order[i - 1], order[i])) << i;
}

// Statements a routine takes with the given delay unit.
template <typename F>
std::uint64_t statements_with_delay_unit(float unit, F routine) {
    // A new harness for each measurement gives both delay units the same starting conditions. The
    // ball and the key are set because the turning routines read them; the others are measured
    // with the same setup.
    RuntimeHarness h;
    std::uint64_t n = 0;
    h.run([&] {
        game_test::set_up_program_data(unit);
        game_test::load(6, 0);
        state().ball_row = 3;
        state().ball_col = 4;
        game_test::set_key("6");
        // The count starts after the setup, so only the routine's own statements are included.
        const std::uint64_t before = rt::statements_run();
        routine();
        n = rt::statements_run() - before;
    });
    return n;
}

TEST(MazeAnimations, TakeTheirNumberOfDelays) {
    // One more delay unit adds one statement per delay pass.
    const struct {
        const char* name;
        void (*routine)();
        std::uint64_t passes;
    } cases[] = {
        {"reveal", &ptpn98::reveal_maze, 483},            // delay(1) per cell after the centre
        {"erase", &ptpn98::erase_maze_spiral, 484},       // delay(1) per cell
        {"wipe", &ptpn98::wipe_maze, 12 * 5},             // delay(5) per band pair
        {"redraw", &ptpn98::redraw_from_centre, 11 * 4},  // delay(4) per row pair
        {"turn", &ptpn98::turn_maze, 0},
        {"redraw after a turn", &ptpn98::redraw_turned_maze, 0},
    };
    for (const auto& c : cases) {
        const std::uint64_t at_7 = statements_with_delay_unit(7, c.routine);
        const std::uint64_t at_8 = statements_with_delay_unit(8, c.routine);
        // Work that does not depend on the delay unit cancels out in the difference. With 483
        // passes the delays take 483 * 8 - 483 * 7 = 483 statements more, while a routine without
        // delays gives 0.
        EXPECT_EQ(at_8 - at_7, c.passes) << c.name;
    }
}

TEST(RotateMaze, RedrawsTheTurnedMazeAndKeepsTheOldBallInTheTextLayer) {
    RuntimeHarness h;
    h.run([&] {
        game_test::set_up_program_data(1);
        rt::cls(0, 0);
        game_test::load(2, 0);
        state().layer = 0;
        state().orientation = 0;
        // With the label already marked as shown, the redraw is treated as a later one of the
        // attempt and prints no label.
        state().goal_label_shown = 1;
        state().ball_row = 11;
        state().ball_col = 10;
        // The old ball is printed by hand at column 2 * 10 + 1 = 21, as the preceding fall would
        // have left it.
        ptpn98::locate(21, 11);
        ptpn98::print(rt::string_constant("\x81\x9C"));
        game_test::set_key("6");
        // These keys wait in the keyboard queue while the turn follows the key stored in the
        // state. They are there to show, at the end, that the turn discards them.
        h.backend().press_key("4");
        h.backend().press_key("6");
        // rotate_maze does not go on to the fall itself; it returns the next step to its caller.
        EXPECT_EQ(ptpn98::rotate_maze(), ptpn98::Next::fall);
        EXPECT_EQ(ptpn98::phase(), ptpn98::Phase::rotate);
        EXPECT_EQ(state().ball_row, 10);
        EXPECT_EQ(state().ball_col, 12);
        // The turned maze is in layer 1, since the turn started from layer 0.
        for (int r = 1; r <= 22; ++r)
            for (int c = 1; c <= 22; ++c)
                ASSERT_EQ(game_test::cell_pixel(r, c),
                          game_test::graphics_colour(3 * static_cast<int>(cell(1, r, c))));
        EXPECT_EQ(game_test::text_at(25, 10, 2), "\x81\x9C") << "the ball in its new place";
        EXPECT_EQ(game_test::text_at(21, 11, 2), "\x81\x9C") << "the old ball stays in the text layer";
        EXPECT_EQ(RuntimeHarness::grid().colour(25, 10), 2);
        // The marker for orientation 3, and the keys typed during the turn are gone.
        EXPECT_EQ(RuntimeHarness::bitmap().pixel(9, 225), game_test::graphics_colour(9));
        rt::inkey_s(0);
        rt::push_empty();
        EXPECT_TRUE(rt::str_eq());
    });
}

}  // namespace
