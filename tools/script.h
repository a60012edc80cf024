#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace runner {

enum class ScriptAction : std::uint8_t {
    key,    // text: the key name
    close,  // the close box
    minimize,
    restore,
    expose,        // the whole client area lost its picture
    resize,        // x, y: the new client width and height
    dblclick,      // x, y: client coordinates
    snapshot,      // text: NAME
    copy_text,     // text: NAME; the clipboard is saved as NAME.clip.txt
    copy_picture,  // text: NAME; the clipboard is saved as NAME.clip.png
    idle,          // waits until the program polls an empty key queue and has nothing to do
    pause,         // the player's pause: the program and its clock are held
    resume,        // the end of the pause
    menu_open,     // the window menu opens: the program is held until menu-close
    menu_close,
    keys_open,  // the keys dialog opens: the program is held until keys-close
    keys_close,
    hide,  // the window is hidden from the player: held until show
    show,
    wheel,  // text: the way (up, down, Shift+up, Shift+down, left, right); x: the delta of a
            // notch (120 up or left, -120 down or right); y: 1 for a tilt (left, right), else 0
};

struct ScriptEvent {
    std::uint64_t at_us = 0;  // the time; with `relative`, the delay after the previous event
    bool relative = false;
    ScriptAction action = ScriptAction::expose;
    std::string text;
    int x = 0;
    int y = 0;
    int line = 0;  // in the script file
};

struct ScriptParse {
    std::vector<ScriptEvent> events;  // in the order of the file
    // "line N: ..." when the script is not valid; the script's words in it are printable_text.
    std::string error;
    bool ok() const { return error.empty(); }
};

// The largest script file read: far more than any run needs, small enough to read at once.
constexpr std::size_t max_script_bytes = 1 << 20;

struct ScriptFile {
    std::string text;
    std::string error;  // why the file cannot be read: "not a regular file", "larger than 1 MiB", ...
    bool ok() const { return error.empty(); }
};

// Reads a script file: a regular file (or a symbolic link to one) of at most max_script_bytes.
// The file is opened without blocking, so a FIFO, a device or a folder is refused at once
// instead of being waited on or read without end.
ScriptFile read_script_file(const std::string& path);

// Reads a script: one event a line, `[TIME] EVENT [ARGS]`, blank lines and `#` comments
// ignored. TIME is SECONDS (since the start) or +SECONDS (after the previous event); without
// it the event is +0. A `#` starts a comment where a word would begin, except as the key of
// `key`.
ScriptParse parse_script(std::string_view text);

// The event's name as a script writes it ("copy-text", "menu-open").
std::string_view script_event_name(ScriptAction action);

// A name for snapshot files: letters, digits, '.', '_' and '-', not starting with '.', at most
// 100 characters; it never leaves the snapshot folder.
bool valid_snapshot_name(std::string_view name);

}  // namespace runner
