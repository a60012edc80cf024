// FreeType faces opened from files, shared by reference, and the lock around FreeType calls.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <mutex>
#include <string>

#include "platform/fonts/font.h"

namespace platform {

// Serialises every FreeType call: the library object and each face are not thread-safe.
// Fonts take it only while they render a glyph they have not cached yet.
std::mutex& freetype_mutex();

// A FreeType face opened from a file, closed with the last reference.
class FontFace {
public:
    // Nothing when the file is missing or unreadable; the first failure for each path in the
    // process writes one warning line to standard error. Call with freetype_mutex() held.
    static std::shared_ptr<FontFace> open(const std::string& path);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    FT_Face face() const { return m_face; }

private:
    explicit FontFace(FT_Face face) : m_face(face) {}
    FT_Face m_face;
};

// The monochrome bitmap in the face's glyph slot as a glyph; `left` and `top` place the
// bitmap's top-left corner relative to the character cell.
Glyph glyph_from_slot(FT_GlyphSlot slot, int left, int top, int advance);

}  // namespace platform
