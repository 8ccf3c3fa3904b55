#include "gametimedialog.h"

#include "forms.h"
#include "mainwindow.h"
#include "rules.h"
#include "services.h"

namespace ui {

using namespace platform;

namespace {

const char *const ErrorTitle = "Ошибка";
const char *const MissingEntry = "Введите время!";
const char *const WrongEntry = "Введите время правильно (от 1 мин до 59 мин)!";

constexpr Colour Blue = 0x00FF0000;
constexpr Colour White = 0x00FFFFFF;
constexpr Font EntryFont{"Times New Roman", 27.75, 400};
constexpr Font LabelFont{"Times New Roman", 15.75, 400};

constexpr FormDefinition Form3{"Введите время игры", 4410, 4275, 3315, 960, CloseBox | DialogWindow};

using Row = Control<GameTimeDialog>;

// kind, name, left, top, width, height, text, text colour, background, font,
// flags, tab index, timer interval; handler.
const Row Controls[] = {
    {{Kind::TextBox, "Text1", 120, 120, 2050, 750, "",
      Blue, White, &EntryFont, Centred, 0, 0}},
    {{Kind::PushButton, "Command1", 2280, 480, 975, 375, "ОК",
      DefaultColour, DefaultColour, nullptr, DefaultButton, 1, 0}, &GameTimeDialog::Command1_Click},
    {{Kind::Label, "Label1", 2280, 120, 975, 375, "МИН",
      Blue, DefaultColour, &LabelFont, Centred, NoTabStop, 0}},
};

} // namespace

GameTimeDialog::GameTimeDialog(Services &services, Forms &forms)
    : Form(services, Form3)
    , m_forms(forms)
{
    build(this, Controls);
    Text1 = control<TextBox>("Text1");
    Command1 = control<PushButton>("Command1");
    Label1 = control<Label>("Label1");
    Label1->setBuddy(Text1);
    Text1->setFocus();
}

void GameTimeDialog::Command1_Click()
{
    const core::Entry entry = core::checkEntry(Text1->text().toStdString());
    switch (entry.kind) {
    case core::EntryKind::Missing:
        showMessage(m_services, this, QString::fromUtf8(MissingEntry), Information,
                    QString::fromUtf8(ErrorTitle));
        return;
    case core::EntryKind::Accepted: {
        hide();
        MainWindow &form1 = m_forms.form1();
        form1.show();
        form1.Label1->setText(QString::number(60 * entry.minutes));
        return;
    }
    case core::EntryKind::Wrong:
        showMessage(m_services, this, QString::fromUtf8(WrongEntry), Information,
                    QString::fromUtf8(ErrorTitle));
        return;
    }
}

void GameTimeDialog::showEvent(QShowEvent *event)
{
    Form::showEvent(event);
    Text1->setFocus();
    Text1->selectAll();
}

void GameTimeDialog::systemClose()
{
    hide();
    m_forms.form1().show();
}

} // namespace ui
