// Program start: the steps before the toolkit, then the toolkit, the main
// window shown and the event loop.
#include "forms.h"
#include "mainwindow.h"
#include "process/application.h"
#include "process/startup.h"
#include "process/systemservices.h"
#include "sound/sound.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (const std::optional<int> ended = platform::startBeforeToolkit(argc, argv))
        return *ended;
    QApplication app(argc, argv);
    platform::setUpApplication(app);
    platform::SystemServices system;
    ui::Forms forms(system.services());
    forms.form1(platform::Loading::ToShowAtOnce).show();
    const int exitCode = app.exec();
    platform::exitIfSoundStarted(exitCode);
    platform::endBeforeToolkitTeardown(exitCode);
    return exitCode;
}
