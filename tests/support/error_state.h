#pragma once

// Raising one error after another within one test: what a new run would do to the error
// registers, and only that.

#include "core/run_context.h"

namespace test_support {

// Clears the error registers and the ending, so that the next error raises again; the rest of
// the run (strings, DATA, RND, the line) stays as it is. Between tests the full reset
// (rt::core::reset_run_context) is the one to use.
inline void clear_error() {
    rt::core::context().errors = {};
    rt::core::context().ended = false;
}

}  // namespace test_support
