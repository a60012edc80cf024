#pragma once

// The statement interface of the language services: checked numbers and strings. Numbers are
// singles held in float variables; expressions are evaluated in double and checked:
//
//     x = rt::store(x * 2.0 + y);          // the store rounds to single and checks
//     rt::push_var(key); rt::push_const(k_six);
//     if (rt::str_eq()) ...                // IF key$ = "6"
//     rt::push_var(clock); rt::right_s(1); rt::str_assign(cur_digit);
//
// Strings travel on the string stack: push operations put one string on it, the consuming
// operations (assignment, comparison, the string functions, PRINT) take theirs off it.

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace rt {

// Kinds of a string descriptor.
namespace string_kind {
constexpr std::uint32_t constant = 0x00;       // bytes of the program image, never freed
constexpr std::uint32_t variable = 0x10;       // string variable or array element; owns a heap block
constexpr std::uint32_t field = 0x11;          // fixed-length field, pushed by value
constexpr std::uint32_t fixed = 0x12;          // fixed-length variable, bytes follow the descriptor
constexpr std::uint32_t fixed_element = 0x13;  // fixed-length array element, likewise
constexpr std::uint32_t temporary = 0x20;      // result held on the string stack; owns a heap block
}  // namespace string_kind

// A string: its kind in the first byte of a 32-bit word (the other three bytes 0), its length
// in bytes and its first byte (null when the length is 0). A variable that was never assigned
// is all zero and reads as the empty string.
struct StringDescriptor {
    std::uint32_t kind = 0;
    std::uint32_t length = 0;
    const char* data = nullptr;
};

// A program string constant over the bytes of a literal (without its terminator).
template <std::size_t N>
constexpr StringDescriptor string_constant(const char (&bytes)[N]) {
    return StringDescriptor{string_kind::constant, static_cast<std::uint32_t>(N - 1),
                            N > 1 ? bytes : nullptr};
}

// --- numbers ---------------------------------------------------------------------------------

// The check after a floating-point operation: invalid operation raises error 5, otherwise
// division by zero 11, otherwise overflow 6; then the flags start afresh.
void check_float();

// Rounds an expression to single for a store into a variable and checks it (beyond the single
// range: error 6).
float store(double value);

// NEXT: the loop counter plus its step, as a checked store. Two numbers below 1e38 in
// magnitude add without raising any floating-point error flag, and every operation before
// was checked already, so that sum needs no look at the flags.
inline float next(float counter, double step = 1.0) {
    if (counter < 1e38f && counter > -1e38f && step < 1e38 && step > -1e38)
        return static_cast<float>(counter + step);
    return store(counter + step);
}

// Conversions, rounding half away from zero and range-checked (error 6).
std::int16_t to_int16(double value);
std::int32_t to_int32(double value);
std::uint8_t to_byte(double value);
// Argument passing: IEEE rounding, finite results only (error 6).
float to_single(double value);
double to_double(double value);

// INT: the largest integer not above the value.
double int_of(double value);
// x MOD y on 32-bit integers (a divisor that rounds to 0 raises error 11); the remainder has
// the sign of the dividend. -2147483648 MOD -1 is 0.
double mod(double x, double y);
// x \ y on 32-bit integers, truncated toward zero (divisor 0: error 11; overflow: error 6).
double int_divide(double x, double y);
// x ^ y, checked.
double power(double x, double y);

// --- strings ---------------------------------------------------------------------------------

// Pushes a string variable by reference.
void push_var(StringDescriptor& variable);
// Pushes a temporary copy of a constant's bytes.
void push_const(const StringDescriptor& constant);
// Pushes the empty temporary.
void push_empty();

// A$ = expression: pops a string into the variable, adopting a temporary without a copy.
void str_assign(StringDescriptor& variable);
// A$ = B$, without the stack. A$ = A$ keeps the value.
void str_assign_var(StringDescriptor& destination, const StringDescriptor& source);

enum class StringOrder : int { left_smaller = -1, equal = 0, left_greater = 1 };
// Pops the right and then the left operand and compares their bytes as unsigned values; on a
// common prefix the shorter string is the smaller.
StringOrder str_compare();
inline bool str_eq() {
    return str_compare() == StringOrder::equal;
}
inline bool str_ne() {
    return str_compare() != StringOrder::equal;
}

// RIGHT$(s$, count) with s$ on the stack: the last count bytes (negative count: error 5).
void right_s(std::int32_t count);
// SPACE$(count): count blanks (negative count: error 5).
void space_s(std::int32_t count);
// CHR$(code, ...): one byte per code (a code above 255, read unsigned: error 5).
void chr_s(std::int32_t code);
void chr_s(std::initializer_list<std::int32_t> codes);

}  // namespace rt

// --- keyboard, timing and random numbers ----------------------------------------------------

namespace rt {

// INKEY$(window): pushes the next key as a one-byte string, or the empty string.
void inkey_s(std::uint32_t window);
// WAIT n: pauses n × 10 ms without serving the window (n outside 0..65535: error 5).
void wait(double n);
// TIME$: pushes the time of day as "HH:MM:SS".
void time_s();
// RND(x), a number between 0 and 1 (0 repeats the last one, a negative x restarts).
float rnd(double x);
// RANDOMIZE n.
void randomize(double n);

}  // namespace rt
