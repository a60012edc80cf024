// Keys of the page (the browser's key and code names) as the strokes a keyboard makes.
#pragma once

#include <optional>
#include <string_view>

#include "platform/windows/key_names.h"

namespace platform::web {

// A key event of the page: `key` is what the key means ("ArrowLeft", "6", "Y", "Control"),
// `code` where it sits ("Numpad6", "KeyY"). The page's keys go through the same key table as
// the headless backend's named keys, so that the same key gives the same virtual key and bytes;
// the modifier keys themselves and the Menu key are their own virtual keys. Nothing for a key
// without a virtual key.
std::optional<KeyStroke> stroke_of_page_key(std::string_view key, std::string_view code, bool shift,
                                            bool ctrl, bool alt);

}  // namespace platform::web
