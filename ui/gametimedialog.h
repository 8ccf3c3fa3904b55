// The game time dialog: the player types the minutes of a timed game.
#pragma once

#include "window/form.h"

namespace ui {

class Forms;

class GameTimeDialog : public platform::Form {
    Q_OBJECT
public:
    GameTimeDialog(platform::Services &services, platform::ModalGuard &guard, Forms &forms);

    platform::TextBox *Text1;       // the entry
    platform::PushButton *Command1; // OK
    platform::Label *Label1;        // "МИН"

    void Command1_Click();

protected:
    // Closed by the window system: a cancel, back to the main window with
    // the entry put back to the last one accepted.
    void systemClose() override;

private:
    Forms &m_forms;
    QString m_accepted;
};

} // namespace ui
