// The last resort for a crash: a report with the module and line, then the same death.
#pragma once

#include <string>

namespace rt::host {

// The last resort for a crash: on a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT)
// the handler writes "続行不可能なエラーが発生しました %s [%u行]" with the current module's
// name and the current line as one line to standard error, shows the same text in a box
// through the helper program (it waits for the box to close), then dies of that signal as if
// no handler had been installed. It does so once: a second fatal signal meanwhile dies at once.
// Nothing is logged.
//
// The line on standard error is UTF-8 when the locale's codeset is UTF-8 (told at install
// time from LC_ALL, LC_CTYPE or LANG), CP932 otherwise.
//
// The handler uses only async-signal-safe calls: it formats into static buffers itself, with
// the UTF-8 pieces and a CP932 table for the module name made at install time, and starts the
// helper with _Fork and execve. The helper gets the caption and the text as its two arguments
// (CP932 bytes).

// The helper program beside the running executable.
inline constexpr const char* crash_box_program = "ptpn98-crashbox";

// Installs the handler (start-up does this once the main window exists: the box's caption is
// the main window's title, empty without one). `helper` replaces the program beside the
// executable when given.
void install_crash_filter(const std::string& helper = {});

// Restores the actions that were in place before install_crash_filter.
void remove_crash_filter();

}  // namespace rt::host
