// The window system may use drawing.
#include "platform/draw/surface.h"

int layer_probe() {
    return platform::Surface(2, 1).width();
}
