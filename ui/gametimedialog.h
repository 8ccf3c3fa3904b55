// The game time dialog: the player types the minutes of a timed game.
#pragma once

#include "form.h"

namespace ui {

class Forms;

class GameTimeDialog : public platform::Form {
    Q_OBJECT
public:
    GameTimeDialog(platform::Services &services, Forms &forms);

    platform::TextBox *Text1;      // the entry
    platform::PushButton *Command1; // OK
    platform::Label *Label1;       // "МИН"

    void Command1_Click();

protected:
    // Each time the dialog comes up the entry is selected, so typing
    // replaces the minutes shown.
    void showEvent(QShowEvent *event) override;

    // Closed by the window system: a cancel, back to the main window.
    void systemClose() override;

private:
    Forms &m_forms;
};

} // namespace ui
