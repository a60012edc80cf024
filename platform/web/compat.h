// What the page's C and C++ libraries lack of what the platform and the runtime use, included
// before every source of the web build:
// - the no-replace rename, which answers ENOSYS, so the registry falls back to its
//   check-then-rename under its lock;
// - the floating-point exception flags: WebAssembly keeps none, so their test never finds one
//   raised and an overflow or a division by zero in a program's arithmetic goes unreported;
// - std::bit_cast, which this libc++ does not have yet.
#pragma once

#include <fenv.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
int renameat2(int old_dir, const char* old_path, int new_dir, const char* new_path, unsigned int flags);
#endif

#ifdef __cplusplus
}
#endif

#ifndef FE_INVALID
#define FE_INVALID 1
#endif
#ifndef FE_DIVBYZERO
#define FE_DIVBYZERO 4
#endif
#ifndef FE_OVERFLOW
#define FE_OVERFLOW 8
#endif
#ifndef FE_UNDERFLOW
#define FE_UNDERFLOW 16
#endif
#ifndef FE_INEXACT
#define FE_INEXACT 32
#endif

#ifdef __cplusplus
#include <version>
#ifndef __cpp_lib_bit_cast
#include <type_traits>
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
#endif
