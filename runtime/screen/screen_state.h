// The per-window screen state: text grid size, cursor, colours, view and the last point.
#pragma once

#include <cstdint>

#include "platform/base/geometry.h"
#include "platform/draw/painter.h"
#include "screen/colour_tables.h"

namespace rt::screen {

constexpr int text_columns = 80;
constexpr int text_rows = 24;
// The layout of the game is built on this cell whatever the font measures.
constexpr int cell_width_px = 8;
constexpr int cell_height_px = 18;

// Text function bits: reverse, bright; 0x8000 marks a reverse set automatically by a text
// colour above 7.
constexpr std::int32_t function_mark = 0x8000;

// The per-window screen state. Every screen statement takes a copy, works on it and writes it
// back. Nothing stores it, so its fields are typed for their use.
struct ScreenState {
    platform::Rect client_rect;
    platform::Rect frame_rect;
    platform::Rect surface_rect;
    std::int32_t view_col = 0;
    std::int32_t view_row = 0;
    std::int32_t text_colour = 7;
    std::int32_t back_colour = 0;
    std::int32_t graph_colour = 15;
    std::int32_t text_function = 4;
    std::int32_t columns = text_columns;
    std::int32_t rows = text_rows;
    std::int32_t print_width = text_columns;
    std::int32_t cursor_col = 0;
    std::int32_t cursor_row = 0;
    bool cursor_on = false;
    bool has_focus = false;
    std::int32_t scroll_top = 0;
    std::int32_t scroll_lines = text_rows;
    std::int32_t cell_width = cell_width_px;
    std::int32_t cell_height = cell_height_px;
    bool proportional = false;
    platform::Rgb text_rgb = text_colours[15];
    float last_x = 0.0f;
    float last_y = 0.0f;
    std::int32_t view_right = 0;
    std::int32_t view_top = 0;
    std::int32_t view_left = 0;
    std::int32_t view_bottom = 0;
    float world_x1 = 0.0f;
    float world_y2 = 0.0f;
    float world_x2 = 0.0f;
    float world_y1 = 0.0f;
    std::int32_t map_mode = 0;
    platform::RasterOp raster_op = platform::RasterOp::copy_pen;
    platform::Rgb graph_rgb = graphics_colours[15];
    platform::Rgb back_rgb = graphics_colours[0];
    std::int32_t fill_style = 0;
    platform::Rgb fill_rgb = graphics_colours[15];
    std::int32_t pen_style = 0;
    std::int32_t pen_width = 0;
    bool use_bitmap = true;
    ColourTable text_palette = text_colours;
    ColourTable graph_palette = graphics_colours;
    std::uint8_t pending_lead = 0;
    std::int32_t pending_col = 0;
    std::int32_t pending_row = 0;

    int surface_width() const { return cell_width * columns; }
    int surface_height() const { return cell_height * rows; }
};

// A state with the initial values for a screen of `columns` by `rows` cells of the given size.
ScreenState initial_screen_state(int columns, int rows, int cell_width, int cell_height);

}  // namespace rt::screen
