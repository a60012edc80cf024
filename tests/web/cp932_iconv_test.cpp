// The page's CP932 converter (platform/web/cp932_iconv.cpp, linked into this test in place of
// the C library's) against the C library's own, reached past it: for every CP932 code and
// every character of the Basic Multilingual Plane both give the same answer, so the page
// converts as the desktop does. The platform's conversions run through it as in the page.
#include <dlfcn.h>
#include <iconv.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/base/sjis.h"

namespace {

using Open = iconv_t (*)(const char*, const char*);
using Convert = std::size_t (*)(iconv_t, char**, std::size_t*, char**, std::size_t*);
using Close = int (*)(iconv_t);

// One conversion of `in` as a whole: the output, or "error N" with the errno.
std::string convert(Open open, Convert conv, Close close, const char* to, const char* from,
                    const std::string& in) {
    iconv_t cd = open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return "no descriptor";
    std::string src = in;
    char out[16];
    char* in_ptr = src.data();
    std::size_t in_left = src.size();
    char* out_ptr = out;
    std::size_t out_left = sizeof out;
    const std::size_t rc = conv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    const int error = errno;
    close(cd);
    if (rc == static_cast<std::size_t>(-1)) return "error " + std::to_string(error);
    return std::string(out, static_cast<std::size_t>(out_ptr - out));
}

std::string utf8_of(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        s.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        s.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return s;
}

struct CLibrary {
    Open open = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "iconv_open"));
    Convert conv = reinterpret_cast<Convert>(dlsym(RTLD_NEXT, "iconv"));
    Close close = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "iconv_close"));
};

TEST(PageCp932, EveryCodeDecodesAsTheCLibraryDecodesIt) {
    const CLibrary c;
    ASSERT_TRUE(c.open && c.conv && c.close);
    int compared = 0;
    for (unsigned code = 1; code <= 0xFFFF; ++code) {
        std::string in;
        if (code > 0xFF) in.push_back(static_cast<char>(code >> 8));
        in.push_back(static_cast<char>(code & 0xFF));
        const std::string want = convert(c.open, c.conv, c.close, "UTF-8", "CP932", in);
        // A lone lead byte is incomplete for both; how the C library says so is its own.
        if (code <= 0xFF && want.starts_with("error")) continue;
        const std::string got = convert(&iconv_open, &iconv, &iconv_close, "UTF-8", "CP932", in);
        if (want.starts_with("error")) {
            EXPECT_TRUE(got.starts_with("error")) << std::hex << code;
        } else {
            EXPECT_EQ(got, want) << std::hex << code;
            ++compared;
        }
    }
    EXPECT_GT(compared, 7000);
}

TEST(PageCp932, EveryCharacterEncodesAsTheCLibraryEncodesIt) {
    const CLibrary c;
    ASSERT_TRUE(c.open && c.conv && c.close);
    for (char32_t cp = 1; cp <= 0xFFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;  // no characters
        const std::string in = utf8_of(cp);
        const std::string want = convert(c.open, c.conv, c.close, "CP932", "UTF-8", in);
        const std::string got = convert(&iconv_open, &iconv, &iconv_close, "CP932", "UTF-8", in);
        if (want.starts_with("error")) {
            EXPECT_TRUE(got.starts_with("error")) << std::hex << static_cast<unsigned>(cp);
        } else {
            EXPECT_EQ(got, want) << std::hex << static_cast<unsigned>(cp);
        }
    }
}

// Malformed UTF-8 (overlong forms, surrogates, past U+10FFFF, cut short) is refused as the C
// library refuses it, with the same error, so the page and the desktop agree on bad text.
TEST(PageCp932, MalformedUtf8IsRefusedAsTheCLibraryRefusesIt) {
    const CLibrary c;
    ASSERT_TRUE(c.open && c.conv && c.close);
    const char* inputs[] = {
        "\xC0\x80",
        "\xC1\xBF",
        "\xE0\x81\x81",
        "\xE0\x9F\xBF",
        "\xED\xA0\x80",
        "\xED\xBF\xBF",
        "\xF0\x80\x81\x81",
        "\xF0\x8F\xBF\xBF",
        "\xF4\x90\x80\x80",
        "\xF5\x80\x80\x80",
        "\xE0\x80",
        "\xED\xA0",
        "\xF0\x8F",
        "\xE3\x81",
        "\xE3\x81\x82",
        "A\xE0\x81\x81",
        "\x80",
        "\xE3\x41\x82",
        "\xF0\x9F",
        "\xEF\xBF\xBD",
    };
    for (const char* in : inputs) {
        std::string shown;
        for (const char* p = in; *p != 0; ++p) shown += std::to_string(static_cast<unsigned char>(*p)) + " ";
        SCOPED_TRACE(shown);
        const std::string want = convert(c.open, c.conv, c.close, "CP932", "UTF-8", in);
        const std::string got = convert(&iconv_open, &iconv, &iconv_close, "CP932", "UTF-8", in);
        EXPECT_EQ(got, want);
    }
}

TEST(PageCp932, ThePlatformsConversionsRunThroughIt) {
    EXPECT_EQ(platform::sjis::to_utf8("\x82\xDB\x5C\x87\x40\xB1"), "ぽ\\①ｱ");
    EXPECT_EQ(platform::sjis::from_utf8("ぽ＼ⅰ≒"), "\x82\xDB\x81\x5F\xFA\x40\x81\xE0");
    // A byte that starts no character is replaced alone; a character CP932 lacks becomes "?".
    EXPECT_EQ(platform::sjis::to_utf8("a\x81"), "a\xEF\xBF\xBD");
    EXPECT_EQ(platform::sjis::from_utf8("é"), "?");
    EXPECT_EQ(platform::sjis::to_code_point(0x82DB), U'ぽ');
}

TEST(PageCp932, OnlyCp932AndUtf8Open) {
    errno = 0;
    EXPECT_EQ(iconv_open("UTF-16", "CP932"), reinterpret_cast<iconv_t>(-1));
    EXPECT_EQ(errno, EINVAL);
}

}  // namespace
