/*
 * Checks how program_name_from_path cuts a path down to a program name, with separators of both
 * styles, a drive prefix, dots and double-byte characters.
 */
#include <gtest/gtest.h>

#include "host/program_name.h"

namespace {

struct NameCase {
    const char* path;
    const char* name;
};

TEST(ProgramName, TakesTheFileNameWithoutItsLastExtension) {
    // Only the last extension goes, a dot in a directory name does not count, and a leading dot
    // starts a name, not an extension.
    const NameCase cases[] = {
        {"C:\\GAMES\\PTPN98.EXE", "PTPN98"},
        {"C:\\GAMES\\ABC.DEF.EXE", "ABC.DEF"},
        {"/usr/local/bin/ptpn98", "ptpn98"},
        {"/opt/x.y/game", "game"},
        {"A:PROG.EXE", "PROG"},
        {".hidden", ".hidden"},
        {"dir/.profile.EXE", ".profile"},
        {"noext", "noext"},
        {"", ""},
        // "表" is 0x95 0x5C: its trail byte is a backslash and must not split the path.
        {"C:\\\x95\x5C\\\x95\x5C.EXE", "\x95\x5C"},
        {"\x95\x5C.EXE", "\x95\x5C"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::host::program_name_from_path(c.path), c.name) << c.path;
}

TEST(ProgramName, NeverPassesItsRegisterSize) {
    const std::string long_path = "/" + std::string(400, 'a');
    EXPECT_LE(rt::host::program_name_from_path(long_path).size(), 259u);
}

}  // namespace
