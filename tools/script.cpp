/*
 * Reads a script file under a size limit and turns its text into a list of events in file order.
 * parse_script cuts the text into lines and words, takes an optional time, looks the event up in
 * one table and checks its arguments before it appends the event. It stops at the first error,
 * whose message carries the line number. Times are stored as written, absolute or relative; the
 * runner works out the real moment, since a relative one depends on when the previous event fired.
 */
#include "tools/script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <initializer_list>
#include <system_error>

#include "platform/files/regular_file.h"
#include "platform/windows/key_names.h"
#include "tools/printable_text.h"
#include "tools/seconds.h"

namespace runner {

namespace {

constexpr int max_coordinate = 32767;

// The carriage return counts as a blank so that lines ending in CR LF give the same words as lines
// ending in LF.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Succeeds only when the whole word is a number within low..high, both included; "12px" and "+5"
// are refused. out keeps its old value on failure.
bool parse_int(std::string_view s, int low, int high, int& out) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || v < low || v > high) return false;
    out = v;
    return true;
}

struct EventName {
    std::string_view name;
    ScriptAction action;
    // An exact count, not a maximum: parse_script indexes the words on the strength of it.
    int arguments;  // words after the event name
};

// The one list of event names, searched by name when parsing and by action in script_event_name.
// The array size must match the rows: a missing row would leave an entry with an empty name. An
// event that takes arguments also needs a case in parse_script, or its words are counted but never
// stored.
constexpr std::array<EventName, 20> event_names{{
    {"key", ScriptAction::key, 1},
    {"close", ScriptAction::close, 0},
    {"minimize", ScriptAction::minimize, 0},
    {"restore", ScriptAction::restore, 0},
    {"expose", ScriptAction::expose, 0},
    {"resize", ScriptAction::resize, 2},
    {"dblclick", ScriptAction::dblclick, 2},
    {"snapshot", ScriptAction::snapshot, 1},
    {"copy-text", ScriptAction::copy_text, 1},
    {"copy-picture", ScriptAction::copy_picture, 1},
    {"idle", ScriptAction::idle, 0},
    {"pause", ScriptAction::pause, 0},
    {"resume", ScriptAction::resume, 0},
    {"menu-open", ScriptAction::menu_open, 0},
    {"menu-close", ScriptAction::menu_close, 0},
    {"keys-open", ScriptAction::keys_open, 0},
    {"keys-close", ScriptAction::keys_close, 0},
    {"hide", ScriptAction::hide, 0},
    {"show", ScriptAction::show, 0},
    {"wheel", ScriptAction::wheel, 1},
}};

// The ways the wheel turns a notch in a script.
struct WheelWay {
    std::string_view name;
    int delta;
    int tilt;
};
// A tilt other than 0 makes the runner turn the horizontal scroll bar instead of the vertical one.
// The Shift rows have the same numbers as the plain ones, because the runner reads Shift from the
// event's text.
constexpr std::array<WheelWay, 6> wheel_ways{{
    {"up", 120, 0},
    {"down", -120, 0},
    {"Shift+up", 120, 0},
    {"Shift+down", -120, 0},
    {"left", 120, 1},
    {"right", -120, 1},
}};

// An exact, case-sensitive match. The pointer leads into the constant table and so stays valid;
// null means that the word is no event, which parse_script also uses to tell a time from a name.
const EventName* find_event(std::string_view word) {
    const auto* name = std::find_if(event_names.begin(), event_names.end(),
                                    [&](const EventName& n) { return n.name == word; });
    return name == event_names.end() ? nullptr : name;
}

// The words of a line; stops at a comment, except for the word after the event `key` (the
// first word, or the second after a time).
std::vector<std::string_view> split_words(std::string_view line) {
    // The words are views into the line, so the script text must outlive them.
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_blank(line[i])) ++i;
        if (i >= line.size()) break;
        // Lets '#' be pressed as a key: in "key #" and "+1 key #" it is the argument. The
        // find_event test keeps "snapshot key # note" right: there "key" is the snapshot's name,
        // and the '#' begins a comment.
        const bool key_argument = (words.size() == 1 && words[0] == "key") ||
                                  (words.size() == 2 && words[1] == "key" && find_event(words[0]) == nullptr);
        // Tested only where a word begins, so a '#' inside a word, as in "a#b", belongs to it.
        if (line[i] == '#' && !key_argument) break;
        const std::size_t start = i;
        while (i < line.size() && !is_blank(line[i])) ++i;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

// "line N: " then the parts; appended one by one (GCC 12 warns falsely on literal + string).
std::string at_line(int line, std::initializer_list<std::string_view> parts) {
    std::string out = "line ";
    out.append(std::to_string(line)).append(": ");
    for (std::string_view p : parts) out.append(p);
    return out;
}

}  // namespace

// Gives an empty view for an action that has no row in the table.
std::string_view script_event_name(ScriptAction action) {
    const auto* name = std::find_if(event_names.begin(), event_names.end(),
                                    [&](const EventName& n) { return n.action == action; });
    return name == event_names.end() ? std::string_view{} : name->name;
}

// The name becomes part of a file path below the snapshot folder. Without slashes and without a
// leading dot it cannot name another folder. The empty test must come first, since front() needs a
// character.
bool valid_snapshot_name(std::string_view name) {
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '_' || c == '-';
    });
}

// After an error the result still holds the events of the lines before it, so the caller must look
// at the error before using them.
ScriptParse parse_script(std::string_view text) {
    ScriptParse result;
    int line_number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // The last line may lack its newline. pos then lands one past the end of the text, which
        // ends the loop.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before empty lines are skipped, so that blank and comment lines count and the
        // number agrees with an editor's.
        ++line_number;

        std::vector<std::string_view> words = split_words(line);
        if (words.empty()) continue;
        ScriptEvent e;
        e.line = line_number;
        // The time: SECONDS, +SECONDS, or none (right after the previous event).
        if (find_event(words[0]) != nullptr) {
            // With no time of its own the event follows straight after the one above it, as +0
            // would.
            e.relative = true;
        } else {
            std::string_view time = words[0];
            // "+0.5" is relative and leaves "0.5" to parse, which gives 500000 microseconds.
            e.relative = time.starts_with('+');
            if (e.relative) time.remove_prefix(1);
            const std::optional<std::uint64_t> at = parse_seconds(time);
            if (!at) {
                result.error = at_line(
                    line_number, {"'", printable_text(words[0]), "' is not a time in seconds or an event"});
                return result;
            }
            e.at_us = *at;
            // With the time gone, words[0] is the event and words[1] its first argument, whether
            // or not a time was written.
            words.erase(words.begin());
            if (words.empty()) {
                result.error = at_line(line_number, {"an event is missing after the time"});
                return result;
            }
        }
        const EventName* name = find_event(words[0]);
        if (name == nullptr) {
            result.error = at_line(line_number, {"unknown event '", printable_text(words[0]), "'"});
            return result;
        }
        e.action = name->action;
        // Makes the words[1] and words[2] used below certain to exist: "resize 640 480" has three
        // words, less the name two.
        if (static_cast<int>(words.size()) - 1 != name->arguments) {
            result.error = at_line(
                line_number, {"'", name->name, "' takes ", std::to_string(name->arguments), " argument(s)"});
            return result;
        }
        switch (e.action) {
            case ScriptAction::key:
                e.text = std::string(words[1]);
                // Checked here so that a wrong key name is told with its line before the run; the
                // event keeps the name as text, which the runner passes on when the key is due.
                if (!platform::parse_key_name(e.text, true)) {
                    result.error = at_line(line_number, {"unknown key '", printable_text(e.text), "'"});
                    return result;
                }
                break;
            case ScriptAction::resize:
                if (!parse_int(words[1], 1, max_coordinate, e.x) ||
                    !parse_int(words[2], 1, max_coordinate, e.y)) {
                    result.error = at_line(line_number, {"resize takes a width and a height of 1 or more"});
                    return result;
                }
                break;
            case ScriptAction::dblclick:
                if (!parse_int(words[1], 0, max_coordinate, e.x) ||
                    !parse_int(words[2], 0, max_coordinate, e.y)) {
                    result.error = at_line(line_number, {"dblclick takes two coordinates of 0 or more"});
                    return result;
                }
                break;
            case ScriptAction::wheel: {
                e.text = std::string(words[1]);
                const auto* way = std::find_if(wheel_ways.begin(), wheel_ways.end(),
                                               [&](const WheelWay& w) { return w.name == e.text; });
                if (way == wheel_ways.end()) {
                    result.error =
                        at_line(line_number, {"wheel turns up, down, Shift+up, Shift+down, left or "
                                              "right, not '",
                                              printable_text(e.text), "'"});
                    return result;
                }
                // The wheel borrows the coordinate fields: "left" gives x = 120 and y = 1. The
                // text stays set for the runner's Shift test.
                e.x = way->delta;
                e.y = way->tilt;
                break;
            }
            case ScriptAction::snapshot:
            case ScriptAction::copy_text:
            case ScriptAction::copy_picture:
                e.text = std::string(words[1]);
                if (!valid_snapshot_name(e.text)) {
                    result.error =
                        at_line(line_number, {"'", printable_text(e.text),
                                              "' is not a snapshot name (letters, digits, '.', '_', "
                                              "'-'; not starting with '.')"});
                    return result;
                }
                break;
            // The other events take no arguments, so the count check above was all they need.
            default:
                break;
        }
        result.events.push_back(std::move(e));
    }
    return result;
}

ScriptFile read_script_file(const std::string& path) {
    ScriptFile file;
    // A NUL inside the path would end it early for a system call that takes a C string, and a file
    // other than the one named could be opened.
    if (path.empty() || path.find('\0') != std::string::npos) {
        file.error = "not a file name";
        return file;
    }
    platform::FileBytes bytes = platform::read_regular_file(path, max_script_bytes);
    switch (bytes.state) {
        case platform::FileRead::read:
            file.text = std::move(bytes.bytes);
            break;
        case platform::FileRead::not_regular:
            file.error = "not a regular file";
            break;
        case platform::FileRead::too_large:
            // The size is spelled out by hand and must follow max_script_bytes.
            file.error = "larger than 1 MiB";
            break;
        // Both cases carry a system error number, which is turned into the usual message for it.
        case platform::FileRead::missing:
        case platform::FileRead::unreadable:
            file.error = std::generic_category().message(bytes.error);
            break;
    }
    return file;
}

}  // namespace runner
