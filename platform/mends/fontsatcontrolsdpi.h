// Keeps: the captions whole in their controls where the toolkit's scaling
// is switched off (QT_ENABLE_HIGHDPI_SCALING=0): fonts are drawn at 96 dpi,
// as the controls' pixel sizes are, unless QT_FONT_DPI says otherwise.
// Fault: with scaling off the toolkit still grows the fonts by the
// desktop's font DPI (Xft.dpi 144, GNOME's Large Text) while the controls
// keep their pixels: captions and labels were cut (Qt 6.4 and 6.8 alike).
// Held by: test_appearance (tests/test_appearance.cpp, fontDpi) and
// e2e_desktops (tests/e2e/test_desktops.py, the row "Xft.dpi 144 unscaled").
#pragma once

namespace platform {

// With the toolkit's scaling switched off (QT_ENABLE_HIGHDPI_SCALING=0) the
// controls keep their pixel sizes while a font DPI (Xft.dpi, say) would still
// grow the fonts out of them: fonts are then drawn at 96 dpi, as the
// controls are (QT_FONT_DPI, unless it is set already).
void keepFontsAtControlsDpi();

} // namespace platform
