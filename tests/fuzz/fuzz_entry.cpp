// Fuzzes the game time entry's check against an independent statement of
// the rule: the texts "1" to "59" are accepted with their value, "" and "0"
// are missing, and every other input is wrong.
#include "timedgame.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

core::Entry expected(std::string_view text)
{
    if (text.empty() || text == "0")
        return {core::EntryKind::Missing, 0};
    for (int minutes = 1; minutes <= 59; ++minutes) {
        if (text == std::to_string(minutes))
            return {core::EntryKind::Accepted, minutes};
    }
    return {core::EntryKind::Wrong, 0};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const core::Entry got = core::checkEntry(text);
    const core::Entry want = expected(text);
    if (got.kind != want.kind || got.minutes != want.minutes)
        std::abort();
    return 0;
}
