// Opening and reading regular files of capped size; devices and FIFOs are refused.
#include "platform/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

FileDescriptor::~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
}

bool FileDescriptor::close() {
    const int fd = m_fd;
    m_fd = -1;
    return fd < 0 || ::close(fd) == 0;
}

FileBytes read_regular_file(const std::string& path, std::uint64_t max_bytes) {
    const auto failed = [](FileRead state) { return FileBytes{state, {}, errno}; };
    // A NUL would cut the name short and name another file.
    if (path.empty() || path.find('\0') != std::string::npos) return {FileRead::missing, {}, ENOENT};
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return failed(errno == ENOENT ? FileRead::missing : FileRead::unreadable);
    // Opening a device or a FIFO could block or have effects of its own.
    if (!S_ISREG(info.st_mode)) return {FileRead::not_regular, {}, 0};
    if (static_cast<std::uint64_t>(info.st_size) > max_bytes) return {FileRead::too_large, {}, 0};
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.valid()) return failed(errno == ENOENT ? FileRead::missing : FileRead::unreadable);
    if (::fstat(fd.get(), &info) != 0) return failed(FileRead::unreadable);
    if (!S_ISREG(info.st_mode)) return {FileRead::not_regular, {}, 0};

    FileBytes result{FileRead::read, {}, 0};
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed(FileRead::unreadable);
        if (n == 0) return result;
        result.bytes.append(buffer, static_cast<std::size_t>(n));
        // The file may have grown since the stat.
        if (result.bytes.size() > max_bytes) return {FileRead::too_large, {}, 0};
    }
}

}  // namespace platform
