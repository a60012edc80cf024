#pragma once

#include <optional>
#include <string>

#include "platform/surface.h"

namespace rt::screen {
class TextGrid;
}

namespace runner {

// What a snapshot keeps of the main window: its picture, its backing bitmap and its text grid
// as text.
struct ScreenCopy {
    platform::Surface picture;
    std::optional<platform::Surface> bitmap;  // none when the window has no backing bitmap
    std::string text;
};

// The text grid as exactly 24 lines of UTF-8, each ending in a line feed: each row decoded by
// its byte classes (a lead byte with its trail byte is one character; a byte without its
// partner and a control byte show as a blank), trailing blanks removed. Rows beyond the grid
// are empty lines.
std::string text_grid_lines(const rt::screen::TextGrid& grid, int columns);

// The main window as it is now; none when it no longer exists. The picture is 640 by 432
// whatever the window's size: the window's own pixels where its client shows the grid, the
// backing bitmap with the text over it (as a repaint shows them) where it does not.
std::optional<ScreenCopy> capture_main_window();

// Writes DIR/NAME.png, DIR/NAME-bitmap.png (when there is a bitmap) and DIR/NAME.txt. False,
// with a message on standard error, when a file cannot be written.
bool write_snapshot(const ScreenCopy& copy, const std::string& dir, const std::string& name);

// Writes a file whole through a temporary file renamed over `path`, so that a link found under
// the name is replaced rather than followed; false, with a message, when it cannot.
bool write_text_file(const std::string& path, const std::string& text);

}  // namespace runner
