// The colours that both windows are designed in (as the control tables take
// them, 0x00BBGGRR).
#pragma once

#include "window/form.h"

namespace ui {

constexpr platform::Colour Blue = 0x00FF0000;
constexpr platform::Colour White = 0x00FFFFFF;

} // namespace ui
