// The drawing targets of a screen statement and how it finds them.
#pragma once

#include <cstdint>
#include <optional>

#include "core/errors.h"
#include "core/run_context.h"
#include "platform/draw/painter.h"
#include "platform/windows/window_system.h"
#include "screen/screen_state.h"
#include "screen/window_screen.h"

namespace rt::screen {

// Kinds of drawing objects; only the main window exists in this program.
enum ObjectKind : std::uint32_t {
    kind_main_window = 0x1000,
    kind_picture = 0x110A,
    kind_printer_page = 0x1300,
    kind_image = 0x1400,
};
// Which kinds a statement accepts, as a bit set.
enum AcceptedKinds : std::uint32_t {
    accepts_window = 1,
    accepts_picture = 2,
    accepts_printer = 4,
    accepts_image = 8,
};

struct Target {
    platform::WindowId window = 0;
    WindowScreen* record = nullptr;
    std::uint32_t kind = kind_main_window;
};

// Resolves an object designator (0 is the main window). Raises 1000 when it names nothing or
// a window that is gone and 1002 for a kind not accepted, at the statement's operation;
// returns nothing when raising was off.
std::optional<Target> resolve_object_or_raise(std::uint32_t designator, std::uint32_t accepted,
                                              core::Operation operation);
// The main window, found without a call; anything else as resolve_object_or_raise finds it.
inline std::optional<Target> resolve_object(std::uint32_t designator, std::uint32_t accepted,
                                            core::Operation operation) {
    if (designator == 0 && (accepted & accepts_window) != 0) {
        const platform::WindowId w = core::context().main_window;
        if (WindowScreen* record = window_screen(w)) return Target{w, record, kind_main_window};
    }
    return resolve_object_or_raise(designator, accepted, operation);
}

// A copy of the window's screen state; raises 27 when it cannot be reached.
std::optional<ScreenState> load_screen_state(const Target& t, core::Operation operation);
void store_screen_state(const Target& t, const ScreenState& s);
// The window's screen state itself, for a statement that changes it in place because nothing
// it calls can read it meanwhile; raises 27 when it cannot be reached.
ScreenState* screen_state_or_raise(const Target& t, core::Operation operation);
inline ScreenState* screen_state_of(const Target& t, core::Operation operation) {
    if (t.record != nullptr && t.record->screen != nullptr) return t.record->screen.get();
    return screen_state_or_raise(t, operation);
}

// The window's picture and the backing bitmap, drawn alike: both clipped to the view
// rectangle, text and hatches transparent, the window shifted by the scroll position.
struct DrawPair {
    std::optional<platform::Painter> window;  // absent while the window is minimised
    std::optional<platform::Painter> bitmap;  // absent without a backing bitmap

    template <typename F>
    void each(F&& f) {
        if (window) f(*window);
        if (bitmap) f(*bitmap);
    }
};
std::optional<DrawPair> open_graphics_pair(const Target& t, const ScreenState& s);

// The window only, with the text font and the colours of the current text function.
std::optional<platform::Painter> open_text_target(const Target& t, const ScreenState& s);
// Those colours: a reversed function swaps them and paints the text's cells.
struct TextInk {
    platform::Rgb ink = 0;
    platform::Rgb back = 0;
    bool opaque = false;
};
inline TextInk text_ink(const ScreenState& s) {
    const int f = s.text_function & 0xFF;
    if (f == 1 || f == 5) return {s.back_rgb, s.text_rgb, true};
    return {s.text_rgb, s.back_rgb, false};
}

// Copies the rectangle (window coordinates) back from the backing bitmap, so that the cells
// show the graphics layer again.
void restore_cells(const Target& t, const ScreenState& s, const platform::Rect& r);

// World to pixel in single precision, rounding ties to even; nothing on overflow.
struct PixelPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};
std::optional<PixelPoint> world_to_pixel(const ScreenState& s, float x, float y);
// The same mapping with its factors worked out once, for the several points of one statement.
struct PixelScale {
    float world_x1 = 0.0f;
    float world_y1 = 0.0f;
    float to_surface_x = 0.0f;  // surface pixels per world unit
    float to_surface_y = 0.0f;
    float to_view_x = 0.0f;  // view pixels per surface pixel
    float to_view_y = 0.0f;
    std::int32_t view_left = 0;
    std::int32_t view_top = 0;
    bool identity = false;  // world units are view pixels: the factors are all 1
};
PixelScale pixel_scale(const ScreenState& s);
// False on overflow, `out` then unchanged.
bool scaled_to_pixel(const PixelScale& k, float x, float y, PixelPoint& out);

// The paint of the window: the backing bitmap, then the text grid in runs over it.
void repaint(platform::WindowId w);
// The same two layers drawn through any painter, for `client` (window coordinates), as the
// state `s` shows them; either layer may be missing.
void draw_layers(platform::Painter& p, const ScreenState& s, const platform::Surface* backing_bitmap,
                 const TextGrid* grid, const platform::Rect& client);

}  // namespace rt::screen
