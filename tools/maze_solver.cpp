/*
 * Finds the fewest quarter turns that bring the ball out through the exit. shortest_win prepares
 * the grid of all four orientations once, then searches breadth-first: each step turns the ball
 * and the orientation, picks the matching grid and lets the ball fall. turn_grid, turn_ball and
 * turn_orientation must agree on direction, or the ball would fall through a grid it does not
 * stand in.
 */
#include "tools/maze_solver.h"

namespace runner {

// Reads backwards from the target cell, the inverse of turn_ball: clockwise, cell (1, 1) lands on
// (1, 22), and out[1][22] reads g[1][1].
Grid turn_grid(const Grid& g, Turn t) {
    Grid out{};
    for (int row = 1; row <= 22; ++row) {
        for (int col = 1; col <= 22; ++col) {
            out[row][col] = t == Turn::clockwise ? g[23 - col][row] : g[col][23 - row];
        }
    }
    return out;
}

Ball turn_ball(Ball b, Turn t) {
    if (t == Turn::clockwise) return {b.col, 23 - b.row};
    return {23 - b.col, b.row};
}

// Clockwise adds 3 rather than subtracting 1, which keeps the result in 0..3: 0 becomes 3.
int turn_orientation(int orientation, Turn t) {
    return (orientation + (t == Turn::clockwise ? 3 : 1)) % 4;
}

// The ball must start above row 23, since the loop reads the row below it first.
FallResult fall(const Grid& g, Ball b, int orientation, int goal_side) {
    while (g[b.row + 1][b.col] != 1) {
        ++b.row;
        if (b.row == 23) {
            const bool exit = orientation == 0 && b.col == 12 - goal_side;
            return {exit ? FallEnd::clear : FallEnd::miss, b};
        }
    }
    return {FallEnd::rests, b};
}

std::optional<std::vector<Turn>> shortest_win(const MazePosition& start) {
    // The grid of every orientation, reached from the current one by counter-clockwise turns.
    std::array<Grid, 4> grids;
    grids[start.orientation % 4] = start.grid;
    for (int k = 1; k < 4; ++k) {
        const int from = (start.orientation + k - 1) % 4;
        grids[(from + 1) % 4] = turn_grid(grids[from], Turn::counter_clockwise);
    }

    // Breadth-first over (orientation, resting cell); each node remembers how it was reached.
    struct Node {
        int orientation;
        Ball ball;
        int parent;
        Turn turn;
    };
    std::vector<Node> nodes;
    std::array<std::array<std::array<bool, grid_size>, grid_size>, 4> seen{};
    auto index_ok = [](Ball b) { return b.row >= 0 && b.row < grid_size && b.col >= 0 && b.col < grid_size; };
    if (!index_ok(start.ball) || start.ball.row >= 23) return std::nullopt;

    nodes.push_back({start.orientation % 4, start.ball, -1, Turn::clockwise});
    seen[start.orientation % 4][start.ball.row][start.ball.col] = true;
    // The winning turn has no node of its own, so it comes first; the walk to the root then
    // collects turns backwards, and the root's placeholder turn is left out.
    auto path_to = [&](int node, Turn last) {
        std::vector<Turn> turns{last};
        for (int i = node; nodes[i].parent >= 0; i = nodes[i].parent) turns.push_back(nodes[i].turn);
        return std::vector<Turn>(turns.rbegin(), turns.rend());
    };
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (const Turn t : {Turn::clockwise, Turn::counter_clockwise}) {
            const Node n = nodes[i];
            const int o = turn_orientation(n.orientation, t);
            const FallResult r = fall(grids[o], turn_ball(n.ball, t), o, start.goal_side);
            if (r.end == FallEnd::clear) return path_to(static_cast<int>(i), t);
            if (r.end == FallEnd::miss || seen[o][r.ball.row][r.ball.col]) continue;
            // Marked when queued, so a resting place enters the list once and the search ends.
            seen[o][r.ball.row][r.ball.col] = true;
            nodes.push_back({o, r.ball, static_cast<int>(i), t});
        }
    }
    return std::nullopt;
}

}  // namespace runner
