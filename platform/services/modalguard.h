// The program's modal moments and its end. The only way to open one of the
// program's message boxes and to end the program, and what every timer asks
// before it ticks: no tick reaches a handler while a message box is open or
// once the program has ended.
#pragma once

#include "services.h"

namespace platform {

class ModalGuard {
public:
    ModalGuard(MessageBoxes &messageBoxes, ProgramEnd &programEnd);

    // Shows a message box and returns when the player has closed it.
    void showMessage(QWidget *parent, const QString &text, MessageIcon icon, const QString &title);

    // Closes every window and ends the program.
    void endProgram(int exitCode);

    bool letsTimersTick() const { return m_openMessageBoxes == 0 && !m_ended; }
    bool hasEnded() const { return m_ended; }
    int openMessageBoxes() const { return m_openMessageBoxes; }

private:
    MessageBoxes &m_messageBoxes;
    ProgramEnd &m_programEnd;
    int m_openMessageBoxes = 0;
    bool m_ended = false;
};

} // namespace platform
