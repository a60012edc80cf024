// Out of line, where the owned types are complete.
#include "screen/window_screen.h"

#include "screen/screen_state.h"
#include "screen/text_grid.h"

namespace rt::screen {

WindowScreen::WindowScreen() = default;
WindowScreen::~WindowScreen() = default;

}  // namespace rt::screen
