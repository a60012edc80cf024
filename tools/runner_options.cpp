/*
 * Turns the command-line arguments into a RunnerOptions value with an outcome, and holds the help
 * and version texts. parse_options walks the arguments once from left to right: it splits a name
 * from its value, checks that the name is known and that a value is there exactly when one is
 * needed, then has a small parser convert it. Those parsers accept a value only when the whole
 * string matches. The first error, or a help or version request, ends the walk. A repeated option
 * overwrites what the earlier one set. Nothing is printed or opened here, so the caller acts on
 * the outcome.
 */
#include "tools/runner_options.h"

#include <charconv>
#include <optional>

#include "tools/printable_text.h"
#include "tools/seconds.h"

namespace runner {

namespace {

// A decimal number that fills the whole string. from_chars skips no blanks and takes no sign for
// an unsigned type, and the end check refuses trailing text: "100us" stops after "100" and gives
// nullopt. A number past 64 bits sets ec and is refused too. Zero is a valid count here, so a
// caller that cannot use it must check.
std::optional<std::uint64_t> parse_count(const std::string& s) {
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Reads s[at] and s[at + 1] without a length check, so the caller must have made sure that both
// exist. out is written before the range test: "24" with high 23 stores 24 and returns false, so
// out counts only after true.
bool parse_two_digits(const std::string& s, std::size_t at, int high, int& out) {
    if (s[at] < '0' || s[at] > '9' || s[at + 1] < '0' || s[at + 1] > '9') return false;
    out = (s[at] - '0') * 10 + (s[at + 1] - '0');
    return out <= high;
}

// The length test comes first because the fixed positions after it rely on eight characters:
// digits at 0, 3 and 6, colons at 2 and 5. Each field goes straight into o, so "12:75:00" has
// already set the hour when the minute fails; o is usable only after true.
bool parse_time_of_day(const std::string& s, RunnerOptions& o) {
    if (s.size() != 8 || s[2] != ':' || s[5] != ':') return false;
    return parse_two_digits(s, 0, 23, o.start_hour) && parse_two_digits(s, 3, 59, o.start_minute) &&
           parse_two_digits(s, 6, 59, o.start_second);
}

}  // namespace

// The defaults and limits in this text are written by hand. A change to the initial values in
// RunnerOptions, the checks in parse_options or the event table in the script parser has to be
// repeated here.
std::string usage_text() {
    return "Usage: ptpn98-headless [OPTION]...\n"
           "Runs the game without a display, on a virtual clock; the same options give the same run.\n"
           "\n"
           "Options:\n"
           "  --start-time HH:MM:SS  virtual local time at start (default 12:00:00)\n"
           "  --quantum-us N         virtual microseconds per statement (default 100, at least 1)\n"
           "  --script FILE          events, one a line: [TIME] EVENT [ARGS]; '#' starts a comment;\n"
           "                         FILE is a regular file of at most 1 MiB\n"
           "  --autoplay             play by itself: the first turn of a shortest winning sequence at\n"
           "                         every move prompt, N at the replay question, Enter on the\n"
           "                         congratulation screen\n"
           "  --snapshot-dir DIR     where snapshots and F12's screenshots go (default the current\n"
           "                         folder); with it, a snapshot 'exit' is written when the\n"
           "                         program ends\n"
           "  --snapshot-rounds      a snapshot round-NN at the first move prompt of each round\n"
           "  --round-log            print 'round R maze M mirrored X lives L' at each round start\n"
           "  --max-seconds S        close the window after S virtual seconds (default 86400)\n"
           "  -h, --help             show this help\n"
           "  --version              show the version\n"
           "\n"
           "Script events happen one after another, in the order of the file. TIME is SECONDS\n"
           "(virtual seconds since the start, up to six decimals) or +SECONDS (after the previous\n"
           "event fired); an event without a time is +0. An event fires at the first moment at or\n"
           "after its time, never before the event above it: a time already past fires at once, and\n"
           "an absolute time before the event above it fired is told on standard error.\n"
           "\n"
           "Events:\n"
           "  key K                  a key press: a character, or Left Right Up Down Home End\n"
           "                         PageUp PageDown Insert Delete Enter Escape Backspace Tab Space\n"
           "                         F1..F12 Pause Clear Numpad0..Numpad9, optionally prefixed\n"
           "                         Shift+, Ctrl+ and/or Alt+\n"
           "  idle                   wait, from its time on, until the program keeps polling an\n"
           "                         empty key queue: INKEY$ has found no key 1000 times in a row\n"
           "                         and begins to wait for input, as at a move prompt, the replay\n"
           "                         question or the congratulation screen; the events after it\n"
           "                         count from then\n"
           "  pause, resume          hold the program and its clock as the window's Pause key (or\n"
           "                         Alt+P) does, and let it go on: the program sees no time pass\n"
           "  menu-open, menu-close  the window menu opens and closes, holding the program so\n"
           "  keys-open, keys-close  the keys dialog opens and closes, holding it so\n"
           "  hide, show             the window is hidden from the player and shows again, held\n"
           "                         while hidden\n"
           "  close                  the close box of the window\n"
           "  minimize, restore      minimize the window, and restore it\n"
           "  expose                 the whole client area loses its picture and is repainted\n"
           "  resize W H             a new client area of W by H pixels\n"
           "  dblclick X Y           a double click at client coordinates X, Y\n"
           "  wheel W                a notch of the mouse wheel: up, down, Shift+up, Shift+down, left\n"
           "                         or right\n"
           "  snapshot NAME          write NAME.png (the window), NAME-bitmap.png (the backing\n"
           "                         bitmap) and NAME.txt (the text grid, 24 lines of UTF-8)\n"
           "  copy-text NAME         the text copy of the window menu, saved as NAME.clip.txt\n"
           "  copy-picture NAME      the picture copy, saved as NAME.clip.png\n"
           "\n"
           "Example: reach the first move prompt, turn the maze, snapshot it at the next prompt:\n"
           "  idle\n"
           "  +0.5 key 4\n"
           "  idle\n"
           "  snapshot after-turn\n"
           "  close\n"
           "\n"
           "The exit status is the program's exit code (2 for a bad option or script); the last line\n"
           "printed is 'exit CODE statements N virtual-seconds S'.\n";
}

// The std::string comes first so that + joins text; two plain character pointers could not be
// added. version must not be null.
std::string version_line(const char* version) {
    return std::string("ptpn98-headless ") + version + "\n";
}

OptionsParse parse_options(const std::vector<std::string>& args) {
    OptionsParse p;
    RunnerOptions& o = p.options;
    // Returns a copy of p with the error filled in, so that a failing branch can leave in one
    // statement. Options read before the error stay in the copy, and the outcome tells the caller
    // to ignore them.
    auto fail = [&](std::string message) {
        p.outcome = OptionsOutcome::error;
        p.error = std::move(message);
        return p;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Only names that begin with "--" are split, at the first '=': "--script=a=b" gives the
        // value "a=b". "--script=" gives a value that is present but empty, which is not the same
        // as a missing one. "-h=1" is not split and so ends as an unknown option.
        if (const std::size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        const bool takes_value = name == "--start-time" || name == "--quantum-us" || name == "--script" ||
                                 name == "--snapshot-dir" || name == "--max-seconds";
        const bool flag = name == "--autoplay" || name == "--snapshot-rounds" || name == "--round-log" ||
                          name == "--help" || name == "-h" || name == "--version";
        // Must stay before the value is fetched below: that step moves i on, and args[i] would
        // then no longer be the option. The message shows the argument whole, with its '=' part.
        if (!takes_value && !flag) return fail("unknown option '" + printable_text(args[i]) + "'");
        if (flag && value) return fail("option '" + printable_text(name) + "' takes no value");
        // The next argument is taken as it is, even when it begins with "--", and ++i keeps the
        // loop from reading it again as an option. The name is one of the known spellings by now,
        // so it is echoed without printable_text.
        if (takes_value && !value) {
            if (i + 1 >= args.size()) return fail("option '" + name + "' needs a value");
            value = args[++i];
        }

        // Help and version return at once: an error in a later argument is not noticed, while one
        // in an earlier argument has already ended the walk.
        if (name == "--help" || name == "-h") {
            p.outcome = OptionsOutcome::help;
            return p;
        } else if (name == "--version") {
            p.outcome = OptionsOutcome::version;
            return p;
        } else if (name == "--autoplay") {
            o.autoplay = true;
        } else if (name == "--snapshot-rounds") {
            o.snapshot_rounds = true;
        } else if (name == "--round-log") {
            o.round_log = true;
        } else if (name == "--start-time") {
            if (!parse_time_of_day(*value, o))
                return fail("--start-time wants HH:MM:SS, not '" + printable_text(*value) + "'");
        } else if (name == "--quantum-us") {
            const std::optional<std::uint64_t> n = parse_count(*value);
            // With a quantum of 0 a statement would take no virtual time. The upper bound is 1000
            // virtual seconds for one statement.
            if (!n || *n == 0 || *n > 1'000'000'000ULL)
                return fail("--quantum-us wants a whole number from 1 to 1000000000, not '" +
                            printable_text(*value) + "'");
            o.quantum_us = *n;
        } else if (name == "--script") {
            // An empty script_path means that there is no script, so an empty name is refused
            // instead of quietly running without one.
            if (value->empty()) return fail("--script wants a file name");
            o.script_path = *value;
        } else if (name == "--snapshot-dir") {
            if (value->empty()) return fail("--snapshot-dir wants a folder");
            o.snapshot_dir = *value;
            // Kept apart from the path because "--snapshot-dir ." gives the same path as the
            // default, yet only a given folder makes the runner write the exit snapshot.
            o.snapshot_dir_given = true;
        } else if (name == "--max-seconds") {
            // The result is in microseconds, the unit of max_us: "1.5" becomes 1500000.
            const std::optional<std::uint64_t> us = parse_seconds(*value);
            if (!us)
                return fail("--max-seconds wants seconds (up to six decimals), not '" +
                            printable_text(*value) + "'");
            o.max_us = *us;
        }
    }
    return p;
}

}  // namespace runner
