// The platform's base must not reach its files.
#include "platform/files/registry.h"

int layer_probe() {
    return 0;
}
