// The core must not reach the language layer.
#include "lang/string_stack.h"

int layer_probe() {
    return 0;
}
