#include "mainwindow.h"

#include "forms.h"
#include "gametimedialog.h"
#include "rules.h"
#include "services.h"

namespace ui {

using namespace platform;

namespace {

// The program's messages and texts written by its handlers.
const char *const Untimed = "Удачи";
const char *const DefaultCountdownStart = "180";
const char *const WinMessage = "Поздравляю! Вы победили!";
const char *const WinTitle = "ПОБЕДА!";

constexpr Colour Blue = 0x00FF0000;
constexpr Colour White = 0x00FFFFFF;
constexpr Font LabelFont{"Comic Sans MS", 14.25, 700};

constexpr FormDefinition Form1{"Квадрило v1.2", 3945, 3270, 4215, 2670, MinimizeBox | CloseBox};

constexpr const char *TileNames[core::CellCount] = {
    "Command1", "Command2", "Command3", "Command4", "Command5", "Command6", "Command7", "Command8",
    "Command9", "Command10", "Command11", "Command12", "Command13", "Command14", "Command15", "Command16",
};

// The tiles take the tab order after Exit, in this order of cells.
constexpr int TileTabOrder[core::CellCount] = {1, 5, 2, 3, 6, 7, 9, 13, 10, 4, 8, 14, 11, 15, 12, 16};

constexpr int tileTabIndex(int cell)
{
    int i = 0;
    while (TileTabOrder[i] != cell)
        ++i;
    return 4 + i;
}

// Tile of cell n: 41 pixels square on a 40 pixel pitch, so neighbours
// overlap by one pixel. White numbers read well on the blue face. A click
// leaves the keyboard focus where it was, so Enter still means Play.
constexpr ControlDefinition tile(int cell)
{
    return {Kind::PushButton, TileNames[cell - 1],
            120 + 600 * core::columnOf(cell), 120 + 600 * core::rowOf(cell), 615, 615,
            "", White, Blue, nullptr, TabFocusOnly, tileTabIndex(cell), 0};
}

using Row = Control<MainWindow>;
using M = MainWindow;

// kind, name, left, top, width, height, text, text colour, background, font,
// flags, tab index, timer interval; handlers.
const Row Controls[] = {
    {tile(1), &M::Command1_Click},
    {tile(2), &M::Command2_Click},
    {tile(3), &M::Command3_Click},
    {tile(4), &M::Command4_Click},
    {tile(5), &M::Command5_Click},
    {tile(6), &M::Command6_Click},
    {tile(7), &M::Command7_Click},
    {tile(8), &M::Command8_Click},
    {tile(9), &M::Command9_Click},
    {tile(10), &M::Command10_Click},
    {tile(11), &M::Command11_Click},
    {tile(12), &M::Command12_Click},
    {tile(13), &M::Command13_Click},
    {tile(14), &M::Command14_Click},
    {tile(15), &M::Command15_Click},
    {tile(16), &M::Command16_Click},
    {{Kind::PushButton, "Command17", 2880, 120, 1095, 495, "Играть",
      DefaultColour, DefaultColour, nullptr, DefaultButton, 2, 0}, &M::Command17_Click},
    {{Kind::PushButton, "Command18", 2880, 2040, 1095, 495, "Выйти",
      DefaultColour, DefaultColour, nullptr, CancelButton, 3, 0}, &M::Command18_Click},
    {{Kind::OptionButton, "Option1", 2760, 720, 1335, 255, "Без времени ",
      DefaultColour, DefaultColour, nullptr, Selected, 0, 0}, &M::Option1_Click},
    {{Kind::OptionButton, "Option2", 2760, 1080, 1095, 255, "На время",
      DefaultColour, DefaultColour, nullptr, 0, 1, 0}, &M::Option2_Click, &M::Option2_DblClick},
    {{Kind::Label, "Label1", 2760, 1440, 1335, 495, "Удачи",
      Blue, White, &LabelFont, SingleBorder | Centred | DragClock, NoTabStop, 0}},
    {{Kind::Label, "Label2", 1200, 2880, 1575, 375, "Осталось",
      Blue, DefaultColour, &LabelFont, Hidden | Centred, NoTabStop, 0}},
    {{Kind::Label, "Label3", 1200, 3360, 1575, 375, "секунд",
      Blue, DefaultColour, &LabelFont, Hidden | Centred, NoTabStop, 0}},
    {{Kind::Timer, "Timer1", 0, 0, 0, 0, nullptr,
      DefaultColour, DefaultColour, nullptr, Enabled, NoTabStop, 100}, &M::Timer1_Timer},
    {{Kind::Timer, "Timer2", 0, 0, 0, 0, nullptr,
      DefaultColour, DefaultColour, nullptr, Enabled, NoTabStop, 0}, &M::Timer2_Timer},
    {{Kind::MediaPlayer, "MediaPlayer1", 480, 3360, 840, 375,
      "C:\\Program Files\\Plus!\\THEMES\\Бейсбол - восклицание.wav",
      DefaultColour, DefaultColour, nullptr, Hidden, NoTabStop, 0}},
};

} // namespace

MainWindow::MainWindow(Services &services, Forms &forms)
    : Form(services, Form1)
    , m_forms(forms)
{
    build(this, Controls);
    for (int cell = 1; cell <= core::CellCount; ++cell) {
        PushButton *button = control<PushButton>(TileNames[cell - 1]);
        button->setAccessibleDescription(QStringLiteral("ряд %1, столбец %2")
                                             .arg(core::rowOf(cell) + 1)
                                             .arg(core::columnOf(cell) + 1));
        m_tiles[cell - 1] = button;
    }
    Command17 = control<PushButton>("Command17");
    Command18 = control<PushButton>("Command18");
    Option1 = control<OptionButton>("Option1");
    Option2 = control<OptionButton>("Option2");
    Label1 = control<Label>("Label1");
    Label2 = control<Label>("Label2");
    Label3 = control<Label>("Label3");
    Timer1 = control<Timer>("Timer1");
    Timer2 = control<Timer>("Timer2");
    MediaPlayer1 = control<MediaPlayer>("MediaPlayer1");
    Option1->setFocus();
    Form_Load();
}

std::string MainWindow::text(int cell) const
{
    return tile(cell)->text().toStdString();
}

void MainWindow::setText(int cell, const std::string &text)
{
    tile(cell)->setText(QString::fromStdString(text));
}

void MainWindow::Form_Load()
{
}

void MainWindow::tileClick(int cell)
{
    core::move(*this, cell);
}

void MainWindow::Command17_Click()
{
    const bool untimed = Option1->isChecked();
    layOutStartingLayout();
    if (untimed)
        return;
    timedStart();
}

void MainWindow::layOutStartingLayout()
{
    m_services.random.seed(m_services.clock.secondsSinceMidnight());
    core::layOut(*this, core::layoutOffset(m_services.random.next()));
}

void MainWindow::timedStart()
{
    Option1->hide();
    Option2->hide();
    Command17->hide();
    Label2->show();
    place(Label2, 2640, 270, 1575, 375);
    place(Label1, 2760, 840, 1335, 495);
    Label3->show();
    place(Label3, 2640, 1440, 1575, 375);
    Timer2->setInterval(1000);
    Timer2->setEnabled(true);
}

void MainWindow::Command18_Click()
{
    endProgram(m_services, 0);
}

void MainWindow::systemClose()
{
    endProgram(m_services, 0);
}

void MainWindow::Option1_Click()
{
    Label1->setText(QString::fromUtf8(Untimed));
}

void MainWindow::Option2_Click()
{
    Label1->setText(QString::fromUtf8(DefaultCountdownStart));
}

void MainWindow::Option2_DblClick()
{
    hide();
    m_forms.form3().show();
}

void MainWindow::Timer1_Timer()
{
    if (core::isSolved(*this))
        winHandling();
}

void MainWindow::Timer2_Timer()
{
    if (core::isSolved(*this)) {
        winHandling();
        return;
    }
    const int t = core::countdownSeconds(Label1->text().toStdString()) - 1;
    Label1->setText(QString::fromStdString(core::countdownText(t)));
    if (t == 0)
        endProgram(m_services, 0);
}

void MainWindow::winHandling()
{
    MediaPlayer1->command(QStringLiteral("open"));
    MediaPlayer1->command(QStringLiteral("play"));
    showMessage(m_services, this, QString::fromUtf8(WinMessage), Information, QString::fromUtf8(WinTitle));
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
    // A win found while the game time dialog is up (the board solved just
    // before the dialog opened) brings the main window back: the dialog goes,
    // so that one window stays visible.
    if (GameTimeDialog *dialog = m_forms.loadedForm3())
        dialog->hide();
    m_forms.unloadForm1();
    m_forms.form1().show();
}

} // namespace ui
