/*
 * Checks how the maze of a round is chosen and how its stored numbers become the grid. The tests
 * call the game's own routines inside a harness body, after the program data has been set up, and
 * read the results from the shared state. Choosing depends on earlier rounds through the used
 * marks and the last random maze, so rounds are run in order and those fields are reset or planted
 * where a test needs it. Loading is checked cell by cell, and a solver confirms that each maze can
 * be won.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "arrays.h"
#include "fixtures/game_data.h"
#include "game/game_state.h"
#include "game/maze_data.h"
#include "game/program.h"
#include "game_test_support.h"
#include "lang.h"
#include "support/runtime_harness.h"

namespace {

using game_test::cell;
using game_test::Grid;
using ptpn98::state;
using test_support::RuntimeHarness;

struct Choice {
    int maze;
    int mirrored;
};

// Chooses the mazes of rounds first..last in order, with the generator restarted from `seed`.
std::vector<Choice> choose_rounds(int seed, int first, int last) {
    std::vector<Choice> out;
    // rnd(-1) brings the generator to a fixed point before the seed is applied, so the draws do
    // not depend on what an earlier test or seed consumed.
    rt::rnd(-1);
    rt::randomize(seed);
    for (int round = first; round <= last; ++round) {
        // choose_maze takes the round number from the state and leaves its result there, so each
        // result is copied out before the next round overwrites it.
        state().round_no = static_cast<float>(round);
        ptpn98::choose_maze();
        out.push_back({static_cast<int>(state().maze_no), static_cast<int>(state().mirrored)});
    }
    return out;
}

// The data is set up once for all nine seeds. The fixed rounds must leave the used marks and the
// last random maze at zero, or they would influence the random rounds that follow.
TEST(ChooseMaze, FirstEighteenRoundsFollowTheFixedOrderForEverySeed) {
    RuntimeHarness h;
    h.run([] {
        game_test::set_up_program_data();
        for (int seed = 0; seed < 60; seed += 7) {
            const std::vector<Choice> rounds = choose_rounds(seed, 1, 18);
            for (int round = 1; round <= 18; ++round) {
                const Choice c = rounds[round - 1];
                EXPECT_EQ(c.maze, round <= 10 ? round : round - 8) << "round " << round << " seed " << seed;
                EXPECT_EQ(c.mirrored, round <= 10 ? 0 : 1) << "round " << round << " seed " << seed;
            }
            EXPECT_EQ(state().last_random_maze, 0);
            for (int i = 0; i <= 10; ++i) EXPECT_EQ(rt::at(state().maze_used, {double(i)}), 0);
        }
    });
}

TEST(ChooseMaze, RandomRoundsKeepTheGroupRules) {
    RuntimeHarness h;
    h.run([] {
        for (int seed = 0; seed < 60; ++seed) {
            // Fresh data for each seed, since the used marks and last maze left by round 90 would
            // otherwise affect the next sequence.
            game_test::set_up_program_data();
            const std::vector<Choice> rounds = choose_rounds(seed, 1, 90);
            for (int round = 19; round <= 90; ++round) {
                const Choice c = rounds[round - 1];
                ASSERT_GE(c.maze, 3);
                ASSERT_LE(c.maze, 10);
                // Round n is at index n - 1, so this compares with the round before; round 19 is
                // thereby compared with the fixed maze 10 of round 18.
                EXPECT_NE(c.maze, rounds[round - 2].maze) << "round " << round << " seed " << seed;
                // Mirroring: yes in 19-24, then alternating per group up to 48; drawn later.
                if (round < 49) {
                    // Rounds 19 to 24 give 0 and are mirrored, 25 to 30 give 1 and are plain, and
                    // round 48 gives 29 / 6 = 4, mirrored again.
                    EXPECT_EQ(c.mirrored, ((round - 19) / 6) % 2 == 0 ? 1 : 0) << "round " << round;
                } else {
                    EXPECT_TRUE(c.mirrored == 0 || c.mirrored == 1);
                }
            }
            EXPECT_NE(rounds[18].maze, 10) << "seed " << seed;
            // The twelve groups start at 19, 25 and so on to 85. Six distinct mazes out of the
            // eight from 3 to 10 means no repeat within a group.
            for (int group = 19; group <= 85; group += 6) {
                std::set<int> mazes;
                for (int round = group; round < group + 6; ++round) mazes.insert(rounds[round - 1].maze);
                EXPECT_EQ(mazes.size(), 6u) << "group from " << group << " seed " << seed;
            }
            EXPECT_EQ(state().last_random_maze, rounds[89].maze);
        }
    });
}

// One seed over 42 rounds has to produce both values. This shows that the draw varies, not how
// evenly it does.
TEST(ChooseMaze, LateRoundsDrawTheirMirroringIndependently) {
    RuntimeHarness h;
    h.run([] {
        game_test::set_up_program_data();
        std::set<int> seen;
        const std::vector<Choice> rounds = choose_rounds(17, 1, 90);
        for (int round = 49; round <= 90; ++round) seen.insert(rounds[round - 1].mirrored);
        EXPECT_EQ(seen, (std::set<int>{0, 1}));
    });
}

TEST(ChooseMaze, TheMirrorDrawComesBeforeTheMazeDraws) {
    // Round 49 with nothing used and no last maze: one RND for the mirroring, then the first
    // maze draw is taken as it is.
    RuntimeHarness h;
    h.run([] {
        game_test::set_up_program_data();
        rt::rnd(-1);
        const float first = rt::rnd(1);
        const float second = rt::rnd(1);
        // The same restart as above rewinds the generator, so choose_maze meets the two numbers
        // already read.
        rt::rnd(-1);
        state().round_no = 49;
        ptpn98::choose_maze();
        EXPECT_EQ(state().mirrored, static_cast<float>(static_cast<int>(first * 2.0)));
        // A draw of 0.5 gives 4 + 3 = maze 7, and draws below 1 stay within 3 to 10. Swapping the
        // two draws would pair each formula with the wrong number.
        EXPECT_EQ(state().maze_no, static_cast<float>(static_cast<int>(second * 8.0) + 3));
    });
}

TEST(ChooseMaze, AReplayedGameAvoidsTheLastRandomMazeOfThePreviousOne) {
    RuntimeHarness h;
    h.run([] {
        game_test::set_up_program_data();
        for (int seed = 0; seed < 30; ++seed) {
            for (int i = 0; i <= 10; ++i) rt::at(state().maze_used, {double(i)}) = 0;
            // The planted maze runs from 3 to 9, for example 4 for seed 8. Maze 10 is left out
            // because it is excluded from round 19 in any case, as the last check shows.
            state().last_random_maze = static_cast<float>(3 + seed % 7);
            const float before = state().last_random_maze;
            const std::vector<Choice> rounds = choose_rounds(seed, 19, 19);
            EXPECT_NE(rounds[0].maze, before) << seed;
            EXPECT_NE(rounds[0].maze, 10) << seed;
        }
    });
}

TEST(MazeData, HoldsTheThirtyDataLines) {
    const auto lines = ptpn98::maze_data();
    // Equal sizes are required before the loop, which indexes both tables with the same i.
    ASSERT_EQ(lines.size(), std::size(test_fixtures::k_game_data));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].line, 230 + i);
        EXPECT_STREQ(lines[i].text, test_fixtures::k_game_data[i].text) << lines[i].line;
    }
}

// --- loading ---------------------------------------------------------------------------------

TEST(LoadMaze, MazeOneRowOneIsDecodedFromItsTwoNumbers) {
    RuntimeHarness h;
    h.run([] {
        game_test::set_up_program_data();
        game_test::load(1, 0);
        // 1471 and 1726: open at columns 7, 10, 12, 18 and 20.
        const std::set<int> open = {7, 10, 12, 18, 20};
        for (int c = 1; c <= 22; ++c) EXPECT_EQ(cell(0, 1, c), open.count(c) ? 0 : 1) << "column " << c;
        EXPECT_EQ(rt::at(state().maze_code, {0}), 1471);
        EXPECT_EQ(rt::at(state().maze_code, {1}), 1726);
    });
}

TEST(LoadMaze, EveryMazePlainAndMirroredHasOpenEntryExitAndBorders) {
    RuntimeHarness h;
    h.run([] {
        game_test::set_up_program_data();
        for (int maze = 1; maze <= 10; ++maze) {
            game_test::load(maze, 0);
            // The plain grid is copied before the inner loop, because each load overwrites the
            // layers.
            const Grid plain = game_test::layer_grid(0);
            const int stored_side = static_cast<int>(state().goal_side);
            const bool stored_one = maze == 5 || maze == 7 || maze == 9;
            EXPECT_EQ(stored_side, stored_one ? 1 : 0) << "maze " << maze;
            for (int mirrored = 0; mirrored <= 1; ++mirrored) {
                game_test::load(maze, mirrored);
                const int side = static_cast<int>(state().goal_side);
                EXPECT_EQ(side, mirrored ? 1 - stored_side : stored_side) << "maze " << maze;
                const Grid g = game_test::layer_grid(0);
                EXPECT_EQ(g, game_test::layer_grid(2)) << "maze " << maze;
                // Mirroring sends column c to 23 - c, so the entry moves between 10 and 13 and the
                // exit between 12 and 11.
                EXPECT_EQ(g[1][side == 0 ? 10 : 13], 0) << "entry, maze " << maze << " mirrored " << mirrored;
                EXPECT_EQ(g[22][side == 0 ? 12 : 11], 0) << "exit, maze " << maze << " mirrored " << mirrored;
                for (int r = 1; r <= 22; ++r)
                    for (int c = 1; c <= 22; ++c)
                        ASSERT_EQ(g[r][c], mirrored ? plain[r][23 - c] : plain[r][c]) << r << "," << c;
                for (int layer = 0; layer <= 2; ++layer)
                    for (int i = 0; i <= 23; ++i) {
                        // The border must stay open in all three layers: a ball leaves through row
                        // 23, and a wall there would stop it in row 22.
                        ASSERT_EQ(cell(layer, 0, i), 0);
                        ASSERT_EQ(cell(layer, 23, i), 0);
                        ASSERT_EQ(cell(layer, i, 0), 0);
                        ASSERT_EQ(cell(layer, i, 23), 0);
                    }
            }
        }
    });
}

TEST(LoadMaze, EveryMazePlainAndMirroredCanBeCleared) {
    RuntimeHarness h;
    h.run([] {
        game_test::set_up_program_data();
        for (int maze = 1; maze <= 10; ++maze)
            for (int mirrored = 0; mirrored <= 1; ++mirrored) {
                game_test::load(maze, mirrored);
                const int side = static_cast<int>(state().goal_side);
                const Grid g = game_test::layer_grid(2);
                // The solver expects a resting ball, so the start is dropped from row 0 down the
                // entry column until a wall lies below it.
                game_test::Position start{0, 0, side == 0 ? 10 : 13};
                while (g[start.row + 1][start.column] != 1) ++start.row;
                EXPECT_TRUE(game_test::solve(g, side, start).has_value())
                    << "maze " << maze << " " << mirrored;
            }
    });
}

TEST(LoadMaze, ReadsTheDataLinesOfItsMaze) {
    RuntimeHarness h;
    h.run([] {
        game_test::set_up_program_data();
        game_test::load(2, 0);
        EXPECT_EQ(rt::at(state().maze_code, {0}), 1531);
        EXPECT_EQ(rt::at(state().maze_code, {14}), 2011);
        EXPECT_EQ(rt::at(state().maze_code, {15}), 1786);
        game_test::load(10, 0);
        // With two numbers per row, row 22 uses indices 42 and 43, so index 44 stays zero. 2046
        // has only bit 0 clear, which opens column 12, the exit for goal side 0.
        EXPECT_EQ(rt::at(state().maze_code, {43}), 2046);
        EXPECT_EQ(rt::at(state().maze_code, {44}), 0);
        EXPECT_EQ(rt::current_line(), 0);  // the GOSUB's line is put back
    });
}

TEST(RestoreMaze, PutsTheLoadedMazeBackIntoLayerZero) {
    RuntimeHarness h;
    h.run([] {
        game_test::set_up_program_data();
        // The maze is loaded mirrored, so putting back its plain form would fail the comparison.
        game_test::load(4, 1);
        const Grid loaded = game_test::layer_grid(0);
        for (int r = 1; r <= 22; ++r)
            for (int c = 1; c <= 22; ++c) cell(0, r, c) = 1;
        ptpn98::restore_maze();
        EXPECT_EQ(game_test::layer_grid(0), loaded);
    });
}

}  // namespace
