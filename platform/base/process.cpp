// The executable's path as CP932 bytes, and dynamically loaded libraries.
#include "platform/base/process.h"

#include <dlfcn.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

namespace {

// UTF-8 to CP932, or nothing when some character has no CP932 form.
std::optional<std::string> utf8_to_cp932_exactly(std::string_view utf8) {
    iconv_t cd = ::iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out(utf8.size() + 4, '\0');  // CP932 never takes more bytes than UTF-8
    char* in_ptr = const_cast<char*>(utf8.data());
    std::size_t in_left = utf8.size();
    char* out_ptr = out.data();
    std::size_t out_left = out.size();
    std::size_t result = ::iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    if (result != static_cast<std::size_t>(-1)) result = ::iconv(cd, nullptr, nullptr, &out_ptr, &out_left);
    ::iconv_close(cd);
    // A count above 0 means irreversible conversions: some character was substituted.
    if (result != 0 || in_left != 0) return std::nullopt;
    out.resize(out.size() - out_left);
    return out;
}

std::string read_link(const char* path) {
    std::vector<char> buffer(256);
    for (;;) {
        ssize_t n = ::readlink(path, buffer.data(), buffer.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        if (buffer.size() >= 1 << 20) return {};
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

std::string module_file_name() {
    std::string path = read_link("/proc/self/exe");
    std::optional<std::string> cp932 = utf8_to_cp932_exactly(path);
    return cp932 ? std::move(*cp932) : path;
}

Library::Library(const std::string& path) {
    // An empty name would open the program itself, and a NUL would cut the name short.
    if (path.empty() || path.find('\0') != std::string::npos) return;
    // The loader opens the file without a way to ask for a non-blocking open, so the type is
    // checked first. The file could still be replaced between the check and the load; only
    // someone who can write the component's folder can do that, and they could as well put a
    // library of their own there.
    struct stat info {};
    if (path.find('/') != std::string::npos && (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)))
        return;
    m_handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) ::dlerror();  // clears the message; a failed load says nothing
}

Library::~Library() {
    if (m_handle) ::dlclose(m_handle);
}

void* Library::symbol(const char* name) const {
    if (!m_handle || !name) return nullptr;
    void* address = ::dlsym(m_handle, name);
    ::dlerror();
    return address;
}

}  // namespace platform
