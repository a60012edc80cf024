// Modal message boxes of the Qt backend.
#pragma once

#include <functional>
#include <string_view>

#include "platform/windows/messages.h"

class QWidget;

namespace platform::qt {

// Shows a modal message box over `owner` (may be null) and runs Qt until it is answered.
// `on_help` runs when Help is pressed (the box stays open); `after_events` runs after each
// round of Qt events, outside every Qt handler, so the caller can hand on what came.
// The answer is closed when the box went away without OK (its owner was destroyed).
BoxAnswer run_message_box(QWidget* owner, std::string_view text_utf8, std::string_view caption_utf8,
                          BoxIcon icon, BoxButtons buttons, const std::function<void()>& on_help,
                          const std::function<void()>& after_events);

}  // namespace platform::qt
