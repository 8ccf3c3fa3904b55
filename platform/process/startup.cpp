// Program start before the toolkit, step by step.
#include "startup.h"

#include "commandline.h"
#include "display.h"
#include "mends/fontsatcontrolsdpi.h"
#include "mends/usablescalefactors.h"
#include "mends/designedlookunderthemes.h"
#include "mends/startwithouthungbuses.h"
#include "sound/sound.h"

#include <malloc.h>

namespace platform {

std::optional<int> startBeforeToolkit(int argc, char *argv[])
{
    // 1. One heap for all threads, set before any thread exists: the
    //    toolkit's few threads allocate little, and each would otherwise hold
    //    its own heap's pages.
    mallopt(M_ARENA_MAX, 1);
    // 2. The command line: --help, --version and a wrong option are answered
    //    here, without a display and before anything is set up for one.
    const CommandLine line = readCommandLine(argc, argv);
    if (const int answered = answerCommandLine(line); answered >= 0)
        return answered;
    // 3. The display and the toolkit's platform for it (QT_QPA_PLATFORM,
    //    QT_XCB_NO_MITSHM), which the QApplication reads as it starts.
    if (!prepareDisplay(line))
        return 1;
    // 4. The scale factors the game cannot be drawn at taken out, and the
    //    fonts' DPI kept with the controls' where scaling is off: read by the
    //    toolkit when it opens the display. Only a run that shows windows
    //    gets this far, so a refused factor is not reported to --help.
    dropUnusableScaleFactors();
    keepFontsAtControlsDpi();
    // 5. The controls' style: the designed one, Fusion (the toolkit's own on
    //    a plain session), not the one a desktop's theme would pick (KDE's
    //    Breeze, qt6ct's choice), unless the player named one. Read by the
    //    QApplication as it starts.
    keepDesignedStyle(line.style);
    // 6. The buses: a platform theme may connect to the session bus inside
    //    the QApplication's constructor, and the accessibility bridge does at
    //    the first window, so a bus that hangs is given up before either.
    //    After the display, since the accessibility bus's address may come
    //    from the X display's root window.
    avoidHungBuses();
    // 7. The names the sound server shows for the game, read by the sound
    //    thread's client library: set before any thread starts.
    nameGameToSoundServer();
    return std::nullopt;
}

} // namespace platform
