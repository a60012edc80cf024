#pragma once

#include <cstdint>

#include "game/game_state.h"
#include "tools/maze_solver.h"

namespace platform::headless {
class HeadlessBackend;
}

namespace runner {

// The maze position at a move prompt, read from the game's variables (never from the screen).
MazePosition read_maze_position();

// The key of a turn as the move prompt reads it: "6" clockwise, "4" counter-clockwise.
const char* turn_key(Turn t);

// Plays the game through the keyboard: at every move prompt the first turn of a shortest
// winning sequence, "N" at the replay question, Enter on the congratulation screen.
class Autoplayer {
public:
    // A key the program has not answered after this long (virtual time) is pressed again.
    static constexpr std::uint64_t retry_us = 300'000;

    explicit Autoplayer(platform::headless::HeadlessBackend& backend) : m_backend(backend) {}

    // The game changed its state or its move prompt went up or down.
    void on_phase(ptpn98::Phase p);
    // At every message pump.
    void on_poll();
    // The earliest virtual time at which on_poll may press a key: none while no key waits for
    // its answer.
    std::uint64_t poll_deadline() const { return m_waiting ? m_pressed_us + retry_us : ~std::uint64_t{0}; }

    int moves() const { return m_moves; }

private:
    // What the program waits for now: a key to press, or null.
    const char* wanted_key();
    void press(const char* key);

    platform::headless::HeadlessBackend& m_backend;
    bool m_waiting = false;  // a key was pressed and the program has not moved on yet
    std::uint64_t m_pressed_us = 0;
    int m_moves = 0;
};

}  // namespace runner
