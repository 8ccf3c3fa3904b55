// Keeps: a start whose display cannot be opened ending with one plain line
// and exit code 1, naming the package to install when a plugin is missing.
// Fault: the toolkit aborts, and leaves a core dump, when it cannot open its
// display, after advice on reinstalling the program; without qt6-wayland it
// says only that it found no plugin "wayland" (Qt 6.4 and 6.8 alike).
// Held by: e2e_command_line (tests/e2e/test_command_line.py).
#pragma once

class QByteArray;

namespace platform {

// From here until the QApplication has opened its display: a failure to
// open it ends the program (exit code 1) with one line on stderr naming
// `tried` (the variable or option that gave the display) instead of the
// toolkit's abort; when the toolkit found no plugin for the platform, the
// line names the package to install (Debian's names). Call before the
// QApplication is constructed; a second call only changes `tried`.
void endPlainlyWhenDisplayFails(const QByteArray &tried);

} // namespace platform
