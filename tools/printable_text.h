#pragma once

#include <string>
#include <string_view>

namespace runner {

// Text from a script or the command line made safe to echo in a message on a terminal: valid
// UTF-8 printable characters stay as they are; control bytes (C0, DEL), the UTF-8 encodings of
// C1 controls and every byte that is not part of valid UTF-8 (overlong forms, surrogates, past
// U+10FFFF, cut sequences) become \xNN, and a backslash becomes \\, so an escape in the output
// always means the byte it names. NUL is a byte like any other: the result never holds one.
std::string printable_text(std::string_view bytes);

}  // namespace runner
