// DATA, READ and RESTORE: the program's records and reading one item.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/errors.h"
#include "data.h"

namespace rt::lang {

// What reading one item can come to. Each failure has its error number and its check within
// READ; the item errors 2 and 13 are reported at the DATA statement's line, the others at the
// READ statement's.
enum class ReadStatus : std::uint8_t {
    ok = 0,
    no_data = 1,       // 4: the program has no DATA
    out_of_data = 2,   // 4: the end marker was reached
    after_quote = 3,   // 13: something other than blanks after a closing quote
    colon = 4,         // 2: a colon with more text after it in an unquoted item
    empty_item = 5,    // 13: a numeric item of length 0
    bad_radix = 6,     // 13: an &H / &O item that overflows
    bad_number = 7,    // 13: not a number, beyond the double range, or more after the number
    does_not_fit = 8,  // 6: the number does not fit its target
    target_type = 9,   // 5: a target type READ does not handle
};

core::Error error_number(ReadStatus status);
bool reported_at_data_line(ReadStatus status);
inline std::uint32_t read_check(ReadStatus status) {
    return static_cast<std::uint32_t>(status);
}

// A place in the DATA store and the line of the record it is in.
struct DataCursor {
    const char* p;
    std::uint16_t line;
};

// One item cut from a record: its bytes, and the byte that ended it (the comma, the record's
// end, a colon that is the record's last byte, or the closing quote).
struct DataItem {
    const char* begin;
    std::uint32_t length;
    const char* end;
};

// Steps over the comma or record start at the cursor (entering a record takes its line; the
// end marker is out_of_data), skips blanks and tabs and cuts the next item, quoted or not. On
// success the cursor rests on the comma or record end after the item; on failure it is left
// somewhere inside the item and must not be kept.
ReadStatus next_item(DataCursor& cursor, DataItem& item);

// A numeric item's value: an item starting with & by the radix reader over the bytes after it,
// any other scanned as a double that must end exactly on the item's end (blanks inside and
// after the number and one # suffix pass).
ReadStatus item_number(const DataItem& item, double& value);

// Stores a number into a numeric target of type int16, int32, single, double_precision or
// byte: integers rounded to nearest with ties to even, a single rounded to nearest.
ReadStatus store_number(double value, ReadType type, void* target);

// The DATA store: one record per DATA statement, {0, line as 2 bytes little-endian, text},
// back to back in source order, then the end marker {0, 0, 0}. The next record's 0 ends each
// text, so every text is NUL-terminated for the scanner.
class DataStore {
public:
    // Builds the records and puts the DATA pointer on the first (null without any record).
    void init(std::span<const DataLine> lines);

    // The record of `line`, or the first record after it, or the end marker. Null without DATA.
    const char* record_for_line(std::uint16_t line) const;
    const char* first_record() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }

    // RESTORE: the pointer to the leading 0 of a record (the DATA line follows at the next READ).
    void restore(const char* record) { m_pointer = record; }

    // READ: fills the targets in order; raises on an error, leaving the pointer as it was.
    void read(std::span<const ReadTarget> targets);

    const char* pointer() const { return m_pointer; }
    std::uint16_t data_line() const { return m_data_line; }
    const std::vector<char>& bytes() const { return m_bytes; }

private:
    struct LineIndex {
        std::uint16_t line;
        std::uint32_t offset;
    };

    std::vector<char> m_bytes;
    std::vector<LineIndex> m_index;  // by line
    const char* m_pointer = nullptr;
    std::uint16_t m_data_line = 0;
};

// The run's DATA store (LangRun).
DataStore& data_store();

}  // namespace rt::lang
