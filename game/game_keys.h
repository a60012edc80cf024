// The game's keys as the player's keys dialog lists them.
#pragma once

namespace ptpn98 {

// Hands the runtime the game's keys; before the program starts.
void hand_over_keys();

}  // namespace ptpn98
