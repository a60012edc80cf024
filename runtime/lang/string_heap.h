// The garbage-collected string heap that holds the bytes of run-time strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lang/string_descriptor.h"

namespace rt::lang {

// Copies n bytes (the two may overlap only with the destination below the source), the short
// strings of most statements inline rather than by a call: every word is read before any is
// written.
inline void copy_bytes(char* to, const char* from, std::uint32_t n) {
    if (n > 16) {
        std::memmove(to, from, n);
    } else if (n >= 8) {
        std::uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + n - 8, &tail, 8);
    } else if (n >= 4) {
        std::uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + n - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + n - 4, &tail, 4);
    } else {
        for (std::uint32_t i = 0; i < n; ++i) to[i] = from[i];
    }
}

// The garbage-collected area that holds the bytes of the strings made at run time. It is sized
// in units of 65536 bytes, zero-filled, and holds blocks back to back without alignment: a
// header {owner, frame id, length} and then the bytes. The owner is the descriptor that points
// at the bytes (0 marks garbage); whenever blocks move, compaction or a reallocation points
// each owner at its block again. Allocation bumps the used mark; garbage is reclaimed by one
// sliding pass only when an allocation does not fit (or at every allocation in a build with
// Z1O0_HEAP_STRESS).
class StringHeap {
public:
    static constexpr std::size_t unit_size = 65536;

    struct BlockHeader {
        StringDescriptor* owner;
        std::uint32_t frame_id;  // 0 at the main level
        std::uint32_t length;
    };
    static constexpr std::size_t header_size = sizeof(BlockHeader);

    StringHeap() = default;
    StringHeap(const StringHeap&) = delete;
    StringHeap& operator=(const StringHeap&) = delete;
    ~StringHeap() { free_area(); }

    // Appends a block of `length` (> 0) bytes copied from `bytes`, which may lie inside this
    // heap, and returns its bytes; nobody owns it until set_owner. Creates the area on first
    // use (failure: error 7), compacts and grows it when the block does not fit (failure to
    // grow: error 82). Returns null when the raise returned.
    char* allocate(std::uint32_t length, const char* bytes) {
#ifndef Z1O0_HEAP_STRESS
        // The common case: the block fits behind the last one.
        const std::size_t need = header_size + length;
        if (m_base != nullptr && free_bytes() >= need) return append_block(length, bytes);
#endif
        return allocate_slow(length, bytes);
    }

    // Slides the live blocks down over the garbage, re-points their owners and shrinks the
    // area when more than one unit is spare (failure: error 82). Returns the free bytes; an
    // area that held only garbage is emptied, not shrunk, and reports 65536.
    std::size_t compact();

    // Frees the area (program end); the next allocation creates it again.
    void free_area();

    bool exists() const {
        return m_base != nullptr;
    }
    std::uint32_t units() const {
        return m_units;
    }
    std::size_t used() const {
        return m_used;
    }
    std::size_t free_bytes() const {
        return m_units * unit_size - m_used;
    }
    const char* base() const {
        return m_base;
    }

    // Caps the area at `units` (0: no cap) so that tests can make creating and growing fail.
    void set_unit_limit(std::uint32_t units) {
        m_unit_limit = units;
    }

    // Calls f(header, bytes) for each block in order, garbage included.
    template <typename F>
    void for_each_block(F&& f) const {
        for (std::size_t at = 0; at < m_used;) {
            BlockHeader h = header_at(m_base + at);
            f(h, m_base + at + header_size);
            at += header_size + h.length;
        }
    }

    // The block header in front of a block's bytes.
    static BlockHeader header_of(const char* bytes) {
        return header_at(bytes - header_size);
    }
    static void set_owner(const char* bytes, StringDescriptor* owner) {
        // The owner is the first header word; blocks are unaligned, so it is copied bytewise.
        std::memcpy(const_cast<char*>(bytes) - header_size, &owner, sizeof owner);
    }

    // Whether `bytes`, `length` long, are the whole of the last block.
    bool is_last_block(const char* bytes, std::uint32_t length) const {
        return m_base != nullptr && bytes + length == m_base + m_used && header_of(bytes).length == length;
    }
    // Cuts the last block (at `bytes`) to its last `keep` bytes, moved to its start, and gives
    // the rest back to the free area; a block cut to nothing goes altogether.
    void keep_tail_of_last_block(const char* bytes, std::uint32_t keep) {
        const std::uint32_t length = header_of(bytes).length;
        if (keep == 0) {
            m_used -= header_size + length;
            return;
        }
        // The block is this heap's own, so its bytes are ours to move.
        char* block = const_cast<char*>(bytes);
        copy_bytes(block, block + (length - keep), keep);
        const BlockHeader h{header_of(bytes).owner, header_of(bytes).frame_id, keep};
        std::memcpy(block - header_size, &h, header_size);
        m_used -= length - keep;
    }

    // Marks the block of a variable or temporary as garbage; other kinds own nothing.
    static void release(const StringDescriptor& s) {
        if (s.data != nullptr && owns_block(s.kind)) set_owner(s.data, nullptr);
    }

private:
    char* allocate_slow(std::uint32_t length, const char* bytes);
    // Writes an unowned block behind the last one, which the caller has made room for.
    char* append_block(std::uint32_t length, const char* bytes) {
        char* block = m_base + m_used;
        const BlockHeader h{nullptr, 0, length};
        std::memcpy(block, &h, header_size);
        copy_bytes(block + header_size, bytes, length);
        m_used += header_size + length;
        return block + header_size;
    }
    static BlockHeader header_at(const char* at) {
        BlockHeader h;
        std::memcpy(&h, at, header_size);
        return h;
    }
    bool create(std::uint32_t units);
    bool resize(std::uint32_t units);
    void repoint_owners(std::size_t from, std::size_t to);
    bool compact_area(std::size_t& free);
    bool contains(const char* p) const;

    char* m_base = nullptr;
    std::uint32_t m_units = 0;
    std::size_t m_used = 0;
    std::uint32_t m_unit_limit = 0;
};

}  // namespace rt::lang
