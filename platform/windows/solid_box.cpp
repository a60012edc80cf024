// Filled boxes of one colour on the window and the backing bitmap, without painters.
#include "platform/windows/solid_box.h"

#include <algorithm>

#include "platform/draw/pixel_fill.h"
#include "platform/windows/window_registry.h"

namespace platform {

namespace {

// A box that some clip cuts: each surface takes what is left of it.
[[gnu::noinline]] void fill_clipped_pair(const detail::Window* w, Surface* picture, Point scroll,
                                         Surface* bitmap, const Rect& box, const Rect& clip, Rgb colour) {
    const Rect shifted = offset_within_reach(box, -std::int64_t{scroll.x}, -std::int64_t{scroll.y});
    Rect on_picture;
    if (picture != nullptr) {
        const Rect client{0, 0, w->client.width, w->client.height};
        const Rect shifted_clip = offset_within_reach(clip, -std::int64_t{scroll.x}, -std::int64_t{scroll.y});
        on_picture = shifted.intersect(client.intersect(shifted_clip)).intersect(picture->bounds());
    }
    const Rect on_bitmap = bitmap != nullptr ? box.intersect(clip).intersect(bitmap->bounds()) : Rect{};
    const bool to_picture = picture != nullptr && !on_picture.empty();
    const bool to_bitmap = !on_bitmap.empty();
    if (to_picture && to_bitmap && on_picture.width() == on_bitmap.width() &&
        on_picture.height() == on_bitmap.height()) {
        fill_rows_pair(picture->row(on_picture.top) + on_picture.left, picture->width(),
                       bitmap->row(on_bitmap.top) + on_bitmap.left, bitmap->width(), on_bitmap.height(),
                       on_bitmap.width(), colour);
    } else {
        if (to_picture)
            fill_rows(picture->row(on_picture.top) + on_picture.left, picture->width(), on_picture.height(),
                      on_picture.width(), colour);
        if (to_bitmap)
            fill_rows(bitmap->row(on_bitmap.top) + on_bitmap.left, bitmap->width(), on_bitmap.height(),
                      on_bitmap.width(), colour);
    }
    if (to_picture) picture->add_damage(on_picture);
    if (to_bitmap) bitmap->add_damage(on_bitmap);
}

}  // namespace

void fill_solid_box_pair(WindowId window, Point scroll, Surface* bitmap, const Rect& box, const Rect& clip,
                         Rgb colour) {
    colour &= 0x00FFFFFF;  // pixels keep their top byte zero
    // Copies, which the damage written below cannot change behind the compiler's back.
    const Rect b = box;
    const Rect c = clip;
    detail::Window* const w = detail::find(window);
    Surface* const picture = w != nullptr && !w->minimized ? &w->picture : nullptr;
    // Far boxes and scroll offsets brought within reach cover the same pixels.
    const Rect shifted = offset_within_reach(b, -std::int64_t{scroll.x}, -std::int64_t{scroll.y});
    // The usual box, a maze cell in the middle of the screen, loses nothing to any clip: both
    // surfaces take it whole, in one row loop.
    if (picture != nullptr && bitmap != nullptr && !b.empty() && c.encloses(b) &&
        bitmap->bounds().encloses(b) && shifted.left >= 0 && shifted.top >= 0 &&
        shifted.right <= std::min(w->client.width, picture->width()) &&
        shifted.bottom <= std::min(w->client.height, picture->height())) {
        fill_rows_pair(picture->row(shifted.top) + shifted.left, picture->width(),
                       bitmap->row(b.top) + b.left, bitmap->width(), b.height(), b.width(), colour);
        picture->add_damage_within(shifted);
        bitmap->add_damage_within(b);
        return;
    }
    fill_clipped_pair(w, picture, scroll, bitmap, b, c, colour);
}

}  // namespace platform
