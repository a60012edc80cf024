#include "platform/registry.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/registry_format.h"

namespace platform {

namespace {

std::atomic<Registry::WriteHook> g_write_hook{nullptr};

// A file descriptor closed when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now, reporting whether the close succeeded.
    bool close() {
        int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

std::string folder_of(const std::string& file) {
    std::size_t slash = file.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return file.substr(0, slash);
}

std::string name_of(const std::string& file) {
    std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

// Creates the folder and its missing parents, each with mode 0700.
bool make_folders(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    std::size_t slash = folder.rfind('/');
    if (slash != std::string::npos && slash > 0 && !make_folders(folder.substr(0, slash))) return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// The file's bytes; nothing when it is missing, not a regular file or larger than the cap.
std::optional<std::string> read_capped(const std::string& file) {
    // Non-blocking, so that a FIFO put in the file's place cannot hang the open.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) return std::nullopt;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    if (static_cast<std::uint64_t>(info.st_size) > registry_max_file_size) return std::nullopt;

    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        // The file may have grown since the stat.
        if (bytes.size() > registry_max_file_size) return std::nullopt;
    }
    return bytes;
}

// The registry in the file; empty when the file is missing or damaged.
RegistryData load(const std::string& file) {
    std::optional<std::string> text = read_capped(file);
    if (!text) return {};
    std::optional<RegistryData> data = parse_registry(*text);
    return data ? std::move(*data) : RegistryData{};
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string temporary_prefix(const std::string& file) {
    std::string prefix = ".";
    prefix += name_of(file);
    prefix += ".tmp";
    return prefix;
}

// Removes temporary files that a crashed writer left behind. Only called with the lock held,
// when no other writer can be between its mkstemp and its rename.
void remove_stray_temporaries(const std::string& file) {
    const std::string folder = folder_of(file);
    const std::string prefix = temporary_prefix(file);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// Replaces the file's contents: a temporary file in the same folder, synced, renamed over the
// file, then the folder synced so that the rename itself is durable.
bool replace_file(const std::string& file, std::string_view text) {
    const std::string folder = folder_of(file);
    std::string temporary = folder + "/" + temporary_prefix(file) + "XXXXXX";
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.valid()) return false;
    bool written = ::fchmod(fd.get(), 0600) == 0 && write_all(fd.get(), text) && ::fsync(fd.get()) == 0;
    if (!fd.close() || !written) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (Registry::WriteHook hook = g_write_hook.load()) hook(temporary);
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    FileDescriptor folder_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder_fd.valid()) ::fsync(folder_fd.get());
    return true;
}

enum class Change { none, made, refused };

// One read-modify-write under the advisory lock on "FILE.lock", so that writers in other
// processes do not lose each other's values. Readers take no lock: they see the old file or
// the new one.
template <typename Apply>
bool modify(const std::string& file, Apply apply) {
    if (file.empty() || file.back() == '/') return false;
    if (!make_folders(folder_of(file))) return false;
    FileDescriptor lock(::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock.valid()) return false;
    while (::flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR) return false;
    }

    RegistryData data = load(file);
    switch (apply(data)) {
        case Change::refused:
            return false;
        case Change::none:
            return true;
        case Change::made:
            break;
    }
    std::string text = format_registry(data);
    // A file over the cap would read back as damaged, losing everything.
    if (text.size() > registry_max_file_size) return false;
    remove_stray_temporaries(file);
    return replace_file(file, text);
}

std::string home_folder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}

}  // namespace

Registry::Registry() : m_file(default_file()) {}

Registry::Registry(std::string file) : m_file(std::move(file)) {}

std::string Registry::default_file() {
    if (const char* file = std::getenv("Z1O0_REGISTRY"); file && *file) return file;
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        config = xdg;
    } else {
        config = home_folder() + "/.config";
    }
    return config + "/z1o0/registry";
}

void Registry::set_write_hook(WriteHook hook) {
    g_write_hook.store(hook);
}

bool Registry::create_key(std::string_view key) {
    return modify(m_file,
                  [&](RegistryData& data) { return data.create_key(key) ? Change::made : Change::none; });
}

bool Registry::key_exists(std::string_view key) const {
    return load(m_file).find_key(key) != nullptr;
}

std::optional<RegistryValue> Registry::query(std::string_view key, std::string_view name) const {
    RegistryData data = load(m_file);
    const RegistryKey* found = data.find_key(key);
    if (!found) return std::nullopt;
    for (const auto& [value_name, value] : found->values) {
        if (registry_names_equal(value_name, name)) return value;
    }
    return std::nullopt;
}

bool Registry::set(std::string_view key, std::string_view name, const RegistryValue& value) {
    return set_values(key, {{name, value}});
}

bool Registry::set_values(std::string_view key,
                          std::initializer_list<std::pair<std::string_view, RegistryValue>> values) {
    return modify(m_file, [&](RegistryData& data) {
        if (!data.find_key(key)) return Change::refused;
        for (const auto& [name, value] : values) data.set(key, name, value);
        return Change::made;
    });
}

}  // namespace platform
