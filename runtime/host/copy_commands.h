#pragma once

#include <string>

#include "platform/window_system.h"

namespace rt::host {

struct WindowRecord;

// The text grid as text: each row with its trailing blanks removed and CR LF after it; rows
// of blanks only are left out.
std::string screen_text(const WindowRecord& rec);

// The window menu's copy commands: the text to the clipboard, or the picture (the backing
// bitmap with the text drawn over it, at the client size). On failure a message box tells why.
bool copy_text(platform::WindowId w, const WindowRecord& rec);
bool copy_picture(platform::WindowId w, const WindowRecord& rec);

}  // namespace rt::host
