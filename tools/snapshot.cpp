#include "tools/snapshot.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "host/copy_commands.h"
#include "host/registers.h"
#include "host/window_record.h"
#include "platform/png.h"
#include "platform/sjis.h"
#include "platform/window_system.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"

namespace runner {

namespace {

constexpr int snapshot_lines = 24;

std::string decode_row(const rt::screen::TextGrid& grid, int r, int columns) {
    using rt::screen::ByteClass;
    std::string cp932;
    cp932.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        const std::uint8_t ch = grid.character(c, r);
        const ByteClass cls = grid.byte_class(c, r);
        if (cls == ByteClass::lead && c + 1 < columns && grid.byte_class(c + 1, r) == ByteClass::trail) {
            cp932 += static_cast<char>(ch);
            cp932 += static_cast<char>(grid.character(c + 1, r));
            ++c;
        } else if (cls == ByteClass::single && ch >= 0x20 && ch != 0x7F) {
            cp932 += static_cast<char>(ch);
        } else {
            cp932 += ' ';
        }
    }
    std::string utf8 = platform::sjis::to_utf8(cp932);
    while (!utf8.empty() && utf8.back() == ' ') utf8.pop_back();
    return utf8;
}

// The window's picture at full size: its own pixels where its client shows the grid (what the
// program drew there, which may differ from the layers until a repaint), and elsewhere (beyond
// a shrunk client, or all of a minimised window) what a repaint would show there, the layers.
platform::Surface window_picture(platform::WindowId w, const rt::host::WindowRecord& rec) {
    platform::Surface picture = rt::host::screen_picture(rec);
    if (rec.screen == nullptr || platform::is_minimized(w)) return picture;
    const rt::screen::ScreenState& s = *rec.screen;
    const platform::Surface& shown = platform::window_surface(w);
    const int dx = s.view_col * s.cell_width;
    const int dy = s.view_row * s.cell_height;
    const platform::Rect visible =
        platform::client_rect(w).intersect(shown.bounds()).offset(dx, dy).intersect(picture.bounds());
    platform::Painter(picture).copy_from(shown, visible, {visible.left - dx, visible.top - dy});
    return picture;
}

}  // namespace

std::string text_grid_lines(const rt::screen::TextGrid& grid, int columns) {
    std::string out;
    for (int r = 0; r < snapshot_lines; ++r) {
        if (r < grid.rows()) out += decode_row(grid, r, std::min(columns, grid.columns()));
        out += '\n';
    }
    return out;
}

std::optional<ScreenCopy> capture_main_window() {
    const platform::WindowId w = rt::host::registers().main_window;
    if (w == 0 || !platform::is_window(w)) return std::nullopt;
    const rt::host::WindowRecord* rec = rt::host::window_record(w);
    if (rec == nullptr) return std::nullopt;
    ScreenCopy copy;
    // A shrunk, scrolled or minimised window still gives the whole 640 by 432.
    copy.picture = window_picture(w, *rec);
    if (rec->backing_bitmap != nullptr) copy.bitmap = *rec->backing_bitmap;
    if (rec->text_grid != nullptr) {
        const int columns = rec->screen != nullptr ? rec->screen->columns : rec->text_grid->columns();
        copy.text = text_grid_lines(*rec->text_grid, columns);
    } else {
        copy.text.assign(snapshot_lines, '\n');
    }
    return copy;
}

namespace {

// Writes all of `text` to the open file; false on any error.
bool write_all(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Written beside the target and renamed over it, as the pictures are: a failure leaves no
// partial file, and a link planted under the name is replaced, never followed.
bool replace_file(const std::string& path, const std::string& text) {
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = fchmod(fd, 0644) == 0;
    ok = ok && write_all(fd, text);
    ok = ok && fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
    unlink(temp.c_str());
    return false;
}

}  // namespace

bool write_text_file(const std::string& path, const std::string& text) {
    if (!replace_file(path, text)) {
        std::fprintf(stderr, "ptpn98-headless: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool write_snapshot(const ScreenCopy& copy, const std::string& dir, const std::string& name) {
    const std::string base = dir + "/" + name;
    bool ok = true;
    if (!platform::write_png(copy.picture, base + ".png")) {
        std::fprintf(stderr, "ptpn98-headless: cannot write %s.png\n", base.c_str());
        ok = false;
    }
    if (copy.bitmap && !platform::write_png(*copy.bitmap, base + "-bitmap.png")) {
        std::fprintf(stderr, "ptpn98-headless: cannot write %s-bitmap.png\n", base.c_str());
        ok = false;
    }
    return write_text_file(base + ".txt", copy.text) && ok;
}

}  // namespace runner
