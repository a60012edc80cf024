// The registry's contents in memory and the format of its file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files/registry.h"

namespace platform {

// The registry's contents in memory and its text form.
//
// The file is line-oriented text; every line the writer makes ends with "\n":
//
//     Z1O0 registry 1
//
//     [Software\KELDAMO\ZORIX97\RUNTIME\ERROR]
//     sz MODL=Ptpn98
//     dword LINE=120
//
// The first line is the magic. A line "[PATH]" starts a key; "sz NAME=BYTES" and
// "dword NAME=DECIMAL" are values of the key above them. Blank lines and lines starting with
// "#" are skipped. Key paths, names and string values are written with every byte outside
// 0x20..0x7E, and every "%", "=", "[" and "]", as "%XX" (two hex digits), so any byte survives.
// A file edited by hand may break some lines: a raw byte that needs escaping (a NUL, say), a
// bad escape, an unknown type, a value before the first key. Such a line is skipped and every
// other line kept; the values under a damaged key line are skipped with it, since their key
// is unknown. A CR before the line feed is dropped, and a last line without its line feed is
// read like any other. Only a text without the magic, or over the size cap, cannot be read.
// Parents of a key are written as keys of their own.

// Key parts are separated by "\", except a "\" that is the trail byte of a Shift-JIS pair.
// Empty parts are dropped, so "" is the root key.
std::vector<std::string> split_key_path(std::string_view path);
// ASCII letters compare without regard to case; trail bytes of Shift-JIS pairs compare exactly.
bool registry_names_equal(std::string_view a, std::string_view b);

std::string registry_escape(std::string_view bytes);
// Nothing for a "%" that is not followed by two hex digits, or a raw byte that needs escaping.
std::optional<std::string> registry_unescape(std::string_view text);

struct RegistryKey {
    std::string path;  // normalized: parts joined by single "\"
    std::vector<std::pair<std::string, RegistryValue>> values;

    bool operator==(const RegistryKey&) const = default;
};

class RegistryData {
public:
    const std::vector<RegistryKey>& keys() const { return m_keys; }

    const RegistryKey* find_key(std::string_view path) const;
    // Creates the key and its parents; true when something was added.
    bool create_key(std::string_view path);
    // False when the key does not exist.
    bool set(std::string_view path, std::string_view name, const RegistryValue& value);

    bool operator==(const RegistryData&) const = default;

private:
    // The key whose normalized path is `joined`.
    RegistryKey* find_joined(std::string_view joined);
    RegistryKey& add_key(std::string path);

    std::vector<RegistryKey> m_keys;  // in the order they were created
};

inline constexpr std::string_view registry_magic = "Z1O0 registry 1";
// The largest file that is read; a larger one cannot be read, and no larger one is written.
inline constexpr std::size_t registry_max_file_size = 4 * 1024 * 1024;

// Nothing when the text cannot be read as a registry at all: it does not start with the magic
// line or is over the cap. An empty text is an empty registry. `damaged_lines`, when given,
// counts the lines that were skipped as damaged.
std::optional<RegistryData> parse_registry(std::string_view text, std::size_t* damaged_lines = nullptr);
std::string format_registry(const RegistryData& data);

}  // namespace platform
