// The language layer's part of the run context and its reset.
#include "lang/lang_run.h"

#include "core/run_context.h"
#include "lang/string_ops.h"

namespace rt::lang {

// Constant-initialised where the standard library's vector allows it (the page's libc++ does
// not yet), so that nothing is left to run before main.
#if defined(__cpp_lib_constexpr_vector) && __cpp_lib_constexpr_vector >= 201907L
constinit
#endif
    LangRun detail::lang_run;

namespace {

void reset_lang_run() {
    // As the end of a run leaves them: string elements go back before the heap is freed.
    release_arrays();
    release_strings();
    LangRun& r = detail::lang_run;
    r.data = DataStore{};
    r.random = RandomState{};
}

// Handed over once, before main: this file is linked in with the part itself.
const bool registered = (core::add_run_part(core::RunLayer::lang, &reset_lang_run), true);

}  // namespace

}  // namespace rt::lang
