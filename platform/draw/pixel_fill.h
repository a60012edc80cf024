// Solid fills of pixel rows: the stores that copy-pen spans and filled boxes end in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/geometry.h"

namespace platform {

// `rows` rows of `count` pixels from `row` on, `stride` pixels apart, take `colour` as it is.
// Nothing happens for a count or a row count below 1.
void fill_rows(std::uint32_t* row, std::ptrdiff_t stride, int rows, int count, Rgb colour);

// The same rows on two surfaces at once, each with its own stride: for a box drawn alike on
// the window and the backing bitmap, one loop where two would each pay their set-up.
void fill_rows_pair(std::uint32_t* row_a, std::ptrdiff_t stride_a, std::uint32_t* row_b,
                    std::ptrdiff_t stride_b, int rows, int count, Rgb colour);

}  // namespace platform
