#include "web/rare_symbol_body.h"

#include "host.h"
#include "lang.h"
#include "screen.h"

namespace rare_symbol {

namespace {

const rt::ModuleRecord k_module = rt::make_module("RareSymbol");
// "ぽ鬱麒麟薔薇①Ω": ぽ is in the first download, the rest only in the whole face.
const rt::StringDescriptor k_rare =
    rt::string_constant("\x82\xDB\x9F\x54\xEA\x69\x97\xD9\xE5\x4B\xE5\x4E\x87\x40\x83\xB6");
// The program's string variable KEY$.
rt::StringDescriptor g_key;

// SYMBOL (x, y), k_rare, factor, factor, colour, direction (in quarter turns)
void symbol(float x, float y, int factor, std::uint16_t colour, float direction) {
    rt::statement();
    rt::push_const(k_rare);
    rt::symbol(0, 0, x, y, factor, factor, colour, direction, 65535, 1);
}

}  // namespace

void draw() {
    rt::set_current_module(&k_module);
    rt::set_main_module(&k_module);
    rt::line(10);
    rt::statement();
    rt::cls(0, 0);
    rt::line(20);
    symbol(16, 16, 2, 15, 0);
    rt::line(30);
    symbol(16, 80, 3, 14, 0);
    rt::line(40);
    symbol(120, 400, 2, 11, 0.5f);
    rt::line(50);
    symbol(600, 160, 2, 10, 3);
}

void draw_and_wait() {
    draw();
    // 60 KEY$ = INKEY$: IF KEY$ = "" THEN 60
    do {
        rt::line(60);
        rt::statement();
        rt::inkey_s(0);
        rt::str_assign(g_key);
    } while (g_key.length == 0);
    rt::line(70);
    rt::statement();
    rt::end(0);
}

void draw_and_end() {
    draw();
    rt::line(60);
    rt::statement();
    rt::end(0);
}

}  // namespace rare_symbol
