// The registry file: reading it, atomic rewrites, setting a damaged file aside.
#include "platform/files/registry.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <set>

#include "platform/files/registry_format.h"
#include "platform/files/regular_file.h"

namespace platform {

namespace {

std::atomic<Registry::WriteHook> g_write_hook{nullptr};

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

struct Loaded {
    RegistryData data;
    bool unreadable = false;  // a file is there that cannot be read at all
};

// The registry in the file. Damaged lines are skipped; a file that cannot be read at all
// reads as empty.
Loaded load(const std::string& file) {
    FileBytes file_bytes = read_regular_file(file, registry_max_file_size);
    // A device, FIFO or folder is never read; a file too large or without access cannot be.
    if (file_bytes.state == FileRead::unreadable || file_bytes.state == FileRead::too_large)
        return {{}, true};
    if (file_bytes.state != FileRead::read) return {};
    std::optional<RegistryData> data = parse_registry(file_bytes.bytes);
    if (!data) return {{}, true};
    return {std::move(*data), false};
}

// One line on standard error per problem and path, so that a program that writes the
// registry often does not repeat it.
void warn_once(const std::string& file, const std::string& message) {
    static std::mutex mutex;
    static std::set<std::string> warned;
    std::lock_guard<std::mutex> guard(mutex);
    if (!warned.insert(message + '\n' + file).second) return;
    std::fprintf(stderr, "z1o0: registry file %s %s\n", file.c_str(), message.c_str());
}

// The path to write: the file itself, or the end of the chain of symbolic links that starts
// there, so that a link stays a link and its target gets the new contents.
struct Target {
    std::string path;
    enum Kind { missing, regular, other, error } kind = error;
};

Target resolve_target(const std::string& file) {
    constexpr int max_links = 40;  // as the kernel's own limit on a path's links
    std::string path = file;
    for (int links = 0; links <= max_links; ++links) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0)
            return {path, errno == ENOENT ? Target::missing : Target::error};
        if (S_ISREG(info.st_mode)) return {path, Target::regular};
        if (!S_ISLNK(info.st_mode)) return {path, Target::other};
        std::string link(PATH_MAX, '\0');
        ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return {path, Target::error};
        link.resize(static_cast<std::size_t>(n));
        path = link.front() == '/' ? link : folder_of(path) + "/" + link;
    }
    return {path, Target::other};  // a loop of links
}

// The name beside the file that a file which cannot be read is moved to:
// "NAME.damaged-YYYYMMDD-HHMMSS" in local time, with "-2", "-3"... when that is taken.
std::string damaged_name(const std::string& file, int attempt) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = file;
    name += ".damaged-";
    name += stamp;
    if (attempt > 1) {
        name += '-';
        name += std::to_string(attempt);
    }
    return name;
}

// Moves the file aside without replacing anything already there; the name it got, or nothing.
std::optional<std::string> move_aside(const std::string& file) {
    for (int attempt = 1; attempt <= 100; ++attempt) {
        std::string to = damaged_name(file, attempt);
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return to;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return std::nullopt;
        // A file system without the no-replace rename: the lock keeps other writers out.
        struct stat info {};
        if (::lstat(to.c_str(), &info) == 0) continue;
        if (::rename(file.c_str(), to.c_str()) == 0) return to;
        return std::nullopt;
    }
    return std::nullopt;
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
    // A new file is private; a file that is there keeps its permissions.
    mode_t mode = 0600;
    if (struct stat info{}; ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        mode = info.st_mode & 0777;
    bool written = ::fchmod(fd.get(), mode) == 0 && write_all(fd.get(), text) && ::fsync(fd.get()) == 0;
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
// the new one. Only a regular file is written, through symbolic links to their target; a
// device, FIFO or folder in the file's place is left alone.
template <typename Apply>
bool modify(const std::string& given, Apply apply) {
    if (given.empty() || given.back() == '/') return false;
    Target target = resolve_target(given);
    if (target.kind == Target::other) {
        warn_once(given, "is not a regular file; nothing is written to it");
        return false;
    }
    if (target.kind == Target::error) return false;
    const std::string& file = target.path;
    if (!make_folders(folder_of(file))) return false;
    // The lock is a regular file of its own: a link there is never followed (a dangling one
    // would create its target), and a folder, FIFO or device is refused as for the file.
    const std::string lock_file = file + ".lock";
    FileDescriptor lock(
        ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0600));
    struct stat lock_status {};
    const bool not_regular = lock.valid()
                                 ? ::fstat(lock.get(), &lock_status) != 0 || !S_ISREG(lock_status.st_mode)
                                 : errno == ELOOP || errno == EISDIR || errno == ENXIO;
    if (not_regular) {
        warn_once(given, "has a lock " + lock_file + " that is not a regular file; nothing is written");
        return false;
    }
    if (!lock.valid()) return false;
    while (::flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR) return false;
    }
    // Something else may have taken the file's place before the lock was held.
    if (Target again = resolve_target(file);
        again.path != file || (again.kind != Target::missing && again.kind != Target::regular)) {
        if (again.kind == Target::other) warn_once(given, "is not a regular file; nothing is written to it");
        return false;
    }

    Loaded loaded = load(file);
    switch (apply(loaded.data)) {
        case Change::refused:
            return false;
        case Change::none:
            return true;
        case Change::made:
            break;
    }
    std::string text = format_registry(loaded.data);
    // A file over the cap could not be read back, losing everything.
    if (text.size() > registry_max_file_size) return false;
    if (loaded.unreadable) {
        // Kept for whoever wants to look at it, instead of being overwritten.
        std::optional<std::string> aside = move_aside(file);
        if (!aside) {
            warn_once(given, "cannot be read nor moved aside; nothing is written to it");
            return false;
        }
        std::fprintf(stderr, "z1o0: registry file %s cannot be read; moved aside to %s\n", given.c_str(),
                     aside->c_str());
    }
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
    // A relative XDG_CONFIG_HOME is invalid and ignored.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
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
    return load(m_file).data.find_key(key) != nullptr;
}

std::optional<RegistryValue> Registry::query(std::string_view key, std::string_view name) const {
    Loaded loaded = load(m_file);
    const RegistryKey* found = loaded.data.find_key(key);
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
