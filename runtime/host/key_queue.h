// A window's key queue of one-byte codes, filled by the window procedure, read by INKEY$.
#pragma once

#include <cstdint>

namespace rt::host {

// A window's key queue: a ring of 256 one-byte codes that holds at most 255, so that equal
// indexes mean empty. Both indexes advance modulo 256.
struct KeyQueue {
    std::uint8_t read_index = 0;
    std::uint8_t write_index = 0;
    std::uint16_t shift_state = 0;  // bit 0 Shift held, bit 1 Ctrl held
    std::uint8_t reserved[12] = {};
    std::uint8_t ring[256] = {};

    bool empty() const { return read_index == write_index; }
    bool full() const { return static_cast<std::uint8_t>(write_index + 1) == read_index; }
    int count() const { return static_cast<std::uint8_t>(write_index - read_index); }
    void clear() { read_index = write_index = 0; }
};
static_assert(sizeof(KeyQueue) == 272);

constexpr std::uint16_t shift_held = 1;
constexpr std::uint16_t ctrl_held = 2;

// Puts a code; a full queue drops it with a beep and keeps the earlier codes.
void put_code(KeyQueue& q, std::uint8_t code);
// Puts the characters of a function key's string (index 0..11), stopping at the first that
// does not fit.
void put_function_key(KeyQueue& q, int index);
// Removes and returns the oldest code, without the break handling of take_code.
std::uint8_t pop_code(KeyQueue& q);

// The strings of F1..F12, 16 bytes each, all empty in this program: the run's (HostRun).
using FunctionKeyStrings = char[12][16];
FunctionKeyStrings& function_key_strings();

}  // namespace rt::host
