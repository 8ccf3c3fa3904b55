// Places and sizes in the window definitions are in twips, 1/1440 inch.
#pragma once

namespace platform {

// 15 twips make one pixel at 96 dpi; Qt's device pixel ratio scales from
// there on high-density screens. Rounds to the nearest pixel.
constexpr int pixels(int twips)
{
    return (twips + 7) / 15;
}

} // namespace platform
