// The address space that the sound path's steps take, against the cap
// (RLIMIT_AS) and what the process holds already (/proc/self/statm).
#include "roomforthewinmessage.h"

#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

namespace platform {

namespace {

// What the sound path takes of the address space, beyond what the game holds:
// at the first sound the thread (its stack and its own arena of the memory
// allocator) and the module with the sound server's client library; for
// each sound, the client's memory pool and the sound's data, let go once it
// has played. Under a cap of the address space (ulimit -v) the sound is
// silent unless ReservedForWindows is left after it: what the windows may
// still need meanwhile, the win message first.
constexpr qint64 MiB = 1 << 20;
constexpr qint64 ThreadNeeds = 72 * MiB; // 8 MiB of stack, a 64 MiB arena
constexpr qint64 ModuleNeeds = 16 * MiB; // about 6 MiB on Debian 12
constexpr qint64 SoundNeeds = 64 * MiB;  // libpulse's pool, 64 MiB by default
constexpr qint64 ReservedForWindows = 32 * MiB;

// Whether the process may take bytes more of address space and still leave
// ReservedForWindows.
bool roomFor(qint64 bytes)
{
    rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return true;
    unsigned long pages = 0;
    std::FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return false;
    const bool read = std::fscanf(statm, "%lu", &pages) == 1;
    std::fclose(statm);
    const qint64 held = qint64(pages) * sysconf(_SC_PAGESIZE);
    return read && held + bytes + ReservedForWindows <= qint64(limit.rlim_cur);
}

} // namespace

bool roomForSoundThread()
{
    return roomFor(ThreadNeeds);
}

bool roomForSoundModule()
{
    return roomFor(ModuleNeeds + SoundNeeds);
}

bool roomForSound(qint64 soundFileBytes)
{
    return roomFor(SoundNeeds + soundFileBytes);
}

} // namespace platform
