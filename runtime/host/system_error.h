// System errors of failing calls as runtime errors, for the device and file operations.
#pragma once

#include <cstdint>

namespace rt::host {

// The runtime error that a failing system call's error value stands for: the first matching
// row of the translation table, 27 for a value it does not hold.
std::uint16_t runtime_error_of_system_error(std::uint32_t system_error);

// Used by the device and file operations when a system call fails: writes the system error
// to "APIERR" of the error log key (a failure to write is ignored) and answers the runtime
// error to raise.
std::uint16_t translate_system_error(std::uint32_t system_error);

}  // namespace rt::host
