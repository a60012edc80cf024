// The program name taken from the executable's path.
#include "host/program_name.h"

#include "platform/base/sjis.h"

namespace rt::host {

std::string program_name_from_path(std::string_view path) {
    // The path buffer holds 262 bytes.
    if (path.size() > 261) path = path.substr(0, 261);
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(path[i]);
        if (platform::sjis::is_lead_byte(b) && i + 1 < path.size()) {
            ++i;
            continue;
        }
        // Our paths use "/"; the old separators still split.
        if (b == '\\' || b == ':' || b == '/') start = i + 1;
    }
    std::string name(path.substr(start));
    for (std::size_t i = name.size(); i-- > 1;) {
        if (name[i] == '.') {
            name.resize(i);
            break;
        }
    }
    if (name.size() > 259) name.resize(259);
    return name;
}

}  // namespace rt::host
