#pragma once

// The falling ball: its start cell for an attempt, and its fall row by row.

#include "game/flow.h"

namespace ptpn98 {

// Subroutine init_ball, lines 195-197 (called with rt::gosub): the ball above its start
// column; layer, goal_label_shown and orientation 0; the round's time allowance.
void init_ball();

// The fall, lines 51-59: the ball drops one row per step with a pause of 25, 24, ... delay
// units after each row that does not end the fall. Rests on a wall: Await move; leaves below
// the exit column in the loaded orientation: Clear; leaves anywhere else: Miss.
Next fall_ball();

}  // namespace ptpn98
