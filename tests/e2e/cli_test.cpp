// Both programs' command lines: --help and --version answer without a display and start
// nothing; anything unknown is refused with exit status 2.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "support/image_compare.h"
#include "support/shell_files.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

using test_support::read_file;
using test_support::shell_quoted;

enum class Display { none, offscreen };

// Runs `program args` with no display in the environment (nor anything else that chooses Qt's
// platform or its plugins) and then SETTINGS ("NAME=VALUE"); with Display::offscreen Qt draws
// into memory (QT_QPA_PLATFORM=offscreen), so that Qt reads its own options.
Outcome run(const std::string& program, const std::vector<std::string>& args, Display display = Display::none,
            const std::vector<std::string>& settings = {}) {
    // One folder per test: ctest runs the tests side by side.
    const std::string dir = test_support::output_dir() + "/e2e/cli-" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(dir);
    std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE -u QT_PLUGIN_PATH"
        " -u QT_QPA_PLATFORM_PLUGIN_PATH -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8";
    if (display == Display::offscreen) command += " QT_QPA_PLATFORM=offscreen";
    for (const std::string& s : settings) command.append(" ").append(shell_quoted(s));
    command.append(" ").append(shell_quoted(program));
    for (const std::string& a : args) command.append(" ").append(shell_quoted(a));
    command.append(" >").append(shell_quoted(dir + "/stdout.txt"));
    command.append(" 2>").append(shell_quoted(dir + "/stderr.txt"));
    const int raw = std::system(command.c_str());
    Outcome o;
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    o.out = read_file(dir + "/stdout.txt");
    o.err = read_file(dir + "/stderr.txt");
    return o;
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(CommandLine, HeadlessRunnerAnswersHelpAndVersion) {
    const Outcome version = run(PTPN98_HEADLESS, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "ptpn98-headless " PTPN98_VERSION "\n");
    EXPECT_EQ(version.err, "");

    const Outcome help = run(PTPN98_HEADLESS, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* part : {"Usage: ptpn98-headless", "--version", "+SECONDS", "idle", "INKEY$"})
        EXPECT_TRUE(has(help.out, part)) << part;
}

// A script must be a regular file of at most 1 MiB, and its errors reach the terminal whole and
// printable; each is refused with exit status 2 before the run starts. A FIFO or a device is
// refused without waiting on it (timeout ends a runner that hangs: status 124).
TEST(CommandLine, HeadlessRunnerRefusesScriptsItCannotRead) {
    const std::string dir = test_support::output_dir() + "/e2e/cli-scripts";
    fs::remove_all(dir);
    fs::create_directories(dir + "/folder");
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
        return dir + "/" + name;
    };
    constexpr std::size_t limit = 1 << 20;
    const std::string comment = "# " + std::string(97, '-') + "\n";  // 100 bytes
    std::string full;
    while (full.size() + comment.size() <= limit - 8) full += comment;
    full += std::string(limit - 8 - full.size(), ' ') + "\n1 jump\n";  // exactly 1 MiB
    const std::string bad = "cannot read the script ";
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {dir + "/folder", bad + dir + "/folder: not a regular file"},
        {dir + "/fifo", bad + dir + "/fifo: not a regular file"},
        {"/dev/zero", bad + "/dev/zero: not a regular file"},
        {dir + "/missing", bad + dir + "/missing: No such file or directory"},
        {write("big", std::string(limit + 1, '#')), bad + dir + "/big: larger than 1 MiB"},
        {write("full", full), dir + "/full: line " +
                                  std::to_string(std::count(full.begin(), full.end(), '\n')) +
                                  ": unknown event 'jump'"},
        {write("nul", std::string("1 key a\0\x1b[31mb\n", 15)),
         dir + "/nul: line 1: unknown key 'a\\x00\\x1B[31mb'"},
        {write("f-wraps", "1 key F4294967297\n"), dir + "/f-wraps: line 1: unknown key 'F4294967297'"},
        {write("f-overflows", "1 key F99999999999\n"),
         dir + "/f-overflows: line 1: unknown key 'F99999999999'"},
    };
    for (const auto& c : cases) {
        const Outcome o =
            run("timeout", {"-k", "5", "30", PTPN98_HEADLESS, "--max-seconds", "2", "--script", c.path});
        EXPECT_EQ(o.status, 2) << c.path;
        EXPECT_EQ(o.err, "ptpn98-headless: " + c.message + "\nTry 'ptpn98-headless --help'.\n") << c.path;
        EXPECT_EQ(o.out, "") << c.path;
    }
}

#ifdef PTPN98_GAME

TEST(CommandLine, GameAnswersHelpAndVersionWithoutADisplay) {
    const Outcome help = run(PTPN98_GAME, {"--help"});
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.err, "") << "no window was tried";
    for (const char* part : {"Usage: ptpn98", "--version", "man 6 ptpn98", "Z1O0_REGISTRY", "Ctrl+C"})
        EXPECT_TRUE(has(help.out, part)) << part;
    EXPECT_EQ(run(PTPN98_GAME, {"-h"}).out, help.out);

    const Outcome version = run(PTPN98_GAME, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "ptpn98 " PTPN98_VERSION "\n");
    EXPECT_EQ(version.err, "");

    // Without them the game starts: here it needs the display it does not find.
    const Outcome start = run(PTPN98_GAME, {});
    EXPECT_EQ(start.status, 1);
    EXPECT_TRUE(has(start.err, "cannot open a window")) << start.err;
    EXPECT_EQ(start.out, "");
}

// Whether Qt's Wayland platform plugin is installed, which the game then tries.
bool wayland_plugin_installed() {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(QT_PLATFORM_PLUGIN_DIR, error)) {
        if (entry.path().filename().string().starts_with("libqwayland")) return true;
    }
    return false;
}

// A window that cannot open is one line on standard error and exit status 1, never Qt's abort:
// no display, an X display that does not answer (-display before DISPLAY), or Wayland asked for
// by QT_QPA_PLATFORM, -platform or WAYLAND_DISPLAY without Qt's Wayland plugin; with a list of
// platforms, why each one fails.
TEST(CommandLine, GameTellsInOneLineWhyNoWindowOpens) {
    const std::string no_plugin = "the Wayland platform plugin of Qt is not installed";
    const bool plugin = wayland_plugin_installed();
    const struct {
        std::vector<std::string> settings;
        std::vector<std::string> args;
        std::string problem;
        bool without_plugin;  // the case needs Qt's Wayland plugin not to be installed
    } cases[] = {
        {{}, {}, "no display (set DISPLAY)", false},
        {{"DISPLAY=:65533"}, {}, "cannot connect to display :65533", false},
        {{"DISPLAY=:65533"}, {"-display", ":65534"}, "cannot connect to display :65534", false},
        {{"QT_QPA_PLATFORM=xcb"}, {}, "no display (set DISPLAY)", false},
        {{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=z1o0-no-compositor"}, {}, no_plugin, true},
        {{"WAYLAND_DISPLAY=z1o0-no-compositor"}, {"-platform", "wayland"}, no_plugin, true},
        {{"QT_QPA_PLATFORM=wayland"}, {}, no_plugin, true},
        {{"WAYLAND_DISPLAY=z1o0-no-compositor"}, {}, no_plugin + "; no display (set DISPLAY)", true},
        {{"QT_QPA_PLATFORM=wayland-egl;xcb:nomitshm", "WAYLAND_DISPLAY=z1o0-no-compositor"},
         {},
         no_plugin + "; no display (set DISPLAY)",
         true},
    };
    for (const auto& c : cases) {
        if (c.without_plugin && plugin) continue;
        const std::string label =
            ::testing::PrintToString(c.settings) + " " + ::testing::PrintToString(c.args);
        const Outcome o = run(PTPN98_GAME, c.args, Display::none, c.settings);
        EXPECT_EQ(o.status, 1) << label;
        EXPECT_EQ(o.err, "ptpn98: cannot open a window: " + c.problem + "\n") << label;
        EXPECT_EQ(o.out, "") << label;
    }

    // Qt's -platform beats the environment: offscreen needs no display, and the game goes on to
    // its own arguments.
    const Outcome offscreen = run(PTPN98_GAME, {"-platform", "offscreen", "--bogus"});
    EXPECT_EQ(offscreen.status, 2) << offscreen.err;
    EXPECT_TRUE(has(offscreen.err, "ptpn98: unknown option '--bogus'")) << offscreen.err;

    if (plugin) GTEST_SKIP() << "Qt's Wayland plugin is installed: the cases without it did not run";
}

TEST(CommandLine, GameRefusesWhatQtDoesNotTake) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "ptpn98: unknown option '--bogus'"},
        {{"-platform", "offscreen", "--bogus"}, "ptpn98: unknown option '--bogus'"},  // Qt took its own
        {{"maze.bas"}, "ptpn98: unknown argument 'maze.bas'"},
    };
    for (const auto& c : cases) {
        const Outcome o = run(PTPN98_GAME, c.args, Display::offscreen);
        EXPECT_EQ(o.status, 2) << c.args.back();
        EXPECT_TRUE(has(o.err, c.error)) << o.err;
        EXPECT_TRUE(has(o.err, "Try 'ptpn98 --help'.")) << o.err;
        EXPECT_EQ(o.out, "");
    }
}

#endif

}  // namespace
