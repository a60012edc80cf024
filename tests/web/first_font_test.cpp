// The page's Mincho faces, cut by scripts/subset-web-fonts: the first face holds exactly the
// characters of the game's texts and, like the whole cut, draws the desktop's pixels for every
// character it has, with the desktop's hinting; a font whose file is late draws from the first
// face, waits for the file for any other character, and falls back to the scaled system font
// when it will not come. The page's bitmap fonts, unpacked, draw the desktop's system font.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/texts.h"
#include "platform/base/sjis.h"
#include "platform/files/late_files.h"
#include "platform/fonts/font.h"

namespace {

using platform::Font;
using platform::FontPaths;
using platform::Glyph;

const std::string k_desktop = FontPaths{}.mincho;
const std::string k_first = std::string(Z1O0_WEB_FONTS) + "/ipam-first.ttf";
const std::string k_whole = std::string(Z1O0_WEB_FONTS) + "/ipam.ttf";

// Every text of game/texts.h; the count below checks that none is left out.
const rt::StringDescriptor k_texts[] = {
    ptpn98::k_subtitle,
    ptpn98::k_version,
    ptpn98::k_title,
    ptpn98::k_platforms,
    ptpn98::k_short_title,
    ptpn98::k_round_label,
    ptpn98::k_life_label,
    ptpn98::k_time_label,
    ptpn98::k_turn_hint,
    ptpn98::k_key_hint,
    ptpn98::k_ball,
    ptpn98::k_miss,
    ptpn98::k_clear,
    ptpn98::k_game_over,
    ptpn98::k_replay,
    ptpn98::k_yes_no_hint,
    ptpn98::k_congratulation,
    ptpn98::k_any_key_hint,
    ptpn98::k_goal,
    ptpn98::k_two_blanks,
    ptpn98::k_key_1,
    ptpn98::k_key_3,
    ptpn98::k_key_4,
    ptpn98::k_key_6,
    ptpn98::k_key_7,
    ptpn98::k_key_9,
    ptpn98::k_key_upper_y,
    ptpn98::k_key_lower_y,
    ptpn98::k_key_upper_n,
    ptpn98::k_key_lower_n,
    ptpn98::k_label_and_number,
    ptpn98::k_two_digits,
};

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The Shift-JIS codes of a text, a lead byte with its trail byte as one.
std::vector<std::uint16_t> codes_of(const rt::StringDescriptor& text) {
    std::vector<std::uint16_t> out;
    const auto* b = reinterpret_cast<const std::uint8_t*>(text.data);
    for (std::uint32_t i = 0; i < text.length; ++i) {
        if (platform::sjis::is_lead_byte(b[i]) && i + 1 < text.length) {
            out.push_back(static_cast<std::uint16_t>(b[i] << 8 | b[i + 1]));
            ++i;
        } else {
            out.push_back(b[i]);
        }
    }
    return out;
}

// Every Shift-JIS code that names a character.
std::vector<std::uint16_t> every_code() {
    std::vector<std::uint16_t> out;
    for (unsigned code = 0; code < 0x10000; ++code) {
        if (code >= 0x100 && !platform::sjis::is_lead_byte(static_cast<std::uint8_t>(code >> 8))) continue;
        if (platform::sjis::to_code_point(static_cast<std::uint16_t>(code)))
            out.push_back(static_cast<std::uint16_t>(code));
    }
    return out;
}

class Face {
public:
    explicit Face(const std::string& path) {
        FT_Init_FreeType(&m_library);
        if (FT_New_Face(m_library, path.c_str(), 0, &m_face) != 0) m_face = nullptr;
    }
    ~Face() {
        if (m_face) FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }
    bool ok() const { return m_face != nullptr; }
    bool has(char32_t cp) const { return FT_Get_Char_Index(m_face, cp) != 0; }
    std::set<char32_t> characters() const {
        std::set<char32_t> out;
        FT_UInt index = 0;
        for (FT_ULong cp = FT_Get_First_Char(m_face, &index); index != 0;
             cp = FT_Get_Next_Char(m_face, cp, &index))
            out.insert(static_cast<char32_t>(cp));
        return out;
    }
    // The bytes of an sfnt table; empty when the face has none.
    std::string table(const char (&tag)[5]) const {
        const FT_ULong t = FT_MAKE_TAG(tag[0], tag[1], tag[2], tag[3]);
        FT_ULong length = 0;
        if (FT_Load_Sfnt_Table(m_face, t, 0, nullptr, &length) != 0) return {};
        std::string bytes(length, '\0');
        FT_Load_Sfnt_Table(m_face, t, 0, reinterpret_cast<FT_Byte*>(bytes.data()), &length);
        return bytes;
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

FontPaths mincho_at(const std::string& path) {
    FontPaths p;
    p.mincho = path;
    return p;
}

std::string describe(const Glyph& g) {
    std::ostringstream s;
    s << "at " << g.left << "," << g.top << " size " << g.width << "x" << g.height << " advance "
      << g.advance;
    return s.str();
}

bool same(const Glyph& a, const Glyph& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height &&
           a.advance == b.advance && a.mask == b.mask;
}

// Cells of the game's enlarged text (the base cell by 2 and 3), a small and a large one, upright,
// a quarter turn and turned between quarter turns.
struct Size {
    int width, height, escapement;
};
constexpr Size k_sizes[] = {{16, 36, 0},   {24, 54, 0},    {8, 18, 0},    {13, 29, 0},   {40, 90, 0},
                            {16, 36, 900}, {24, 54, 2700}, {16, 36, 450}, {24, 54, 1234}};

class FirstFont : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Face(k_first).ok() || !Face(k_whole).ok() || !Face(k_desktop).ok())
            GTEST_FAIL() << "the page's fonts (" << k_first << ", " << k_whole << ") or the desktop's ("
                         << k_desktop << ") are missing";
    }
};

TEST_F(FirstFont, HoldsExactlyTheCharactersOfTheGameTexts) {
    const std::string source = read_text(std::string(PTPN98_GAME_DIR) + "/texts.h");
    ASSERT_EQ(count_of(source, "string_constant("), std::size(k_texts))
        << "a text of game/texts.h is not listed here";
    // The characters the Mincho font measures itself by come too: the ideographic space and ".".
    std::set<char32_t> wanted{U'\u3000', U'.'};
    for (const auto& text : k_texts) {
        for (const std::uint16_t code : codes_of(text)) {
            const auto cp = platform::sjis::to_code_point(code);
            ASSERT_TRUE(cp) << std::hex << code;
            wanted.insert(*cp);
        }
    }
    EXPECT_EQ(Face(k_first).characters(), wanted);
}

TEST_F(FirstFont, KeepsTheDesktopHinting) {
    const Face desktop(k_desktop);
    for (const char* path : {k_first.c_str(), k_whole.c_str()}) {
        const Face cut(path);
        for (const auto& tag : {"fpgm", "prep", "cvt ", "gasp"}) {
            char t[5] = {tag[0], tag[1], tag[2], tag[3], 0};
            const std::string want = desktop.table(t);
            EXPECT_FALSE(want.empty()) << "the desktop's face has no " << tag;
            EXPECT_EQ(cut.table(t), want) << path << ": " << tag;
        }
    }
}

TEST_F(FirstFont, EveryCharacterDrawsTheDesktopPixelsFromBothCuts) {
    const Face first(k_first);
    std::vector<std::uint16_t> codes;
    for (const std::uint16_t code : every_code())
        if (first.has(*platform::sjis::to_code_point(code))) codes.push_back(code);
    ASSERT_GT(codes.size(), 40u);
    for (const Size& s : k_sizes) {
        auto desktop =
            platform::make_turned_mincho_font(s.width, s.height, s.escapement, mincho_at(k_desktop));
        auto from_first =
            platform::make_turned_mincho_font(s.width, s.height, s.escapement, mincho_at(k_first));
        auto from_whole =
            platform::make_turned_mincho_font(s.width, s.height, s.escapement, mincho_at(k_whole));
        for (const std::uint16_t code : codes) {
            const Glyph& want = desktop->glyph(code);
            EXPECT_TRUE(same(from_first->glyph(code), want))
                << std::hex << code << std::dec << " at " << s.width << "x" << s.height << "/" << s.escapement
                << ": first " << describe(from_first->glyph(code)) << ", desktop " << describe(want);
            EXPECT_TRUE(same(from_whole->glyph(code), want))
                << std::hex << code << std::dec << " at " << s.width << "x" << s.height << "/"
                << s.escapement;
        }
    }
}

TEST_F(FirstFont, EveryCharacterOfTheWholeCutDrawsTheDesktopPixels) {
    const Face whole(k_whole);
    const Size sizes[] = {{16, 36, 0}, {24, 54, 0}};
    int compared = 0;
    for (const Size& s : sizes) {
        auto desktop =
            platform::make_turned_mincho_font(s.width, s.height, s.escapement, mincho_at(k_desktop));
        auto cut = platform::make_turned_mincho_font(s.width, s.height, s.escapement, mincho_at(k_whole));
        for (const std::uint16_t code : every_code()) {
            if (!whole.has(*platform::sjis::to_code_point(code))) continue;
            ++compared;
            EXPECT_TRUE(same(cut->glyph(code), desktop->glyph(code)))
                << std::hex << code << std::dec << " at " << s.width << "x" << s.height;
        }
    }
    EXPECT_GT(compared, 2 * 7000);
}

TEST_F(FirstFont, TheUnpackedBitmapFontsDrawTheDesktopSystemFont) {
    FontPaths unpacked;
    unpacked.single_byte = std::string(Z1O0_WEB_FONTS) + "/8x16rk.pcf";
    unpacked.double_byte = std::string(Z1O0_WEB_FONTS) + "/jiskan16.pcf";
    auto page = platform::make_system_font(unpacked);
    const Font& desktop = platform::system_fixed_font_ref();
    int inked = 0;
    for (const std::uint16_t code : every_code()) {
        const Glyph& g = page->glyph(code);
        EXPECT_TRUE(same(g, desktop.glyph(code))) << std::hex << code;
        for (auto m : g.mask) {
            if (m != 0) {
                ++inked;
                break;
            }
        }
    }
    EXPECT_GT(inked, 7000);
}

// Late files as the page has them: the desktop's Mincho file comes late, the first cut stands
// in; each wait is counted and answers `comes`.
class PageLikeFiles final : public platform::LateFiles {
public:
    explicit PageLikeFiles(bool comes) : m_comes(comes) {}
    std::string stand_in(const std::string& path) override {
        return path == k_desktop && !m_came ? k_first : "";
    }
    bool wait(const std::string& path) override {
        if (path != k_desktop) return true;
        ++waits;
        m_came = m_comes;
        return m_comes;
    }
    int waits = 0;

private:
    bool m_comes;
    bool m_came = false;
};

struct Registered {
    explicit Registered(platform::LateFiles& files) { platform::set_late_files(&files); }
    ~Registered() { platform::set_late_files(nullptr); }
};

constexpr std::uint16_t k_po = 0x82DB;    // ぽ, in the first cut
constexpr std::uint16_t k_utsu = 0x9F54;  // 鬱, not in it

TEST_F(FirstFont, ALateFileIsWaitedForOnlyForACharacterTheStandInLacks) {
    PageLikeFiles files(true);
    const Registered registered(files);
    // A cell no other test uses, so that the font is made here, with the stand-in.
    auto late = platform::make_turned_mincho_font(17, 37, 0);
    auto reference = platform::make_turned_mincho_font(17, 37, 0, mincho_at(k_whole));
    EXPECT_TRUE(same(late->glyph(k_po), reference->glyph(k_po)));
    EXPECT_EQ(files.waits, 0);
    EXPECT_TRUE(same(late->glyph(k_utsu), reference->glyph(k_utsu)));
    EXPECT_EQ(files.waits, 1);
    EXPECT_TRUE(same(late->glyph(0x8740), reference->glyph(0x8740)));  // ①
    EXPECT_EQ(files.waits, 1);
}

TEST_F(FirstFont, ALateFileThatNeverComesLeavesTheScaledSystemFontForTheRest) {
    PageLikeFiles files(false);
    const Registered registered(files);
    auto late = platform::make_turned_mincho_font(18, 39, 0);
    auto scaled = platform::make_turned_mincho_font(18, 39, 0, mincho_at("/nonexistent/first-font/ipam.ttf"));
    auto reference = platform::make_turned_mincho_font(18, 39, 0, mincho_at(k_whole));
    EXPECT_TRUE(same(late->glyph(k_utsu), scaled->glyph(k_utsu)));
    EXPECT_EQ(files.waits, 1);
    // The stand-in still draws its own characters.
    EXPECT_TRUE(same(late->glyph(k_po), reference->glyph(k_po)));
    EXPECT_TRUE(same(late->glyph(0x8740), scaled->glyph(0x8740)));
    EXPECT_EQ(files.waits, 1);
}

}  // namespace
