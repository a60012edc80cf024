// Translating system error values into runtime errors.
#include "host/system_error.h"

#include <array>
#include <utility>

#include "host/error_log.h"
#include "platform/files/registry.h"

namespace rt::host {

namespace {

// System error -> runtime error, searched from the top.
constexpr std::array<std::pair<std::uint32_t, std::uint16_t>, 35> translation = {{
    {1, 5},    {2, 63},   {3, 63},   {4, 66},   {5, 75},   {8, 7},    {11, 71}, {12, 75},  {15, 72},
    {16, 72},  {17, 72},  {18, 67},  {19, 73},  {20, 60},  {21, 72},  {26, 71}, {27, 71},  {28, 60},
    {29, 67},  {30, 54},  {32, 75},  {33, 75},  {34, 60},  {50, 28},  {80, 64}, {87, 5},   {108, 59},
    {110, 63}, {111, 61}, {112, 67}, {113, 66}, {123, 55}, {183, 64}, {65, 55}, {267, 55},
}};

constexpr std::uint16_t unknown_system_error = 27;

}  // namespace

std::uint16_t runtime_error_of_system_error(std::uint32_t system_error) {
    // The rows are not sorted (65 comes after 183), so this is a scan from the top and not a
    // binary search. Several system errors may share one answer: 2 and 3 both give 63.
    for (const auto& [from, to] : translation)
        if (from == system_error) return to;
    return unknown_system_error;
}

std::uint16_t translate_system_error(std::uint32_t system_error) {
    platform::Registry registry;
    // The untranslated value is what gets stored, so errors that all become 27 can still be told
    // apart in the log key. If the key cannot be created, the write is skipped and the translation
    // below still goes ahead.
    if (registry.create_key(error_log_key)) registry.set(error_log_key, "APIERR", system_error);
    return runtime_error_of_system_error(system_error);
}

}  // namespace rt::host
