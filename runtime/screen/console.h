// console_write: text at the cursor of the main window with wrap, scroll and Shift-JIS.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "screen/screen_access.h"

namespace rt::screen {

// Writes bytes at the text cursor of the target (the main window) with wrap, scrolling and
// Shift-JIS handling, into the window and the text grid. Returns none, or the error
// (screen_state_missing when the screen state or the text target cannot be made, overflow when
// the last graphics point does not map to a pixel); raises nothing itself.
core::Error console_write(const Target& t, const std::uint8_t* bytes, std::size_t length);
inline core::Error console_write(const Target& t, std::string_view bytes) {
    return console_write(t, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace rt::screen
