// The program's two windows. A window is loaded (created) when it is first
// asked for and stays until it is unloaded.
#pragma once

#include "services/modalguard.h"
#include "window/form.h"

namespace platform {
struct Services;
}

namespace ui {

class MainWindow;
class GameTimeDialog;

class Forms {
public:
    explicit Forms(platform::Services &services);
    ~Forms();
    Forms(const Forms &) = delete;
    Forms &operator=(const Forms &) = delete;

    // The main window, loaded first if need be, for the reason given.
    MainWindow &form1(platform::Loading loading = platform::Loading::ToShowLater);
    GameTimeDialog &form3(); // the game time dialog, loaded first if need be
    GameTimeDialog *loadedForm3() const { return m_form3; }

    // Unloads the main window; its next use loads it anew.
    void unloadForm1();

    const platform::ModalGuard &guard() const { return m_guard; }

private:
    platform::Services &m_services;
    platform::ModalGuard m_guard;
    MainWindow *m_form1 = nullptr;
    GameTimeDialog *m_form3 = nullptr;
};

} // namespace ui
