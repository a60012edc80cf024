// The checks on numbers: floating-point flags, stores, conversions to integer arguments.
#include "lang/number_checks.h"

#include <cfenv>
#include <cmath>
#include <cstdint>

#include "core/raise.h"
#include "lang.h"

namespace rt::lang {

namespace {

constexpr std::uint32_t check_range = 1;
constexpr std::uint32_t check_divisor = 1;

template <typename Int>
bool convert(double value, double low, double high, core::Operation operation, Int& out) {
    const double r = round_half_away(value);
    if (!(r >= low && r <= high)) {  // NaN fails too
        core::raise_error(core::Error::overflow, core::site(operation, check_range));
        out = 0;
        return false;
    }
    out = static_cast<Int>(r);
    return true;
}

}  // namespace

double round_half_away(double value) {
    if (value > 0) return std::trunc(value + 0.5);
    if (value < 0) return std::trunc(value - 0.5);
    return value;
}

bool convert_to_int16(double value, std::int16_t& out) {
    return convert(value, -32768.0, 32767.0, core::Operation::to_int16, out);
}

bool convert_to_int32(double value, std::int32_t& out) {
    return convert(value, -2147483648.0, 2147483647.0, core::Operation::to_int32, out);
}

bool convert_to_byte(double value, std::uint8_t& out) {
    return convert(value, 0.0, 255.0, core::Operation::to_byte, out);
}

}  // namespace rt::lang

namespace rt {

using namespace rt::lang;

namespace {

// The error flags that stand, as fetestexcept gives them: on x86-64 those of the x87 unit and
// of SSE together, read here without the library call.
int raised_errors() {
#if defined(__x86_64__) && defined(__GNUC__)
    unsigned short x87 = 0;
    __asm__ volatile("fnstsw %0" : "=am"(x87));
    unsigned int sse = 0;
    __asm__ volatile("stmxcsr %0" : "=m"(sse));
    return static_cast<int>((x87 | sse) & (FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW));
#else
    return std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
#endif
}

}  // namespace

void check_float() {
    const int raised = raised_errors();
    // Underflow and inexact are no errors; left standing they change no later check.
    if (raised == 0) return;
    std::feclearexcept(FE_ALL_EXCEPT);
    if (raised & FE_INVALID) {
        core::raise_error(core::Error::illegal_function_call, core::site(core::Operation::float_check, 1));
    } else if (raised & FE_DIVBYZERO) {
        core::raise_error(core::Error::division_by_zero, core::site(core::Operation::float_check, 2));
    } else {
        core::raise_error(core::Error::overflow, core::site(core::Operation::float_check, 3));
    }
}

float store(double value) {
    const float single = settle(static_cast<float>(value));
    check_float();
    return single;
}

std::int16_t to_int16(double value) {
    std::int16_t out = 0;
    convert_to_int16(value, out);
    return out;
}

std::int32_t to_int32(double value) {
    // Whole numbers in range (indices, coordinates, the usual arguments) need no rounding.
    if (value >= -2147483648.0 && value <= 2147483647.0) {
        const auto whole = static_cast<std::int32_t>(value);
        if (static_cast<double>(whole) == value) return whole;
    }
    std::int32_t out = 0;
    convert_to_int32(value, out);
    return out;
}

std::uint8_t to_byte(double value) {
    std::uint8_t out = 0;
    convert_to_byte(value, out);
    return out;
}

float to_single(double value) {
    const float single = settle(static_cast<float>(value));
    if (!std::isfinite(single)) {
        core::raise_error(core::Error::overflow, core::site(core::Operation::to_single, check_range));
        return 0;
    }
    return single;
}

double to_double(double value) {
    if (!std::isfinite(value)) {
        core::raise_error(core::Error::overflow, core::site(core::Operation::to_double, check_range));
        return 0;
    }
    return value;
}

double int_of(double value) {
    return std::floor(value);
}

double mod(double x, double y) {
    std::int32_t dividend = 0;
    std::int32_t divisor = 0;
    if (!convert_to_int32(x, dividend) || !convert_to_int32(y, divisor)) return 0;
    if (divisor == 0) {
        core::raise_error(core::Error::division_by_zero,
                          core::site(core::Operation::integer_divide, check_divisor));
        return 0;
    }
    // Any remainder by -1 is 0; taking it apart also keeps -2147483648 MOD -1 defined.
    if (divisor == -1) return 0;
    return dividend % divisor;
}

double int_divide(double x, double y) {
    std::int32_t dividend = 0;
    std::int32_t divisor = 0;
    if (!convert_to_int32(x, dividend) || !convert_to_int32(y, divisor)) return 0;
    if (divisor == 0) {
        core::raise_error(core::Error::division_by_zero,
                          core::site(core::Operation::integer_divide, check_divisor));
        return 0;
    }
    // In 64 bits, so that -2147483648 \ -1 gives the number 2147483648.
    return static_cast<double>(std::int64_t{dividend} / divisor);
}

double power(double x, double y) {
    double result = 1;
    if (y == 0) {
        result = 1;
    } else if (x == 0) {
        result = 0;
    } else {
        long double magnitude;
        const bool integer_exponent = std::trunc(y) == y;
        if (x < 0 && !integer_exponent) {
            // A negative base with a fractional exponent: 2^16383, which no double holds, so
            // the check reports the overflow.
            magnitude = std::ldexp(1.0L, 16383);
        } else {
            magnitude =
                std::exp2l(static_cast<long double>(y) * std::log2l(std::fabs(static_cast<long double>(x))));
        }
        if (x < 0 && integer_exponent && std::fmod(y, 2.0) != 0) magnitude = -magnitude;
        result = settle(static_cast<double>(settle(magnitude)));
    }
    check_float();
    return result;
}

}  // namespace rt
