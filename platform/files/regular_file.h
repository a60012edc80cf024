// Regular files read safely: descriptors closed on scope exit and a capped read.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A file descriptor closed when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now, reporting whether the close succeeded.
    bool close();

private:
    int m_fd;
};

// What reading a file found.
enum class FileRead : std::uint8_t {
    read,         // the bytes are there
    missing,      // no such file
    not_regular,  // a folder, device, FIFO or the like: never opened
    too_large,    // a regular file over the limit, or grown past it while it was read
    unreadable,   // a regular file that cannot be read: no access, an input error
};

struct FileBytes {
    FileRead state = FileRead::missing;
    std::string bytes;
    int error = 0;  // errno of a failed call, for missing and unreadable
};

// Reads a regular file (a symbolic link to one counts) of at most max_bytes. Anything else is
// never opened, and the open does not block, so a FIFO put in the file's place between the
// check and the open cannot hang the caller.
FileBytes read_regular_file(const std::string& path, std::uint64_t max_bytes);

}  // namespace platform
