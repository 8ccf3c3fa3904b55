// Program start: what the toolkit needs before the first window is shown.
#pragma once

// The end after the event loop, endBeforeToolkitTeardown(), for main().
#include "mends/endatonceonwayland.h"

class QApplication;

namespace platform {

// Names the application and its version, keeps it running when its last
// window closes (the program ends itself), sets the program's icon, installs
// what assistive technology is told of the windows (setUpAccessibility()),
// sets the toolkit's default font, brings in the program's own faces for the
// designed fonts that the system lacks (see setUpFonts()), loads the
// toolkit's Russian texts, and gives the heap's free pages back to the system
// once the first window is painted.
void setUpApplication(QApplication &app);

} // namespace platform
