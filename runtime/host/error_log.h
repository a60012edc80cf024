// The registry log of the last reported runtime error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/windows/clock.h"

namespace rt::host {

// The registry key that holds the last reported error; every report overwrites its values.
inline constexpr const char* error_log_key = "Software\\KELDAMO\\ZORIX97\\RUNTIME\\ERROR";

// The time of a report as the log keeps it: "%d/%02d/%02d %02d:%02d:%02d" (year, month, day,
// hour, minute, second).
std::string log_time_text(const platform::LocalTime& t);

// Writes MODL, LINE, CODE, FUNC (site >> 8), INFO (site & 0xFF) and TIME, creating the key
// when it is missing. False, with nothing more done, when the registry cannot be written.
bool write_error_log(std::string_view module_name, std::uint16_t number, std::uint16_t line,
                     std::uint32_t site, std::string_view time_text);

}  // namespace rt::host
