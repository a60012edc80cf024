// The documents agree: each program's --help, its man page and the README list the same keys,
// options and script events, and the runner's lists are the ones its script reader takes.
// Each list is read out of each document as a reader finds it there: --help's indented
// entries, the man page's tagged paragraphs, the README's tables.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windows/key_names.h"
#include "support/image_compare.h"
#include "support/shell_files.h"
#include "tools/script.h"

namespace {

namespace fs = std::filesystem;

using Names = std::set<std::string>;
using test_support::read_file;

std::string trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

// Built anew rather than replaced in place, which GCC 12 warns of falsely.
void replace_all(std::string& s, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t pos = 0;
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, pos)) {
        out.append(s, pos, at - pos).append(to);
        pos = at + from.size();
    }
    s = out.append(s, pos, std::string::npos);
}

// ---- the man pages -----------------------------------------------------------------------

// A man page's line as it reads: a font macro's arguments joined as groff sets them (.B and .I
// with spaces between, .BR and its kin alternating fonts with nothing between), the escapes
// for the minus, the times sign and fonts taken out.
std::string man_text(const std::string& line) {
    std::string text = line;
    if (line.starts_with('.')) {
        const std::size_t space = line.find(' ');
        const std::string macro = line.substr(1, space == std::string::npos ? std::string::npos : space - 1);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        std::vector<std::string> args;
        std::string word;
        bool quoted = false;
        bool in_word = false;
        for (const char c : rest) {
            if (c == '"') {
                quoted = !quoted;
                in_word = true;
            } else if (c == ' ' && !quoted) {
                if (in_word) args.push_back(word);
                word.clear();
                in_word = false;
            } else {
                word += c;
                in_word = true;
            }
        }
        if (in_word) args.push_back(word);
        const bool alternating = macro.size() == 2 &&
                                 std::string_view("BIR").find(macro[0]) != std::string::npos &&
                                 std::string_view("BIR").find(macro[1]) != std::string::npos;
        if (!alternating && macro != "B" && macro != "I") return "";
        text.clear();
        for (const std::string& a : args) {
            if (!text.empty() && !alternating) text += ' ';
            text += a;
        }
    }
    replace_all(text, "\\-", "-");
    replace_all(text, "\\(mu", "x");
    replace_all(text, "\\c", "");
    replace_all(text, "\\&", "");
    for (const char* font : {"\\fB", "\\fI", "\\fR", "\\fP"}) replace_all(text, font, "");
    return text;
}

// The lines of a man page's section, from its .SH to the next.
std::vector<std::string> man_section(const std::string& page, const std::string& name) {
    std::vector<std::string> section;
    bool in = false;
    for (const std::string& line : lines_of(page)) {
        if (line.starts_with(".SH ")) {
            in = trim(line.substr(4)) == name;
            continue;
        }
        if (in) section.push_back(line);
    }
    return section;
}

// The tags of a section's .TP paragraphs, as they read.
std::vector<std::string> man_tags(const std::vector<std::string>& section) {
    std::vector<std::string> tags;
    for (std::size_t i = 0; i + 1 < section.size(); ++i) {
        if (section[i] == ".TP") tags.push_back(trim(man_text(section[i + 1])));
    }
    return tags;
}

// The text of the .TP paragraph whose tag begins with `word`.
std::string man_body(const std::vector<std::string>& section, const std::string& word) {
    std::string body;
    for (std::size_t i = 0; i + 1 < section.size(); ++i) {
        if (section[i] != ".TP" || !man_text(section[i + 1]).starts_with(word + " ")) continue;
        for (std::size_t j = i + 2; j < section.size(); ++j) {
            if (section[j] == ".TP" || section[j] == ".PP" || section[j].starts_with(".SH")) break;
            body += man_text(section[j]) + " ";
        }
    }
    return body;
}

// ---- --help ------------------------------------------------------------------------------

struct HelpEntry {
    std::string tag;
    std::string text;  // what follows the tag, on its line and the lines indented under it
};

// The entries of --help's block under the line `header` ("Keys:"), up to a blank line: a line
// indented by two spaces begins an entry, its tag ending at two spaces in a row; a line
// indented further goes on with the entry; one not indented is a heading within the block.
std::vector<HelpEntry> help_entries(const std::string& help, const std::string& header) {
    std::vector<HelpEntry> entries;
    bool in = false;
    for (const std::string& line : lines_of(help)) {
        if (!in) {
            in = line == header;
            continue;
        }
        if (trim(line).empty()) break;
        if (line.starts_with("  ") && line.size() > 2 && line[2] != ' ') {
            const std::size_t gap = line.find("  ", 2);
            entries.push_back({trim(line.substr(2, gap == std::string::npos ? std::string::npos : gap - 2)),
                               gap == std::string::npos ? "" : trim(line.substr(gap))});
        } else if (line.starts_with("   ") && !entries.empty()) {
            entries.back().text.append(" ").append(trim(line));
        }
    }
    return entries;
}

std::vector<std::string> help_tags(const std::string& help, const std::string& header) {
    std::vector<std::string> tags;
    for (const HelpEntry& e : help_entries(help, header)) tags.push_back(e.tag);
    return tags;
}

std::string help_body(const std::string& help, const std::string& header, const std::string& word) {
    for (const HelpEntry& e : help_entries(help, header)) {
        if (e.tag.starts_with(word + " ")) return e.text;
    }
    return "";
}

// ---- the README --------------------------------------------------------------------------

std::vector<std::string> table_cells(const std::string& row) {
    std::vector<std::string> cells;
    std::size_t pos = 1;
    while (pos < row.size()) {
        std::size_t end = row.find('|', pos);
        if (end == std::string::npos) break;
        std::string cell = trim(row.substr(pos, end - pos));
        replace_all(cell, "`", "");
        cells.push_back(cell);
        pos = end + 1;
    }
    return cells;
}

// The rows of every table of the README whose first header cell is `header`, as cells with
// their code marks taken out.
std::vector<std::vector<std::string>> readme_rows(const std::string& readme, const std::string& header) {
    std::vector<std::vector<std::string>> rows;
    bool in = false;
    for (const std::string& line : lines_of(readme)) {
        if (!line.starts_with('|')) {
            in = false;
            continue;
        }
        const std::vector<std::string> cells = table_cells(line);
        if (cells.empty() || cells[0].starts_with("---")) continue;
        if (!in) {
            in = cells[0] == header;
            continue;
        }
        rows.push_back(cells);
    }
    return rows;
}

std::vector<std::string> readme_tags(const std::string& readme, const std::string& header) {
    std::vector<std::string> tags;
    for (const auto& row : readme_rows(readme, header)) tags.push_back(row[0]);
    return tags;
}

std::string readme_body(const std::string& readme, const std::string& header, const std::string& word) {
    for (const auto& row : readme_rows(readme, header)) {
        if (row.size() > 1 && row[0].starts_with(word + " ")) return row[1];
    }
    return "";
}

// ---- lists out of tags -------------------------------------------------------------------

// The items a tag names: "6, 3, 9 or cursor right" names 6, 3, 9 and "cursor right"; "Y / N"
// Y and N. A range, written "A to B", "A … B" or "A..B", is one item "A to B".
Names items(const std::vector<std::string>& tags) {
    Names names;
    for (std::string tag : tags) {
        replace_all(tag, "…", " to ");
        replace_all(tag, "..", " to ");
        for (const char* separator : {", ", " or ", " / "}) replace_all(tag, separator, "|");
        std::size_t pos = 0;
        while (pos <= tag.size()) {
            std::size_t end = tag.find('|', pos);
            if (end == std::string::npos) end = tag.size();
            std::string item = trim(tag.substr(pos, end - pos));
            replace_all(item, "  ", " ");
            if (!item.empty()) names.insert(item);
            pos = end + 1;
        }
    }
    return names;
}

// The first words of the items: the options without their values, the events without their
// arguments.
Names first_words(const std::vector<std::string>& tags) {
    Names names;
    for (const std::string& item : items(tags)) names.insert(item.substr(0, item.find(' ')));
    return names;
}

// The key names of a description: its words that begin with a capital letter, a range "A to B"
// (or "A … B", "A..B") as one, punctuation around them taken off.
Names key_names(std::string text) {
    replace_all(text, "…", " to ");
    replace_all(text, "..", " to ");
    std::vector<std::string> words;
    std::string word;
    for (const char c : text + " ") {
        if (std::isspace(static_cast<unsigned char>(c))) {
            while (!word.empty() && std::string_view(",.;:()").find(word.back()) != std::string_view::npos)
                word.pop_back();
            while (!word.empty() && std::string_view("(").find(word.front()) != std::string_view::npos)
                word.erase(word.begin());
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    Names names;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w.size() < 2 || !std::isupper(static_cast<unsigned char>(w[0]))) continue;
        if (i + 2 < words.size() && words[i + 1] == "to") {
            names.insert(w + " to " + words[i + 2]);
            i += 2;
        } else {
            names.insert(w);
        }
    }
    return names;
}

// ---- the documents -----------------------------------------------------------------------

std::string help_of(const std::string& program) {
    const std::string dir = test_support::output_dir() + "/e2e/docs-" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(dir);
    const test_support::ProgramRun r = test_support::run_program_in(
        dir, "env -u DISPLAY -u WAYLAND_DISPLAY " + test_support::shell_quoted(program), {"--help"});
    EXPECT_EQ(r.status, 0) << program << ": " << r.err;
    return r.out;
}

const std::string& readme() {
    static const std::string text = read_file(DOCS_README);
    return text;
}

std::string man_page(const char* name) {
    const std::string page = read_file(std::string(DOCS_MAN_DIR) + "/" + name);
    EXPECT_FALSE(page.empty()) << name;
    return page;
}

// The runner's events, as its script reader names them.
Names script_events() {
    Names names;
    for (int i = 0; i < 256; ++i) {
        const std::string_view name = runner::script_event_name(static_cast<runner::ScriptAction>(i));
        if (!name.empty()) names.insert(std::string(name));
    }
    return names;
}

TEST(Documents, TheRunnersOptionsAgree) {
    const Names help = first_words(help_tags(help_of(PTPN98_HEADLESS), "Options:"));
    const Names man = first_words(man_tags(man_section(man_page("ptpn98-headless.1"), "OPTIONS")));
    const Names readme_options = first_words(readme_tags(readme(), "ptpn98-headless option"));
    EXPECT_TRUE(help.contains("--start-time") && help.contains("-h") && help.contains("--version"))
        << testing::PrintToString(help);
    EXPECT_EQ(man, help) << "ptpn98-headless(1) and --help";
    EXPECT_EQ(readme_options, help) << "the README and --help";
}

TEST(Documents, TheRunnersScriptEventsAreTheOnesItReads) {
    const Names reader = script_events();
    ASSERT_TRUE(reader.contains("key") && reader.contains("wheel") && reader.contains("show"));
    EXPECT_EQ(first_words(help_tags(help_of(PTPN98_HEADLESS), "Events:")), reader) << "--help";
    EXPECT_EQ(first_words(man_tags(man_section(man_page("ptpn98-headless.1"), "SCRIPT"))), reader)
        << "ptpn98-headless(1)";
    EXPECT_EQ(first_words(readme_tags(readme(), "script event")), reader) << "the README";
}

// The names `key K` takes, in each document, and each of them a key the script reader knows.
TEST(Documents, TheRunnersKeyNamesAgreeAndAreKeys) {
    const Names help = key_names(help_body(help_of(PTPN98_HEADLESS), "Events:", "key"));
    const Names man = key_names(man_body(man_section(man_page("ptpn98-headless.1"), "SCRIPT"), "key"));
    const Names readme_keys = key_names(readme_body(readme(), "script event", "key"));
    EXPECT_TRUE(help.contains("Pause") && help.contains("F1 to F12") && help.contains("Shift+"))
        << testing::PrintToString(help);
    EXPECT_EQ(man, help) << "ptpn98-headless(1) and --help";
    EXPECT_EQ(readme_keys, help) << "the README and --help";
    for (const std::string& name : help) {
        std::vector<std::string> keys;
        const std::size_t to = name.find(" to ");
        if (name.ends_with('+')) {
            keys.push_back(name + "a");  // a prefix, before a key
        } else if (to != std::string::npos) {
            // A range of numbered keys: its first and last, and every one between.
            const std::string first = name.substr(0, to);
            const std::string last = name.substr(to + 4);
            std::size_t digits = first.find_first_of("0123456789");
            ASSERT_NE(digits, std::string::npos) << name;
            const std::string stem = first.substr(0, digits);
            ASSERT_TRUE(last.starts_with(stem)) << name;
            for (int n = std::stoi(first.substr(digits)); n <= std::stoi(last.substr(digits)); ++n)
                keys.push_back(stem + std::to_string(n));
        } else {
            keys.push_back(name);
        }
        for (const std::string& key : keys)
            EXPECT_TRUE(platform::parse_key_name(key, true).has_value()) << key;
    }
}

#ifdef PTPN98_GAME

TEST(Documents, TheGamesOptionsAgree) {
    const Names help = first_words(help_tags(help_of(PTPN98_GAME), "Options:"));
    EXPECT_TRUE(help.contains("--scale") && help.contains("--fullscreen") && help.contains("-h"))
        << testing::PrintToString(help);
    EXPECT_EQ(first_words(man_tags(man_section(man_page("ptpn98.6"), "OPTIONS"))), help) << "ptpn98(6)";
    EXPECT_EQ(first_words(readme_tags(readme(), "ptpn98 option")), help) << "the README";
}

// The game's keys and the window's own: every key each document names.
TEST(Documents, TheGamesKeysAgree) {
    const Names help = items(help_tags(help_of(PTPN98_GAME), "Keys:"));
    for (const char* key :
         {"cursor right", "Y", "Ctrl+C", "Shift+F10", "Pause", "Alt+P", "Ctrl+1 to Ctrl+4", "F12"})
        EXPECT_TRUE(help.contains(key)) << key << " in " << testing::PrintToString(help);
    EXPECT_EQ(items(man_tags(man_section(man_page("ptpn98.6"), "KEYS"))), help) << "ptpn98(6)";
    EXPECT_EQ(items(readme_tags(readme(), "key")), help) << "the README";
}

// The gamepad's buttons: every button each document names.
TEST(Documents, TheGamesPadButtonsAgree) {
    const Names help = items(help_tags(help_of(PTPN98_GAME), "Gamepad:"));
    for (const char* button : {"d-pad left", "right shoulder", "A", "B", "X", "Start", "Back"})
        EXPECT_TRUE(help.contains(button)) << button << " in " << testing::PrintToString(help);
    EXPECT_EQ(items(man_tags(man_section(man_page("ptpn98.6"), "GAMEPAD"))), help) << "ptpn98(6)";
    EXPECT_EQ(items(readme_tags(readme(), "gamepad button")), help) << "the README";
}

#endif

// The readers themselves, on a line of each kind.
TEST(Documents, TheReadersReadEachForm) {
    EXPECT_EQ(man_text(".BR 6 \", \" 3 \" or cursor right\""), "6, 3 or cursor right");
    EXPECT_EQ(man_text(".BI \\-\\-scale \" N\""), "--scale N");
    EXPECT_EQ(man_text(".B any key"), "any key");
    EXPECT_EQ(man_text("in \\fI~/Pictures\\fP."), "in ~/Pictures.");
    EXPECT_EQ(man_text(".SH KEYS"), "");
    EXPECT_EQ(items({"Ctrl+1 … Ctrl+4", "Y / N", "F1..F12, Pause or the Menu key"}),
              (Names{"Ctrl+1 to Ctrl+4", "Y", "N", "F1 to F12", "Pause", "the Menu key"}));
    EXPECT_EQ(first_words({"--help, -h", "menu-open, menu-close", "resize W H"}),
              (Names{"--help", "-h", "menu-open", "menu-close", "resize"}));
    EXPECT_EQ(key_names("A key: a character, or Left, F1 to F12 (the keys), Numpad0 … Numpad9, (Shift+ and"),
              (Names{"Left", "F1 to F12", "Numpad0 to Numpad9", "Shift+"}));
    const std::string help = "Keys:\n  a, b  does\n        more\nHeading:\n  c d\n\n  e  after\n";
    const std::vector<HelpEntry> entries = help_entries(help, "Keys:");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].tag, "a, b");
    EXPECT_EQ(entries[0].text, "does more");
    EXPECT_EQ(entries[1].tag, "c d");
    const std::string readme_text =
        "| key | does |\n|---|---|\n| `a` or b | x |\n\n| other | y |\n|---|---|\n| c | z |\n";
    EXPECT_EQ(readme_tags(readme_text, "key"), (std::vector<std::string>{"a or b"}));
}

}  // namespace
