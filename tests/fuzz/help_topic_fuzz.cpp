// libFuzzer target for the help-topic reader. The input is a help file; its first byte picks
// the context: the number of its first topic line (so that topics are found often), or the
// next four bytes. The answer is checked against a reading of the file written here line by
// line: a topic is found exactly when some topic line names the context; its text is the lines
// after the first such line up to the next topic line, each without the CR before its line
// feed, with the trailing line feeds removed. The help context of every error number is
// checked too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/help.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// "#" and 1 to 10 decimal digits with a value that fits 32 bits, and at most a CR after them.
std::optional<std::uint32_t> topic_line(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() < 2 || line.size() > 11 || line.front() != '#') return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] < '0' || line[i] > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(line[i] - '0');
    }
    if (value > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            // A line feed at the very end closes the last line; it opens no empty one.
            if (i < text.size() || start < text.size()) lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

std::optional<std::string> expected_topic(std::string_view text, std::uint32_t context) {
    const std::vector<std::string_view> lines = lines_of(text);
    std::size_t i = 0;
    while (i < lines.size() && topic_line(lines[i]) != context) ++i;
    if (i == lines.size()) return std::nullopt;
    std::string topic;
    for (++i; i < lines.size() && !topic_line(lines[i]); ++i) {
        std::string_view line = lines[i];
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        topic.append(line);
        topic.push_back('\n');
    }
    while (!topic.empty() && topic.back() == '\n') topic.pop_back();
    return topic;
}

void check_help_contexts() {
    static bool checked = false;
    if (checked) return;
    checked = true;
    for (std::uint32_t n = 0; n <= 0xFFFF; ++n) {
        const std::optional<std::uint32_t> context = rt::host::help_context(static_cast<std::uint16_t>(n));
        if (n == 0) {
            check(!context);
        } else if (n >= 1000 && n <= 1019) {
            check(context == n + 99000);
        } else {
            check(context == n);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check_help_contexts();
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::uint32_t context = 0;
    if ((data[0] & 1) == 0) {
        for (const std::string_view line : lines_of(text)) {
            if (const std::optional<std::uint32_t> n = topic_line(line)) {
                context = *n;
                break;
            }
        }
    } else {
        for (std::size_t i = 1; i < 5 && i < size; ++i) context = context << 8 | data[i];
    }

    const std::optional<std::string> topic = rt::host::find_help_topic(text, context);
    check(topic == expected_topic(text, context));
    if (topic) {
        check(topic->size() <= text.size());
        check(topic->empty() || topic->back() != '\n');
    }
    return 0;
}
