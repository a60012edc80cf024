// COLOR and the folding of the text colour with the text function.

#include "core/raise.h"
#include "screen.h"
#include "screen/graphic_statements.h"

namespace rt::screen {

namespace {

bool is_text_function(int f) {
    return f == 0 || f == 1 || f == 4 || f == 5;
}

}  // namespace

// Works in two steps: a reverse left by an earlier fold is undone, then the colour decides whether
// to set it again. Folding twice therefore gives the same result as folding once.
int fold_text_colour(ScreenState& s) {
    std::int32_t f = s.text_function;
    // Only a marked reverse is undone, 0x8001 to 0 and 0x8005 to 4; a plain 1 or 5 was asked for
    // and stays.
    if ((f & function_mark) != 0) {
        const std::int32_t plain = f & ~function_mark;
        if (plain == 1) f = 0;
        if (plain == 5) f = 4;
    }
    const std::int32_t plain = f & ~function_mark;
    const int colour = s.text_colour;
    int index = 0;
    if (colour <= 7) {
        // A bright function picks the upper half of the palette: colour 2 under function 4 gives
        // index 10.
        index = (plain == 4 || plain == 5) ? colour + 8 : colour;
        f = plain;
    } else if (plain == 0 || plain == 1) {
        f = 1 | function_mark;
        // Colour 10 under function 0 gives index 2 and function 0x8001.
        index = colour - 8;
    } else if (plain == 4 || plain == 5) {
        f = 5 | function_mark;
        index = colour;
    } else {
        f |= function_mark;
        index = colour;
    }
    s.text_function = f;
    return index;
}

}  // namespace rt::screen

namespace rt {

using core::Error;
using core::Operation;
using core::raise_error;
using core::site;

void color(std::uint32_t object, std::uint16_t foreground, std::uint16_t background, std::uint16_t graphics,
           std::uint16_t function, std::uint16_t mask) {
    const auto t = screen::resolve_object(
        object, screen::accepts_window | screen::accepts_picture | screen::accepts_printer, Operation::color);
    if (!t) return;
    if (mask == 0) return;
    // All changes go to this working copy, which is stored only at the end, so an error raised by
    // a later argument leaves the earlier ones without effect.
    auto s = screen::load_screen_state(*t, Operation::color);
    if (!s) return;

    const bool has_function = (mask & color_function) != 0;
    const int plain_function = function & ~screen::function_mark;
    if (has_function && !screen::is_text_function(plain_function)) {
        raise_error(Error::illegal_function_call, site(Operation::color, 1));
        return;
    }
    if ((mask & color_foreground) != 0) {
        if (foreground > 15) {
            raise_error(Error::illegal_function_call, site(Operation::color, 2));
            return;
        }
        s->text_colour = foreground;
        // The function must be in place before the fold, which reads it to choose the dim or
        // bright index.
        if (has_function) s->text_function = function;
        s->text_rgb = s->text_palette[static_cast<std::size_t>(screen::fold_text_colour(*s))];
    }
    if ((mask & color_background) != 0) {
        if (background > 15) {
            raise_error(Error::illegal_function_call, site(Operation::color, 3));
            return;
        }
        s->back_colour = background;
        // Nothing is repainted here; clear_graphics takes up the new back_rgb.
        s->back_rgb = s->graph_palette[background];
    }
    if ((mask & color_graphics) != 0) {
        if (graphics > 15) {
            raise_error(Error::illegal_function_call, site(Operation::color, 4));
            return;
        }
        s->graph_colour = graphics;
        s->graph_rgb = s->graph_palette[graphics];
    }
    if (has_function) {
        if ((mask & color_foreground) != 0 && foreground > 7) {
            // The colour already reverses; the function only chooses dim or bright.
            s->text_function = (plain_function == 0 || plain_function == 1) ? 1 : 5;
        } else {
            // Without a foreground in the mask the fold uses the text colour already in the state:
            // a stored 10 with function 4 gives index 10.
            s->text_function = function;
            s->text_rgb = s->text_palette[static_cast<std::size_t>(screen::fold_text_colour(*s))];
        }
    }
    screen::store_screen_state(*t, *s);
}

}  // namespace rt
