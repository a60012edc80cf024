// libFuzzer target for the runner's script reader. Any input either is refused with a printable
// "line N: ..." message naming one of its lines, or reads as events that are all valid (a known
// key, a safe snapshot name, coordinates and times in range, lines in order) and that, written
// back one a line, read as the same events again. printable_text, which the messages use, is
// checked on the input too: its result holds no control byte and its escapes give back exactly
// the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/windows/key_names.h"
#include "runner_fuzz_checks.h"
#include "tools/printable_text.h"
#include "tools/script.h"

namespace {

using fuzz::check;
using fuzz::check_printable;

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes printable_text's escapes stand for; aborts on an escape it never writes.
std::string unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out.push_back(text[i]);
            continue;
        }
        check(i + 1 < text.size());
        if (text[i + 1] == '\\') {
            out.push_back('\\');
            i += 1;
            continue;
        }
        check(text[i + 1] == 'x' && i + 3 < text.size());
        const int high = hex_digit(text[i + 2]);
        const int low = hex_digit(text[i + 3]);
        check(high >= 0 && low >= 0);
        out.push_back(static_cast<char>(high * 16 + low));
        i += 3;
    }
    return out;
}

// The events one a line, each with its time written out in full.
std::string write_script(const runner::ScriptParse& s) {
    std::string text;
    char time[40];
    for (const runner::ScriptEvent& e : s.events) {
        std::snprintf(time, sizeof time, "%s%llu.%06llu ", e.relative ? "+" : "",
                      static_cast<unsigned long long>(e.at_us / 1'000'000),
                      static_cast<unsigned long long>(e.at_us % 1'000'000));
        text.append(time).append(runner::script_event_name(e.action));
        if (!e.text.empty()) text.append(" ").append(e.text);
        if (e.action == runner::ScriptAction::resize || e.action == runner::ScriptAction::dblclick)
            text.append(" ").append(std::to_string(e.x)).append(" ").append(std::to_string(e.y));
        text.append("\n");
    }
    return text;
}

bool same_events(const runner::ScriptParse& a, const runner::ScriptParse& b) {
    if (a.events.size() != b.events.size()) return false;
    for (std::size_t i = 0; i < a.events.size(); ++i) {
        const runner::ScriptEvent& x = a.events[i];
        const runner::ScriptEvent& y = b.events[i];
        if (x.at_us != y.at_us || x.relative != y.relative || x.action != y.action || x.text != y.text ||
            x.x != y.x || x.y != y.y)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::string shown = runner::printable_text(text);
    check_printable(shown);
    check(unescape(shown) == text);

    std::size_t lines = 0;
    for (std::size_t at = 0; at < text.size(); ++lines) {
        const std::size_t end = text.find('\n', at);
        at = end == std::string_view::npos ? text.size() : end + 1;
    }

    const runner::ScriptParse s = runner::parse_script(text);
    if (!s.ok()) {
        check(s.events.empty() || s.events.back().line <= static_cast<int>(lines));
        check(s.error.starts_with("line "));
        const std::size_t colon = s.error.find(": ");
        check(colon != std::string::npos && colon > 5);
        const int line = std::atoi(s.error.substr(5, colon - 5).c_str());
        check(line >= 1 && static_cast<std::size_t>(line) <= lines);
        check_printable(s.error);
        return 0;
    }

    int previous_line = 0;
    for (const runner::ScriptEvent& e : s.events) {
        check(e.line > previous_line && static_cast<std::size_t>(e.line) <= lines);
        previous_line = e.line;
        check(e.at_us <= 1'000'000'000ULL * 1'000'000 + 999'999);
        using A = runner::ScriptAction;
        switch (e.action) {
            case A::key:
                check(platform::parse_key_name(e.text, true).has_value());
                break;
            case A::snapshot:
            case A::copy_text:
            case A::copy_picture:
                check(runner::valid_snapshot_name(e.text));
                check(e.text.find('/') == std::string::npos && e.text != "." && e.text != "..");
                break;
            case A::resize:
                check(e.x >= 1 && e.x <= 32767 && e.y >= 1 && e.y <= 32767);
                break;
            case A::dblclick:
                check(e.x >= 0 && e.x <= 32767 && e.y >= 0 && e.y <= 32767);
                break;
            default:
                check(e.text.empty());
                break;
        }
    }

    const std::string written = write_script(s);
    const runner::ScriptParse again = runner::parse_script(written);
    check(again.ok());
    check(same_events(s, again));
    check(write_script(again) == written);
    return 0;
}
