// The loader for the page: the page cannot load a library, so the libraries the desktop loads
// (the message library) are linked into the program and the loader's calls find them by file
// name. The platform's own checks run first unchanged: the file must exist as a regular file
// in the folder the runtime looked up, so the same lookup decides on the desktop and here.
// The C library's own dlerror stays; these calls leave it nothing to say.
#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <string_view>

extern "C" int get_error_message(void* library, std::uint32_t number, char* buffer,
                                 std::uint32_t size) __asm__("$PbGetErrMsg");

namespace {

struct Export {
    const char* name;
    void* address;
};

struct LinkedLibrary {
    const char* file_name;
    const Export* exports;
    std::size_t export_count;
};

const Export message_library_exports[] = {
    {"$PbGetErrMsg", reinterpret_cast<void*>(&get_error_message)},
};

const LinkedLibrary linked_libraries[] = {
    {"Z1O0ER50.DLL", message_library_exports,
     sizeof message_library_exports / sizeof message_library_exports[0]},
};

std::string_view file_name_of(const char* path) {
    const std::string_view p(path);
    const std::size_t slash = p.rfind('/');
    return slash == std::string_view::npos ? p : p.substr(slash + 1);
}

}  // namespace

extern "C" {

void* dlopen(const char* path, int) {
    if (path == nullptr) return nullptr;  // the program itself exports nothing here
    const std::string_view name = file_name_of(path);
    for (const LinkedLibrary& library : linked_libraries) {
        if (name == library.file_name) return const_cast<LinkedLibrary*>(&library);
    }
    return nullptr;
}

void* dlsym(void* handle, const char* symbol) {
    const auto* library = static_cast<const LinkedLibrary*>(handle);
    if (library == nullptr || symbol == nullptr) return nullptr;
    for (std::size_t i = 0; i < library->export_count; ++i) {
        if (std::strcmp(library->exports[i].name, symbol) == 0) return library->exports[i].address;
    }
    return nullptr;
}

int dlclose(void*) {
    return 0;
}

}  // extern "C"
