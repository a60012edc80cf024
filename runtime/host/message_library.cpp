#include "host/message_library.h"

#include <variant>

#include "platform/process.h"
#include "platform/registry.h"

namespace rt::host {

std::optional<std::string> outside_components_directory() {
    const platform::Registry registry;
    const std::optional<platform::RegistryValue> value = registry.query(environment_key, directory_value);
    if (!value) return std::nullopt;
    const std::string* text = std::get_if<std::string>(&*value);
    // The value and its NUL must fit the buffer, as a query into it would refuse more.
    if (text == nullptr || text->size() + 1 > directory_buffer_size) return std::nullopt;
    return *text;
}

bool error_message(std::uint16_t number, char* buffer, std::uint16_t size) {
    if (buffer == nullptr || size == 0) return false;
    buffer[0] = '\0';
    const std::optional<std::string> directory = outside_components_directory();
    if (!directory) return false;

    int result = 0;
    {
        const platform::Library library(*directory + message_library_name);
        if (!library.loaded()) return false;
        if (auto* get = reinterpret_cast<GetErrorMessage>(library.symbol(message_export_name)))
            result = get(library.handle(), number, buffer, size);
    }  // freed here in either case
    buffer[size - 1] = '\0';
    return result != 0;
}

}  // namespace rt::host
