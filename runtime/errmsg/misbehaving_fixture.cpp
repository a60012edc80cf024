// A message library whose export misbehaves, for the tests of the runtime's query: for error 1
// it fills the whole buffer without a terminating NUL and answers 1; for every other number it
// answers 0 after writing text anyway.

#include <cstdint>
#include <cstring>

extern "C" __attribute__((visibility("default"))) int get_error_message(
    void* library, std::uint32_t number, char* buffer, std::uint32_t size) __asm__("$PbGetErrMsg");

extern "C" int get_error_message(void*, std::uint32_t number, char* buffer, std::uint32_t size) {
    if (buffer == nullptr || size == 0) return 0;
    std::memset(buffer, 'x', size);
    return number == 1 ? 1 : 0;
}
