// X11 selections: pasting without waiting for the owner of the clipboard. The
// toolkit asks the owner and waits for its answer, up to five seconds a
// request, with the window frozen; an owner that hangs, or is stopped,
// never answers.
#pragma once

#include <QClipboard>

#include <functional>

class QObject;
class QString;

namespace platform {

// True when the program shows its windows on X11, where the functions below
// read the selections themselves; elsewhere the toolkit's clipboard serves.
bool onX11();

// Whether a program owns `mode`, the clipboard or the selection: the X
// server's answer, which comes at once.
bool selectionHasOwner(QClipboard::Mode mode);

// Asks the owner of `mode` for its text and returns at once. `done` gets the
// text, as many as `maxBytes` bytes of it, when the owner gives it in less
// than a second; else nothing comes. Nothing comes either once `context`,
// which the request lives in, is gone.
void readSelection(QClipboard::Mode mode, int maxBytes, QObject *context, std::function<void(const QString &)> done);

} // namespace platform
