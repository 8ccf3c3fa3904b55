// The main window's control table and handlers.
#include "mainwindow.h"

#include "colours.h"
#include "forms.h"
#include "gametimedialog.h"
#include "timedgame.h"
#include "services/modalguard.h"
#include "services/services.h"

namespace ui {

using namespace platform;

namespace {

// The program's messages and texts written by its handlers.
const char *const Untimed = "Удачи";
constexpr int DefaultMinutes = 3;
const char *const WinMessage = "Поздравляю! Вы победили!";
const char *const WinTitle = "ПОБЕДА!";

constexpr Font LabelFont{"Comic Sans MS", 14.25, 700};

constexpr FormDefinition Form1{"Квадрило v1.2", {3945, 3270, 4215, 2670}, MinimizeBox | CloseBox};

using Row = Control<MainWindow>;

// What assistive technology says of each tile besides its number.
constexpr const char *TilePlaces[core::CellCount] = {
    "ряд 1, столбец 1", "ряд 1, столбец 2", "ряд 1, столбец 3", "ряд 1, столбец 4",
    "ряд 2, столбец 1", "ряд 2, столбец 2", "ряд 2, столбец 3", "ряд 2, столбец 4",
    "ряд 3, столбец 1", "ряд 3, столбец 2", "ряд 3, столбец 3", "ряд 3, столбец 4",
    "ряд 4, столбец 1", "ряд 4, столбец 2", "ряд 4, столбец 3", "ряд 4, столбец 4",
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
constexpr Row tileRow(int cell, PushButton *MainWindow::*member, const char *name, void (MainWindow::*click)())
{
    return pushButton(member, name, {120 + 600 * core::columnOf(cell), 120 + 600 * core::rowOf(cell), 615, 615}, "")
        .colours(White, Blue)
        .with(TabFocusOnly)
        .tab(tileTabIndex(cell))
        .describedAs(TilePlaces[cell - 1])
        .onClick(click);
}

const Row Controls[] = {
    tileRow(1, &MainWindow::Command1, "Command1", &MainWindow::Command1_Click),
    tileRow(2, &MainWindow::Command2, "Command2", &MainWindow::Command2_Click),
    tileRow(3, &MainWindow::Command3, "Command3", &MainWindow::Command3_Click),
    tileRow(4, &MainWindow::Command4, "Command4", &MainWindow::Command4_Click),
    tileRow(5, &MainWindow::Command5, "Command5", &MainWindow::Command5_Click),
    tileRow(6, &MainWindow::Command6, "Command6", &MainWindow::Command6_Click),
    tileRow(7, &MainWindow::Command7, "Command7", &MainWindow::Command7_Click),
    tileRow(8, &MainWindow::Command8, "Command8", &MainWindow::Command8_Click),
    tileRow(9, &MainWindow::Command9, "Command9", &MainWindow::Command9_Click),
    tileRow(10, &MainWindow::Command10, "Command10", &MainWindow::Command10_Click),
    tileRow(11, &MainWindow::Command11, "Command11", &MainWindow::Command11_Click),
    tileRow(12, &MainWindow::Command12, "Command12", &MainWindow::Command12_Click),
    tileRow(13, &MainWindow::Command13, "Command13", &MainWindow::Command13_Click),
    tileRow(14, &MainWindow::Command14, "Command14", &MainWindow::Command14_Click),
    tileRow(15, &MainWindow::Command15, "Command15", &MainWindow::Command15_Click),
    tileRow(16, &MainWindow::Command16, "Command16", &MainWindow::Command16_Click),
    pushButton(&MainWindow::Command17, "Command17", {2880, 120, 1095, 495}, "Играть")
        .with(DefaultButton)
        .tab(2)
        .onClick(&MainWindow::Command17_Click),
    pushButton(&MainWindow::Command18, "Command18", {2880, 2040, 1095, 495}, "Выйти")
        .with(CancelButton)
        .tab(3)
        .onClick(&MainWindow::Command18_Click),
    optionButton(&MainWindow::Option1, "Option1", {2760, 720, 1335, 255}, "Без времени ")
        .with(Selected)
        .tab(0)
        .onClick(&MainWindow::Option1_Click),
    optionButton(&MainWindow::Option2, "Option2", {2760, 1080, 1095, 255}, "На время")
        .tab(1)
        .onClick(&MainWindow::Option2_Click)
        .onDoubleClick(&MainWindow::Option2_DblClick),
    label(&MainWindow::Label1, "Label1", {2760, 1440, 1335, 495}, Untimed)
        .colours(Blue, White)
        .font(LabelFont)
        .with(SingleBorder | Centred)
        .dragIcon("clock-32"),
    label(&MainWindow::Label2, "Label2", {1200, 2880, 1575, 375}, "Осталось")
        .colours(Blue)
        .font(LabelFont)
        .with(Hidden | Centred),
    label(&MainWindow::Label3, "Label3", {1200, 3360, 1575, 375}, "секунд")
        .colours(Blue)
        .font(LabelFont)
        .with(Hidden | Centred),
    // The poll finds a win at the next tick after the move that made it; a
    // tick on a board that has not changed could only fail again.
    timer(&MainWindow::Timer1, "Timer1", 100).with(SleepsWhileCaptionsUnchanged).onTimer(&MainWindow::Timer1_Timer),
    timer(&MainWindow::Timer2, "Timer2", 0).onTimer(&MainWindow::Timer2_Timer),
    mediaPlayer(&MainWindow::MediaPlayer1, "MediaPlayer1", {480, 3360, 840, 375},
                "C:\\Program Files\\Plus!\\THEMES\\Бейсбол - восклицание.wav")
        .with(Hidden),
};

} // namespace

MainWindow::MainWindow(Services &services, ModalGuard &guard, Forms &forms, Loading loading)
    : Form(services, guard, Form1, loading)
    , m_forms(forms)
{
    build(this, Controls);
    // The table's first rows are the tiles, in the order of their cells.
    for (int cell = 1; cell <= core::CellCount; ++cell)
        m_tiles[cell - 1] = this->*std::get<PushButton * MainWindow::*>(Controls[cell - 1].member);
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

void MainWindow::Form_Load() { }

void MainWindow::tileClick(int cell)
{
    core::move(*this, cell);
}

void MainWindow::Command17_Click()
{
    const bool untimed = Option1->isChecked();
    layOutAtRandom();
    if (untimed)
        return;
    timedStart();
}

void MainWindow::layOutAtRandom()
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
    place(Label2, {2640, 270, 1575, 375});
    place(Label1, {2760, 840, 1335, 495});
    Label3->show();
    place(Label3, {2640, 1440, 1575, 375});
    Timer2->setInterval(1000);
    Timer2->setEnabled(true);
}

void MainWindow::Command18_Click()
{
    m_guard.endProgram(0);
}

void MainWindow::systemClose()
{
    m_guard.endProgram(0);
}

void MainWindow::Option1_Click()
{
    Label1->setText(QString::fromUtf8(Untimed));
}

void MainWindow::Option2_Click()
{
    Label1->setText(QString::number(core::countdownStart(DefaultMinutes)));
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
    const int secondsLeft = core::countdownSeconds(Label1->text().toStdString()) - 1;
    Label1->setText(QString::fromStdString(core::countdownText(secondsLeft)));
    if (secondsLeft == 0)
        m_guard.endProgram(0);
}

void MainWindow::winHandling()
{
    MediaPlayer1->command(QStringLiteral("open"));
    MediaPlayer1->command(QStringLiteral("play"));
    m_guard.showMessage(this, QString::fromUtf8(WinMessage), MessageIcon::Information, QString::fromUtf8(WinTitle));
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
