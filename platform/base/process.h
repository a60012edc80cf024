// Process services: the executable's path and dynamically loaded libraries.
#pragma once

#include <string>

namespace platform {

// Full path of the running executable, as the runtime sees it (CP932 bytes; a path that
// does not convert keeps its bytes).
std::string module_file_name();

// A dynamically loaded library. A failed load gives an object that is not loaded.
class Library {
public:
    // A path with a "/" names the file itself, which is loaded only when it is a regular file
    // (a link to one counts): the loader would wait on a pipe for a writer, and a folder or a
    // device is no library. A name without a "/" is looked up along the loader's search path.
    explicit Library(const std::string& path);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool loaded() const { return m_handle != nullptr; }
    void* symbol(const char* name) const;
    void* handle() const { return m_handle; }

private:
    void* m_handle = nullptr;
};

}  // namespace platform
