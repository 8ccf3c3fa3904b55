// Keeps: the window answering while a text box pastes on X11: the text
// goes in when the clipboard's or the selection's owner gives it, as the
// toolkit would put it in, and not at all when it gives none within a
// second.
// Fault: the toolkit asks the owner of the clipboard and waits for its
// answer, up to five seconds a request, with the window frozen (its menu
// asks too, to know whether Paste has anything to paste); an owner that
// hangs, or is stopped, froze the game time dialog at each paste (X11, Qt
// 6.4 and 6.8).
// Held by: e2e_paste (tests/e2e/test_paste.py).
#pragma once

class QLineEdit;

namespace platform {

// On X11, makes `box` paste without waiting for the owner of the clipboard
// (Ctrl+V, Shift+Insert, its menu's Paste) or of the selection (the middle
// button); the window goes on meanwhile. Elsewhere the toolkit's clipboard
// serves, and the box is left as it is.
void pasteWithoutWaiting(QLineEdit *box);

} // namespace platform
