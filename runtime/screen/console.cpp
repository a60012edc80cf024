// The text console of the main window: bytes written at the cursor into the text grid and
// the window, with line wrap, scrolling, Shift-JIS pairs and the caret.

#include "screen/console.h"

#include <cstring>
#include <string_view>

#include "platform/base/sjis.h"
#include "platform/draw/text_cells.h"
#include "screen/text_grid.h"
#include "screen/text_output.h"

namespace rt::screen {

using platform::sjis::is_lead_byte;

void take_caret_away(const Target& t, const ScreenState& s) {
    if (s.has_focus) platform::hide_caret(t.window);
}

void put_caret_back(const Target& t, const ScreenState& s) {
    if (!s.has_focus) return;
    place_caret(s);
    platform::show_caret(t.window);
}

namespace {

enum class Region { above, inside, below };

Region region_of(const ScreenState& s, int row) {
    if (row < s.scroll_top) return Region::above;
    if (s.scroll_lines > 0 && row < s.scroll_top + s.scroll_lines) return Region::inside;
    return Region::below;
}

// The scrolling region moves up one row on the window and in the grid; its last row is
// cleared. The graphics layer stays where it is.
void scroll_region_up(const Target& t, ScreenState& s) {
    const int top = s.scroll_top;
    const int lines = s.scroll_lines;
    const int last = top + lines - 1;
    TextGrid* grid = t.record->text_grid.get();
    if (lines > 1) {
        if (!platform::is_minimized(t.window)) {
            const platform::Rect region{0, top * s.cell_height, s.client_rect.right,
                                        (top + lines) * s.cell_height};
            platform::window_painter(t.window).scroll(region, 0, -s.cell_height);
        }
        if (grid != nullptr && top >= 0 && last < grid->rows())
            std::memmove(grid->row(top), grid->row(top + 1),
                         static_cast<std::size_t>(lines - 1) * TextGrid::row_size);
    }
    clear_text_rows(t, s, last, 1);
    platform::update_window(t.window);
    s.cursor_row = last;
    t.record->scrolled_since_paint = true;
}

}  // namespace

namespace {

// advance_cursor with the caret already taken away by the caller.
void move_cursor_on(const Target& t, ScreenState& s, int n) {
    const Region before = region_of(s, s.cursor_row);
    s.cursor_col += n;
    if (s.cursor_col < s.columns) return;
    s.cursor_col = 0;
    s.cursor_row += 1;
    if (s.cursor_row < s.rows && region_of(s, s.cursor_row) == before) return;
    const int below = s.scroll_top + s.scroll_lines;
    switch (before) {
        case Region::inside:
            scroll_region_up(t, s);
            break;
        case Region::above:
            clear_text_rows(t, s, 0, s.scroll_top);
            s.cursor_row = 0;
            break;
        case Region::below:
            clear_text_rows(t, s, below, s.rows - below);
            s.cursor_row = below;
            break;
    }
}

}  // namespace

void advance_cursor(const Target& t, ScreenState& s, int n) {
    take_caret_away(t, s);
    move_cursor_on(t, s, n);
    put_caret_back(t, s);
}

namespace {

// One console output in pixel mode: the state copy it works on, the grid, and the window's
// text target (absent while the window is minimised).
class ConsoleOutput {
public:
    ConsoleOutput(const Target& t, ScreenState& s, platform::Painter* text)
        : m_target(t), m_state(s), m_grid(t.record->text_grid.get()), m_text(text) {}

    void write_segment(const std::uint8_t* bytes, std::size_t n);
    // write_segment of bytes that stay on the cursor's row with no lead byte held or waiting,
    // already drawn: the grid and the cursor.
    void write_drawn_in_row(const std::uint8_t* bytes, std::size_t n);

private:
    bool complete_held_lead(std::uint8_t next);
    // Stores k bytes at the cursor; returns whether the last one is a lead byte without its
    // trail (stored as a blank).
    bool grid_write(const std::uint8_t* bytes, std::size_t k);
    void grid_put(int col, std::uint8_t ch, int function, ByteClass cls);
    // Restores `cells` cells at the cursor from the graphics layer and draws the bytes there.
    void draw(const std::uint8_t* bytes, std::size_t count, int cells);

    const Target& m_target;
    ScreenState& m_state;
    TextGrid* m_grid;
    platform::Painter* m_text;
};

// Whether the byte at `at` begins a double-byte character, classing from the start.
bool lead_at(const std::uint8_t* bytes, std::size_t n, std::size_t at) {
    std::size_t i = 0;
    while (i < at) i += (is_lead_byte(bytes[i]) && i + 1 < n) ? 2 : 1;
    return i == at && is_lead_byte(bytes[at]);
}

void ConsoleOutput::grid_put(int col, std::uint8_t ch, int function, ByteClass cls) {
    const int row = m_state.cursor_row;
    if (m_grid == nullptr || row < 0 || row >= m_grid->rows() || col < 0 || col >= m_grid->columns()) return;
    m_grid->put(col, row, ch, m_state.text_colour, function & 0xFF, cls);
}

bool ConsoleOutput::grid_write(const std::uint8_t* bytes, std::size_t k) {
    const int col = m_state.cursor_col;
    const int function = m_state.text_function;
    std::size_t i = 0;
    while (i + 1 < k) {
        if (is_lead_byte(bytes[i])) {
            grid_put(col + static_cast<int>(i), bytes[i], function, ByteClass::lead);
            grid_put(col + static_cast<int>(i) + 1, bytes[i + 1], function, ByteClass::trail);
            i += 2;
        } else {
            grid_put(col + static_cast<int>(i), bytes[i], function, ByteClass::single);
            i += 1;
        }
    }
    if (i + 1 != k) return false;  // the last byte was a trail
    if (is_lead_byte(bytes[i])) {
        grid_put(col + static_cast<int>(i), ' ', function, ByteClass::single);
        return true;
    }
    grid_put(col + static_cast<int>(i), bytes[i], function, ByteClass::single);
    return false;
}

void ConsoleOutput::draw(const std::uint8_t* bytes, std::size_t count, int cells) {
    if (m_text == nullptr) return;
    const ScreenState& s = m_state;
    const auto [x, y] = cursor_pixel(s);
    // Each pixel written once where the cells lie wholly in the window and the bitmap.
    const platform::DrawState& st = m_text->state();
    const platform::Surface* bitmap = m_target.record->backing_bitmap.get();
    if (bitmap != nullptr && st.origin == platform::Point{}) {
        const platform::TextCells c{
            {x, y},         cells,          s.cell_width,
            s.cell_height,  bitmap,         {x + s.view_col * s.cell_width, y + s.view_row * s.cell_height},
            st.text_colour, st.back_colour, st.back_mode == platform::BackMode::opaque};
        const platform::Font& font = st.font ? *st.font : platform::system_fixed_font_ref();
        if (platform::compose_text_cells(m_text->surface(), st.clip, c, font,
                                         {reinterpret_cast<const char*>(bytes), count}))
            return;
    }
    restore_cells(m_target, s, {x, y, x + cells * s.cell_width, y + s.cell_height});
    if (count > 0) m_text->draw_text({x, y}, {reinterpret_cast<const char*>(bytes), count});
}

bool ConsoleOutput::complete_held_lead(std::uint8_t next) {
    ScreenState& s = m_state;
    bool consumed = false;
    if (s.pending_lead != 0 && s.cursor_col == s.pending_col && s.cursor_row == s.pending_row) {
        if (s.cursor_col > 0) s.cursor_col -= 1;
        const std::uint8_t pair[2] = {s.pending_lead, next};
        grid_put(s.cursor_col, pair[0], s.text_function, ByteClass::lead);
        grid_put(s.cursor_col + 1, pair[1], s.text_function, ByteClass::trail);
        draw(pair, 2, 2);
        move_cursor_on(m_target, s, 2);
        consumed = true;
    }
    s.pending_lead = 0;
    s.pending_col = 0;
    s.pending_row = 0;
    return consumed;
}

void ConsoleOutput::write_drawn_in_row(const std::uint8_t* bytes, std::size_t n) {
    m_state.pending_col = 0;
    m_state.pending_row = 0;
    const int col = m_state.cursor_col;
    const int row = m_state.cursor_row;
    if (m_grid != nullptr && col >= 0 && row >= 0 && row < m_grid->rows() &&
        col + static_cast<int>(n) <= m_grid->columns()) {
        // The whole run lands in the grid: its four planes are stored directly.
        std::uint8_t* p = m_grid->row(row) + col;
        const auto colour = static_cast<std::uint8_t>(m_state.text_colour);
        const auto function = static_cast<std::uint8_t>(m_state.text_function & 0xFF);
        for (std::size_t i = 0; i < n; ++i) {
            p[i] = bytes[i];
            p[TextGrid::colour_plane + i] = colour;
            p[TextGrid::function_plane + i] = function;
        }
        // No lead byte is left without its trail here.
        std::uint8_t* classes = p + TextGrid::class_plane;
        for (std::size_t i = 0; i < n; ++i) {
            if (is_lead_byte(bytes[i])) {
                classes[i] = static_cast<std::uint8_t>(ByteClass::lead);
                classes[++i] = static_cast<std::uint8_t>(ByteClass::trail);
            } else {
                classes[i] = static_cast<std::uint8_t>(ByteClass::single);
            }
        }
    } else {
        grid_write(bytes, n);
    }
    m_state.cursor_col += static_cast<int>(n);
}

void ConsoleOutput::write_segment(const std::uint8_t* bytes, std::size_t n) {
    if (n == 0) return;
    ScreenState& s = m_state;
    if (complete_held_lead(bytes[0])) {
        ++bytes;
        --n;
    }
    while (n > 0) {
        const int room = s.columns - s.cursor_col;
        if (room <= 0) {
            move_cursor_on(m_target, s, s.columns);
            continue;
        }
        if (n > static_cast<std::size_t>(room)) {
            // A row's worth; a double-byte character that would start in the last column goes
            // to the next row and leaves a blank that shows the graphics layer.
            std::size_t taken = static_cast<std::size_t>(room);
            const bool blank_last = lead_at(bytes, n, taken - 1);
            if (blank_last) {
                taken -= 1;
                grid_put(s.columns - 1, ' ', 4, ByteClass::single);
            }
            grid_write(bytes, taken);
            draw(bytes, taken, room);
            move_cursor_on(m_target, s, s.columns);
            bytes += taken;
            n -= taken;
            continue;
        }
        // The rest fits the row. A lead byte at its end waits for its trail in the next output.
        const bool hold = grid_write(bytes, n);
        const std::size_t drawn = hold ? n - 1 : n;
        if (hold) s.pending_lead = bytes[n - 1];
        draw(bytes, drawn, static_cast<int>(n));
        if (drawn > 0) move_cursor_on(m_target, s, static_cast<int>(drawn));
        if (hold) {
            move_cursor_on(m_target, s, 1);
            s.pending_col = s.cursor_col;
            s.pending_row = s.cursor_row;
        }
        n = 0;
    }
}

// Outside pixel mode the text goes to the last graphics point, which moves past it.
core::Error write_at_last_point(const Target& t, ScreenState& s, const std::uint8_t* bytes,
                                std::size_t length) {
    const auto at = world_to_pixel(s, s.last_x, s.last_y);
    if (!at) return core::Error::overflow;
    auto text = open_text_target(t, s);
    if (!text) return core::Error::screen_state_missing;
    const std::string_view view(reinterpret_cast<const char*>(bytes), length);
    if (!platform::is_minimized(t.window)) text->draw_text({at->x, at->y}, view);
    s.last_x += static_cast<float>(text->text_extent(view).width);
    store_screen_state(t, s);
    return core::Error::none;
}

// Whether the bytes stay on the cursor's row as they are: no line break, no wrap, no lead
// byte held for the next output, none waiting from the last.
bool stays_in_row(const ScreenState& s, const std::uint8_t* bytes, std::size_t length) {
    const int room = s.columns - s.cursor_col;
    if (s.map_mode != 0 || s.pending_lead != 0 || length == 0 || s.cursor_col < 0 || room <= 0 ||
        length >= static_cast<std::size_t>(room))
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t b = bytes[i];
        if (b == '\n' || b == '\r') return false;
        if (is_lead_byte(b)) {
            if (i + 1 == length || bytes[i + 1] == '\n' || bytes[i + 1] == '\r') return false;
            ++i;
        }
    }
    return true;
}

// The usual output, on the state in place: nothing it does scrolls, clears or paints, so no
// message can see the state half written. Hiding the caret, moving it and showing it again
// leaves it as moving it alone does.
bool write_in_row(const Target& t, const std::uint8_t* bytes, std::size_t length) {
    ScreenState& s = *t.record->screen;
    const platform::Surface* bitmap = t.record->backing_bitmap.get();
    if (bitmap == nullptr || !stays_in_row(s, bytes, length)) return false;
    // The cells first: a minimised window has no client area to compose them in, and then
    // nothing has changed yet for the general path.
    const auto [x, y] = cursor_pixel(s);
    const TextInk ink = text_ink(s);
    const int cells = static_cast<int>(length);
    const platform::TextCells c{
        {x, y},        cells,    s.cell_width,
        s.cell_height, bitmap,   {x + s.view_col * s.cell_width, y + s.view_row * s.cell_height},
        ink.ink,       ink.back, ink.opaque};
    // A window gone or minimised has no client area to compose in.
    const platform::ClientPicture window = platform::client_picture(t.window);
    if (window.surface == nullptr ||
        !platform::compose_text_cells(*window.surface, window.client, c, platform::system_fixed_font_ref(),
                                      {reinterpret_cast<const char*>(bytes), length}))
        return false;
    ConsoleOutput(t, s, nullptr).write_drawn_in_row(bytes, length);
    if (s.has_focus) place_caret(s);
    return true;
}

// Any output, on a copy of the state that is stored back at the end.
[[gnu::noinline]] core::Error write_on_copy(const Target& t, const std::uint8_t* bytes, std::size_t length) {
    ScreenState s = *t.record->screen;
    if (s.map_mode != 0) return write_at_last_point(t, s, bytes, length);

    std::optional<platform::Painter> text;
    if (!platform::is_minimized(t.window)) {
        text = open_text_target(t, s);
        if (!text) return core::Error::screen_state_missing;
    }
    take_caret_away(t, s);
    ConsoleOutput out(t, s, text ? &*text : nullptr);
    std::size_t start = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t b = bytes[i];
        if (b != '\n' && b != '\r') continue;
        out.write_segment(bytes + start, i - start);
        if (b == '\n') {
            // Down one line in the same column.
            const int column = s.cursor_col;
            move_cursor_on(t, s, s.columns);
            s.cursor_col = column;
        } else {
            s.cursor_col = 0;
        }
        start = i + 1;
    }
    out.write_segment(bytes + start, length - start);
    store_screen_state(t, s);
    put_caret_back(t, s);
    return core::Error::none;
}

}  // namespace

core::Error console_write(const Target& t, const std::uint8_t* bytes, std::size_t length) {
    if (t.record == nullptr || t.record->screen == nullptr) return core::Error::screen_state_missing;
    if (write_in_row(t, bytes, length)) return core::Error::none;
    return write_on_copy(t, bytes, length);
}

}  // namespace rt::screen
