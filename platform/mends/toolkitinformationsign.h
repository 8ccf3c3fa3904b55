// Keeps: the information sign of a message box as a plain session shows it,
// on every desktop theme.
// Fault: KDE's platform theme draws the boxes' signs through its icon
// engine, which draws nothing where the icon theme named for the boxes has
// no such sign: on Qt 6.8 the win message and the error boxes came without
// their sign. Qt 6.4 draws its sign itself, whatever the theme.
// Held by: e2e_live_changes (tests/e2e/test_desktops.py, LiveChangeTest,
// the Plasma rows; Qt 6.8 with Plasma 6's platform theme only).
#pragma once

class QMessageBox;

namespace platform {

// Gives `box`'s information sign from the toolkit's own pictures where it
// keeps them (Qt 6.8), now and after each new style the box takes, instead
// of a desktop theme's icon engine. Other signs are left alone.
void keepToolkitSign(QMessageBox *box);

} // namespace platform
