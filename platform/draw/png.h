// Reading and writing surfaces as PNG files, for snapshots and golden images.
#pragma once

#include <string>

#include "platform/draw/surface.h"

namespace platform {

// Writes the surface as an 8-bit RGB PNG. False (and nothing half-written left under `path`)
// when the file cannot be written.
bool write_png(const Surface& surface, const std::string& path);
// Reads an 8-bit RGB or RGBA PNG; false when the file is missing or not such a PNG.
bool read_png(const std::string& path, Surface& out);

}  // namespace platform
