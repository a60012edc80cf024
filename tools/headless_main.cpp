// ptpn98-headless: the game on the headless backend, for tests, benchmarks and snapshots.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/printable_text.h"
#include "tools/runner.h"
#include "tools/runner_options.h"
#include "tools/script.h"

namespace {

constexpr int usage_error = 2;

// The message is printable text already; it is written whole, whatever it holds.
int bad_usage(const std::string& message) {
    const std::string text = "ptpn98-headless: " + message + "\nTry 'ptpn98-headless --help'.\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    return usage_error;
}

}  // namespace

// Options, script and snapshot folder are checked in that order, and each failure leaves through
// bad_usage before a Runner exists, so the game does not start on input that was refused.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const runner::OptionsParse parsed = runner::parse_options(args);
    if (parsed.outcome == runner::OptionsOutcome::help) {
        std::fputs(runner::usage_text().c_str(), stdout);
        return 0;
    }
    if (parsed.outcome == runner::OptionsOutcome::version) {
        std::fputs(runner::version_line(PTPN98_VERSION).c_str(), stdout);
        return 0;
    }
    if (parsed.outcome == runner::OptionsOutcome::error) return bad_usage(parsed.error);
    const runner::RunnerOptions& options = parsed.options;

    // Stays empty when no script is given; the game then runs without scripted input.
    std::vector<runner::ScriptEvent> events;
    if (!options.script_path.empty()) {
        // The escaped form is for messages only. The file is opened by the path as given, because
        // escaping would change a name that holds a backslash.
        const std::string shown_path = runner::printable_text(options.script_path);
        const runner::ScriptFile file = runner::read_script_file(options.script_path);
        if (!file.ok()) return bad_usage("cannot read the script " + shown_path + ": " + file.error);
        // Not const, so that std::move below can hand the events over instead of copying them.
        runner::ScriptParse script = runner::parse_script(file.text);
        if (!script.ok()) return bad_usage(shown_path + ": " + script.error);
        events = std::move(script.events);
    }
    if (options.snapshot_dir_given) {
        std::error_code ec;
        std::filesystem::create_directories(options.snapshot_dir, ec);
        // A folder that exists already sets no error; the second test catches a path that is there
        // but is not a folder.
        if (ec || !std::filesystem::is_directory(options.snapshot_dir))
            return bad_usage("cannot use the snapshot folder " +
                             runner::printable_text(options.snapshot_dir));
    }

    runner::Runner run(options, std::move(events));
    const runner::RunResult r = run.run();
    // Virtual time is counted in microseconds, so 2500000 prints as 2.500.
    std::printf("exit %d statements %llu virtual-seconds %.3f\n", r.exit_code,
                static_cast<unsigned long long>(r.statements), static_cast<double>(r.virtual_us) / 1e6);
    std::fflush(stdout);
    return r.exit_code;
}
