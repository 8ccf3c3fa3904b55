// Keeps: the first window up within a second, whatever the buses do.
// Fault: the toolkit waits for the session bus's handshake with no deadline
// and for the accessibility service's answer 25 s, while it builds the
// first window; a bus daemon that takes connections and never answers, a
// SIGSTOPped at-spi-bus-launcher or org.a11y.Bus held the game's window
// back for 25 s or for ever (every desktop, Qt 6.4 and 6.8 alike).
// Held by: e2e_hung_buses (tests/e2e/test_start.py, HungBusTest).
#pragma once

namespace platform {

// How long a bus has to answer the first line of a connection, and the bus
// daemon and the accessibility service to answer a call. A bus daemon
// answers within a millisecond; the start-up of the game takes some 40 ms
// more, so even buses that never answer leave the first window well within
// a second.
inline constexpr int BusDeadline = 400; // ms

// What the toolkit is given in place of a bus it must not wait for: an
// address that libdbus refuses at once, without a word (a socket path that
// is no socket).
inline constexpr char UnreachableBus[] = "unix:path=/dev/null";

// The toolkit connects to the session bus, and through it to the
// accessibility bus, while the first window is built, and waits for each
// without a deadline of its own that a player would sit out (none for the
// handshake, 25 s for a call). A bus daemon that takes connections and never
// answers, or a stopped accessibility service, would hold the first window.
//
// The session bus is found as libdbus finds it: DBUS_SESSION_BUS_ADDRESS,
// or when it is unset or empty the user's bus at $XDG_RUNTIME_DIR/bus, and
// its entries are tried in order as libdbus does (unix: path and abstract,
// tcp: and nonce-tcp:) until one takes the connection. A bus that then does
// not answer the start of the handshake within BusDeadline, or closes the
// connection, is given up: DBUS_SESSION_BUS_ADDRESS becomes UnreachableBus.
// Entries that the probe cannot try without running a program
// (autolaunch:, unixexec:) and buses that nobody listens at are left to the
// toolkit, which gives up on them at once by itself.
//
// The accessibility bus is found as the toolkit finds it: AT_SPI_BUS_ADDRESS,
// else on X11 the root window's AT_SPI_BUS, and the address that the
// accessibility service (org.a11y.Bus on the session bus) gives, when it
// runs. A bus or a service that does not answer is given up:
// AT_SPI_BUS_ADDRESS becomes UnreachableBus, and the toolkit leaves
// assistive technology out for this run. With healthy buses, or none,
// nothing is changed, so that a screen reader started later still finds the
// game.
//
// Each bus given up is named in one line on stderr, with what it did.
// To be called before the QApplication and before any thread starts, since
// it may change the environment.
void avoidHungBuses();

} // namespace platform
