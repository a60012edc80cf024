// libFuzzer target for READ over DATA text. The input's lines become DATA statements; its first
// byte picks the target types. Every READ either takes its item from inside the store and moves
// the DATA pointer forward onto a comma or a record end, or fails and leaves the pointer alone;
// the reads always reach the end marker.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/raise.h"
#include "data.h"
#include "lang/data_store.h"
#include "lang/string_ops.h"

namespace {

using rt::ReadTarget;
using rt::ReadType;
using rt::lang::DataCursor;
using rt::lang::DataItem;
using rt::lang::ReadStatus;

void check(bool ok) {
    if (!ok) std::abort();
}

constexpr ReadType k_types[] = {
    ReadType::int16, ReadType::int32,  ReadType::single,        ReadType::double_precision,
    ReadType::byte,  ReadType::string, static_cast<ReadType>(9)};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Raising returns at once: a failing READ is abandoned and the next one is tried.
    rt::core::switch_raising_off();
    if (size == 0) return 0;
    const unsigned pattern = data[0];

    std::vector<std::string> texts(1);
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == '\n') {
            texts.emplace_back();
        } else {
            texts.back().push_back(static_cast<char>(data[i]));
        }
    }
    std::vector<rt::DataLine> lines;
    for (std::size_t i = 0; i < texts.size(); ++i)
        lines.push_back(rt::DataLine{static_cast<std::uint16_t>(10 * (i + 1)), texts[i].c_str()});

    rt::lang::DataStore& store = rt::lang::data_store();
    store.init(lines);
    const char* first = store.bytes().data();
    const char* last = first + store.bytes().size();

    // The item cutter alone: items lie inside the store and the walk ends at the end marker.
    DataCursor cursor{store.pointer(), 0};
    std::size_t steps = 0;
    for (;;) {
        DataItem item{};
        const ReadStatus status = rt::lang::next_item(cursor, item);
        if (status == ReadStatus::out_of_data) break;
        if (status != ReadStatus::ok) {
            // Past a bad item: go on at the next comma or record end, as a fuzzing walk only.
            while (*cursor.p != ',' && *cursor.p != '\0') ++cursor.p;
            continue;
        }
        check(item.begin >= first && item.begin + item.length <= last);
        check(item.end >= item.begin + item.length && item.end < last);
        check(*cursor.p == ',' || *cursor.p == '\0');
        double value = 0;
        rt::lang::item_number(item, value);
        check(++steps <= size + 2);
    }

    // READ through the statement, target types by the pattern, until a READ fails.
    for (std::size_t n = 0;; ++n) {
        const ReadType type = k_types[(pattern + n) % std::size(k_types)];
        double number = 0;
        rt::StringDescriptor string{};
        const ReadTarget target{type == ReadType::string ? static_cast<void*>(&string) : &number, type};
        const char* before = store.pointer();
        store.read({&target, 1});
        rt::lang::release(string);
        const char* after = store.pointer();
        check(after >= first && after < last);
        check(*after == ',' || *after == '\0');
        if (after == before) break;  // a failed READ keeps the pointer
        check(after > before);
        check(n <= size + 2);
    }
    rt::lang::release_strings();
    return 0;
}
