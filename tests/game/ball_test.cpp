/*
 * Runs the start of an attempt and the ball's fall inside a runtime harness, and checks the shared
 * game state, the text on screen and the number of statements run. Program data is set up first,
 * then each test overwrites the state fields it depends on. Most falls go through one helper,
 * which builds a one-wall maze in a fresh harness and returns the outcome, the final row and the
 * statement cost for the tables to judge.
 */
#include <gtest/gtest.h>

#include "arrays.h"
#include "game/ball.h"
#include "game/game_state.h"
#include "game_test_support.h"
#include "host.h"
#include "lang.h"
#include "screen.h"
#include "support/runtime_harness.h"

namespace {

using game_test::cell;
using ptpn98::Next;
using ptpn98::state;
using test_support::RuntimeHarness;

// The goal side picks the column, 10 for side 0 and 13 for side 1. The allowance is 10 less the
// round's whole tens: round 9 gives 10, round 10 gives 9 and round 55 gives 5.
TEST(InitBall, StartsAnAttemptForTheRound) {
    const struct {
        int round;
        int goal_side;
        int column;
        int allowance;
    } cases[] = {{1, 0, 10, 10}, {9, 1, 13, 10}, {10, 0, 10, 9}, {19, 1, 13, 9},
                 {20, 0, 10, 8}, {55, 0, 10, 5}, {89, 1, 13, 2}, {90, 0, 10, 1}};
    RuntimeHarness h;
    h.run([&] {
        game_test::set_up_program_data();
        for (const auto& c : cases) {
            state().round_no = static_cast<float>(c.round);
            state().goal_side = static_cast<float>(c.goal_side);
            // Nonzero values before every call, so that the zeros expected below must come from
            // init_ball and not from the previous case.
            state().layer = 1;
            state().orientation = 2;
            state().goal_label_shown = 1;
            state().ball_row = 17;
            rt::gosub(&ptpn98::init_ball);
            EXPECT_EQ(state().ball_row, 0);
            EXPECT_EQ(state().ball_col, c.column) << c.round;
            EXPECT_EQ(state().layer, 0);
            EXPECT_EQ(state().orientation, 0);
            EXPECT_EQ(state().goal_label_shown, 0);
            EXPECT_EQ(state().time_allowance, c.allowance) << c.round;
            EXPECT_EQ(state().time_left, c.allowance) << c.round;
        }
    });
}

// An empty maze with a wall below row `floor` of column `column` (none when floor is 23).
void column_with_floor(int column, int floor) {
    // Clears rows and columns 1 to 22 alone; column 0 and row 23 keep what the program data put
    // there.
    for (int r = 1; r <= 22; ++r)
        for (int c = 1; c <= 22; ++c) cell(0, r, c) = 0;
    // The wall sits one row lower, so the ball comes to rest on row `floor` itself; a floor of 22
    // puts it in row 23.
    if (floor < 23) cell(0, floor + 1, column) = 1;
}

struct FallResult {
    Next next;
    int row;
    std::uint64_t statements;
};

FallResult fall(float delay_unit, int goal_side, int orientation, int column, int start_row, int floor) {
    RuntimeHarness h;
    FallResult out{};
    h.run([&] {
        game_test::set_up_program_data(delay_unit);
        column_with_floor(column, floor);
        state().goal_side = static_cast<float>(goal_side);
        state().orientation = static_cast<float>(orientation);
        state().ball_col = static_cast<float>(column);
        state().ball_row = static_cast<float>(start_row);
        // Counted around the call alone, which keeps the setup out of the result.
        const std::uint64_t before = rt::statements_run();
        out.next = ptpn98::fall_ball();
        out.statements = rt::statements_run() - before;
        out.row = static_cast<int>(state().ball_row);
        // A resting ball counts each row it moved, 9 from row 0 to floor 9. One that leaves the
        // maze counts one less than it moved: 22 from row 0 to row 23, and 0 from row 22.
        EXPECT_EQ(state().fall_steps, out.next == Next::await_move ? floor - start_row : 23 - start_row - 1);
        // A ball that never moved has drawn nothing. Otherwise it shows two characters wide on its
        // last row, at text column 25 for maze column 12, and the row above must be blank again.
        if (out.row != start_row) {
            EXPECT_EQ(game_test::text_at(2 * column + 1, out.row, 2), "\x81\x9C");
            EXPECT_EQ(game_test::text_at(2 * column + 1, out.row - 1, 2), "  ");
        }
    });
    return out;
}

// With no wall, the ball clears in column 12 for side 0 or column 11 for side 1, and only at
// orientation 0; the other columns and orientations tried are misses. A wall gives await_move
// whatever the side and orientation.
TEST(FallBall, EndsByRestingClearingOrMissing) {
    const struct {
        int goal_side, orientation, column, start_row, floor;
        Next next;
    } cases[] = {
        {0, 0, 12, 0, 23, Next::clear},    {1, 0, 11, 0, 23, Next::clear},
        {0, 0, 11, 0, 23, Next::miss},     {1, 0, 12, 0, 23, Next::miss},
        {0, 1, 12, 0, 23, Next::miss},     {0, 2, 12, 5, 23, Next::miss},
        {1, 3, 11, 21, 23, Next::miss},    {0, 0, 0, 0, 23, Next::miss},
        {0, 0, 12, 22, 23, Next::clear},   {0, 0, 12, 0, 9, Next::await_move},
        {1, 2, 4, 7, 7, Next::await_move}, {0, 0, 10, 0, 22, Next::await_move},
    };
    for (const auto& c : cases) {
        const FallResult r = fall(3, c.goal_side, c.orientation, c.column, c.start_row, c.floor);
        EXPECT_EQ(r.next, c.next) << "side " << c.goal_side << " orientation " << c.orientation << " column "
                                  << c.column << " from " << c.start_row;
        EXPECT_EQ(r.row, c.next == Next::await_move ? c.floor : 23);
    }
}

TEST(FallBall, PausesTwentyFiveTwentyFourAndSoOnAfterEachRow) {
    // One more delay unit adds one statement per outer delay pass: the sum of the pauses.
    const struct {
        int start_row, floor;
        // The lengths added up, not how many there are: the last case runs from 25 down to 4,
        // which is 22 pauses totalling 319.
        std::uint64_t pauses;
    } cases[] = {
        {0, 1, 25},                  // one row, then the pause before resting
        {0, 3, 25 + 24 + 23},        // three rows
        {4, 4, 0},                   // on a wall from the start: no row, no pause
        {0, 23, (25 + 4) * 22 / 2},  // out of the maze: 22 pauses, none after row 23
    };
    for (const auto& c : cases) {
        // The two runs differ in the delay unit alone, so the cost of moving and drawing cancels
        // out. For 0 to 3 the difference left is 25 + 24 + 23 = 72.
        const FallResult a = fall(5, 0, 1, 6, c.start_row, c.floor);
        const FallResult b = fall(6, 0, 1, 6, c.start_row, c.floor);
        EXPECT_EQ(b.statements - a.statements, c.pauses) << c.start_row << " to " << c.floor;
    }
}

TEST(FallBall, AFallOntoAWallDrawsNothing) {
    RuntimeHarness h;
    h.run([] {
        game_test::set_up_program_data(2);
        // The wall is in row 6, directly under the ball, so the fall ends before its first step
        // and row 5 stays empty.
        column_with_floor(8, 5);
        state().ball_col = 8;
        state().ball_row = 5;
        EXPECT_EQ(ptpn98::fall_ball(), Next::await_move);
        EXPECT_EQ(game_test::text_row(5), "");
        EXPECT_EQ(state().fall_steps, 0);
    });
}

}  // namespace
