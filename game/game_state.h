#pragma once

// The game's shared state: the program's variables, all 0 (and every string empty) at start.
// Numbers are the runtime's singles and only ever hold whole values.

#include <functional>

#include "arrays.h"
#include "lang.h"

namespace ptpn98 {

struct GameState {
    float round_no = 0;          // 1..91
    float lives = 0;             // 0..100
    float maze_no = 0;           // 1..10
    float mirrored = 0;          // 0/1
    float goal_side = 0;         // 0: starts above column 10, exits below 12; 1: above 13, below 11
    float last_random_maze = 0;  // never reset; carries over into a replayed game
    rt::NumArray<1> maze_used;   // (0..10)
    rt::NumArray<1> maze_code;   // (0..44)
    rt::NumArray<3> grid;        // (layer 0..2, row 0..23, column 0..23); 1 = wall
    float layer = 0;             // working layer holding the current maze
    float orientation = 0;       // counter-clockwise quarter turns since loading, modulo 4
    float ball_col = 0;
    float ball_row = 0;
    float fall_steps = 0;
    float time_allowance = 0;  // 1..10 seconds per move
    float time_left = 0;
    float tick_armed = 0;
    float goal_label_shown = 0;
    float delay_unit = 0;
    rt::StringDescriptor key;
    rt::StringDescriptor prev_digit;
    rt::StringDescriptor cur_digit;

    // For observers only, not a variable of the program: true while the move prompt polls
    // for a turn key (after its key flush, until a turn key is taken or the time runs out).
    // A key queued while it is true is read by the prompt.
    bool move_prompt_up = false;
};

// Where the program is, for observers such as the headless runner's autoplayer. The program
// body sets it on entering each state; nothing in the game reads it.
enum class Phase : int {
    start_up,
    game_start,
    round_start,
    fall,
    await_move,
    rotate,
    miss,
    clear,
    game_over,
    congratulation,
    ended,
};

GameState& state();
Phase phase();

// Called inside the program, on the program's thread, whenever the phase changes or the move
// prompt goes up or down (read state().move_prompt_up). Observers may read the state, the
// screen and schedule input; they must not run statements. An empty function removes it.
using PhaseObserver = std::function<void(Phase)>;
void set_phase_observer(PhaseObserver observer);

}  // namespace ptpn98
