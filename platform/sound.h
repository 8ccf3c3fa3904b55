// The game's sound system: plays the win sound through the sound module.
#pragma once

#include "services.h"

namespace platform {

// Plays through the sound module, loaded at the first sound. Whatever fails
// is silent.
std::unique_ptr<SoundSystem> makeSoundSystem();

} // namespace platform
