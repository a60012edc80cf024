#pragma once

// The ten mazes and the round set-up: which maze a round plays, loading it from DATA into the
// grid, and putting it back after a miss.

#include <span>

#include "data.h"

namespace ptpn98 {

// The program's DATA statements, lines 230 to 259: maze k takes lines 230 + 3 (k - 1) to
// 232 + 3 (k - 1), 45 numbers.
std::span<const rt::DataLine> maze_data();

// Lines 21-29: sets maze_no and mirrored for round_no; from round 19 on also maze_used and
// last_random_maze.
void choose_maze();

// Subroutine load_maze, lines 198-224 (called with rt::gosub): reads maze_no's 45 numbers
// into maze_code and decodes them, plain or mirrored, into grid layers 0 and 2; sets
// goal_side.
void load_maze();

// Line 114: grid layer 0 <- layer 2 over the maze's 22 by 22 cells.
void restore_maze();

}  // namespace ptpn98
