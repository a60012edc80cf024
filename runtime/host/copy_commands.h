// The screen as text and as a picture, and copying either to the clipboard.
#pragma once

#include <string>

#include "platform/draw/surface.h"
#include "platform/windows/window_system.h"

namespace rt::host {

struct WindowRecord;

// The text grid as text: each row with its trailing blanks removed and CR LF after it; rows
// of blanks only are left out.
std::string screen_text(const WindowRecord& rec);

// The program's whole picture, as a repaint composes it from the top left cell: the backing
// bitmap with the text grid drawn over it, at the bitmap's size (640 by 432), whatever the
// window's size, view position or minimised state. Without a bitmap the text is drawn on
// black at the grid's size.
platform::Surface screen_picture(const WindowRecord& rec);

// What the window shows, at the picture's whole size: the window's own pixels where its client
// shows the grid (what the program drew there, which may differ from the layers until a
// repaint), and elsewhere (beyond a shrunk client, or all of a minimised window) what a repaint
// would show there, the layers (screen_picture). The player's screenshot and the headless
// runner's snapshot.
platform::Surface shown_picture(platform::WindowId w, const WindowRecord& rec);

// The window menu's copy commands: the text to the clipboard, or the picture (screen_picture).
// On failure a message box tells why.
bool copy_text(platform::WindowId w, const WindowRecord& rec);
bool copy_picture(platform::WindowId w, const WindowRecord& rec);

}  // namespace rt::host
