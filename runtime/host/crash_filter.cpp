// The crash filter: fatal signal handlers that report the module and line and show a box.
#include "host/crash_filter.h"

#include <langinfo.h>
#include <locale.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/run_context.h"
#include "host/prologue.h"
#include "platform/base/sjis.h"
#include "platform/windows/window_system.h"

extern char** environ;

namespace rt::host {

namespace {

constexpr std::array<int, 5> fatal_signals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything the handler needs is prepared here, before any crash. This is the process's, not a
// run's: signal dispositions belong to the process and the handler may read only plain static
// memory; each installation at start-up prepares it afresh and the end of the run removes it.
constexpr std::size_t path_capacity = 4096;
constexpr std::size_t caption_capacity = 257;  // a title of up to 256 bytes and its NUL
constexpr std::size_t piece_capacity = 128;
char g_helper[path_capacity];
char g_caption[caption_capacity];
char g_prefix[piece_capacity];     // "続行不可能なエラーが発生しました " in CP932
char g_line_mark[piece_capacity];  // "行" in CP932
std::size_t g_prefix_length = 0;
std::size_t g_line_mark_length = 0;

// The text the handler formats for the box (CP932): prefix, a module name of at most its
// record's capacity, the line, and room for the line feed.
char g_text[piece_capacity * 2 + ModuleRecord::name_capacity + 16];

// Standard error gets the text in UTF-8 when the locale's codeset is UTF-8, so that it reads
// in the terminal; the pieces and a table of the CP932 characters are made at start-up.
bool g_utf8_line = false;
char g_utf8_prefix[piece_capacity];
char g_utf8_line_mark[piece_capacity];
std::size_t g_utf8_prefix_length = 0;
std::size_t g_utf8_line_mark_length = 0;
// The row of each lead byte in the table below, in the order of the lead bytes.
constexpr std::array<std::uint8_t, 256> lead_rows = [] {
    std::array<std::uint8_t, 256> rows{};
    std::uint8_t n = 0;
    for (unsigned b = 0; b < 256; ++b)
        if (platform::sjis::is_lead_byte(static_cast<std::uint8_t>(b))) rows[b] = n++;
    return rows;
}();
constexpr std::size_t lead_bytes = lead_rows[0xFC] + 1u;
static_assert(lead_bytes == 60, "CP932 has 60 lead bytes");
// Each CP932 character's code point, 0 where it has none: the single bytes, then for each of
// the lead bytes its 256 possible trail bytes. CP932 has only characters of the BMP.
char16_t g_code_points[256 + lead_bytes * 256];
bool g_code_points_made = false;
// A UTF-8 character takes at most 3 bytes for each CP932 byte of the module name.
char g_utf8_text[piece_capacity * 2 + ModuleRecord::name_capacity * 3 + 16];

struct sigaction g_previous[fatal_signals.size()];
bool g_installed = false;
// Alternate stack, so that a stack overflow still runs the handler.
constexpr std::size_t alt_stack_size = 64 * 1024;
alignas(16) char g_alt_stack[alt_stack_size];
stack_t g_previous_alt_stack;
volatile sig_atomic_t g_crashed = 0;

void copy_piece(char* to, std::size_t capacity, std::size_t& length, std::string_view from) {
    length = std::min(from.size(), capacity - 1);
    std::memcpy(to, from.data(), length);
    to[length] = '\0';
}

std::size_t lead_index(unsigned char lead) {
    return lead_rows[lead];
}

void make_code_points() {
    if (g_code_points_made) return;
    for (unsigned b = 0; b < 256; ++b) {
        const std::optional<char32_t> cp = platform::sjis::to_code_point(static_cast<std::uint16_t>(b));
        g_code_points[b] = cp && *cp <= 0xFFFF ? static_cast<char16_t>(*cp) : u'\0';
    }
    for (unsigned lead = 0; lead < 256; ++lead) {
        if (!platform::sjis::is_lead_byte(static_cast<std::uint8_t>(lead))) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            const std::optional<char32_t> cp =
                platform::sjis::to_code_point(static_cast<std::uint16_t>(lead << 8 | trail));
            g_code_points[256 + lead_index(static_cast<unsigned char>(lead)) * 256 + trail] =
                cp && *cp <= 0xFFFF ? static_cast<char16_t>(*cp) : u'\0';
        }
    }
    g_code_points_made = true;
}

// Whether the locale that the environment names (LC_ALL, LC_CTYPE, LANG) has the codeset
// UTF-8, whether or not the program has set its own locale from it.
bool locale_codeset_is_utf8() {
    if (const locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
        const bool utf8 = std::string_view(::nl_langinfo_l(CODESET, locale)) == "UTF-8";
        ::freelocale(locale);
        return utf8;
    }
    // A locale that is not installed still tells, by its name, what the terminal shows.
    const char* name = nullptr;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        name = std::getenv(variable);
        if (name != nullptr && *name != '\0') break;
    }
    if (name == nullptr) return false;
    std::string_view codeset(name);
    const std::size_t dot = codeset.find('.');
    if (dot == std::string_view::npos) return false;
    codeset = codeset.substr(dot + 1, codeset.find('@', dot) - dot - 1);
    std::string folded;
    for (const char c : codeset) {
        if (c != '-') folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return folded == "utf8";
}

// Async-signal-safe from here on.

std::size_t append(char* to, std::size_t at, std::size_t capacity, const char* from, std::size_t n) {
    for (std::size_t i = 0; i < n && at + 1 < capacity; ++i) to[at++] = from[i];
    return at;
}

std::size_t append_unsigned(char* to, std::size_t at, std::size_t capacity, unsigned value) {
    char digits[12];
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0 && at + 1 < capacity) to[at++] = digits[--n];
    return at;
}

std::size_t append_code_point(char* to, std::size_t at, std::size_t capacity, char32_t cp) {
    char bytes[3];
    std::size_t n = 0;
    if (cp < 0x80) {
        bytes[n++] = static_cast<char>(cp);
    } else if (cp < 0x800) {
        bytes[n++] = static_cast<char>(0xC0 | cp >> 6);
        bytes[n++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        bytes[n++] = static_cast<char>(0xE0 | cp >> 12);
        bytes[n++] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        bytes[n++] = static_cast<char>(0x80 | (cp & 0x3F));
    }
    // A character is written whole or not at all.
    if (at + n >= capacity) return at;
    return append(to, at, capacity, bytes, n);
}

// The CP932 name in UTF-8 through the table; a byte that starts no character becomes U+FFFD.
std::size_t append_name_as_utf8(char* to, std::size_t at, std::size_t capacity, const char* name,
                                std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(name[i]);
        char16_t cp = u'\0';
        if (platform::sjis::is_lead_byte(b) && i + 1 < length) {
            cp = g_code_points[256 + lead_index(b) * 256 + static_cast<unsigned char>(name[i + 1])];
            if (cp != u'\0') ++i;
        } else {
            cp = g_code_points[b];
        }
        at = append_code_point(to, at, capacity, cp != u'\0' ? cp : U'\uFFFD');
    }
    return at;
}

void write_all(int fd, const char* bytes, std::size_t n) {
    while (n > 0) {
        const ssize_t written = ::write(fd, bytes, n);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        bytes += written;
        n -= static_cast<std::size_t>(written);
    }
}

// Runs the helper with the caption and the text and waits until its box is closed.
void show_box(std::size_t text_length) {
    if (g_helper[0] == '\0') return;
    g_text[text_length] = '\0';
    char* argv[] = {g_helper, g_caption, g_text, nullptr};
    const pid_t pid = ::_Fork();
    if (pid < 0) return;
    if (pid == 0) {
        ::execve(g_helper, argv, environ);
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

void die_of(int signal_number) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal_number, &fallback, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal_number);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(signal_number);
    // A fault that was not raised comes back when the instruction runs again, now fatal.
}

void on_fatal_signal(int signal_number) {
    if (g_crashed != 0) {
        die_of(signal_number);
        return;
    }
    g_crashed = 1;
    const int saved_errno = errno;

    const ModuleRecord* module = core::context().current_module;
    const unsigned line = core::context().current_line;
    std::size_t name_length = 0;
    if (module != nullptr) {
        while (name_length < ModuleRecord::name_capacity && module->name[name_length] != '\0') ++name_length;
    }
    std::size_t n = 0;
    n = append(g_text, n, sizeof g_text, g_prefix, g_prefix_length);
    if (module != nullptr) n = append(g_text, n, sizeof g_text, module->name, name_length);
    n = append(g_text, n, sizeof g_text, " [", 2);
    n = append_unsigned(g_text, n, sizeof g_text, line);
    n = append(g_text, n, sizeof g_text, g_line_mark, g_line_mark_length);
    n = append(g_text, n, sizeof g_text, "]", 1);

    if (g_utf8_line) {
        std::size_t u = 0;
        u = append(g_utf8_text, u, sizeof g_utf8_text, g_utf8_prefix, g_utf8_prefix_length);
        if (module != nullptr)
            u = append_name_as_utf8(g_utf8_text, u, sizeof g_utf8_text, module->name, name_length);
        u = append(g_utf8_text, u, sizeof g_utf8_text, " [", 2);
        u = append_unsigned(g_utf8_text, u, sizeof g_utf8_text, line);
        u = append(g_utf8_text, u, sizeof g_utf8_text, g_utf8_line_mark, g_utf8_line_mark_length);
        u = append(g_utf8_text, u, sizeof g_utf8_text, "]", 1);
        g_utf8_text[u] = '\n';
        write_all(STDERR_FILENO, g_utf8_text, u + 1);
    } else {
        g_text[n] = '\n';
        write_all(STDERR_FILENO, g_text, n + 1);
    }
    show_box(n);

    errno = saved_errno;
    die_of(signal_number);
}

std::string helper_beside_executable() {
    char path[path_capacity];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    std::string exe(path, static_cast<std::size_t>(n));
    const std::size_t slash = exe.rfind('/');
    if (slash == std::string::npos) return {};
    return exe.substr(0, slash + 1) + crash_box_program;
}

}  // namespace

void install_crash_filter(const std::string& helper) {
    if (g_installed) remove_crash_filter();
    const std::string path = helper.empty() ? helper_beside_executable() : helper;
    std::size_t ignored = 0;
    copy_piece(g_helper, sizeof g_helper, ignored, path.size() < sizeof g_helper ? path : std::string());
    const platform::WindowId main = core::context().main_window;
    copy_piece(g_caption, sizeof g_caption, ignored,
               main != 0 ? platform::window_title(main) : std::string());
    copy_piece(g_prefix, sizeof g_prefix, g_prefix_length,
               platform::sjis::from_utf8("続行不可能なエラーが発生しました "));
    copy_piece(g_line_mark, sizeof g_line_mark, g_line_mark_length, platform::sjis::from_utf8("行"));
    g_utf8_line = locale_codeset_is_utf8();
    if (g_utf8_line) {
        copy_piece(g_utf8_prefix, sizeof g_utf8_prefix, g_utf8_prefix_length,
                   "続行不可能なエラーが発生しました ");
        copy_piece(g_utf8_line_mark, sizeof g_utf8_line_mark, g_utf8_line_mark_length, "行");
        make_code_points();
    }
    g_crashed = 0;

    stack_t alt{};
    alt.ss_sp = g_alt_stack;
    alt.ss_size = sizeof g_alt_stack;
    ::sigaltstack(&alt, &g_previous_alt_stack);

    struct sigaction action {};
    action.sa_handler = &on_fatal_signal;
    sigemptyset(&action.sa_mask);
    for (const int s : fatal_signals) sigaddset(&action.sa_mask, s);
    action.sa_flags = SA_ONSTACK;
    for (std::size_t i = 0; i < fatal_signals.size(); ++i)
        ::sigaction(fatal_signals[i], &action, &g_previous[i]);
    g_installed = true;
}

void remove_crash_filter() {
    if (!g_installed) return;
    for (std::size_t i = 0; i < fatal_signals.size(); ++i)
        ::sigaction(fatal_signals[i], &g_previous[i], nullptr);
    ::sigaltstack(&g_previous_alt_stack, nullptr);
    g_installed = false;
}

}  // namespace rt::host
