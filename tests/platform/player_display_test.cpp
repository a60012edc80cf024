// The player's screenshots: the pictures folder, the file name, saving without replacing, and
// the F12 key.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/draw/png.h"
#include "platform/windows/backend.h"
#include "platform/windows/screenshot.h"
#include "platform/windows/window_system.h"
#include "support/image_compare.h"
#include "support/scratch_home.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

using test_support::busy_pattern;

// A scratch home with its own configuration folder, set as HOME and XDG_CONFIG_HOME.
class ScratchHome : public ::testing::Test {
protected:
    void write_user_dirs(const std::string& text) const {
        std::ofstream(home + "/.config/user-dirs.dirs") << text;
    }

    const test_support::ScratchHome scratch{"player-display"};
    const std::string home = scratch.path();
};

using PicturesFolder = ScratchHome;

// The environment first, then the user-dirs.dirs file, then ~/Pictures. A folder written "!..."
// is absolute; any other is under the scratch home.
TEST_F(PicturesFolder, FollowsTheEnvironmentThenTheUserDirsFileElsePictures) {
    const char* const bilder = "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    const struct {
        const char* env;   // null: unset
        const char* file;  // null: no file
        std::string folder;
    } cases[] = {
        {nullptr, nullptr, "/Pictures"},
        {nullptr,
         "# written by "
         "xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/Bilder"},
        {nullptr, "XDG_PICTURES_DIR=\"$HOME/My \\\"Shots\\\"\"\n", "/My \"Shots\""},
        {nullptr, "XDG_PICTURES_DIR=\"/srv/shots/\"\n", "!/srv/shots"},
        {nullptr, "XDG_PICTURES_DIR=\"$HOME/\"\n", "/Pictures"},
        {nullptr, "XDG_PICTURES_DIR=\"relative/path\"\n", "/Pictures"},
        {nullptr, "XDG_PICTURES_DIR=\"$HOME/unclosed\n", "/Pictures"},
        {nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_PICTURES_DIR=\"relative\"\n", "/Bilder"},
        // The environment wins over the file, in either form.
        {"/srv/env-shots", bilder, "!/srv/env-shots"},
        {"/srv/env-shots//", nullptr, "!/srv/env-shots"},
        {"$HOME/Env", bilder, "/Env"},
        {"$HOME", bilder, "/Bilder"},
        {"$HOME/", nullptr, "/Pictures"},
        // An empty or relative value is passed over, as xdg-user-dirs does.
        {"", bilder, "/Bilder"},
        {"Shots", bilder, "/Bilder"},
        {"~/Shots", nullptr, "/Pictures"},
        {"$HOMEWORK/x", nullptr, "/Pictures"},
    };
    for (const auto& c : cases) {
        fs::remove(home + "/.config/user-dirs.dirs");
        if (c.file != nullptr) write_user_dirs(c.file);
        if (c.env != nullptr) {
            ::setenv("XDG_PICTURES_DIR", c.env, 1);
        } else {
            ::unsetenv("XDG_PICTURES_DIR");
        }
        const std::string want = c.folder.starts_with('!') ? c.folder.substr(1) : home + c.folder;
        EXPECT_EQ(pictures_folder(), want) << "environment " << (c.env != nullptr ? c.env : "unset") << ", "
                                           << (c.file != nullptr ? c.file : "no file");
    }
    ::unsetenv("XDG_PICTURES_DIR");
    // XDG_CONFIG_HOME names the folder of the file; a relative one is ignored.
    fs::create_directories(home + "/elsewhere");
    std::ofstream(home + "/elsewhere/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    ::setenv("XDG_CONFIG_HOME", (home + "/elsewhere").c_str(), 1);
    EXPECT_EQ(pictures_folder(), home + "/Fotos");
    write_user_dirs(bilder);
    ::setenv("XDG_CONFIG_HOME", "elsewhere", 1);
    EXPECT_EQ(pictures_folder(), home + "/Bilder");
    // A home written with a trailing slash is still the home.
    ::setenv("HOME", (home + "/").c_str(), 1);
    ::setenv("XDG_PICTURES_DIR", "$HOME/", 1);
    EXPECT_EQ(pictures_folder(), home + "/Bilder");
}

TEST(ScreenshotFileName, IsTheProgramAndTheTimeWithACounter) {
    const LocalTime t{2026, 3, 4, 5, 6, 7, 890};
    EXPECT_EQ(screenshot_file_name("ptpn98", t, 1), "ptpn98-20260304-050607.png");
    EXPECT_EQ(screenshot_file_name("ptpn98", t, 2), "ptpn98-20260304-050607-2.png");
    EXPECT_EQ(screenshot_file_name("../a b/\x82\xA0", t, 1), "_._a_b___-20260304-050607.png");
    EXPECT_EQ(screenshot_file_name("", t, 1), "screenshot-20260304-050607.png");
}

using SaveScreenshot = ScratchHome;

// Two screenshots in one second get the counter; neither replaces a file there, and the folder
// is made when it is missing.
TEST_F(SaveScreenshot, NeverReplacesAFile) {
    const LocalTime t{2026, 12, 20, 18, 30, 0, 0};
    const std::string folder = home + "/Pictures/new";
    const Surface first = busy_pattern(64, 32);
    const Surface second = busy_pattern(32, 64);
    const SavedScreenshot a = save_screenshot(first, folder, "ptpn98", t);
    ASSERT_EQ(a.error, "");
    EXPECT_EQ(a.path, folder + "/ptpn98-20261220-183000.png");
    const SavedScreenshot b = save_screenshot(second, folder, "ptpn98", t);
    EXPECT_EQ(b.path, folder + "/ptpn98-20261220-183000-2.png");
    Surface read_a;
    Surface read_b;
    ASSERT_TRUE(read_png(a.path, read_a));
    ASSERT_TRUE(read_png(b.path, read_b));
    EXPECT_TRUE(test_support::same_pixels(read_a, first, "screenshot-first"));
    EXPECT_TRUE(test_support::same_pixels(read_b, second, "screenshot-second"));
    // Only the two pictures are left: no partial file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 2);
    // A folder that cannot be made is told, not written around.
    std::ofstream(home + "/file") << "x";
    const SavedScreenshot c = save_screenshot(first, home + "/file/sub", "ptpn98", t);
    EXPECT_EQ(c.path, "");
    EXPECT_NE(c.error, "");
}

class ScreenshotKey : public window_fixture::WindowTest {};

// F12 saves what the screenshot source gives (the program's copy-picture image), under the
// program's name, and the display shows the file's name.
TEST_F(ScreenshotKey, F12SavesTheSourcesPictureUnderTheProgramsName) {
    const test_support::ScratchHome scratch("player-display");
    const std::string& home = scratch.path();
    const WindowId w = make_window(32, 16);
    pump();
    const Surface picture = busy_pattern(640, 432);
    set_screenshot_source({[] { return std::string("ptpn98"); },
                           [&](WindowId id) -> std::optional<Surface> {
                               if (id != w) return std::nullopt;
                               return picture;
                           }});
    ASSERT_TRUE(backend.press_key("F12"));
    pump();
    ASSERT_EQ(backend.notes().size(), 1u);
    const std::string file = home + "/Pictures/" + backend.notes()[0];
    EXPECT_EQ(backend.notes()[0], "ptpn98-20260101-120000.png");
    Surface saved;
    ASSERT_TRUE(read_png(file, saved));
    EXPECT_TRUE(test_support::same_pixels(saved, picture, "screenshot-f12"));
}

}  // namespace
