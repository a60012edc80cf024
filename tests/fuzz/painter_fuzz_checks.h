#pragma once

// Drives the painter's shapes with ints read from a byte string, the ends of the int range and
// the far edge among them, and checks what every drawing promises:
// - nothing outside the clip and the surface changes, and every change lies in the damage;
// - a shape moved out by its coordinates and back by the origin draws the same pixels and
//   damage (so far coordinates draw exactly what near ones do);
// - a one-pixel solid line draws exactly the pixels of the line, however far its ends.
// Shared by the painter's fuzz target and the platform test that replays fixed inputs, so that
// the sanitizer build of the tests runs the same checks.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/draw/painter.h"
#include "platform/draw/surface.h"
#include "platform/draw/text_cells.h"
#include "platform/fonts/font.h"

namespace painter_fuzz {

using platform::Point;
using platform::Rect;
using platform::Rgb;
using platform::Surface;

// Reads the input a byte at a time; past its end every byte is 0.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data) : m_data(data) {}

    bool done() const { return m_pos >= m_data.size(); }
    std::uint8_t byte() { return m_pos < m_data.size() ? m_data[m_pos++] : 0; }
    std::uint32_t word() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
        return v;
    }
    int between(int low, int high) { return low + byte() % (high - low + 1); }

    // Mostly the ends of the range, the far edge and the surface's own coordinates; any int too.
    int coordinate() {
        static constexpr std::int64_t special[] = {INT32_MIN,
                                                   INT32_MAX,
                                                   INT32_MIN + 1,
                                                   INT32_MAX - 1,
                                                   -platform::far_edge - 1,
                                                   -platform::far_edge,
                                                   platform::far_edge,
                                                   platform::far_edge + 1,
                                                   -(1 << 30),
                                                   1 << 30,
                                                   -2000000000,
                                                   2000000000,
                                                   0,
                                                   -1,
                                                   1,
                                                   -platform::widest_pen};
        const std::uint8_t k = byte();
        if (k < 16) return static_cast<int>(special[k]);
        if (k < 80) return static_cast<int>(k) - 48;  // -32..31: on and around a small surface
        if (k < 128) return within_int(special[k % 16] + static_cast<int>(byte()) - 128);
        return static_cast<int>(word());
    }

    static int within_int(std::int64_t v) {
        return static_cast<int>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
    }

private:
    std::span<const std::uint8_t> m_data;
    std::size_t m_pos = 0;
};

// What a surface holds before drawing: every pixel its own colour, none a shape's.
inline Rgb pattern(int x, int y, int seed) {
    return platform::rgb(x * 5 + seed, y * 9 + seed, 0x80 | ((x * 3 + y * 7 + seed) & 0x3F));
}

inline Surface patterned(int width, int height, int seed) {
    Surface s(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) s.set_pixel(x, y, pattern(x, y, seed));
    s.take_damage();
    return s;
}

// The pixels of the segment from a to b (device coordinates, b left out) inside `window`:
// pixel i of the longer direction lies i steps from a, its other coordinate the nearest to the
// exact line, ties towards a.
inline std::vector<Point> exact_segment(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by,
                                        const Rect& window) {
    __extension__ typedef __int128 Wide;
    const auto magnitude = [](std::int64_t v) { return v < 0 ? -v : v; };
    const std::int64_t dx = bx - ax;
    const std::int64_t dy = by - ay;
    const bool x_major = magnitude(dx) >= magnitude(dy);
    const std::int64_t d_major = x_major ? magnitude(dx) : magnitude(dy);
    const std::int64_t d_minor = x_major ? magnitude(dy) : magnitude(dx);
    const int s_major = (x_major ? dx : dy) < 0 ? -1 : 1;
    const int s_minor = (x_major ? dy : dx) < 0 ? -1 : 1;
    std::vector<Point> pixels;
    const int from = x_major ? window.left : window.top;
    const int to = x_major ? window.right : window.bottom;
    for (int m = from; m < to; ++m) {
        const std::int64_t i = (m - (x_major ? ax : ay)) * s_major;
        if (i < 0 || i >= d_major) continue;
        const auto offset =
            static_cast<std::int64_t>((Wide{2} * i * d_minor + d_major - 1) / (Wide{2} * d_major));
        const std::int64_t n = (x_major ? ay : ax) + s_minor * offset;
        const bool inside =
            x_major ? (n >= window.top && n < window.bottom) : (n >= window.left && n < window.right);
        if (inside) pixels.push_back(x_major ? Point{m, static_cast<int>(n)} : Point{static_cast<int>(n), m});
    }
    return pixels;
}

// Fonts made once: the system font, the Mincho face in each quarter turn, and a large one.
inline const std::vector<std::shared_ptr<const platform::Font>>& fonts() {
    static const std::vector<std::shared_ptr<const platform::Font>> all = {
        nullptr,
        platform::make_mincho_font(8, 18, 0),
        platform::make_mincho_font(8, 18, 1),
        platform::make_mincho_font(8, 18, 2),
        platform::make_mincho_font(8, 18, 3),
        platform::make_mincho_font(40, 90, 1),
    };
    return all;
}

// One drawing call with its arguments, so that it can be made again moved by (dx, dy).
struct Shape {
    enum Kind : std::uint8_t { polyline, rectangle, fill, copy, scroll, text, solid_box, cells, kinds };
    Kind kind = polyline;
    std::vector<Point> points;  // the polyline's; a rectangle's corners; a copy's source origin
    Rect rect;
    int dx = 0;
    int dy = 0;
    std::string bytes;
    bool from_itself = false;  // a copy within the surface
    Rgb colour = 0;
};

inline Shape read_shape(Reader& in) {
    Shape s;
    s.kind = static_cast<Shape::Kind>(in.byte() % Shape::kinds);
    const auto point = [&] { return Point{in.coordinate(), in.coordinate()}; };
    // Edges in the order read, or most of the time put in order, so that rectangles are not
    // empty as often as not.
    const auto rect = [&] {
        Rect r{in.coordinate(), in.coordinate(), in.coordinate(), in.coordinate()};
        if (in.byte() % 4 != 0) {
            if (r.left > r.right) std::swap(r.left, r.right);
            if (r.top > r.bottom) std::swap(r.top, r.bottom);
        }
        return r;
    };
    switch (s.kind) {
        case Shape::polyline: {
            const int n = in.between(0, 5);
            for (int i = 0; i < n; ++i) s.points.push_back(point());
            break;
        }
        case Shape::rectangle:
        case Shape::fill:
        case Shape::solid_box:
            s.rect = rect();
            s.colour = in.word();
            break;
        case Shape::copy:
            s.rect = rect();
            s.points.push_back(point());
            s.from_itself = (in.byte() & 1) != 0;
            break;
        case Shape::scroll:
            s.rect = rect();
            s.dx = in.coordinate();
            s.dy = in.coordinate();
            break;
        case Shape::text:
        case Shape::cells: {
            s.points.push_back(point());
            s.rect = {in.between(-2, 12), in.between(-2, 20), in.coordinate(), in.coordinate()};
            const int n = in.between(0, 8);
            for (int i = 0; i < n; ++i) s.bytes.push_back(static_cast<char>(in.byte()));
            break;
        }
        case Shape::kinds:
            break;
    }
    return s;
}

// Whether the shape's coordinates moved by (dx, dy) all stay ints; then `moved` holds them.
inline bool move_shape(const Shape& s, std::int64_t dx, std::int64_t dy, Shape& moved) {
    const auto fits = [](std::int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
    moved = s;
    const auto move_point = [&](Point& p) {
        if (!fits(p.x + dx) || !fits(p.y + dy)) return false;
        p = {static_cast<int>(p.x + dx), static_cast<int>(p.y + dy)};
        return true;
    };
    const auto move_rect = [&](Rect& r) {
        Point a{r.left, r.top};
        Point b{r.right, r.bottom};
        if (!move_point(a) || !move_point(b)) return false;
        r = {a.x, a.y, b.x, b.y};
        return true;
    };
    switch (s.kind) {
        case Shape::polyline:
            for (Point& p : moved.points)
                if (!move_point(p)) return false;
            return true;
        case Shape::rectangle:
        case Shape::fill:
        case Shape::copy:  // the source origin stays: only the destination moves
        case Shape::scroll:
            return move_rect(moved.rect);
        case Shape::text:
            return move_point(moved.points[0]);
        case Shape::solid_box:
        case Shape::cells:
        case Shape::kinds:
            return false;  // device coordinates: there is no origin to move them back
    }
    return false;
}

struct Scene {
    Surface surface;
    Surface source;
    platform::DrawState state;
};

inline void draw_shape(Scene& scene, const Shape& s) {
    platform::Painter p(scene.surface, scene.state);
    switch (s.kind) {
        case Shape::polyline:
            p.draw_polyline(s.points);
            break;
        case Shape::rectangle:
            p.draw_rectangle(s.rect);
            break;
        case Shape::fill:
            p.fill_rect(s.rect, {platform::BrushKind::solid, s.colour});
            break;
        case Shape::copy:
            p.copy_from(s.from_itself ? scene.surface : scene.source, s.rect, s.points[0]);
            break;
        case Shape::scroll:
            p.scroll(s.rect, s.dx, s.dy);
            break;
        case Shape::text:
            p.draw_text(s.points[0], s.bytes);
            break;
        case Shape::solid_box:
            platform::fill_solid_box(scene.surface, s.rect, scene.state.clip, s.colour);
            break;
        case Shape::cells: {
            const platform::TextCells c{s.points[0], s.rect.left,   8,
                                        18,          &scene.source, {s.rect.right, s.rect.bottom},
                                        0xFFFFFF,    0x123456,      (s.rect.top & 1) != 0};
            platform::compose_text_cells(scene.surface, scene.state.clip, c, *platform::system_fixed_font(),
                                         s.bytes);
            break;
        }
        case Shape::kinds:
            break;
    }
}

inline platform::DrawState read_state(Reader& in) {
    using namespace platform;
    DrawState st;
    // The usual state half the time or more (the whole surface, a solid one-pixel pen, copy),
    // so that shapes land and lines meet their exact pixels often.
    if ((in.byte() & 3) == 0) st.clip = {in.coordinate(), in.coordinate(), in.coordinate(), in.coordinate()};
    // A far origin now and then; the shapes are drawn again moved far out and back anyway.
    if (in.byte() % 4 == 0) {
        st.origin = {in.coordinate(), in.coordinate()};
    } else {
        st.origin = {in.between(-24, 24), in.between(-24, 24)};
    }
    static constexpr int widths[] = {0, 1,  2,         3,         4,          5,
                                     8, -1, INT32_MIN, INT32_MAX, widest_pen, widest_pen + 1};
    st.pen.colour = in.word();
    const std::uint8_t style = in.byte();
    st.pen.style = style < 128 ? PenStyle::solid : static_cast<PenStyle>(style % 6);
    const std::uint8_t w = in.byte();
    st.pen.width = w < 12 ? widths[w] : w < 140 ? 1 : w % 12;
    st.brush.kind = static_cast<BrushKind>(in.byte() % 3);
    st.brush.hatch = static_cast<Hatch>(in.byte() % 6);
    st.brush.colour = in.word();
    const std::uint8_t rop = in.byte();
    st.rop = rop < 128 ? RasterOp::copy_pen : static_cast<RasterOp>(rop % 5);
    st.back_mode = static_cast<BackMode>(in.byte() % 2);
    st.back_colour = in.word();
    st.text_colour = in.word();
    st.font = fonts()[in.byte() % fonts().size()];
    return st;
}

// What a run of inputs reached, so that a fixed set can show it tries every check.
struct Reached {
    int shapes[Shape::kinds] = {};
    int drew = 0;   // shapes that changed a pixel
    int moved = 0;  // shapes drawn again moved out and back
    int lines = 0;  // polylines compared with their exact lines
};

// Runs the input's shapes; false with `failure` set at the first broken promise.
inline bool drive(std::span<const std::uint8_t> data, std::string& failure, Reached* reached = nullptr) {
    Reached ignored;
    Reached& r = reached != nullptr ? *reached : ignored;
    Reader in(data);
    const int width = in.between(1, 40);
    const int height = in.between(1, 24);
    const int seed = in.byte();
    Scene scene{patterned(width, height, seed), patterned(24, 16, seed + 1), read_state(in)};
    const auto fail = [&](const std::string& why, const Shape& s) {
        failure = why + " (shape kind " + std::to_string(static_cast<int>(s.kind)) + ")";
        return false;
    };

    for (int turn = 0; turn < 4 && !in.done(); ++turn) {
        const Shape shape = read_shape(in);
        const Surface before = scene.surface;
        scene.surface.take_damage();
        draw_shape(scene, shape);
        ++r.shapes[shape.kind];

        // Only the clip within the surface changes, and only inside the damage.
        const Rect window = scene.state.clip.intersect(scene.surface.bounds());
        const Rect damage = scene.surface.damage();
        if (!scene.surface.bounds().encloses(damage) && !damage.empty())
            return fail("damage outside the surface", shape);
        bool drew = false;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (scene.surface.pixel(x, y) == before.pixel(x, y)) continue;
                drew = true;
                if (!window.contains({x, y})) return fail("a pixel outside the clip changed", shape);
                if (!damage.contains({x, y})) return fail("a pixel outside the damage changed", shape);
                if ((scene.surface.pixel(x, y) & 0xFF000000u) != 0)
                    return fail("a pixel's top byte set", shape);
            }
        }

        r.drew += drew ? 1 : 0;

        // Moved out by its coordinates and back by the origin, the shape draws the same.
        const std::int64_t dx = std::int64_t{in.coordinate()} * 2;
        const std::int64_t dy = in.coordinate();
        const std::int64_t ox = std::int64_t{scene.state.origin.x} - dx;
        const std::int64_t oy = std::int64_t{scene.state.origin.y} - dy;
        Shape moved;
        if (ox >= INT32_MIN && ox <= INT32_MAX && oy >= INT32_MIN && oy <= INT32_MAX &&
            move_shape(shape, dx, dy, moved)) {
            Scene other{before, scene.source, scene.state};
            other.state.origin = {static_cast<int>(ox), static_cast<int>(oy)};
            other.surface.take_damage();
            draw_shape(other, moved);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (other.surface.pixel(x, y) != scene.surface.pixel(x, y))
                        return fail("a moved shape drew other pixels", shape);
            if (other.surface.damage() != damage)
                return fail("a moved shape damaged another rectangle", shape);
            ++r.moved;
        }

        // A one-pixel solid line through the copy operation is exactly its line.
        const platform::Pen& pen = scene.state.pen;
        if (shape.kind == Shape::polyline && pen.style == platform::PenStyle::solid && pen.width <= 1 &&
            scene.state.rop == platform::RasterOp::copy_pen) {
            Surface expected = before;
            const Point o = scene.state.origin;
            for (std::size_t i = 0; i + 1 < shape.points.size(); ++i) {
                const Point a = shape.points[i];
                const Point b = shape.points[i + 1];
                for (const Point& p : exact_segment(std::int64_t{a.x} + o.x, std::int64_t{a.y} + o.y,
                                                    std::int64_t{b.x} + o.x, std::int64_t{b.y} + o.y, window))
                    expected.set_pixel(p.x, p.y, pen.colour & 0x00FFFFFF);
            }
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (expected.pixel(x, y) != scene.surface.pixel(x, y))
                        return fail("a line missed the pixels of its exact line", shape);
            ++r.lines;
        }
    }
    return true;
}

}  // namespace painter_fuzz
