// The ten mazes as DATA lines 230-259, the maze choice per round (21-29), load_maze and restore_maze.
#include "game/maze_data.h"

#include "arrays.h"
#include "game/game_state.h"
#include "host.h"
#include "lang.h"

namespace ptpn98 {

namespace {

// Each maze is 22 rows of two 11-bit halves (bit b of the left half is column b + 1, of the
// right half column 12 + b; a set bit is a wall), then its goal_side.
constexpr rt::DataLine k_maze_data[] = {
    {230, "1471, 1726, 1471, 1726, 1408, 1726, 1467, 1726, 0, 1664, 1451, 1726, 1451, 1726, 0"},
    {231, "1536, 1451, 1718, 1451, 1718, 11, 0, 1963, 1718, 1963, 1718, 0, 1718, 2027, 1718"},
    {232, "2027, 1718, 2027, 6, 2027, 1782, 2027, 1782, 3, 0, 2027, 2038, 2027, 2038, 0"},
    {233, "1531, 1786, 1531, 1786, 1531, 1786, 0, 1784, 2043, 1786, 2043, 1786, 3, 0, 2011"},
    {234, "1786, 2011, 1786, 0, 1536, 2011, 1754, 2011, 1754, 27, 0, 2011, 1758, 2011, 1758"},
    {235, "0, 1728, 1887, 1758, 95, 0, 1887, 2014, 31, 2014, 2015, 2014, 2015, 2014, 0"},
    {236, "1525, 1787, 1525, 1787, 5, 1536, 1493, 1770, 1, 1768, 2005, 1770, 2005, 0, 2005"},
    {237, "1706, 2005, 1706, 0, 1696, 1877, 1706, 85, 0, 1877, 1710, 1, 0, 1877, 1966"},
    {238, "21, 1920, 1877, 1982, 1856, 1920, 1879, 1966, 64, 46, 1887, 1966, 1887, 1966, 0"},
    {239, "1535, 2030, 1535, 2030, 0, 2030, 1495, 2030, 1495, 0, 1495, 1902, 7, 1888, 2007"},
    {240, "1902, 23, 0, 1879, 1387, 23, 1384, 1367, 1386, 1280, 1026, 1375, 1402, 0, 1280"},
    {241, "1373, 1402, 321, 0, 1365, 1882, 341, 1856, 1365, 1886, 1029, 0, 1493, 2014, 0"},
    {242, "1783, 2013, 1783, 2013, 1543, 29, 1751, 1885, 7, 1856, 1751, 1877, 16, 1792, 1749"},
    {243, "1879, 1, 80, 2005, 1367, 5, 0, 981, 1493, 5, 1493, 725, 1493, 720, 1024"},
    {244, "725, 1501, 1, 1472, 733, 1503, 192, 0, 733, 2015, 1, 0, 1021, 2047, 1"},
    {245, "1375, 1403, 1375, 1403, 1024, 3, 1373, 1371, 29, 1024, 1373, 1370, 0, 1344, 1885"},
    {246, "1370, 0, 90, 1877, 1882, 85, 1792, 1877, 1887, 5, 0, 1877, 1374, 1, 1280"},
    {247, "2005, 1374, 0, 1374, 2037, 1374, 0, 1024, 2039, 1374, 0, 1280, 2047, 1406, 0"},
    {248, "1015, 2013, 1015, 2013, 7, 29, 759, 1885, 7, 1856, 727, 1877, 192, 1792, 725"},
    {249, "1879, 193, 1872, 1749, 1879, 1, 0, 1749, 1367, 5, 0, 981, 1493, 0, 1025"},
    {250, "725, 1501, 213, 1472, 725, 1493, 4, 16, 757, 2005, 1, 0, 1021, 2047, 1"},
    {251, "1535, 1407, 1535, 1407, 0, 1280, 1493, 1371, 5, 1088, 1397, 1374, 1397, 1280, 1397"},
    {252, "1406, 257, 1024, 1405, 1370, 1, 1280, 1365, 1370, 1, 1048, 1885, 1370, 65, 1024"},
    {253, "1365, 1406, 21, 0, 1877, 1886, 5, 1792, 1397, 1918, 1, 0, 2045, 2046, 0"},
    {254, "2047, 1917, 2047, 1917, 0, 1792, 759, 1909, 240, 0, 757, 1397, 1, 5, 1013"},
    {255, "1493, 0, 5, 727, 1365, 192, 1344, 735, 1367, 512, 0, 725, 1373, 5, 1116"},
    {256, "2005, 1373, 5, 1280, 981, 1365, 1, 4, 1013, 1397, 0, 1025, 1015, 1525, 1"},
    {257, "1535, 1407, 1535, 1407, 0, 1280, 1493, 1370, 5, 1088, 1397, 1374, 1397, 1280, 1397"},
    {258, "1406, 257, 1024, 1405, 1370, 1, 1344, 1397, 1370, 1, 1048, 1877, 1370, 69, 1280"},
    {259, "1877, 1375, 17, 0, 1365, 1886, 1285, 1792, 1397, 1918, 1, 0, 2045, 2046, 0"},
};

}  // namespace

// The span refers to the constant table itself, which lives as long as the program, so callers may
// keep it.
std::span<const rt::DataLine> maze_data() {
    return k_maze_data;
}

// The statements of one numbered line stand together, each after its prologue, as in the
// program's listing.
// clang-format off

void choose_maze() {
    // Rounds fall into three bands: 1 to 10 play the mazes in order, 11 to 18 play mazes 3 to 10
    // mirrored, and from 19 on the maze is drawn at random from 3 to 10. The first two bands
    // return early and leave maze_used and last_random_maze alone.
    GameState& s = state();

    rt::line(21);
    rt::statement(); if (s.round_no < 11) {
        rt::statement(); s.mirrored = 0;
        rt::statement(); s.maze_no = s.round_no;
        rt::statement(); return;                                        // GOTO 30
    }
    rt::line(22);
    rt::statement(); if (s.round_no < 19) {
        rt::statement(); s.mirrored = 1;
        // Round 11 gives maze 3 and round 18 gives maze 10; mazes 1 and 2 have no mirrored round
        // in this band.
        rt::statement(); s.maze_no = rt::store(s.round_no - 8.0);
        rt::statement(); return;                                        // GOTO 30
    }
    rt::line(23);
    // Rounds 25, 31, 37 and so on start a new block of six with all marks cleared. The draw below
    // has only eight candidates, so without this the marks would use them up and the loop would
    // never end; in a block's sixth round five are marked and three are still free.
    rt::statement(); if (rt::mod(s.round_no, 6) == 1 && s.round_no > 19) {
        rt::statement(); for (float j = 1; j <= 10;) {                  // FOR j = 1 TO 10
            rt::statement(); rt::at(s.maze_used, {j}) = 0;
            rt::statement(); j = rt::next(j);                    // NEXT j
        }
    }
    rt::line(24);
    // Rounds 25, 31, 37 and 43 flip the mirroring. Starting from the 1 set in rounds 11 to 18,
    // rounds 19 to 24 stay mirrored, 25 to 30 are plain, 31 to 36 mirrored again, and so on up to
    // 48.
    rt::statement(); if (rt::mod(s.round_no, 6) == 1 && s.round_no > 19 && s.round_no < 49) {
        rt::statement(); s.mirrored = rt::store(1.0 - s.mirrored);
    }
    rt::line(25);
    rt::statement(); if (s.round_no > 48) {
        // From round 49 on each round draws its mirroring anew: a random number below 0.5 gives 0,
        // the rest give 1.
        rt::statement(); s.mirrored = rt::store(rt::int_of(rt::rnd(1) * 2.0));
    }
    for (;;) {
        rt::line(26);
        // Scaling by 8 and adding 3 yields 3 to 10; a random 0.5, for instance, gives 4 + 3 = maze
        // 7.
        rt::statement(); s.maze_no = rt::store(rt::int_of(rt::rnd(1) * 8.0) + 3.0);
        rt::line(27);
        // An unsuitable draw is thrown away and repeated. The check on last_random_maze matters
        // right after the marks are cleared, when the maze of the round before would otherwise be
        // free to come up again.
        rt::statement(); if (rt::at(s.maze_used, {s.maze_no}) == 1 || s.maze_no == s.last_random_maze) {
            rt::statement(); continue;                                  // GOTO 26
        }
        rt::line(28);
        // Round 18 has just played maze 10, but that band does not record it in last_random_maze,
        // so the repeat has to be excluded here by number.
        rt::statement(); if (s.round_no == 19 && s.maze_no == 10) {
            rt::statement(); continue;                                  // GOTO 26
        }
        break;
    }
    rt::line(29);
    // Only the accepted maze is marked; rejected draws leave no trace.
    rt::statement(); rt::at(s.maze_used, {s.maze_no}) = 1;
    rt::statement(); s.last_random_maze = s.maze_no;
}

void load_maze() {
    GameState& s = state();
    float v = 0;

    // RESTORE names its line in the listing, so each maze has its own.
    rt::line(198); rt::statement(); if (s.maze_no == 1) { rt::statement(); rt::restore(230); }
    rt::line(199); rt::statement(); if (s.maze_no == 2) { rt::statement(); rt::restore(233); }
    rt::line(200); rt::statement(); if (s.maze_no == 3) { rt::statement(); rt::restore(236); }
    rt::line(201); rt::statement(); if (s.maze_no == 4) { rt::statement(); rt::restore(239); }
    rt::line(202); rt::statement(); if (s.maze_no == 5) { rt::statement(); rt::restore(242); }
    rt::line(203); rt::statement(); if (s.maze_no == 6) { rt::statement(); rt::restore(245); }
    rt::line(204); rt::statement(); if (s.maze_no == 7) { rt::statement(); rt::restore(248); }
    rt::line(205); rt::statement(); if (s.maze_no == 8) { rt::statement(); rt::restore(251); }
    rt::line(206); rt::statement(); if (s.maze_no == 9) { rt::statement(); rt::restore(254); }
    rt::line(207); rt::statement(); if (s.maze_no == 10) { rt::statement(); rt::restore(257); }
    // READ runs on across the ends of DATA lines, so the one RESTORE above serves three lines of
    // 15 numbers. Entries 0 to 43 are the row halves, entry 44 is the goal side.
    rt::line(208);
    rt::statement(); for (float i = 0; i <= 44;) {                      // FOR i = 0 TO 44
        rt::line(209);
        rt::statement(); rt::read(v);
        rt::line(210);
        rt::statement(); rt::at(s.maze_code, {i}) = v;
        rt::line(211);
        rt::statement(); i = rt::next(i);                        // NEXT i
    }
    rt::line(212);
    rt::statement(); s.goal_side = rt::at(s.maze_code, {44});
    rt::line(213);
    // Mirroring sends column c to 23 - c, which takes start column 10 to 13 and exit column 12 to
    // 11. That is just what the other goal_side stands for, so it must flip together with the
    // walls.
    rt::statement(); if (s.mirrored == 1) { rt::statement(); s.goal_side = rt::store(1.0 - s.goal_side); }
    float column = 0;
    rt::line(214);
    rt::statement(); for (float r = 0; r <= 21;) {                      // FOR r = 0 TO 21
        rt::line(215);
        rt::statement(); for (float h = 0; h <= 1;) {                   // FOR h = 0 TO 1
            rt::line(216);
            rt::statement(); for (float b = 0; b <= 10;) {              // FOR b = 0 TO 10
                rt::line(217);
                rt::statement();
                // Dividing by 2 to the power b and dropping the fraction moves bit b to the units
                // place, and the remainder by 2 isolates it. For 1408, b = 7 gives 11, which is
                // odd, so a wall; b = 9 gives 2, so an open cell.
                v = rt::store(rt::mod(rt::int_of(rt::at(s.maze_code, {2.0 * r + h}) / rt::power(2, b)), 2));
                rt::line(218);
                rt::statement(); if (s.mirrored == 1) {
                    // This is 23 minus the plain column: the left half's bit 0 goes to column 22
                    // and the right half's bit 10 to column 1.
                    rt::statement(); column = rt::store(22.0 - 11.0 * h - b);
                } else {
                    rt::statement(); column = rt::store(11.0 * h + b + 1.0);
                }
                rt::line(219);
                // Layer 0 is the copy that play starts from, and layer 2 below is kept as loaded
                // for restore_maze. Rows and columns 0 and 23 are not written; they form the rim
                // where the ball starts and leaves.
                rt::statement(); rt::at(s.grid, {0, r + 1.0, column}) = v;
                rt::line(220);
                rt::statement(); rt::at(s.grid, {2, r + 1.0, column}) = v;
                rt::line(221);
                rt::statement(); b = rt::next(b);                // NEXT b
            }
            rt::line(222);
            rt::statement(); h = rt::next(h);                    // NEXT h
        }
        rt::line(223);
        rt::statement(); r = rt::next(r);                        // NEXT r
    }
    rt::line(224);
    rt::statement(); rt::return_();
}

void restore_maze() {
    GameState& s = state();

    // Turns overwrite layers 0 and 1 in alternation, so after a turn only layer 2 is sure to hold
    // the maze as loaded. The selected layer and the orientation are not touched here; init_ball
    // sets both to 0 to match the restored copy.
    rt::line(114);
    rt::statement(); for (float row = 1; row <= 22;) {                  // FOR row = 1 TO 22
        rt::statement(); for (float column = 1; column <= 22;) {        // FOR column = 1 TO 22
            rt::statement(); rt::at(s.grid, {0, row, column}) = rt::at(s.grid, {2, row, column});
            rt::statement(); column = rt::next(column);          // NEXT column
        }
        rt::statement(); row = rt::next(row);                    // NEXT row
    }
}

// clang-format on

}  // namespace ptpn98
