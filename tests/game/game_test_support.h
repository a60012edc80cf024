#pragma once

// Helpers of the game's suites: setting up the program's data the way its start-up leaves it,
// reading the screen, and a shortest-move solver for whole runs.

#include <array>
#include <cstdint>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "arrays.h"
#include "data.h"
#include "game/game_state.h"
#include "game/maze_data.h"
#include "lang.h"
#include "platform/base/geometry.h"
#include "screen/colour_tables.h"
#include "support/runtime_harness.h"

namespace game_test {

using Grid = std::array<std::array<int, 24>, 24>;  // [row][column], 1 = wall

// Inside a running body: the state as the start-up leaves it (arrays dimensioned, DATA
// handed over), with the given delay unit.
// Called again in the same run, it keeps the arrays (an array is dimensioned once) and
// zeroes them.
inline void set_up_program_data(float delay_unit = 1) {
    ptpn98::GameState& s = ptpn98::state();
    if (s.grid.descriptor.data == nullptr) {
        s = ptpn98::GameState{};
        rt::data_store_init(ptpn98::maze_data());
        rt::dim(s.grid, {2, 23, 23});
        rt::dim(s.maze_used, {10});
        rt::dim(s.maze_code, {44});
    } else {
        ptpn98::GameState fresh;
        fresh.grid = s.grid;
        fresh.maze_used = s.maze_used;
        fresh.maze_code = s.maze_code;
        s = fresh;
        for (int l = 0; l <= 2; ++l)
            for (int r = 0; r <= 23; ++r)
                for (int c = 0; c <= 23; ++c) rt::at(s.grid, {double(l), double(r), double(c)}) = 0;
        for (int i = 0; i <= 10; ++i) rt::at(s.maze_used, {double(i)}) = 0;
        for (int i = 0; i <= 44; ++i) rt::at(s.maze_code, {double(i)}) = 0;
    }
    s.delay_unit = delay_unit;
}

// key$ = text
inline void set_key(const char* text) {
    rt::StringDescriptor d{rt::string_kind::constant,
                           static_cast<std::uint32_t>(std::char_traits<char>::length(text)), text};
    rt::push_const(d);
    rt::str_assign(ptpn98::state().key);
}

inline std::string key_text() {
    const rt::StringDescriptor& k = ptpn98::state().key;
    return k.length == 0 ? std::string() : std::string(k.data, k.length);
}

inline float& cell(int layer, int row, int column) {
    return rt::at(ptpn98::state().grid,
                  {static_cast<double>(layer), static_cast<double>(row), static_cast<double>(column)});
}

inline Grid layer_grid(int layer) {
    Grid g{};
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 24; ++c) g[r][c] = static_cast<int>(cell(layer, r, c));
    return g;
}

inline void put_layer(int layer, const Grid& g) {
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 24; ++c) cell(layer, r, c) = static_cast<float>(g[r][c]);
}

// Loads maze k (plain or mirrored) through the game's own subroutine.
inline void load(int maze, int mirrored) {
    ptpn98::state().maze_no = static_cast<float>(maze);
    ptpn98::state().mirrored = static_cast<float>(mirrored);
    rt::gosub(&ptpn98::load_maze);
}

// The bytes of text row `row` from `column`, `count` columns.
inline std::string text_at(int column, int row, int count) {
    const rt::screen::TextGrid& g = test_support::RuntimeHarness::grid();
    std::string s;
    for (int c = column; c < column + count; ++c) s.push_back(static_cast<char>(g.character(c, row)));
    return s;
}

inline std::string text_row(int row) {
    std::string s = text_at(0, row, 80);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

inline platform::Rgb graphics_colour(int n) {
    return rt::screen::graphics_colours[static_cast<std::size_t>(n)];
}

// The centre pixel of cell (row, column) in the backing bitmap.
inline platform::Rgb cell_pixel(int row, int column) {
    return test_support::RuntimeHarness::bitmap().pixel(16 * column + 15, 18 * row + 9);
}

// --- a shortest-move solver over the loaded maze ------------------------------------------

// The maze and the ball as the player sees them: the grid in the current orientation.
struct Position {
    int orientation = 0;
    int row = 0;
    int column = 0;
    bool operator==(const Position&) const = default;
};

inline Grid turned_clockwise(const Grid& g) {
    Grid t{};
    for (int r = 1; r <= 22; ++r)
        for (int c = 1; c <= 22; ++c) t[r][c] = g[23 - c][r];
    return t;
}

inline Grid turned_counter_clockwise(const Grid& g) {
    Grid t{};
    for (int r = 1; r <= 22; ++r)
        for (int c = 1; c <= 22; ++c) t[r][c] = g[c][23 - r];
    return t;
}

// Keys of a shortest sequence of turns that clears the maze from a resting position, or
// nothing when no sequence does. "6" turns clockwise, "4" counter-clockwise.
inline std::optional<std::vector<std::string>> solve(const Grid& loaded, int goal_side, Position start) {
    std::array<Grid, 4> by_orientation;  // counter-clockwise turns of the loaded maze
    by_orientation[0] = loaded;
    for (int o = 1; o < 4; ++o) by_orientation[o] = turned_counter_clockwise(by_orientation[o - 1]);

    enum class End { rests, clears, misses };
    const auto fall = [&](Position& p) {
        const Grid& g = by_orientation[p.orientation];
        while (g[p.row + 1][p.column] != 1) {
            ++p.row;
            if (p.row == 23)
                return p.orientation == 0 && p.column == 12 - goal_side ? End::clears : End::misses;
        }
        return End::rests;
    };

    struct Visit {
        bool seen = false;
        int from = -1;
        char key = 0;
    };
    const auto index = [](const Position& p) { return (p.orientation * 24 + p.row) * 24 + p.column; };
    std::vector<Visit> visits(4 * 24 * 24);
    std::queue<Position> queue;
    visits[index(start)].seen = true;
    queue.push(start);
    while (!queue.empty()) {
        const Position p = queue.front();
        queue.pop();
        for (const char key : {'6', '4'}) {
            Position q = p;
            if (key == '6') {
                q = {(p.orientation + 3) % 4, p.column, 23 - p.row};
            } else {
                q = {(p.orientation + 1) % 4, 23 - p.column, p.row};
            }
            const End end = fall(q);
            if (end == End::misses) continue;
            if (end == End::clears) {
                std::vector<std::string> keys{std::string(1, key)};
                for (int at = index(p); visits[at].from >= 0; at = visits[at].from)
                    keys.insert(keys.begin(), std::string(1, visits[at].key));
                return keys;
            }
            if (visits[index(q)].seen) continue;
            visits[index(q)] = {true, index(p), key};
            queue.push(q);
        }
    }
    return std::nullopt;
}

}  // namespace game_test
