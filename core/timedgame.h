// Rules for the texts that the timed game keeps: the countdown in the main
// window's status label and the minutes typed into the game time dialog.
#pragma once

#include <string>
#include <string_view>

namespace core {

// The seconds a countdown text stands for: a decimal number, leading blanks
// allowed, its integer part taken. Text that is no number reads as 0.
int countdownSeconds(std::string_view text);

// The countdown start for a game of `minutes` minutes, 1 to 59: 60 to 3540
// seconds.
constexpr int countdownStart(int minutes)
{
    return 60 * minutes;
}

// The text a countdown tick writes: the number with one leading blank, the
// place of the sign of a non-negative number (" 179", " 0"; "-1").
std::string countdownText(int seconds);

enum class EntryKind {
    Missing,  // the empty entry or "0"
    Accepted, // exactly "1" to "59"
    Wrong,    // anything else
};

struct Entry {
    EntryKind kind;
    int minutes; // 1 to 59 when accepted, else 0
};

// Classifies the game time entry exactly as typed: no trimming, ASCII digits
// only, no leading zero, sign or blank.
Entry checkEntry(std::string_view text);

} // namespace core
