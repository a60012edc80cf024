// PRINT USING as a statement: the format copy and its cursor, items formatted in turn and
// written at the text cursor of the target.

#include <print_using.h>  // the public header; "print_using.h" here would name the formatter

#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "core/raise.h"
#include "lang/print_using_format.h"
#include "lang/string_ops.h"
#include "platform/windows/window_system.h"
#include "screen/console.h"
#include "screen/print_position.h"
#include "screen/screen_access.h"
#include "screen/screen_run.h"
#include "screen/window_screen.h"

namespace rt {

namespace {

using core::Error;
using core::Operation;
using core::raise_error;
using core::site;

// Check numbers within an item.
constexpr std::uint32_t check_output = 1;
constexpr std::uint32_t check_position = 2;
constexpr std::uint32_t check_field = 3;
constexpr std::uint32_t check_console = 4;
constexpr std::uint32_t check_copy = 1;  // of the format

// Items of up to this much output are made on the stack.
constexpr std::size_t local_output = 256;

// The statement in progress, the run's (ScreenRun).
inline screen::UsingStatement& using_statement() {
    return screen::detail::screen_run.print_using;
}

void free_format_copy() {
    using_statement().copy.reset();
    using_statement().length = 0;
    using_statement().cursor.reset();
}

std::span<const std::uint8_t> format_bytes() {
    if (!using_statement().copy) return {};
    return {using_statement().copy.get(), using_statement().length};
}

// Steps shared by both kinds of item. `format_item` formats into the output and returns the
// formatter's result; `release` lets go of a popped string before any raise.
template <typename Format, typename Release>
void run_item(core::Operation operation, std::size_t string_length, std::uint16_t separator,
              Format&& format_item, Release&& release) {
    const std::size_t capacity = lang::using_output_bound(using_statement().length, string_length) + 3;
    std::uint8_t local[local_output];
    std::unique_ptr<std::uint8_t[]> allocated;
    std::uint8_t* output = local;
    if (capacity > local_output) {
        allocated.reset(new (std::nothrow) std::uint8_t[capacity]);
        if (!allocated) {
            free_format_copy();
            release();
            raise_error(Error::out_of_memory, site(operation, check_output));
            return;
        }
        output = allocated.get();
    }

    // The window may have gone since the start.
    screen::Target t = using_statement().target;
    t.record = platform::is_window(t.window) ? screen::window_screen(t.window) : nullptr;
    screen::PrintPosition position;
    if (const Error error = screen::print_position_get(t, position); error != Error::none) {
        release();
        raise_error(error, site(operation, check_position));
        return;
    }
    // The window's console wraps by itself: no line breaks inside the item.
    const std::uint16_t kept_width = position.width;
    lang::UsingLine line{position.column, t.kind == screen::kind_main_window ? std::uint16_t{0} : kept_width};

    const std::span<std::uint8_t> room(output, capacity - 3);
    const lang::UsingResult r = format_item(using_statement().cursor.value_or(0), line, room);
    release();
    if (r.failure != lang::UsingFailure::none) {
        raise_error(lang::using_error_number(r.failure), site(operation, check_field));
        return;
    }

    std::size_t length = r.length;
    if (separator == 0) {
        if (kept_width == 0 || line.column != kept_width) {
            output[length++] = 13;
            output[length++] = 10;
        }
        line.column = 0;
    }
    position.length = static_cast<std::int32_t>(length);
    position.column = line.column;
    position.width = kept_width;
    screen::print_position_put(t, position);
    output[length] = 0;
    if (r.cursor >= using_statement().length) {
        using_statement().cursor.reset();
    } else {
        using_statement().cursor = r.cursor;
    }

    if (const Error error = screen::console_write(t, output, length); error != Error::none) {
        raise_error(error, site(operation, check_console));
    }
}

}  // namespace

void print_using_start(std::uint32_t object) {
    const StringDescriptor format = lang::pop_string();
    const auto t = screen::resolve_object(
        object, screen::accepts_window | screen::accepts_picture | screen::accepts_printer,
        Operation::using_format);
    if (!t) {
        lang::release_if_temporary(format);
        return;
    }
    free_format_copy();
    using_statement().copy.reset(new (std::nothrow) std::uint8_t[std::size_t{format.length} + 16]());
    if (!using_statement().copy) {
        lang::release_if_temporary(format);
        raise_error(Error::out_of_memory, site(Operation::using_format, check_copy));
        return;
    }
    if (format.length != 0) std::memcpy(using_statement().copy.get(), format.data, format.length);
    using_statement().copy[format.length] = 0;
    lang::release_if_temporary(format);
    using_statement().length = std::strlen(reinterpret_cast<const char*>(using_statement().copy.get()));
    using_statement().cursor.reset();
    using_statement().target = *t;
}

void print_using_number(float value, std::uint16_t separator) {
    run_item(
        Operation::using_numeric_item, 0, separator,
        [value](std::size_t cursor, lang::UsingLine& line, std::span<std::uint8_t> out) {
            return lang::format_using_number(format_bytes(), cursor, value, line, out);
        },
        [] {});
}

void print_using_string(std::uint16_t separator) {
    const StringDescriptor s = lang::pop_string();
    const std::span<const std::uint8_t> text(reinterpret_cast<const std::uint8_t*>(s.data), s.length);
    bool released = false;
    run_item(
        Operation::using_string_item, s.length, separator,
        [text](std::size_t cursor, lang::UsingLine& line, std::span<std::uint8_t> out) {
            return lang::format_using_string(format_bytes(), cursor, text, line, out);
        },
        [&] {
            if (!released) lang::release_if_temporary(s);
            released = true;
        });
}

void print_using_end() {
    free_format_copy();
}

}  // namespace rt
