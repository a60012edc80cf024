// Finding the outside components and asking the message library for an error's text.
#include "host/message_library.h"

#include <filesystem>
#include <system_error>
#include <variant>

#include "host/help.h"
#include "platform/base/process.h"
#include "platform/files/registry.h"

namespace rt::host {

namespace {

namespace fs = std::filesystem;

// Without the registry value: the install's component folder, then the build tree's, each
// relative to the executable's folder (the build system gives both paths).
constexpr const char* fallback_folders[] = {Z1O0_INSTALLED_COMPONENT_DIR, Z1O0_BUILD_COMPONENT_DIR};

bool regular_file(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The executable's folder as the file system names it: the module file name that the program
// sees is CP932 text, which need not name the same file.
std::optional<fs::path> executable_folder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.is_absolute()) return std::nullopt;
    return exe.parent_path();
}

std::optional<std::string> folder_beside_executable() {
    const std::optional<fs::path> exe_folder = executable_folder();
    if (!exe_folder) return std::nullopt;
    for (const char* relative : fallback_folders) {
        const fs::path folder = (*exe_folder / relative).lexically_normal();
        if (regular_file(folder / message_library_name) || regular_file(folder / help_file_name)) {
            std::string text = folder.string();
            if (text.empty() || text.back() != '/') text.push_back('/');
            return text;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> outside_components_directory() {
    const platform::Registry registry;
    const std::optional<platform::RegistryValue> value = registry.query(environment_key, directory_value);
    if (!value) return folder_beside_executable();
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
    std::string path = *directory + message_library_name;
    // A name without a folder would send the loader down its search path to some other file
    // of that name: an empty value names the current folder, as it does for the help file.
    if (path.find('/') == std::string::npos) path.insert(0, "./");

    int result = 0;
    {
        const platform::Library library(path);
        if (!library.loaded()) return false;
        if (auto* get = reinterpret_cast<GetErrorMessage>(library.symbol(message_export_name)))
            result = get(library.handle(), number, buffer, size);
    }  // freed here in either case
    buffer[size - 1] = '\0';
    return result != 0;
}

}  // namespace rt::host
