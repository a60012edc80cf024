// libFuzzer target for the runner's command line. The input is the arguments, split at NUL
// bytes (an argument never holds one). Any command line is refused with a printable message,
// answers --help or --version when one of them is there, or reads as options in their ranges
// that, written back as a command line, read as the same options again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "runner_fuzz_checks.h"
#include "tools/printable_text.h"
#include "tools/runner_options.h"

namespace {

using fuzz::check;
using fuzz::check_printable;

// The quantum puts its value after an equals sign in one argument, while the time, limit, script
// and directory use a second argument, so the round trip covers both spellings.
std::vector<std::string> write_options(const runner::RunnerOptions& o) {
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", o.start_hour, o.start_minute, o.start_second);
    char seconds[40];
    // Whole seconds, then the remainder padded to six digits, without which small fractions would
    // change: 1500000 gives 1.500000 and 5 gives 0.000005.
    std::snprintf(seconds, sizeof seconds, "%llu.%06llu",
                  static_cast<unsigned long long>(o.max_us / 1'000'000),
                  static_cast<unsigned long long>(o.max_us % 1'000'000));
    std::vector<std::string> args{"--start-time", time, "--quantum-us=" + std::to_string(o.quantum_us),
                                  "--max-seconds", seconds};
    if (!o.script_path.empty()) args.insert(args.end(), {"--script", o.script_path});
    // Written only when it was given, because same_options compares that flag too; when it was
    // not, the caller has already checked that the directory is ".".
    if (o.snapshot_dir_given) args.insert(args.end(), {"--snapshot-dir", o.snapshot_dir});
    if (o.autoplay) args.emplace_back("--autoplay");
    if (o.snapshot_rounds) args.emplace_back("--snapshot-rounds");
    if (o.round_log) args.emplace_back("--round-log");
    return args;
}

// Compares field by field, so a new option has to be added both here and in write_options, or the
// round trip will not notice it being lost.
bool same_options(const runner::RunnerOptions& a, const runner::RunnerOptions& b) {
    return a.start_hour == b.start_hour && a.start_minute == b.start_minute &&
           a.start_second == b.start_second && a.quantum_us == b.quantum_us &&
           a.script_path == b.script_path && a.autoplay == b.autoplay && a.snapshot_dir == b.snapshot_dir &&
           a.snapshot_dir_given == b.snapshot_dir_given && a.snapshot_rounds == b.snapshot_rounds &&
           a.round_log == b.round_log && a.max_us == b.max_us;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    // The bound is <= so that a trailing NUL still yields a last, empty argument: an "a" and a NUL
    // give "a" and "".
    for (std::size_t at = 0; at <= input.size();) {
        std::size_t end = input.find('\0', at);
        if (end == std::string_view::npos) end = input.size();
        args.emplace_back(input.substr(at, end - at));
        at = end + 1;
    }
    // The loop turns an empty input into one empty argument; this makes it a command line with no
    // arguments.
    if (input.empty()) args.clear();

    const runner::OptionsParse p = runner::parse_options(args);
    // Matches whole arguments. The checks below run one way: a help answer needs its word present,
    // but the word does not force that answer.
    const auto has = [&](std::string_view a) {
        for (const std::string& s : args)
            if (s == a) return true;
        return false;
    };
    switch (p.outcome) {
        case runner::OptionsOutcome::error:
            check(!p.error.empty());
            check_printable(p.error);
            return 0;
        case runner::OptionsOutcome::help:
            check(has("--help") || has("-h"));
            return 0;
        case runner::OptionsOutcome::version:
            check(has("--version"));
            return 0;
        case runner::OptionsOutcome::run:
            break;
    }
    const runner::RunnerOptions& o = p.options;
    check(o.start_hour >= 0 && o.start_hour <= 23 && o.start_minute >= 0 && o.start_minute <= 59 &&
          o.start_second >= 0 && o.start_second <= 59);
    check(o.quantum_us >= 1 && o.quantum_us <= 1'000'000'000);
    // A billion whole seconds plus the largest six-digit fraction; the ULL keeps the product in 64
    // bits.
    check(o.max_us <= 1'000'000'000ULL * 1'000'000 + 999'999);
    check(!o.snapshot_dir.empty());
    check(o.snapshot_dir_given || o.snapshot_dir == ".");

    const runner::OptionsParse again = runner::parse_options(write_options(o));
    check(again.outcome == runner::OptionsOutcome::run);
    check(same_options(o, again.options));
    return 0;
}
