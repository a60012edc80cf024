// The registry's text form: escaping, parsing line by line, writing.
#include "platform/files/registry_format.h"

#include <charconv>
#include <cstdint>

#include "platform/base/sjis.h"

namespace platform {

namespace {

// Converts between the registry's text and a RegistryData. The parser takes the text line by line:
// a key line creates its key and becomes the current path, and the value lines after it are
// unescaped and stored under that path. The formatter walks the keys in creation order and escapes
// paths, names and strings, so the parser can split a line at its raw delimiters. Key lookups scan
// the list and compare whole paths, so a path must be normalized by join_key_path before it is
// compared.
constexpr char hex_digits[] = "0123456789ABCDEF";

// Escaping and unescaping share this test and must agree: a byte written raw but not plain here
// would make its line read as damaged. A space is plain, so names may hold raw spaces.
bool is_plain(unsigned char b) {
    return b >= 0x20 && b <= 0x7E && b != '%' && b != '=' && b != '[' && b != ']';
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

unsigned char fold(unsigned char b) {
    return b >= 'a' && b <= 'z' ? static_cast<unsigned char>(b - 0x20) : b;
}

// Normalizes a path by splitting and rejoining it: "\A\\B\" becomes "A\B", and a path of
// separators alone becomes "", the root.
std::string join_key_path(std::string_view path) {
    std::string joined;
    for (const std::string& part : split_key_path(path)) {
        if (!joined.empty()) joined += '\\';
        joined += part;
    }
    return joined;
}

// The parts of a line "TYPE NAME=VALUE", or nothing when it has no such shape.
struct ValueLine {
    // Views into the parsed line, still escaped; they must not outlive its text.
    std::string_view type, name, value;
};

std::optional<ValueLine> split_value_line(std::string_view line) {
    std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    // The first space ends the type and the first "=" after it ends the name, which works because
    // names are written with "=" escaped. "sz A B=C" gives "sz", "A B" and "C"; an empty name or
    // value passes.
    std::size_t equals = line.find('=', space + 1);
    if (equals == std::string_view::npos) return std::nullopt;
    return ValueLine{line.substr(0, space), line.substr(space + 1, equals - space - 1),
                     line.substr(equals + 1)};
}

std::optional<std::uint32_t> parse_dword(std::string_view text) {
    std::uint32_t value = 0;
    // Ten characters are enough for 4294967295. A larger number such as 4294967296 fails in
    // from_chars as out of range, and a sign, a space or trailing text is refused too.
    if (text.empty() || text.size() > 10) return std::nullopt;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::vector<std::string> split_key_path(std::string_view path) {
    std::vector<std::string> parts;
    std::string part;
    for (std::size_t i = 0; i < path.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(path[i]);
        // A pair is copied whole, so a trail byte 0x5C does not split the path. A lead byte at the
        // very end has no partner and is taken as a single byte.
        if (sjis::is_lead_byte(b) && i + 1 < path.size()) {
            part += path[i];
            part += path[++i];
        } else if (b == '\\') {
            if (!part.empty()) parts.push_back(std::move(part));
            // A moved-from string has unspecified contents, so it is cleared before the next part
            // is gathered.
            part.clear();
        } else {
            part += path[i];
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

bool registry_names_equal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (sjis::is_lead_byte(x) && i + 1 < a.size()) {
            // A pair compares as a whole, exactly.
            if (x != y || a[i + 1] != b[i + 1]) return false;
            // Steps over the trail byte, which may lie in the range of ASCII letters; folding it
            // would make two different characters equal.
            ++i;
        } else if (fold(x) != fold(y)) {
            return false;
        }
    }
    return true;
}

std::string registry_escape(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        unsigned char b = static_cast<unsigned char>(c);
        if (is_plain(b)) {
            text += c;
        } else {
            text += '%';
            text += hex_digits[b >> 4];
            text += hex_digits[b & 0xF];
        }
    }
    return text;
}

std::optional<std::string> registry_unescape(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        if (b != '%') {
            // The writer escapes everything else, so a raw byte outside the plain set is damage.
            if (!is_plain(b)) return std::nullopt;
            bytes += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%4" stops here, while "%5C" goes on to give 5 <<
        // 4 | 12, the byte 0x5C.
        if (i + 2 >= text.size()) return std::nullopt;
        int high = hex_value(text[i + 1]);
        int low = hex_value(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high << 4 | low);
        i += 2;
    }
    return bytes;
}

// The pointer leads into the key list, so adding a key may invalidate it. A root without an entry
// is answered with a shared empty key, and the data stays unchanged.
const RegistryKey* RegistryData::find_key(std::string_view path) const {
    static const RegistryKey empty_root;
    std::string joined = join_key_path(path);
    for (const RegistryKey& key : m_keys) {
        if (registry_names_equal(key.path, joined)) return &key;
    }
    // The root always exists, even before it holds a value.
    return joined.empty() ? &empty_root : nullptr;
}

RegistryKey* RegistryData::find_joined(std::string_view joined) {
    for (RegistryKey& key : m_keys) {
        if (registry_names_equal(key.path, joined)) return &key;
    }
    return nullptr;
}

// The reference holds until the next key is added, since the vector may then move its elements.
RegistryKey& RegistryData::add_key(std::string path) {
    m_keys.push_back(RegistryKey{std::move(path), {}});
    return m_keys.back();
}

bool RegistryData::create_key(std::string_view path) {
    bool added = false;
    std::string prefix;
    // Each prefix is looked up in turn, so parents come before their children. With "A" present,
    // "A\B\C" adds "A\B" and "A\B\C". The root has no parts, so nothing is added for it; false
    // means nothing was new, not a failure.
    for (const std::string& part : split_key_path(path)) {
        if (!prefix.empty()) prefix += '\\';
        prefix += part;
        if (!find_joined(prefix)) {
            add_key(prefix);
            added = true;
        }
    }
    return added;
}

bool RegistryData::set(std::string_view path, std::string_view name, const RegistryValue& value) {
    std::string joined = join_key_path(path);
    RegistryKey* key = find_joined(joined);
    if (!key) {
        // create_key never adds the root, so its entry is made here when it gets its first value.
        if (!joined.empty()) return false;
        key = &add_key({});
    }
    for (auto& [existing_name, existing_value] : key->values) {
        if (registry_names_equal(existing_name, name)) {
            // The value is replaced in place, even by one of the other type; the name keeps its
            // first spelling and position.
            existing_value = value;
            return true;
        }
    }
    key->values.emplace_back(std::string(name), value);
    return true;
}

namespace {

// One value line "TYPE NAME=VALUE" of the key `current`; false when it does not parse.
bool parse_value_line(std::string_view line, const std::string& current, RegistryData& data) {
    std::optional<ValueLine> parts = split_value_line(line);
    if (!parts) return false;
    std::optional<std::string> name = registry_unescape(parts->name);
    if (!name) return false;
    RegistryValue value;
    if (parts->type == "sz") {
        std::optional<std::string> bytes = registry_unescape(parts->value);
        if (!bytes) return false;
        value = std::move(*bytes);
    } else if (parts->type == "dword") {
        std::optional<std::uint32_t> number = parse_dword(parts->value);
        if (!number) return false;
        value = *number;
    } else {
        return false;
    }
    // Reached once name and value have both decoded, so a damaged line changes nothing. The key
    // exists by now, or is the root, and a repeated name takes the last line's value.
    data.set(current, *name, value);
    return true;
}

}  // namespace

std::optional<RegistryData> parse_registry(std::string_view text, std::size_t* damaged_lines) {
    // Reset before the early returns, so the caller never reads a stale count.
    if (damaged_lines) *damaged_lines = 0;
    if (text.size() > registry_max_file_size) return std::nullopt;
    // An empty file holds nothing that could be lost.
    if (text.empty()) return RegistryData{};

    RegistryData data;
    // Empty optional and empty string differ: no value means there is no key to store under, while
    // "" is the root, as after "[]".
    std::optional<std::string> current;  // the path of the key the value lines belong to
    bool first = true;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // A file saved with CR LF line ends reads like one with LF; the writer never leaves a
        // raw CR, so none is lost.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (first) {
            if (line != registry_magic) return std::nullopt;
            first = false;
            continue;
        }
        if (line.empty() || line.front() == '#') continue;
        bool good = false;
        if (line.front() == '[') {
            std::optional<std::string> path;
            if (line.size() >= 2 && line.back() == ']')
                path = registry_unescape(line.substr(1, line.size() - 2));
            if (path) {
                // The result is ignored because a repeated key line is valid: its values join the
                // existing key.
                data.create_key(*path);
                current = join_key_path(*path);
                good = true;
            } else {
                // The values under a damaged key line belong to no known key.
                current.reset();
            }
        } else if (current) {
            good = parse_value_line(line, *current, data);
        }
        if (!good && damaged_lines) ++*damaged_lines;
    }
    return data;
}

// The size cap is not checked here, so the text can come out longer than parse_registry accepts.
std::string format_registry(const RegistryData& data) {
    std::string text;
    text += registry_magic;
    text += '\n';
    for (const RegistryKey& key : data.keys()) {
        text += "\n[";
        text += registry_escape(key.path);
        text += "]\n";
        for (const auto& [name, value] : key.values) {
            if (const auto* bytes = std::get_if<std::string>(&value)) {
                text += "sz ";
                text += registry_escape(name);
                text += '=';
                text += registry_escape(*bytes);
            } else {
                // With two alternatives in RegistryValue, whatever is not a string is a number; a
                // third one would make std::get throw here.
                text += "dword ";
                text += registry_escape(name);
                text += '=';
                text += std::to_string(std::get<std::uint32_t>(value));
            }
            text += '\n';
        }
    }
    return text;
}

}  // namespace platform
