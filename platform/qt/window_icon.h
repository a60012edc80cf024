// The program's window icon "Z1o0dflt".
#pragma once

#include <QIcon>

namespace platform::qt {

// The program's icon "Z1o0dflt" in its 32 by 32 and 16 by 16 images, looked up where it is
// installed (the installed data folder share/ptpn98/icons, then the same folder reached from
// beside the executable), then in the source tree for a program run from the build's folder of
// executables. A null icon when none is found: the window then keeps the default application
// icon.
QIcon program_icon();

}  // namespace platform::qt
