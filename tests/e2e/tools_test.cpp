// The headless runner's pieces: the maze solver of the autoplayer, the script and option
// readers, and the text of a snapshot.

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "fixtures/game_data.h"
#include "platform/base/sjis.h"
#include "tools/maze_solver.h"
#include "tools/runner_options.h"
#include "tools/script.h"
#include "tools/snapshot.h"

namespace {

using runner::Ball;
using runner::FallEnd;
using runner::Grid;
using runner::Turn;

// The 45 numbers of maze k (1..10) from the DATA lines.
std::vector<int> maze_numbers(int k) {
    // Maze k takes three consecutive entries of the table, starting at index 3(k - 1): maze 1
    // reads entries 0 to 2, maze 4 entries 9 to 11 and maze 10 entries 27 to 29. Since k counts
    // from 1, a k of 0 would index before the table.
    std::vector<int> numbers;
    for (int line = 0; line < 3; ++line) {
        const std::string_view text = test_fixtures::k_game_data[3 * (k - 1) + line].text;
        std::size_t at = 0;
        while (at < text.size()) {
            int v = 0;
            // from_chars reads within the two pointers, so the text needs no NUL after it. It does
            // not skip leading blanks, which is why commas and spaces are stepped over after a
            // number, before the next round of the loop.
            const auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), v);
            EXPECT_EQ(ec, std::errc{});
            numbers.push_back(v);
            at = static_cast<std::size_t>(end - text.data());
            while (at < text.size() && (text[at] == ',' || text[at] == ' ')) ++at;
        }
    }
    return numbers;
}

// The grid starts as zeros because load() writes rows and columns 1 to 22 and leaves the rest
// alone; index 0 must therefore already read as no wall.
struct LoadedMaze {
    Grid grid{};
    int goal_side = 0;
};

// Decodes a maze as the round start loads it: bit b of number 2r + h is the cell in row r + 1,
// column 11h + b + 1 (22 - 11h - b when mirrored).
LoadedMaze load(int k, bool mirrored) {
    // Numbers 0 to 43 hold the cells, two per row (row index 21 uses 42 and 43), and number 44 is
    // the goal side.
    const std::vector<int> n = maze_numbers(k);
    LoadedMaze m;
    // Mirroring sends column c to 23 - c, which swaps exit columns 11 and 12, so the goal side has
    // to flip with the walls.
    m.goal_side = mirrored ? 1 - n[44] : n[44];
    for (int r = 0; r < 22; ++r)
        for (int h = 0; h < 2; ++h)
            for (int b = 0; b <= 10; ++b) {
                // The plain and the mirrored column of a bit add up to 23: with h = 0 and b = 0
                // they are 1 and 22, with h = 1 and b = 10 they are 22 and 1.
                const int col = mirrored ? 22 - 11 * h - b : 11 * h + b + 1;
                // The lowest bit is the leftmost cell of its half when not mirrored: the number 5
                // (binary 101) with h = 0 puts walls in columns 1 and 3.
                m.grid[r + 1][col] = static_cast<std::uint8_t>((n[2 * r + h] >> b) & 1);
            }
    return m;
}

TEST(MazeSolver, QuarterTurnsMoveCellsAndBallAsTheGameDoes) {
    Grid g{};
    // One wall in a corner tells the directions apart: clockwise takes cell (r, c) to (c, 23 - r),
    // so (1, 1) lands on (1, 22), while the opposite turn would take it to (22, 1).
    g[1][1] = 1;
    const Grid cw = runner::turn_grid(g, Turn::clockwise);
    EXPECT_EQ(cw[1][22], 1);
    EXPECT_EQ(cw[1][1], 0);
    // The ball must follow the same mapping as the cells, or it would leave its place among the
    // walls: row 11, column 10 becomes row 10, column 23 - 11 = 12.
    EXPECT_EQ(runner::turn_ball({11, 10}, Turn::clockwise), (Ball{10, 12}));
    // The orientation counts quarter turns modulo 4 and falls by one for a clockwise turn, so 0
    // wraps to 3.
    EXPECT_EQ(runner::turn_orientation(0, Turn::clockwise), 3);
    EXPECT_EQ(runner::turn_orientation(0, Turn::counter_clockwise), 1);

    const LoadedMaze m = load(4, false);
    for (const Turn t : {Turn::clockwise, Turn::counter_clockwise}) {
        Grid four = m.grid;
        Ball b{5, 7};
        int o = 0;
        // Four equal turns have to restore everything. Clockwise, the ball goes (5, 7), (7, 18),
        // (18, 16), (16, 5), (5, 7), and the orientation goes 0, 3, 2, 1, 0.
        for (int i = 0; i < 4; ++i) {
            four = runner::turn_grid(four, t);
            b = runner::turn_ball(b, t);
            o = runner::turn_orientation(o, t);
        }
        EXPECT_EQ(four, m.grid);
        EXPECT_EQ(b, (Ball{5, 7}));
        EXPECT_EQ(o, 0);
    }
    // The loop above would also pass if both directions turned the same way; undoing one turn with
    // the other shows that they are opposites.
    const Grid there_and_back =
        runner::turn_grid(runner::turn_grid(m.grid, Turn::clockwise), Turn::counter_clockwise);
    EXPECT_EQ(there_and_back, m.grid);
}

TEST(MazeSolver, FallEndsOnAWallOrBelowTheMaze) {
    Grid g{};
    g[6][4] = 1;
    // Row 0 is the place above the top row and row 23 the place below the bottom one, so a ball
    // can start or end outside the 22 rows of the maze.
    struct Case {
        Ball from;
        int orientation;
        int goal_side;
        FallEnd end;
        Ball at;
    };
    // Leaving the maze counts as clear when the orientation is 0 and the column is 12 - goal_side.
    // The cases change one of these conditions at a time, so that a fall ignoring either would
    // fail here.
    const Case cases[] = {
        {{0, 4}, 0, 0, FallEnd::rests, {5, 4}},     // stops above the wall
        {{5, 4}, 0, 0, FallEnd::rests, {5, 4}},     // already resting: no movement
        {{0, 12}, 0, 0, FallEnd::clear, {23, 12}},  // the exit of goal side 0
        {{0, 11}, 0, 1, FallEnd::clear, {23, 11}},  // the exit of goal side 1
        {{0, 12}, 1, 0, FallEnd::miss, {23, 12}},   // the exit column with the maze turned
        {{0, 11}, 0, 0, FallEnd::miss, {23, 11}},   // any other column
    };
    for (const Case& c : cases) {
        const runner::FallResult r = runner::fall(g, c.from, c.orientation, c.goal_side);
        EXPECT_EQ(r.end, c.end) << c.from.row << "," << c.from.col;
        EXPECT_EQ(r.ball, c.at) << c.from.row << "," << c.from.col;
    }
}

// Replays turns on a position; the result of the last fall.
FallEnd replay(runner::MazePosition p, const std::vector<Turn>& turns) {
    // Starting from rests lets the first turn pass the check in the loop, and makes an empty list
    // of turns return rests.
    FallEnd end = FallEnd::rests;
    for (const Turn t : turns) {
        // A turn may follow a resting ball but not one that has left the maze; a solution that
        // goes on after clear or miss is reported here.
        EXPECT_EQ(end, FallEnd::rests);
        // The grid, the orientation and the ball must all be turned before the fall, because the
        // fall runs down the columns of the turned grid. The position is a copy, so the caller can
        // replay it from the same start.
        p.grid = runner::turn_grid(p.grid, t);
        p.orientation = runner::turn_orientation(p.orientation, t);
        const runner::FallResult r =
            runner::fall(p.grid, runner::turn_ball(p.ball, t), p.orientation, p.goal_side);
        end = r.end;
        p.ball = r.ball;
    }
    return end;
}

TEST(MazeSolver, EveryMazePlainAndMirroredHasAWinningWayFromItsStart) {
    for (int k = 1; k <= 10; ++k) {
        for (const bool mirrored : {false, true}) {
            const LoadedMaze m = load(k, mirrored);
            // The two start columns mirror each other as the walls do: 10 + 13 = 23.
            const Ball start{0, m.goal_side == 0 ? 10 : 13};
            // The solver is given a ball at rest, so the drop from above the maze is played first.
            // It is no turn and does not count in the way found.
            const runner::FallResult first = runner::fall(m.grid, start, 0, m.goal_side);
            ASSERT_EQ(first.end, FallEnd::rests) << "maze " << k;
            // The orientation is 0 because no turn has been made yet; the exit test in the fall
            // depends on it being right.
            const runner::MazePosition p{m.grid, 0, first.ball, m.goal_side};
            const auto win = runner::shortest_win(p);
            ASSERT_TRUE(win.has_value()) << "maze " << k << (mirrored ? " mirrored" : "");
            EXPECT_FALSE(win->empty());
            EXPECT_EQ(replay(p, *win), FallEnd::clear) << "maze " << k;
            // A shorter way would have been found first: dropping the last turn never wins.
            std::vector<Turn> shorter(win->begin(), win->end() - 1);
            // If the win takes a single turn, the shortened list is empty and the replay gives
            // rests, which also passes.
            EXPECT_NE(replay(p, shorter), FallEnd::clear);
        }
    }
}

TEST(MazeSolver, NoWinWhenEveryTurnLoses) {
    // A ball in an empty maze falls out of the bottom whatever the turn.
    Grid g{};
    // This wall under the ball is what lets it rest at (5, 5). A clockwise turn moves the wall to
    // (5, 17) and the ball to (5, 18); the other turn moves them to (18, 6) and (18, 5). Either
    // way the ball's new column is free and is no exit, so both first turns miss and the search
    // has nowhere to go on from.
    g[6][5] = 1;
    const runner::MazePosition p{g, 0, {5, 5}, 0};
    EXPECT_FALSE(runner::shortest_win(p).has_value());
}

TEST(Script, ReadsEveryEvent) {
    const runner::ScriptParse s = runner::parse_script(
        "# a comment\n"
        "\n"
        "1.5 key Ctrl+C   # trailing comment\n"
        "0.25 key #\n"
        "2 close\n3 minimize\n4 restore\n5 expose\n"
        "6 resize 320 200\n7 dblclick 10 20\n"
        "8 snapshot title\n9 copy-text t.1\n10 copy-picture p_2\n"
        "1.5 key Shift+F1\n"
        "11 wheel down\n12 wheel Shift+up\n13 wheel left\n");
    // The checks below index the events, so a failed parse has to end the test here.
    ASSERT_TRUE(s.ok()) << s.error;
    ASSERT_EQ(s.events.size(), 15u);
    // In the order of the file, whatever the times: each event comes after the one above it.
    EXPECT_EQ(s.events[0].text, "Ctrl+C");
    EXPECT_EQ(s.events[0].at_us, 1'500'000u);
    // This time is earlier than the one before it, yet the event stays second: the parser does not
    // sort.
    EXPECT_EQ(s.events[1].at_us, 250'000u);
    // A lone # after key is the key's name, whereas the # followed by words two lines earlier in
    // the script begins a comment.
    EXPECT_EQ(s.events[1].text, "#");
    EXPECT_EQ(s.events[2].action, runner::ScriptAction::close);
    EXPECT_EQ(s.events[6].action, runner::ScriptAction::resize);
    EXPECT_EQ(s.events[6].x, 320);
    EXPECT_EQ(s.events[6].y, 200);
    EXPECT_EQ(s.events[7].action, runner::ScriptAction::dblclick);
    EXPECT_EQ(s.events[8].text, "title");
    EXPECT_EQ(s.events[10].action, runner::ScriptAction::copy_picture);
    EXPECT_EQ(s.events[10].at_us, 10'000'000u);
    EXPECT_EQ(s.events[11].text, "Shift+F1");
    // The wheel: the way as written, a notch's delta and whether it is a tilt.
    EXPECT_EQ(s.events[12].action, runner::ScriptAction::wheel);
    // x holds the signed delta, -120 for down and 120 for up, and y is 1 for a sideways turn.
    // Shift stays in the text and leaves both numbers as they are.
    EXPECT_EQ(s.events[12].x, -120);
    EXPECT_EQ(s.events[12].y, 0);
    EXPECT_EQ(s.events[13].text, "Shift+up");
    EXPECT_EQ(s.events[13].x, 120);
    EXPECT_EQ(s.events[13].y, 0);
    EXPECT_EQ(s.events[14].x, 120);
    EXPECT_EQ(s.events[14].y, 1);
    // A time written without a plus sign is absolute.
    for (const runner::ScriptEvent& e : s.events) EXPECT_FALSE(e.relative) << "line " << e.line;
}

// Every event has the name a script writes for it, and that name reads back as the event: the
// script fuzzer writes parsed scripts out by these names.
TEST(Script, EveryEventsNameReadsBackAsTheEvent) {
    using A = runner::ScriptAction;
    // The loop relies on the actions being numbered without gaps from key to wheel; an action
    // declared outside that range would not be tested.
    for (int i = static_cast<int>(A::key); i <= static_cast<int>(A::wheel); ++i) {
        const auto action = static_cast<A>(i);
        const std::string name(runner::script_event_name(action));
        SCOPED_TRACE(name);
        ASSERT_FALSE(name.empty()) << i;
        std::string line = name;
        // The word a serves for all four actions, being both a key and an acceptable snapshot
        // name.
        if (action == A::key || action == A::snapshot || action == A::copy_text || action == A::copy_picture)
            line += " a";
        if (action == A::resize || action == A::dblclick) line += " 10 20";
        if (action == A::wheel) line += " down";
        // The line has no time, which the parser accepts, so the name is its first word.
        const runner::ScriptParse s = runner::parse_script(line + "\n");
        ASSERT_TRUE(s.ok()) << s.error;
        ASSERT_EQ(s.events.size(), 1u);
        EXPECT_EQ(s.events[0].action, action);
    }
}

// A script's times and --max-seconds read seconds by one rule.
TEST(Script, TimesAndMaxSecondsReadSecondsAlike) {
    // The limits are one billion seconds and six decimals: 1.000001 gives 1000001 microseconds,
    // while a seventh decimal is refused rather than rounded. A digit may be missing before the
    // point but not after it.
    const struct {
        const char* text;
        std::int64_t us;  // -1: not seconds
    } cases[] = {
        {"12", 12'000'000},
        {"0.5", 500'000},
        {".5", 500'000},
        {"3.", -1},

        {".", -1},
        {"1.1234567", -1},
        {"1.000001", 1'000'001},
        {"1000000000", 1'000'000'000'000'000},
        {"1000000001", -1},
        {"-1", -1},
        {"1e3", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const runner::OptionsParse o = runner::parse_options({"--max-seconds", c.text});
        // close takes no argument, so the time is the one part of this line that can be wrong.
        const runner::ScriptParse s = runner::parse_script(std::string(c.text) + " close\n");
        // Both readers must refuse the text; a value accepted by one of them alone fails the test.
        if (c.us < 0) {
            EXPECT_EQ(o.outcome, runner::OptionsOutcome::error);
            EXPECT_FALSE(s.ok());
        } else {
            ASSERT_EQ(o.outcome, runner::OptionsOutcome::run) << o.error;
            EXPECT_EQ(o.options.max_us, static_cast<std::uint64_t>(c.us));
            ASSERT_TRUE(s.ok()) << s.error;
            EXPECT_EQ(s.events[0].at_us, static_cast<std::uint64_t>(c.us));
        }
    }
}

TEST(Script, TimesAreAbsoluteRelativeOrLeftOut) {
    const runner::ScriptParse s = runner::parse_script(
        "idle\n"
        "+0.5 key 4   # a comment\n"
        "key #\n"
        "+2 idle # waits again\n"
        "snapshot key # the name 'key'\n"
        "12.5 close\n"
        "+0 copy-text t\n");
    ASSERT_TRUE(s.ok()) << s.error;
    using A = runner::ScriptAction;
    // A missing time reads like +0: relative, with no delay. A plus sign makes the time relative,
    // and a bare number makes it absolute.
    const struct {
        A action;
        bool relative;
        std::uint64_t at_us;
        const char* text;
    } want[] = {
        {A::idle, true, 0, ""},         {A::key, true, 500'000, "4"},  {A::key, true, 0, "#"},
        {A::idle, true, 2'000'000, ""}, {A::snapshot, true, 0, "key"}, {A::close, false, 12'500'000, ""},
        {A::copy_text, true, 0, "t"},
    };
    ASSERT_EQ(s.events.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(s.events[i].action, want[i].action) << i;
        EXPECT_EQ(s.events[i].relative, want[i].relative) << i;
        EXPECT_EQ(s.events[i].at_us, want[i].at_us) << i;
        EXPECT_EQ(s.events[i].text, want[i].text) << i;
        // The script has no blank or comment-only lines, so event i stands on line i + 1.
        EXPECT_EQ(s.events[i].line, static_cast<int>(i) + 1);
    }
}

TEST(Script, RejectsBadLinesWithTheirNumber) {
    // The expected text may be part of the message. Where several things are wrong the first is
    // reported: "1." lacks an event too, but its time is refused before that matters. Its line
    // number is 2 because empty lines are counted.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"x key 6\n", "line 1: 'x' is not a time in seconds or an event"},
        {"+ close\n", "'+' is not a time"},
        {"+-1 close\n", "'+-1' is not a time"},
        {"++1 close\n", "is not a time"},
        {"+1\n", "an event is missing"},
        {"idle now\n", "'idle' takes 0 argument"},
        {"+1 key\n", "'key' takes 1 argument"},
        {"\n1.\n", "line 2: '1.' is not a time"},
        {"1.1234567 close\n", "is not a time"},
        {"-1 close\n", "is not a time"},
        {"1\n", "line 1: an event is missing"},
        {"1 jump\n", "unknown event 'jump'"},
        {"1 key NoSuchKey\n", "unknown key 'NoSuchKey'"},
        {"1 key\n", "'key' takes 1 argument"},
        {"1 close now\n", "'close' takes 0 argument"},
        {"1 resize 10\n", "'resize' takes 2 argument"},
        {"1 resize 0 10\n", "width and a height"},
        {"1 dblclick -1 3\n", "two coordinates"},
        {"1 wheel\n", "'wheel' takes 1 argument"},
        {"1 wheel sideways\n", "wheel turns up, down"},
        {"1 wheel Ctrl+up\n", "not 'Ctrl+up'"},
        {"1 snapshot ../escape\n", "not a snapshot name"},
        {"1 snapshot a/b\n", "not a snapshot name"},
        {"1 copy-text .hidden\n", "not a snapshot name"},
    };
    for (const auto& c : cases) {
        const runner::ScriptParse s = runner::parse_script(c.text);
        EXPECT_FALSE(s.ok()) << c.text;
        EXPECT_NE(s.error.find(c.error), std::string::npos) << c.text << " gave: " << s.error;
    }
}

// Function keys are F1..F12: a longer number is no key, however it would wrap round.
TEST(Script, RefusesFunctionKeysPastTheTable) {
    // Read into 32 bits, 4294967297 would wrap to 1 and 4294967308 to 12, both valid keys. F01 is
    // refused although its value is in range, so the spelling counts as well as the number.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"1 key F4294967297\n", "line 1: unknown key 'F4294967297'"},  // 2^32 + 1
        {"1 key F4294967308\n", "line 1: unknown key 'F4294967308'"},  // 2^32 + 12
        {"1 key Shift+F99999999999\n", "line 1: unknown key 'Shift+F99999999999'"},
        {"1 key F100\n", "line 1: unknown key 'F100'"},
        {"1 key F13\n", "line 1: unknown key 'F13'"},
        {"1 key F01\n", "line 1: unknown key 'F01'"},
        {"1 key F0\n", "line 1: unknown key 'F0'"},
        {"1 key F1x\n", "line 1: unknown key 'F1x'"},
    };
    for (const auto& c : cases) {
        const runner::ScriptParse s = runner::parse_script(c.text);
        EXPECT_EQ(s.error, c.error) << c.text;
    }
    // These guard against refusing too much: both ends of the range, a lower-case f and a modifier
    // must still be accepted.
    for (const char* fine : {"1 key F1\n", "1 key f12\n", "1 key Ctrl+F10\n"})
        EXPECT_TRUE(runner::parse_script(fine).ok()) << fine;
}

// A message repeats the script's words whole, past any NUL, with every byte that could act on
// a terminal written as \xNN; valid UTF-8 text stays as it is.
TEST(Script, ErrorsShowTheScriptsBytesPrintably) {
    using namespace std::string_literals;
    // The text is a std::string built with the s suffix because a plain C string would end at the
    // NUL in the first case, and the b after it would not reach the parser.
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"1 key a\0b\n"s, "line 1: unknown key 'a\\x00b'"},
        {"1 jump\x1b[2J\x07\n"s, "line 1: unknown event 'jump\\x1B[2J\\x07'"},
        {"\xff\xfe close\n"s, "line 1: '\\xFF\\xFE' is not a time in seconds or an event"},
        {"1 key \x7f\n"s, "line 1: unknown key '\\x7F'"},
        {"1 key \xc2\x9b\n"s, "line 1: unknown key '\\xC2\\x9B'"},                    // C1 control U+009B
        {"1 key \xe0\x80\xaf\n"s, "line 1: unknown key '\\xE0\\x80\\xAF'"},           // overlong '/'
        {"1 key \xed\xa0\x80\n"s, "line 1: unknown key '\\xED\\xA0\\x80'"},           // a surrogate
        {"1 key \xf4\x90\x80\x80\n"s, "line 1: unknown key '\\xF4\\x90\\x80\\x80'"},  // past U+10FFFF
        {"1 key \xe3\x81\n"s, "line 1: unknown key '\\xE3\\x81'"},                    // cut short
        {"1 key a\\x41\n"s, "line 1: unknown key 'a\\\\x41'"},                        // a backslash is \\ .
        {"1 snapshot caf\xc3\xa9\xe3\x81\x82\n"s,
         "line 1: 'caf\xc3\xa9\xe3\x81\x82' is not a snapshot name (letters, digits, '.', '_', '-'; not "
         "starting with '.')"},
    };
    for (const auto& c : cases) {
        const runner::ScriptParse s = runner::parse_script(c.text);
        // The whole message is compared, so a raw byte left anywhere in it fails the test.
        // Backslashes are doubled so that a script's own \x41 cannot be taken for an escaped byte.
        EXPECT_EQ(s.error, c.error);
    }
}

TEST(RunnerOptions, ReadsValuesAndFlags) {
    // A value may follow its option as the next argument or after an equals sign; both forms are
    // mixed here.
    const runner::OptionsParse p = runner::parse_options(
        {"--start-time", "23:59:58", "--quantum-us=250", "--script", "s.txt", "--autoplay", "--snapshot-dir",
         "out", "--snapshot-rounds", "--round-log", "--max-seconds", "1.5"});
    ASSERT_EQ(p.outcome, runner::OptionsOutcome::run) << p.error;
    const runner::RunnerOptions& o = p.options;
    EXPECT_EQ(o.start_hour, 23);
    EXPECT_EQ(o.start_minute, 59);
    EXPECT_EQ(o.start_second, 58);
    EXPECT_EQ(o.quantum_us, 250u);
    EXPECT_EQ(o.script_path, "s.txt");
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.snapshot_dir, "out");
    // The flag tells a directory named by the user from the default one, which the path alone
    // could not show.
    EXPECT_TRUE(o.snapshot_dir_given);
    EXPECT_TRUE(o.snapshot_rounds);
    EXPECT_TRUE(o.round_log);
    EXPECT_EQ(o.max_us, 1'500'000u);

    // With no arguments the run starts at hour 12 in steps of 100 microseconds and is limited to
    // one day: 24 * 3600 seconds is 86400000000 microseconds.
    const runner::OptionsParse d = runner::parse_options({});
    EXPECT_EQ(d.outcome, runner::OptionsOutcome::run);
    EXPECT_EQ(d.options.start_hour, 12);
    EXPECT_EQ(d.options.quantum_us, 100u);
    EXPECT_EQ(d.options.max_us, 86'400'000'000u);
    EXPECT_FALSE(d.options.snapshot_dir_given);
    EXPECT_EQ(runner::parse_options({"--help"}).outcome, runner::OptionsOutcome::help);
    // --version decides the outcome even after an option that would otherwise lead to a run.
    EXPECT_EQ(runner::parse_options({"--autoplay", "--version"}).outcome, runner::OptionsOutcome::version);
    EXPECT_EQ(runner::version_line("1.2"), "ptpn98-headless 1.2\n");
}

TEST(RunnerOptions, RejectsBadOptions) {
    // Bad values fail in both directions: 0 is below the smallest quantum, 12x has text after its
    // number, hour 24 is past the last, and 1:00:00 lacks its second hour digit. An empty value
    // after the equals sign is refused for --script.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"game.bas"}, "unknown option 'game.bas'"},
        {{"--quantum-us"}, "needs a value"},
        {{"--quantum-us", "0"}, "--quantum-us wants"},
        {{"--quantum-us", "12x"}, "--quantum-us wants"},
        {{"--start-time", "24:00:00"}, "--start-time wants HH:MM:SS"},
        {{"--start-time", "1:00:00"}, "--start-time wants HH:MM:SS"},
        {{"--max-seconds", "-1"}, "--max-seconds wants"},
        {{"--max-seconds", "1.2345678"}, "--max-seconds wants"},
        {{"--autoplay=yes"}, "takes no value"},
        {{"--script="}, "--script wants a file name"},
        {{"--version=1"}, "takes no value"},
    };
    for (const auto& c : cases) {
        const runner::OptionsParse p = runner::parse_options(c.args);
        EXPECT_EQ(p.outcome, runner::OptionsOutcome::error) << c.args[0];
        EXPECT_NE(p.error.find(c.error), std::string::npos) << c.args[0] << " gave: " << p.error;
    }
}

// The values an error repeats are printable, as in the script's messages.
TEST(RunnerOptions, ErrorsShowTheArgumentsPrintably) {
    // An unknown option is repeated with its equals sign and value, while a bad value is repeated
    // without its option's name. The last case is valid UTF-8 and must come back unescaped.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--bogus\x1b]0;title\x07"}, "unknown option '--bogus\\x1B]0;title\\x07'"},
        {{"--autoplay\r=1"}, "unknown option '--autoplay\\x0D=1'"},
        {{"--quantum-us", "1\n2"}, "--quantum-us wants a whole number from 1 to 1000000000, not '1\\x0A2'"},
        {{"--start-time=\xff"}, "--start-time wants HH:MM:SS, not '\\xFF'"},
        {{"--max-seconds", "\xce\xbb"}, "--max-seconds wants seconds (up to six decimals), not '\xce\xbb'"},
    };
    for (const auto& c : cases) {
        const runner::OptionsParse p = runner::parse_options(c.args);
        EXPECT_EQ(p.outcome, runner::OptionsOutcome::error) << c.args[0];
        EXPECT_EQ(p.error, c.error);
    }
}

}  // namespace
