// A screen source must not reach the host by the project's root either.
#include "runtime/host/window_record.h"

int layer_probe() {
    return 0;
}
