/*
 * Exercises a registry kept as a text file, both through Registry objects and through the parse,
 * format and escape functions. The fixture gives a test its own temporary folder, and Registry
 * objects made for the same path share nothing but that file, so what one writes another must find
 * on disk. The damage tests plant file contents first, then check reads, the first write, standard
 * error and the names left in the folder, in that order. The crash and concurrency tests fork
 * child processes that work on the same file as the parent.
 */
#include "platform/files/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/files/registry_format.h"

namespace {

namespace fs = std::filesystem;
using platform::Registry;
using platform::RegistryValue;

constexpr std::string_view error_key = "Software\\KELDAMO\\ZORIX97\\RUNTIME\\ERROR";

// Binary mode keeps CR, LF and NUL bytes as they are on disk. A file that can't be opened gives an
// empty string, so a comparison with expected contents fails instead of throwing.
std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces whatever the file held. The length comes from the view, so NUL bytes in the text are
// written too.
void write_text(const fs::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string every_byte() {
    std::string bytes;
    // The counter is an int because an eight-bit one would wrap at 255 and never end the loop.
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

// Names in the folder that a writer left as temporary files.
std::vector<std::string> temporaries_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with(".registry.tmp")) names.push_back(name);
    }
    return names;
}

// SetUp makes a new folder for each test, so tests can't see each other's files. The registry file
// itself isn't created here: it exists only once a test writes it.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the path must be in a writable
        // buffer, and the string holds the real folder name only after the call.
        std::string pattern = (fs::temp_directory_path() / "z1o0-registry-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_file = m_folder / "registry";
    }
    void TearDown() override {
        std::error_code ignored;
        // A test may have taken write permission from the folder, and without it the entries
        // inside couldn't be deleted. The error code overloads keep a failed cleanup from throwing
        // out of the teardown.
        fs::permissions(m_folder, fs::perms::owner_all, ignored);
        fs::remove_all(m_folder, ignored);
    }

    // Each call gives a new object on the same path, which lets a test check what reached the file
    // and not what one object remembers.
    Registry registry() const { return Registry(m_file.string()); }

    fs::path m_folder;
    fs::path m_file;
};

TEST_F(RegistryTest, ValuesRoundTripUnderNestedKeys) {
    {
        // The inner scope destroys the writer before the reader is made, so the values below can
        // come only from the file.
        Registry writer = registry();
        ASSERT_TRUE(writer.create_key(error_key));
        ASSERT_TRUE(writer.set_values(error_key, {{"MODL", std::string("Ptpn98")},
                                                  {"LINE", std::uint32_t{120}},
                                                  {"CODE", std::uint32_t{5}},
                                                  {"TIME", std::string("1999/09/05 08:07:06")}}));
        ASSERT_TRUE(writer.create_key("Software\\KELDAMO\\ZORIX97\\ENV"));
        ASSERT_TRUE(writer.set("Software\\KELDAMO\\ZORIX97\\ENV", "Zorix", std::string("C:\\ZORIX97\\")));
    }
    Registry reader = registry();
    EXPECT_TRUE(reader.key_exists("Software"));
    EXPECT_TRUE(reader.key_exists("Software\\KELDAMO\\ZORIX97"));
    EXPECT_FALSE(reader.key_exists("Software\\KELDAMO\\ZORIX98"));
    EXPECT_EQ(reader.query(error_key, "MODL"), RegistryValue(std::string("Ptpn98")));
    EXPECT_EQ(reader.query(error_key, "LINE"), RegistryValue(std::uint32_t{120}));
    EXPECT_EQ(reader.query(error_key, "CODE"), RegistryValue(std::uint32_t{5}));
    EXPECT_EQ(reader.query(error_key, "TIME"), RegistryValue(std::string("1999/09/05 08:07:06")));
    EXPECT_EQ(reader.query("Software\\KELDAMO\\ZORIX97\\ENV", "Zorix"),
              RegistryValue(std::string("C:\\ZORIX97\\")));
    // FUNC was never set under this key. The next check asks an ancestor for a value that its
    // descendant holds: a lookup doesn't search down the tree.
    EXPECT_EQ(reader.query(error_key, "FUNC"), std::nullopt);
    EXPECT_EQ(reader.query("Software\\KELDAMO", "MODL"), std::nullopt);
}

TEST_F(RegistryTest, DwordsKeepAllThirtyTwoBitsAndValuesMayChangeType) {
    Registry r = registry();
    ASSERT_TRUE(r.create_key("K"));
    // Zero must stay distinct from a missing value, and the last two values have the top bit set,
    // so a detour through a signed 32-bit number would show.
    for (std::uint32_t value : {0u, 1u, 65535u, 0x80000000u, 0xFFFFFFFFu}) {
        ASSERT_TRUE(r.set("K", "D", value));
        EXPECT_EQ(r.query("K", "D"), RegistryValue(value));
    }
    // A set under an existing name replaces the type along with the value: the name D now holds a
    // string and no number.
    ASSERT_TRUE(r.set("K", "D", std::string("now a string")));
    EXPECT_EQ(r.query("K", "D"), RegistryValue(std::string("now a string")));
}

TEST_F(RegistryTest, AnyBytesRoundTripAndTheFileStaysPlainText) {
    struct Case {
        std::string key, name, value;
    };
    // The backslash separates the parts of a key path, so it is taken out of the string used as a
    // key, leaving 255 bytes. Value names and values aren't split, so they are tested with all
    // 256.
    const std::string all = every_byte();
    std::string all_but_separator = all;
    std::erase(all_but_separator, '\\');
    // Strings with NUL bytes are built with an explicit length, since construction from a bare
    // literal stops at the first NUL. The "Marks" case uses characters the file format itself
    // gives a meaning to, and ends name and value in a space that must survive.
    const std::vector<Case> cases = {
        {"Bytes", all, all},
        {"Nul", std::string("a\0b", 3), std::string("\0x\0", 3)},
        {"Lines", "line\nfeed", "one\r\ntwo\nthree\n"},
        {"Marks", "%=[]# ", "=%25[x]\\ "},
        {"\x82\xDB\x82\xBD\x82\xD8\x82\xCA", "\x82\xDC\x82\xD9", "\x82\xDB\x82\xBD\x82\xD8\x82\xCA\x82\xDC"},
        {"Empty", "", ""},
        {all_but_separator, "n", "v"},
    };
    {
        Registry writer = registry();
        for (const Case& c : cases) {
            ASSERT_TRUE(writer.create_key("Top\\" + c.key));
            ASSERT_TRUE(writer.set("Top\\" + c.key, c.name, c.value));
        }
    }
    Registry reader = registry();
    for (const Case& c : cases) {
        // The key may hold control bytes, so the trace shows its escaped form.
        SCOPED_TRACE(platform::registry_escape(c.key));
        EXPECT_EQ(reader.query("Top\\" + c.key, c.name), RegistryValue(c.value));
    }
    const std::string text = read_text(m_file);
    EXPECT_TRUE(text.starts_with(std::string(platform::registry_magic) + "\n"));
    // The range test works whether char is signed or not: a byte such as 0x82 is either negative,
    // below 0x20, or 130, above 0x7E.
    for (char c : text) {
        ASSERT_TRUE(c == '\n' || (c >= 0x20 && c <= 0x7E))
            << "raw byte " << int(static_cast<unsigned char>(c));
    }
}

TEST_F(RegistryTest, KeysAndNamesCompareWithoutAsciiCase) {
    Registry r = registry();
    ASSERT_TRUE(r.create_key("Software\\KELDAMO"));
    ASSERT_TRUE(r.set("software\\keldamo", "Modl", std::string("first")));
    // Key and name differ from the previous call only in case, so this replaces "first" and adds
    // no second value.
    ASSERT_TRUE(r.set("SOFTWARE\\Keldamo", "MODL", std::string("second")));
    // A Shift-JIS pair compares exactly: its trail byte is no letter.
    ASSERT_TRUE(r.set("Software\\KELDAMO", "\x83\x41", std::string("a")));  // ア
    // The trail bytes 0x41 and 0x61 are the codes of "A" and "a". Folding case byte by byte would
    // make the two names equal, and this call would overwrite the value "a".
    ASSERT_TRUE(r.set("Software\\KELDAMO", "\x83\x61", std::string("b")));  // ヂ

    struct Lookup {
        std::string_view key, name;
        std::optional<RegistryValue> expected;
    };
    // The last two lookups must miss: a trailing space is part of a name, and a key that is a mere
    // prefix of another doesn't match it.
    const Lookup lookups[] = {
        {"Software\\KELDAMO", "MODL", std::string("second")},
        {"SOFTWARE\\KELDAMO", "modl", std::string("second")},
        {"sOfTwArE\\kElDaMo", "mOdL", std::string("second")},
        {"Software\\KELDAMO", "\x83\x41", std::string("a")},
        {"Software\\KELDAMO", "\x83\x61", std::string("b")},
        {"Software\\KELDAMO", "MODL ", std::nullopt},
        {"Software\\KELDAM", "MODL", std::nullopt},
    };
    for (const Lookup& l : lookups) {
        EXPECT_EQ(r.query(l.key, l.name), l.expected) << l.key << " / " << l.name;
    }
    EXPECT_TRUE(r.key_exists("SOFTWARE"));
    // Only the first spelling of the key is kept.
    EXPECT_NE(read_text(m_file).find("[Software\\KELDAMO]"), std::string::npos);
    EXPECT_EQ(read_text(m_file).find("[software"), std::string::npos);
}

TEST_F(RegistryTest, BackslashInsideAShiftJisPairIsNoSeparator) {
    Registry r = registry();
    const std::string hyou = "\x95\x5C";  // 表: its trail byte is "\"
    ASSERT_TRUE(r.create_key("A\\" + hyou + "\\B"));
    EXPECT_TRUE(r.key_exists("A\\" + hyou));
    // A split at each 0x5C byte would cut the path into "A", 0x95, an empty part and "B", and this
    // key would then exist.
    EXPECT_FALSE(r.key_exists("A\\\x95"));
    ASSERT_TRUE(r.set("A\\" + hyou + "\\B", "v", std::uint32_t{7}));
    // The letters around the pair are still folded while the pair itself is compared exactly.
    EXPECT_EQ(r.query("a\\" + hyou + "\\b", "V"), RegistryValue(std::uint32_t{7}));
}

TEST_F(RegistryTest, CreateKeyOnAnExistingKeyKeepsItsValues) {
    Registry r = registry();
    ASSERT_TRUE(r.create_key("A\\B"));
    ASSERT_TRUE(r.set("A\\B", "X", std::uint32_t{1}));
    ASSERT_TRUE(r.set("A", "Y", std::string("parent")));
    // Creates the key again in the same spelling, in another case, and as the parent of a new
    // child. None of the three may reset the values of A or A\B.
    ASSERT_TRUE(r.create_key("A\\B"));
    ASSERT_TRUE(r.create_key("a\\b"));
    ASSERT_TRUE(r.create_key("A\\B\\C"));
    EXPECT_EQ(r.query("A\\B", "X"), RegistryValue(std::uint32_t{1}));
    EXPECT_EQ(r.query("A", "Y"), RegistryValue(std::string("parent")));
    EXPECT_TRUE(r.key_exists("A\\B\\C"));
}

TEST_F(RegistryTest, SetOnAMissingKeyFails) {
    Registry r = registry();
    EXPECT_FALSE(r.set("Missing", "X", std::uint32_t{1}));
    // A refused set must not leave an empty registry behind: creating the file is left to
    // create_key.
    EXPECT_FALSE(fs::exists(m_file));
    ASSERT_TRUE(r.create_key("Present"));
    EXPECT_FALSE(r.set("Present\\Child", "X", std::uint32_t{1}));
    EXPECT_FALSE(r.set_values("Missing", {{"X", std::uint32_t{1}}, {"Y", std::uint32_t{2}}}));
    EXPECT_FALSE(r.key_exists("Present\\Child"));
    EXPECT_EQ(r.query("Missing", "X"), std::nullopt);
}

// The view covers a whole literal, so its data() ends in a NUL. The damage cases rely on that when
// they pass it as a plain character pointer; a view of part of a string would not do here.
constexpr std::string_view env_key = "Software\\KELDAMO\\ZORIX97\\ENV";

// A registry that holds the library folder, as an installation leaves it.
const std::string library_registry =
    "Z1O0 registry 1\n\n[Software]\n\n[Software\\KELDAMO]\n\n[Software\\KELDAMO\\ZORIX97]\n\n"
    "[Software\\KELDAMO\\ZORIX97\\ENV]\nsz Zorix=/opt/zorix/\n";

// Expects text with bare line feeds: a line that already ends in CR LF would come out with two
// CRs.
std::string with_crlf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The names in the folder that a file moved aside got.
std::vector<std::string> moved_aside_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("registry.damaged-")) names.push_back(name);
    }
    return names;
}

// "registry.damaged-YYYYMMDD-HHMMSS"
bool is_damaged_name(std::string_view name) {
    constexpr std::string_view prefix = "registry.damaged-";
    // The 15 characters after the prefix are eight digits, a dash and six digits. The prefix has
    // 17, so a matching name has 32 and its dash is at index 25. A name with anything added after
    // the time is rejected.
    if (!name.starts_with(prefix) || name.size() != prefix.size() + 15) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        bool dash = i == prefix.size() + 8;
        if (dash ? name[i] != '-' : (name[i] < '0' || name[i] > '9')) return false;
    }
    return true;
}

// Counts line feeds, so a last line without one is not counted. A result of 1 for a message thus
// also shows that it was ended properly.
std::size_t line_count(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// One lookup and its outcome in a damage case. An empty value asserts absence, which is how a case
// shows that a bad line was dropped and not half read.
struct Expected {
    const char* key;
    const char* name;
    std::optional<RegistryValue> value;  // nothing: the value must be gone
};

// A file with some damaged lines keeps every good line, when read and after the next write.
TEST_F(RegistryTest, DamagedLinesAreSkippedAndEveryGoodLineKept) {
    const std::optional<RegistryValue> library = RegistryValue(std::string("/opt/zorix/"));
    const std::string other = "[Other]\ndword N=7\n";
    struct Case {
        const char* what;
        std::string contents;
        std::vector<Expected> expected;
    };
    // Contents with NUL bytes carry exact lengths that must follow any edit: "sz A=1", NUL, " 2"
    // and the line feed make 10, and the binary block makes 16. "ELF" is a separate literal
    // because the E would otherwise be read as a further hex digit of \x7F. The number 4294967296
    // is one more than 32 bits can hold. In the last case substr(16) cuts off the first line, 15
    // characters and its line feed, so that a value can be put before the first key.
    const std::vector<Case> cases = {
        {"comment without a final line feed",
         library_registry + "# note",
         {{env_key.data(), "Zorix", library}}},
        {"value without a final line feed",
         library_registry + "sz Last=x",
         {{env_key.data(), "Zorix", library}, {env_key.data(), "Last", RegistryValue(std::string("x"))}}},
        {"one line without a type",
         library_registry + "this is not a value\n" + other,
         {{env_key.data(), "Zorix", library}, {"Other", "N", RegistryValue(std::uint32_t{7})}}},
        {"CR LF line ends",
         with_crlf(library_registry + other),
         {{env_key.data(), "Zorix", library}, {"Other", "N", RegistryValue(std::uint32_t{7})}}},
        {"a NUL byte kills only its line",
         library_registry + std::string("sz A=1\0 2\n", 10) + "sz B=2\n",
         {{env_key.data(), "Zorix", library},
          {env_key.data(), "A", std::nullopt},
          {env_key.data(), "B", RegistryValue(std::string("2"))}}},
        {"binary bytes appended",
         library_registry +
             std::string("\x7F"
                         "ELF\x02\x01\x01\0\0\0\n\xFF\xFE\n\0\n",
                         16) +
             other,
         {{env_key.data(), "Zorix", library}, {"Other", "N", RegistryValue(std::uint32_t{7})}}},
        {"bad escapes, unknown type, numbers out of range",
         library_registry + "sz A=%4\nsz B=%G1\nbinary C=00\ndword D=4294967296\ndword E=-1\nsz F=a\tb\n" +
             other,
         {{env_key.data(), "Zorix", library},
          {env_key.data(), "A", std::nullopt},
          {env_key.data(), "E", std::nullopt},
          {env_key.data(), "F", std::nullopt},
          {"Other", "N", RegistryValue(std::uint32_t{7})}}},
        {"values under a damaged key line are skipped with it",
         library_registry + "[Broken\nsz Orphan=1\n" + other,
         {{env_key.data(), "Zorix", library},
          {env_key.data(), "Orphan", std::nullopt},
          {"Other", "N", RegistryValue(std::uint32_t{7})}}},
        {"a value before the first key",
         "Z1O0 registry 1\nsz Early=1\n" + library_registry.substr(16),
         {{env_key.data(), "Zorix", library}, {"", "Early", std::nullopt}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_text(m_file, c.contents);
        // Opens the registry anew on each call, so the second run, after the write, tests the
        // rewritten file.
        auto check = [&] {
            Registry r = registry();
            for (const Expected& e : c.expected) {
                SCOPED_TRACE(e.name);
                EXPECT_EQ(r.query(e.key, e.name), e.value);
            }
        };
        check();
        // Reading never changes the file.
        EXPECT_EQ(read_text(m_file), c.contents);

        // The error log's write keeps the good lines and drops the damaged ones, quietly.
        testing::internal::CaptureStderr();
        Registry r = registry();
        EXPECT_TRUE(r.create_key(error_key));
        EXPECT_TRUE(r.set(error_key, "CODE", std::uint32_t{5}));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        check();
        EXPECT_EQ(r.query(error_key, "CODE"), RegistryValue(std::uint32_t{5}));
        // Starts at 1 so that the zero expected below must have been stored by parse_registry and
        // can't be left over from the initial value.
        std::size_t damaged = 1;
        EXPECT_TRUE(platform::parse_registry(read_text(m_file), &damaged).has_value());
        EXPECT_EQ(damaged, 0u);
        // Damage to single lines is repaired in place; moving the file aside is kept for files
        // that can't be read as a registry at all.
        EXPECT_TRUE(moved_aside_in(m_folder).empty());
    }
}

// A file that cannot be read at all reads as empty; the next write moves it aside, unchanged,
// says so in one line and writes a new file.
TEST_F(RegistryTest, AFileThatCannotBeReadIsMovedAsideBeforeTheNextWrite) {
    struct Case {
        const char* what;
        std::string contents;
        bool no_read_access = false;
    };
    // Each file contains an [A] section, so a reader that got past the unreadable part would
    // reveal itself by finding key A. The oversized file is well formed except for its length: the
    // filler is one long comment line. The binary string has 21 bytes, 10 before "[A]" and 11 from
    // there on.
    const std::vector<Case> cases = {
        {"binary file", std::string("\x7F"
                                    "ELF\x02\x01\x01\0\0\0[A]\nsz X=1\n",
                                    21)},
        {"wrong magic", "Z1O0 registry 2\n[A]\nsz X=1\n"},
        {"foreign file", "REGEDIT4\n\n[A]\n\"X\"=\"1\"\n"},
        {"file over 4 MiB",
         library_registry + "# " + std::string(platform::registry_max_file_size, 'x') + "\n[A]\nsz X=1\n"},
        {"file without read access", library_registry + "[A]\nsz X=1\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases left their moved files here; without this the count of exactly one below
        // would fail from the second case on.
        for (const std::string& name : moved_aside_in(m_folder)) fs::remove(m_folder / name);
        write_text(m_file, c.contents);
        if (c.no_read_access) {
            if (::geteuid() == 0) continue;  // permissions do not stop root
            // This replaces the whole mode, leaving write permission alone. The file can't be
            // opened for reading but can still be renamed, since that depends on the folder's
            // permissions.
            fs::permissions(m_file, fs::perms::owner_write);
        }
        Registry r = registry();
        EXPECT_FALSE(r.key_exists("A"));
        EXPECT_EQ(r.query("A", "X"), std::nullopt);
        // The file reads as empty, so key A is missing and the set is refused. A refused set is no
        // write and must not move the file aside yet.
        EXPECT_FALSE(r.set("A", "X", std::uint32_t{2}));
        EXPECT_TRUE(moved_aside_in(m_folder).empty());

        testing::internal::CaptureStderr();
        // The first write moves the old file and reports it; the second finds a good file and has
        // nothing to say. That is why the two together give one line.
        ASSERT_TRUE(r.create_key(error_key));
        ASSERT_TRUE(r.set(error_key, "CODE", std::uint32_t{5}));
        const std::string said = testing::internal::GetCapturedStderr();

        const std::vector<std::string> aside = moved_aside_in(m_folder);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(is_damaged_name(aside[0])) << aside[0];
        // A rename keeps the mode, so in the case without read access the file must be made
        // readable again before its contents can be compared.
        fs::permissions(m_folder / aside[0], fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(read_text(m_folder / aside[0]), c.contents);
        EXPECT_EQ(line_count(said), 1u) << said;
        EXPECT_NE(said.find(aside[0]), std::string::npos) << said;

        EXPECT_EQ(r.query(error_key, "CODE"), RegistryValue(std::uint32_t{5}));
        EXPECT_FALSE(r.key_exists("A"));
        EXPECT_TRUE(platform::parse_registry(read_text(m_file)).has_value());
    }
}

TEST_F(RegistryTest, TwoFilesMovedAsideInOneSecondKeepBoth) {
    // Each round puts an unreadable file over the good registry the previous round wrote. The
    // rounds are short enough to fall into the same second as a rule, where names made from the
    // time alone would collide and one file would replace another.
    for (int i = 0; i < 3; ++i) {
        write_text(m_file, "not a registry " + std::to_string(i) + "\n");
        testing::internal::CaptureStderr();
        ASSERT_TRUE(registry().create_key("K"));
        // The result is dropped, but the call is needed: GoogleTest allows one capture of standard
        // error at a time, and the next round starts another.
        testing::internal::GetCapturedStderr();
    }
    std::vector<std::string> contents;
    for (const std::string& name : moved_aside_in(m_folder)) contents.push_back(read_text(m_folder / name));
    // Directory order is unspecified, so the contents are sorted before the comparison.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents,
              (std::vector<std::string>{"not a registry 0\n", "not a registry 1\n", "not a registry 2\n"}));
}

TEST_F(RegistryTest, AnEmptyFileIsAnEmptyRegistry) {
    write_text(m_file, "");
    Registry r = registry();
    EXPECT_FALSE(r.key_exists("A"));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(r.create_key("A"));
    // An empty file lacks the first line that other files are rejected for, yet it counts as a
    // registry without keys and isn't moved aside.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(r.key_exists("A"));
    EXPECT_TRUE(moved_aside_in(m_folder).empty());
}

// Only a regular file is written. A symbolic link's target gets the new contents, renamed into
// place in the target's own folder; anything else is left alone with one line on standard error.
TEST_F(RegistryTest, ASymbolicLinkIsWrittenThroughToItsTarget) {
    const fs::path real_folder = m_folder / "real";
    const fs::path links = m_folder / "links";
    fs::create_directories(real_folder);
    fs::create_directories(links);
    struct Case {
        const char* what;
        fs::path link;
        fs::path points_to;  // as stored in the link
        fs::path target;
        bool target_exists;
    };
    // The order matters: the chain link points to "absolute", which the first case creates.
    // Relative targets are resolved from the folder of the link, so "../real/registry" leads from
    // links to real. The first three cases write to the same target one after the other, each
    // replacing MODL with its own text.
    const Case cases[] = {
        {"absolute link", links / "absolute", real_folder / "registry", real_folder / "registry", true},
        {"relative link", links / "relative", "../real/registry", real_folder / "registry", true},
        {"link to a link", links / "chain", "absolute", real_folder / "registry", true},
        {"dangling link", links / "dangling", "../real/new-registry", real_folder / "new-registry", false},
    };
    write_text(real_folder / "registry", library_registry);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_symlink(c.points_to, c.link);
        Registry r(c.link.string());
        if (c.target_exists) {
            EXPECT_EQ(r.query(env_key, "Zorix"), RegistryValue(std::string("/opt/zorix/")));
        }
        ASSERT_TRUE(r.create_key(error_key));
        ASSERT_TRUE(r.set(error_key, "MODL", std::string(c.what)));

        EXPECT_TRUE(fs::is_symlink(c.link));
        // The link's stored text must be unchanged, which a rename onto the link path would have
        // broken by replacing the link with a file.
        EXPECT_EQ(fs::read_symlink(c.link), c.points_to);
        std::optional<platform::RegistryData> data = platform::parse_registry(read_text(c.target));
        ASSERT_TRUE(data.has_value());
        // Opens the target by its own path, which shows that the write arrived there and not
        // merely that the link reads back.
        EXPECT_EQ(Registry(c.target.string()).query(error_key, "MODL"), RegistryValue(std::string(c.what)));
        if (c.target_exists) {
            EXPECT_EQ(Registry(c.target.string()).query(env_key, "Zorix"),
                      RegistryValue(std::string("/opt/zorix/")));
        }
        EXPECT_TRUE(temporaries_in(real_folder).empty());
    }
    // Nothing but the links themselves was made in their folder.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(links)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"absolute", "chain", "dangling", "relative"}));
}

TEST_F(RegistryTest, APathThatIsNoRegularFileIsLeftAlone) {
    struct Case {
        const char* what;
        fs::path path;
        std::function<bool()> make;  // false: cannot be made here
        fs::file_type type;
    };
    const fs::path fifo = m_folder / "fifo";
    const fs::path device = m_folder / "device";
    const fs::path folder = m_folder / "folder";
    const fs::path to_null = m_folder / "to-null";
    const fs::path loop = m_folder / "loop";
    // The loop is a link to its own name, so following it never reaches a file. Creating the
    // device node may be refused, and its function then returns false and the case is skipped.
    const Case cases[] = {
        {"FIFO", fifo, [&] { return ::mkfifo(fifo.c_str(), 0600) == 0; }, fs::file_type::fifo},
        {"device node", device, [&] { return ::mknod(device.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0; },
         fs::file_type::character},
        {"folder", folder, [&] { return fs::create_directory(folder); }, fs::file_type::directory},
        {"link to /dev/null", to_null,
         [&] {
             fs::create_symlink("/dev/null", to_null);
             return true;
         },
         fs::file_type::symlink},
        {"loop of links", loop,
         [&] {
             fs::create_symlink("loop", loop);
             return true;
         },
         fs::file_type::symlink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.make()) continue;  // a device node needs the privilege to make one
        Registry r(c.path.string());
        // Opening a FIFO for reading normally waits until a writer appears, so a registry that
        // simply opened the path would hang the test here.
        EXPECT_EQ(r.query(error_key, "CODE"), std::nullopt);
        EXPECT_FALSE(r.key_exists(error_key));
        testing::internal::CaptureStderr();
        // Three refused writes to one path must give a single line in total, so a program that
        // keeps logging errors doesn't repeat the message each time.
        EXPECT_FALSE(r.create_key(error_key));
        EXPECT_FALSE(r.set(error_key, "CODE", std::uint32_t{5}));
        EXPECT_FALSE(r.create_key(error_key));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(line_count(said), 1u) << said;
        EXPECT_NE(said.find(c.path.string()), std::string::npos) << said;
        // symlink_status looks at the link itself, so this also catches a link that was replaced
        // by a regular file.
        EXPECT_EQ(fs::symlink_status(c.path).type(), c.type);
        if (c.type == fs::file_type::directory) {
            EXPECT_TRUE(fs::is_empty(c.path));
        }
    }
    // No lock, temporary or moved-aside file was left beside them.
    for (const auto& entry : fs::directory_iterator(m_folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "fifo" || name == "device" || name == "folder" || name == "to-null" ||
                    name == "loop")
            << name;
    }
}

TEST_F(RegistryTest, CommentsAndBlankLinesAreSkipped) {
    write_text(m_file, "Z1O0 registry 1\n# written by hand\n\n[A]\n\nsz X=1\n# end\n");
    EXPECT_EQ(registry().query("A", "X"), RegistryValue(std::string("1")));
}

// Stands in for a crash in the middle of a write. SIGKILL can't be caught, so no destructor or
// cleanup code runs and the temporary file stays on disk.
void crash_before_rename(const std::string&) {
    std::raise(SIGKILL);
}

TEST_F(RegistryTest, ACrashBeforeTheRenameLeavesTheOldFile) {
    Registry r = registry();
    ASSERT_TRUE(r.create_key("K"));
    ASSERT_TRUE(r.set("K", "V", std::string("old")));
    const std::string before = read_text(m_file);

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The hook is set after the fork, so it changes the child's copy of the program alone and
        // the parent's later writes go through normally.
        Registry::set_write_hook(crash_before_rename);
        registry().set("K", "V", std::string("new"));
        ::_exit(0);  // not reached: the hook kills the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    EXPECT_EQ(read_text(m_file), before);
    EXPECT_EQ(r.query("K", "V"), RegistryValue(std::string("old")));
    // The crash came after the temporary file was complete, and the file was left behind.
    std::vector<std::string> strays = temporaries_in(m_folder);
    ASSERT_EQ(strays.size(), 1u);
    // The stray file parses and already holds the new value, so the data was written out in full
    // before the hook ran. Had the hook run earlier, the unchanged old file would prove little
    // about the rename.
    std::optional<platform::RegistryData> stray = platform::parse_registry(read_text(m_folder / strays[0]));
    ASSERT_TRUE(stray.has_value());
    EXPECT_EQ(stray->keys().at(0).values.at(0).second, RegistryValue(std::string("new")));

    // The next write goes through and clears the stray file.
    ASSERT_TRUE(r.set("K", "V", std::string("newer")));
    EXPECT_EQ(r.query("K", "V"), RegistryValue(std::string("newer")));
    EXPECT_TRUE(temporaries_in(m_folder).empty());
}

// Gives names such as "W2_7" for writer 2 and index 7, so no two writers use the same name and a
// lost value can be traced to its process.
std::string writer_value_name(int writer, int index) {
    std::string name = "W";
    name += std::to_string(writer);
    name += '_';
    name += std::to_string(index);
    return name;
}

TEST_F(RegistryTest, ConcurrentWritersKeepEachOthersValues) {
    // The key must exist before the children start, since set doesn't create keys.
    ASSERT_TRUE(registry().create_key("Shared"));
    constexpr int writers = 4;
    constexpr int values_each = 25;
    std::vector<pid_t> children;
    // Four processes with 25 values each make 100 writes to one file. A writer that read the file,
    // waited and then stored its stale copy would erase what the others added meanwhile, and the
    // final check of all 100 values would notice.
    for (int w = 0; w < writers; ++w) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child reports through its exit code and leaves with _exit, so it never returns
            // into GoogleTest, where its teardown would delete the folder the other writers are
            // using.
            Registry r = registry();
            bool ok = true;
            for (int i = 0; i < values_each; ++i) {
                // The set stands to the left of && so that it still runs after an earlier failure;
                // the other way round, one failure would skip the remaining writes.
                ok = r.set("Shared", writer_value_name(w, i), std::uint32_t(i)) && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Registry r = registry();
    for (int w = 0; w < writers; ++w) {
        for (int i = 0; i < values_each; ++i) {
            EXPECT_EQ(r.query("Shared", writer_value_name(w, i)), RegistryValue(std::uint32_t(i)));
        }
    }
}

// Sets environment variables for one scope and restores them after.
class EnvironmentGuard {
public:
    void set(const char* name, const char* value) {
        // Only the first change of a name saves the old value. A second change must not store the
        // guard's own value as the one to restore.
        if (!m_saved.contains(name)) {
            const char* old = std::getenv(name);
            // The text is copied because a later change to the environment may invalidate the
            // pointer from getenv. An empty optional records that the variable was unset, which
            // differs from being set to an empty string.
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        // A null pointer removes the variable, while an empty string leaves it set and empty. The
        // environment belongs to the whole process, so the effect reaches beyond this object until
        // the destructor runs.
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvironmentGuard() {
        for (const auto& [name, value] : m_saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

TEST_F(RegistryTest, TheDefaultFileFollowsTheEnvironment) {
    struct Case {
        const char* registry;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The first usable variable wins, in the order Z1O0_REGISTRY, XDG_CONFIG_HOME, HOME. Unset and
    // empty are both passed over, which is why the cases use null as well as "". The file named by
    // Z1O0_REGISTRY is taken as it stands, the other two get a path appended.
    const Case cases[] = {
        {"/r/file", "/x", "/h", "/r/file"},
        {"", "/x", "/h", "/x/z1o0/registry"},
        {nullptr, "/x", "/h", "/x/z1o0/registry"},
        {nullptr, "", "/h", "/h/.config/z1o0/registry"},
        {nullptr, nullptr, "/h", "/h/.config/z1o0/registry"},
        // A relative XDG_CONFIG_HOME is invalid and ignored.
        {nullptr, "x", "/h", "/h/.config/z1o0/registry"},
        {nullptr, "./x", "/h", "/h/.config/z1o0/registry"},
    };
    for (const Case& c : cases) {
        // Made inside the loop, so the real environment is restored before the next case sets its
        // own.
        EnvironmentGuard env;
        env.set("Z1O0_REGISTRY", c.registry);
        env.set("XDG_CONFIG_HOME", c.xdg);
        env.set("HOME", c.home);
        EXPECT_EQ(Registry::default_file(), c.expected);
        EXPECT_EQ(Registry().file(), c.expected);
    }
}

TEST_F(RegistryTest, WritingTheDefaultFileMakesAPrivateFolderAndFile) {
    EnvironmentGuard env;
    env.set("Z1O0_REGISTRY", nullptr);
    // Neither "config" nor "z1o0" exists yet, so the first write has to create both levels.
    env.set("XDG_CONFIG_HOME", (m_folder / "config").c_str());
    Registry r;
    ASSERT_EQ(r.file(), (m_folder / "config" / "z1o0" / "registry").string());
    ASSERT_TRUE(r.create_key("K"));
    ASSERT_TRUE(r.set("K", "V", std::uint32_t{1}));

    struct stat folder {
    }, file{};
    ASSERT_EQ(::stat((m_folder / "config" / "z1o0").c_str(), &folder), 0);
    ASSERT_EQ(::stat(r.file().c_str(), &file), 0);
    // The mask removes the file type bits and leaves the permissions: full access to the folder
    // and read and write access to the file, for the owner alone.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
}

TEST_F(RegistryTest, AFileInPlaceOfTheFolderMakesWritesFailQuietly) {
    // A regular file where the folder should be stops even a privileged writer.
    write_text(m_folder / "plain", "not a folder");
    Registry under_file((m_folder / "plain" / "registry").string());
    EXPECT_FALSE(under_file.create_key("K"));
    EXPECT_FALSE(under_file.set("K", "V", std::uint32_t{1}));
    EXPECT_FALSE(under_file.key_exists("K"));
    EXPECT_FALSE(Registry("").create_key("K"));
}

TEST_F(RegistryTest, AReadOnlyFolderMakesWritesFailAndKeepsTheFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    Registry r = registry();
    ASSERT_TRUE(r.create_key("K"));
    ASSERT_TRUE(r.set("K", "V", std::uint32_t{1}));
    // The folder can still be listed and entered, so the old value stays readable, but no entry
    // can be created or renamed in it. TearDown gives the write permission back.
    fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(r.set("K", "V", std::uint32_t{2}));
    EXPECT_FALSE(r.create_key("Other"));
    EXPECT_EQ(r.query("K", "V"), RegistryValue(std::uint32_t{1}));
}

TEST(RegistryFormat, EscapesEveryByteThatIsNotPlain) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The backslash stays plain although it separates keys, while "%", "=" and the brackets are
    // escaped because the format uses them.
    const Case cases[] = {
        {"Ptpn98", "Ptpn98"},
        {"1999/09/05 08:07:06", "1999/09/05 08:07:06"},
        {"C:\\ZORIX\\", "C:\\ZORIX\\"},
        {"%=[]", "%25%3D%5B%5D"},
        {std::string("\0\n\r\x7F", 4), "%00%0A%0D%7F"},
        {"\x82\xDB\xFF", "%82%DB%FF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::registry_escape(c.bytes), c.text);
        EXPECT_EQ(platform::registry_unescape(c.text), c.bytes);
    }
    // Both cases of hex digit are read, 0x4A being "J", though escaping writes capitals. The list
    // below then covers escapes cut short, digits that aren't hex, and bytes that should have been
    // escaped but stand raw.
    EXPECT_EQ(platform::registry_unescape("%4a%4A"), "JJ");
    for (std::string_view bad : {"%", "%4", "%G0", "%0G", "a\nb", "a=b", "\x82"}) {
        EXPECT_EQ(platform::registry_unescape(bad), std::nullopt) << platform::registry_escape(bad);
    }
}

TEST(RegistryFormat, FormatsKeysParentsFirstWithTypedValues) {
    platform::RegistryData data;
    // Creating A\B also creates A, which must come first in the text. The second set spells the
    // key in lower case and still reaches the same key, and S stays before D: values keep the
    // order in which they were added, not that of the alphabet.
    data.create_key("A\\B");
    data.set("A\\B", "S", std::string("x y"));
    data.set("a\\b", "D", std::uint32_t{42});
    const std::string text = platform::format_registry(data);
    EXPECT_EQ(text, "Z1O0 registry 1\n\n[A]\n\n[A\\B]\nsz S=x y\ndword D=42\n");
    EXPECT_EQ(platform::parse_registry(text), data);
}

}  // namespace

namespace {

// The lock beside the file is a regular file of its own: a folder there, or a link (dangling or
// not), makes the write fail with one line on standard error, and a dangling link's target is
// never created.
TEST_F(RegistryTest, ALockThatIsNotARegularFileIsRefusedAndTold) {
    const fs::path lock = m_folder / "registry.lock";
    const fs::path target = m_folder / "made-by-the-lock";
    const fs::path regular = m_folder / "elsewhere";
    // Creates an empty regular file for the last case to link to, so that a link is refused even
    // when what it leads to would be acceptable.
    std::ofstream(regular) << "";
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"folder", [&] { fs::create_directory(lock); }},
        {"dangling link", [&] { fs::create_symlink(target, lock); }},
        {"link to a regular file", [&] { fs::create_symlink(regular, lock); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(lock);
        c.make();
        testing::internal::CaptureStderr();
        Registry r = Registry((m_folder / (std::string("registry-") + c.name)).string());
        // Each case its own registry file, so that each tells its line once.
        const fs::path own_lock = m_folder / (std::string("registry-") + c.name + ".lock");
        // The object is built at the common name and then renamed to the lock name of this case's
        // registry, such as "registry-folder.lock". A rename moves a link itself and not its
        // target, and the absolute targets stay valid under the new name.
        fs::rename(lock, own_lock);
        EXPECT_FALSE(r.create_key(error_key));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
        // Opening the lock path with permission to create would follow the dangling link and make
        // this file.
        EXPECT_FALSE(fs::exists(target));
        fs::remove_all(own_lock);
    }
}

}  // namespace
