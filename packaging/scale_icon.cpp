// Enlarges the drawn icon for the desktop by a whole factor, each pixel becoming a square of
// factor by factor pixels, so that the sixteen-colour picture stays crisp at every size.
//
//     ptpn98-scale-icon IN.png FACTOR OUT.png

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/draw/png.h"
#include "platform/draw/surface.h"

namespace {

constexpr int max_factor = 16;

platform::Surface enlarge(const platform::Surface& in, int factor) {
    platform::Surface out(in.width() * factor, in.height() * factor);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.set_pixel(x, y, in.pixel(x / factor, y / factor));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int factor = 0;
    const char* text = argc == 4 ? argv[2] : "";
    const auto [end, ec] = std::from_chars(text, text + std::strlen(text), factor);
    if (argc != 4 || ec != std::errc{} || *end != '\0' || factor < 1 || factor > max_factor) {
        std::fprintf(stderr, "usage: ptpn98-scale-icon IN.png FACTOR(1..%d) OUT.png\n", max_factor);
        return 2;
    }
    platform::Surface in;
    if (!platform::read_png(argv[1], in)) {
        std::fprintf(stderr, "ptpn98-scale-icon: cannot read %s\n", argv[1]);
        return 1;
    }
    if (!platform::write_png(enlarge(in, factor), argv[3])) {
        std::fprintf(stderr, "ptpn98-scale-icon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
