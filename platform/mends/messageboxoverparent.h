// Keeps: a message box centred on its window's frame and wholly on that
// window's screen, placed before it is mapped.
// Fault: the toolkit's own centring takes the frame's whole height off the
// top, and a window manager handed a box at some other place may keep it
// there (openbox, mutter on X11, mutter and KWin with XWayland): the box
// stood off its window, or partly off a small screen.
// Held by: e2e_wm_openbox, e2e_wm_mutterx11, e2e_wm_mutterxwayland,
// e2e_wm_kwinxwayland (tests/e2e/test_compositors.py).
#pragma once

class QMessageBox;

namespace platform {

// Places `box`, at its final size, with its frame centred on the frame of
// the window under it and wholly on that window's screen; its frame is
// taken to be as wide as its window's. To be called as the box is shown,
// after the toolkit's own show of it (which sizes and centres it) and
// before the window system maps it. On Wayland, and with the program's own
// title bars, the compositor places the box.
void placeOverParent(QMessageBox *box);

} // namespace platform
