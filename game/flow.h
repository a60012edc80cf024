#pragma once

// The joints of the program body: where one state's lines continue, the phase bookkeeping for
// observers, and the common delay.

#include "game/game_state.h"

namespace ptpn98 {

// The target of the GOTO that ends a group of lines: the first line of the next state.
enum class Next {
    game_start,      // 19
    round_start,     // 20
    fall,            // 51
    await_move,      // 60
    rotate,          // 74
    miss,            // 100, after a fall out of the maze
    miss_time_out,   // 101, after a time-out: the TIME line stays
    clear,           // 137
    game_over,       // 161
    congratulation,  // 170
};

// Records the state the program enters and tells the observer.
void enter_phase(Phase p);

enum class MovePrompt { down, up };
void set_move_prompt(MovePrompt prompt);

// delay(1): FOR k = 1 TO delay_unit: NEXT k, delay_unit + 1 statements.
void delay_pass();
// delay(n): FOR d = 1 TO n: FOR k = 1 TO delay_unit: NEXT k: NEXT d. n of 0 or less is the
// FOR alone. n is a constant count; the fall's pause, whose count is an expression, writes its
// FOR out so that the count is evaluated after the FOR's prologue.
void delay(double n);

}  // namespace ptpn98
