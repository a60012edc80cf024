/*
 * Plays the game from its variables: a phase change or an overdue answer leads to wanted_key,
 * which reads the maze, asks the solver for a way and names one key, and press sends that key
 * through the backend. m_waiting and m_pressed_us link the two entry points. on_phase clears the
 * wait before it decides, while on_poll acts only when a press has stayed unanswered for retry_us.
 */
#include "tools/autoplayer.h"

#include <cmath>

#include "arrays.h"
#include "platform/headless/headless_backend.h"

namespace runner {

namespace {

int whole(float v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

MazePosition read_maze_position() {
    ptpn98::GameState& s = ptpn98::state();
    MazePosition p;
    const double layer = whole(s.layer);
    for (int row = 0; row < grid_size; ++row) {
        for (int col = 0; col < grid_size; ++col) {
            p.grid[row][col] = rt::at(s.grid, {layer, double(row), double(col)}) > 0.5f ? 1 : 0;
        }
    }
    // The added 4 lifts a negative remainder into 0..3: -1 stays -1 under % 4, then becomes 3.
    p.orientation = ((whole(s.orientation) % 4) + 4) % 4;
    p.ball = {whole(s.ball_row), whole(s.ball_col)};
    p.goal_side = whole(s.goal_side);
    return p;
}

const char* turn_key(Turn t) {
    return t == Turn::clockwise ? "6" : "4";
}

const char* Autoplayer::wanted_key() {
    using ptpn98::Phase;
    switch (ptpn98::phase()) {
        case Phase::await_move: {
            if (!ptpn98::state().move_prompt_up) return nullptr;
            // Searched afresh at each prompt, so no plan has to be kept in step with the game;
            // only the first turn is used.
            const auto win = shortest_win(read_maze_position());
            // Without a winning way every turn loses; any turn ends the attempt sooner.
            return turn_key(win && !win->empty() ? win->front() : Turn::clockwise);
        }
        case Phase::game_over:
            return "N";
        case Phase::congratulation:
            return "Enter";
        default:
            return nullptr;
    }
}

void Autoplayer::press(const char* key) {
    m_backend.press_key(key);
    m_waiting = true;
    m_pressed_us = m_backend.now_us();
    if (ptpn98::phase() == ptpn98::Phase::await_move) ++m_moves;
}

void Autoplayer::on_phase(ptpn98::Phase) {
    m_waiting = false;
    if (const char* key = wanted_key()) press(key);
}

void Autoplayer::on_poll() {
    if (!m_waiting || m_backend.now_us() - m_pressed_us < retry_us) return;
    if (const char* key = wanted_key()) press(key);
}

}  // namespace runner
