// The fonts must not reach the drawing that uses them.
#include "platform/draw/painter.h"

int layer_probe() {
    return 0;
}
