// The main window "MainForm" of class "Z1O0CLASS": its classes, procedure and creation.
#pragma once

#include "embed.h"

#include <cstdint>

#include "platform/windows/messages.h"
#include "platform/windows/window_system.h"

namespace rt::host {

inline constexpr const char* main_class_name = "Z1O0CLASS";
inline constexpr const char* main_form_name = "MainForm";
// Overlapped window with both scroll bars.
inline constexpr std::uint32_t main_window_style = 0x00FF0000;

// Window-menu commands.
inline constexpr std::uint32_t menu_separator = 100;
inline constexpr std::uint32_t menu_copy = 102;
inline constexpr std::uint32_t menu_copy_text = embed::copy_text_command;
inline constexpr std::uint32_t menu_copy_picture = embed::copy_picture_command;

// Registers the runtime's window class; false when registration fails.
bool register_window_classes();

// The runtime's window procedure, also exported under the name "$PbMainWndProc".
std::intptr_t main_window_procedure(platform::WindowId w, std::uint32_t kind, std::uintptr_t wparam,
                                    std::intptr_t lparam);

// Creates, places and shows the main window; false (after its message) on failure.
bool create_main_window(platform::Show show);

// The start-up messages, by number.
void show_startup_message(int number);

}  // namespace rt::host
