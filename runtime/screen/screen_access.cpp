// Resolving an object designator to the main window's screen state and drawing targets.
#include "screen/screen_access.h"

#include <cfenv>
#include <cmath>

#include "core/raise.h"
#include "core/run_context.h"
#include "screen/text_grid.h"

namespace rt::screen {

using core::Error;
using core::Operation;
using core::raise_error;
using core::site;

// Accepts designator 0, the main window, and raises window_gone for every other value. The checks
// run in order: designator, accepted kinds, then the window's record. On an empty result the error
// has already been raised, so a caller just returns, as LOCATE does.
std::optional<Target> resolve_object_or_raise(std::uint32_t designator, std::uint32_t accepted,
                                              core::Operation operation) {
    if (designator != 0) {
        raise_error(Error::window_gone, site(operation, 0xF0));
        return std::nullopt;
    }
    Target t;
    t.window = core::context().main_window;
    t.kind = kind_main_window;
    if ((accepted & accepts_window) == 0) {
        raise_error(Error::wrong_object_kind, site(operation, 0xF1));
        return std::nullopt;
    }
    // A window that is gone (or never was) has no value: one lookup answers both.
    if ((t.record = window_screen(t.window)) == nullptr) {
        raise_error(Error::window_gone, site(operation, 0xF2));
        return std::nullopt;
    }
    return t;
}

// Hands out a copy: changes to it reach the window when the caller passes it to
// store_screen_state.
std::optional<ScreenState> load_screen_state(const Target& t, core::Operation operation) {
    if (t.record == nullptr || t.record->screen == nullptr) {
        raise_error(Error::screen_state_missing, site(operation, 0xF3));
        return std::nullopt;
    }
    return *t.record->screen;
}

// Gives the live state, so edits take effect at once with no store step. The record keeps
// ownership, and the pointer must not outlive it.
ScreenState* screen_state_or_raise(const Target& t, core::Operation operation) {
    if (t.record == nullptr || t.record->screen == nullptr) {
        raise_error(Error::screen_state_missing, site(operation, 0xF3));
        return nullptr;
    }
    return t.record->screen.get();
}

// Overwrites the whole state, so a change made in place between the load and this call is lost. A
// target without a screen state is skipped without an error.
void store_screen_state(const Target& t, const ScreenState& s) {
    if (t.record != nullptr && t.record->screen != nullptr) *t.record->screen = s;
}

namespace {

// The view's right and bottom are its last pixels, while a Rect ends one past them: a view from 0
// to 639 gives a right edge of 640.
platform::Rect view_rect(const ScreenState& s) {
    return {s.view_left, s.view_top, s.view_right + 1, s.view_bottom + 1};
}

platform::Point view_offset(const ScreenState& s) {
    return {s.view_col * s.cell_width, s.view_row * s.cell_height};
}

}  // namespace

// The same drawing can go to both painters in surface coordinates: the window's is shifted by the
// scroll offset, the bitmap's is not. Either may be left empty. The record is read unchecked, so
// it must not be null.
std::optional<DrawPair> open_graphics_pair(const Target& t, const ScreenState& s) {
    DrawPair pair;
    const platform::Rect view = view_rect(s);
    if (!platform::is_minimized(t.window)) {
        platform::Painter p = platform::window_painter(t.window);
        const platform::Point off = view_offset(s);
        p.state().origin = {-off.x, -off.y};
        // The view is moved into client coordinates before it narrows the existing clip. With a
        // scroll of 16, a view rectangle from 0 to 100 becomes -16 to 84.
        p.state().clip = p.state().clip.intersect(view.offset(-off.x, -off.y));
        p.state().back_mode = platform::BackMode::transparent;
        pair.window.emplace(p);
    }
    if (t.record->backing_bitmap != nullptr) {
        platform::Painter p(*t.record->backing_bitmap);
        p.state().clip = view;
        p.state().back_mode = platform::BackMode::transparent;
        pair.bitmap.emplace(p);
    }
    return pair;
}

std::optional<platform::Painter> open_text_target(const Target& t, const ScreenState& s) {
    if (t.record == nullptr) return std::nullopt;
    platform::Painter p = platform::window_painter(t.window);
    platform::DrawState& st = p.state();
    // No font set is the system font, without a reference count to take.
    st.font = nullptr;
    const TextInk ink = text_ink(s);
    st.text_colour = ink.ink;
    st.back_colour = ink.back;
    st.back_mode = ink.opaque ? platform::BackMode::opaque : platform::BackMode::transparent;
    return p;
}

// `r` is in client coordinates. With a scroll of 16, the pixel at x = 8 is fetched from x = 24 of
// the bitmap. Text is not redrawn here.
void restore_cells(const Target& t, const ScreenState& s, const platform::Rect& r) {
    if (t.record == nullptr || t.record->backing_bitmap == nullptr) return;
    platform::Painter p = platform::window_painter(t.window);
    const platform::Point off = view_offset(s);
    p.copy_from(*t.record->backing_bitmap, r, {r.left + off.x, r.top + off.y});
}

namespace {

// Rounds a single to the nearest 32-bit integer, ties to even; false when out of range.
bool round_to_int32(float v, std::int64_t& out) {
    // Ties to even without a library call: below 2^23 adding and taking away 2^23 rounds in
    // the default mode; larger singles are whole already.
    if (std::fabs(v) < 8388608.0f) {
        // From 2^23 up to 2^24 singles are 1 apart, so the sum itself rounds: 2.5 gives 2 and 3.5
        // gives 4. The sign must follow v, or -3.5 would pass through unrounded and the cast would
        // cut it to -3. Simplifying (v + big) - big to v would break this.
        const float big = std::copysign(8388608.0f, v);
        out = static_cast<std::int64_t>((v + big) - big);
        return true;
    }
    // NaN fails the comparison above and is caught here. The lower bound is itself a valid result,
    // the upper one is not.
    if (!std::isfinite(v) || v < -2147483648.0f || v >= 2147483648.0f) return false;
    out = static_cast<std::int64_t>(v);
    return true;
}

}  // namespace

// Prepares two steps, world to surface and surface to view. With a world and surface of 0 to 639
// and a view of 100 to 419, x = 639 scales to 319 and lands on pixel 419 once view_left is added.
PixelScale pixel_scale(const ScreenState& s) {
    const int w1i = s.surface_width() - 1;
    const int h1i = s.surface_height() - 1;
    const float w1 = static_cast<float>(w1i);
    const float h1 = static_cast<float>(h1i);
    PixelScale k;
    k.world_x1 = s.world_x1;
    k.world_y1 = s.world_y1;
    k.view_left = s.view_left;
    k.view_top = s.view_top;
    if (w1i > 0 && h1i > 0 && s.world_x1 == 0.0f && s.world_y1 == 0.0f && s.world_x2 == w1 &&
        s.world_y2 == h1 && s.view_right - s.view_left == w1i && s.view_bottom - s.view_top == h1i) {
        // World units are the pixels of a view as large as the surface: every factor is
        // exactly 1, so the products are the coordinates themselves and need not be formed.
        k.to_surface_x = k.to_surface_y = k.to_view_x = k.to_view_y = 1.0f;
        k.identity = true;
        return k;
    }
    // A zero divisor here gives an infinity or NaN, which round_to_int32 later refuses.
    k.to_surface_x = w1 / (s.world_x2 - s.world_x1);
    k.to_surface_y = h1 / (s.world_y2 - s.world_y1);
    k.to_view_x = static_cast<float>(s.view_right - s.view_left) / w1;
    k.to_view_y = static_cast<float>(s.view_bottom - s.view_top) / h1;
    return k;
}

// Rounding comes before the view's corner is added, and ties depend on that order: 2.5 with a
// view_left of 1 gives 3, while rounding 3.5 would give 4. On failure `out` is left untouched.
bool scaled_to_pixel(const PixelScale& k, float x, float y, PixelPoint& out) {
    const float fx = k.identity ? x : ((x - k.world_x1) * k.to_surface_x) * k.to_view_x;
    const float fy = k.identity ? y : ((y - k.world_y1) * k.to_surface_y) * k.to_view_y;
    std::int64_t px = 0;
    std::int64_t py = 0;
    if (!round_to_int32(fx, px) || !round_to_int32(fy, py)) return false;
    // The sum is formed in 64 bits so that it can be tested against the 32-bit range before
    // narrowing.
    const std::int64_t X = px + k.view_left;
    const std::int64_t Y = py + k.view_top;
    if (X < INT32_MIN || X > INT32_MAX || Y < INT32_MIN || Y > INT32_MAX) return false;
    out.x = static_cast<std::int32_t>(X);
    out.y = static_cast<std::int32_t>(Y);
    return true;
}

// Works out the scale afresh on each call; for many points under one state, take pixel_scale once
// and call scaled_to_pixel.
std::optional<PixelPoint> world_to_pixel(const ScreenState& s, float x, float y) {
    PixelPoint p;
    if (!scaled_to_pixel(pixel_scale(s), x, y, p)) return std::nullopt;
    return p;
}

// The picture goes down first and the text over it. Either layer may be null and is then skipped.
void draw_layers(platform::Painter& p, const ScreenState& s, const platform::Surface* backing_bitmap,
                 const TextGrid* text_grid, const platform::Rect& client) {
    const platform::Point off = view_offset(s);
    if (backing_bitmap != nullptr) p.copy_from(*backing_bitmap, client, off);
    if (text_grid == nullptr) return;

    const TextGrid& grid = *text_grid;
    platform::DrawState& st = p.state();
    st.font = nullptr;
    for (int row = s.view_row; row < s.rows && row < grid.rows(); ++row) {
        const int y = (row - s.view_row) * s.cell_height;
        if (y >= client.bottom) break;
        // Starts left of the client area when scrolled, because the row is drawn from column 0 and
        // x grows by measured widths.
        int x = -off.x;
        const std::uint8_t* bytes = grid.row(row);
        int col = 0;
        while (col < s.columns) {
            const std::uint8_t colour = bytes[TextGrid::colour_plane + col];
            const std::uint8_t function = bytes[TextGrid::function_plane + col];
            int end = col + 1;
            // Neighbouring cells with equal colour and function bytes share one draw call; a
            // change in either one ends the run.
            while (end < s.columns && bytes[TextGrid::colour_plane + end] == colour &&
                   bytes[TextGrid::function_plane + end] == function)
                ++end;
            const TextLook look = text_look(colour & 0x0F, function);
            if (look.reversed) {
                // Reversed text swaps roles: the screen's back colour becomes the ink and the text
                // colour fills the cell, which needs opaque mode. Both branches set the mode
                // because it carries over from the previous run.
                st.text_colour = s.graph_palette[static_cast<std::size_t>(s.back_colour & 0x0F)];
                st.back_colour = s.text_palette[static_cast<std::size_t>(look.index)];
                st.back_mode = platform::BackMode::opaque;
            } else {
                st.text_colour = s.text_palette[static_cast<std::size_t>(look.index)];
                st.back_mode = platform::BackMode::transparent;
            }
            const std::string_view run(reinterpret_cast<const char*>(bytes) + col,
                                       static_cast<std::size_t>(end - col));
            p.draw_text({x, y}, run);
            x += p.text_extent(run).width;
            col = end;
        }
    }
}

// A window without a record or screen state is left unpainted, with no error raised.
void repaint(platform::WindowId w) {
    const WindowScreen* rec = window_screen(w);
    if (rec == nullptr || rec->screen == nullptr) return;
    platform::Painter p = platform::window_painter(w);
    draw_layers(p, *rec->screen, rec->backing_bitmap.get(), rec->text_grid.get(), platform::client_rect(w));
}

}  // namespace rt::screen
