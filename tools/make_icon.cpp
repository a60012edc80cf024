// Draws the program's icon "Z1o0dflt" in its two sizes, 32 by 32 and 16 by 16, in the sixteen
// colours of the screen: a small maze in the game's wall blue, the exit bracketed in green and
// the ball "●" resting in the maze's lower left corner.
//
//     ptpn98-make-icon DIR    writes DIR/Z1o0dflt-32.png and DIR/Z1o0dflt-16.png

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/draw/png.h"
#include "platform/draw/surface.h"

namespace {

// The sixteen colours; the icon uses no others.
constexpr std::array<platform::Rgb, 16> palette = {
    platform::rgb(0, 0, 0),       platform::rgb(0, 0, 128),     platform::rgb(0, 128, 0),
    platform::rgb(0, 128, 128),   platform::rgb(128, 0, 0),     platform::rgb(128, 0, 128),
    platform::rgb(128, 128, 0),   platform::rgb(192, 192, 192), platform::rgb(128, 128, 128),
    platform::rgb(0, 0, 255),     platform::rgb(0, 255, 0),     platform::rgb(0, 255, 255),
    platform::rgb(255, 0, 0),     platform::rgb(255, 0, 255),   platform::rgb(255, 255, 0),
    platform::rgb(255, 255, 255),
};
enum Colour : int { black = 0, dark_blue = 1, dark_red = 4, blue = 9, green = 10, red = 12, white = 15 };

// The maze, eight by eight cells: '#' a wall, '.' open. The entry is at the top, the exit at
// the bottom, as in the game.
constexpr std::array<const char*, 8> maze = {
    "####.###",  //
    "#......#",  //
    "#.##.#.#",  //
    "#..#.#.#",  //
    "#..###.#",  //
    "#......#",  //
    "#...##.#",  //
    "######.#",  //
};

void fill(platform::Surface& s, int x0, int y0, int w, int h, int colour) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (x >= 0 && y >= 0 && x < s.width() && y < s.height()) s.set_pixel(x, y, palette[colour]);
}

platform::Surface draw_icon(int size) {
    const int cell = size / 8;
    platform::Surface s(size, size, palette[black]);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            if (maze[r][c] != '#') continue;
            fill(s, c * cell, r * cell, cell, cell, blue);
            // A darker lower edge where the wall ends, so that wall blocks read as blocks.
            if (cell >= 4 && (r == 7 || maze[r + 1][c] != '#'))
                fill(s, c * cell, r * cell + cell - 1, cell, 1, dark_blue);
        }
    }
    // The exit bracket, open towards the maze.
    const int ex = 6 * cell;
    const int ey = size - 1;
    fill(s, ex, ey, cell, 1, green);
    fill(s, ex, ey - cell / 2, 1, cell / 2, green);
    fill(s, ex + cell - 1, ey - cell / 2, 1, cell / 2, green);

    // The ball fills the two by two open cells of the lower left corner.
    const double cx = 1 * cell + cell;
    const double cy = 5 * cell + cell;
    const double radius = cell + 0.1;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d > radius) continue;
            fill(s, x, y, 1, 1, d > radius - 1.0 && size >= 32 ? dark_red : red);
        }
    }
    // A highlight up and to the left.
    const int h = size >= 32 ? 2 : 1;
    fill(s, static_cast<int>(cx - cell / 2.0), static_cast<int>(cy - cell / 2.0), h, h, white);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ptpn98-make-icon DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    for (const int size : {32, 16}) {
        const std::string path = dir + "/Z1o0dflt-" + std::to_string(size) + ".png";
        if (!platform::write_png(draw_icon(size), path)) {
            std::fprintf(stderr, "ptpn98-make-icon: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
