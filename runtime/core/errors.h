// The runtime's error numbers and operation codes, named once, and the site codes built of them.
#pragma once

#include <cstdint>

namespace rt::core {

// The runtime error numbers that this runtime's statements raise. The numbers are the
// program's external contract: they go to ERR, the registry log and the report.
enum class Error : std::uint16_t {
    none = 0,                    // no error: a raise with it returns at once
    syntax_error = 2,            // an unquoted DATA item holds a colon with more text after it
    return_without_gosub = 3,    // RETURN with no entry of this activation on the return stack
    out_of_data = 4,             // READ with no DATA left
    illegal_function_call = 5,   // an argument out of range; an invalid floating-point operation
    overflow = 6,                // a number too large for its destination, an exponent out of range
    out_of_memory = 7,           // work buffers, string results, drawing targets, array storage
    subscript_out_of_range = 9,  // a subscript outside its dimension; an array over 2 GiB
    duplicate_definition = 10,   // DIM of an array that is already dimensioned
    division_by_zero = 11,       // division by zero
    type_mismatch = 13,          // an item or variable of the wrong kind
    string_stack_full = 16,      // an 86th string pushed on the string stack
    screen_state_missing = 27,   // a window's screen state cannot be reached
    return_stack_full = 32,      // GOSUB or a trap handler with 128 return entries
    array_in_handler = 76,       // DIM or an implicit DIM while a trap handler runs
    string_area_full = 82,       // the string area cannot be grown or shrunk
    work_area_full = 89,         // no PRINT work buffer; the array list would pass 2 GiB
    window_gone = 1000,          // the window a statement names does not exist (any more)
    wrong_object_kind = 1002,    // the object named is not of a kind the statement accepts
    not_pixel_mapping = 1006,    // CLS mode other than 0 on a window not mapped in pixels
};

// The runtime operations that raise; an operation number is the high part of a site code.
enum class Operation : std::uint8_t {
    dim = 0x10,
    color = 0x33,
    cls = 0x34,
    line = 0x39,
    symbol = 0x44,
    inkey = 0x4B,
    print_start = 0x52,
    print_string_item = 0x57,
    using_numeric_item = 0x5C,
    using_string_item = 0x5D,
    using_format = 0x61,
    read = 0x88,
    wait = 0x8E,
    chr = 0x92,
    right = 0x9B,
    space = 0x9C,
    val = 0x9F,
    gosub = 0xB1,  // check 1 GOSUB, check 2 a trap handler's entry
    gosub_return = 0xB2,
    locate = 0xB7,
    array_element = 0xBB,    // first use of an undimensioned array
    array_subscript = 0xBC,  // the subscripts of an element
    string_assign = 0xC2,    // a popped string into a variable
    string_copy = 0xC3,      // one string variable into another
    string_stack = 0xC5,
    string_area = 0xC6,
    array_storage = 0xC7,
    array_list = 0xC8,
    float_check = 0xE0,  // check 1 invalid operation, 2 division by zero, 3 overflow
    integer_divide = 0xE1,
    to_int16 = 0xE3,
    to_int32 = 0xE4,
    to_byte = 0xE5,
    to_single = 0xE6,
    on_goto = 0xEA,
    to_double = 0xF6,
};

// Site code of a check: operation number * 256 + check number (1, 2, ...).
constexpr std::uint32_t site(Operation operation, std::uint32_t check) {
    return static_cast<std::uint32_t>(operation) * 256 + check;
}

}  // namespace rt::core
