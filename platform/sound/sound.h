// The game's sound system: checks each sound file and plays it on a thread
// of its own through the sound module, so that nothing waits on the sound.
// The module speaks the sound server's own client library (libpulse), not
// the toolkit's multimedia module: that module's PulseAudio engine is one
// object a process, which never connects again to a server that went away
// and came back; a connection made for each sound hears the server that is
// there now, PulseAudio or PipeWire's server for its clients.
#pragma once

#include "services/services.h"

#include <memory>

namespace platform {

// Playing returns at once: the file's check, the module's load and every
// call to the sound server happen on the sound thread, which starts at the
// first sound and plays the sounds in turn, each whole that starts: a sound
// that the server has not started within a second of the call (a stopped
// server, or one that held up the sound before) is dropped, since it would
// come after its win is over. Whatever fails
// there, a failed allocation included, is silent, and so is a sound that
// the address space has no room for (mends/roomforthewinmessage.h); a module
// that failed to load is tried again at the next sound.
std::unique_ptr<SoundSystem> makeSoundSystem();

// Names the game to the sound server (PulseAudio, or PipeWire's service for
// its clients): its name, its icon and the role of its sound, where the
// user's environment names none of them. To be called before any thread
// starts, since it changes the environment.
void nameGameToSoundServer();

// Once a sound has been played, ends the process with exitCode at once,
// without destructors: the sound thread may be waiting on the sound server or
// the toolkit's loader, which a normal exit would wait for. Returns when no
// sound has been played. Any other exit() from the user-interface thread
// after the first sound (the toolkit's, when the display goes) ends the
// process the same way, with its own status.
void exitIfSoundStarted(int exitCode);

} // namespace platform
