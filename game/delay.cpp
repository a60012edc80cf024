// The common delay: empty FOR/NEXT passes of delay_unit statements that pace all animation.
#include "game/flow.h"
#include "host.h"
#include "lang.h"
#include "loops.h"

namespace ptpn98 {

// clang-format off

void delay_pass() {
    rt::statement(); rt::empty_for_next(1, state().delay_unit);   // FOR k = 1 TO delay_unit: NEXT k
}

void delay(double n) {
    rt::statement(); for (float d = 1; d <= n;) {                       // FOR d = 1 TO n
        delay_pass();
        rt::statement(); d = rt::next(d);                        // NEXT d
    }
}

// clang-format on

}  // namespace ptpn98
