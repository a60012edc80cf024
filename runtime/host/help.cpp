#include "host/help.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "host/error_raise.h"
#include "host/message_library.h"
#include "host/registers.h"
#include "platform/sjis.h"
#include "platform/window_system.h"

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

// A file descriptor closed when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

enum class HelpRead { ok, unreadable, too_large };

// The help file's bytes into `bytes`. The open does not block, so a pipe put in the file's
// place cannot hold up the wait, and only a regular file (a link to one counts) of at most
// help_file_max_size bytes is read: a folder, a device such as /dev/zero or a pipe is
// unreadable.
HelpRead read_help_file(const std::string& path, std::string& bytes) {
    // A NUL would cut the name short and open another file.
    if (path.find('\0') != std::string::npos) return HelpRead::unreadable;
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) return HelpRead::unreadable;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return HelpRead::unreadable;
    if (static_cast<std::uint64_t>(info.st_size) > help_file_max_size) return HelpRead::too_large;

    bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return HelpRead::unreadable;
        if (n == 0) return HelpRead::ok;
        bytes.append(buffer, static_cast<std::size_t>(n));
        // The file may have grown since the stat.
        if (bytes.size() > help_file_max_size) return HelpRead::too_large;
    }
}

// Set while the help box is up, so that a request from inside it opens nothing more.
bool g_showing = false;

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
    if (g_showing) return;
    const std::optional<std::string> directory = outside_components_directory();
    if (!directory) return;
    const std::optional<std::uint32_t> context = help_context(error_registers().number);
    if (!context) return;
    const std::string path = *directory + help_file_name;
    std::string file;
    switch (read_help_file(path, file)) {
        case HelpRead::ok:
            break;
        case HelpRead::unreadable:
            return;
        case HelpRead::too_large:
            // The one failure of help that is told: the file is there but will not be shown.
            std::fprintf(stderr, "z1o0: help file %s is larger than %zu bytes; not shown\n", path.c_str(),
                         help_file_max_size);
            return;
    }
    const std::optional<std::string> topic = find_help_topic(file, *context);
    if (!topic) return;

    const platform::WindowId last = registers().last_active_window;
    const platform::WindowId owner = platform::is_window(last) ? last : 0;
    struct Showing {
        Showing() { g_showing = true; }
        ~Showing() { g_showing = false; }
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
