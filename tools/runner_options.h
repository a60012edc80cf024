#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace runner {

struct RunnerOptions {
    int start_hour = 12;
    int start_minute = 0;
    int start_second = 0;
    std::uint64_t quantum_us = 100;
    std::string script_path;  // empty: no script
    bool autoplay = false;
    std::string snapshot_dir = ".";
    bool snapshot_dir_given = false;
    bool snapshot_rounds = false;
    bool round_log = false;
    std::uint64_t max_us = 86'400'000'000ULL;
};

enum class OptionsOutcome : std::uint8_t { run, help, version, error };

struct OptionsParse {
    OptionsOutcome outcome = OptionsOutcome::run;
    RunnerOptions options;
    std::string error;  // for OptionsOutcome::error
};

// Reads the command line (without the program name). Options take their value as the next
// argument or after '='.
OptionsParse parse_options(const std::vector<std::string>& args);

// The text of --help.
std::string usage_text();
// The line of --version: "ptpn98-headless VERSION".
std::string version_line(const char* version);

}  // namespace runner
