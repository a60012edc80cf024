// The status panel, the move prompt with its timer, and the miss, clear, game-over and end screens.
#include "game/status.h"

#include "arrays.h"
#include "game/ball.h"
#include "game/game_state.h"
#include "game/maze_data.h"
#include "game/maze_drawing.h"
#include "game/statements.h"
#include "game/texts.h"
#include "host.h"
#include "lang.h"

namespace ptpn98 {

// clang-format off

void draw_status_panel() {
    GameState& s = state();

    rt::line(175);
    rt::statement(); symbol(430, 10, k_short_title, 2, 2, 5);
    rt::line(176);
    rt::statement(); color(6);
    rt::statement(); locate(55, 4);
    // The @ of the format takes the label and ## sets the number right-aligned in two columns, so
    // when LIFE falls from 10 to 9 the leading blank covers the old 1.
    rt::statement(); print_using(k_label_and_number, k_round_label, s.round_no);
    rt::line(177);
    rt::statement(); color(5);
    rt::statement(); locate(55, 7);
    rt::statement(); print_using(k_label_and_number, k_life_label, s.lives);
    rt::line(178);
    // Pairs with the rt::gosub of the caller, so this function must not be called directly.
    rt::statement(); rt::return_();
    // 179: no statement
}

void draw_time_balls() {
    GameState& s = state();

    rt::line(192);
    // Ball j stands on row 2j + 2, so 1 is on row 4 and 10 on row 22. await_move() uses the same
    // formula to take them away, and the two must stay in step. An allowance of 0 draws none.
    rt::statement(); for (float j = 1, last = s.time_allowance; j <= last;) {   // FOR j = 1 TO time_allowance
        rt::line(193);
        rt::statement(); locate(76, 2.0 * j + 2.0);
        rt::statement(); color(4);
        rt::statement(); print(k_ball);
        rt::line(194);
        rt::statement(); j = rt::next(j);                        // NEXT j
    }
    rt::statement(); rt::return_();
}

void clear_move_prompt() {
    rt::line(225);
    rt::statement(); locate(55, 17);
    rt::line(226);
    // Exactly the 14 columns of k_key_hint. The turn hint on row 15 stays; blank_move_prompt()
    // removes that one.
    rt::statement(); print_spaces(14);
    rt::line(227);
    rt::statement(); rt::return_();
    // 228-229: no statement
}

// key$ = "1" OR key$ = "3" OR ... OR key$ = CHR$(29)
static bool is_turn_key(rt::StringDescriptor& key) {
    // Accepts more keys than the prompt names. turn_maze() treats whatever is not a
    // counter-clockwise key as clockwise, so this test is what keeps other keys from turning the
    // maze.
    return any_of({equals(key, k_key_1), equals(key, k_key_3), equals(key, k_key_4), equals(key, k_key_6),
                   equals(key, k_key_7), equals(key, k_key_9), equals_chr(key, k_code_right),
                   equals_chr(key, k_code_left)});
}

Next await_move() {
    GameState& s = state();
    enter_phase(Phase::await_move);

    // Reads until INKEY$ comes back empty, so that keys typed before the prompt appears are
    // dropped and cannot turn the maze at once.
    do {
        rt::line(60);
        rt::statement(); inkey_into(s.key);
        rt::statement(); if (is_empty(s.key)) break;
        rt::statement();                                                // GOTO 60
    } while (true);
    rt::line(61);
    rt::statement(); color(6);
    rt::statement(); locate(54, 15);
    rt::statement(); print(k_turn_hint);
    rt::statement(); locate(55, 17);
    rt::statement(); print(k_key_hint);
    rt::line(62);
    rt::statement(); s.time_left = s.time_allowance;
    rt::statement(); rt::gosub(&draw_time_balls);
    rt::line(63);
    rt::statement(); color(7);
    rt::statement(); locate(55, 11);
    rt::statement(); print(k_time_label);
    rt::statement(); locate(67, 11);
    rt::statement(); print_using(k_two_digits, s.time_left);
    rt::line(64);
    // The countdown is measured from this digit. With an allowance of 10 and a start at second
    // 3.6, the change to 4 arms the timer, the change to 5 leaves 9, and the change to 14 leaves
    // 0, so the player has the allowance plus the rest of the first second.
    rt::statement(); time_digits_into(s.prev_digit, 1);
    rt::statement(); s.tick_armed = 0;
    set_move_prompt(MovePrompt::up);
    for (;;) {
        rt::line(65);
        // The key is read before the clock but judged after it: if the time runs out in the same
        // pass, the time-out wins and the key has no effect.
        rt::statement(); inkey_into(s.key);
        rt::line(66);
        rt::statement(); time_digits_into(s.cur_digit, 1);
        rt::line(67);
        // Only the last digit of the seconds is compared, so a pass with no change skips the timer
        // and goes straight to the key.
        rt::statement(); rt::push_var(s.cur_digit); rt::push_var(s.prev_digit); if (rt::str_eq()) {
            rt::statement();                                            // GOTO 70
        } else {
            rt::line(68);
            rt::statement(); if (s.tick_armed == 0) {
                rt::statement(); s.tick_armed = 1;
                rt::statement();                                        // GOTO 70
            } else {
                rt::line(69);
                // Uses time_left before it is lowered: at 10 it blanks row 22, the lowest ball,
                // and only then does the count become 9. Lowering it first would blank the wrong
                // row.
                rt::statement(); locate(76, 2.0 * s.time_left + 2.0);
                rt::statement(); print(k_two_blanks);
                rt::statement(); s.time_left = rt::store(s.time_left - 1.0);
                rt::statement(); color(7);
                rt::statement(); locate(67, 11);
                rt::statement(); print_using(k_two_digits, s.time_left);
            }
        }
        rt::line(70);
        // An exact comparison, which works because time_left falls by whole ones from a whole
        // allowance. Both ways out of this loop lower the prompt before they return.
        rt::statement(); if (s.time_left == 0) {
            set_move_prompt(MovePrompt::down);
            rt::statement(); return Next::miss_time_out;                // GOTO 101
        }
        rt::line(71);
        // Must follow the comparison and run in the arming pass too; otherwise the same change
        // would be seen again in the next pass and cost another second.
        rt::statement(); rt::str_assign_var(s.prev_digit, s.cur_digit);
        rt::line(72);
        rt::statement(); if (is_empty(s.key)) { rt::statement(); continue; }   // GOTO 65
        rt::line(73);
        rt::statement(); if (!is_turn_key(s.key)) { rt::statement(); continue; }   // GOTO 65
        set_move_prompt(MovePrompt::down);
        return Next::rotate;
    }
}

void blank_move_prompt() {
    rt::line(74);
    rt::statement(); rt::gosub(&clear_move_prompt);
    rt::statement(); locate(55, 11);
    rt::statement(); print_spaces(15);
    // Row 15 begins one column further left than the other lines, and 16 columns cover the turn
    // hint: twelve for its six full-width characters, four for " or ".
    rt::statement(); locate(54, 15);
    rt::statement(); print_spaces(16);
    rt::line(75);
    // Runs over all ten rows whatever time_allowance and time_left are, so balls still standing
    // when the key was pressed go too.
    rt::statement(); for (float j = 1; j <= 10;) {                      // FOR j = 1 TO 10
        rt::statement(); locate(76, 2.0 * j + 2.0);
        rt::statement(); print(k_two_blanks);
        rt::statement(); j = rt::next(j);                        // NEXT j
    }
}

Next miss(MissEntry entry) {
    GameState& s = state();
    enter_phase(Phase::miss);

    if (entry == MissEntry::after_fall) {
        rt::line(100);
        rt::statement(); locate(55, 11);
        rt::statement(); print_spaces(15);
    }
    rt::line(101);
    rt::statement(); symbol(440, 260, k_miss, 2, 2, 7);
    rt::line(102);
    rt::statement(); rt::gosub(&clear_move_prompt);
    rt::line(103);
    rt::statement(); rt::wait(30);
    rt::statement(); s.lives = rt::store(s.lives - 1.0);
    rt::line(104);
    // The life is taken before the test, so the miss that uses up the last one leaves here,
    // without the wipe or the redraw. game_over() clears the whole screen itself.
    rt::statement(); if (s.lives == 0) { rt::statement(); return Next::game_over; }   // GOTO 161
    wipe_maze();
    rt::line(111);
    // Paints over the lettering drawn at (440, 260) above; wipe_maze() covers only the maze area.
    rt::statement(); line_bf(440, 260, 570, 300, 0);
    rt::line(112);
    // Shows the lowered life count, which the panel has not displayed so far.
    rt::statement(); rt::gosub(&draw_status_panel);
    rt::line(113);
    rt::statement(); rt::gosub(&init_ball);
    // The grid has to be back in place before redraw_from_centre() draws the current layer.
    restore_maze();
    rt::line(115);
    rt::statement(); color(1);
    redraw_from_centre();
    rt::line(123);
    // Comes after the redraw, which fills open cells with colour 0 and would cover a ball drawn
    // earlier.
    rt::statement(); rt::gosub(&draw_goal_and_ball);
    rt::line(124);
    rt::statement(); return Next::fall;                                 // GOTO 51
    // 125-136: no statement
}

Next clear() {
    GameState& s = state();
    enter_phase(Phase::clear);

    rt::line(137);
    rt::statement(); symbol(424, 260, k_clear, 2, 2, 9);
    rt::line(138);
    rt::statement(); locate(55, 11);
    rt::statement(); print_spaces(15);
    rt::line(139);
    rt::statement(); rt::gosub(&clear_move_prompt);
    rt::line(140);
    // The panel is not redrawn here; the new life and round numbers appear when round_start()
    // draws it again.
    rt::statement(); s.lives = rt::store(s.lives + 1.0);
    rt::statement(); s.round_no = rt::store(s.round_no + 1.0);
    rt::statement(); rt::wait(50);
    rt::line(141);
    rt::statement(); line_bf(180, 414, 220, 432, 0);
    rt::line(142);
    // The ball is a full-width character at text column 2c + 1, so column 11 means text columns 23
    // and 24, and two blanks remove it.
    rt::statement(); locate(2.0 * s.ball_col + 1.0, s.ball_row);
    rt::statement(); print(k_two_blanks);
    rt::line(143);
    // round_no has already been raised: clearing round 89 gives 90 and one more round, clearing
    // round 90 gives 91 and the end screen.
    rt::statement(); if (s.round_no > 90) { rt::statement(); return Next::congratulation; }   // GOTO 170
    erase_maze_spiral();
    rt::line(158);
    rt::statement(); cls();
    rt::line(159);
    rt::statement(); return Next::round_start;                          // GOTO 20
    // 160: no statement
}

Next game_over() {
    GameState& s = state();
    enter_phase(Phase::game_over);

    rt::line(161);
    rt::statement(); rt::wait(100);
    rt::statement(); cls();
    rt::line(162);
    // Writes the same text on rows 2, 4, ... 14 with the colour falling from 7 to 1.
    rt::statement(); for (float j = 1; j <= 7;) {                       // FOR j = 1 TO 7
        rt::statement(); locate(29, 2.0 * j);
        rt::statement(); color(8.0 - j);
        rt::statement(); print(k_game_over);
        rt::statement(); j = rt::next(j);                        // NEXT j
    }
    rt::line(163);
    rt::statement(); color(7);
    rt::statement(); locate(30, 20);
    rt::statement(); print(k_replay);
    rt::line(164);
    rt::statement(); color(6);
    rt::statement(); locate(31, 23);
    rt::statement(); print(k_yes_no_hint);
    for (;;) {
        rt::line(165);
        rt::statement(); inkey_into(s.key);
        rt::statement(); if (is_empty(s.key)) { rt::statement(); continue; }   // GOTO 165
        rt::line(166);
        rt::statement(); if (any_of({equals(s.key, k_key_upper_n), equals(s.key, k_key_lower_n)})) {
            // Set before rt::end, which does not return, so nothing after it would run.
            enter_phase(Phase::ended);
            rt::statement(); rt::end(0);
        }
        rt::line(167);
        // Any key other than the four answers is ignored and the polling goes on.
        rt::statement(); if (!any_of({equals(s.key, k_key_upper_y), equals(s.key, k_key_lower_y)})) {
            rt::statement(); continue;                                  // GOTO 165
        }
        break;
    }
    rt::line(168);
    // Clears all eleven elements, 0 to 10, because start_up() does not run again for a replay.
    // Lives and round number are reset by game_start().
    rt::statement(); for (float j = 0; j <= 10;) {                      // FOR j = 0 TO 10
        rt::statement(); rt::at(s.maze_used, {j}) = 0;
        rt::statement(); j = rt::next(j);                        // NEXT j
    }
    rt::line(169);
    rt::statement(); return Next::game_start;                           // GOTO 19
}

void congratulation() {
    GameState& s = state();
    enter_phase(Phase::congratulation);

    rt::line(170);
    rt::statement(); rt::wait(100);
    rt::statement(); cls();
    rt::line(171);
    // Rows 4 to 16, here with the colour rising from 1 to 7.
    rt::statement(); for (float j = 1; j <= 7;) {                       // FOR j = 1 TO 7
        rt::statement(); locate(25, 2.0 * j + 2.0);
        rt::statement(); color(j);
        rt::statement(); print(k_congratulation);
        rt::statement(); j = rt::next(j);                        // NEXT j
    }
    rt::line(172);
    rt::statement(); color(4);
    rt::statement(); locate(33, 21);
    rt::statement(); print(k_any_key_hint);
    // Leaves on the first non-empty key, the reverse of the flush loop in await_move(), which
    // leaves on an empty one.
    do {
        rt::line(173);
        rt::statement(); inkey_into(s.key);
        rt::statement(); if (!is_empty(s.key)) break;
        rt::statement();                                                // GOTO 173
    } while (true);
    rt::line(174);
    enter_phase(Phase::ended);
    rt::statement(); rt::end(0);
}

// clang-format on

}  // namespace ptpn98
