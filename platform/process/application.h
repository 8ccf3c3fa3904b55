// Program start: what the toolkit needs before the first window is shown.
#pragma once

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

// Program end once the event loop has returned: on Wayland the process ends
// there with exitCode, without the toolkit's teardown, which can wait for
// ever (Qt 6.4 joins its Wayland event thread while that thread waits to
// read from the display connection it has just closed). The program keeps
// nothing that needs its destructors. Returns elsewhere.
void endBeforeToolkitTeardown(int exitCode);

} // namespace platform
