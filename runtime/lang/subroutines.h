// Subroutines: GOSUB and RETURN on the return stack, and ON n GOTO.
#pragma once

#include <cstdint>

namespace rt::lang {

// The frame id of the running procedure activation: the program has no procedures, so there
// is one, the main level.
constexpr std::uint32_t current_frame_id = 0;

// GOSUB: pushes a return entry (128 already: error 32), runs the subroutine and puts the
// current line back when it returns.
void gosub(void (*subroutine)());
// RETURN: pops the entry of the running subroutine (none, or one of another activation:
// error 3). The subroutine then returns to its GOSUB.
void return_from_subroutine();
// ON n GOTO with m targets: the target number 1..m to continue at, or 0 for the next
// statement (n converted by the 16-bit rule; negative: error 5).
int on_goto(double n, int m);

}  // namespace rt::lang
