// Keeps: the program's end at once on Wayland, when the player closes the
// main window, presses «Выйти» or the countdown runs out.
// Fault: Qt 6.4's teardown after the event loop joins its Wayland event
// thread while that thread waits to read from the display connection the
// teardown has just closed: on native Wayland the windows were gone but
// the process could stay for ever.
// Held by: no test fails without it on Debian 12, where the hang has not
// come again; e2e_wm_mutterwayland and e2e_wm_kwinwayland
// (tests/e2e/test_compositors.py, test_close_box) and e2e_wayland
// (tests/e2e/test_wayland.py) time the end after the close box.
#pragma once

namespace platform {

// Once the event loop has returned: on Wayland ends the process there with
// exitCode, without the toolkit's teardown (the program keeps nothing that
// needs its destructors); returns elsewhere.
void endBeforeToolkitTeardown(int exitCode);

} // namespace platform
