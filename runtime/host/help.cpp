// The help file: an error's topic in it, and opening and closing help at the current error.
#include "host/help.h"

#include <cstdio>

#include "core/raise.h"
#include "core/run_context.h"
#include "host/host_run.h"
#include "host/message_library.h"
#include "host/settings.h"
#include "platform/base/sjis.h"
#include "platform/files/regular_file.h"
#include "platform/windows/window_system.h"

namespace rt::host {

namespace {

// A topic line: "#" and one or more decimal digits, nothing else (a CR before the line feed
// is allowed).
std::optional<std::uint32_t> topic_number(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() < 2 || line.size() > 11 || line[0] != '#') return std::nullopt;
    std::uint64_t n = 0;
    for (const char c : line.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (n > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(n);
}

}  // namespace

std::optional<std::uint32_t> help_context(std::uint16_t number) {
    if (number == 0) return std::nullopt;
    if (number >= 1000 && number <= 1019) return std::uint32_t{number} + 99000;
    return number;
}

std::optional<std::string> find_help_topic(std::string_view text, std::uint32_t context) {
    bool inside = false;
    std::string topic;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (const std::optional<std::uint32_t> n = topic_number(line)) {
            if (inside) break;
            inside = *n == context;
            continue;
        }
        if (!inside) continue;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        topic.append(line);
        topic.push_back('\n');
    }
    if (!inside) return std::nullopt;
    while (!topic.empty() && topic.back() == '\n') topic.pop_back();
    return topic;
}

void open_help_at_current_error() {
    if (detail::host_run.help_showing) return;
    const std::optional<std::string> directory = outside_components_directory();
    if (!directory) return;
    const std::optional<std::uint32_t> context = help_context(core::context().errors.number);
    if (!context) return;
    const std::string path = *directory + help_file_name;
    // Only a regular file (a link to one counts) is read: a folder, a device such as /dev/zero
    // or a pipe shows nothing, and the open does not block.
    const platform::FileBytes file = platform::read_regular_file(path, help_file_max_size);
    if (file.state == platform::FileRead::too_large) {
        // The one failure of help that is told: the file is there but will not be shown.
        std::fprintf(stderr, "z1o0: help file %s is larger than %zu bytes; not shown\n", path.c_str(),
                     help_file_max_size);
        return;
    }
    if (file.state != platform::FileRead::read) return;
    const std::optional<std::string> topic = find_help_topic(file.bytes, *context);
    if (!topic) return;

    const platform::WindowId last = core::context().last_active_window;
    const platform::WindowId owner = platform::is_window(last) ? last : 0;
    struct Showing {
        Showing() { detail::host_run.help_showing = true; }
        ~Showing() { detail::host_run.help_showing = false; }
        Showing(const Showing&) = delete;
        Showing& operator=(const Showing&) = delete;
    } showing;
    platform::message_box(owner, platform::sjis::from_utf8(*topic), message_caption(),
                          platform::BoxIcon::information, platform::BoxButtons::ok);
}

void close_help() {
    // The modal box of open_help_at_current_error closes itself; there is no viewer to quit.
}

}  // namespace rt::host
