// The session bus, tried before the toolkit connects to it.
#pragma once

namespace platform {

// How long the session bus has to answer the first line of a connection.
// A bus daemon answers it within a millisecond; the start-up of the game
// takes some 40 ms more, so even a bus that never answers leaves the first
// window well within a second.
inline constexpr int SessionBusDeadline = 400; // ms

// A session bus that takes connections and never answers (a hung bus
// daemon) would hold the toolkit's accessibility set-up, and with it the
// first window, for ever. When DBUS_SESSION_BUS_ADDRESS names a local
// socket whose server does not answer the start of the D-Bus handshake
// within SessionBusDeadline, this run goes without a session bus, as if
// there were none (the variable is then empty), and one line on stderr
// names the address. Any other bus, or none, is left to the toolkit. To be
// called before the QApplication and before any thread starts, since it
// may change the environment.
void dropSilentSessionBus();

} // namespace platform
