// Pictures and their update regions, presenting, scrolling the picture, and the caret.

#include "platform/windows/backend.h"
#include "platform/windows/window_registry.h"
#include "platform/windows/window_system.h"

namespace platform {

using detail::find;
using detail::g_state;
using detail::Window;

namespace {

Rect whole_client(const Window& w) {
    return {0, 0, w.client.width, w.client.height};
}

Surface& no_surface() {
    static Surface none;
    return none;
}

bool paintable(const Window& w) {
    return w.visible && !w.minimized;
}

}  // namespace

Surface& window_surface(WindowId id) {
    Window* w = find(id);
    return w != nullptr ? w->picture : no_surface();
}

// The clip is the client area at the time of the call; a painter kept across a resize still has
// the old one.
Painter window_painter(WindowId id) {
    Window* w = find(id);
    if (w == nullptr) return Painter(no_surface());
    DrawState state;
    state.clip = whole_client(*w);
    return Painter(w->picture, state);
}

// A null rectangle means the whole client area. One that lies wholly outside it changes nothing,
// not even the erase flag.
void invalidate(WindowId id, const Rect* r, bool erase) {
    Window* w = find(id);
    if (w == nullptr) return;
    const Rect area = r != nullptr ? r->intersect(whole_client(*w)) : whole_client(*w);
    if (area.empty()) return;
    w->update = w->update.unite(area);
    // Once asked for, erasing stays due until begin_paint or validate clears it; a later call
    // without erase does not cancel it.
    w->erase = w->erase || erase;
    ++g_state.paint_epoch;
}

void validate(WindowId id) {
    Window* w = find(id);
    if (w == nullptr) return;
    w->update = {};
    w->erase = false;
}

bool has_update(WindowId id) {
    const Window* w = find(id);
    return w != nullptr && !w->update.empty();
}

Rect update_rect(WindowId id) {
    const Window* w = find(id);
    return w != nullptr ? w->update : Rect{};
}

// The paint message is sent here and now, not queued. A hidden or minimised window gets none and
// keeps its update region.
void update_window(WindowId id) {
    const Window* w = find(id);
    if (w != nullptr && paintable(*w) && !w->update.empty()) send_message(id, msg::paint, 0, 0);
}

PaintInfo begin_paint(WindowId id) {
    PaintInfo info;
    Window* w = find(id);
    if (w == nullptr) return info;
    if (w->erase) {
        // Cleared before the send, so a begin_paint called from within the erase handler does not
        // send the message again.
        w->erase = false;
        // The update region still stands while the background is erased.
        info.erase = send_message(id, msg::erase_background, 0, 0) == 0;
        // The handler may have destroyed the window, so the old pointer must not be used after the
        // send.
        w = find(id);
        if (w == nullptr) return info;
    }
    info.update = w->update;
    // The region is taken here, before the program draws: what is invalidated during the drawing
    // makes a new region and a later paint, and end_paint has nothing left to do.
    w->update = {};
    w->erase = false;
    return info;
}

void end_paint(WindowId) {}

void present_all() {
    // Most pumps come when no picture has changed since the last one.
    const std::uint64_t count = Surface::damage_count();
    if (count == g_state.presented_damage_count) return;
    bool kept = false;
    for (WindowId id : g_state.z_order) {
        Window* w = find(id);
        if (w == nullptr || w->picture.damage().empty()) continue;
        // A hidden or minimised window keeps its damage for when it shows again.
        if (!paintable(*w)) {
            kept = true;
            continue;
        }
        const Rect damage = w->picture.take_damage();
        g_state.backend->present(id, w->picture, damage);
    }
    // With damage kept back, the old count stays, so the next call walks the windows again instead
    // of returning early and finds the picture once its window shows.
    if (!kept) g_state.presented_damage_count = count;
}

void scroll_window(WindowId id, int dx, int dy) {
    Window* w = find(id);
    if (w == nullptr || (dx == 0 && dy == 0)) return;
    const Rect c = whole_client(*w);
    Painter p = window_painter(id);
    p.scroll(c, dx, dy);
    // The strips the move uncovered.
    if (dx > 0) {
        const Rect strip{0, 0, dx, c.bottom};
        invalidate(id, &strip, true);
    } else if (dx < 0) {
        // With a client 640 wide and dx -8, the strip runs from 632 to 640. A move larger than the
        // client gives a strip reaching past it, which invalidate cuts back.
        const Rect strip{c.right + dx, 0, c.right, c.bottom};
        invalidate(id, &strip, true);
    }
    if (dy > 0) {
        const Rect strip{0, 0, c.right, dy};
        invalidate(id, &strip, true);
    } else if (dy < 0) {
        const Rect strip{0, c.bottom + dy, c.right, c.bottom};
        invalidate(id, &strip, true);
    }
}

// --- caret ------------------------------------------------------------------------------------

namespace {

void caret_changed() {
    g_state.backend->caret_changed(g_state.caret);
}

// Id 0 stands for whichever window has the caret; with no caret, nothing matches.
bool owns_caret(WindowId id) {
    return g_state.caret.owner != 0 && (id == 0 || id == g_state.caret.owner);
}

}  // namespace

bool create_caret(WindowId id, Size size) {
    if (find(id) == nullptr) return false;
    // There is one caret for all windows: a new one replaces the old, whoever owned it, along with
    // its position and hide count.
    g_state.caret = Caret{};
    g_state.caret.owner = id;
    g_state.caret.size = size;
    caret_changed();
    return true;
}

bool destroy_caret() {
    if (g_state.caret.owner == 0) return false;
    g_state.caret = Caret{};
    caret_changed();
    return true;
}

bool set_caret_position(Point p) {
    if (g_state.caret.owner == 0) return false;
    // The console places the caret after every output; one already there tells the backend
    // nothing new.
    if (g_state.caret.position == p) return true;
    g_state.caret.position = p;
    caret_changed();
    return true;
}

bool show_caret(WindowId id) {
    if (!owns_caret(id)) return false;
    // Hides are counted: after two calls of hide_caret it takes two of show_caret to get back to
    // zero. Extra shows are not saved up.
    if (g_state.caret.hide_count > 0) --g_state.caret.hide_count;
    caret_changed();
    return true;
}

bool hide_caret(WindowId id) {
    if (!owns_caret(id)) return false;
    ++g_state.caret.hide_count;
    caret_changed();
    return true;
}

const Caret& caret() {
    return g_state.caret;
}

}  // namespace platform
