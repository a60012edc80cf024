// The player's screenshots: the window's picture saved as PNG in the pictures folder.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/draw/surface.h"
#include "platform/windows/clock.h"
#include "platform/windows/window_system.h"

namespace platform {

// What a screenshot of a window shows and the name it is saved under: the picture the window
// shows, at its whole size whatever the window's size and scroll position (the runtime knows
// what a shrunk window leaves out), and the program's name. Without a source, or when its
// picture is empty, a screenshot is the window's own surface, named "screenshot".
struct ScreenshotSource {
    std::function<std::string()> program_name;
    std::function<std::optional<Surface>(WindowId)> picture;
};
void set_screenshot_source(ScreenshotSource source);

// The folder of the user's pictures: the environment's XDG_PICTURES_DIR, else the
// XDG_PICTURES_DIR of the user-dirs.dirs file in ${XDG_CONFIG_HOME:-$HOME/.config}, else
// $HOME/Pictures. Either value may be "$HOME/..." or absolute; an empty or relative one, or
// the home itself, is passed over.
std::string pictures_folder();

// "NAME-YYYYMMDD-HHMMSS.png", and "NAME-YYYYMMDD-HHMMSS-N.png" for a counter N above 1. The
// program name keeps its letters, digits, '.', '_' and '-' (others become '_'), so the file
// never leaves the folder.
std::string screenshot_file_name(std::string_view program, const LocalTime& t, int counter);

struct SavedScreenshot {
    std::string path;   // the file written; empty when none was
    std::string error;  // why not
};
// Saves the picture in the folder (created when missing) under the first free name of
// screenshot_file_name. An existing file is never replaced, not even one made meanwhile.
SavedScreenshot save_screenshot(const Surface& picture, const std::string& folder, std::string_view program,
                                const LocalTime& t);

namespace detail {

void reset_screenshot_source();
// The player's screenshot of the window, told to the player by a note of the backend; a
// display that keeps screenshots itself (the page's download) is offered it first.
void take_screenshot(WindowId w);

}  // namespace detail

}  // namespace platform
