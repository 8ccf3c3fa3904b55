// Keeps: the win message, and the game after it, under a capped address
// space (ulimit -v): the sound takes address space only where it leaves the
// windows room, and is silent where it would not.
// Fault: the sound path takes much address space at once: the sound thread
// its stack and an arena of the memory allocator, the module the sound
// server's client library, which takes a 64 MiB memory pool for each
// sound; under a cap they could take what the windows needed next, the
// win message first (every desktop, with libpulse of PulseAudio and of
// PipeWire's server alike).
// Held by: no test fails without it on Debian 12; e2e_sound_faults and
// e2e_sound_faults_pipewire (tests/e2e/test_sound.py, SoundFaultTest:
// test_memory_that_runs_out_on_the_sound_thread,
// test_an_address_space_cap_set_at_start) win under caps with it.
#pragma once

#include <QtGlobal>

namespace platform {

// Whether the sound path may take what each of its steps takes and still
// leave the windows what they may need meanwhile: always, without a cap.
bool roomForSoundThread();                // at the first sound: the thread
bool roomForSoundModule();                // the module, and a sound through it
bool roomForSound(qint64 soundFileBytes); // each sound: the pool and its data

} // namespace platform
