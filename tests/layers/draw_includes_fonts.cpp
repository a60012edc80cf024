// Drawing may use the fonts.
#include "platform/fonts/font.h"

int layer_probe() {
    return static_cast<int>(sizeof(platform::Glyph));
}
