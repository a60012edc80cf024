// The DATA records of the program, the read position, READ's items and RESTORE.
#include "lang/data_store.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/raise.h"
#include "host.h"
#include "lang/lang_run.h"
#include "lang/number_scanner.h"
#include "lang/string_ops.h"

namespace rt::lang {

namespace {

// Magnitudes below this round to a finite single.
constexpr double single_overflow_at = 0x1.ffffffp127;

inline bool is_blank_or_tab(char c) {
    return c == ' ' || c == '\t';
}

template <typename Int>
ReadStatus store_rounded(double value, double low, double high, void* target) {
    // nearbyint follows the current rounding mode, by default half to even: 2.5 becomes 2 and 3.5
    // becomes 4, unlike to_int32, which rounds half away from zero.
    const double r = std::nearbyint(value);
    // The range is tested after rounding, so for a 16-bit target 32767.4 fits and 32767.5 does
    // not. The negated form also turns away a NaN, for which both comparisons are false.
    if (!(r >= low && r <= high)) return ReadStatus::does_not_fit;
    const Int v = static_cast<Int>(r);
    std::memcpy(target, &v, sizeof v);
    return ReadStatus::ok;
}

// A fixed-length field takes the item cut to its length or padded with blanks.
void fill_field(const DataItem& item) {
    // The field's descriptor comes from the string stack, not from the target's address, so it
    // must have been pushed before the READ. Item "ABC" in a field of 5 bytes becomes "ABC" and
    // two blanks.
    const StringDescriptor field = pop_string();
    if (field.data == nullptr) return;
    char* bytes = const_cast<char*>(field.data);
    const std::uint32_t n = std::min(item.length, field.length);
    if (n != 0) std::memcpy(bytes, item.begin, n);
    std::memset(bytes + n, ' ', field.length - n);
}

}  // namespace

core::Error error_number(ReadStatus status) {
    using core::Error;
    switch (status) {
        case ReadStatus::ok:
            return Error::none;
        case ReadStatus::no_data:
        case ReadStatus::out_of_data:
            return Error::out_of_data;
        case ReadStatus::colon:
            return Error::syntax_error;
        case ReadStatus::does_not_fit:
            return Error::overflow;
        case ReadStatus::target_type:
            return Error::illegal_function_call;
        case ReadStatus::after_quote:
        case ReadStatus::empty_item:
        case ReadStatus::bad_radix:
        case ReadStatus::bad_number:
            return Error::type_mismatch;
    }
    return Error::none;
}

// Decided from the error number, so every status that maps to a syntax error or type mismatch is
// blamed on the DATA line. Running out of data, overflow and a wrong target type stay with the
// READ statement.
bool reported_at_data_line(ReadStatus status) {
    const core::Error e = error_number(status);
    return e == core::Error::syntax_error || e == core::Error::type_mismatch;
}

// Takes one item at the cursor and leaves the cursor on the comma or zero byte that follows it.
// The next call uses that byte to tell another item of the same record from the start of a new
// record.
ReadStatus next_item(DataCursor& cursor, DataItem& item) {
    const char* p = cursor.p;
    if (*p == ',') {
        ++p;
    } else if (*p == '\0') {
        // A record start: its line follows, and a line of 0 is the end marker.
        const std::uint16_t line = static_cast<std::uint16_t>(static_cast<std::uint8_t>(p[1]) |
                                                              static_cast<std::uint8_t>(p[2]) << 8);
        // The cursor is left where it was, so it still stands on the end marker and a further READ
        // runs out of data again.
        if (line == 0) return ReadStatus::out_of_data;
        // The line is noted before the item is examined, so that an error in the item can be
        // reported at it.
        cursor.line = line;
        p += 3;
    }
    while (is_blank_or_tab(*p)) ++p;

    if (*p == '"') {
        ++p;
        // A quoted item may hold commas and colons. Without a closing quote it runs to the end of
        // the record.
        const char* close = p;
        while (*close != '"' && *close != '\0') ++close;
        item = DataItem{p, static_cast<std::uint32_t>(close - p), close};
        if (*close == '"') {
            p = close + 1;
            while (*p == ' ') ++p;
            if (*p != ',' && *p != '\0') {
                cursor.p = p;
                return ReadStatus::after_quote;
            }
        } else {
            p = close;
        }
    } else {
        // Blanks before an unquoted item were skipped, but those after it belong to it. Two commas
        // in a row give an item of length 0, which a string target accepts and a numeric one does
        // not.
        const char* end = p;
        while (*end != ',' && *end != '\0' && *end != ':') ++end;
        // A colon is accepted only as the last byte of the record and is left out of the item:
        // "12:" yields "12", and the position moves on to the zero byte.
        if (*end == ':' && end[1] != '\0') {
            cursor.p = end;
            return ReadStatus::colon;
        }
        item = DataItem{p, static_cast<std::uint32_t>(end - p), end};
        p = *end == ':' ? end + 1 : end;
    }
    cursor.p = p;
    return ReadStatus::ok;
}

ReadStatus item_number(const DataItem& item, double& value) {
    if (item.length == 0) return ReadStatus::empty_item;
    if (item.begin[0] == '&') {
        return read_radix_number(item.begin + 1, item.length - 1, value) ? ReadStatus::ok
                                                                         : ReadStatus::bad_radix;
    }
    const char* cursor = item.begin;
    NumberPlace place{};
    // The scanner is given no length, so comparing its final position with the item's end is what
    // rejects a number followed by other text.
    if (scan_as_type(cursor, place, ScanMode::double_precision) != ScanType::double_precision ||
        cursor != item.end) {
        return ReadStatus::bad_number;
    }
    value = place.double_precision;
    return ReadStatus::ok;
}

ReadStatus store_number(double value, ReadType type, void* target) {
    switch (type) {
        case ReadType::int16:
            return store_rounded<std::int16_t>(value, -32768.0, 32767.0, target);
        case ReadType::int32:
            return store_rounded<std::int32_t>(value, -2147483648.0, 2147483647.0, target);
        case ReadType::byte:
            return store_rounded<std::uint8_t>(value, 0.0, 255.0, target);
        case ReadType::single: {
            // Larger values would become infinity in the cast. The negated comparison also refuses
            // a NaN.
            if (!(std::fabs(value) < single_overflow_at)) return ReadStatus::does_not_fit;
            const float v = static_cast<float>(value);
            std::memcpy(target, &v, sizeof v);
            return ReadStatus::ok;
        }
        case ReadType::double_precision:
            std::memcpy(target, &value, sizeof value);
            return ReadStatus::ok;
        default:
            return ReadStatus::target_type;
    }
}

// Lays the records out one after another as a zero byte, the line number low byte first, and the
// text. The zero byte thus ends one record's text and starts the next record. Without lines the
// read position stays null, which read reports as out of data.
void DataStore::init(std::span<const DataLine> lines) {
    m_bytes.clear();
    m_index.clear();
    m_pointer = nullptr;
    m_data_line = 0;
    if (lines.empty()) return;
    for (const DataLine& d : lines) {
        // The index holds offsets because the byte vector may move its storage while it grows.
        m_index.push_back(LineIndex{d.line, static_cast<std::uint32_t>(m_bytes.size())});
        m_bytes.push_back('\0');
        m_bytes.push_back(static_cast<char>(d.line & 0xFF));
        m_bytes.push_back(static_cast<char>(d.line >> 8));
        m_bytes.insert(m_bytes.end(), d.text, d.text + std::strlen(d.text));
    }
    const std::uint32_t end_marker = static_cast<std::uint32_t>(m_bytes.size());
    m_bytes.insert(m_bytes.end(), {'\0', '\0', '\0'});
    m_index.push_back(LineIndex{0xFFFF, end_marker});  // past every line: the end marker
    // Only the index is sorted; READ goes through the records in the order given. Stability keeps
    // the first of several records with the same line in front, where the search finds it. The end
    // marker's entry stays outside the sort and so remains last.
    std::stable_sort(m_index.begin(), m_index.end() - 1,
                     [](const LineIndex& a, const LineIndex& b) { return a.line < b.line; });
    // Taken only after the last insertion, since growth would have left the pointer dangling.
    m_pointer = m_bytes.data();
}

const char* DataStore::record_for_line(std::uint16_t line) const {
    if (m_bytes.empty()) return nullptr;
    const auto last = m_index.end() - 1;
    const auto at = std::lower_bound(m_index.begin(), last, line,
                                     [](const LineIndex& e, std::uint16_t l) { return e.line < l; });
    return m_bytes.data() + at->offset;
}

void DataStore::read(std::span<const ReadTarget> targets) {
    if (m_pointer == nullptr) {
        core::raise_error(core::Error::out_of_data,
                          core::site(core::Operation::read, read_check(ReadStatus::no_data)));
        return;
    }
    // READ works on a copy of the position and stores it back only after the last target. If an
    // item fails, the position stays at the start of the statement's items, though targets already
    // filled keep their new values.
    DataCursor cursor{m_pointer, m_data_line};
    for (const ReadTarget& target : targets) {
        DataItem item{};
        ReadStatus status = next_item(cursor, item);
        if (status == ReadStatus::ok) {
            switch (target.type) {
                case ReadType::string:
                    if (!make_temporary(item.length, item.begin)) return;
                    assign(*static_cast<StringDescriptor*>(target.address));
                    break;
                case ReadType::field:
                    fill_field(item);
                    break;
                case ReadType::int16:
                case ReadType::int32:
                case ReadType::single:
                case ReadType::double_precision:
                case ReadType::byte: {
                    double value = 0.0;
                    status = item_number(item, value);
                    if (status == ReadStatus::ok) status = store_number(value, target.type, target.address);
                    break;
                }
                default:
                    status = ReadStatus::target_type;
                    break;
            }
        }
        if (status != ReadStatus::ok) {
            // The line has to be set before the raise for the error to carry the DATA line's
            // number.
            if (reported_at_data_line(status)) rt::line(cursor.line);
            core::raise_error(error_number(status), core::site(core::Operation::read, read_check(status)));
            return;
        }
    }
    m_pointer = cursor.p;
    m_data_line = cursor.line;
}

DataStore& data_store() {
    return detail::lang_run.data;
}

}  // namespace rt::lang

namespace rt {

void data_store_init(std::span<const DataLine> lines) {
    lang::data_store().init(lines);
}

void restore(std::uint16_t line) {
    // Lands on the first record at or after the line. Only the position changes here; a line past
    // all DATA shows up as an error at the next READ.
    lang::data_store().restore(lang::data_store().record_for_line(line));
}

void restore() {
    lang::data_store().restore(lang::data_store().first_record());
}

void read(std::span<const ReadTarget> targets) {
    lang::data_store().read(targets);
}

void read(float& target) {
    // The span covers this one local target, which is enough because read finishes with it before
    // returning.
    const ReadTarget t{&target, ReadType::single};
    lang::data_store().read(std::span<const ReadTarget>(&t, 1));
}

void read_string(StringDescriptor& target) {
    const ReadTarget t{&target, ReadType::string};
    lang::data_store().read(std::span<const ReadTarget>(&t, 1));
}

}  // namespace rt
