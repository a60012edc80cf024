// The temporary file a whole file is written to before it is renamed over its name.
#pragma once

#include <string>

namespace platform {

// Makes and opens (mode 0644) a temporary file beside `path`, hidden and named for it and
// for this process: ".NAME.PID.XXXXXX.partial", so that it is never mistaken for the file itself.
// Temporaries of `path` that a process no longer running left behind (a signal during the
// write) are removed first. Returns the descriptor (-1 on failure) and sets `temp`.
int open_partial_file(const std::string& path, std::string& temp);

}  // namespace platform
