// libFuzzer target for the registry file parser. Any input either cannot be read at all or
// reads as a registry (its damaged lines skipped) whose text form reads back as the same
// registry, with no damaged line, and formats to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/files/registry_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<platform::RegistryData> parsed = platform::parse_registry(text);
    if (!parsed) return 0;
    const std::string formatted = platform::format_registry(*parsed);
    std::size_t damaged = 0;
    std::optional<platform::RegistryData> reparsed = platform::parse_registry(formatted, &damaged);
    if (!reparsed || !(*reparsed == *parsed) || damaged != 0) std::abort();
    if (platform::format_registry(*reparsed) != formatted) std::abort();
    return 0;
}
