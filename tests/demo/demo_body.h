#pragma once

// The error demonstration's program body, shared by the real-window demonstration and the
// headless one of the install test: five lines of module "Demo" that clear the screen, draw a
// box, print a line and then give COLOR a colour above 15, which raises error 5 at line 40.
// With Z1O0_DEMO_CRASH set, line 40 crashes instead (SIGSEGV), for the crash filter's box.

namespace demo {

void demo_body();

// Prints the main window's text grid to standard output (UTF-8, each row as "text: ROW" with
// trailing blanks removed).
void dump_text_grid();

// demo_body, with dump_text_grid when the program leaves for the end path, while the window
// still shows the report.
void demo_body_with_text_dump();

}  // namespace demo
