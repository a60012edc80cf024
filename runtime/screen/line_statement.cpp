// LINE: lines, boxes and filled boxes on the window and the backing bitmap at once.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/raise.h"
#include "platform/windows/solid_box.h"
#include "platform/windows/window_system.h"
#include "screen.h"
#include "screen/graphic_statements.h"

namespace rt::screen {

namespace {

constexpr std::uint16_t default_value = 65535;

// The line's own operation, or the state's when the statement leaves it out.
platform::RasterOp raster_op_of(std::uint16_t op, platform::RasterOp state_op) {
    switch (op) {
        case default_value:
            return state_op;
        case 2:
            return platform::RasterOp::mask_pen;
        case 3:
            return platform::RasterOp::merge_pen;
        case 4:
            return platform::RasterOp::xor_pen;
        case 5:
            return platform::RasterOp::invert;
        default:
            return platform::RasterOp::copy_pen;  // 0, 1 and any other
    }
}

// One past a pixel coordinate, kept inside the integer range.
int past(int v) {
    return v == INT32_MAX ? v : v + 1;
}
int step_towards(int from, int to) {
    return to == INT32_MAX || to == INT32_MIN ? 0 : (to > from) - (to < from);
}

}  // namespace

bool line_direct_paths = true;

platform::PenStyle pen_style_of(int style) {
    // A table rather than a switch, so that every statement gets it inline.
    static constexpr platform::PenStyle styles[] = {
        platform::PenStyle::dash, platform::PenStyle::dot, platform::PenStyle::dash_dot,
        platform::PenStyle::dash_dot_dot, platform::PenStyle::none};
    const unsigned index = static_cast<unsigned>(style) - 1u;
    return index < 5u ? styles[index] : platform::PenStyle::solid;
}

platform::Brush fill_brush_of(int fill_style, platform::Rgb colour) {
    using platform::BrushKind;
    using platform::Hatch;
    switch (fill_style) {
        case 1:
            return {BrushKind::none, colour, Hatch::horizontal};
        case 2:
            return {BrushKind::hatch, colour, Hatch::horizontal};
        case 3:
            return {BrushKind::hatch, colour, Hatch::vertical};
        case 4:
            return {BrushKind::hatch, colour, Hatch::forward_diagonal};
        case 5:
            return {BrushKind::hatch, colour, Hatch::backward_diagonal};
        case 6:
            return {BrushKind::hatch, colour, Hatch::cross};
        case 7:
            return {BrushKind::hatch, colour, Hatch::diagonal_cross};
        default:
            return {BrushKind::solid, colour, Hatch::horizontal};
    }
}

}  // namespace rt::screen

namespace rt {

using core::Error;
using core::Operation;
using core::raise_error;
using core::site;
using screen::default_value;

namespace {

// Coordinates this far from the origin leave room for every offset of the direct path.
constexpr int direct_limit = 1 << 29;

bool within_direct_limit(int v) {
    return v > -direct_limit && v < direct_limit;
}

// The view's corner this close to the origin keeps every point of a unit world, and the box
// through it, within the direct limit.
constexpr int corner_limit = 1 << 28;

// The two points in pixels when world units are the pixels of a view as large as the surface
// (the state the screen starts in): every factor of the mapping is exactly 1, so a point is
// its coordinates rounded to the nearest integer, ties to even, plus the view's corner. The
// rounding is the general mapping's for singles below 2^23 (adding and taking away 2^23
// rounds in the current mode). False when the state or the points need the general mapping
// (a point at or past 2^23, not finite); the points are then unchanged.
inline bool unit_world_points(const screen::ScreenState& s, float ax, float ay, float bx, float by,
                              screen::PixelPoint& p1, screen::PixelPoint& p2) {
    const int w1 = s.surface_width() - 1;
    const int h1 = s.surface_height() - 1;
    if (w1 <= 0 || h1 <= 0 || s.world_x1 != 0.0f || s.world_y1 != 0.0f ||
        s.world_x2 != static_cast<float>(w1) || s.world_y2 != static_cast<float>(h1) ||
        s.view_right - s.view_left != w1 || s.view_bottom - s.view_top != h1 ||
        s.view_left <= -corner_limit || s.view_left >= corner_limit || s.view_top <= -corner_limit ||
        s.view_top >= corner_limit)
        return false;
    constexpr float small = 8388608.0f;
#if defined(__SSE2__)
    // All four at once: the range test (false for a NaN too) and the rounding.
    const __m128 v = _mm_setr_ps(ax, ay, bx, by);
    const __m128 sign = _mm_set1_ps(-0.0f);
    if (_mm_movemask_ps(_mm_cmplt_ps(_mm_andnot_ps(sign, v), _mm_set1_ps(small))) != 0xF) return false;
    const __m128 big = _mm_or_ps(_mm_and_ps(v, sign), _mm_set1_ps(small));
    const __m128i whole = _mm_cvttps_epi32(_mm_sub_ps(_mm_add_ps(v, big), big));
    const __m128i at = _mm_add_epi32(whole, _mm_setr_epi32(s.view_left, s.view_top, s.view_left, s.view_top));
    alignas(16) std::int32_t out[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(out), at);
    p1 = {out[0], out[1]};
    p2 = {out[2], out[3]};
#else
    if (!(std::fabs(ax) < small && std::fabs(ay) < small && std::fabs(bx) < small && std::fabs(by) < small))
        return false;
    const auto round = [](float f) {
        const float big = std::copysign(small, f);
        return static_cast<std::int32_t>((f + big) - big);
    };
    p1 = {round(ax) + s.view_left, round(ay) + s.view_top};
    p2 = {round(bx) + s.view_left, round(by) + s.view_top};
#endif
    return true;
}

// A filled box with a solid one-pixel pen of the brush's own colour through the copy
// operation paints every pixel of the box alike: straight into both surfaces, clipped as the
// painters of the pair would clip it, each surface's damage added once. False when the box
// needs the painters. `near`: the box is known to lie within the direct limit.
inline bool draw_solid_box(const screen::Target& t, const screen::ScreenState& s, const platform::Rect& box,
                           bool near, const platform::Pen& pen, platform::Rgb brush_rgb,
                           platform::RasterOp rop) {
    // Fill styles 1 to 7 are hollow or hatched (see fill_brush_of); every other one is solid.
    const bool solid_brush = s.fill_style < 1 || s.fill_style > 7;
    if (!screen::line_direct_paths || rop != platform::RasterOp::copy_pen ||
        pen.style != platform::PenStyle::solid || pen.width > 1 || !solid_brush ||
        ((pen.colour ^ brush_rgb) & 0x00FFFFFF) != 0)
        return false;
    const int off_x = s.view_col * s.cell_width;
    const int off_y = s.view_row * s.cell_height;
    if (!within_direct_limit(off_x) || !within_direct_limit(off_y)) return false;
    if (!near && (!within_direct_limit(box.left) || !within_direct_limit(box.top) ||
                  !within_direct_limit(box.right) || !within_direct_limit(box.bottom)))
        return false;
    if (box.width() < 1 || box.height() < 1) return true;
    const platform::Rect view{s.view_left, s.view_top, s.view_right + 1, s.view_bottom + 1};
    platform::fill_solid_box_pair(t.window, {off_x, off_y}, t.record->backing_bitmap.get(), box, view,
                                  pen.colour);
    return true;
}

// Every shape through the painters of the window and the bitmap; false when they could not
// be opened (raised).
[[gnu::noinline]] bool draw_with_painters(const screen::Target& t, const screen::ScreenState& s,
                                          std::uint16_t shape, const platform::Pen& pen,
                                          platform::RasterOp rop, platform::Rgb brush_rgb,
                                          screen::PixelPoint p1, screen::PixelPoint p2,
                                          const platform::Rect& box) {
    auto pair = screen::open_graphics_pair(t, s);
    if (!pair) {
        raise_error(Error::out_of_memory, site(Operation::line, 5));
        return false;
    }
    const int X1 = p1.x;
    const int Y1 = p1.y;
    const int X2 = p2.x;
    const int Y2 = p2.y;
    pair->each([&](platform::Painter& p) {
        platform::DrawState& st = p.state();
        st.pen = pen;
        st.rop = rop;
        switch (shape) {
            case shape_line: {
                // One more point past the end, so that the end pixel is drawn too.
                int ex = screen::step_towards(X1, X2);
                int ey = screen::step_towards(Y1, Y2);
                const long long adx = std::llabs(static_cast<long long>(X2) - X1);
                const long long ady = std::llabs(static_cast<long long>(Y2) - Y1);
                if (2 * ady < adx) ey = 0;
                if (2 * adx < ady) ex = 0;
                const platform::Point points[] = {{X1, Y1}, {X2, Y2}, {X2 + ex, Y2 + ey}};
                p.draw_polyline(points);
                break;
            }
            case shape_box:
                st.brush = {platform::BrushKind::none, 0, platform::Hatch::horizontal};
                p.draw_rectangle(box);
                break;
            case shape_filled_box:
                st.brush = screen::fill_brush_of(s.fill_style, brush_rgb);
                p.draw_rectangle(box);
                break;
            default:
                break;
        }
    });
    return true;
}

}  // namespace

void line_draw(std::uint32_t object, std::uint16_t step1, float x1, float y1, std::uint16_t step2, float x2,
               float y2, std::uint16_t op, std::uint16_t colour, std::uint16_t shape,
               std::uint16_t fill_colour, std::uint16_t style, std::uint16_t mask) {
    const auto t = screen::resolve_object(
        object,
        screen::accepts_window | screen::accepts_picture | screen::accepts_printer | screen::accepts_image,
        Operation::line);
    if (!t) return;
    if (t->record == nullptr || t->record->screen == nullptr) {
        screen::load_screen_state(*t, Operation::line);  // raises that the state is missing
        return;
    }
    // Worked on in place: only the last point changes, and only when the line was drawn.
    screen::ScreenState& s = *t->record->screen;

    const bool has_colour = (mask & line_colour) != 0;
    if (has_colour && colour > 15) {
        raise_error(Error::illegal_function_call, site(Operation::line, 1));
        return;
    }
    platform::Rgb pen_rgb = has_colour ? s.graph_palette[colour] : s.graph_rgb;

    platform::Rgb brush_rgb = s.map_mode == 0 ? s.graph_rgb : s.fill_rgb;
    if (shape == shape_filled_box) {
        if ((mask & line_fill_colour) != 0) {
            if (fill_colour > 15) {
                raise_error(Error::illegal_function_call, site(Operation::line, 2));
                return;
            }
            brush_rgb = s.graph_palette[fill_colour];
        } else if (has_colour) {
            brush_rgb = s.graph_palette[colour];
        }
    }

    float ax = x1;
    float ay = y1;
    if ((mask & line_first) == 0) {
        ax = s.last_x;
        ay = s.last_y;
    }
    if (step1 != 0) {
        ax += s.last_x;
        ay += s.last_y;
    }
    float bx = x2;
    float by = y2;
    if (step2 != 0) {
        bx += ax;
        by += ay;
    }
    screen::PixelPoint p1;
    screen::PixelPoint p2;
    const bool near = screen::line_direct_paths && unit_world_points(s, ax, ay, bx, by, p1, p2);
    if (!near) {
        if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) {
            raise_error(Error::overflow, site(Operation::line, 3));
            return;
        }
        const screen::PixelScale scale = screen::pixel_scale(s);
        if (!screen::scaled_to_pixel(scale, ax, ay, p1) || !screen::scaled_to_pixel(scale, bx, by, p2)) {
            raise_error(Error::overflow, site(Operation::line, 4));
            return;
        }
    }

    if (op != default_value && op == 1) pen_rgb = s.back_rgb;
    platform::Pen pen;
    pen.colour = pen_rgb;
    pen.style = screen::pen_style_of(style == default_value ? s.pen_style : style);
    pen.width = s.pen_width;
    const platform::RasterOp rop = screen::raster_op_of(op, s.raster_op);

    const platform::Rect box{std::min(p1.x, p2.x), std::min(p1.y, p2.y), screen::past(std::max(p1.x, p2.x)),
                             screen::past(std::max(p1.y, p2.y))};
    if (shape != shape_filled_box || !draw_solid_box(*t, s, box, near, pen, brush_rgb, rop)) {
        if (!draw_with_painters(*t, s, shape, pen, rop, brush_rgb, p1, p2, box)) return;
    }

    s.last_x = bx;
    s.last_y = by;
}

}  // namespace rt
