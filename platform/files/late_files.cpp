// The process's source of late files.
#include "platform/files/late_files.h"

#include <atomic>

namespace platform {

namespace {

// Not owned; null while no source is registered.
std::atomic<LateFiles*> g_late_files{nullptr};

}  // namespace

void set_late_files(LateFiles* files) {
    // Pairs with the acquire loads below: a thread that sees the pointer also sees the object
    // built behind it.
    g_late_files.store(files, std::memory_order_release);
}

std::string late_file_stand_in(const std::string& path) {
    LateFiles* files = g_late_files.load(std::memory_order_acquire);
    return files != nullptr ? files->stand_in(path) : std::string{};
}

bool wait_for_file(const std::string& path) {
    // Loaded once, so the check and the call use the same source.
    LateFiles* files = g_late_files.load(std::memory_order_acquire);
    return files == nullptr || files->wait(path);
}

}  // namespace platform
