// The program body: start-up (lines 1-18), game and round start, and the loop over the states.
#include "game/program.h"

#include "arrays.h"
#include "data.h"
#include "game/ball.h"
#include "game/flow.h"
#include "game/game_state.h"
#include "game/maze_data.h"
#include "game/maze_drawing.h"
#include "game/statements.h"
#include "game/status.h"
#include "game/texts.h"
#include "host.h"
#include "lang.h"

namespace ptpn98 {

namespace {

// Has static storage because program() hands the runtime its address, once as the current and once
// as the main module, and the record must outlive the whole run.
const rt::ModuleRecord k_module = rt::make_module("Ptpn98");

// clang-format off

// Lines 1-18: the random seed, the title screen, the speed calibration and the arrays.
void start_up() {
    GameState& s = state();
    enter_phase(Phase::start_up);

    rt::line(1);
    // RANDOMIZE VAL(RIGHT$(TIME$, 2))
    rt::statement(); rt::time_s(); rt::right_s(2); rt::randomize(rt::val());
    // 2-6: no statement

    rt::line(7);
    rt::statement(); symbol(150, 50, k_subtitle, 2, 2, 13);
    rt::line(8);
    rt::statement(); symbol(500, 250, k_version, 2, 2, 15);
    rt::line(9);
    rt::statement(); symbol(50, 120, k_title, 3, 3, 5);
    rt::line(10);
    rt::statement(); symbol(160, 200, k_platforms, 2, 2, 9);
    // 11: no statement

    // Counts passes until the seconds digit has changed three times; the first pass always
    // counts, against the empty prev_digit.
    float changes = 0;
    // Only two real clock changes are awaited, since the first of the three is the empty
    // prev_digit. The loop therefore spans the rest of the running second plus one full second.
    float passes = 0;
    do {
        rt::line(12);
        rt::statement(); time_digits_into(s.cur_digit, 1);
        rt::line(13);
        rt::statement(); rt::push_var(s.cur_digit); rt::push_var(s.prev_digit); if (rt::str_ne()) {
            rt::statement(); changes = rt::store(changes + 1.0);
        }
        rt::line(14);
        rt::statement(); rt::str_assign_var(s.prev_digit, s.cur_digit);
        rt::statement(); passes = rt::store(passes + 1.0);
        rt::line(15);
        // Tested after passes has been raised, so the pass that sees the third change is counted
        // as well.
        rt::statement(); if (!(changes < 3)) break;
        rt::statement();                                                // GOTO 12
    } while (true);
    rt::line(16);
    // Adding 2 before the division rounds a third of the passes up: 3000 passes give INT(3002 / 3)
    // = 1000, 3001 give 1001. The loop needs at least three passes, so the unit is never below 1.
    rt::statement(); s.delay_unit = rt::store(rt::int_of((passes + 2.0) / 3.0));
    // 17: no statement

    rt::line(18);
    // The numbers are highest subscripts, not sizes: game_over() clears maze_used from 0 to 10. A
    // replay re-enters at game_start(), so the arrays are dimensioned and the speed measured once
    // per run.
    rt::statement(); rt::dim(s.grid, {2, 23, 23}); rt::dim(s.maze_used, {10}); rt::dim(s.maze_code, {44});
}

// Line 19.
Next game_start() {
    GameState& s = state();
    enter_phase(Phase::game_start);

    rt::line(19);
    rt::statement(); s.round_no = 1;
    rt::statement(); s.lives = 10;
    return Next::round_start;
}

// Lines 20-50.
Next round_start() {
    enter_phase(Phase::round_start);

    rt::line(20);
    rt::statement(); cls();
    // The order matters from here on: the maze is chosen, then loaded, then revealed from the
    // loaded grid, and init_ball must have placed the ball before draw_goal_and_ball shows it.
    choose_maze();
    rt::line(30);
    rt::statement(); rt::gosub(&load_maze);
    rt::line(31);
    rt::statement(); rt::gosub(&draw_status_panel);
    reveal_maze();
    rt::line(50);
    rt::statement(); rt::gosub(&init_ball);
    rt::statement(); rt::gosub(&draw_goal_and_ball);
    return Next::fall;
}

// clang-format on

}  // namespace

void program() {
    // The reset comes before start_up(), whose calibration relies on an empty prev_digit.
    state() = GameState{};
    rt::data_store_init(maze_data());
    rt::set_current_module(&k_module);
    rt::set_main_module(&k_module);

    start_up();
    Next next = Next::game_start;
    // Each state function does its part of the game and returns the state to run next, so control
    // never nests from one state into another. The loop has no exit of its own: the program ends
    // through rt::end in game_over() or congratulation().
    for (;;) {
        switch (next) {
            case Next::game_start:
                next = game_start();
                break;
            case Next::round_start:
                next = round_start();
                break;
            case Next::fall:
                next = fall_ball();
                break;
            case Next::await_move:
                next = await_move();
                break;
            case Next::rotate:
                next = rotate_maze();
                break;
            case Next::miss:
                next = miss(MissEntry::after_fall);
                break;
            case Next::miss_time_out:
                next = miss(MissEntry::after_time_out);
                break;
            case Next::clear:
                next = clear();
                break;
            case Next::game_over:
                next = game_over();
                break;
            case Next::congratulation:
                // Needs no break, because congratulation() is declared [[noreturn]].
                congratulation();
        }
    }
}

}  // namespace ptpn98
