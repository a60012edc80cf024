// A painter over a surface: its drawing state (pen, brush, raster op, clip, origin) and primitives.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/base/geometry.h"
#include "platform/draw/surface.h"
#include "platform/fonts/font.h"

namespace platform {

// Binary raster operations between the pen (or brush, or glyph) colour P and the destination D.
enum class RasterOp : std::uint8_t {
    copy_pen,   // P
    mask_pen,   // D AND P
    merge_pen,  // D OR P
    xor_pen,    // D XOR P
    invert,     // NOT D
};

enum class PenStyle : std::uint8_t { solid, dash, dot, dash_dot, dash_dot_dot, none };

enum class BrushKind : std::uint8_t { solid, hatch, none };

// The six hatch patterns, 8 by 8 pixels aligned to the surface origin.
enum class Hatch : std::uint8_t {
    horizontal,
    vertical,
    forward_diagonal,
    backward_diagonal,
    cross,
    diagonal_cross
};

enum class BackMode : std::uint8_t { transparent, opaque };

// Pens wider than this draw this wide: wider squares than any surface needs, and their runs
// still fit an int around coordinates within reach.
constexpr int widest_pen = 1 << 16;

struct Pen {
    Rgb colour = 0;
    PenStyle style = PenStyle::solid;
    int width = 1;  // 0 and 1 both draw one pixel wide; above widest_pen, widest_pen
};

struct Brush {
    BrushKind kind = BrushKind::solid;
    Rgb colour = 0;
    Hatch hatch = Hatch::horizontal;
};

// The drawing state a painter carries. Coordinates given to primitives are logical: the
// origin is added first, then the result is clipped to the clip rectangle (device
// coordinates) and to the surface. Any int coordinates and origin draw exactly what they
// cover of the surface: the sums are formed in 64 bits and far edges brought in (far_edge).
struct DrawState {
    Pen pen;
    Brush brush;
    RasterOp rop = RasterOp::copy_pen;
    Rect clip{0, 0, 1 << 30, 1 << 30};
    Point origin;
    Rgb text_colour = 0;
    Rgb back_colour = 0xFFFFFF;  // opaque text cells and the gaps of hatches
    BackMode back_mode = BackMode::opaque;
    std::shared_ptr<const Font> font;  // null: the system fixed font
};

// Draws on one surface through a drawing state. A painter is cheap; make one per drawing
// target and let it go when done (that restores nothing on the surface, which has no state).
class Painter {
public:
    explicit Painter(Surface& surface) : m_surface(&surface) {}
    Painter(Surface& surface, const DrawState& state) : m_surface(&surface), m_state(state) {}

    Surface& surface() { return *m_surface; }
    DrawState& state() { return m_state; }
    const DrawState& state() const { return m_state; }

    // Lines through the points with the pen; each segment leaves out its end point.
    void draw_polyline(std::span<const Point> points);
    // Outline with the pen, inside with the brush; right and bottom exclusive.
    void draw_rectangle(const Rect& r);
    // The rectangle with the brush, plain copy whatever the raster operation.
    void fill_rect(const Rect& r, const Brush& brush);
    // Copies `src` (source coordinates from src_origin) into dst (logical), plain copy.
    void copy_from(const Surface& src, const Rect& dst, Point src_origin);
    // Moves the pixels of r (logical) by (dx, dy); only pixels inside r and the clip change.
    // The strip left behind keeps its old pixels.
    void scroll(const Rect& r, int dx, int dy);
    // Shift-JIS text with the state's font from p, the top-left of the first character cell.
    // Glyph pixels take text_colour; with back_mode opaque the cells take back_colour first.
    // A lead byte without its trail at the end of the text is drawn as nothing.
    // The raster operation does not apply to text.
    void draw_text(Point p, std::string_view sjis);
    // Width and height of the text's cells: the sum of the advances by the cell height.
    Size text_extent(std::string_view sjis) const;

private:
    // Applies the raster operation to a horizontal run of device pixels (already clipped);
    // the only place that knows the operations. Copy is a plain fill.
    void paint_span(int x, int y, int count, Rgb colour) { paint_rows(x, y, y + 1, count, colour); }
    // The same run on each row from top to bottom (exclusive): a box of one colour.
    void paint_rows(int x, int top, int bottom, int count, Rgb colour);
    // Logical rectangle to device, intersected with the clip and the surface.
    Rect to_device_clipped(const Rect& r) const;
    // The same for logical edges given in 64 bits.
    Rect to_device_clipped(std::int64_t left, std::int64_t top, std::int64_t right,
                           std::int64_t bottom) const;
    // Logical rectangle to device, not clipped; far edges brought in to ±far_edge.
    Rect to_device(const Rect& r) const;
    // The device pixels that drawing may touch: the clip rectangle within the surface.
    Rect device_window() const;
    // A run of device pixels (already clipped) with the brush, through the raster operation;
    // hatch gaps take the back colour when the back mode is opaque.
    void paint_brush_span(int x, int y, int count, const Brush& brush);
    // A run of device pixels on one row with the raster operation, clipped, damage added.
    void paint_device_run(int x, int y, int count, Rgb colour);

    Surface* m_surface;
    DrawState m_state;
};

// The pixels of `r` (device coordinates) inside `clip` and the surface take `colour`, and that
// part becomes damage: what draw_rectangle paints for a solid one-pixel pen and a solid brush
// of the same colour through the copy operation, without a painter to set up.
void fill_solid_box(Surface& surface, const Rect& r, const Rect& clip, Rgb colour);

}  // namespace platform
