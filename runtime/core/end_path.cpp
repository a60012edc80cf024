// The end path and END.
#include "core/end_path.h"

#include "core/run_context.h"

namespace rt::core {

void go_to_end_path() {
    throw ProgramEnd{};
}

}  // namespace rt::core

namespace rt {

void end(std::int32_t code) {
    core::context().ended = true;
    core::context().exit_code = static_cast<std::uint16_t>(code & 0xFFFF);
    core::go_to_end_path();
}

}  // namespace rt
