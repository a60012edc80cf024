/*
 * Copies text into a form fit for messages, taking one UTF-8 sequence at a time from the front.
 * utf8_sequence decides how many bytes belong together and which character they make;
 * printable_text then copies them, doubles a backslash or has append_escaped spell out each byte.
 * Each round removes at least one byte, so the loop ends on malformed input too.
 */
#include "tools/printable_text.h"

#include <cstdint>

namespace runner {

namespace {

// The length of the valid UTF-8 sequence at the start of s, or 0. Only shortest forms of
// scalar values count (no surrogates, nothing past U+10FFFF).
std::size_t utf8_sequence(std::string_view s, char32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    char32_t low = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
        low = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        low = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        low = 0x10000;
    } else {
        return 0;
    }
    // Must precede the loop, which would otherwise read past the end of a cut sequence.
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) return 0;
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    // low refuses overlong forms: E0 80 AF decodes to 0x2F, below 0x800.
    if (code < low || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

bool is_control(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

void append_escaped(std::string& out, std::string_view bytes) {
    constexpr std::string_view hex = "0123456789ABCDEF";
    for (char c : bytes) {
        // char may be signed; without the cast a byte from 0x80 up could give a negative index
        // into hex.
        const auto b = static_cast<std::uint8_t>(c);
        out.append("\\x").push_back(hex[b >> 4]);
        out.push_back(hex[b & 0x0Fu]);
    }
}

}  // namespace

std::string printable_text(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        char32_t code = 0;
        const std::size_t length = utf8_sequence(bytes, code);
        if (length == 0) {
            // Only one byte is given up, so decoding resumes at the next: E2 82 followed by A
            // becomes \xE2\x82A.
            append_escaped(out, bytes.substr(0, 1));
            bytes.remove_prefix(1);
            continue;
        }
        if (code == '\\') {
            out.append("\\\\");
        } else if (is_control(code)) {
            // Escapes the encoded bytes, not the code point: U+0085 becomes \xC2\x85.
            append_escaped(out, bytes.substr(0, length));
        } else {
            out.append(bytes.substr(0, length));
        }
        bytes.remove_prefix(length);
    }
    return out;
}

}  // namespace runner
