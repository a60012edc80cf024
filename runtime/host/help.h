// The help file of the outside components and its topics by error number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt::host {

// The help file of the outside components, in the directory of message_library.h.
inline constexpr const char* help_file_name = "Z1O0REF.HLP";
// The largest help file that is read (the shipped one is a few kilobytes); a larger one is
// not shown.
inline constexpr std::size_t help_file_max_size = 1024 * 1024;

// The help context of error `number`: the number itself, but 1000..1019 become
// 100000..100019; nothing for 0, which is no error.
std::optional<std::uint32_t> help_context(std::uint16_t number);

// Our stand-in for the help viewer reads a plain UTF-8 text file: a line "#" followed by
// decimal digits only (for example "#100000") starts the topic of that context, which runs
// up to the next such line; text before the first topic is ignored. The topic's text, trailing
// blank lines removed; nothing when the context has no topic.
std::optional<std::string> find_help_topic(std::string_view help_text, std::uint32_t context);

// Opens help at the current error (the error registers' number): the topic is shown in a box
// over the last active window. Nothing happens when there is no directory of the outside
// components, the error number is 0, or the file or its topic is missing. Only a regular file
// is read, opened without waiting (a folder, a device or a pipe of that name is no help file);
// one larger than help_file_max_size is not shown, and a line on standard error says so.
// Either way the caller's wait goes on.
void open_help_at_current_error();

// Closes what help shows. Our viewer shows its topic in a modal box, which is closed once
// open_help_at_current_error returns, so nothing is left open here.
void close_help();

}  // namespace rt::host
