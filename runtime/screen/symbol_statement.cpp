// SYMBOL: enlarged and turned text drawn as graphics in the Mincho face.
#include "screen/symbol_statement.h"

#include "screen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "core/raise.h"
#include "lang/string_ops.h"
#include "platform/base/sjis.h"
#include "platform/draw/painter.h"
#include "platform/fonts/font.h"
#include "screen/screen_access.h"

namespace rt::screen {

namespace {

constexpr std::uint16_t op_default = 65535;
constexpr std::uint16_t op_erase = 1;
constexpr std::uint16_t op_invert = 5;

using core::Error;
using core::Operation;
using core::raise_error;
using core::site;

// Releases the popped string on every way out.
struct PoppedString {
    StringDescriptor s;
    ~PoppedString() { lang::release_if_temporary(s); }
};

// A pixel coordinate from a position that may lie far outside any surface.
int to_pixel(double v) {
    return static_cast<int>(std::lround(std::clamp(v, -1e9, 1e9)));
}

// Calls `each(code, offset, size)` for every character of the Shift-JIS bytes; a lead byte
// without its trail at the end is no character.
template <typename Each>
void for_each_character(std::string_view bytes, Each&& each) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<std::uint8_t>(bytes[i]);
        if (!platform::sjis::is_lead_byte(lead)) {
            each(std::uint16_t{lead}, i, std::size_t{1});
            i += 1;
            continue;
        }
        if (i + 1 >= bytes.size()) return;
        each(static_cast<std::uint16_t>((lead << 8) | static_cast<std::uint8_t>(bytes[i + 1])), i,
             std::size_t{2});
        i += 2;
    }
}

// The advances of the string's characters added up.
double baseline_length(std::string_view bytes, const platform::Font& font) {
    double length = 0;
    for_each_character(
        bytes, [&](std::uint16_t code, std::size_t, std::size_t) { length += font.glyph(code).advance; });
    return length;
}

// The cells of a string of `length` pixels by `height` turned by `escapement` about `at`
// (the top-left of the first cell) in `colour`: every pixel whose centre lies inside.
void fill_turned_cells(platform::Painter& p, platform::Point at, double length, int height, int escapement,
                       platform::Rgb colour) {
    const platform::Step unit = platform::baseline_step(1, escapement);
    const platform::Step along{unit.dx * length, unit.dy * length};
    // Downwards in the cell is the baseline direction turned a quarter turn clockwise.
    const platform::Step down = platform::baseline_step(height, escapement - 900);
    const double xs[4] = {double(at.x), at.x + along.dx, at.x + along.dx + down.dx, at.x + down.dx};
    const double ys[4] = {double(at.y), at.y + along.dy, at.y + along.dy + down.dy, at.y + down.dy};
    // Only rows of the surface can take pixels.
    const int first_row = -p.state().origin.y, last_row = first_row + p.surface().height();
    const int top = std::max(first_row, to_pixel(std::floor(*std::min_element(ys, ys + 4))));
    const int bottom = std::min(last_row, to_pixel(std::ceil(*std::max_element(ys, ys + 4))));
    const platform::Brush brush{platform::BrushKind::solid, colour};
    for (int y = top; y < bottom; ++y) {
        const double yc = y + 0.5;
        double left = 1e300, right = -1e300;
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            const double y0 = ys[i], y1 = ys[j];
            if (y0 == y1 || yc < std::min(y0, y1) || yc > std::max(y0, y1)) continue;
            const double x = xs[i] + (xs[j] - xs[i]) * (yc - y0) / (y1 - y0);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        if (left > right) continue;
        const int from = to_pixel(std::ceil(left - 0.5)), to = to_pixel(std::ceil(right - 0.5));
        if (from < to) p.fill_rect({from, y, to, y + 1}, brush);
    }
}

// Text turned between the quarter turns: the painter moves its pen in whole quarter turns,
// so each character is drawn from its own text position along the turned baseline.
void draw_turned_text(platform::Painter& p, platform::Point at, std::string_view bytes,
                      const platform::Font& font) {
    const platform::Step unit = platform::baseline_step(1, font.escapement());
    double along = 0;  // pixels of the baseline before the character
    for_each_character(bytes, [&](std::uint16_t code, std::size_t offset, std::size_t size) {
        p.draw_text({to_pixel(at.x + unit.dx * along), to_pixel(at.y + unit.dy * along)},
                    bytes.substr(offset, size));
        along += font.glyph(code).advance;
    });
}

}  // namespace

void symbol(std::uint32_t object, std::uint16_t step, float x, float y, std::int32_t width_factor,
            std::int32_t height_factor, std::uint16_t colour, float direction, std::uint16_t op,
            std::uint16_t mask) {
    const PoppedString text{lang::pop_string()};
    const auto target = resolve_object(
        object, accepts_window | accepts_picture | accepts_printer | accepts_image, Operation::symbol);
    if (!target) return;
    auto state = load_screen_state(*target, Operation::symbol);
    if (!state) return;
    ScreenState& s = *state;

    // The work copy of the bytes; they may move in the heap while we draw otherwise.
    const std::string bytes(text.s.data == nullptr ? "" : std::string(text.s.data, text.s.length));

    platform::Rgb ink = op == op_erase ? s.back_rgb : s.graph_rgb;
    if ((mask & 1) != 0) {
        if (colour > 15) {
            raise_error(Error::illegal_function_call, site(Operation::symbol, 1));
            return;
        }
        ink = s.graph_palette[op == op_erase ? static_cast<std::size_t>(s.back_colour & 0x0F) : colour];
    }
    if (!(direction >= 0.0f && direction < 4.0f)) {
        raise_error(Error::illegal_function_call, site(Operation::symbol, 2));
        return;
    }
    if (step != 0) {
        x += s.last_x;
        y += s.last_y;
        if (!std::isfinite(x) || !std::isfinite(y)) {
            raise_error(Error::overflow, site(Operation::symbol, 3));
            return;
        }
    }
    if (bytes.empty()) return;
    const auto at = world_to_pixel(s, x, y);
    if (!at) {
        raise_error(Error::overflow, site(Operation::symbol, 4));
        return;
    }
    auto pair = open_graphics_pair(*target, s);
    if (!pair) {
        raise_error(Error::out_of_memory, site(Operation::symbol, 5));
        return;
    }

    // Escapement in tenths of a degree, rounded in single precision. Whole quarter turns
    // rotate the rendered glyphs exactly; other angles turn the face's outlines.
    const float escapement = std::nearbyint(900.0f * direction);
    const int tenths = static_cast<int>(escapement) % 3600;
    const platform::CellSize base = platform::mincho_base_cell();
    // The factors are not checked; the font keeps its cell to a size it can draw.
    auto cell = [](int base_size, std::int32_t factor) {
        return static_cast<int>(
            std::clamp<std::int64_t>(std::int64_t{base_size} * factor, -(1 << 20), 1 << 20));
    };
    const int char_width = cell(base.width, width_factor), cell_height = cell(base.height, height_factor);
    const bool quarter = tenths % 900 == 0;
    const auto font = quarter ? platform::make_mincho_font(char_width, cell_height, tenths / 900)
                              : platform::make_turned_mincho_font(char_width, cell_height, tenths);
    const bool invert = (op == op_default ? s.raster_op == platform::RasterOp::invert : op == op_invert);
    pair->each([&](platform::Painter& p) {
        platform::DrawState& st = p.state();
        st.font = font;
        st.text_colour = ink;
        st.back_mode = invert ? platform::BackMode::opaque : platform::BackMode::transparent;
        st.back_colour = s.back_rgb;
        if (quarter) {
            p.draw_text({at->x, at->y}, bytes);
            return;
        }
        if (invert) {
            // The turned cells of the whole string take the background, then the glyphs go on top.
            fill_turned_cells(p, {at->x, at->y}, baseline_length(bytes, *font), font->cell_height(), tenths,
                              s.back_rgb);
            st.back_mode = platform::BackMode::transparent;
        }
        draw_turned_text(p, {at->x, at->y}, bytes, *font);
    });

    s.last_x = x;
    s.last_y = y;
    store_screen_state(*target, s);
}

}  // namespace rt::screen

namespace rt {

void symbol(std::uint32_t object, std::uint16_t step, float x, float y, std::int32_t width_factor,
            std::int32_t height_factor, std::uint16_t colour, float direction, std::uint16_t op,
            std::uint16_t mask) {
    screen::symbol(object, step, x, y, width_factor, height_factor, colour, direction, op, mask);
}

}  // namespace rt
