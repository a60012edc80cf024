// The maze on the screen: spiral reveal and erase, goal and ball, quarter turns, wipe and redraw.
#include "game/maze_drawing.h"

#include "arrays.h"
#include "game/game_state.h"
#include "game/statements.h"
#include "game/status.h"
#include "game/texts.h"
#include "host.h"
#include "lang.h"

namespace ptpn98 {

// clang-format off

void reveal_maze() {
    // The walls appear along a clockwise spiral that starts near the centre and grows outwards.
    // Cells are read from layer 0 rather than from s.layer, so the maze must be in its loaded
    // position when this runs.
    GameState& s = state();
    float row = 0;
    float column = 0;
    float direction = 0;
    float run_length = 0;
    float count = 0;

    rt::line(32);
    rt::statement(); row = 11;
    rt::statement(); column = 11;
    rt::statement(); direction = 0;
    // Half of run_length, rounded down, is the number of steps before a corner. Counting up from 2
    // therefore gives runs of 1, 1, 2, 2, 3, 3 and so on, which is what an outward spiral needs.
    rt::statement(); run_length = 2;
    // The count starts at 1 because the first cell is drawn before the loop.
    rt::statement(); count = 1;
    rt::line(33);
    // A wall's 1 becomes colour 3 and an open cell's 0 stays 0.
    rt::statement(); cell_box(row, column, 3.0 * rt::at(s.grid, {0, row, column}));
    for (;;) {
        rt::line(34);
        // FOR step = 1 TO INT(run_length / 2)
        rt::statement(); for (float step = 1, last = rt::store(rt::int_of(run_length / 2.0)); step <= last;) {
            rt::line(35);
            rt::statement(); if (direction == 0) { rt::statement(); column = rt::store(column + 1.0); }
            rt::line(36);
            rt::statement(); if (direction == 1) { rt::statement(); row = rt::store(row + 1.0); }
            rt::line(37);
            rt::statement(); if (direction == 2) { rt::statement(); column = rt::store(column - 1.0); }
            rt::line(38);
            rt::statement(); if (direction == 3) { rt::statement(); row = rt::store(row - 1.0); }
            rt::line(39);
            // Open cells draw nothing, yet they still count and pause below, so the spiral
            // advances at an even pace.
            rt::statement(); if (rt::at(s.grid, {0, row, column}) > 0) {
                rt::statement(); cell_box(row, column, 3);
            }
            rt::line(40);
            rt::statement(); count = rt::store(count + 1.0);
            rt::line(41);
            delay_pass();
            rt::line(42);
            // 484 is 22 times 22, the whole maze. The last cell is row 22, column 1, reached after
            // 21 steps of a 22-step run to the left; without this exit inside the loop the next
            // step would leave the maze at column 0.
            rt::statement(); if (count == 484) { rt::statement(); return; }   // GOTO 50
            rt::line(43);
            rt::statement(); step = rt::next(step);              // NEXT step
        }
        rt::line(44);
        // Directions 0 to 3 are right, down, left and up, so adding 1 turns the path clockwise.
        rt::statement(); direction = rt::store(rt::mod(direction + 1.0, 4));
        rt::line(45);
        rt::statement(); run_length = rt::store(run_length + 1.0);
        rt::line(46);
        rt::statement();                                                // GOTO 34
    }
    // 47-49: no statement
}

void draw_goal_and_ball() {
    GameState& s = state();
    float n = 0;

    rt::line(180);
    // The exit has four places for each goal_side, and the orientation picks among them. With
    // goal_side 1 and two quarter turns, n is 4 + 2 + 1 = 7, the exit above the maze. Each case
    // draws three sides of a box and leaves the side facing the maze open.
    rt::statement(); n = rt::store(4.0 * s.goal_side + s.orientation + 1.0);
    rt::statement(); switch (rt::on_goto(n, 8)) {                       // ON n GOTO 181, ..., 188
        case 0:  // no target: on with the next statement
        case 1:  // (23, 12), below the maze
            rt::line(181);
            rt::statement(); line(198, 414, 198, 431, 9);
            rt::statement(); line(198, 431, 216, 431, 9);
            rt::statement(); line(216, 431, 216, 414, 9);
            rt::statement(); break;                                     // GOTO 189
        case 2:  // (11, 23), right of the maze
            rt::line(182);
            rt::statement(); line(376, 198, 392, 198, 9);
            rt::statement(); line(392, 198, 392, 216, 9);
            rt::statement(); line(376, 216, 392, 216, 9);
            rt::statement(); break;                                     // GOTO 189
        case 3:  // (0, 11), above the maze
            rt::line(183);
            rt::statement(); line(184, 1, 184, 18, 9);
            rt::statement(); line(184, 1, 200, 1, 9);
            rt::statement(); line(200, 1, 200, 18, 9);
            rt::statement(); break;                                     // GOTO 189
        case 4:  // (12, 0), left of the maze
            rt::line(184);
            rt::statement(); line(9, 216, 24, 216, 9);
            rt::statement(); line(9, 216, 9, 234, 9);
            rt::statement(); line(9, 234, 24, 234, 9);
            rt::statement(); break;                                     // GOTO 189
        case 5:  // (23, 11), below the maze
            rt::line(185);
            rt::statement(); line(182, 414, 182, 431, 9);
            rt::statement(); line(182, 431, 200, 431, 9);
            rt::statement(); line(200, 431, 200, 414, 9);
            rt::statement(); break;                                     // GOTO 189
        case 6:  // (12, 23), right of the maze
            rt::line(186);
            rt::statement(); line(376, 216, 392, 216, 9);
            rt::statement(); line(392, 216, 392, 234, 9);
            rt::statement(); line(376, 234, 392, 234, 9);
            rt::statement(); break;                                     // GOTO 189
        case 7:  // (0, 12), above the maze
            rt::line(187);
            rt::statement(); line(200, 1, 200, 18, 9);
            rt::statement(); line(200, 1, 216, 1, 9);
            rt::statement(); line(216, 1, 216, 18, 9);
            rt::statement(); break;                                     // GOTO 189
        default:  // 8: (11, 0), left of the maze
            rt::line(188);
            rt::statement(); line(9, 198, 24, 198, 9);
            rt::statement(); line(9, 198, 9, 216, 9);
            rt::statement(); line(9, 216, 24, 216, 9);
            break;
    }
    rt::line(189);
    rt::statement(); locate(2.0 * s.ball_col + 1.0, s.ball_row);
    rt::statement(); color(2);
    rt::statement(); print(k_ball);
    rt::line(190);
    // The first call after init_ball prints the label, at text column 28 or 26 to suit the exit's
    // side, and sets the flag. Later calls in the same attempt, which follow a turn, take the path
    // below and blank that area, since the exit is no longer where the label points.
    rt::statement(); if (s.goal_label_shown == 0) {
        rt::statement(); locate(28.0 - 2.0 * s.goal_side, 23);
        rt::statement(); color(6);
        rt::statement(); print(k_goal);
        rt::statement(); s.goal_label_shown = 1;
        // The routine is entered through rt::gosub, so both ways out have to run rt::return_
        // first.
        rt::statement(); rt::return_();
        return;
    }
    rt::line(191);
    rt::statement(); locate(24, 23);
    rt::statement(); print_spaces(8);
    rt::statement(); rt::return_();
}

// The order matters: turn_maze reads the pressed key from s.key, the redraw needs the turned layer
// and ball position, and the goal can be drawn only after the redraw has cleared the picture. The
// next state is a fall, as the turned ball may have lost its support.
Next rotate_maze() {
    enter_phase(Phase::rotate);
    blank_move_prompt();
    turn_maze();
    redraw_turned_maze();
    GameState& s = state();
    rt::line(96);
    rt::statement(); rt::gosub(&draw_goal_and_ball);
    do {
        rt::line(97);
        // Keys typed during the slow redraw are read and dropped until none is left, so they do
        // not count as the next move. This also empties s.key, so its value must have been used
        // before.
        rt::statement(); inkey_into(s.key);
        rt::statement(); if (is_empty(s.key)) break;
        rt::statement();                                                // GOTO 97
    } while (true);
    rt::line(98);
    rt::statement(); return Next::fall;                                 // GOTO 51
    // 99: no statement
}

void turn_maze() {
    GameState& s = state();
    float old_layer = 0;
    float moved = 0;

    rt::line(76);
    // The turn copies between layers 0 and 1, swapping their roles each time. Turning within one
    // layer would overwrite cells that are still to be read.
    rt::statement(); old_layer = s.layer;
    rt::statement(); s.layer = rt::store(1.0 - s.layer);
    rt::line(77);
    rt::statement();
    // Only the counter-clockwise keys are tested. Whatever else s.key holds turns the maze
    // clockwise, so the caller must let no other keys through.
    if (any_of({equals(s.key, k_key_1), equals(s.key, k_key_4), equals(s.key, k_key_7),
                equals_chr(s.key, k_code_left)})) {
        rt::statement();                                                // GOTO 84
        rt::line(84);
        rt::statement(); for (float row = 1; row <= 22;) {              // FOR row = 1 TO 22
            rt::statement(); for (float column = 1; column <= 22;) {    // FOR column = 1 TO 22
                rt::line(85);
                rt::statement();
                // The old right edge becomes the new top: the cell at row 5, column 22 lands at
                // row 1, column 5.
                rt::at(s.grid, {s.layer, row, column}) = rt::at(s.grid, {old_layer, column, 23.0 - row});
                rt::line(86);
                rt::statement(); column = rt::next(column);      // NEXT column
            }
            rt::statement(); row = rt::next(row);                // NEXT row
        }
        rt::line(87);
        rt::statement(); s.orientation = rt::store(rt::mod(s.orientation + 1.0, 4));
        rt::line(88);
        // The ball follows the same mapping as the walls, so row 22, column 12 becomes row 11,
        // column 22. The old row is saved first because ball_row is overwritten before ball_col
        // needs it.
        rt::statement(); moved = s.ball_row;
        rt::statement(); s.ball_row = rt::store(23.0 - s.ball_col);
        rt::statement(); s.ball_col = moved;
        return;
    }
    rt::line(78);
    rt::statement(); for (float row = 1; row <= 22;) {                  // FOR row = 1 TO 22
        rt::statement(); for (float column = 1; column <= 22;) {        // FOR column = 1 TO 22
            rt::line(79);
            rt::statement();
            // The old top becomes the new right edge: the cell at row 1, column 5 lands at row 5,
            // column 22.
            rt::at(s.grid, {s.layer, row, column}) = rt::at(s.grid, {old_layer, 23.0 - column, row});
            rt::line(80);
            rt::statement(); column = rt::next(column);          // NEXT column
        }
        rt::statement(); row = rt::next(row);                    // NEXT row
    }
    rt::line(81);
    // Adding 3 modulo 4 takes one turn back without going negative: 0 becomes 3.
    rt::statement(); s.orientation = rt::store(rt::mod(s.orientation + 3.0, 4));
    rt::line(82);
    // Here the old column is the value to save. A ball at row 22, column 12 moves to row 12,
    // column 1.
    rt::statement(); moved = s.ball_col;
    rt::statement(); s.ball_col = rt::store(23.0 - s.ball_row);
    rt::statement(); s.ball_row = moved;
    rt::line(83);
    rt::statement();                                                    // GOTO 89
}

void redraw_turned_maze() {
    GameState& s = state();

    rt::line(89);
    // The fill also removes the goal outline and leaves every cell blank, so the loops need to
    // draw walls only.
    rt::statement(); line_bf(1, 1, 400, 432, 0);
    rt::statement(); color(1);
    rt::line(90);
    rt::statement(); for (float row = 1; row <= 22;) {                  // FOR row = 1 TO 22
        rt::line(91);
        rt::statement(); for (float column = 1; column <= 22;) {        // FOR column = 1 TO 22
            rt::line(92);
            rt::statement(); if (rt::at(s.grid, {s.layer, row, column}) == 1) {
                rt::statement(); cell_box(row, column, 3);
            }
            rt::line(93);
            rt::statement(); column = rt::next(column);          // NEXT column
        }
        rt::line(94);
        // The ball is printed as soon as its own row is done, so it appears with the maze around
        // it. A ball in row 0 or 23 matches no row here and shows up only through
        // draw_goal_and_ball.
        rt::statement(); if (s.ball_row == row) {
            rt::statement(); locate(2.0 * s.ball_col + 1.0, s.ball_row);
            rt::statement(); color(2);
            rt::statement(); print(k_ball);
            rt::statement(); color(1);
        }
        rt::line(95);
        rt::statement(); row = rt::next(row);                    // NEXT row
    }
}

void wipe_maze() {
    GameState& s = state();

    rt::line(105);
    // The two bars cross at the centre and reach all four edges, so between them they cover each
    // of the eight outlines draw_goal_and_ball can make, whatever the orientation.
    rt::statement(); line_bf(180, 1, 220, 432, 0);
    rt::statement(); line_bf(9, 190, 392, 240, 0);
    rt::line(106);
    rt::statement(); locate(2.0 * s.ball_col + 1.0, s.ball_row);
    rt::statement(); print(k_two_blanks);
    rt::line(107);
    rt::statement(); for (float i = 0; i <= 11;) {                      // FOR i = 0 TO 11
        rt::line(108);
        // Bands 18 lines high close in from top and bottom. They start at heights 0 and 414 and
        // meet at 198 and 216 when i is 11, so 24 bands cover the picture without overlap.
        rt::statement(); line_step_bf(0, 18.0 * i, 400, 17, 0);
        rt::statement(); line_step_bf(0, 414.0 - 18.0 * i, 400, 17, 0);
        rt::line(109);
        delay(5);
        rt::line(110);
        rt::statement(); i = rt::next(i);                        // NEXT i
    }
}

void redraw_from_centre() {
    GameState& s = state();

    rt::line(116);
    rt::statement(); for (float j = 1; j <= 11;) {                      // FOR j = 1 TO 11
        rt::line(117);
        rt::statement(); for (float column = 1; column <= 22;) {        // FOR column = 1 TO 22
            rt::line(118);
            // Rows are drawn in pairs moving outwards: 11 and 12 for j = 1, 1 and 22 for j = 11.
            // Open cells are drawn too, in colour 0, so the result does not depend on what was
            // there before.
            rt::statement(); cell_box(12.0 - j, column, 3.0 * rt::at(s.grid, {s.layer, 12.0 - j, column}));
            rt::line(119);
            rt::statement(); cell_box(11.0 + j, column, 3.0 * rt::at(s.grid, {s.layer, 11.0 + j, column}));
            rt::line(120);
            rt::statement(); column = rt::next(column);          // NEXT column
        }
        rt::line(121);
        delay(4);
        rt::line(122);
        rt::statement(); j = rt::next(j);                        // NEXT j
    }
}

void erase_maze_spiral() {
    float row = 0;
    float column = 0;
    float direction = 0;
    float run_length = 0;
    float count = 0;

    rt::line(144);
    rt::statement(); row = 1;
    // Column 0 is outside the maze; the first step to the right brings the path onto row 1, column
    // 1.
    rt::statement(); column = 0;
    rt::statement(); direction = 0;
    // Halving 44, 43, 42, 41 and so on gives runs of 22, 21, 21, 20, 20 down to 1, 1, an inward
    // spiral. They add up to 484 steps, and the path ends at row 12, column 11.
    rt::statement(); run_length = 44;
    // Unlike in reveal_maze, no cell is handled before the loop, so the count starts at 0.
    rt::statement(); count = 0;
    for (;;) {
        rt::line(145);
        // FOR step = 1 TO INT(run_length / 2)
        rt::statement(); for (float step = 1, last = rt::store(rt::int_of(run_length / 2.0)); step <= last;) {
            rt::line(146);
            rt::statement(); if (direction == 0) { rt::statement(); column = rt::store(column + 1.0); }
            rt::line(147);
            rt::statement(); if (direction == 1) { rt::statement(); row = rt::store(row + 1.0); }
            rt::line(148);
            rt::statement(); if (direction == 2) { rt::statement(); column = rt::store(column - 1.0); }
            rt::line(149);
            rt::statement(); if (direction == 3) { rt::statement(); row = rt::store(row - 1.0); }
            rt::line(150);
            // Every cell is blanked without looking at the grid, so the erase works for any layer
            // or orientation.
            rt::statement(); cell_box(row, column, 0);
            rt::line(151);
            rt::statement(); count = rt::store(count + 1.0);
            rt::line(152);
            delay_pass();
            rt::line(153);
            // This is the only way out of the outer loop, taken once all 22 times 22 cells are
            // blank.
            rt::statement(); if (count == 484) { rt::statement(); return; }   // GOTO 158
            rt::line(154);
            rt::statement(); step = rt::next(step);              // NEXT step
        }
        rt::line(155);
        rt::statement(); direction = rt::store(rt::mod(direction + 1.0, 4));
        rt::line(156);
        rt::statement(); run_length = rt::store(run_length - 1.0);
        rt::line(157);
        rt::statement();                                                // GOTO 145
    }
}

// clang-format on

}  // namespace ptpn98
