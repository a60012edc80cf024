#include "host/error_report.h"

namespace rt::host {

// Placeholder until the error report lands: the raise and the break end the program through
// these two without showing anything and without waiting.
void report_error(const ModuleRecord*, std::uint16_t, std::uint16_t, std::uint32_t) {}

void wait_for_any_key(KeyWait) {}

}  // namespace rt::host
