// Points, sizes, rectangles and 0x00RRGGBB colours shared by the platform's drawing.
#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Coordinates past this lie off every surface: a rectangle whose far edges are brought in to
// it covers the same pixels of any surface, and the difference of two such coordinates, with
// a pen's width on either side, still fits an int.
constexpr int far_edge = 1 << 29;

// A rectangle whose right and bottom edges are exclusive. Its size and offsets are plain int
// sums: they hold for edges within reach of each other (such as within ±far_edge); rectangles
// that may lie further out go through within_reach() and offset_within_reach().
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    // Whether `r` lies within this rectangle, edge by edge (an empty `r` is judged by its edges).
    bool encloses(const Rect& r) const {
        return r.left >= left && r.top >= top && r.right <= right && r.bottom <= bottom;
    }
    Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    Rect intersect(const Rect& o) const {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
               std::min(bottom, o.bottom)};
        return r.empty() ? Rect{} : r;
    }
    // Union of two rectangles; an empty one adds nothing.
    Rect unite(const Rect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                std::max(bottom, o.bottom)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The rectangle of edges given in 64 bits (sums of coordinates and offsets), its far edges
// brought in to ±far_edge: the same pixels of any surface.
constexpr Rect within_reach(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    const auto near = [](std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(v, -far_edge, far_edge));
    };
    return {near(left), near(top), near(right), near(bottom)};
}

// `r` moved by (dx, dy) without overflow, its far edges brought in to ±far_edge.
constexpr Rect offset_within_reach(const Rect& r, std::int64_t dx, std::int64_t dy) {
    return within_reach(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
}

// A colour as 0x00RRGGBB, the pixel format of every surface.
using Rgb = std::uint32_t;

constexpr Rgb rgb(int r, int g, int b) {
    return (static_cast<Rgb>(r & 0xFF) << 16) | (static_cast<Rgb>(g & 0xFF) << 8) |
           static_cast<Rgb>(b & 0xFF);
}
constexpr int red_of(Rgb c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
constexpr int green_of(Rgb c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int blue_of(Rgb c) {
    return static_cast<int>(c & 0xFF);
}

}  // namespace platform
