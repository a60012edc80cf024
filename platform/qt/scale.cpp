// Nearest-neighbour enlargement by whole factors, a row at a time.
#include "platform/qt/scale.h"

#include <algorithm>
#include <cstring>

namespace platform {

// Clips the area to the source, writes each source row once as an enlarged row, then copies that
// row down to complete the blocks.
void scale_nearest(const Surface& source, const Rect& area, int scale, Surface& target) {
    scale = std::max(scale, 1);
    Rect r = area.intersect(source.bounds());
    if (target.width() != source.width() * scale || target.height() != source.height() * scale) {
        target.resize(source.width() * scale, source.height() * scale);
        // Pixels outside the area have not been drawn at the new size, so the whole source is
        // redrawn.
        r = source.bounds();
    }
    if (r.empty()) return;
    // One enlarged row in bytes: 10 pixels at scale 3 take 120.
    const std::size_t bytes = static_cast<std::size_t>(r.width()) * scale * sizeof(std::uint32_t);
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint32_t* from = source.row(y) + r.left;
        std::uint32_t* first = target.row(y * scale) + static_cast<std::ptrdiff_t>(r.left) * scale;
        std::uint32_t* out = first;
        for (int x = 0; x < r.width(); ++x) {
            for (int k = 0; k < scale; ++k) *out++ = from[x];
        }
        // The block's other rows are the same as its first.
        for (int k = 1; k < scale; ++k) {
            std::memcpy(target.row(y * scale + k) + static_cast<std::ptrdiff_t>(r.left) * scale, first,
                        bytes);
        }
    }
}

int largest_fitting_scale(Size client, Size room) {
    // Guards the divisions below against zero.
    if (client.width <= 0 || client.height <= 0) return 1;
    // The tighter direction decides: 640 by 480 in 1920 by 1080 gives 3 and 2, so 2.
    return std::max(1, std::min(room.width / client.width, room.height / client.height));
}

int start_scale(Size client, Size frame, Size room) {
    int scale = 1;
    for (int s = 2; s <= max_display_scale; ++s) {
        // Two thirds is tested by cross-multiplying, which avoids rounding; the frame is not
        // scaled.
        if ((client.width * s + frame.width) * 3 <= room.width * 2 &&
            (client.height * s + frame.height) * 3 <= room.height * 2)
            scale = s;
    }
    return scale;
}

}  // namespace platform
