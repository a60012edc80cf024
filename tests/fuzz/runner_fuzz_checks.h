#pragma once

// Checks the runner's fuzz targets share: an abort on a broken promise, and printable messages.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/printable_text.h"

namespace fuzz {

inline void check(bool ok) {
    if (!ok) std::abort();
}

// No C0 control, DEL or NUL; text after printable_text has been through once more unchanged,
// less its backslashes (which it doubles), so it is valid UTF-8 without C1 controls too.
inline void check_printable(std::string_view text) {
    std::string without_backslashes;
    for (char c : text) {
        const auto b = static_cast<std::uint8_t>(c);
        check(b >= 0x20 && b != 0x7F);
        if (c != '\\') without_backslashes.push_back(c);
    }
    check(runner::printable_text(without_backslashes) == without_backslashes);
}

}  // namespace fuzz
