#include "screen/symbol_statement.h"

#include "screen.h"

#include <cmath>
#include <string>

#include "host/error_raise.h"
#include "lang/string_ops.h"
#include "platform/font.h"
#include "screen/screen_access.h"

namespace rt::screen {

namespace {

constexpr std::uint32_t op_symbol = 0x44;
constexpr std::uint16_t op_default = 65535;
constexpr std::uint16_t op_erase = 1;
constexpr std::uint16_t op_invert = 5;

using host::raise_error;
using host::site;

// Releases the popped string on every way out.
struct PoppedString {
    StringDescriptor s;
    ~PoppedString() { lang::release_if_temporary(s); }
};

}  // namespace

void symbol(std::uint32_t object, std::uint16_t step, float x, float y, std::int32_t width_factor,
            std::int32_t height_factor, std::uint16_t colour, float direction, std::uint16_t op,
            std::uint16_t mask) {
    const PoppedString text{lang::pop_string()};
    const auto target =
        resolve_object(object, accepts_window | accepts_picture | accepts_printer | accepts_image, op_symbol);
    if (!target) return;
    auto state = load_screen_state(*target, op_symbol);
    if (!state) return;
    ScreenState& s = *state;

    // The work copy of the bytes; they may move in the heap while we draw otherwise.
    const std::string bytes(text.s.data == nullptr ? "" : std::string(text.s.data, text.s.length));

    platform::Rgb ink = op == op_erase ? s.back_rgb : s.graph_rgb;
    if ((mask & 1) != 0) {
        if (colour > 15) {
            raise_error(5, site(op_symbol, 1));
            return;
        }
        ink = s.graph_palette[op == op_erase ? static_cast<std::size_t>(s.back_colour & 0x0F) : colour];
    }
    if (!(direction >= 0.0f && direction < 4.0f)) {
        raise_error(5, site(op_symbol, 2));
        return;
    }
    if (step != 0) {
        x += s.last_x;
        y += s.last_y;
        if (!std::isfinite(x) || !std::isfinite(y)) {
            raise_error(6, site(op_symbol, 3));
            return;
        }
    }
    if (bytes.empty()) return;
    const auto at = world_to_pixel(s, x, y);
    if (!at) {
        raise_error(6, site(op_symbol, 4));
        return;
    }
    auto pair = open_graphics_pair(*target, s);
    if (!pair) {
        raise_error(7, site(op_symbol, 5));
        return;
    }

    // Escapement in tenths of a degree, rounded in single precision; the face turns in
    // quarter turns, so a direction between them takes the nearest.
    const float escapement = std::nearbyint(900.0f * direction);
    const int quarter_turns = static_cast<int>(std::lround(escapement / 900.0f)) % 4;
    const platform::CellSize base = platform::mincho_base_cell();
    const auto font =
        platform::make_mincho_font(base.width * width_factor, base.height * height_factor, quarter_turns);
    const bool invert = (op == op_default ? s.raster_op == 6 : op == op_invert);
    pair->each([&](platform::Painter& p) {
        platform::DrawState& st = p.state();
        st.font = font;
        st.text_colour = ink;
        st.back_mode = invert ? platform::BackMode::opaque : platform::BackMode::transparent;
        st.back_colour = s.back_rgb;
        p.draw_text({at->x, at->y}, bytes);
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
