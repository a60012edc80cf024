// Shift-JIS (CP932): JIS codes of pairs and conversion to and from UTF-8 through iconv.
#include "platform/base/sjis.h"

#include <iconv.h>

#include <cerrno>

namespace platform::sjis {

std::optional<std::uint16_t> to_jis(std::uint8_t lead, std::uint8_t trail) {
    if (!is_lead_byte(lead) || trail < 0x40 || trail == 0x7F || trail > 0xFC) return std::nullopt;
    // Each lead byte covers two rows: trails 0x40..0x9E the odd row, 0x9F..0xFC the even one.
    int l = lead >= 0xE0 ? lead - 0x40 : lead;
    int row = (l - 0x81) * 2 + 1;
    int t = trail > 0x7F ? trail - 1 : trail;  // close the gap at 0x7F
    int cell = 0;
    if (t >= 0x9E) {
        row += 1;
        cell = t - 0x9E + 1;
    } else {
        cell = t - 0x40 + 1;
    }
    return static_cast<std::uint16_t>(((row + 0x20) << 8) | (cell + 0x20));
}

namespace {

// One conversion descriptor per direction and thread; iconv_t carries shift state and is not
// safe to share between threads.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts `in`; `skip` tells how many input bytes an unconvertible sequence at the
    // front of its argument takes, and `replacement` is written in its place.
    template <typename Skip>
    std::string convert(std::string_view in, std::string_view replacement, Skip skip) {
        std::string out;
        if (!valid()) return out;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        out.reserve(in.size() * 3 / 2 + 8);
        char* src = const_cast<char*>(in.data());
        std::size_t src_left = in.size();
        char buffer[512];
        while (src_left > 0) {
            char* dst = buffer;
            std::size_t dst_left = sizeof buffer;
            std::size_t rc = iconv(m_cd, &src, &src_left, &dst, &dst_left);
            int error = errno;
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (rc != static_cast<std::size_t>(-1)) continue;
            if (error == E2BIG) continue;
            // EILSEQ (a sequence that does not convert) or EINVAL (incomplete at the end).
            std::size_t n = error == EINVAL ? src_left : skip(std::string_view(src, src_left));
            out.append(replacement);
            src += n;
            src_left -= n;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t m_cd;
};

// Length of the UTF-8 sequence at the front of `s`: its lead byte and the continuation bytes
// that follow it, at least 1.
std::size_t utf8_sequence_length(std::string_view s) {
    auto b = static_cast<unsigned char>(s[0]);
    std::size_t n = b < 0xC0 || b >= 0xF8 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    for (std::size_t i = 1; i < n; ++i) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return i;
    }
    return n;
}

}  // namespace

std::string to_utf8(std::string_view cp932) {
    thread_local Converter converter("UTF-8", "CP932");
    // A byte that does not start a convertible character is replaced alone, so a bad trail
    // byte that is a character of its own survives.
    return converter.convert(cp932, "\xEF\xBF\xBD", [](std::string_view) { return std::size_t{1}; });
}

std::string from_utf8(std::string_view utf8) {
    thread_local Converter converter("CP932", "UTF-8");
    return converter.convert(utf8, "?", utf8_sequence_length);
}

std::optional<char32_t> to_code_point(std::uint16_t code) {
    char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    std::string_view in = code < 0x100 ? std::string_view(bytes + 1, 1) : std::string_view(bytes, 2);
    std::string u = to_utf8(in);
    auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(u[i])); };
    char32_t cp = 0;
    if (u.size() == 1 && b(0) < 0x80) {
        cp = b(0);
    } else if (u.size() == 2 && (b(0) & 0xE0) == 0xC0) {
        cp = ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    } else if (u.size() == 3 && (b(0) & 0xF0) == 0xE0) {
        cp = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    } else if (u.size() == 4 && (b(0) & 0xF8) == 0xF0) {
        cp = ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    } else {
        return std::nullopt;
    }
    if (cp == 0xFFFD) return std::nullopt;
    return cp;
}

}  // namespace platform::sjis
