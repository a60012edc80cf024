// A screen source may use the language layer.
#include "lang/lang_run.h"

int layer_probe() {
    return static_cast<int>(rt::lang::string_stack().depth());
}
