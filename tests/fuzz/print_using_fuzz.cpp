// libFuzzer target for the PRINT USING formatter: any format against any single or string, from
// any cursor and line position. The formatter reads only the format and the item, never needs
// more output than using_output_bound promises, leaves its cursor inside the format, and on an
// unlimited line advances the column by exactly the bytes it wrote.
//
// Input: flags (bit 0: a string item), the column (2 bytes), the width (1 byte), the single's
// bits (4 bytes), the format length (2 bytes), then the format and the string.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lang/print_using_format.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t header = 10;
    if (size < header) return 0;
    const bool string_item = (data[0] & 1) != 0;
    rt::lang::UsingLine line;
    line.column = static_cast<std::uint16_t>(data[1] | data[2] << 8);
    line.width = data[3];
    float value;
    std::memcpy(&value, data + 4, sizeof value);
    const std::size_t rest = size - header;
    const std::size_t format_length = std::min<std::size_t>(data[8] | data[9] << 8, rest);
    // Exact-size copies, so that a read past either end is caught.
    const std::vector<std::uint8_t> format(data + header, data + header + format_length);
    const std::vector<std::uint8_t> text(data + header + format_length, data + size);

    const std::size_t bound = rt::lang::using_output_bound(format.size(), string_item ? text.size() : 0);
    std::size_t cursor = 0;
    // The items of one statement, each from where the last left off.
    for (int item = 0; item < 16; ++item) {
        std::vector<std::uint8_t> out(bound);
        const rt::lang::UsingLine before = line;
        const rt::lang::UsingResult r = string_item
                                            ? rt::lang::format_using_string(format, cursor, text, line, out)
                                            : rt::lang::format_using_number(format, cursor, value, line, out);
        check(r.failure != rt::lang::UsingFailure::output_full);
        check(r.length <= out.size());
        check(r.cursor <= format.size());
        if (before.width == 0) check(line.column == static_cast<std::uint16_t>(before.column + r.length));
        if (r.failure != rt::lang::UsingFailure::none) break;
        check(r.cursor > cursor || cursor == format.size());
        cursor = r.cursor == format.size() ? 0 : r.cursor;
    }
    return 0;
}
