// Program start before the toolkit: every step that must run before the
// QApplication exists, in one sequence.
#pragma once

#include <optional>

namespace platform {

// Runs the steps in their order (startup.cpp says why each comes where it
// does): the heap, the command line, the display, the scale factors and the
// fonts' DPI, the controls' style, the buses, the names given to the sound
// server. Each may
// change the environment, which is safe only while the process has a single
// thread, so this is the first thing main() does. Returns the exit code when
// the program ends here (--help and --version answered, a wrong option, no
// display), nothing when the toolkit is to start.
std::optional<int> startBeforeToolkit(int argc, char *argv[]);

} // namespace platform
