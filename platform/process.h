#pragma once

#include <string>

namespace platform {

// Full path of the running executable, as the runtime sees it (CP932 bytes; a path that
// does not convert keeps its bytes).
std::string module_file_name();

// A dynamically loaded library. A failed load gives an object that is not loaded.
class Library {
public:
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
