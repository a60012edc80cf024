// A language source may use the core.
#include "core/run_context.h"

int layer_probe() {
    return rt::core::context().current_line;
}
