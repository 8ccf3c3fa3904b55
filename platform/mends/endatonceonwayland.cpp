// The program's end on Wayland: its output flushed, then the process ends.
#include "endatonceonwayland.h"

#include <QGuiApplication>
#include <QString>

#include <cstdio>

#include <unistd.h>

namespace platform {

void endBeforeToolkitTeardown(int exitCode)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(exitCode);
}

} // namespace platform
