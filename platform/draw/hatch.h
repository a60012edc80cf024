// Hatch patterns of hatched brushes, repeating every 8 pixels from the surface's origin.
#pragma once

#include <cstdint>

#include "platform/draw/painter.h"

namespace platform {

// One row of a hatch pattern for device row y: bit i set means the hatch line covers the
// pixels whose device x has x mod 8 == i. The pattern repeats every 8 pixels from the
// surface's origin, so neighbouring fills join up seamlessly.
std::uint8_t hatch_row(Hatch hatch, int y);

}  // namespace platform
