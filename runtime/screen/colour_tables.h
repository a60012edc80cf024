// The graphics and text colour tables of the screen.
#pragma once

#include <array>

#include "platform/base/geometry.h"

namespace rt::screen {

using ColourTable = std::array<platform::Rgb, 16>;

// Text colours by text index: a dim set at 0..7 and a bright set at 8..15, each in the order
// black, blue, red, magenta, green, cyan, yellow, white (the dim black being grey).
inline constexpr ColourTable text_colours = {
    platform::rgb(128, 128, 128), platform::rgb(0, 0, 128),     platform::rgb(128, 0, 0),
    platform::rgb(128, 0, 128),   platform::rgb(0, 128, 0),     platform::rgb(0, 128, 128),
    platform::rgb(128, 128, 0),   platform::rgb(192, 192, 192), platform::rgb(0, 0, 0),
    platform::rgb(0, 0, 255),     platform::rgb(255, 0, 0),     platform::rgb(255, 0, 255),
    platform::rgb(0, 255, 0),     platform::rgb(0, 255, 255),   platform::rgb(255, 255, 0),
    platform::rgb(255, 255, 255),
};

// Graphics colours by colour number: the same sixteen colours as dim/bright pairs.
inline constexpr ColourTable graphics_colours = {
    platform::rgb(0, 0, 0),       platform::rgb(128, 128, 128), platform::rgb(0, 0, 128),
    platform::rgb(0, 0, 255),     platform::rgb(128, 0, 0),     platform::rgb(255, 0, 0),
    platform::rgb(128, 0, 128),   platform::rgb(255, 0, 255),   platform::rgb(0, 128, 0),
    platform::rgb(0, 255, 0),     platform::rgb(0, 128, 128),   platform::rgb(0, 255, 255),
    platform::rgb(128, 128, 0),   platform::rgb(255, 255, 0),   platform::rgb(192, 192, 192),
    platform::rgb(255, 255, 255),
};

// Text index and reverse flag of a text colour (0..15) under a text function (mark dropped).
struct TextLook {
    int index = 0;
    bool reversed = false;
};
constexpr TextLook text_look(int colour, int function) {
    const int f = function & 0xFF;
    TextLook look;
    look.index = (colour % 8) + ((f == 4 || f == 5) ? 8 : 0);
    look.reversed = f == 1 || f == 5 || colour >= 8;
    return look;
}

}  // namespace rt::screen
