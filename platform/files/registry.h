// The current user's registry of keys and values, kept in one text file.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace platform {

// The current user's registry: keys with REG_SZ and REG_DWORD values, kept in one text file
// (`Z1O0_REGISTRY`, else ${XDG_CONFIG_HOME:-$HOME/.config}/z1o0/registry). Every change
// rewrites the file atomically (temporary file, fsync, rename), so a crash leaves the old file
// or the new one, never a broken one. A damaged line is skipped and every good line kept; a
// file that cannot be read at all (a foreign or binary file, one over the size cap, one
// without read access) reads as empty, and the next write first moves it aside to
// "FILE.damaged-YYYYMMDD-HHMMSS" with one line on standard error. Only a regular file is
// written: a symbolic link's target is replaced in the target's folder, and a device, FIFO or
// folder in the file's place makes writes fail with one line on standard error. Key paths use
// "\" between their parts and compare without regard to ASCII case; names and values may
// hold any bytes.
using RegistryValue = std::variant<std::string, std::uint32_t>;  // REG_SZ bytes, REG_DWORD

class Registry {
public:
    // The registry in the default file.
    Registry();
    explicit Registry(std::string file);

    const std::string& file() const { return m_file; }

    // Creates the key (and its parents) if missing. False when the file cannot be written.
    bool create_key(std::string_view key);
    bool key_exists(std::string_view key) const;
    std::optional<RegistryValue> query(std::string_view key, std::string_view name) const;
    // Sets one value; the key must exist. False when it does not or the file cannot be written.
    bool set(std::string_view key, std::string_view name, const RegistryValue& value);
    bool set_values(std::string_view key,
                    std::initializer_list<std::pair<std::string_view, RegistryValue>> values);

    static std::string default_file();

    // For tests of a crash in the middle of a write: called after the temporary file is
    // complete and synced, just before it replaces the registry file. None by default.
    using WriteHook = void (*)(const std::string& temporary_file);
    static void set_write_hook(WriteHook hook);

private:
    std::string m_file;
};

}  // namespace platform
