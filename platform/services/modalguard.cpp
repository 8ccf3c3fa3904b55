// The guard that counts open message boxes and marks the program's end.
#include "modalguard.h"

namespace platform {

ModalGuard::ModalGuard(MessageBoxes &messageBoxes, ProgramEnd &programEnd)
    : m_messageBoxes(messageBoxes)
    , m_programEnd(programEnd)
{ }

void ModalGuard::showMessage(QWidget *parent, const QString &text, MessageIcon icon, const QString &title)
{
    ++m_openMessageBoxes;
    m_messageBoxes.show(parent, text, icon, title);
    --m_openMessageBoxes;
}

void ModalGuard::endProgram(int exitCode)
{
    m_ended = true;
    m_programEnd.end(exitCode);
}

} // namespace platform
