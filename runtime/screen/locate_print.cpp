// LOCATE and PRINT: the cursor, the caret, and the placing of printed items.

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/raise.h"
#include "lang/string_ops.h"
#include "lang/string_stack.h"
#include "screen.h"
#include "screen/console.h"
#include "screen/print_position.h"
#include "screen/screen_run.h"
#include "screen/text_output.h"

namespace rt::screen {

namespace {

constexpr std::uint8_t tab = 9;
constexpr int tab_stop = 8;
constexpr int zone_width = 14;
// A TAB is not expanded when it would make the item longer than both of these.
constexpr std::size_t tab_limit = 512;
// The work buffer of an item holds this much more than the item's string.
constexpr std::size_t item_room = 4096;

// The item with its TABs turned into blanks up to the next multiple of 8, counted from
// `column`; cut before a TAB that would make it too long.
std::string expand_tabs(const std::uint8_t* bytes, std::size_t length, int column) {
    std::string out;
    out.reserve(length + tab_stop);
    for (std::size_t i = 0; i < length; ++i) {
        if (bytes[i] != tab) {
            out.push_back(static_cast<char>(bytes[i]));
            continue;
        }
        const int at = column + static_cast<int>(out.size());
        const std::size_t pad = static_cast<std::size_t>(tab_stop - at % tab_stop);
        const std::size_t would_be = out.size() + pad + (length - i - 1);
        if (would_be > tab_limit && would_be > 2 * length) break;
        out.append(pad, ' ');
    }
    return out;
}

}  // namespace

const Target& print_target() {
    return detail::screen_run.print_target;
}

core::Error print_position_get(const Target& t, PrintPosition& p) {
    if (t.record == nullptr || t.record->screen == nullptr) return core::Error::screen_state_missing;
    if (t.kind != kind_main_window) return core::Error::wrong_object_kind;
    const ScreenState& s = *t.record->screen;
    if (s.map_mode == 0) {
        p.column = static_cast<std::uint16_t>(s.cursor_col);
        p.width = static_cast<std::uint16_t>(s.print_width);
    } else {
        // The text goes to the last graphics point: no columns to count.
        p.column = 0;
        p.width = 0;
    }
    return core::Error::none;
}

void print_position_put(const Target&, const PrintPosition&) {}

core::Error place_item(const Target& t, std::uint8_t* buffer, std::size_t capacity, PrintPosition& p,
                       std::uint16_t separator) {
    const std::int32_t length = p.length;
    if (const core::Error error = print_position_get(t, p); error != core::Error::none) return error;
    p.length = length;
    const bool pixel_window = t.kind == kind_main_window && t.record->screen->map_mode == 0;
    const auto n = static_cast<std::size_t>(p.length);

    if (pixel_window && std::memchr(buffer, tab, n) != nullptr) {
        std::string expanded = expand_tabs(buffer, n, p.column);
        // An item that will start a new line counts its columns from 0.
        if (p.width != 0 && p.column + expanded.size() >= p.width) expanded = expand_tabs(buffer, n, 0);
        const std::size_t kept = std::min(expanded.size(), capacity - 3);
        std::memcpy(buffer, expanded.data(), kept);
        p.length = static_cast<std::int32_t>(kept);
    }

    if (p.width == 0 || p.column + p.length <= p.width) {
        p.column = static_cast<std::uint16_t>(p.column + p.length);
    } else if (p.column != 0) {
        if (const core::Error error = console_write(t, "\r\n"); error != core::Error::none) return error;
        p.column = 0;
    }

    std::size_t end = static_cast<std::size_t>(p.length);
    const auto append_new_line = [&] {
        buffer[end++] = '\r';
        buffer[end++] = '\n';
        p.column = 0;
    };
    switch (separator) {
        case separator_none:
            append_new_line();
            break;
        case separator_comma: {
            const int pad = zone_width - p.column % zone_width;
            const int after = p.column + pad;
            if (p.width != 0 && (after > p.width || p.width - after < zone_width)) {
                append_new_line();
            } else {
                const std::size_t blanks = std::min(static_cast<std::size_t>(pad), capacity - 1 - end);
                std::memset(buffer + end, ' ', blanks);
                end += blanks;
                p.column = static_cast<std::uint16_t>(after);
            }
            break;
        }
        default:
            break;
    }
    p.length = static_cast<std::int32_t>(end);
    buffer[end] = 0;
    print_position_put(t, p);
    return core::Error::none;
}

}  // namespace rt::screen

namespace rt {

using core::Error;
using core::Operation;
using core::raise_error;
using core::site;

void locate(std::uint32_t object, std::int32_t column, std::int32_t row, std::uint16_t cursor,
            std::uint16_t mask) {
    const auto t = screen::resolve_object(
        object, screen::accepts_window | screen::accepts_picture | screen::accepts_printer,
        Operation::locate);
    if (!t) return;
    // In place: the caret calls below reach the backend, never the window procedure.
    screen::ScreenState* s = screen::screen_state_of(*t, Operation::locate);
    if (s == nullptr) return;
    const bool has_column = (mask & locate_column) != 0;
    const bool has_row = (mask & locate_row) != 0;
    const bool has_cursor = (mask & locate_cursor) != 0;

    if (s->map_mode != 0) {
        if (has_cursor && cursor != 0) {
            raise_error(Error::illegal_function_call, site(Operation::locate, 3));
            return;
        }
        s->cursor_on = false;
        if (has_column) s->last_x = static_cast<float>(column) * static_cast<float>(s->cell_width);
        if (has_row) s->last_y = static_cast<float>(row) * static_cast<float>(s->cell_height);
        return;
    }

    if (has_column && (column < 0 || column >= s->columns)) {
        raise_error(Error::illegal_function_call, site(Operation::locate, 1));
        return;
    }
    if (has_row && (row < 0 || row >= s->rows)) {
        raise_error(Error::illegal_function_call, site(Operation::locate, 2));
        return;
    }
    if (has_cursor && cursor != 0 && cursor != 1) {
        raise_error(Error::illegal_function_call, site(Operation::locate, 3));
        return;
    }
    if (has_cursor && (cursor == 1) != s->cursor_on) {
        s->cursor_on = cursor == 1;
        if (s->has_focus) {
            if (s->cursor_on) {
                screen::put_caret_back(*t, *s);
            } else {
                platform::hide_caret(t->window);
            }
        }
    }
    if (has_column) s->cursor_col = column;
    if (has_row) s->cursor_row = row;
    // Taking the caret away and putting it back at the new cell leaves it as moving it does.
    if (s->has_focus) screen::place_caret(*s);
}

void print_start(std::uint32_t object) {
    const auto t = screen::resolve_object(
        object, screen::accepts_window | screen::accepts_picture | screen::accepts_printer,
        Operation::print_start);
    if (!t) return;
    // Field by field, as they were just stored: one wide copy would wait for those stores.
    screen::detail::screen_run.print_target.window = t->window;
    screen::detail::screen_run.print_target.record = t->record;
    screen::detail::screen_run.print_target.kind = t->kind;
}

void print_end() {}

namespace {

// An item this long or shorter that needs no placing is written as it is.
constexpr std::size_t short_item = 32;

// The item placed in a work buffer (TABs expanded, a new line or the separator's blanks
// added) and written.
[[gnu::noinline]] void print_placed_item(const StringDescriptor& item, const screen::Target& t,
                                         std::uint16_t separator) {
    const std::size_t length = item.length;
    const std::size_t capacity = length + screen::item_room;
    // Short items, nearly all of them, work on the stack.
    std::uint8_t local[screen::item_room + 256 + 1];
    std::unique_ptr<std::uint8_t[]> heap;
    std::uint8_t* buffer = local;
    if (capacity + 1 > sizeof local) {
        heap.reset(new (std::nothrow) std::uint8_t[capacity + 1]);
        buffer = heap.get();
    }
    if (buffer == nullptr) {
        lang::release_if_temporary(item);
        raise_error(Error::work_area_full, site(Operation::print_string_item, 1));
        return;
    }
    if (length > 0) std::memcpy(buffer, item.data, length);
    buffer[length] = 0;
    lang::release_if_temporary(item);

    screen::PrintPosition position;
    position.length = static_cast<std::int32_t>(length);
    if (const Error error = screen::place_item(t, buffer, capacity, position, separator);
        error != Error::none) {
        raise_error(error, site(Operation::print_string_item, 2));
        return;
    }
    if (const Error error = screen::console_write(t, buffer, static_cast<std::size_t>(position.length));
        error != Error::none) {
        raise_error(error, site(Operation::print_string_item, 3));
    }
}

// Whether placing the item would leave it as it is: a short item after which the line goes
// on (";"), with no TAB, that fits the rest of the line of a pixel-mode main window.
bool needs_no_placing(const screen::Target& t, const StringDescriptor& item, std::uint16_t separator) {
    if (separator != separator_semicolon || item.length > short_item || t.kind != screen::kind_main_window ||
        t.record == nullptr || t.record->screen == nullptr)
        return false;
    const screen::ScreenState& s = *t.record->screen;
    if (s.map_mode != 0) return false;
    // The column and width as the print position holds them.
    const auto column = static_cast<std::uint16_t>(s.cursor_col);
    const auto width = static_cast<std::uint16_t>(s.print_width);
    if (width != 0 && column + static_cast<std::int32_t>(item.length) > width) return false;
    for (std::size_t i = 0; i < item.length; ++i)
        if (static_cast<std::uint8_t>(item.data[i]) == screen::tab) return false;
    return true;
}

}  // namespace

void print_item(std::uint16_t separator) {
    const StringDescriptor item = lang::pop_string();
    // The window may have gone since the PRINT start: a window gone has no record.
    screen::Target t;
    t.window = screen::detail::screen_run.print_target.window;
    t.kind = screen::detail::screen_run.print_target.kind;
    t.record = screen::window_screen(t.window);
    if (!needs_no_placing(t, item, separator)) {
        print_placed_item(item, t, separator);
        return;
    }
    // The bytes outlive the item, which may be a temporary.
    std::uint8_t bytes[short_item];
    const std::size_t length = item.length;
    if (length > 0) std::memcpy(bytes, item.data, length);
    lang::release_if_temporary(item);
    if (const Error error = screen::console_write(t, bytes, length); error != Error::none)
        raise_error(error, site(Operation::print_string_item, 3));
}

}  // namespace rt
