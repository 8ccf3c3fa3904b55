// Keeps: a screen reader told a tile's new caption under the focus, and the
// title of a window that comes up under a click.
// Fault: before Qt 6.8 the toolkit's AT-SPI bridge sends a change of name
// with a reference to the object where AT-SPI carries the new name; Orca
// fails on it and says nothing when a tile's number changes under the
// focus. And Orca takes the window under a mouse click for the active one
// when it comes to the click, often after the click has opened a new
// window; it then drops that window's activation as old news and never says
// its title (Qt 6.4 and 6.8).
// Held by: e2e_screen_reader (tests/e2e/test_screen_reader.py).
#pragma once

class QObject;

namespace platform {

// Sees every accessibility event first and passes it on, but for two while
// assistive technology is active:
// - a change of name, which goes out with its text where the toolkit's
//   bridge would send a reference (before Qt 6.8);
// - a window that `tellsTitle` names coming up: after the toolkit has said
//   so, its name (the title) goes out as a change of name, before the
//   window manager makes it active. Told the name of the window it has
//   taken for the active one, Orca says it; of any other window it says
//   nothing, and speaks the title at the activation as usual.
// Costs nothing until assistive technology is active. To be called once,
// after the toolkit's accessibility has been set up.
void tellNamesAsText(bool (*tellsTitle)(QObject *object));

} // namespace platform
