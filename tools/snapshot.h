#pragma once

#include <optional>
#include <string>

#include "embed.h"

namespace runner {

// What a snapshot keeps of the main window: its picture, its backing bitmap and its text grid
// as text.
using ScreenCopy = rt::embed::ScreenCapture;

// The main window as it is now; none when it no longer exists.
inline std::optional<ScreenCopy> capture_main_window() {
    return rt::embed::capture_screen();
}

// Writes DIR/NAME.png, DIR/NAME-bitmap.png (when there is a bitmap) and DIR/NAME.txt. False,
// with a message on standard error, when a file cannot be written.
bool write_snapshot(const ScreenCopy& copy, const std::string& dir, const std::string& name);

// Writes a file whole through a temporary file renamed over `path`, so that a link found under
// the name is replaced rather than followed; false, with a message, when it cannot.
bool write_text_file(const std::string& path, const std::string& text);

}  // namespace runner
