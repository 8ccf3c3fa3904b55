// The countdown's start and text, and the check of a game time entry.
#include "timedgame.h"

namespace core {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

int countdownSeconds(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long value = 0;
    for (; i < text.size() && isDigit(text[i]) && value < 1000000; ++i)
        value = value * 10 + (text[i] - '0');
    return static_cast<int>(negative ? -value : value);
}

std::string countdownText(int seconds)
{
    return seconds < 0 ? std::to_string(seconds) : " " + std::to_string(seconds);
}

Entry checkEntry(std::string_view text)
{
    if (text.empty() || text == "0")
        return {EntryKind::Missing, 0};
    const bool oneOrTwoDigits = (text.size() == 1 || text.size() == 2) && text[0] >= '1' && text[0] <= '9'
        && isDigit(text.back());
    if (oneOrTwoDigits) {
        const int minutes = text.size() == 1 ? text[0] - '0' : (text[0] - '0') * 10 + (text[1] - '0');
        if (minutes <= 59)
            return {EntryKind::Accepted, minutes};
    }
    return {EntryKind::Wrong, 0};
}

} // namespace core
