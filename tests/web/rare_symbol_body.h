// Enlarged text in characters that the page's first download lacks (kanji of the second level,
// an NEC special character, Greek), beside one it has, upright and turned: the page waits for
// the whole Mincho face and must draw the desktop's pixels.
#pragma once

namespace rare_symbol {

// Clears the screen and draws the texts; the program goes on after it.
void draw();
// draw(), then waits for a key and ends (the page's program).
void draw_and_wait();
// draw(), then ends (the desktop's reference picture).
void draw_and_end();

}  // namespace rare_symbol
