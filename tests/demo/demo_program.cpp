// A demonstration of the runtime error report in the real window: the demonstration body
// raises error 5 and the report is written into the window and waits for a key.
//
// With Z1O0_DEMO_CRASH set, line 40 crashes instead (SIGSEGV), for the crash filter's box.
//
// With Z1O0_DEMO_TEXT_DUMP set, the text grid's rows are printed to standard output (UTF-8,
// each row as "text: ROW" with trailing blanks removed) when the program leaves for the end
// path, while the window still shows the report.

#include <cstdlib>

#include "demo/demo_body.h"
#include "entry.h"

int main(int argc, char** argv) {
    const bool dump = std::getenv("Z1O0_DEMO_TEXT_DUMP") != nullptr;
    return rt::run_in_window(argc, argv, dump ? &demo::demo_body_with_text_dump : &demo::demo_body);
}
