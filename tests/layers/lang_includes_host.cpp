// A language source must not reach the host.
#include "host/prologue.h"

int layer_probe() {
    return 0;
}
