#pragma once

namespace ptpn98 {

// The program body of the game.
void program();

}  // namespace ptpn98
