#pragma once

// Everything on the screen beside the maze: the status panel, the move prompt with its timer,
// and the outcome sequences of an attempt.

#include "game/flow.h"

namespace ptpn98 {

// Subroutine draw_status_panel, lines 175-178 (called with rt::gosub): the short title, the
// ROUND and the LIFE lines.
void draw_status_panel();

// Subroutine draw_time_balls, lines 192-194 (called with rt::gosub): one "●" per second of
// time_allowance at column 76, rows 4, 6, ...
void draw_time_balls();

// Subroutine clear_move_prompt, lines 225-227 (called with rt::gosub): blanks "Hit 4 or 6 Key".
void clear_move_prompt();

// The Await move state, lines 60-73: key flush, the prompt, the time balls and the TIME
// counter, then polling for a turn key. The clock's first change of its seconds digit only
// arms the timer; each later one takes a second. Ends in Rotate (the key in `key`) or, when
// time_left reaches 0, in the miss sequence at its second step.
Next await_move();

// Lines 74-75: blanks the prompt, the TIME line and all ten time-ball rows.
void blank_move_prompt();

enum class MissEntry { after_fall, after_time_out };
// The Miss state, lines 100-124: "ＭＩＳＳ", one life less; with none left Game over, else the
// wipe and the restart of the same maze, back to Fall. A time-out enters after the blanking
// of the TIME line.
Next miss(MissEntry entry);

// The Clear state, lines 137-143 and 158-159: "ＣＬＥＡＲ", one life and one round more, the
// spiral erase and the next round; after round 90 Congratulation.
Next clear();

// The Game over state, lines 161-169: the game-over screen and the replay question. "N" or
// "n" ends the program; "Y" or "y" starts a new game.
Next game_over();

// The Congratulation state, lines 170-174: the congratulation screen; any key ends the
// program.
[[noreturn]] void congratulation();

}  // namespace ptpn98
