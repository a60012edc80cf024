#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "screen/screen_access.h"

namespace rt::screen {

// Writes bytes at the text cursor of the target (the main window) with wrap, scrolling and
// Shift-JIS handling, into the window and the text grid. Returns 0, or the error number
// (27 when the screen state or the text target cannot be made); raises nothing itself.
int console_write(const Target& t, const std::uint8_t* bytes, std::size_t length);
inline int console_write(const Target& t, std::string_view bytes) {
    return console_write(t, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace rt::screen
