// The display settings as registry values.
#include "platform/qt/display_settings.h"

#include <cstdint>
#include <variant>

#include "platform/files/registry.h"
#include "platform/qt/scale.h"

namespace platform {

namespace {

// Reads and writes the player's display settings as DWORD values under one registry key. Loading
// starts from the defaults and replaces only those whose value is present and valid, while each
// save opens the registry anew and writes a single value.
constexpr const char* display_key = "Software\\KELDAMO\\ZORIX97\\RUNTIME\\DISPLAY";

std::optional<std::uint32_t> dword(const Registry& r, const char* name) {
    const std::optional<RegistryValue> v = r.query(display_key, name);
    if (!v || !std::holds_alternative<std::uint32_t>(*v)) return std::nullopt;
    return std::get<std::uint32_t>(*v);
}

bool save(const char* name, std::uint32_t value) {
    Registry r;
    return r.create_key(display_key) && r.set(display_key, name, value);
}

}  // namespace

DisplaySettings load_display_settings() {
    const Registry r;
    DisplaySettings s;
    // The range is tested while the value is still unsigned, so 0xFFFFFFFF is rejected rather than
    // cast to -1; the scale then stays unset.
    if (const auto scale = dword(r, "SCALE"); scale && *scale >= 1 && *scale <= max_display_scale)
        s.scale = static_cast<int>(*scale);
    if (const auto on = dword(r, "AUTOPAUSE")) s.auto_pause = *on != 0;
    return s;
}

bool save_display_scale(int scale) {
    if (scale < 1 || scale > max_display_scale) return false;
    return save("SCALE", static_cast<std::uint32_t>(scale));
}

bool save_auto_pause(bool on) {
    return save("AUTOPAUSE", on ? 1u : 0u);
}

}  // namespace platform
