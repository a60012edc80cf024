#pragma once

// The statement interface of the program's DATA, READ, RESTORE and VAL. The program body
// declares its DATA statements as a table, in source order, and hands it over before its first
// statement:
//
//     constexpr rt::DataLine k_data[] = {
//         {230, "1471, 1726, 1471, 1726, ..."},   // 230 DATA 1471, 1726, ...
//         ...
//     };
//     rt::data_store_init(k_data);
//
//     rt::line(330);
//     rt::statement(); rt::restore(233);           // RESTORE 233
//     rt::statement(); rt::read(scratch);          // READ scratch
//     rt::statement(); seed = rt::store(rt::val()); // with the argument on the string stack

#include <cstdint>
#include <span>

#include "lang.h"

namespace rt {

// One DATA statement: its source line (not 0) and its text after the keyword, exactly as
// written: items separated by commas, blanks kept, quotes around quoted items.
struct DataLine {
    std::uint16_t line;
    const char* text;
};

// Builds the DATA store from the program's DATA statements and sets the DATA pointer to the
// first of them. Without any, the pointer is null and every READ raises error 4. The texts are
// copied; the table need not outlive the call.
void data_store_init(std::span<const DataLine> lines);

// RESTORE: the next READ starts with the first item of the DATA statement of `line`, or of the
// first one after it when `line` holds none (past the last: the next READ raises error 4).
void restore(std::uint16_t line);
// RESTORE without a line: back to the first DATA statement.
void restore();

// Type codes of READ targets.
enum class ReadType : std::uint32_t {
    int16 = 0,
    int32 = 1,
    single = 2,
    double_precision = 3,
    byte = 4,
    string = 16,  // a string variable's descriptor
    field = 17,   // a fixed-length field whose descriptor is on the string stack
};

// One target of a READ statement: a numeric variable or element, or a string descriptor.
struct ReadTarget {
    void* address;
    ReadType type;
};

// READ a, b$, ...: fills the targets in order from the DATA items. Errors: no DATA left 4, a
// target type it does not handle 5, a number that does not fit its target 6 (all at the READ
// statement's line); an item that is not a number for a numeric target 13, a colon followed
// by more text in an unquoted item 2 (both at the DATA statement's line). After an error the
// DATA pointer is where it was before the READ.
void read(std::span<const ReadTarget> targets);
// READ of one single-precision variable, the game's only kind.
void read(float& target);
// READ of one string variable: quotes are not part of a quoted item, an unquoted item keeps
// its trailing blanks.
void read_string(StringDescriptor& target);

// VAL(s$) with s$ on the string stack: pops it (releasing a temporary) and returns its number,
// exact for integers, rounded to single for a single and as scanned for a double. Text that
// does not start like a number gives 0; a blank ends the number. An exponent out of range or a
// value beyond its type raises error 6.
double val();

}  // namespace rt
