#include "lang/string_stack.h"

namespace rt::lang {

// Placeholder until the string stack lands.
void string_stack_clear() {}

}  // namespace rt::lang
