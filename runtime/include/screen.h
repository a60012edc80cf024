#pragma once

// The statement interface of the screen: COLOR, CLS, LINE, LOCATE and PRINT. Every statement
// takes the object designator first (0 is the main window) and all of its optional arguments,
// with a final mask of those the program gave. Colours, modes and flags are 16-bit unsigned,
// so a -1 arrives as 65535; coordinates are singles:
//
//     rt::color(0, 3, 0, 0, 0, rt::color_foreground);           // COLOR 3
//     rt::line_draw(0, 0, 8, 0, 1, 15, 17, 65535, 4, rt::shape_filled_box, 0, 0,
//                   rt::line_first | rt::line_second | rt::line_colour);  // LINE (8,0)-STEP(15,17),4,BF
//     rt::locate(0, 46, 18, 0, rt::locate_column | rt::locate_row);
//     rt::print_start(0); rt::push_const(k_by); rt::print_item(rt::separator_semicolon); rt::print_end();
//
// A statement that finds something wrong raises its runtime error and does nothing more.

#include <cstdint>

namespace rt {

// COLOR (object, foreground, background, graphics colour, function, mask). Functions are 0,
// 1, 4 or 5 (bit 0 reverse, bit 2 bright); text colours 8..15 show 0..7 reversed.
enum ColorMask : std::uint16_t {
    color_foreground = 1,
    color_background = 2,
    color_graphics = 4,
    color_function = 8,
};
void color(std::uint32_t object, std::uint16_t foreground, std::uint16_t background, std::uint16_t graphics,
           std::uint16_t function, std::uint16_t mask);

// CLS (object, mode): 0 text and graphics, 1 the scrolling region, 2 the rows above it, 3 the
// rows below it, 4 all text, 5 graphics only.
void cls(std::uint32_t object, std::uint16_t mode);

// LINE (object, step1, x1, y1, step2, x2, y2, op, colour, shape, fill colour, style, mask).
// op: 65535 the state's raster operation, 0 copy, 1 erase (background colour), 2 AND, 3 OR,
// 4 XOR, 5 invert. style: a pen style number (0 solid, 1 dash, 2 dot, 3 dash-dot,
// 4 dash-dot-dot, 5 none), 65535 for the state's.
enum LineShape : std::uint16_t { shape_line = 0, shape_box = 1, shape_filled_box = 2 };
enum LineMask : std::uint16_t {
    line_first = 1,
    line_second = 2,
    line_colour = 4,
    line_fill_colour = 8,
};
void line_draw(std::uint32_t object, std::uint16_t step1, float x1, float y1, std::uint16_t step2, float x2,
               float y2, std::uint16_t op, std::uint16_t colour, std::uint16_t shape,
               std::uint16_t fill_colour, std::uint16_t style, std::uint16_t mask);

// LOCATE (object, column, row, cursor switch, mask); zero-based column and row.
enum LocateMask : std::uint16_t { locate_column = 1, locate_row = 2, locate_cursor = 4 };
void locate(std::uint32_t object, std::int32_t column, std::int32_t row, std::uint16_t cursor,
            std::uint16_t mask);

// PRINT: the start names the target, each item takes its string off the string stack and is
// followed by its separator, the end does nothing.
enum PrintSeparator : std::uint16_t { separator_none = 0, separator_comma = 1, separator_semicolon = 2 };
void print_start(std::uint32_t object);
void print_item(std::uint16_t separator);
void print_end();

}  // namespace rt

namespace rt {

// SYMBOL (object, STEP, x, y, width factor, height factor, colour, direction, op, mask), with
// the string on top of the string stack: enlarged text drawn as graphics. Mask 1: colour given.
void symbol(std::uint32_t object, std::uint16_t step, float x, float y, std::int32_t width_factor,
            std::int32_t height_factor, std::uint16_t colour, float direction, std::uint16_t op,
            std::uint16_t mask);

}  // namespace rt
