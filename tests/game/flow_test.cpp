/*
 * Runs the whole game on a headless backend and checks its flow from the title screen to either
 * ending. GameRun starts the program and calls a test's observer on phase notifications; the
 * observer inspects the screen and the shared game state, changes that state and queues keys or a
 * window close to steer what comes next. Results that must outlive a phase go into local
 * variables, which the test examines once the run has returned. Along the way GameRun gathers the
 * phase sequence and the source lines seen at polls, which are compared with the table of lines
 * per phase.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "arrays.h"
#include "game/game_state.h"
#include "game/program.h"
#include "game_test_support.h"
#include "host.h"
#include "lang.h"
#include "platform/windows/backend.h"
#include "support/runtime_harness.h"

namespace {

using game_test::text_at;
using ptpn98::Phase;
using ptpn98::state;
using test_support::RuntimeHarness;

// Both corners are inclusive, and one matching pixel is enough. A true result therefore shows that
// something of that colour was drawn, not that it has the right shape; a false one proves the
// colour absent from the whole rectangle.
bool any_pixel_of(int colour, int x0, int y0, int x1, int y1) {
    const platform::Surface& b = RuntimeHarness::bitmap();
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (b.pixel(x, y) == game_test::graphics_colour(colour)) return true;
    return false;
}

// Samples one pixel per cell and expects graphics colour three times the cell's value, so a cell
// holding 1 must show colour 3 and a cell holding 0 colour 0.
bool maze_on_screen_matches(int layer) {
    for (int r = 1; r <= 22; ++r)
        for (int c = 1; c <= 22; ++c)
            if (game_test::cell_pixel(r, c) !=
                game_test::graphics_colour(3 * static_cast<int>(game_test::cell(layer, r, c))))
                return false;
    return true;
}

// The first key of a shortest clearing sequence from the position the prompt stands in.
std::string next_winning_key() {
    // The solver starts from the live orientation and ball position, so the answer is fresh at
    // each prompt and only the first key of the sequence is needed.
    const ptpn98::GameState& s = state();
    const game_test::Grid loaded = game_test::layer_grid(2);
    const auto keys = game_test::solve(
        loaded, static_cast<int>(s.goal_side),
        {static_cast<int>(s.orientation), static_cast<int>(s.ball_row), static_cast<int>(s.ball_col)});
    // With no solution it still returns a key, so the caller always has one to press; a wrong move
    // then shows up as a failed run.
    return keys ? keys->front() : "6";
}

// The state at the first fall of a round, copied because the game overwrites it as it moves on.
struct Round {
    int round, maze, mirrored, lives;
};

// The source lines each state runs on, its own and those of the subroutines it calls.
const std::map<Phase, std::vector<std::pair<int, int>>> k_lines = {
    {Phase::start_up, {{1, 18}}},
    {Phase::game_start, {{19, 19}}},
    {Phase::round_start, {{20, 50}, {175, 179}, {180, 191}, {195, 197}, {198, 224}}},
    {Phase::fall, {{51, 59}}},
    {Phase::await_move, {{60, 73}, {192, 194}}},
    {Phase::rotate, {{74, 99}, {180, 191}, {225, 229}}},
    {Phase::miss, {{100, 136}, {175, 179}, {180, 191}, {195, 197}, {225, 229}}},
    {Phase::clear, {{137, 160}, {225, 229}}},
    {Phase::game_over, {{161, 169}}},
    {Phase::congratulation, {{170, 174}}},
    {Phase::ended, {{166, 166}, {174, 174}}},
};

// A run of the whole program with an observer; phases are recorded in order, and the current
// line at every message pump.
class GameRun {
public:
    // The backend takes its options at construction, so they are built by a static function that
    // needs no member of the unfinished object.
    explicit GameRun(std::uint64_t quantum_us = 1000, int start_ms = 0)
        : m_h(options(quantum_us, start_ms)) {}
    // The observer is registered outside this object and captures this, so it must be removed
    // before the members go away.
    ~GameRun() { ptpn98::set_phase_observer(nullptr); }

    RuntimeHarness& harness() { return m_h; }
    platform::headless::HeadlessBackend& backend() { return m_h.backend(); }
    const std::vector<Phase>& phases() const { return m_phases; }

    // Installs both callbacks before starting the program, so start-up is recorded too. Returns
    // the exit code of the harness run.
    int run(std::function<void(Phase)> observer) {
        backend().on_poll = [this] {
            const int line = rt::current_line();
            if (line != 0) m_lines.insert({ptpn98::phase(), line});
        };
        ptpn98::set_phase_observer([this, observer](Phase p) {
            // Consecutive repeats collapse into one entry, but the test's observer is still called
            // for each notification. Observers that must act once therefore keep their own flags.
            if (m_phases.empty() || m_phases.back() != p) m_phases.push_back(p);
            observer(p);
        });
        return m_h.run([] { ptpn98::program(); });
    }

    // Every line seen at a pump lies in the ranges of the state it was seen in.
    void expect_lines_in_their_states() const {
        // A phase absent from the table makes at() throw instead of passing unnoticed.
        for (const auto& [phase, line] : m_lines) {
            bool inside = false;
            for (const auto& [first, last] : k_lines.at(phase))
                inside = inside || (line >= first && line <= last);
            EXPECT_TRUE(inside) << "line " << line << " in phase " << static_cast<int>(phase);
        }
        // Without a minimum, a run that recorded hardly any lines would pass the loop above with
        // nothing to check.
        EXPECT_GT(m_lines.size(), 50u);
    }

    // Only queues the event; the program reacts when it next takes events from the backend, so the
    // observer that called this still runs to its end.
    void close_window() {
        platform::NativeEvent e;
        e.kind = platform::NativeEvent::Kind::close;
        e.window = RuntimeHarness::main_window();
        backend().push(e);
    }

private:
    static platform::headless::Options options(std::uint64_t quantum_us, int start_ms) {
        platform::headless::Options o;
        o.start_time.millisecond = start_ms;
        o.quantum_us = quantum_us;
        // Forty hours in microseconds is 144,000,000,000, beyond 32 bits, so the product starts
        // from an unsigned long long.
        o.time_limit_us = 40ULL * 3600 * 1'000'000;
        return o;
    }
    RuntimeHarness m_h;
    std::vector<Phase> m_phases;
    // Being a set, it keeps a line once per phase however often polls see it, so its size counts
    // distinct pairs.
    std::set<std::pair<Phase, int>> m_lines;
};

TEST(Flow, StartUpShowsTheTitleCalibratesAndPlaysRoundOne) {
    for (const int start_ms : {0, 999}) {
        GameRun run(100, start_ms);
        std::uint64_t calibration_statements = 0;
        std::uint64_t calibration_us = 0;
        float delay_unit = 0;
        bool title_shown = false;
        bool title_gone = false;
        bool first_fall_checked = false;
        run.run([&](Phase p) {
            // The counters are read on entering game_start, before later statements can add to
            // them; the zero test limits this to the first entry.
            if (p == Phase::game_start && calibration_statements == 0) {
                calibration_statements = rt::statements_run();
                calibration_us = run.backend().now_us();
                delay_unit = state().delay_unit;
                title_shown = any_pixel_of(13, 150, 50, 540, 86) && any_pixel_of(15, 500, 250, 628, 286) &&
                              any_pixel_of(5, 50, 120, 600, 174) && any_pixel_of(9, 160, 200, 470, 236);
            }
            if (p == Phase::fall && !first_fall_checked) {
                first_fall_checked = true;
                // Colour 13 must be gone from the whole screen, while colour 15 is looked for only
                // in the part around its title text.
                title_gone = !any_pixel_of(13, 0, 0, 639, 431) && !any_pixel_of(15, 400, 200, 639, 300);
                EXPECT_EQ(state().round_no, 1);
                EXPECT_EQ(state().lives, 10);
                EXPECT_EQ(state().maze_no, 1);
                EXPECT_EQ(state().mirrored, 0);
                EXPECT_EQ(text_at(21, 0, 2), "\x81\x9C") << "the ball above column 10";
                EXPECT_EQ(text_at(28, 23, 4), "GOAL");
                EXPECT_TRUE(maze_on_screen_matches(0));
                // The length counts bytes: five two-byte characters and a number padded to four
                // places make 14. The line below has four characters and six places, again 14.
                EXPECT_EQ(text_at(55, 4, 14), "\x82\x71\x82\x6E\x82\x74\x82\x6D\x82\x63   1");
                EXPECT_EQ(text_at(55, 7, 14), "\x82\x6B\x82\x68\x82\x65\x82\x64    10");
                run.close_window();
            }
        });
        // Both flags start false, so these also fail when the phase that sets them is never
        // reached.
        EXPECT_TRUE(title_shown);
        EXPECT_TRUE(title_gone);
        // Randomize, four SYMBOLs, six statements a pass, one more per change (three) but no
        // GOTO on the last pass, the delay unit and the DIM.
        const std::uint64_t passes = (calibration_statements - 9) / 6;
        EXPECT_EQ((calibration_statements - 9) % 6, 0u);
        // Adding 2 before the integer division rounds a third of the passes up: 7 passes give 9 /
        // 3 = 3, where plain division would give 2.
        EXPECT_EQ(delay_unit, static_cast<float>((passes + 2) / 3));
        // It ends at the second change of the seconds after the first pass.
        const std::uint64_t second_change = start_ms == 0 ? 2'000'000 : 1'001'000;
        // Started at 0 ms, the seconds change at 1,000,000 and 2,000,000 us. Started at 999 ms,
        // they change at 1,000 and 1,001,000 us, hence the two expected times.
        EXPECT_GE(calibration_us, second_change);
        EXPECT_LT(calibration_us, second_change + 5'000);
        EXPECT_EQ(run.phases().front(), Phase::start_up);
    }
}

TEST(Flow, AMissRestartsTheMazeAndTheLastLifeEndsInGameOverWithoutTheWipe) {
    GameRun run;
    int prompts = 0;
    int falls = 0;
    bool restart_checked = false;
    bool game_over_checked = false;
    bool replay_checked = false;
    std::uint64_t yes_at = 0;
    const int code = run.run([&](Phase p) {
        // No move key is ever pressed in this test, so prompts end in a miss. The count tells the
        // later branches which attempt is running; the third prompt belongs to the replay.
        if (p == Phase::await_move && state().move_prompt_up) {
            ++prompts;
            // The first prompt times out with lives to spare; the second with the last life.
            if (prompts == 2 || prompts == 3) state().lives = 1;
        }
        if (p == Phase::fall) ++falls;
        // One prompt so far means this is the fall after the first miss, which has taken the lives
        // from 10 to 9.
        if (p == Phase::fall && prompts == 1 && !restart_checked) {
            restart_checked = true;
            EXPECT_EQ(state().lives, 9);
            EXPECT_EQ(text_at(55, 7, 14), "\x82\x6B\x82\x68\x82\x65\x82\x64     9");
            EXPECT_EQ(text_at(28, 23, 4), "GOAL");
            EXPECT_EQ(text_at(21, 0, 2), "\x81\x9C");
            EXPECT_FALSE(any_pixel_of(7, 440, 260, 570, 300)) << "ＭＩＳＳ is blanked";
            EXPECT_TRUE(maze_on_screen_matches(0));
            EXPECT_EQ(state().orientation, 0);
            EXPECT_EQ(state().layer, 0);
        }
        if (p == Phase::game_over && !game_over_checked) {
            game_over_checked = true;
            EXPECT_EQ(state().lives, 0);
            EXPECT_TRUE(maze_on_screen_matches(0)) << "no wipe before the game-over screen";
            EXPECT_TRUE(any_pixel_of(7, 440, 260, 570, 300)) << "ＭＩＳＳ";
            EXPECT_EQ(text_at(55, 11, 14), "\x82\x73\x82\x68\x82\x6C\x82\x64     0");
            // As if random rounds had been played.
            rt::at(state().maze_used, {4}) = 1;
            // Paired with the mark in maze_used: the replay has to clear the marks but keep this
            // number, and both are checked at the next game_start.
            state().last_random_maze = 7;
            // Two keys that are no answer come first, at once and after two seconds. The replay
            // may not begin before the Y at four seconds, which the comparison with yes_at proves.
            run.backend().press_key("x");
            run.backend().press_key("Shift+1", run.backend().now_us() + 2'000'000);
            yes_at = run.backend().now_us() + 4'000'000;
            run.backend().press_key("Y", yes_at);
        }
        if (p == Phase::game_start && game_over_checked && !replay_checked) {
            replay_checked = true;
            EXPECT_GE(run.backend().now_us(), yes_at);
            for (int i = 0; i <= 10; ++i) EXPECT_EQ(rt::at(state().maze_used, {double(i)}), 0);
            EXPECT_EQ(state().last_random_maze, 7);
            EXPECT_EQ(text_at(29, 2, 18),
                      "\x82\x66\x82\x60\x82\x6C\x82\x64\x81\x40\x82\x6E\x82\x75\x82\x64\x82\x71");
            EXPECT_EQ(text_at(30, 20, 16),
                      "\x82\x71\x82\x64\x82\x6F\x82\x6B\x82\x60\x82\x78\x81\x40\x81\x48");
            EXPECT_EQ(text_at(31, 23, 14), "Hit Y or N Key");
            // Seven copies step two columns right while the colour counts down: column 2 has
            // colour 7, column 14 colour 1.
            for (int j = 1; j <= 7; ++j) EXPECT_EQ(RuntimeHarness::grid().colour(29, 2 * j), 8 - j);
        }
        // At the first game over replay_checked is still false, so this declines only the second
        // offer and lets the program end by itself.
        if (p == Phase::game_over && replay_checked) run.backend().press_key("n");
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(restart_checked);
    EXPECT_TRUE(replay_checked);
    const std::vector<Phase> expected = {Phase::start_up, Phase::game_start, Phase::round_start, Phase::fall,
                                         Phase::await_move, Phase::miss, Phase::fall, Phase::await_move,
                                         Phase::miss, Phase::game_over,
                                         // the replay: no title, no calibration
                                         Phase::game_start, Phase::round_start, Phase::fall,
                                         Phase::await_move, Phase::miss, Phase::game_over, Phase::ended};
    EXPECT_EQ(run.phases(), expected);
    run.expect_lines_in_their_states();
}

TEST(Flow, NinetyRoundsWonEndOnTheCongratulationScreen) {
    GameRun run(2000);
    std::vector<Round> rounds;
    bool ended_checked = false;
    const int code = run.run([&](Phase p) {
        // Later falls within the same round add no entry, so the list holds one entry per round.
        if (p == Phase::fall && (rounds.empty() || rounds.back().round != state().round_no))
            rounds.push_back({static_cast<int>(state().round_no), static_cast<int>(state().maze_no),
                              static_cast<int>(state().mirrored), static_cast<int>(state().lives)});
        if (p == Phase::await_move && state().move_prompt_up) run.backend().press_key(next_winning_key());
        if (p == Phase::congratulation) run.backend().press_key("Enter");
        // Winning play should reach neither phase; closing the window cuts a failed run short.
        if (p == Phase::miss || p == Phase::game_over) run.close_window();
        if (p == Phase::ended) {
            ended_checked = true;
            for (int j = 1; j <= 7; ++j) {
                EXPECT_EQ(
                    text_at(25, 2 * j + 2, 28),
                    "\x82\x62\x82\x6E\x82\x6D\x82\x66\x82\x71\x82\x60\x82\x73\x82\x74\x82\x6B\x82\x60\x82\x73"
                    "\x82\x68\x82\x6E\x82\x6D");
                EXPECT_EQ(RuntimeHarness::grid().colour(25, 2 * j + 2), j);
            }
            EXPECT_EQ(text_at(33, 21, 11), "Hit Any Key");
            EXPECT_EQ(RuntimeHarness::grid().colour(33, 21), 4);
            // Colour 3 is what filled maze cells are drawn in, so its absence from the whole
            // screen shows that none is left.
            EXPECT_FALSE(any_pixel_of(3, 0, 0, 639, 431)) << "the maze is gone";
        }
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(ended_checked);
    // Has to stop the test on failure, since the loop below indexes all 90 entries.
    ASSERT_EQ(rounds.size(), 90u);
    for (int i = 0; i < 90; ++i) {
        const Round& r = rounds[i];
        EXPECT_EQ(r.round, i + 1);
        // Each round won adds a life: round 1 starts with 10 and round 90 with 99, which leaves
        // 100 at the end.
        EXPECT_EQ(r.lives, 10 + i);
        if (r.round <= 18) {
            // Rounds 1 to 10 use mazes 1 to 10 as they are; rounds 11 to 18 use mazes 3 to 10
            // mirrored, as 11 - 8 = 3 and 18 - 8 = 10.
            EXPECT_EQ(r.maze, r.round <= 10 ? r.round : r.round - 8);
            EXPECT_EQ(r.mirrored, r.round <= 10 ? 0 : 1);
        } else {
            // From round 19 the choice is not fixed, so the test only requires that no maze comes
            // twice in a row.
            EXPECT_NE(r.maze, rounds[i - 1].maze);
        }
    }
    // Index 18 is round 19, the first without a fixed maze; round 18 used maze 10, which may not
    // follow itself.
    EXPECT_NE(rounds[18].maze, 10);
    // The round number has already moved past the last round won when the game ends.
    EXPECT_EQ(state().round_no, 91);
    EXPECT_EQ(state().lives, 100);
    EXPECT_EQ(run.phases().back(), Phase::ended);
    run.expect_lines_in_their_states();
}

}  // namespace
