// The C library's iconv for the page: the C library of the web build knows Shift-JIS but not
// CP932 (no NEC or IBM rows, other choices for a few symbols), so the platform's conversions
// between CP932 and UTF-8 go through the desktop's own tables here. Only those two pairs open.
#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/web/cp932_table.h"

namespace {

using platform::web::cp932_to_unicode;
using platform::web::cp932_to_unicode_size;
using platform::web::unicode_to_cp932;
using platform::web::unicode_to_cp932_size;

// Chosen once in iconv_open and kept in the descriptor, so iconv needs no names to pick its loop.
enum class Direction : std::uint8_t { to_utf8, to_cp932 };

// Holds no conversion progress: the caller's pointers and counts carry it all, so a descriptor
// stays usable after an error.
struct Descriptor {
    Direction direction;
};

// The whole name must match, in either case, so a name with a suffix such as //TRANSLIT is
// refused.
bool names_cp932(const char* name) {
    return strcasecmp(name, "CP932") == 0 || strcasecmp(name, "WINDOWS-31J") == 0;
}
bool names_utf8(const char* name) {
    return strcasecmp(name, "UTF-8") == 0 || strcasecmp(name, "UTF8") == 0;
}

// The gap from 0xA0 to 0xDF matters: the half-width katakana there are single bytes and must not
// swallow the byte after them.
bool lead_byte(std::uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The code point of CP932 code `code`, or 0 when it has none.
std::uint32_t decode(std::uint16_t code) {
    const auto* end = cp932_to_unicode + cp932_to_unicode_size;
    // The search relies on the table being sorted by code. It stops at the first entry not below
    // the code, which may be a different one or the end, hence both tests below.
    const auto* it =
        std::lower_bound(cp932_to_unicode, end, code,
                         [](const platform::web::Cp932Pair& p, std::uint16_t c) { return p.code < c; });
    return it != end && it->code == code ? it->code_point : 0;
}

// The CP932 code of `cp`, or -1 when it has none.
int encode(std::uint32_t cp) {
    // NUL maps to itself without a table entry, as in to_utf8.
    if (cp == 0) return 0;
    const auto* end = unicode_to_cp932 + unicode_to_cp932_size;
    const auto* it = std::lower_bound(
        unicode_to_cp932, end, cp,
        [](const platform::web::UnicodePair& p, std::uint32_t c) { return p.code_point < c; });
    return it != end && it->code_point == cp ? it->code : -1;
}

// Sets errno and gives iconv's error value, so that a loop can stop in one return.
std::size_t fail(int error) {
    errno = error;
    return static_cast<std::size_t>(-1);
}

// Converts one character per turn and moves the caller's pointers and counts only once it is
// written. On an error they therefore stand at the character that failed, with everything before
// it converted.
std::size_t to_utf8(char** in, std::size_t* in_left, char** out, std::size_t* out_left) {
    while (*in_left > 0) {
        const auto b = static_cast<std::uint8_t>(**in);
        std::size_t used = 1;
        std::uint32_t cp = 0;
        // NUL is taken before the lookup because decode's 0 means no such character.
        if (b == 0) {
            cp = 0;
        } else if (lead_byte(b)) {
            // A lead byte at the end of the input is incomplete, not invalid: EINVAL lets the
            // caller come back with the trail byte.
            if (*in_left < 2) return fail(EINVAL);
            used = 2;
            cp = decode(static_cast<std::uint16_t>(b << 8 | static_cast<std::uint8_t>((*in)[1])));
            if (cp == 0) return fail(EILSEQ);
        } else {
            cp = decode(b);
            if (cp == 0) return fail(EILSEQ);
        }
        // Built aside first, so that a character that does not fit leaves no partial bytes in the
        // output. For example, 0x82A0 is U+3042, which becomes E3 81 82.
        char bytes[4];
        std::size_t n = 0;
        if (cp < 0x80) {
            bytes[n++] = static_cast<char>(cp);
        } else if (cp < 0x800) {
            bytes[n++] = static_cast<char>(0xC0 | (cp >> 6));
            bytes[n++] = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            bytes[n++] = static_cast<char>(0xE0 | (cp >> 12));
            bytes[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            bytes[n++] = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            bytes[n++] = static_cast<char>(0xF0 | (cp >> 18));
            bytes[n++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            bytes[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            bytes[n++] = static_cast<char>(0x80 | (cp & 0x3F));
        }
        if (*out_left < n) return fail(E2BIG);
        std::memcpy(*out, bytes, n);
        *out += n;
        *out_left -= n;
        *in += used;
        *in_left -= used;
    }
    return 0;
}

// The second byte's range after a lead byte, as well-formed UTF-8 has it: no overlong form,
// no surrogate, nothing past U+10FFFF (as the C library's decoder refuses them).
bool second_byte_fits(std::uint8_t lead, std::uint8_t b) {
    switch (lead) {
        case 0xE0:
            return b >= 0xA0 && b <= 0xBF;
        case 0xED:
            return b >= 0x80 && b <= 0x9F;
        case 0xF0:
            return b >= 0x90 && b <= 0xBF;
        case 0xF4:
            return b >= 0x80 && b <= 0x8F;
        default:
            return (b & 0xC0) == 0x80;
    }
}

std::size_t to_cp932(char** in, std::size_t* in_left, char** out, std::size_t* out_left) {
    while (*in_left > 0) {
        const auto* s = reinterpret_cast<const std::uint8_t*>(*in);
        std::size_t n = s[0] < 0x80   ? 1
                        : s[0] < 0xC2 ? 0
                        : s[0] < 0xE0 ? 2
                        : s[0] < 0xF0 ? 3
                        : s[0] < 0xF5 ? 4
                                      : 0;
        if (n == 0) return fail(EILSEQ);
        // Cut short, a sequence is incomplete while its bytes so far are continuation bytes,
        // whatever their range (as the C library judges it).
        if (*in_left < n) {
            for (std::size_t i = 1; i < *in_left; ++i) {
                if ((s[i] & 0xC0) != 0x80) return fail(EILSEQ);
            }
            return fail(EINVAL);
        }
        if (n > 1 && !second_byte_fits(s[0], s[1])) return fail(EILSEQ);
        std::uint32_t cp = n == 1 ? s[0] : s[0] & (0x7F >> n);
        for (std::size_t i = 1; i < n; ++i) {
            if ((s[i] & 0xC0) != 0x80) return fail(EILSEQ);
            cp = cp << 6 | (s[i] & 0x3F);
        }
        const int code = encode(cp);
        if (code < 0) return fail(EILSEQ);
        const std::size_t size = code > 0xFF ? 2 : 1;
        if (*out_left < size) return fail(E2BIG);
        if (size == 2) *(*out)++ = static_cast<char>(code >> 8);
        *(*out)++ = static_cast<char>(code & 0xFF);
        *out_left -= size;
        *in += n;
        *in_left -= n;
    }
    return 0;
}

}  // namespace

extern "C" {

// The target comes first, as in the standard call. A pair of the same encoding is refused too.
iconv_t iconv_open(const char* to, const char* from) {
    Direction d;
    if (names_utf8(to) && names_cp932(from)) {
        d = Direction::to_utf8;
    } else if (names_cp932(to) && names_utf8(from)) {
        d = Direction::to_cp932;
    } else {
        errno = EINVAL;
        return reinterpret_cast<iconv_t>(-1);
    }
    // The nothrow form turns a failed allocation into ENOMEM, since callers of this C interface
    // expect an error value and no exception.
    auto* descriptor = new (std::nothrow) Descriptor{d};
    if (descriptor == nullptr) {
        errno = ENOMEM;
        return reinterpret_cast<iconv_t>(-1);
    }
    return reinterpret_cast<iconv_t>(descriptor);
}

std::size_t iconv(iconv_t cd, char** in, std::size_t* in_left, char** out, std::size_t* out_left) {
    if (cd == reinterpret_cast<iconv_t>(-1) || cd == nullptr) return fail(EBADF);
    // Neither direction has shift states: a reset or a flush has nothing to do.
    if (in == nullptr || *in == nullptr || in_left == nullptr) return 0;
    const auto* descriptor = reinterpret_cast<const Descriptor*>(cd);
    return descriptor->direction == Direction::to_utf8 ? to_utf8(in, in_left, out, out_left)
                                                       : to_cp932(in, in_left, out, out_left);
}

// Frees what iconv_open allocated, so the descriptor must not be used afterwards.
int iconv_close(iconv_t cd) {
    delete reinterpret_cast<Descriptor*>(cd);
    return 0;
}

}  // extern "C"
