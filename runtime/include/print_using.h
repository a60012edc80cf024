#pragma once

// The statement interface of PRINT USING. One statement is a start with the format string on
// the string stack, one call per item, and an end:
//
//     rt::push_const(k_round_label); rt::print_using_start(0);   // PRINT USING "@##";
//     rt::push_var(label); rt::print_using_string(rt::separator_semicolon);
//     rt::print_using_number(round_no, rt::separator_semicolon);
//     rt::print_using_end();
//
// Each item writes the format's literal text before its field, the field, and the literal
// text after it up to the next field, at the text cursor; a used-up format starts again from
// its beginning. Separator codes are those of PRINT (0 none, 1 comma, 2 semicolon); with 0 the
// item's text ends with CR LF.

#include <cstdint>

namespace rt {

// Pops the format string and names the target (0 is the main window).
void print_using_start(std::uint32_t object);
// A numeric item: the value as a single.
void print_using_number(float value, std::uint16_t separator);
// A string item, with the string on the string stack.
void print_using_string(std::uint16_t separator);
// Frees the statement's copy of the format.
void print_using_end();

}  // namespace rt
