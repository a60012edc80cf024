// The page z1o0-rare-symbol (index.html?program=rare-symbol), for the page's tests: enlarged
// text in characters the first download lacks, then a key ends it.
#include "entry.h"
#include "web/rare_symbol_body.h"

int main(int argc, char** argv) {
    return rt::run_in_window(argc, argv, &rare_symbol::draw_and_wait);
}
