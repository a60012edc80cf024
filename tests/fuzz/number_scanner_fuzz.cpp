// libFuzzer target for the number scanner, scan as type, the radix reader and VAL. Any text
// scans without reading past its end, leaves the cursor inside the text, and stores values that
// fit the type reported.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/raise.h"
#include "lang/number_scanner.h"
#include "lang/val.h"

namespace {

using rt::lang::NumberPlace;
using rt::lang::ScanMode;
using rt::lang::ScanType;

void check(bool ok) {
    if (!ok) std::abort();
}

void check_stored(ScanType type, const NumberPlace& place) {
    switch (type) {
        case ScanType::single:
            check(std::isfinite(place.single));
            break;
        case ScanType::double_precision:
            check(std::isfinite(place.double_precision));
            break;
        case ScanType::int16:
        case ScanType::int32:
        case ScanType::byte:
        case ScanType::no_number:
        case ScanType::overflow:
            break;
        default:
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Raising returns at once, so VAL's errors end nothing here.
    rt::core::switch_raising_off();

    // The scanner reads NUL-terminated text; the text stops at the first NUL of the input.
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    const char* begin = text.data();
    const char* end = begin + std::strlen(begin);

    const rt::lang::Scan s = rt::lang::scan_number(begin);
    check(s.end >= begin && s.end <= end);
    if (!rt::lang::scan_failed(s.kind)) check(std::isfinite(s.value));

    const ScanMode modes[] = {ScanMode::choose,           ScanMode::int16, ScanMode::int32, ScanMode::single,
                              ScanMode::double_precision, ScanMode::byte};
    for (ScanMode mode : modes) {
        const char* cursor = begin;
        NumberPlace place{};
        const ScanType type = rt::lang::scan_as_type(cursor, place, mode);
        check(cursor >= s.end && cursor <= end);
        check_stored(type, place);
        if (mode != ScanMode::choose && static_cast<int>(type) > 0)
            check(static_cast<int>(type) == static_cast<int>(mode));
        // The value stored is the scanned value in that type.
        if (type == ScanType::double_precision && mode == ScanMode::double_precision) {
            check(place.double_precision == static_cast<double>(s.value));
        }
    }

    // The radix reader and VAL get the bytes without a terminator, so reading past the given
    // length is caught.
    std::vector<char> exact(data, data + size);
    double value = 0;
    if (rt::lang::read_radix_number(exact.data(), exact.size(), value))
        check(std::isfinite(value) && value >= 0);
    const double v = rt::lang::val_bytes(exact.data(), static_cast<std::uint32_t>(exact.size()));
    check(std::isfinite(v));
    return 0;
}
