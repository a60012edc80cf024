// The message library Z1O0ER50.DLL and where the outside components are found.
#pragma once

#include "embed.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace rt::host {

// Where the outside components live: the registry value "Zorix" of this key, a directory
// that the file names are appended to directly (so it ends with "/").
using embed::directory_value;
using embed::environment_key;
// The value is read into a buffer of this size, its NUL included; a longer value is refused.
inline constexpr std::size_t directory_buffer_size = 260;

inline constexpr const char* message_library_name = "Z1O0ER50.DLL";
inline constexpr const char* message_export_name = "$PbGetErrMsg";

// The export of the message library: fills `buffer` (of `size` bytes) with the NUL-terminated
// text of error `number` and answers not 0, or answers 0 when it has no text.
using GetErrorMessage = int (*)(void* library, std::uint32_t number, char* buffer, std::uint32_t size);

// The directory of the outside components. The registry value wins whenever it is there: it
// is refused (nothing) when it is not a string or does not fit its buffer. Without it, the
// first of these folders beside the executable that holds the message library or the help file
// as a regular file: the install's component folder (bin/../lib/ptpn98 or as the install
// places it), then the build tree's (build/bin/../lib). Relative to the executable's own
// folder, so an installed tree still finds its components after it has been moved. Nothing
// when none holds them.
std::optional<std::string> outside_components_directory();

// Asks the message library for the text of error `number`. True when `buffer` holds it; the
// text is cut at the buffer whatever the library did (buffer[size - 1] is always NUL). The
// library is loaded and freed for each query; every failure answers false and says nothing.
bool error_message(std::uint16_t number, char* buffer, std::uint16_t size);

}  // namespace rt::host
