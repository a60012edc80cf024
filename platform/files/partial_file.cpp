// Temporaries beside the files written whole, and the removal of those left by dead writers.
#include "platform/files/partial_file.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

constexpr std::string_view partial_suffix = ".partial";

// Whether a process of that number runs (or may: one of another user's answers EPERM).
bool process_runs(long pid) {
    // Signal 0 delivers nothing and only tests for the process. Zero and negative numbers would
    // address process groups, so they count as not running.
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

void remove_stale_partials(const std::string& folder, const std::string& prefix) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix) || !name.ends_with(partial_suffix)) continue;
        const std::string rest(name.substr(prefix.size()));
        char* end = nullptr;
        const long pid = std::strtol(rest.c_str(), &end, 10);
        // For "a.png" the prefix is ".a.png.", so ".a.png.123.AbCdEf.partial" leaves
        // "123.AbCdEf.partial" and gives 123. A name without a number followed by a dot is kept,
        // as is one whose process runs, this one included.
        if (end == rest.c_str() || *end != '.' || process_runs(pid)) continue;
        ::unlink((folder + "/" + std::string(name)).c_str());
    }
    ::closedir(dir);
}

}  // namespace

int open_partial_file(const std::string& path, std::string& temp) {
    const std::size_t slash = path.rfind('/');
    // A slash at index 0 is kept, so "/a.png" gives "/" rather than an empty folder.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string prefix = "." + name + ".";
    remove_stale_partials(folder, prefix);
    temp = folder + "/" + prefix + std::to_string(::getpid()) + ".XXXXXX" + std::string(partial_suffix);
    // The suffix length tells mkstemps where the six X's end; it replaces them in place, so `temp`
    // then holds the real name.
    const int fd = ::mkstemps(temp.data(), static_cast<int>(partial_suffix.size()));
    // mkstemps creates the file with mode 0600, and fchmod is not subject to the umask.
    if (fd >= 0) ::fchmod(fd, 0644);
    return fd;
}

}  // namespace platform
