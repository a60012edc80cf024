#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace runner {

// The game's cell grid of one layer: rows and columns 0..23, the maze in 1..22, 1 = wall.
constexpr int grid_size = 24;
using Grid = std::array<std::array<std::uint8_t, grid_size>, grid_size>;

enum class Turn : std::uint8_t { clockwise, counter_clockwise };

struct Ball {
    int row = 0;
    int col = 0;
    friend bool operator==(const Ball&, const Ball&) = default;
};

// A maze as the game holds it at a move prompt: the current layer's grid, the counter-clockwise
// quarter turns made since loading (0..3), the resting ball and the loaded maze's goal side.
struct MazePosition {
    Grid grid{};
    int orientation = 0;
    Ball ball;
    int goal_side = 0;
};

// A quarter turn of the grid about the maze's centre, as the game makes it; the border stays open.
Grid turn_grid(const Grid& g, Turn t);
Ball turn_ball(Ball b, Turn t);
int turn_orientation(int orientation, Turn t);

enum class FallEnd : std::uint8_t { rests, clear, miss };
struct FallResult {
    FallEnd end = FallEnd::rests;
    Ball ball;  // where it rests, or its cell in row 23 when it left the maze
};

// The ball falls one row at a time until the cell below it is a wall or it reaches row 23;
// leaving below column 12 - goal_side with the maze unturned clears the round.
FallResult fall(const Grid& g, Ball b, int orientation, int goal_side);

// A shortest sequence of quarter turns that drops the ball through the exit while the maze
// stands as loaded; empty optional when no sequence wins (every way leads to a miss).
std::optional<std::vector<Turn>> shortest_win(const MazePosition& start);

}  // namespace runner
