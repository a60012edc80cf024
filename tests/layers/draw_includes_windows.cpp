// Drawing must not reach the window system.
#include "platform/windows/window_system.h"

int layer_probe() {
    return 0;
}
