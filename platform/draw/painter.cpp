// The painter: lines, boxes, polylines, text and copies on a surface, with clip and raster operation.
#include "platform/draw/painter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <utility>
#include <vector>

#include "platform/draw/hatch.h"
#include "platform/draw/pixel_fill.h"

namespace platform {

namespace {

// Pixels keep their top byte zero whatever the operation.
constexpr Rgb colour_bits = 0x00FFFFFF;

// Products of two coordinate differences need more than 64 bits.
__extension__ typedef __int128 Wide;

// The on and off lengths of a styled pen, starting with on.
std::span<const int> dash_runs(PenStyle style) {
    static constexpr int dash[] = {18, 6};
    static constexpr int dot[] = {3, 3};
    static constexpr int dash_dot[] = {9, 6, 3, 6};
    static constexpr int dash_dot_dot[] = {9, 3, 3, 3, 3, 3};
    switch (style) {
        case PenStyle::dash:
            return dash;
        case PenStyle::dot:
            return dot;
        case PenStyle::dash_dot:
            return dash_dot;
        case PenStyle::dash_dot_dot:
            return dash_dot_dot;
        case PenStyle::solid:
        case PenStyle::none:
            break;
    }
    return {};
}

// Walks a pen's dash pattern one pixel at a time; the pattern runs on along a polyline.
class Dasher {
public:
    explicit Dasher(std::span<const int> runs) : m_runs(runs), m_left(runs.empty() ? 0 : runs[0]) {
        for (int run : runs) m_period += run;
    }

    // Whether the current pixel lies on a dash; then moves on to the next pixel.
    bool next() {
        if (m_runs.empty()) return true;
        const bool on = m_index % 2 == 0;
        if (--m_left == 0) {
            m_index = (m_index + 1) % m_runs.size();
            m_left = m_runs[m_index];
        }
        return on;
    }

    void skip(std::int64_t pixels) {
        if (m_runs.empty()) return;
        for (std::int64_t n = pixels % m_period; n > 0; --n) next();
    }

private:
    std::span<const int> m_runs;
    std::size_t m_index = 0;
    int m_left = 0;
    int m_period = 0;
};

// Steps the pixels of the segment from a to b with b left out (Bresenham, ties towards the
// start), both moved by `origin` into device coordinates in 64 bits. Only pixels whose major
// coordinate falls inside `window` (device) are handed to plot(x, y), their minor coordinate
// brought in to ±far_edge; skip(n) is told how many pixels were passed over before and after
// them, so that a dash pattern stays in step.
template <typename Skip, typename Plot>
void step_segment(Point a, Point b, Point origin, const Rect& window, Skip&& skip, Plot&& plot) {
    const std::int64_t ax = std::int64_t{a.x} + origin.x;
    const std::int64_t ay = std::int64_t{a.y} + origin.y;
    const std::int64_t dx = std::int64_t{b.x} - a.x;
    const std::int64_t dy = std::int64_t{b.y} - a.y;
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t d_major = x_major ? std::llabs(dx) : std::llabs(dy);
    const std::int64_t d_minor = x_major ? std::llabs(dy) : std::llabs(dx);
    if (d_major == 0) return;
    const int s_major = (x_major ? dx : dy) < 0 ? -1 : 1;
    const int s_minor = (x_major ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t major_start = x_major ? ax : ay;
    const std::int64_t minor_start = x_major ? ay : ax;

    // Pixel i lies at major_start + s_major * i; keep those inside the window.
    const std::int64_t low = x_major ? window.left : window.top;
    const std::int64_t high = std::int64_t{x_major ? window.right : window.bottom} - 1;
    std::int64_t first = s_major > 0 ? low - major_start : major_start - high;
    std::int64_t last = s_major > 0 ? high - major_start : major_start - low;
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, d_major - 1);
    if (window.empty() || first > last) {
        skip(d_major);
        return;
    }
    skip(first);

    // The minor offset of pixel i is floor((2 i d_minor + d_major - 1) / (2 d_major)); the error
    // term follows it from the first visible pixel on.
    const std::int64_t steps =
        static_cast<std::int64_t>((Wide{2} * first * d_minor + d_major - 1) / (Wide{2} * d_major));
    std::int64_t error = static_cast<std::int64_t>(Wide{2} * d_minor - d_major + Wide{2} * first * d_minor -
                                                   Wide{2} * d_major * steps);
    std::int64_t major = major_start + s_major * first;
    std::int64_t minor = minor_start + s_minor * steps;
    const auto near = [](std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(v, -far_edge, far_edge));
    };
    for (std::int64_t i = first; i <= last; ++i) {
        // The major coordinate lies in the window; a far minor one lies off it either way.
        if (x_major) {
            plot(static_cast<int>(major), near(minor));
        } else {
            plot(near(minor), static_cast<int>(major));
        }
        if (error > 0) {
            minor += s_minor;
            error -= 2 * d_major;
        }
        error += 2 * d_minor;
        major += s_major;
    }
    skip(d_major - 1 - last);
}

// The width a pen draws with: at least one pixel, at most widest_pen.
int drawn_width(const Pen& pen) {
    return std::clamp(pen.width, 1, widest_pen);
}

}  // namespace

Rect Painter::to_device(const Rect& r) const {
    return offset_within_reach(r, m_state.origin.x, m_state.origin.y);
}

Rect Painter::device_window() const {
    return m_state.clip.intersect(m_surface->bounds());
}

Rect Painter::to_device_clipped(const Rect& r) const {
    return to_device(r).intersect(device_window());
}

Rect Painter::to_device_clipped(std::int64_t left, std::int64_t top, std::int64_t right,
                                std::int64_t bottom) const {
    const Point o = m_state.origin;
    return within_reach(left + o.x, top + o.y, right + o.x, bottom + o.y).intersect(device_window());
}

void Painter::paint_rows(int x, int top, int bottom, int count, Rgb colour) {
    colour &= colour_bits;
    if (top >= bottom) return;
    // Copy is by far the most common operation: test it once, before the others.
    if (m_state.rop == RasterOp::copy_pen) {
        fill_rows(m_surface->row(top) + x, m_surface->width(), bottom - top, count, colour);
        return;
    }
    for (int y = top; y < bottom; ++y) {
        std::uint32_t* d = m_surface->row(y) + x;
        switch (m_state.rop) {
            case RasterOp::copy_pen:
                break;
            case RasterOp::mask_pen:
                for (int i = 0; i < count; ++i) d[i] &= colour;
                break;
            case RasterOp::merge_pen:
                for (int i = 0; i < count; ++i) d[i] |= colour;
                break;
            case RasterOp::xor_pen:
                for (int i = 0; i < count; ++i) d[i] ^= colour;
                break;
            case RasterOp::invert:
                for (int i = 0; i < count; ++i) d[i] = ~d[i] & colour_bits;
                break;
        }
    }
}

void Painter::paint_brush_span(int x, int y, int count, const Brush& brush) {
    switch (brush.kind) {
        case BrushKind::solid:
            paint_span(x, y, count, brush.colour);
            return;
        case BrushKind::none:
            return;
        case BrushKind::hatch:
            break;
    }
    const unsigned bits = hatch_row(brush.hatch, y);
    const bool opaque = m_state.back_mode == BackMode::opaque;
    const auto ink_at = [bits](int px) { return ((bits >> (px & 7)) & 1u) != 0; };
    const int end = x + count;
    for (int i = x; i < end;) {
        const bool ink = ink_at(i);
        int j = i + 1;
        while (j < end && ink_at(j) == ink) ++j;
        if (ink) {
            paint_span(i, y, j - i, brush.colour);
        } else if (opaque) {
            paint_span(i, y, j - i, m_state.back_colour);
        }
        i = j;
    }
}

void Painter::paint_device_run(int x, int y, int count, Rgb colour) {
    const Rect d =
        within_reach(x, y, std::int64_t{x} + count, std::int64_t{y} + 1).intersect(device_window());
    if (d.empty()) return;
    paint_span(d.left, d.top, d.width(), colour);
    m_surface->add_damage(d);
}

void Painter::draw_polyline(std::span<const Point> points) {
    const Pen& pen = m_state.pen;
    if (pen.style == PenStyle::none || points.size() < 2) return;
    const Rect device = device_window();
    if (device.empty()) return;
    const int width = drawn_width(pen);
    const Point origin = m_state.origin;

    if (width > 1) {
        // Wide pens are solid: a square of the pen's width centred on every pixel, painted
        // one run per row and segment. Pixels a little outside the window still reach in.
        const int lo = (width - 1) / 2;
        const int hi = width - 1 - lo;
        const Rect reach{device.left - hi, device.top - hi, device.right + lo, device.bottom + lo};
        std::vector<Point> pixels;
        std::vector<std::pair<int, int>> row_extent;
        for (std::size_t s = 0; s + 1 < points.size(); ++s) {
            pixels.clear();
            step_segment(
                points[s], points[s + 1], origin, reach, [](std::int64_t) {},
                [&](int x, int y) {
                    pixels.push_back({x, y});
                });
            if (pixels.empty()) continue;
            // The line is monotone, so its rows run from one end to the other; a far minor
            // coordinate brought in keeps that order and spans no more rows.
            const int y_min = std::min(pixels.front().y, pixels.back().y);
            const int y_max = std::max(pixels.front().y, pixels.back().y);
            row_extent.assign(static_cast<std::size_t>(y_max - y_min + 1), {far_edge, -far_edge});
            for (const Point& p : pixels) {
                auto& e = row_extent[static_cast<std::size_t>(p.y - y_min)];
                e.first = std::min(e.first, p.x);
                e.second = std::max(e.second, p.x);
            }
            // The extents of the rows under one square are widest at the rows at its ends.
            const int first_row = std::max(y_min - lo, device.top);
            const int last_row = std::min(y_max + hi, device.bottom - 1);
            for (int row = first_row; row <= last_row; ++row) {
                const auto& top = row_extent[static_cast<std::size_t>(std::max(row - hi, y_min) - y_min)];
                const auto& bottom = row_extent[static_cast<std::size_t>(std::min(row + lo, y_max) - y_min)];
                const int left = std::min(top.first, bottom.first);
                const int right = std::max(top.second, bottom.second);
                paint_device_run(left - lo, row, right - left + width, pen.colour);
            }
        }
        return;
    }

    // One-pixel pens: neighbouring pixels of a row are gathered into one run.
    Dasher dasher(dash_runs(pen.style));
    const bool opaque_gaps = m_state.back_mode == BackMode::opaque;
    struct Run {
        int y = 0;
        int left = 0;
        int right = 0;  // inclusive
        Rgb colour = 0;
        bool active = false;
    } run;
    const auto flush = [&] {
        if (run.active) paint_device_run(run.left, run.y, run.right - run.left + 1, run.colour);
        run.active = false;
    };
    const auto plot = [&](int x, int y) {
        const bool on = dasher.next();
        if (!on && !opaque_gaps) return;
        const Rgb colour = on ? pen.colour : m_state.back_colour;
        if (run.active && run.y == y && run.colour == colour) {
            if (x == run.right + 1) {
                run.right = x;
                return;
            }
            if (x == run.left - 1) {
                run.left = x;
                return;
            }
        }
        flush();
        run = {y, x, x, colour, true};
    };
    const auto skip = [&](std::int64_t n) {
        flush();
        dasher.skip(n);
    };
    for (std::size_t s = 0; s + 1 < points.size(); ++s)
        step_segment(points[s], points[s + 1], origin, device, skip, plot);
    flush();
}

void Painter::draw_rectangle(const Rect& r) {
    // Sizes in 64 bits: the edges of a far rectangle may lie further apart than an int holds.
    const std::int64_t r_width = std::int64_t{r.right} - r.left;
    const std::int64_t r_height = std::int64_t{r.bottom} - r.top;
    if (r_width < 1 || r_height < 1) return;
    const Pen& pen = m_state.pen;
    const Brush& brush = m_state.brush;

    if (pen.style == PenStyle::none) {
        // Without a pen the brush alone covers one pixel less to the right and bottom.
        const Rect inside =
            to_device_clipped(r.left, r.top, std::int64_t{r.right} - 1, std::int64_t{r.bottom} - 1);
        if (inside.empty() || brush.kind == BrushKind::none) return;
        for (int y = inside.top; y < inside.bottom; ++y)
            paint_brush_span(inside.left, y, inside.width(), brush);
        m_surface->add_damage(inside);
        return;
    }

    const int width = drawn_width(pen);
    if (width == 1 && pen.style != PenStyle::solid) {
        // A styled outline is a closed polyline around the border, so its dashes run on; its
        // corners are the rectangle's own, however far, so the dashes fall where they would.
        const Rect inside = to_device_clipped(std::int64_t{r.left} + 1, std::int64_t{r.top} + 1,
                                              std::int64_t{r.right} - 1, std::int64_t{r.bottom} - 1);
        if (!inside.empty() && brush.kind != BrushKind::none) {
            for (int y = inside.top; y < inside.bottom; ++y)
                paint_brush_span(inside.left, y, inside.width(), brush);
            m_surface->add_damage(inside);
        }
        const int right = r.right - 1;
        const int bottom = r.bottom - 1;
        if (r_width > 1 && r_height > 1) {
            const Point loop[] = {
                {r.left, r.top}, {right, r.top}, {right, bottom}, {r.left, bottom}, {r.left, r.top}};
            draw_polyline(loop);
        } else {
            // A single row or column: one segment through both ends.
            const bool tall = r_height > 1 || r_width == 1;
            const Point line[] = {
                {r.left, r.top}, {right, bottom}, {right + (tall ? 0 : 1), bottom + (tall ? 1 : 0)}};
            draw_polyline(line);
        }
        return;
    }

    // Solid pens, and wide pens of any style: a band of the pen's width centred on each border
    // line, the brush inside it. Far edges brought in lie off every surface, and so do their
    // bands: the pixels are the same.
    const int lo = (width - 1) / 2;
    const int hi = width - 1 - lo;
    const Rect d = to_device(r);
    const Rect window = Rect{d.left - lo, d.top - lo, d.right + hi, d.bottom + hi}.intersect(device_window());
    if (window.empty()) return;
    const int outer_left = d.left - lo;
    const int outer_right = d.right - 1 + hi;  // inclusive
    const int top_band_end = d.top + hi;
    const int bottom_band_start = d.bottom - 1 - lo;
    const int left_pen_end = d.left + hi;
    const int right_pen_start = d.right - 1 - lo;
    // A brush of the pen's colour makes every row one run.
    const bool whole_rows =
        left_pen_end + 1 >= right_pen_start ||
        (brush.kind == BrushKind::solid && (brush.colour & colour_bits) == (pen.colour & colour_bits));
    // The runs of a row, clipped once: the whole width, and the left pen, brush and right pen.
    struct Run {
        int left;
        int count;
    };
    const auto clipped = [&](int left, int right) {
        left = std::max(left, window.left);
        right = std::min(right, window.right - 1);
        return Run{left, std::max(right - left + 1, 0)};
    };
    const Run full = clipped(outer_left, outer_right);
    const Run left_pen = clipped(outer_left, left_pen_end);
    const Run inside =
        brush.kind == BrushKind::none ? Run{0, 0} : clipped(left_pen_end + 1, right_pen_start - 1);
    const Run right_pen = clipped(right_pen_start, outer_right);
    if (whole_rows) {
        paint_rows(full.left, window.top, window.bottom, full.count, pen.colour);
        m_surface->add_damage(window);
        return;
    }
    for (int y = window.top; y < window.bottom; ++y) {
        if (y <= top_band_end || y >= bottom_band_start) {
            paint_span(full.left, y, full.count, pen.colour);
            continue;
        }
        if (left_pen.count > 0) paint_span(left_pen.left, y, left_pen.count, pen.colour);
        if (inside.count > 0) paint_brush_span(inside.left, y, inside.count, brush);
        if (right_pen.count > 0) paint_span(right_pen.left, y, right_pen.count, pen.colour);
    }
    m_surface->add_damage(window);
}

void fill_solid_box(Surface& surface, const Rect& r, const Rect& clip, Rgb colour) {
    const Rect d = r.intersect(clip).intersect(surface.bounds());
    if (d.empty()) return;
    fill_rows(surface.row(d.top) + d.left, surface.width(), d.height(), d.width(), colour & colour_bits);
    surface.add_damage(d);
}

void Painter::fill_rect(const Rect& r, const Brush& brush) {
    if (brush.kind == BrushKind::none) return;
    const Rect d = to_device_clipped(r);
    if (d.empty()) return;
    const RasterOp rop = m_state.rop;
    m_state.rop = RasterOp::copy_pen;  // a fill copies whatever operation is selected
    for (int y = d.top; y < d.bottom; ++y) paint_brush_span(d.left, y, d.width(), brush);
    m_state.rop = rop;
    m_surface->add_damage(d);
}

void Painter::copy_from(const Surface& src, const Rect& dst, Point src_origin) {
    const Rect clipped = to_device_clipped(dst);
    if (clipped.empty()) return;
    // The source pixels of the clipped destination, then clipped to the source; in 64 bits,
    // since the destination's own corner may lie as far out as an int reaches.
    const std::int64_t sx =
        std::int64_t{src_origin.x} + clipped.left - (std::int64_t{dst.left} + m_state.origin.x);
    const std::int64_t sy =
        std::int64_t{src_origin.y} + clipped.top - (std::int64_t{dst.top} + m_state.origin.y);
    const Rect from =
        within_reach(sx, sy, sx + clipped.width(), sy + clipped.height()).intersect(src.bounds());
    if (from.empty()) return;
    // Where the source pixels land: as far into the clipped destination as they are into the
    // wanted source.
    const int into_x = static_cast<int>(from.left - sx);
    const int into_y = static_cast<int>(from.top - sy);
    const Rect to{clipped.left + into_x, clipped.top + into_y, clipped.left + into_x + from.width(),
                  clipped.top + into_y + from.height()};
    const std::size_t bytes = static_cast<std::size_t>(to.width()) * sizeof(std::uint32_t);
    // Copying within one surface downwards must start at the bottom row.
    const bool bottom_up = &src == m_surface && to.top > from.top;
    if (&src != m_surface && to.width() <= 16) {
        // A few cells: copied inline, without a library call per row.
        const int w = to.width();
        std::uint32_t* d = m_surface->row(to.top) + to.left;
        const std::uint32_t* s = src.row(from.top) + from.left;
#if defined(__SSE2__)
        const auto copy4 = [](std::uint32_t* to4, const std::uint32_t* from4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to4),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(from4)));
        };
        if (w == 8 || w == 16) {
            // One or two text cells, the console's usual case: straight stores per row.
            for (int row = 0; row < to.height(); ++row, d += m_surface->width(), s += src.width()) {
                copy4(d, s);
                copy4(d + 4, s + 4);
                if (w == 16) {
                    copy4(d + 8, s + 8);
                    copy4(d + 12, s + 12);
                }
            }
            m_surface->add_damage(to);
            return;
        }
#endif
        for (int row = 0; row < to.height(); ++row, d += m_surface->width(), s += src.width()) {
            int x = 0;
#if defined(__SSE2__)
            for (; x + 4 <= w; x += 4) copy4(d + x, s + x);
#endif
            for (; x < w; ++x) d[x] = s[x];
        }
        m_surface->add_damage(to);
        return;
    }
    for (int i = 0; i < to.height(); ++i) {
        const int row = bottom_up ? to.height() - 1 - i : i;
        std::memmove(m_surface->row(to.top + row) + to.left, src.row(from.top + row) + from.left, bytes);
    }
    m_surface->add_damage(to);
}

void Painter::scroll(const Rect& r, int dx, int dy) {
    const Rect area = to_device_clipped(r);
    if (area.empty() || (dx == 0 && dy == 0)) return;
    // A move of far_edge or more takes every pixel out of the area, as a farther one does:
    // those are brought in to it before they are added.
    dx = std::clamp(dx, -far_edge, far_edge);
    dy = std::clamp(dy, -far_edge, far_edge);
    const Rect to = area.offset(dx, dy).intersect(area);
    if (to.empty()) return;
    const Rect from = to.offset(-dx, -dy);
    const std::size_t bytes = static_cast<std::size_t>(to.width()) * sizeof(std::uint32_t);
    for (int i = 0; i < to.height(); ++i) {
        const int row = dy > 0 ? to.height() - 1 - i : i;
        std::memmove(m_surface->row(to.top + row) + to.left, m_surface->row(from.top + row) + from.left,
                     bytes);
    }
    m_surface->add_damage(to);
}

}  // namespace platform
