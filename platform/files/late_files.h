// Files that come after the program has started: the page downloads its larger files after its
// first picture, and a statement that needs one waits for it. Without a source of late files
// (the desktop) every file is in place from the start and nothing here waits.
#pragma once

#include <string>

namespace platform {

// Where late files come from; the page backend registers one before the program runs.
class LateFiles {
public:
    virtual ~LateFiles() = default;
    // A file that stands in for `path` until it has come: one holding part of its contents (a
    // font cut to the characters drawn first). Empty when `path` is in place, or is no late
    // file, or has none.
    virtual std::string stand_in(const std::string& path) = 0;
    // Returns once `path` is in place (true) or will not come (false: its download failed);
    // at once for a file that is no late file. May let the page run meanwhile.
    virtual bool wait(const std::string& path) = 0;
};

// Sets the process's source of late files; null: none. It must live as long as it is set.
void set_late_files(LateFiles* files);

// The registered source's answers; without one, no stand-in and nothing to wait for.
std::string late_file_stand_in(const std::string& path);
bool wait_for_file(const std::string& path);

}  // namespace platform
