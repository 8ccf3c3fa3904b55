// What assistive technology (a screen reader) is told of the game's windows.
#pragma once

namespace platform {

// The name a push button without a caption (a blank tile) goes by.
inline constexpr char BlankButtonName[] = "пусто";

// Installs the game's accessible interfaces: its windows are frames and
// dialogs, not the plain panes the toolkit makes of a widget window, and a
// push button without a caption is named BlankButtonName, so that a screen
// reader has something to say of a tile that has just become blank. The
// names it is told of them go out as text, and a window's title as it
// comes up (mends/screenreadernames.h).
void setUpAccessibility();

} // namespace platform
