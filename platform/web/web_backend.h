// The page backend: the program's window as a canvas in a browser tab.
#pragma once

#include <memory>

#include "platform/windows/backend.h"

namespace platform::web {

// The display of the page (web/index.html and web/page.js). The program body keeps its own
// loops: the pump yields to the browser at most about once a frame, and the waits (an idle
// INKEY$, WAIT, a message box) sleep in the browser until an event or their time comes, so an
// idle page costs almost nothing. The page parameter start-time (tests only) fixes the local
// time at start, as the headless runner's --start-time does.
std::unique_ptr<Backend> make_backend();

// Tells the page that the program ended with `code`: it shows the ended state.
void show_program_ended(int code);

}  // namespace platform::web
