// The game time dialog's control table and handlers.
#include "gametimedialog.h"

#include "colours.h"
#include "forms.h"
#include "mainwindow.h"
#include "timedgame.h"
#include "services/modalguard.h"

namespace ui {

using namespace platform;

namespace {

const char *const ErrorTitle = "Ошибка";
const char *const MissingEntry = "Введите время!";
const char *const WrongEntry = "Введите время правильно (от 1 мин до 59 мин)!";

constexpr Font EntryFont{"Times New Roman", 27.75, 400};
constexpr Font LabelFont{"Times New Roman", 15.75, 400};

// Measures are in fifteenths of a pixel: 3315 by 960 is 221 by 64 pixels.
constexpr FormDefinition Form3{
    "Введите время игры", {4410, 4275, 3315, 960}, CloseBox | DialogWindow | FocusFirstOnShow | FocusFirstAfterMessage};

const Control<GameTimeDialog> Controls[] = {
    textBox(&GameTimeDialog::Text1, "Text1", {120, 120, 2050, 750})
        .colours(Blue, White)
        .font(EntryFont)
        .with(Centred)
        .tab(0),
    pushButton(&GameTimeDialog::Command1, "Command1", {2280, 480, 975, 375}, "ОК")
        .with(DefaultButton)
        .tab(1)
        .onClick(&GameTimeDialog::Command1_Click),
    label(&GameTimeDialog::Label1, "Label1", {2280, 120, 975, 375}, "МИН")
        .colours(Blue)
        .font(LabelFont)
        .with(Centred)
        .labelFor(&GameTimeDialog::Text1),
};

} // namespace

GameTimeDialog::GameTimeDialog(Services &services, ModalGuard &guard, Forms &forms)
    : Form(services, guard, Form3)
    , m_forms(forms)
{
    build(this, Controls);
}

// A missing or wrong entry gets a message and a return, so this handler leaves the dialog open and
// m_accepted at its earlier value.
void GameTimeDialog::Command1_Click()
{
    const core::Entry entry = core::checkEntry(Text1->text().toStdString());
    switch (entry.kind) {
    case core::EntryKind::Missing:
        m_guard.showMessage(this, QString::fromUtf8(MissingEntry), MessageIcon::Information,
                            QString::fromUtf8(ErrorTitle));
        return;
    case core::EntryKind::Accepted: {
        // Kept as typed, not as the parsed minutes, so that systemClose can put the same text
        // back.
        m_accepted = Text1->text();
        hide();
        MainWindow &form1 = m_forms.form1();
        form1.show();
        // The caption itself holds the countdown: Timer2_Timer reads the seconds back out of it
        // and, on an unsolved board, writes one less. An entry of 3 minutes starts it at 180, and
        // it stands still until Play starts Timer2.
        form1.Label1->setText(QString::number(core::countdownStart(entry.minutes)));
        return;
    }
    case core::EntryKind::Wrong:
        m_guard.showMessage(this, QString::fromUtf8(WrongEntry), MessageIcon::Information,
                            QString::fromUtf8(ErrorTitle));
        return;
    }
}

void GameTimeDialog::systemClose()
{
    // m_accepted is empty until a first entry is accepted, so a cancel before that clears the box.
    // Label1 is not written here.
    Text1->setText(m_accepted);
    hide();
    m_forms.form1().show();
}

} // namespace ui
