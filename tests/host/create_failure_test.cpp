// The main window's record cannot be allocated: the creation fails and the start-up tells it in
// its box of a failed creation ("メモリが足りません"), instead of an exception leaving the start-up. This
// program replaces the global allocation functions so that the record's allocation fails on demand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "host/window_record.h"
#include "support/runtime_harness.h"

namespace {

bool g_fail_record = false;

void* allocate(std::size_t size) {
    if (g_fail_record && size == sizeof(rt::host::WindowRecord)) throw std::bad_alloc();
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

using test_support::RuntimeHarness;

TEST(CreateFailure, ARecordThatCannotBeAllocatedFailsTheWindowWithTheBox) {
    RuntimeHarness h;
    bool ran = false;
    g_fail_record = true;
    int code = -1;
    EXPECT_NO_THROW(code = h.run([&] { ran = true; }));
    g_fail_record = false;
    EXPECT_FALSE(ran);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(h.backend().boxes().size(), 1u);
    EXPECT_EQ(h.backend().boxes()[0].text, "メモリが足りません");
}

}  // namespace
