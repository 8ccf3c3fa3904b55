// Loading and unloading the program's two windows.
#include "forms.h"

#include "gametimedialog.h"
#include "mainwindow.h"
#include "services/services.h"

namespace ui {

Forms::Forms(platform::Services &services)
    : m_services(services)
    , m_guard(services.messageBoxes, services.programEnd)
{ }

Forms::~Forms()
{
    delete m_form1;
    delete m_form3;
}

MainWindow &Forms::form1(platform::Loading loading)
{
    // The loading reason counts only when this call creates the window; a loaded one is returned
    // as it is.
    if (!m_form1)
        m_form1 = new MainWindow(m_services, m_guard, *this, loading);
    return *m_form1;
}

GameTimeDialog &Forms::form3()
{
    if (!m_form3)
        m_form3 = new GameTimeDialog(m_services, m_guard, *this);
    return *m_form3;
}

void Forms::unloadForm1()
{
    if (!m_form1)
        return;
    m_form1->unload();
    // winHandling calls form1() straight after this, and the null pointer makes that call build a
    // new window.
    m_form1 = nullptr;
}

} // namespace ui
