// The ball: init_ball places it for an attempt, fall_ball drops it row by row (lines 51-59, 195-197).
#include "game/ball.h"

#include "arrays.h"
#include "game/game_state.h"
#include "game/statements.h"
#include "game/texts.h"
#include "host.h"
#include "lang.h"

namespace ptpn98 {

// clang-format off

void init_ball() {
    GameState& s = state();

    rt::line(195);
    // Row 0 lies just above the maze's rows 1 to 22, so the first test in fall_ball looks at row
    // 1.
    rt::statement(); s.ball_row = 0;
    rt::statement(); if (s.goal_side == 0) {
        rt::statement(); s.ball_col = 10;
    } else {
        rt::statement(); s.ball_col = 13;
    }
    rt::line(196);
    rt::statement(); s.layer = 0;
    rt::statement(); s.goal_label_shown = 0;
    rt::statement(); s.orientation = 0;
    rt::line(197);
    // The allowance shrinks by one for every ten rounds: round 9 gives 10 - 0 = 10, round 10 gives
    // 9 and round 90 gives 1.
    rt::statement(); s.time_allowance = rt::store(10.0 - rt::int_of(s.round_no / 10.0));
    rt::statement(); s.time_left = s.time_allowance;
    rt::statement(); rt::return_();
}

Next fall_ball() {
    GameState& s = state();
    enter_phase(Phase::fall);

    rt::line(51);
    rt::statement(); s.fall_steps = 0;
    for (;;) {
        rt::line(52);
        // The cell below is tested before anything moves, so a blocked ball returns at once, still
        // drawn where it rests.
        rt::statement(); if (rt::at(s.grid, {s.layer, s.ball_row + 1.0, s.ball_col}) == 1) {
            rt::statement(); return Next::await_move;                   // GOTO 60
        }
        rt::line(53);
        // A cell is two text columns wide, so column 10 begins at text column 21. The blanks go
        // out before ball_row changes, while it still names the old place.
        rt::statement(); locate(2.0 * s.ball_col + 1.0, s.ball_row);
        rt::statement(); print(k_two_blanks);
        rt::line(54);
        rt::statement(); s.ball_row = rt::store(s.ball_row + 1.0);
        rt::line(55);
        rt::statement(); locate(2.0 * s.ball_col + 1.0, s.ball_row);
        rt::statement(); color(2);
        rt::statement(); print(k_ball);
        rt::line(56);
        // This test must precede the plain row 23 test, which would turn a ball in the exit into a
        // miss.
        rt::statement(); if (s.ball_row == 23 && s.orientation == 0 && s.ball_col == 12 - s.goal_side) {
            rt::statement(); return Next::clear;                        // GOTO 137
        }
        rt::line(57);
        rt::statement(); if (s.ball_row == 23) {
            rt::statement(); return Next::miss;                         // GOTO 100
        }
        rt::line(58);
        // FOR d = 1 TO 25 - fall_steps
        rt::statement(); for (float d = 1, last = rt::store(25.0 - s.fall_steps); d <= last;) {
            delay_pass();                                                // FOR k = 1 TO delay_unit: NEXT k
            rt::statement(); d = rt::next(d);                            // NEXT d
        }
        rt::line(59);
        // Raising the count shortens the next row's pause by one pass, so the ball speeds up as it
        // drops.
        rt::statement(); s.fall_steps = rt::store(s.fall_steps + 1.0);
        rt::statement();                                                // GOTO 52
    }
}

// clang-format on

}  // namespace ptpn98
