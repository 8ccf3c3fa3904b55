// Program start: answer --help and --version, load and show the main
// window, then run the event loop.
#include "process/application.h"
#include "process/commandline.h"
#include "process/display.h"
#include "process/sessionbus.h"
#include "forms.h"
#include "mainwindow.h"
#include "process/systemservices.h"
#include "sound/sound.h"

#include <QApplication>

#include <malloc.h>

int main(int argc, char *argv[])
{
    // One heap for all threads: the toolkit's few threads allocate little,
    // and each would otherwise hold its own heap's pages.
    mallopt(M_ARENA_MAX, 1);
    const platform::CommandLine line = platform::readCommandLine(argc, argv);
    if (const int answered = platform::answerCommandLine(line); answered >= 0)
        return answered;
    if (!platform::prepareDisplay(line))
        return 1;
    platform::dropSilentSessionBus();
    platform::nameGameToSoundServer();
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
