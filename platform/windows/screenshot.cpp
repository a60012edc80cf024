// Screenshots: the pictures folder, the free file name, the PNG, the note to the player.
#include "platform/windows/screenshot.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

#include "platform/draw/png.h"
#include "platform/files/regular_file.h"
#include "platform/windows/backend.h"

namespace platform {

namespace {

ScreenshotSource g_source;

constexpr std::uint64_t max_user_dirs_bytes = 64 * 1024;
constexpr int max_counter = 999;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

// The home without a trailing slash: "" for the root.
std::string home_folder() {
    std::string home = env("HOME");
    if (home.empty()) {
        passwd entry{};
        passwd* found = nullptr;
        char buffer[4096];
        if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
            found->pw_dir != nullptr)
            home = found->pw_dir;
    }
    while (!home.empty() && home.back() == '/') home.pop_back();
    return home;
}

// The forms a pictures folder may be written in.
bool folder_form(std::string_view value) {
    return value == "$HOME" || value.starts_with("$HOME/") || value.starts_with('/');
}

// A pictures folder as the user wrote it: "$HOME" or "$HOME/..." (the home put in), or an
// absolute path. An empty or relative value, or one that is the home itself (how
// xdg-user-dirs turns a folder off), gives "", so that the next source is asked.
std::string usable_folder(const std::string& value, const std::string& home) {
    if (!folder_form(value)) return "";
    std::string folder = value.starts_with('/') ? value : home + value.substr(5);
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    return folder == home ? "" : folder;
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs text, in double quotes with a backslash
// quoting the next character, made usable. Empty when there is none.
std::string pictures_entry(const std::string& text, const std::string& home) {
    constexpr std::string_view key = "XDG_PICTURES_DIR=\"";
    std::size_t pos = 0;
    std::string found;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (!line.starts_with(key)) continue;
        line.remove_prefix(key.size());
        std::string value;
        bool closed = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                value += line[++i];
            } else if (line[i] == '"') {
                closed = true;
                break;
            } else {
                value += line[i];
            }
        }
        if (!closed || value.find('\0') != std::string::npos) continue;
        // As GLib reads the file: a line of another form is skipped, the last good one counts.
        if (folder_form(value)) found = value;
    }
    return usable_folder(found, home);
}

std::string safe_program_name(std::string_view program) {
    std::string name;
    for (const char c : program.substr(0, 100)) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '.' || c == '_' || c == '-';
        name += keep ? c : '_';
    }
    if (name.empty()) return "screenshot";
    if (name.front() == '.') name.front() = '_';
    return name;
}

// TEXT with %1, %2 … replaced by ARGS in turn (a translated text may order them otherwise).
std::string filled(const std::string& text, std::initializer_list<std::string> args) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t n = i + 1 < text.size() ? static_cast<std::size_t>(text[i + 1] - '1') : args.size();
        if (text[i] == '%' && n < args.size()) {
            out += *(args.begin() + n);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

void set_screenshot_source(ScreenshotSource source) {
    g_source = std::move(source);
}

std::string pictures_folder() {
    const std::string home = home_folder();
    const std::string from_env = usable_folder(env("XDG_PICTURES_DIR"), home);
    if (!from_env.empty()) return from_env;
    std::string config = env("XDG_CONFIG_HOME");
    if (config.empty() || config.front() != '/') config = home + "/.config";
    const FileBytes file = read_regular_file(config + "/user-dirs.dirs", max_user_dirs_bytes);
    if (file.state == FileRead::read) {
        const std::string entry = pictures_entry(file.bytes, home);
        if (!entry.empty()) return entry;
    }
    return home + "/Pictures";
}

std::string screenshot_file_name(std::string_view program, const LocalTime& t, int counter) {
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d", t.year % 10000, t.month % 100,
                  t.day % 100, t.hour % 100, t.minute % 100, t.second % 100);
    std::string name = safe_program_name(program) + stamp;
    // Appended one by one: GCC 12 warns falsely on a literal plus a string.
    if (counter > 1) name.append("-").append(std::to_string(counter));
    return name.append(".png");
}

SavedScreenshot save_screenshot(const Surface& picture, const std::string& folder, std::string_view program,
                                const LocalTime& t) {
    SavedScreenshot saved;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        saved.error = ec.message();
        return saved;
    }
    // Written whole under a name of its own, then linked to the first free name: a link never
    // replaces a file, so one saved in the same second (or anyone's) stays.
    const std::string partial =
        folder + "/." + safe_program_name(program) + "." + std::to_string(getpid()) + ".partial.png";
    if (!write_png(picture, partial)) {
        saved.error = std::strerror(errno != 0 ? errno : EIO);
        return saved;
    }
    for (int counter = 1; counter <= max_counter; ++counter) {
        const std::string path = folder + "/" + screenshot_file_name(program, t, counter);
        if (link(partial.c_str(), path.c_str()) == 0) {
            saved.path = path;
            break;
        }
        if (errno != EEXIST) {
            saved.error = std::strerror(errno);
            break;
        }
    }
    if (saved.path.empty() && saved.error.empty()) saved.error = "too many screenshots in this second";
    unlink(partial.c_str());
    return saved;
}

namespace detail {

void reset_screenshot_source() {
    g_source = ScreenshotSource{};
}

void take_screenshot(WindowId w) {
    if (!is_window(w)) return;
    std::optional<Surface> picture;
    if (g_source.picture) picture = g_source.picture(w);
    if (!picture || picture->width() <= 0 || picture->height() <= 0) picture = window_surface(w);
    const std::string program = g_source.program_name ? g_source.program_name() : "";
    Backend& b = backend();
    const LocalTime t = b.local_time();
    if (b.offer_screenshot(w, *picture, screenshot_file_name(program, t, 1))) return;
    std::string folder = b.screenshot_folder();
    if (folder.empty()) folder = pictures_folder();
    const SavedScreenshot saved = save_screenshot(*picture, folder, program, t);
    if (!saved.path.empty()) {
        b.show_note(w, saved.path.substr(saved.path.rfind('/') + 1));
    } else {
        std::fprintf(
            stderr, "%s\n",
            filled(b.translate("Screenshot", "screenshot not saved in %1: %2"), {folder, saved.error})
                .c_str());
        b.show_note(w, filled(b.translate("Screenshot", "Screenshot not saved: %1"), {saved.error}));
    }
}

}  // namespace detail

}  // namespace platform
