// The player's pause, the holds and the screenshot with the game on ptpn98-headless: a pause, an
// open menu or dialog or a hidden window costs the game no time (its move's time-out, its
// calibration), a close while paused ends it with exit 0, and F12 saves what the window shows.
// Times are virtual seconds of the default run.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/draw/png.h"
#include "support/image_compare.h"
#include "support/shell_files.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::shell_quoted;

using RunnerRun = test_support::ProgramRun;

// Runs the runner with a script in a fresh folder NAME, snapshots (and screenshots) there; HOME
// is the folder's home/, where nothing is to land.
RunnerRun run_script(const std::string& name, const std::string& script, std::vector<std::string> args = {}) {
    const std::string dir = test_support::output_dir() + "/e2e-pause/" + name;
    fs::remove_all(dir);
    fs::create_directories(dir + "/home");
    std::ofstream(dir + "/script.txt") << script;
    args.insert(args.end(), {"--snapshot-dir", dir, "--script", dir + "/script.txt"});
    return test_support::run_program_in(
        dir, "HOME=" + shell_quoted(dir + "/home") + " XDG_CONFIG_HOME= " + shell_quoted(PTPN98_HEADLESS),
        args);
}

platform::Surface picture(const std::string& path) {
    platform::Surface s;
    platform::read_png(path, s);
    return s;
}

// The virtual seconds of the last line, "exit CODE statements N virtual-seconds S"; -1 without.
double virtual_seconds(const std::string& out) {
    static const std::regex form(R"(exit (\d+) statements (\d+) virtual-seconds (\d+\.\d+)\n?$)");
    std::smatch m;
    const std::size_t last = out.rfind("exit ");
    if (last == std::string::npos) return -1;
    const std::string line = out.substr(last);
    return std::regex_match(line, m, form) ? std::stod(m[3]) : -1;
}

// The seconds left on the move's time line (row 12 of the text grid), -1 when it is not shown.
int time_shown(const std::string& text) {
    std::vector<std::string> rows;
    std::istringstream in(text);
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    if (rows.size() < 12 || rows[11].find("ＴＩＭＥ") == std::string::npos) return -1;
    return std::stoi(rows[11].substr(rows[11].size() - 2));
}

// A minute's pause at the first move prompt, by the script event, the Pause key or Alt+P, or a
// minute with the window menu or the keys dialog open, or the window hidden, leaves the game
// exactly where a run without the hold is a second later; a minute away without a hold loses
// the move to its ten-second time-out.
TEST(PlayerPause, AMinutesPauseAtTheMovePromptCostsTheMoveNothing) {
    const RunnerRun plain = run_script("plain", "idle\nsnapshot prompt\n+1 snapshot after\nclose\n");
    ASSERT_EQ(plain.status, 0) << plain.err;
    const std::string after = read_file(plain.dir + "/after.txt");
    ASSERT_NE(after.find("Hit 4 or 6 Key"), std::string::npos) << after;
    const int left = time_shown(after);
    EXPECT_GT(left, 0);

    const struct {
        const char* name;
        const char* script;
    } paused[] = {
        {"event", "idle\nsnapshot prompt\npause\n+60 resume\n+1 snapshot after\nclose\n"},
        {"key", "idle\nsnapshot prompt\nkey Pause\n+60 key Pause\n+1 snapshot after\nclose\n"},
        {"alt-p", "idle\nsnapshot prompt\nkey Alt+P\n+60 key Alt+P\n+1 snapshot after\nclose\n"},
        {"menu", "idle\nsnapshot prompt\nmenu-open\n+60 menu-close\n+1 snapshot after\nclose\n"},
        {"keys-dialog", "idle\nsnapshot prompt\nkeys-open\n+60 keys-close\n+1 snapshot after\nclose\n"},
        {"hidden", "idle\nsnapshot prompt\nhide\n+60 show\n+1 snapshot after\nclose\n"},
        {"menu-then-pause",
         "idle\nsnapshot prompt\nmenu-open\n+20 pause\n+20 menu-close\n+20 resume\n+1 snapshot "
         "after\nclose\n"},
    };
    for (const auto& c : paused) {
        SCOPED_TRACE(c.name);
        const RunnerRun r = run_script(std::string("paused-") + c.name, c.script);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(read_file(r.dir + "/after.txt"), after);
        EXPECT_TRUE(test_support::same_pixels(picture(r.dir + "/after.png"),
                                              picture(plain.dir + "/after.png"),
                                              std::string("pause-after-") + c.name));
        // The minute passed on the runner's clock, not on the game's.
        EXPECT_GE(virtual_seconds(r.out) - virtual_seconds(plain.out), 59.99) << r.out << plain.out;
    }

    const RunnerRun away = run_script("away", "idle\nsnapshot prompt\n+61 snapshot after\nclose\n");
    ASSERT_EQ(away.status, 0) << away.err;
    EXPECT_NE(read_file(away.dir + "/after.txt"), after);
}

// The title screen calibrates the game's speed against TIME$ and waits with WAIT: a pause in
// the middle of it changes nothing the game shows at its first move prompt.
TEST(PlayerPause, APauseDuringTheTitleChangesNothing) {
    const RunnerRun plain = run_script("title-plain", "idle\nsnapshot prompt\nclose\n");
    const RunnerRun paused =
        run_script("title-paused", "0.5 pause\n+30 resume\nidle\nsnapshot prompt\nclose\n");
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(paused.status, 0) << paused.err;
    const std::string prompt = read_file(plain.dir + "/prompt.txt");
    ASSERT_NE(prompt.find("Hit 4 or 6 Key"), std::string::npos) << prompt;
    EXPECT_EQ(read_file(paused.dir + "/prompt.txt"), prompt);
}

// Closing the paused window ends the game as any close does, with exit 0; so does the run's
// time limit, whose close comes to a pause that nothing ends.
TEST(PlayerPause, AClosedOrTimedOutPauseEndsTheGameWithExitZero) {
    const RunnerRun closed = run_script("closed", "idle\npause\n+5 close\n");
    EXPECT_EQ(closed.status, 0) << closed.err;
    EXPECT_NE(closed.out.find("exit 0 "), std::string::npos) << closed.out;
    const RunnerRun limit = run_script("limit", "idle\npause\n", {"--max-seconds", "40"});
    EXPECT_EQ(limit.status, 0) << limit.err;
    EXPECT_NE(limit.out.find("exit 0 "), std::string::npos) << limit.out;
}

// F12 saves what the window shows, in the snapshot folder, not the copy command's composition: after three
// turns the earlier balls still stand in the text layer, which the copy composes over the bitmap, while the
// window shows the one ball. The key never reaches the game, which goes on at its prompt.
TEST(PlayerScreenshot, F12SavesWhatTheWindowShows) {
    const RunnerRun r = run_script("f12",
                                   "idle\nkey 4\nidle\nkey 4\nidle\nkey 4\nidle\ncopy-picture copied\n"
                                   "snapshot shown\nkey F12\n+1 snapshot after\nclose\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The screenshot goes with the snapshots, not to the home's pictures.
    EXPECT_FALSE(fs::exists(r.dir + "/home/Pictures"));
    std::vector<fs::path> shots;
    for (const auto& e : fs::directory_iterator(r.dir)) {
        if (std::regex_match(e.path().filename().string(),
                             std::regex(R"(ptpn98-headless-20260101-12\d{4}\.png)")))
            shots.push_back(e.path());
    }
    ASSERT_EQ(shots.size(), 1u);
    const platform::Surface shot = picture(shots[0].string());
    EXPECT_EQ(shot.width(), 640);
    EXPECT_EQ(shot.height(), 432);
    EXPECT_TRUE(test_support::same_pixels(shot, picture(r.dir + "/shown.png"), "f12-shot"));
    const platform::Surface copied = picture(r.dir + "/copied.clip.png");
    ASSERT_EQ(copied.width(), 640);
    ASSERT_EQ(copied.height(), 432);
    int differ = 0;
    for (int y = 0; y < 432; ++y) {
        for (int x = 0; x < 640; ++x) differ += shot.pixel(x, y) != copied.pixel(x, y) ? 1 : 0;
    }
    EXPECT_GT(differ, 0) << "the copy's earlier balls should not be in the screenshot";
    EXPECT_NE(read_file(r.dir + "/after.txt").find("Hit 4 or 6 Key"), std::string::npos);
}

}  // namespace
