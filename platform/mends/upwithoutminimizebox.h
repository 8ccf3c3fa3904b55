// Keeps: a window without a minimize box up on the screen: the dialog and
// the message boxes hold the game until they are answered.
// Fault: window managers offer a minimize box on dialogs whatever their
// hints say (openbox, KWin); minimized, the game time dialog or a message
// box left the player no window on the screen to go back to, the main
// window hidden or blocked behind it.
// Held by: e2e_dialog (tests/e2e/test_dialog.py, GameTimeDialogTest);
// test_mainwindow (tests/test_mainwindow.cpp, messageBoxes, the minimized
// rows).
#pragma once

class QWidget;

namespace platform {

// Brings `window`, a top-level widget, straight back up and active each
// time a window manager minimizes it while it is shown.
void keepUpWithoutMinimizeBox(QWidget *window);

} // namespace platform
