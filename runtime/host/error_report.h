// Reporting an unhandled runtime error or a break to the user.
#pragma once

#include <cstdint>

#include "host.h"

namespace rt::host {

enum class KeyWait : std::uint8_t { after_error, interrupted };

// Logs and shows the report of an unhandled runtime error; returns to the raise, which ends
// the program.
void report_error(const ModuleRecord* module, std::uint16_t number, std::uint16_t line, std::uint32_t site);

// The raise handler the host installs: reports the error that the error registers hold.
void handle_raised_error(std::uint16_t number, std::uint32_t site);

// Shows the key prompt (after the break text when interrupted) and waits for a key.
void wait_for_any_key(KeyWait kind);

}  // namespace rt::host
