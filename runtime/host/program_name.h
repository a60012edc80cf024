// The program name of an executable path, as the window title and captions show it.
#pragma once

#include <string>
#include <string_view>

namespace rt::host {

// The program name of an executable path: the part after the last "\", "/" or ":" (walking
// Shift-JIS characters, so a trail byte equal to "\" splits nothing), cut at its last "."
// (a "." in the first position does not count). At most 259 bytes.
std::string program_name_from_path(std::string_view path);

}  // namespace rt::host
