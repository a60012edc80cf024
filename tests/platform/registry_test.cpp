#include "platform/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/registry_format.h"

namespace {

namespace fs = std::filesystem;
using platform::Registry;
using platform::RegistryValue;

constexpr std::string_view error_key = "Software\\KELDAMO\\ZORIX97\\RUNTIME\\ERROR";

std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void write_text(const fs::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string every_byte() {
    std::string bytes;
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

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "z1o0-registry-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_file = m_folder / "registry";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(m_folder, fs::perms::owner_all, ignored);
        fs::remove_all(m_folder, ignored);
    }

    Registry registry() const { return Registry(m_file.string()); }

    fs::path m_folder;
    fs::path m_file;
};

TEST_F(RegistryTest, ValuesRoundTripUnderNestedKeys) {
    {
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
    EXPECT_EQ(reader.query(error_key, "FUNC"), std::nullopt);
    EXPECT_EQ(reader.query("Software\\KELDAMO", "MODL"), std::nullopt);
}

TEST_F(RegistryTest, DwordsKeepAllThirtyTwoBitsAndValuesMayChangeType) {
    Registry r = registry();
    ASSERT_TRUE(r.create_key("K"));
    for (std::uint32_t value : {0u, 1u, 65535u, 0x80000000u, 0xFFFFFFFFu}) {
        ASSERT_TRUE(r.set("K", "D", value));
        EXPECT_EQ(r.query("K", "D"), RegistryValue(value));
    }
    ASSERT_TRUE(r.set("K", "D", std::string("now a string")));
    EXPECT_EQ(r.query("K", "D"), RegistryValue(std::string("now a string")));
}

TEST_F(RegistryTest, AnyBytesRoundTripAndTheFileStaysPlainText) {
    struct Case {
        std::string key, name, value;
    };
    const std::string all = every_byte();
    std::string all_but_separator = all;
    std::erase(all_but_separator, '\\');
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
        SCOPED_TRACE(platform::registry_escape(c.key));
        EXPECT_EQ(reader.query("Top\\" + c.key, c.name), RegistryValue(c.value));
    }
    const std::string text = read_text(m_file);
    EXPECT_TRUE(text.starts_with(std::string(platform::registry_magic) + "\n"));
    for (char c : text) {
        ASSERT_TRUE(c == '\n' || (c >= 0x20 && c <= 0x7E))
            << "raw byte " << int(static_cast<unsigned char>(c));
    }
}

TEST_F(RegistryTest, KeysAndNamesCompareWithoutAsciiCase) {
    Registry r = registry();
    ASSERT_TRUE(r.create_key("Software\\KELDAMO"));
    ASSERT_TRUE(r.set("software\\keldamo", "Modl", std::string("first")));
    ASSERT_TRUE(r.set("SOFTWARE\\Keldamo", "MODL", std::string("second")));
    // A Shift-JIS pair compares exactly: its trail byte is no letter.
    ASSERT_TRUE(r.set("Software\\KELDAMO", "\x83\x41", std::string("a")));  // ア
    ASSERT_TRUE(r.set("Software\\KELDAMO", "\x83\x61", std::string("b")));  // ヂ

    struct Lookup {
        std::string_view key, name;
        std::optional<RegistryValue> expected;
    };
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
    EXPECT_FALSE(r.key_exists("A\\\x95"));
    ASSERT_TRUE(r.set("A\\" + hyou + "\\B", "v", std::uint32_t{7}));
    EXPECT_EQ(r.query("a\\" + hyou + "\\b", "V"), RegistryValue(std::uint32_t{7}));
}

TEST_F(RegistryTest, CreateKeyOnAnExistingKeyKeepsItsValues) {
    Registry r = registry();
    ASSERT_TRUE(r.create_key("A\\B"));
    ASSERT_TRUE(r.set("A\\B", "X", std::uint32_t{1}));
    ASSERT_TRUE(r.set("A", "Y", std::string("parent")));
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
    EXPECT_FALSE(fs::exists(m_file));
    ASSERT_TRUE(r.create_key("Present"));
    EXPECT_FALSE(r.set("Present\\Child", "X", std::uint32_t{1}));
    EXPECT_FALSE(r.set_values("Missing", {{"X", std::uint32_t{1}}, {"Y", std::uint32_t{2}}}));
    EXPECT_FALSE(r.key_exists("Present\\Child"));
    EXPECT_EQ(r.query("Missing", "X"), std::nullopt);
}

TEST_F(RegistryTest, ADamagedFileReadsAsEmptyAndTheNextWriteReplacesIt) {
    struct Damage {
        const char* what;
        std::string contents;
    };
    const std::string good_tail = "[A]\nsz X=1\n";
    const std::vector<Damage> damages = {
        {"empty file", ""},
        {"binary garbage", std::string("\x7F"
                                       "ELF\x02\x01\x01\0\0\0[A]\nsz X=1\n",
                                       21)},
        {"wrong magic", "Z1O0 registry 2\n" + good_tail},
        {"foreign file", "REGEDIT4\n\n[A]\n\"X\"=\"1\"\n"},
        {"truncated escape", "Z1O0 registry 1\n[A]\nsz X=%4\n"},
        {"bad escape digit", "Z1O0 registry 1\n[A]\nsz X=%G1\n"},
        {"value line without key", "Z1O0 registry 1\nsz X=1\n[A]\n"},
        {"truncated line", "Z1O0 registry 1\n[A]\nsz X=1"},
        {"unknown type", "Z1O0 registry 1\n[A]\nbinary X=00\n"},
        {"dword out of range", "Z1O0 registry 1\n[A]\ndword X=4294967296\n"},
        {"dword not a number", "Z1O0 registry 1\n[A]\ndword X=-1\n"},
        {"raw control byte", "Z1O0 registry 1\n[A]\nsz X=a\tb\n"},
        {"unclosed key", "Z1O0 registry 1\n[A\nsz X=1\n"},
        {"huge file",
         "Z1O0 registry 1\n[A]\nsz X=" + std::string(platform::registry_max_file_size, 'x') + "\n"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        write_text(m_file, d.contents);
        Registry r = registry();
        EXPECT_FALSE(r.key_exists("A"));
        EXPECT_EQ(r.query("A", "X"), std::nullopt);
        EXPECT_FALSE(r.set("A", "X", std::uint32_t{2}));

        ASSERT_TRUE(r.create_key("B"));
        ASSERT_TRUE(r.set("B", "Y", std::uint32_t{3}));
        EXPECT_EQ(r.query("B", "Y"), RegistryValue(std::uint32_t{3}));
        EXPECT_FALSE(r.key_exists("A"));
        EXPECT_TRUE(platform::parse_registry(read_text(m_file)).has_value());
    }
}

TEST_F(RegistryTest, CommentsAndBlankLinesAreSkipped) {
    write_text(m_file, "Z1O0 registry 1\n# written by hand\n\n[A]\n\nsz X=1\n# end\n");
    EXPECT_EQ(registry().query("A", "X"), RegistryValue(std::string("1")));
}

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
    std::optional<platform::RegistryData> stray = platform::parse_registry(read_text(m_folder / strays[0]));
    ASSERT_TRUE(stray.has_value());
    EXPECT_EQ(stray->keys().at(0).values.at(0).second, RegistryValue(std::string("new")));

    // The next write goes through and clears the stray file.
    ASSERT_TRUE(r.set("K", "V", std::string("newer")));
    EXPECT_EQ(r.query("K", "V"), RegistryValue(std::string("newer")));
    EXPECT_TRUE(temporaries_in(m_folder).empty());
}

std::string writer_value_name(int writer, int index) {
    std::string name = "W";
    name += std::to_string(writer);
    name += '_';
    name += std::to_string(index);
    return name;
}

TEST_F(RegistryTest, ConcurrentWritersKeepEachOthersValues) {
    ASSERT_TRUE(registry().create_key("Shared"));
    constexpr int writers = 4;
    constexpr int values_each = 25;
    std::vector<pid_t> children;
    for (int w = 0; w < writers; ++w) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Registry r = registry();
            bool ok = true;
            for (int i = 0; i < values_each; ++i) {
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
        if (!m_saved.contains(name)) {
            const char* old = std::getenv(name);
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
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
    const Case cases[] = {
        {"/r/file", "/x", "/h", "/r/file"},
        {"", "/x", "/h", "/x/z1o0/registry"},
        {nullptr, "/x", "/h", "/x/z1o0/registry"},
        {nullptr, "", "/h", "/h/.config/z1o0/registry"},
        {nullptr, nullptr, "/h", "/h/.config/z1o0/registry"},
    };
    for (const Case& c : cases) {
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
    env.set("XDG_CONFIG_HOME", (m_folder / "config").c_str());
    Registry r;
    ASSERT_EQ(r.file(), (m_folder / "config" / "z1o0" / "registry").string());
    ASSERT_TRUE(r.create_key("K"));
    ASSERT_TRUE(r.set("K", "V", std::uint32_t{1}));

    struct stat folder {
    }, file{};
    ASSERT_EQ(::stat((m_folder / "config" / "z1o0").c_str(), &folder), 0);
    ASSERT_EQ(::stat(r.file().c_str(), &file), 0);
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
    EXPECT_EQ(platform::registry_unescape("%4a%4A"), "JJ");
    for (std::string_view bad : {"%", "%4", "%G0", "%0G", "a\nb", "a=b", "\x82"}) {
        EXPECT_EQ(platform::registry_unescape(bad), std::nullopt) << platform::registry_escape(bad);
    }
}

TEST(RegistryFormat, FormatsKeysParentsFirstWithTypedValues) {
    platform::RegistryData data;
    data.create_key("A\\B");
    data.set("A\\B", "S", std::string("x y"));
    data.set("a\\b", "D", std::uint32_t{42});
    const std::string text = platform::format_registry(data);
    EXPECT_EQ(text, "Z1O0 registry 1\n\n[A]\n\n[A\\B]\nsz S=x y\ndword D=42\n");
    EXPECT_EQ(platform::parse_registry(text), data);
}

}  // namespace
