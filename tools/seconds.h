// Seconds as the runner's script and command line write them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace runner {

// The most seconds a time may give: far beyond any run.
constexpr std::uint64_t max_seconds = 1'000'000'000;

// "SECONDS" with up to six decimals ("12", "0.5", ".5"; not "3." or ""), at most max_seconds, as
// microseconds; none when it is not such a number.
std::optional<std::uint64_t> parse_seconds(std::string_view s);

}  // namespace runner
