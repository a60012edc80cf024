// Shift-JIS (CP932) text: the lead-byte test, JIS codes, UTF-8 conversion.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::sjis {

// A Shift-JIS lead byte: 0x81..0x9F or 0xE0..0xFC.
constexpr bool is_lead_byte(std::uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The JIS X 0208 code (row + 0x20) << 8 | (cell + 0x20) of a Shift-JIS pair, computed
// arithmetically; nothing for a pair that is not well formed.
std::optional<std::uint16_t> to_jis(std::uint8_t lead, std::uint8_t trail);

// CP932 bytes to UTF-8 and back through iconv. Bytes that do not convert become U+FFFD
// (to UTF-8) or "?" (to CP932); the conversion never fails as a whole.
std::string to_utf8(std::string_view cp932);
std::string from_utf8(std::string_view utf8);

// The Unicode code point of one CP932 character: a single byte (code < 0x100) or a pair
// (lead << 8 | trail); nothing when it does not convert to exactly one code point.
std::optional<char32_t> to_code_point(std::uint16_t code);

// A string literal written in UTF-8 in the source, as CP932 bytes.
inline std::string operator""_sjis(const char* s, std::size_t n) {
    return from_utf8({s, n});
}

}  // namespace platform::sjis
