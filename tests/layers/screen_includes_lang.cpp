// A screen source may use the language layer.
#include "lang/string_stack.h"

int layer_probe() {
    return static_cast<int>(rt::lang::string_stack().depth());
}
