// A screen source must not reach the host.
#include "host/window_record.h"

int layer_probe() {
    return 0;
}
