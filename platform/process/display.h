// Program start: finding the screen to show the windows on, before the
// toolkit starts.
#pragma once

namespace platform {

struct CommandLine;

// What start-up does about the display.
enum class DisplayPlan {
    AsIs,      // the player chose the platform (QT_QPA_PLATFORM or -platform)
    X11,       // an X display is there (perhaps XWayland): use it
    Wayland,   // only a Wayland display is there
    NoDisplay, // nothing to show windows on
};

// Decides from the environment and the command line (Qt's -platform and
// -display options count as the player's choice of platform and display).
DisplayPlan planDisplay(const CommandLine &line);

// Call before the QApplication is constructed. Carries out planDisplay():
// on X11 asks the toolkit for its X11 platform, so that windows stand at the
// places given to them (with Wayland as a fallback when XWayland fails); on
// Wayland alone asks for Wayland. On X11 the windows' pixels go over the
// connection rather than through shared memory (QT_XCB_NO_MITSHM, unless the
// player set it): each shared-memory paint brings an event that wakes the
// program once more. Names the desktop entry the windows belong to. Until
// the toolkit has opened its display, a failure to open it ends the program
// with one line that names the display tried (endPlainlyWhenDisplayFails()).
// Returns false, after a one-line message on stderr, when there is no
// display at all: the caller then ends the program with exit code 1.
bool prepareDisplay(const CommandLine &line);

} // namespace platform
