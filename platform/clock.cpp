#include "platform/clock.h"

#include "platform/backend.h"
#include "platform/window_system.h"

namespace platform {

LocalTime local_time() { return backend().local_time(); }
std::uint64_t monotonic_us() { return backend().monotonic_us(); }
void sleep_ms(std::uint32_t ms) { backend().sleep_ms(ms); }
void count_statements(std::uint32_t n) { backend().count_statements(n); }

}  // namespace platform
