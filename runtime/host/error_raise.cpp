// The raise: the error registers, the string stack emptied, the report, the end of the program.
#include "host/error_raise.h"

#include <cfenv>

#include "host/end_path.h"
#include "host/error_report.h"
#include "host/prologue.h"
#include "host/registers.h"
#include "lang/string_stack.h"

namespace rt::host {

namespace {
ErrorRegisters g_errors;
}

ErrorRegisters& error_registers() {
    return g_errors;
}

void switch_raising_off() {
    g_errors.raising_off = true;
}

void reset_error_state_for_tests() {
    g_errors = {};
}

void raise_error(Error error, std::uint32_t at) {
    g_errors.site = at;
    std::fesetenv(FE_DFL_ENV);
    if (g_errors.raising_off || error == Error::none) return;

    const auto number = static_cast<std::uint16_t>(error);
    g_errors.number = number;
    g_errors.line = run_loop().current_line;
    g_errors.module = run_loop().current_module;
    g_errors.raising_off = true;
    lang::string_stack_clear();

    // The program installs no error handler, so every error is reported and ends the run.
    report_error(g_errors.module, number, g_errors.line, at);
    registers().ended = true;
    go_to_end_path();
}

}  // namespace rt::host
