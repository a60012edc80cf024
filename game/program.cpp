#include "game/program.h"

#include "host.h"

namespace ptpn98 {

namespace {
const rt::ModuleRecord module = rt::make_module("Ptpn98");
}

// The body is empty for now: the window opens black and the program ends when it is closed.
void program() {
    rt::set_current_module(&module);
    rt::set_main_module(&module);
    for (;;) rt::statement();
}

}  // namespace ptpn98
