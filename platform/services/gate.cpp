// The gate that counts open message boxes and marks the program's end.
#include "gate.h"

namespace platform {

Gate::Gate(MessageBoxes &messageBoxes, ProgramEnd &programEnd)
    : m_messageBoxes(messageBoxes)
    , m_programEnd(programEnd)
{
}

void Gate::showMessage(QWidget *parent, const QString &text, MessageStyle style, const QString &title)
{
    ++m_openMessageBoxes;
    m_messageBoxes.show(parent, text, style, title);
    --m_openMessageBoxes;
}

void Gate::endProgram(int exitCode)
{
    m_ended = true;
    m_programEnd.end(exitCode);
}

} // namespace platform
