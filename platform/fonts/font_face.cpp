// FreeType's library for the process and its faces, opened from font files.
#include "platform/fonts/font_face.h"

#include <cstdio>
#include <set>

namespace platform {

namespace {

// The library lives for the process: fonts held by statics may outlive any other owner.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            std::fprintf(stderr, "z1o0: FreeType could not start; text is drawn as boxes\n");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

void warn_missing(const std::string& path) {
    static auto& warned = *new std::set<std::string>;  // never destroyed, like the library
    if (!warned.insert(path).second) return;
    std::fprintf(stderr, "z1o0: font file %s cannot be opened; its glyphs are replaced\n", path.c_str());
}

}  // namespace

std::mutex& freetype_mutex() {
    static auto& m = *new std::mutex;  // never destroyed: fonts in statics lock it at exit
    return m;
}

std::shared_ptr<FontFace> FontFace::open(const std::string& path) {
    FT_Library lib = library();
    FT_Face face = nullptr;
    if (lib == nullptr || FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
        warn_missing(path);
        return nullptr;
    }
    return std::shared_ptr<FontFace>(new FontFace(face));
}

FontFace::~FontFace() {
    FT_Done_Face(m_face);
}

Glyph glyph_from_slot(FT_GlyphSlot slot, int left, int top, int advance) {
    const FT_Bitmap& bm = slot->bitmap;
    Glyph g;
    g.left = left;
    g.top = top;
    g.advance = advance;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.mask.assign(static_cast<std::size_t>(g.width) * g.height, 0);
    for (int y = 0; y < g.height; ++y) {
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        std::uint8_t* dst = g.mask.data() + static_cast<std::size_t>(y) * g.width;
        for (int x = 0; x < g.width; ++x) {
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                dst[x] = (src[x >> 3] >> (7 - (x & 7))) & 1;
            } else {
                dst[x] = src[x] >= 128 ? 1 : 0;  // grey bitmaps, should a face give one
            }
        }
    }
    return g;
}

}  // namespace platform
