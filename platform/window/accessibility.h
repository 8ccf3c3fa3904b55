// What assistive technology (a screen reader) is told of the game's windows.
#pragma once

namespace platform {

// The name a push button without a caption (a blank tile) goes by.
inline constexpr char BlankButtonName[] = "пусто";

// Installs the game's accessible interfaces: its windows are frames and
// dialogs, not the plain panes the toolkit makes of a widget window, and a
// push button without a caption is named BlankButtonName, so that a screen
// reader has something to say of a tile that has just become blank.
//
// On Qt before 6.8, whose AT-SPI bridge sends a change of name with a
// reference to the object where AT-SPI carries the new name (Orca then
// fails on it and says nothing when a tile's number changes under the
// focus), the game sends that event itself, with the new name, in place of
// the toolkit's. When a window comes up, its name is sent too, for a screen
// reader that has taken it for the active window before its activation
// reached it. Costs nothing until assistive technology is active.
void setUpAccessibility();

} // namespace platform
