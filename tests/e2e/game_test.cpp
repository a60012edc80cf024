// The game end to end: ptpn98-headless runs as its own process with scripts, the autoplayer
// and snapshots, and what it leaves is checked against golden pictures and against texts and
// pixels computed from the game's rules.
//
// Times in the scripts are virtual seconds of the default run (start 12:00:00, 100 us per
// statement), which is the same on every machine. To refresh the golden pictures after a
// deliberate change of the game's looks, run with E2E_UPDATE_GOLDEN=1 and look at them.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/game_data.h"
#include "platform/draw/png.h"
#include "support/image_compare.h"
#include "support/shell_files.h"
#include "tools/maze_solver.h"

namespace {

namespace fs = std::filesystem;

// A run of the headless runner; dir is its snapshot folder.
using RunnerRun = test_support::ProgramRun;

using test_support::read_file;
using test_support::shell_quoted;

// A fresh folder under the test output folder.
std::string fresh_dir(const std::string& name) {
    const std::string dir = test_support::output_dir() + "/e2e/" + name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

enum class Snapshots { none, written };

// Runs the runner with `args` in a fresh folder `name`; with Snapshots::written the snapshots go
// there (--snapshot-dir). A script, when given, is written there too.
// `prepare`, when given, sees the fresh folder before the run starts.
RunnerRun run_headless(const std::string& name, std::vector<std::string> args, const std::string& script = "",
                       Snapshots snapshots = Snapshots::written,
                       const std::function<void(const std::string&)>& prepare = {}) {
    const std::string dir = fresh_dir(name);
    if (prepare) prepare(dir);
    if (snapshots == Snapshots::written) args.insert(args.end(), {"--snapshot-dir", dir});
    if (!script.empty()) {
        std::ofstream(dir + "/script.txt") << script;
        args.insert(args.end(), {"--script", dir + "/script.txt"});
    }
    return test_support::run_program_in(dir, shell_quoted(PTPN98_HEADLESS), args);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The last line: "exit CODE statements N virtual-seconds S".
struct LastLine {
    bool found = false;
    int code = -1;
    double seconds = 0;
};
LastLine last_line(const std::string& out) {
    LastLine l;
    const std::vector<std::string> lines = lines_of(out);
    static const std::regex form(R"(exit (\d+) statements (\d+) virtual-seconds (\d+\.\d+))");
    std::smatch m;
    if (lines.empty() || !std::regex_match(lines.back(), m, form)) return l;
    l.found = true;
    l.code = std::stoi(m[1]);
    l.seconds = std::stod(m[3]);
    return l;
}

// The decoded code points of a UTF-8 line, each with the text columns it takes.
struct Cell {
    std::string utf8;
    int col = 0;
    int width = 1;
};
std::vector<Cell> cells_of(const std::string& line) {
    std::vector<Cell> cells;
    int col = 0;
    for (std::size_t i = 0; i < line.size();) {
        const unsigned char b = static_cast<unsigned char>(line[i]);
        const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (std::size_t k = 1; k < n && i + k < line.size(); ++k) cp = (cp << 6) | (line[i + k] & 0x3F);
        const int width = (cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F)) ? 1 : 2;
        cells.push_back({line.substr(i, n), col, width});
        col += width;
        i += n;
    }
    return cells;
}

// A text screen built from the rules: 24 rows of 80 columns, texts placed at LOCATE positions.
class ExpectedText {
public:
    ExpectedText() : m_rows(24, std::vector<std::string>(80, " ")) {}
    void put(int col, int row, const std::string& utf8) {
        for (const Cell& c : cells_of(utf8)) {
            const int at = col + c.col;
            m_rows[row][at] = c.utf8;
            if (c.width == 2 && at + 1 < 80) m_rows[row][at + 1] = "";
        }
    }
    std::string text() const {
        std::string out;
        for (const auto& row : m_rows) {
            std::string line;
            for (const std::string& s : row) line += s;
            while (!line.empty() && line.back() == ' ') line.pop_back();
            out += line + "\n";
        }
        return out;
    }

private:
    std::vector<std::vector<std::string>> m_rows;
};

// The status panel of a round: ROUND and LIFE lines.
void put_panel(ExpectedText& t, int round, int lives) {
    char line[40];
    std::snprintf(line, sizeof line, "ＲＯＵＮＤ  %2d", round);
    t.put(55, 4, line);
    std::snprintf(line, sizeof line, "ＬＩＦＥ    %2d", lives);
    t.put(55, 7, line);
}

// The move prompt with its whole time allowance: TIME 10, the two prompt lines and the ten
// balls of the time line.
void put_move_prompt(ExpectedText& t) {
    t.put(55, 11, "ＴＩＭＥ");
    t.put(67, 11, "10");
    t.put(54, 15, "右回転 or 左回転");
    t.put(55, 17, "Hit 4 or 6 Key");
    for (int j = 1; j <= 10; ++j) t.put(76, 2 * j + 2, "●");
}

// Maze k as loaded unmirrored, and where its ball first comes to rest.
struct Maze {
    runner::Grid grid{};
    int goal_side = 0;
    runner::Ball rest;
};
Maze load_maze(int k) {
    std::vector<int> n;
    for (int line = 0; line < 3; ++line) {
        const std::string_view text = test_fixtures::k_game_data[3 * (k - 1) + line].text;
        for (std::size_t at = 0; at < text.size();) {
            int v = 0;
            const auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), v);
            n.push_back(v);
            at = static_cast<std::size_t>(end - text.data());
            while (at < text.size() && (text[at] == ',' || text[at] == ' ')) ++at;
        }
    }
    Maze m;
    m.goal_side = n[44];
    for (int r = 0; r < 22; ++r)
        for (int h = 0; h < 2; ++h)
            for (int b = 0; b <= 10; ++b)
                m.grid[r + 1][11 * h + b + 1] = static_cast<std::uint8_t>((n[2 * r + h] >> b) & 1);
    m.rest = runner::fall(m.grid, {0, m.goal_side == 0 ? 10 : 13}, 0, m.goal_side).ball;
    return m;
}

platform::Surface read_picture(const std::string& path) {
    platform::Surface s;
    EXPECT_TRUE(platform::read_png(path, s)) << path;
    return s;
}

// Compares a snapshot picture with its golden picture (written there first with
// E2E_UPDATE_GOLDEN=1).
void expect_golden(const std::string& actual_path, const std::string& golden_name) {
    const std::string golden = std::string(E2E_GOLDEN_DIR) + "/" + golden_name;
    const char* update = std::getenv("E2E_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1")
        fs::copy_file(actual_path, golden, fs::copy_options::overwrite_existing);
    ASSERT_TRUE(fs::exists(golden)) << "no golden picture " << golden;
    const platform::Surface actual = read_picture(actual_path);
    EXPECT_EQ(actual.width(), 640);
    EXPECT_EQ(actual.height(), 432);
    EXPECT_TRUE(test_support::same_pixels(actual, read_picture(golden), golden_name));
}

// The same for a text snapshot.
void expect_golden_text(const std::string& actual_path, const std::string& golden_name) {
    const std::string golden = std::string(E2E_GOLDEN_DIR) + "/" + golden_name;
    const char* update = std::getenv("E2E_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1")
        fs::copy_file(actual_path, golden, fs::copy_options::overwrite_existing);
    ASSERT_TRUE(fs::exists(golden)) << "no golden text " << golden;
    EXPECT_EQ(read_file(actual_path), read_file(golden));
}

constexpr platform::Rgb wall_blue = platform::rgb(0, 0, 255);
constexpr platform::Rgb ball_red = platform::rgb(255, 0, 0);

// Pixels of `colour` in the box of maze cell (row, col).
int pixels_in_cell(const platform::Surface& s, int row, int col, platform::Rgb colour) {
    int n = 0;
    for (int y = 18 * row; y < 18 * row + 18; ++y)
        for (int x = 16 * col + 8; x < 16 * col + 24; ++x) n += (s.pixel(x, y) & 0xFFFFFF) == colour ? 1 : 0;
    return n;
}

// The maze cells where the text grid holds a "●" (text column 2c + 1, row r), left of the panel.
std::vector<runner::Ball> text_balls(const std::string& text) {
    std::vector<runner::Ball> balls;
    const std::vector<std::string> rows = lines_of(text);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (const Cell& c : cells_of(rows[r]))
            if (c.utf8 == "●" && c.col < 48) balls.push_back({r, (c.col - 1) / 2});
    return balls;
}

// An absolute time before the event above it fired is kept as late as it must be, and said on
// standard error with its line; times in order say nothing.
TEST(Script, ATimeBeforeTheEventAboveFiresNowAndIsTold) {
    const RunnerRun late = run_headless("late-time", {}, "idle\n1 snapshot late\nclose\n");
    ASSERT_EQ(late.status, 0) << late.err;
    EXPECT_NE(late.err.find("script line 2: its time 1.000000 s is before the event above it"),
              std::string::npos)
        << late.err;
    EXPECT_TRUE(std::filesystem::exists(late.dir + "/late.png"));
    const RunnerRun in_order = run_headless("in-order", {}, "0.5 snapshot a\n1 snapshot b\nclose\n");
    ASSERT_EQ(in_order.status, 0) << in_order.err;
    EXPECT_EQ(in_order.err.find("script line"), std::string::npos) << in_order.err;
}

TEST(Game, TitleScreenShowsTheTitleInGraphicsOnly) {
    const RunnerRun ok = run_headless("title", {"--max-seconds", "0.6"}, "0.5 snapshot title\n");
    ASSERT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(read_file(ok.dir + "/title.txt"), std::string(24, '\n'));
    expect_golden(ok.dir + "/title.png", "title.png");
}

TEST(Game, RoundInProgressAtItsFirstMovePrompt) {
    const RunnerRun r = run_headless("round", {"--autoplay", "--snapshot-rounds", "--max-seconds", "82"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Maze m = load_maze(1);
    ExpectedText t;
    put_panel(t, 1, 10);
    put_move_prompt(t);
    t.put(2 * m.rest.col + 1, m.rest.row, "●");
    t.put(28 - 2 * m.goal_side, 23, "GOAL");
    EXPECT_EQ(read_file(r.dir + "/round-01.txt"), t.text());

    // The graphics layer holds every cell of maze 1 as loaded: walls blue, open cells black.
    const platform::Surface bitmap = read_picture(r.dir + "/round-01-bitmap.png");
    for (int row = 1; row <= 22; ++row)
        for (int col = 1; col <= 22; ++col) {
            const platform::Rgb want = m.grid[row][col] == 1 ? wall_blue : platform::rgb(0, 0, 0);
            ASSERT_EQ(pixels_in_cell(bitmap, row, col, want), 16 * 18) << "cell " << row << "," << col;
        }
    expect_golden(r.dir + "/round-01.png", "round-01.png");

    // Same inputs, same run.
    const RunnerRun again =
        run_headless("round-again", {"--autoplay", "--snapshot-rounds", "--max-seconds", "82"});
    EXPECT_EQ(again.out, r.out);
    EXPECT_TRUE(test_support::same_pixels(read_picture(again.dir + "/round-01.png"),
                                          read_picture(r.dir + "/round-01.png"), "round-again"));
}

TEST(Game, MissByTimeOutKeepsTheTimeLineAndWipesTheMaze) {
    const RunnerRun r = run_headless("miss", {"--max-seconds", "96"}, "95 snapshot miss\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ExpectedText t;
    put_panel(t, 1, 10);  // the LIFE line changes only after the wipe
    t.put(55, 11, "ＴＩＭＥ");
    t.put(67, 11, " 0");
    t.put(54, 15, "右回転 or 左回転");
    t.put(28, 23, "GOAL");
    EXPECT_EQ(read_file(r.dir + "/miss.txt"), t.text());
    expect_golden(r.dir + "/miss.png", "miss.png");
}

TEST(Game, ClearShowsClearWhileTheMazeIsErased) {
    const RunnerRun r =
        run_headless("clear", {"--autoplay", "--max-seconds", "367"}, "366.5 snapshot clear\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = read_file(r.dir + "/clear.txt");
    const std::vector<std::string> rows = lines_of(text);
    ASSERT_EQ(rows.size(), 24u);
    // The panel keeps the old values; the TIME line, the prompt and the ball below the exit are
    // blanked. The balls left in the text layer by the turns stay until the next CLS.
    EXPECT_TRUE(rows[4].ends_with(std::string(12, ' ') + "ＲＯＵＮＤ   1")) << rows[4];
    EXPECT_TRUE(rows[7].ends_with(std::string(12, ' ') + "ＬＩＦＥ    10")) << rows[7];
    EXPECT_EQ(rows[11].find("ＴＩＭＥ"), std::string::npos);
    EXPECT_EQ(rows[15].find("or"), std::string::npos);
    EXPECT_EQ(rows[17].find("Hit"), std::string::npos);
    EXPECT_EQ(rows[23].find("●"), std::string::npos);
    expect_golden_text(r.dir + "/clear.txt", "clear.txt");
    expect_golden(r.dir + "/clear.png", "clear.png");
}

TEST(Game, GameOverAfterTheLastLifeWaitsForTheReplayAnswer) {
    const RunnerRun r = run_headless("game-over", {"--max-seconds", "600"});
    ASSERT_EQ(r.status, 0) << r.err;
    ExpectedText t;
    for (int j = 1; j <= 7; ++j) t.put(29, 2 * j, "ＧＡＭＥ　ＯＶＥＲ");
    t.put(30, 20, "ＲＥＰＬＡＹ　？");
    t.put(31, 23, "Hit Y or N Key");
    EXPECT_EQ(read_file(r.dir + "/exit.txt"), t.text());
    expect_golden(r.dir + "/exit.png", "game-over.png");
}

TEST(Game, GhostBallsShowAfterAnExposeFollowingTurns) {
    const RunnerRun r = run_headless("ghosts", {"--autoplay", "--max-seconds", "121"},
                                     "119.9 snapshot before\n120 expose\n120.1 snapshot after\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<runner::Ball> balls = text_balls(read_file(r.dir + "/after.txt"));
    EXPECT_EQ(balls, text_balls(read_file(r.dir + "/before.txt")));
    ASSERT_GE(balls.size(), 2u) << "turns leave the old balls in the text layer";
    const platform::Surface before = read_picture(r.dir + "/before.png");
    const platform::Surface after = read_picture(r.dir + "/after.png");
    int shown_before = 0;
    for (const runner::Ball& b : balls) {
        EXPECT_GT(pixels_in_cell(after, b.row, b.col, ball_red), 20) << "ball at " << b.row << "," << b.col;
        shown_before += pixels_in_cell(before, b.row, b.col, ball_red) > 20 ? 1 : 0;
    }
    EXPECT_EQ(shown_before, 1) << "before the repaint only the ball itself shows";
}

TEST(Game, CloseDuringAWaitEndsAtTheNextPump) {
    // The last life is lost at about 515.0 s; WAIT 100 then runs from about 515.3 s to 516.3 s.
    const RunnerRun r = run_headless("close-wait", {}, "515.8 close\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const LastLine l = last_line(r.out);
    ASSERT_TRUE(l.found) << r.out;
    EXPECT_GT(l.seconds, 516.2) << "the WAIT is not cut short";
    EXPECT_LT(l.seconds, 516.4) << "the program ends at the first pump after it";
    // The statements before that pump have cleared the screen and begun the game-over screen.
    ExpectedText t;
    t.put(29, 2, "ＧＡＭＥ　ＯＶＥＲ");
    EXPECT_EQ(read_file(r.dir + "/exit.txt"), t.text());
}

TEST(Game, CtrlCShowsTheBreakReportWithModuleAndLine) {
    const RunnerRun r = run_headless("break", {"--max-seconds", "62"}, "60 key Ctrl+C\n61 snapshot break\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = read_file(r.dir + "/break.txt");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(Ptpn98\[(\d+)行\])"))) << text;
    const int line = std::stoi(m[1]);
    EXPECT_GE(line, 1);
    EXPECT_LE(line, 259);
}

TEST(Game, CopyCommandsSaveTheClipboard) {
    const RunnerRun r = run_headless("copy", {"--max-seconds", "61"},
                                     "60 snapshot screen\n60 copy-text c\n60 copy-picture c\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The clipboard's text, with the LF line ends of this platform.
    EXPECT_NE(read_file(r.dir + "/c.clip.txt").find("ＲＯＵＮＤ   1\n"), std::string::npos);
    EXPECT_TRUE(test_support::same_pixels(read_picture(r.dir + "/c.clip.png"),
                                          read_picture(r.dir + "/screen.png"), "copy-picture"));
}

TEST(Game, AutoplayWinsAllNinetyRounds) {
    const RunnerRun r = run_headless("autoplay", {"--autoplay", "--round-log"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 91u) << r.out;
    static const std::regex form(R"(round (\d+) maze (\d+) mirrored ([01]) lives (\d+))");
    for (int i = 0; i < 90; ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, form)) << lines[i];
        const int round = std::stoi(m[1]), maze = std::stoi(m[2]), mirrored = std::stoi(m[3]);
        EXPECT_EQ(round, i + 1);
        if (round <= 10) {
            EXPECT_EQ(maze, round);
            EXPECT_EQ(mirrored, 0);
        } else if (round <= 18) {
            EXPECT_EQ(maze, round - 8);
            EXPECT_EQ(mirrored, 1);
        } else {
            EXPECT_GE(maze, 3);
            EXPECT_LE(maze, 10);
        }
        EXPECT_GE(std::stoi(m[4]), 1);
    }
    const LastLine l = last_line(r.out);
    ASSERT_TRUE(l.found) << lines.back();
    EXPECT_EQ(l.code, 0);

    ExpectedText t;
    for (int j = 1; j <= 7; ++j) t.put(25, 2 * j + 2, "ＣＯＮＧＲＡＴＵＬＡＴＩＯＮ");
    t.put(33, 21, "Hit Any Key");
    EXPECT_EQ(read_file(r.dir + "/exit.txt"), t.text());
}

// The README's example script: reach the first move prompt, turn the maze counter-clockwise,
// snapshot the turned maze at the next prompt, close.
TEST(Game, ReadmeExampleScriptSnapshotsTheTurnedMaze) {
    const std::string script = read_file(E2E_EXAMPLE_SCRIPT);
    ASSERT_FALSE(script.empty()) << E2E_EXAMPLE_SCRIPT;
    const RunnerRun r = run_headless("readme-example", {}, script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const LastLine l = last_line(r.out);
    ASSERT_TRUE(l.found) << r.out;
    EXPECT_EQ(l.code, 0);
    EXPECT_EQ(lines_of(r.out).size(), 1u) << r.out;

    // The game's rules: maze 1 turned a quarter counter-clockwise, the ball turned with it and
    // fallen to rest (a clockwise turn would drop it out of the maze: a miss).
    const Maze m = load_maze(1);
    const runner::Turn turn = runner::Turn::counter_clockwise;
    const runner::Grid turned = runner::turn_grid(m.grid, turn);
    const int orientation = runner::turn_orientation(0, turn);
    const runner::FallResult fall =
        runner::fall(turned, runner::turn_ball(m.rest, turn), orientation, m.goal_side);
    ASSERT_EQ(fall.end, runner::FallEnd::rests);
    ASSERT_NE(turned, m.grid);

    const platform::Surface bitmap = read_picture(r.dir + "/after-turn-bitmap.png");
    for (int row = 1; row <= 22; ++row)
        for (int col = 1; col <= 22; ++col) {
            const platform::Rgb want = turned[row][col] == 1 ? wall_blue : platform::rgb(0, 0, 0);
            ASSERT_EQ(pixels_in_cell(bitmap, row, col, want), 16 * 18) << "cell " << row << "," << col;
        }
    // The goal marker has moved from below the maze to its right side.
    EXPECT_NE(bitmap.pixel(392, 207) & 0xFFFFFF, 0u);
    EXPECT_EQ(bitmap.pixel(198, 420) & 0xFFFFFF, 0u);

    // The next move prompt is up, with a full time allowance and no life lost; GOAL has gone
    // with the turn, and the ball printed before it stays in the text layer.
    ExpectedText t;
    put_panel(t, 1, 10);
    put_move_prompt(t);
    t.put(2 * m.rest.col + 1, m.rest.row, "●");
    t.put(2 * fall.ball.col + 1, fall.ball.row, "●");
    EXPECT_EQ(read_file(r.dir + "/after-turn.txt"), t.text());
    const platform::Surface picture = read_picture(r.dir + "/after-turn.png");
    EXPECT_GT(pixels_in_cell(picture, fall.ball.row, fall.ball.col, ball_red), 20);
    EXPECT_EQ(pixels_in_cell(picture, m.rest.row, m.rest.col, ball_red), 0);
}

// The README shows the example script as it is in its file.
TEST(Game, ReadmeQuotesTheExampleScript) {
    const std::string script = read_file(E2E_EXAMPLE_SCRIPT);
    ASSERT_FALSE(script.empty());
    EXPECT_NE(read_file(E2E_README).find("```\n" + script + "```\n"), std::string::npos)
        << "README.md should quote " << E2E_EXAMPLE_SCRIPT << " in a code block:\n"
        << script;
}

// The TIME value of a move prompt's text.
int time_shown(const std::string& text) {
    const std::vector<std::string> rows = lines_of(text);
    if (rows.size() < 12 || rows[11].find("ＴＩＭＥ") == std::string::npos) return -1;
    return std::stoi(rows[11].substr(rows[11].size() - 2));
}

TEST(Runner, IdleWaitsForTheMovePromptAndLaterEventsFollowIt) {
    // An absolute time already past when its turn comes fires at once; +S counts from the
    // moment the event above fired.
    const RunnerRun r =
        run_headless("idle", {}, "idle\nsnapshot prompt\n2 snapshot past\n+4.5 snapshot later\nclose\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string prompt = read_file(r.dir + "/prompt.txt");
    EXPECT_NE(prompt.find("Hit 4 or 6 Key"), std::string::npos) << prompt;
    EXPECT_EQ(time_shown(prompt), 10);
    EXPECT_EQ(read_file(r.dir + "/past.txt"), prompt);
    const std::string later = read_file(r.dir + "/later.txt");
    EXPECT_NE(later.find("Hit 4 or 6 Key"), std::string::npos) << later;
    EXPECT_GT(time_shown(later), 0);
    EXPECT_LT(time_shown(later), 10) << later;

    // Before the first move prompt (the title, the calibration, the maze's reveal) the program
    // never polls for a key: an idle there never comes, and nothing after it happens.
    const RunnerRun reveal = run_headless("idle-never", {"--max-seconds", "5"}, "idle\nsnapshot never\n");
    ASSERT_EQ(reveal.status, 0) << reveal.err;
    EXPECT_FALSE(fs::exists(reveal.dir + "/never.txt"));
    EXPECT_EQ(read_file(reveal.dir + "/exit.txt").find("Hit"), std::string::npos);
}

TEST(Runner, BadOptionsAndScriptsExitWithTwo) {
    const std::string dir = fresh_dir("usage");
    std::ofstream(dir + "/bad.txt") << "# fine\n1 key 6\n2 teleport\n";
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--quantum-us", "0"}, "--quantum-us wants"},
        {{"--start-time", "12:60:00"}, "--start-time wants"},
        {{"--max-seconds"}, "needs a value"},
        {{"--snapshot-dir", ""}, "--snapshot-dir wants a folder"},
        {{"--script", dir + "/missing.txt"}, "cannot read the script"},
        {{"--script", dir + "/bad.txt"}, "line 3: unknown event 'teleport'"},
    };
    for (const auto& c : cases) {
        const RunnerRun r = run_headless("usage-case", c.args, "", Snapshots::none);
        EXPECT_EQ(r.status, 2) << c.args[0];
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << "no run, no last line";
    }
    const RunnerRun help = run_headless("usage-help", {"--help"}, "", Snapshots::none);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--snapshot-rounds"), std::string::npos);
}

TEST(Runner, LastLineAndExitStatusOfATimedOutRun) {
    const RunnerRun r =
        run_headless("timed-out", {"--max-seconds", "1.5", "--quantum-us", "50"}, "", Snapshots::none);
    EXPECT_EQ(r.status, 0);
    const LastLine l = last_line(r.out);
    ASSERT_TRUE(l.found) << r.out;
    EXPECT_EQ(l.code, 0);
    EXPECT_GE(l.seconds, 1.5);
    EXPECT_LT(l.seconds, 1.51);
}

// Every PNG a run writes is the program's whole picture; the snapshot's three files are there.
void expect_snapshot_files(const std::string& dir, const std::string& name, const std::string& what) {
    for (const std::string& file : {name + ".png", name + "-bitmap.png"}) {
        const platform::Surface s = read_picture(dir + "/" + file);
        EXPECT_EQ(s.width(), 640) << what << ": " << file;
        EXPECT_EQ(s.height(), 432) << what << ": " << file;
    }
    EXPECT_EQ(lines_of(read_file(dir + "/" + name + ".txt")).size(), 24u) << what << ": " << name << ".txt";
}

TEST(Runner, EveryRoadToTheEndWritesTheExitSnapshot) {
    const struct {
        const char* name;
        const char* script;
        const char* max_seconds;
        std::vector<std::string> snapshots;  // besides exit
        std::vector<std::string> clip_pictures;
    } cases[] = {
        // Sizes without client pixels in one direction or both, the scroll bars taking the rest.
        {"resize-thin", "1 resize 9 19\n", "3", {}, {}},
        {"resize-bars", "1 resize 16 100\n", "3", {}, {}},
        {"resize-none", "1 resize 1 1\n", "3", {}, {}},
        {"resize-snapshot", "1 resize 100 16\n2 snapshot sn\n", "3", {"sn"}, {}},
        {"minimized-copy", "1 minimize\n2 copy-picture cp\n3 restore\n", "4", {}, {"cp"}},
        {"minimized-at-end", "1 minimize\n2 snapshot low\n", "3", {"low"}, {}},
        {"alt-f4", "3 key Alt+F4\n", "10", {}, {}},
        {"close", "3 close\n", "10", {}, {}},
        // The break report waits for a key: the limit ends that wait, not the key long after it.
        {"limit-in-report", "1 key Ctrl+C\n100 key x\n", "5", {}, {}},
    };
    for (const auto& c : cases) {
        const RunnerRun r =
            run_headless(std::string("end-") + c.name, {"--max-seconds", c.max_seconds}, c.script);
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_EQ(r.err, "") << c.name;
        const LastLine l = last_line(r.out);
        ASSERT_TRUE(l.found) << c.name << ": " << r.out;
        EXPECT_EQ(l.code, 0) << c.name;
        EXPECT_LT(l.seconds, std::stod(c.max_seconds) + 0.01) << c.name << ": the limit holds";
        expect_snapshot_files(r.dir, "exit", c.name);
        for (const std::string& name : c.snapshots) expect_snapshot_files(r.dir, name, c.name);
        for (const std::string& name : c.clip_pictures) {
            const platform::Surface s = read_picture(r.dir + "/" + name + ".clip.png");
            EXPECT_EQ(s.width(), 640) << c.name;
            EXPECT_EQ(s.height(), 432) << c.name;
        }
    }
}

TEST(Runner, SmallOrMinimisedWindowsGiveTheWholePicture) {
    // At the first move prompt the screen stands still until the time line's next tick, a
    // second later: the picture taken at full size is the one to get.
    const struct {
        const char* name;
        const char* script;
        const char* picture;
    } cases[] = {
        {"small-snapshot", "idle\nsnapshot full\nresize 100 16\n+0.01 snapshot got\n", "got.png"},
        {"thin-snapshot", "idle\nsnapshot full\nresize 1 40\n+0.01 snapshot got\n", "got.png"},
        {"small-copy", "idle\nsnapshot full\nresize 100 16\n+0.01 copy-picture got\n", "got.clip.png"},
        {"minimized-copy", "idle\nsnapshot full\nminimize\n+0.01 copy-picture got\n", "got.clip.png"},
    };
    for (const auto& c : cases) {
        const std::string script = std::string(c.script) + "+0.01 close\n";
        const RunnerRun r = run_headless(std::string("whole-") + c.name, {}, script);
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_EQ(r.err, "") << c.name;
        const platform::Surface full = read_picture(r.dir + "/full.png");
        EXPECT_NE(read_file(r.dir + "/full.txt").find("Hit 4 or 6 Key"), std::string::npos) << c.name;
        EXPECT_TRUE(test_support::same_pixels(read_picture(r.dir + "/" + c.picture), full,
                                              std::string("whole-") + c.name))
            << c.name;
        EXPECT_TRUE(test_support::same_pixels(read_picture(r.dir + "/exit.png"), full,
                                              std::string("whole-exit-") + c.name))
            << c.name;
    }
}

TEST(Runner, AltF4LeavesTheSameExitSnapshotAsTheCloseBox) {
    const RunnerRun close = run_headless("exit-close", {}, "idle\nclose\n");
    const RunnerRun alt_f4 = run_headless("exit-alt-f4", {}, "idle\nkey Alt+F4\n");
    ASSERT_EQ(close.status, 0) << close.err;
    ASSERT_EQ(alt_f4.status, 0) << alt_f4.err;
    EXPECT_EQ(alt_f4.err, "");
    const std::string text = read_file(close.dir + "/exit.txt");
    EXPECT_NE(text.find("Hit 4 or 6 Key"), std::string::npos) << text;
    EXPECT_EQ(read_file(alt_f4.dir + "/exit.txt"), text);
    EXPECT_TRUE(test_support::same_pixels(read_picture(alt_f4.dir + "/exit.png"),
                                          read_picture(close.dir + "/exit.png"), "exit-alt-f4"));
}

TEST(Runner, SnapshotFilesReplaceLinksInsteadOfFollowingThem) {
    const std::string victims = fresh_dir("link-victims");
    const std::vector<std::string> planted = {
        "exit.txt", "exit.png", "exit-bitmap.png", "c.clip.txt", "c.clip.png", "s.txt", "s.png"};
    const RunnerRun r =
        run_headless("links", {"--max-seconds", "2"}, "1 snapshot s\n1 copy-text c\n1 copy-picture c\n",
                     Snapshots::written, [&](const std::string& dir) {
                         for (const std::string& name : planted) {
                             std::ofstream(victims + "/" + name) << "keep me\n";
                             fs::create_symlink(victims + "/" + name, dir + "/" + name);
                         }
                     });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const std::string& name : planted) {
        EXPECT_EQ(read_file(victims + "/" + name), "keep me\n") << name << " was written through its link";
        EXPECT_FALSE(fs::is_symlink(r.dir + "/" + name)) << name;
        EXPECT_TRUE(fs::is_regular_file(r.dir + "/" + name)) << name;
    }
    EXPECT_EQ(lines_of(read_file(r.dir + "/exit.txt")).size(), 24u);
    // Nothing is left beside them: the temporary files were renamed.
    for (const auto& entry : fs::directory_iterator(r.dir)) {
        const std::string file = entry.path().filename().string();
        EXPECT_TRUE(file.ends_with(".txt") || file.ends_with(".png")) << file;
    }
}

}  // namespace
