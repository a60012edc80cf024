// The string heap: blocks, growth, compaction and the heap stress mode.
#include "lang/string_heap.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "core/raise.h"

namespace rt::lang {

namespace {

// The check number tells apart raises that share an error: out_of_memory comes with 1 or 4,
// string_area_full with 2 or 3.
constexpr std::uint32_t check_create = 1;
constexpr std::uint32_t check_grow = 2;
constexpr std::uint32_t check_shrink = 3;
constexpr std::uint32_t check_copy = 4;

#ifdef Z1O0_HEAP_STRESS
constexpr bool compact_every_allocation = true;
#else
constexpr bool compact_every_allocation = false;
#endif

}  // namespace

// Compares addresses as integers because p may point outside the area, where ordering raw pointers
// has no defined result. The first byte past the used mark does not count as inside.
bool StringHeap::contains(const char* p) const {
    auto at = reinterpret_cast<std::uintptr_t>(p);
    auto begin = reinterpret_cast<std::uintptr_t>(m_base);
    return m_base != nullptr && at >= begin && at < begin + m_used;
}

bool StringHeap::create(std::uint32_t units) {
    if (m_unit_limit != 0 && units > m_unit_limit) return false;
    void* area = std::calloc(units, unit_size);
    if (area == nullptr) return false;
    m_base = static_cast<char*>(area);
    m_units = units;
    m_used = 0;
    return true;
}

// The cap blocks growth only, so shrinking still works above it. On failure realloc leaves the old
// area valid and no member has changed. A caller that shrinks must first bring m_used within the
// new size.
bool StringHeap::resize(std::uint32_t units) {
    if (units > m_units && m_unit_limit != 0 && units > m_unit_limit) return false;
    void* area = std::realloc(m_base, std::size_t{units} * unit_size);
    if (area == nullptr) return false;
    char* old_base = m_base;
    m_base = static_cast<char*>(area);
    if (units > m_units) {
        // realloc leaves the added bytes undefined; m_units must still hold the old count here to
        // find where they start.
        std::memset(m_base + m_units * unit_size, 0, (units - m_units) * unit_size);
    }
    m_units = units;
    if (m_base != old_base) repoint_owners(0, m_used);
    return true;
}

// Both offsets must lie on block boundaries, since each step relies on the length in the header it
// lands on.
void StringHeap::repoint_owners(std::size_t from, std::size_t to) {
    for (std::size_t at = from; at < to;) {
        BlockHeader h = header_at(m_base + at);
        if (h.owner != nullptr && h.owner->length != 0) h.owner->data = m_base + at + header_size;
        at += header_size + h.length;
    }
}

// Returns false only when the shrink failed and its raise returned; the blocks are already packed
// by then and `free` is not set.
bool StringHeap::compact_area(std::size_t& free) {
    if (m_base == nullptr) {
        free = unit_size;
        return true;
    }
    // One sliding pass: each run of live blocks moves down in one piece over the garbage
    // before it, and the owners of the moved blocks are pointed at their new places.
    std::size_t read = 0;
    std::size_t write = 0;
    while (read < m_used) {
        while (read < m_used) {
            BlockHeader h = header_at(m_base + read);
            if (h.owner != nullptr) break;
            read += header_size + h.length;
        }
        std::size_t run = read;
        while (read < m_used) {
            BlockHeader h = header_at(m_base + read);
            if (h.owner == nullptr) break;
            read += header_size + h.length;
        }
        std::size_t run_bytes = read - run;
        // A run with no garbage before it stays put. For blocks of 30 (garbage), 40 (live), 20
        // (garbage) and 50 (live) bytes, the first run moves from 30 to 0 and the second from 90
        // to 40, leaving 90 used.
        if (run != write && run_bytes != 0) {
            std::memmove(m_base + write, m_base + run, run_bytes);
            repoint_owners(write, write + run_bytes);
        }
        write += run_bytes;
    }
    if (write == 0) {
        m_used = 0;
        free = unit_size;
        return true;
    }
    m_used = write;
    // m_used must be updated before this, as resize re-points owners up to it. 200000 used bytes
    // want 4 units; exactly 65536 want 2, so a byte is always left free.
    auto wanted = static_cast<std::uint32_t>((m_used >> 16) + 1);
    if (wanted < m_units && !resize(wanted)) {
        core::raise_error(core::Error::string_area_full,
                          core::site(core::Operation::string_area, check_shrink));
        return false;
    }
    free = free_bytes();
    return true;
}

std::size_t StringHeap::compact() {
    std::size_t free = 0;
    compact_area(free);
    return free;
}

char* StringHeap::allocate_slow(std::uint32_t length, const char* bytes) {
    const std::size_t need = header_size + length;
    std::unique_ptr<char[]> copy;
    if (m_base == nullptr) {
        if (!create(static_cast<std::uint32_t>((need >> 16) + 1))) {
            core::raise_error(core::Error::out_of_memory,
                              core::site(core::Operation::string_area, check_create));
            return nullptr;
        }
    } else if (compact_every_allocation || free_bytes() < need) {
        // Compaction and growth move blocks, and the bytes may be one of them.
        if (contains(bytes)) {
            // Rounds the size up to a multiple of 8: 13 bytes take 16.
            copy.reset(new (std::nothrow) char[(std::size_t{length} + 7) & ~std::size_t{7}]);
            if (!copy) {
                core::raise_error(core::Error::out_of_memory,
                                  core::site(core::Operation::string_area, check_copy));
                return nullptr;
            }
            std::memcpy(copy.get(), bytes, length);
            bytes = copy.get();
        }
        std::size_t free = 0;
        if (!compact_area(free)) return nullptr;
        // Asked again because compact_area reports a single unit for an emptied area, however
        // large it is.
        free = free_bytes();
        if (free < need) {
            // A need of 70000 with 1000 free is 69000 short and adds 2 units.
            auto more = static_cast<std::uint32_t>(((need - free) >> 16) + 1);
            if (!resize(m_units + more)) {
                core::raise_error(core::Error::string_area_full,
                                  core::site(core::Operation::string_area, check_grow));
                return nullptr;
            }
        }
    }
    return append_block(length, bytes);
}

void StringHeap::free_area() {
    std::free(m_base);
    m_base = nullptr;
    m_units = 0;
    m_used = 0;
}

}  // namespace rt::lang
