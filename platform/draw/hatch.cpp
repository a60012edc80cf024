// The six hatch patterns of hatched brushes, one 8-pixel row at a time.
#include "platform/draw/hatch.h"

namespace platform {

namespace {

constexpr std::uint8_t diagonal_down(int row) {
    return static_cast<std::uint8_t>(1u << row);
}
constexpr std::uint8_t diagonal_up(int row) {
    return static_cast<std::uint8_t>(0x80u >> row);
}

}  // namespace

std::uint8_t hatch_row(Hatch hatch, int y) {
    const int row = y & 7;
    switch (hatch) {
        case Hatch::horizontal:
            return row == 0 ? 0xFF : 0x00;
        case Hatch::vertical:
            return 0x01;
        case Hatch::forward_diagonal:  // top-left to bottom-right
            return diagonal_down(row);
        case Hatch::backward_diagonal:  // bottom-left to top-right
            return diagonal_up(row);
        case Hatch::cross:
            return row == 0 ? 0xFF : 0x01;
        case Hatch::diagonal_cross:
            return diagonal_down(row) | diagonal_up(row);
    }
    return 0;
}

}  // namespace platform
