#pragma once

namespace rt::lang {

// Empties the string stack, releasing its temporaries; the error raise calls it.
void string_stack_clear();

}  // namespace rt::lang
