// The main window: the board of sixteen tiles, the choice between the
// untimed and the timed game, Play and Exit, the status and countdown label,
// the win poll and the countdown timer.
#pragma once

#include "board.h"
#include "window/form.h"

#include <array>

namespace ui {

class Forms;

class MainWindow : public platform::Form, private core::Cells {
    Q_OBJECT
public:
    MainWindow(platform::Services &services, platform::ModalGuard &guard, Forms &forms,
               platform::Loading loading = platform::Loading::ToShowLater);

    platform::PushButton *tile(int cell) const { return m_tiles[cell - 1]; } // 1 <= cell <= 16

    // The tiles of cells 1 to 16.
    platform::PushButton *Command1, *Command2, *Command3, *Command4, *Command5, *Command6, *Command7, *Command8,
        *Command9, *Command10, *Command11, *Command12, *Command13, *Command14, *Command15, *Command16;
    platform::PushButton *Command17; // Play
    platform::PushButton *Command18; // Exit
    platform::OptionButton *Option1; // untimed game
    platform::OptionButton *Option2; // timed game
    platform::Label *Label1;         // status, then the countdown
    platform::Label *Label2;         // "Осталось"
    platform::Label *Label3;         // "секунд"
    platform::Timer *Timer1;         // win poll
    platform::Timer *Timer2;         // countdown
    platform::MediaPlayer *MediaPlayer1;

    // Handlers, named after their control and event.
    void Form_Load();
    void Command1_Click() { tileClick(1); }
    void Command2_Click() { tileClick(2); }
    void Command3_Click() { tileClick(3); }
    void Command4_Click() { tileClick(4); }
    void Command5_Click() { tileClick(5); }
    void Command6_Click() { tileClick(6); }
    void Command7_Click() { tileClick(7); }
    void Command8_Click() { tileClick(8); }
    void Command9_Click() { tileClick(9); }
    void Command10_Click() { tileClick(10); }
    void Command11_Click() { tileClick(11); }
    void Command12_Click() { tileClick(12); }
    void Command13_Click() { tileClick(13); }
    void Command14_Click() { tileClick(14); }
    void Command15_Click() { tileClick(15); }
    void Command16_Click() { tileClick(16); }
    void Command17_Click();
    void Command18_Click();
    void Option1_Click();
    void Option2_Click();
    void Option2_DblClick();
    void Timer1_Timer();
    void Timer2_Timer();

protected:
    void systemClose() override;

private:
    // The board lives in the tiles' captions.
    std::string text(int cell) const override;
    void setText(int cell, const std::string &text) override;

    void tileClick(int cell);
    // One of the three starting layouts, picked by the random source seeded
    // with the time of day.
    void layOutAtRandom();
    void timedStart();
    void winHandling();

    Forms &m_forms;
    std::array<platform::PushButton *, core::CellCount> m_tiles;
};

} // namespace ui
