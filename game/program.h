// The game's program body, which the runtime runs on its main window.
#pragma once

namespace ptpn98 {

// The program body of the game.
void program();

}  // namespace ptpn98
