#pragma once

// The game's statements in the forms it writes them, as calls with the argument lists of the
// runtime's statement interface. Each function is one statement's work without its prologue:
// the program body runs rt::statement() before each of them.
//
// FOR and NEXT are written in place: `rt::statement(); for (float v = first, last = limit;
// v <= last;)` runs the FOR's prologue, then evaluates its limit once and keeps it as a single,
// as BASIC does; `rt::statement(); v = rt::next(v);` is the NEXT.

#include <cstdint>
#include <initializer_list>

#include "lang.h"
#include "print_using.h"
#include "screen.h"

namespace ptpn98 {

// A colour number as a statement argument.
inline std::uint16_t colour_arg(double value) {
    return static_cast<std::uint16_t>(rt::to_int16(value));
}

// CLS
inline void cls() {
    rt::cls(0, 0);
}

// COLOR foreground
inline void color(double foreground) {
    rt::color(0, colour_arg(foreground), 0, 0, 0, rt::color_foreground);
}

// LOCATE column, row
inline void locate(double column, double row) {
    rt::locate(0, rt::to_int32(column), rt::to_int32(row), 0, rt::locate_column | rt::locate_row);
}

// PRINT "text";
inline void print(const rt::StringDescriptor& text) {
    rt::print_start(0);
    rt::push_const(text);
    rt::print_item(rt::separator_semicolon);
    rt::print_end();
}

// PRINT SPACE$(count);
inline void print_spaces(double count) {
    rt::print_start(0);
    rt::space_s(rt::to_int32(count));
    rt::print_item(rt::separator_semicolon);
    rt::print_end();
}

// PRINT USING format; "label"; value;
inline void print_using(const rt::StringDescriptor& format, const rt::StringDescriptor& label, float value) {
    rt::push_const(format);
    rt::print_using_start(0);
    rt::push_const(label);
    rt::print_using_string(rt::separator_semicolon);
    rt::print_using_number(value, rt::separator_semicolon);
    rt::print_using_end();
}

// PRINT USING format; value;
inline void print_using(const rt::StringDescriptor& format, float value) {
    rt::push_const(format);
    rt::print_using_start(0);
    rt::print_using_number(value, rt::separator_semicolon);
    rt::print_using_end();
}

constexpr std::uint16_t k_given_points_and_colour = rt::line_first | rt::line_second | rt::line_colour;

// LINE (x1, y1)-(x2, y2), colour
inline void line(double x1, double y1, double x2, double y2, double colour) {
    rt::line_draw(0, 0, rt::to_single(x1), rt::to_single(y1), 0, rt::to_single(x2), rt::to_single(y2), 65535,
                  colour_arg(colour), rt::shape_line, 0, 65535, k_given_points_and_colour);
}

// LINE (x1, y1)-(x2, y2), colour, BF
inline void line_bf(double x1, double y1, double x2, double y2, double colour) {
    rt::line_draw(0, 0, rt::to_single(x1), rt::to_single(y1), 0, rt::to_single(x2), rt::to_single(y2), 65535,
                  colour_arg(colour), rt::shape_filled_box, 0, 0, k_given_points_and_colour);
}

// LINE (x, y)-STEP(dx, dy), colour, BF
inline void line_step_bf(double x, double y, double dx, double dy, double colour) {
    rt::line_draw(0, 0, rt::to_single(x), rt::to_single(y), 1, rt::to_single(dx), rt::to_single(dy), 65535,
                  colour_arg(colour), rt::shape_filled_box, 0, 0, k_given_points_and_colour);
}

// The box of cell (row, column): LINE (16 column + 8, 18 row)-STEP(15, 17), colour, BF
inline void cell_box(double row, double column, double colour) {
    line_step_bf(16.0 * column + 8.0, 18.0 * row, 15, 17, colour);
}

// SYMBOL (x, y), "text", width factor, height factor, colour, 0
inline void symbol(double x, double y, const rt::StringDescriptor& text, double width_factor,
                   double height_factor, double colour) {
    rt::push_const(text);
    rt::symbol(0, 0, rt::to_single(x), rt::to_single(y), rt::to_int32(width_factor),
               rt::to_int32(height_factor), colour_arg(colour), 0, 65535, 1);
}

// variable$ = INKEY$
inline void inkey_into(rt::StringDescriptor& variable) {
    rt::inkey_s(0);
    rt::str_assign(variable);
}

// variable$ = RIGHT$(TIME$, count)
inline void time_digits_into(rt::StringDescriptor& variable, std::int32_t count) {
    rt::time_s();
    rt::right_s(count);
    rt::str_assign(variable);
}

// variable$ = ""
inline bool is_empty(rt::StringDescriptor& variable) {
    rt::push_var(variable);
    rt::push_empty();
    return rt::str_eq();
}

// variable$ = "text"
inline bool equals(rt::StringDescriptor& variable, const rt::StringDescriptor& text) {
    rt::push_var(variable);
    rt::push_const(text);
    return rt::str_eq();
}

// variable$ = CHR$(code)
inline bool equals_chr(rt::StringDescriptor& variable, std::int32_t code) {
    rt::push_var(variable);
    rt::chr_s(code);
    return rt::str_eq();
}

// a OR b OR ...: every operand is evaluated, in order, as in BASIC.
inline bool any_of(std::initializer_list<bool> operands) {
    bool result = false;
    for (const bool b : operands) result = result || b;
    return result;
}

}  // namespace ptpn98
