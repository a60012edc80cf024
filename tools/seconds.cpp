// One rule for seconds, for the script's times and --max-seconds alike.
#include "tools/seconds.h"

#include <algorithm>

namespace runner {

std::optional<std::uint64_t> parse_seconds(std::string_view s) {
    const std::size_t dot = s.find('.');
    // Without a dot, find gives npos, so this takes the whole string.
    const std::string_view whole = s.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : s.substr(dot + 1);
    if (whole.empty() && fraction.empty()) return std::nullopt;
    if (dot != std::string_view::npos && fraction.empty()) return std::nullopt;
    if (fraction.size() > 6) return std::nullopt;
    // An empty part passes, so ".5" gets through with zero whole seconds.
    const auto digits = [](std::string_view d) {
        return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Ten digits at most keep the sum below far under the 64-bit limit, so it cannot wrap before
    // the max_seconds check.
    if (!digits(whole) || !digits(fraction) || whole.size() > 10) return std::nullopt;
    std::uint64_t seconds = 0;
    for (const char c : whole) seconds = seconds * 10 + static_cast<std::uint64_t>(c - '0');
    if (seconds > max_seconds) return std::nullopt;
    std::uint64_t micro = 0;
    // Missing decimals count as zeros: the "5" of "0.5" becomes 500000 microseconds, while "05"
    // becomes 50000.
    for (std::size_t k = 0; k < 6; ++k)
        micro = micro * 10 + (k < fraction.size() ? static_cast<std::uint64_t>(fraction[k] - '0') : 0);
    return seconds * 1'000'000 + micro;
}

}  // namespace runner
