// The numbers of window messages, virtual keys, styles and commands shared with the runtime.
#pragma once

#include <cstdint>

// Message kinds, key codes and the other numbers that the runtime's window procedure and
// its callers share with the platform. The values are the classic ones, because the runtime's
// tables (key ranges, private messages, menu command numbers) are written in them.
namespace platform {

namespace msg {
constexpr std::uint32_t null_ = 0x0000;
constexpr std::uint32_t create = 0x0001;
constexpr std::uint32_t destroy = 0x0002;
constexpr std::uint32_t move = 0x0003;
constexpr std::uint32_t size = 0x0005;
constexpr std::uint32_t activate = 0x0006;
constexpr std::uint32_t set_focus = 0x0007;
constexpr std::uint32_t kill_focus = 0x0008;
constexpr std::uint32_t enable = 0x000A;
constexpr std::uint32_t paint = 0x000F;
constexpr std::uint32_t close = 0x0010;
constexpr std::uint32_t query_end_session = 0x0011;
constexpr std::uint32_t quit = 0x0012;
constexpr std::uint32_t erase_background = 0x0014;
constexpr std::uint32_t win_ini_change = 0x001A;
constexpr std::uint32_t dev_mode_change = 0x001B;
constexpr std::uint32_t get_min_max_info = 0x0024;
constexpr std::uint32_t set_font = 0x0030;
constexpr std::uint32_t get_font = 0x0031;
constexpr std::uint32_t compacting = 0x0041;
constexpr std::uint32_t help = 0x0053;
constexpr std::uint32_t key_down = 0x0100;
constexpr std::uint32_t key_up = 0x0101;
constexpr std::uint32_t char_ = 0x0102;
constexpr std::uint32_t sys_key_down = 0x0104;
constexpr std::uint32_t sys_key_up = 0x0105;
constexpr std::uint32_t sys_char = 0x0106;
constexpr std::uint32_t key_first = 0x0100;
constexpr std::uint32_t key_last = 0x0108;
constexpr std::uint32_t command = 0x0111;
constexpr std::uint32_t sys_command = 0x0112;
constexpr std::uint32_t timer = 0x0113;
constexpr std::uint32_t h_scroll = 0x0114;
constexpr std::uint32_t v_scroll = 0x0115;
constexpr std::uint32_t init_menu_popup = 0x0117;
constexpr std::uint32_t ctl_colour_first = 0x0132;
constexpr std::uint32_t ctl_colour_last = 0x0138;
constexpr std::uint32_t mouse_move = 0x0200;
constexpr std::uint32_t l_button_down = 0x0201;
constexpr std::uint32_t l_button_up = 0x0202;
constexpr std::uint32_t l_button_dblclk = 0x0203;
constexpr std::uint32_t r_button_down = 0x0204;
constexpr std::uint32_t r_button_up = 0x0205;
constexpr std::uint32_t r_button_dblclk = 0x0206;
constexpr std::uint32_t cut = 0x0300;
constexpr std::uint32_t copy = 0x0301;
constexpr std::uint32_t paste = 0x0302;
constexpr std::uint32_t clear = 0x0303;
constexpr std::uint32_t undo = 0x0304;
constexpr std::uint32_t mci_notify = 0x03B9;
constexpr std::uint32_t user = 0x0400;
}  // namespace msg

// Size types of the size message (its wparam); its lparam packs width | height << 16.
namespace size_type {
constexpr std::uintptr_t restored = 0;
constexpr std::uintptr_t minimized = 1;
constexpr std::uintptr_t maximized = 2;
}  // namespace size_type

// Scroll-bar request codes (low word of the scroll messages' wparam; the high word carries
// the thumb position for thumb_position and thumb_track).
namespace scroll_code {
constexpr int line_up = 0;
constexpr int line_down = 1;
constexpr int page_up = 2;
constexpr int page_down = 3;
constexpr int thumb_position = 4;
constexpr int thumb_track = 5;
constexpr int top = 6;
constexpr int bottom = 7;
constexpr int end_scroll = 8;
}  // namespace scroll_code

// System commands of the window menu (sys_command's wparam) that the platform itself acts on.
namespace sys_cmd {
constexpr std::uintptr_t close = 0xF060;
constexpr std::uintptr_t minimize = 0xF020;
constexpr std::uintptr_t restore = 0xF120;
}  // namespace sys_cmd

// Window style bits.
namespace style {
constexpr std::uint32_t overlapped_window = 0x00CF0000;
constexpr std::uint32_t sys_menu = 0x00080000;
constexpr std::uint32_t h_scroll = 0x00100000;
constexpr std::uint32_t v_scroll = 0x00200000;
constexpr std::uint32_t minimize_box = 0x00020000;
constexpr std::uint32_t maximize_box = 0x00010000;
constexpr std::uint32_t visible = 0x10000000;
constexpr std::uint32_t disabled = 0x08000000;
}  // namespace style

// Class style bits.
namespace class_style {
constexpr std::uint32_t v_redraw = 0x0001;
constexpr std::uint32_t h_redraw = 0x0002;
constexpr std::uint32_t dbl_clks = 0x0008;
}  // namespace class_style

// Show commands.
enum class Show : int { hide = 0, normal = 1, minimized = 2, maximized = 3, no_activate = 4, show = 5 };

// Virtual key codes.
namespace vk {
constexpr int back = 0x08;
constexpr int tab = 0x09;
constexpr int clear = 0x0C;
constexpr int return_ = 0x0D;
constexpr int shift = 0x10;
constexpr int control = 0x11;
constexpr int menu = 0x12;  // Alt
constexpr int pause = 0x13;
constexpr int capital = 0x14;
constexpr int escape = 0x1B;
constexpr int space = 0x20;
constexpr int prior = 0x21;  // Page Up
constexpr int next = 0x22;   // Page Down
constexpr int end = 0x23;
constexpr int home = 0x24;
constexpr int left = 0x25;
constexpr int up = 0x26;
constexpr int right = 0x27;
constexpr int down = 0x28;
constexpr int select = 0x29;
constexpr int execute = 0x2B;
constexpr int insert = 0x2D;
constexpr int delete_ = 0x2E;
constexpr int digit_0 = 0x30;   // '0'..'9' are 0x30..0x39
constexpr int letter_a = 0x41;  // 'A'..'Z' are 0x41..0x5A
constexpr int apps = 0x5D;      // the Menu key
constexpr int numpad_0 = 0x60;  // numpad 0..9 are 0x60..0x69
constexpr int multiply = 0x6A;
constexpr int add = 0x6B;
constexpr int subtract = 0x6D;
constexpr int decimal = 0x6E;
constexpr int divide = 0x6F;
constexpr int f1 = 0x70;  // F1..F12 are 0x70..0x7B
constexpr int f12 = 0x7B;
constexpr int numlock = 0x90;
}  // namespace vk

// Message box styles and answers.
enum class BoxIcon : std::uint8_t { none, error, exclamation, information };
enum class BoxButtons : std::uint8_t { ok, ok_help };
enum class BoxAnswer : std::uint8_t { ok, closed };

}  // namespace platform
