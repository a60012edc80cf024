#pragma once

// The maze on the screen: the spiral reveal, the goal marker and the ball, the quarter turns,
// and the animations of a miss and a clear. The cell (row r, column c) is the box from
// (16c + 8, 18r) to (16c + 23, 18r + 17); the ball is "●" at text column 2c + 1, row r.

#include "game/flow.h"

namespace ptpn98 {

// Lines 32-46: draws the freshly loaded maze cell by cell in a spiral from (11, 11) outward,
// delay(1) per cell after the first, ending at (22, 1).
void reveal_maze();

// Subroutine draw_goal_and_ball, lines 180-191 (called with rt::gosub): the three marker
// lines around the cell outside the exit for goal_side and orientation, the ball, and the
// "GOAL" label on the first call of an attempt (blanked on every later one).
void draw_goal_and_ball();

// The Rotate state, lines 74-98, with the turn key in `key`: blanks the move prompt, turns
// the maze and the ball, redraws, draws the goal and the ball, flushes the keys.
Next rotate_maze();

// Lines 76-88: a quarter turn of the grid into the other working layer and of the ball, by
// the key in `key` ("1", "4", "7", CHR$(29) counter-clockwise, any other clockwise).
void turn_maze();

// Lines 89-95: the maze area blanked and the current layer's walls and the ball drawn again.
void redraw_turned_maze();

// Lines 105-110: the maze area blanked in bands from the centre lines, then from the top and
// the bottom toward the middle, with delay(5) per band pair.
void wipe_maze();

// Lines 116-122: the current layer drawn row pair by row pair from rows 11 and 12 outward,
// open cells in colour 0, delay(4) per pair.
void redraw_from_centre();

// Lines 144-157: every cell blanked in an inward spiral from (1, 1) to (12, 11), delay(1)
// per cell.
void erase_maze_spiral();

}  // namespace ptpn98
