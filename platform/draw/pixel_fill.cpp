// Solid row fills: overlapping wide stores for cell-sized rows, aligned stores for long ones.
#include "platform/draw/pixel_fill.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define Z1O0_WIDE_STORES 1
#endif

namespace platform {

namespace {

// The first address at or after `p` on a `bytes` boundary.
template <std::uintptr_t bytes>
std::uint32_t* aligned_up(std::uint32_t* p) {
    return reinterpret_cast<std::uint32_t*>((reinterpret_cast<std::uintptr_t>(p) + bytes - 1) & ~(bytes - 1));
}

#if defined(Z1O0_WIDE_STORES)

bool has_wide_stores() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}
const bool g_wide_stores = has_wide_stores();

// Rows of 8 to 16 pixels: two overlapping 32-byte stores each, whatever the width in between.
__attribute__((target("avx"))) void cell_rows_wide(std::uint32_t* row, std::ptrdiff_t stride, int rows,
                                                   int count, Rgb colour) {
    const __m256i c8 = _mm256_set1_epi32(static_cast<int>(colour));
    for (int y = 0; y < rows; ++y, row += stride) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row), c8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + count - 8), c8);
    }
}

__attribute__((target("avx"))) void cell_rows_pair_wide(std::uint32_t* row_a, std::ptrdiff_t stride_a,
                                                        std::uint32_t* row_b, std::ptrdiff_t stride_b,
                                                        int rows, int count, Rgb colour) {
    const __m256i c8 = _mm256_set1_epi32(static_cast<int>(colour));
    for (int y = 0; y < rows; ++y, row_a += stride_a, row_b += stride_b) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row_a), c8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row_a + count - 8), c8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row_b), c8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row_b + count - 8), c8);
    }
}

// Rows longer than 16 pixels: an unaligned store at each end and aligned ones between, two a
// turn. Rows of an odd start would otherwise split every other store across cache lines,
// which halves the speed of a large box.
__attribute__((target("avx"))) void long_rows_wide(std::uint32_t* row, std::ptrdiff_t stride, int rows,
                                                   int count, Rgb colour) {
    const __m256i c8 = _mm256_set1_epi32(static_cast<int>(colour));
    for (int y = 0; y < rows; ++y, row += stride) {
        std::uint32_t* const last = row + count - 8;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row), c8);
        std::uint32_t* p = aligned_up<32>(row + 1);
        for (; p + 8 < last; p += 16) {
            _mm256_store_si256(reinterpret_cast<__m256i*>(p), c8);
            _mm256_store_si256(reinterpret_cast<__m256i*>(p + 8), c8);
        }
        if (p < last) _mm256_store_si256(reinterpret_cast<__m256i*>(p), c8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(last), c8);
    }
}

#endif

#if defined(__SSE2__)

// Rows of 4 pixels or more in 16-byte stores: one at each end, aligned ones between.
void rows_narrow(std::uint32_t* row, std::ptrdiff_t stride, int rows, int count, Rgb colour) {
    const __m128i c4 = _mm_set1_epi32(static_cast<int>(colour));
    for (int y = 0; y < rows; ++y, row += stride) {
        std::uint32_t* const last = row + count - 4;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row), c4);
        for (std::uint32_t* p = aligned_up<16>(row + 1); p < last; p += 4)
            _mm_store_si128(reinterpret_cast<__m128i*>(p), c4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(last), c4);
    }
}

#endif

#if defined(__wasm_simd128__)

// Rows of 4 pixels or more in the page, in 16-byte stores: the last one ends the row (over
// the one before it when the count is no multiple of 4).
void rows_simd128(std::uint32_t* row, std::ptrdiff_t stride, int rows, int count, Rgb colour) {
    const v128_t c4 = wasm_i32x4_splat(static_cast<int>(colour));
    for (int y = 0; y < rows; ++y, row += stride) {
        std::uint32_t* const last = row + count - 4;
        for (std::uint32_t* p = row; p < last; p += 4) wasm_v128_store(p, c4);
        wasm_v128_store(last, c4);
    }
}

#endif

}  // namespace

void fill_rows(std::uint32_t* row, std::ptrdiff_t stride, int rows, int count, Rgb colour) {
    if (rows < 1 || count < 1) return;
#if defined(Z1O0_WIDE_STORES)
    if (count >= 8 && g_wide_stores) {
        if (count <= 16) {
            cell_rows_wide(row, stride, rows, count, colour);
        } else {
            long_rows_wide(row, stride, rows, count, colour);
        }
        return;
    }
#endif
#if defined(__SSE2__)
    if (count >= 4) {
        rows_narrow(row, stride, rows, count, colour);
        return;
    }
#endif
#if defined(__wasm_simd128__)
    if (count >= 4) {
        rows_simd128(row, stride, rows, count, colour);
        return;
    }
#endif
    for (int y = 0; y < rows; ++y, row += stride)
        for (int i = 0; i < count; ++i) row[i] = colour;
}

void fill_rows_pair(std::uint32_t* row_a, std::ptrdiff_t stride_a, std::uint32_t* row_b,
                    std::ptrdiff_t stride_b, int rows, int count, Rgb colour) {
#if defined(Z1O0_WIDE_STORES)
    if (count >= 8 && count <= 16 && g_wide_stores) {
        cell_rows_pair_wide(row_a, stride_a, row_b, stride_b, rows, count, colour);
        return;
    }
#endif
    fill_rows(row_a, stride_a, rows, count, colour);
    fill_rows(row_b, stride_b, rows, count, colour);
}

}  // namespace platform
