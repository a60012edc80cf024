// Writing the last runtime error into the registry's error log key.
#include "host/error_log.h"

#include <cstdio>

#include "platform/files/registry.h"

namespace rt::host {

// Turns a runtime error into registry values: report_error first formats the local time here, then
// passes the text to write_error_log, whose false result it ignores.
std::string log_time_text(const platform::LocalTime& t) {
    // A four-digit year needs 19 characters plus the NUL; snprintf cuts anything longer to fit.
    char text[64];
    std::snprintf(text, sizeof text, "%d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

bool write_error_log(std::string_view module_name, std::uint16_t number, std::uint16_t line,
                     std::uint32_t site, std::string_view time_text) {
    platform::Registry registry;
    if (!registry.create_key(error_log_key)) return false;
    // The 16-bit line and number are widened to match the 32-bit site parts: site 0x1234 gives
    // FUNC 0x12 and INFO 0x34.
    return registry.set_values(error_log_key, {
                                                  {"MODL", std::string(module_name)},
                                                  {"LINE", std::uint32_t{line}},
                                                  {"CODE", std::uint32_t{number}},
                                                  {"FUNC", site >> 8},
                                                  {"INFO", site & 0xFF},
                                                  {"TIME", std::string(time_text)},
                                              });
}

}  // namespace rt::host
