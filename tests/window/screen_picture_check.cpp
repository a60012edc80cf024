// Looks at what the X server shows, for the real-window tests of the player's scale and
// screenshots. DISPLAY is used.
//   screen_picture_check grab OUT.png [WINDOW_ID]
//       the whole screen (the root window), or what the window shows, as a PNG
//   screen_picture_check scaled SOURCE.png GRAB.png X Y N [black-around]
//       each N by N block of GRAB at (X, Y) + N * (column, row) equals the pixel of SOURCE at
//       (column, row); with black-around, every pixel of GRAB outside that area is black
// The exit status is 0 when it holds, 1 (with the first difference) when not, 2 for bad use.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/draw/png.h"

namespace {

int grab(const std::string& out, const char* window_id) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "screen_picture_check: cannot open the display\n");
        return 1;
    }
    const Window source =
        window_id != nullptr ? std::strtoul(window_id, nullptr, 0) : DefaultRootWindow(display);
    XWindowAttributes a{};
    XGetWindowAttributes(display, source, &a);
    XImage* image = XGetImage(display, source, 0, 0, static_cast<unsigned>(a.width),
                              static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        XCloseDisplay(display);
        std::fprintf(stderr, "screen_picture_check: cannot read the screen\n");
        return 1;
    }
    platform::Surface s(a.width, a.height);
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            s.set_pixel(x, y, static_cast<platform::Rgb>(XGetPixel(image, x, y) & 0xFFFFFF));
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    return platform::write_png(s, out) ? 0 : 1;
}

int scaled(const std::string& source_file, const std::string& grab_file, int left, int top, int n,
           bool black_around) {
    platform::Surface source;
    platform::Surface grabbed;
    if (!platform::read_png(source_file, source) || !platform::read_png(grab_file, grabbed)) {
        std::fprintf(stderr, "screen_picture_check: cannot read %s or %s\n", source_file.c_str(),
                     grab_file.c_str());
        return 2;
    }
    const platform::Rect area{left, top, left + source.width() * n, top + source.height() * n};
    if (area.left < 0 || area.top < 0 || area.right > grabbed.width() || area.bottom > grabbed.height()) {
        std::printf("the %dx%d picture at %d scale does not lie within the %dx%d grab at %d,%d\n",
                    source.width(), source.height(), n, grabbed.width(), grabbed.height(), left, top);
        return 1;
    }
    for (int y = 0; y < grabbed.height(); ++y) {
        for (int x = 0; x < grabbed.width(); ++x) {
            const bool inside = area.contains({x, y});
            if (!inside && !black_around) continue;
            const platform::Rgb want =
                inside ? source.pixel((x - left) / n, (y - top) / n) & 0xFFFFFF : platform::Rgb{0};
            const platform::Rgb got = grabbed.pixel(x, y) & 0xFFFFFF;
            if (got != want) {
                std::printf("pixel %d,%d of the grab is %06X, not %06X\n", x, y, got, want);
                return 1;
            }
        }
    }
    std::printf("the grab shows the picture at %dx scale at %d,%d\n", n, left, top);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "grab" && (argc == 3 || argc == 4)) return grab(argv[2], argc == 4 ? argv[3] : nullptr);
    if (mode == "scaled" && (argc == 7 || argc == 8)) {
        const bool black = argc == 8 && std::string(argv[7]) == "black-around";
        return scaled(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), black);
    }
    std::fprintf(stderr,
                 "usage: screen_picture_check grab OUT.png [WINDOW_ID]\n"
                 "       screen_picture_check scaled SOURCE.png GRAB.png X Y N [black-around]\n");
    return 2;
}
