// Choosing the platform and display before the toolkit starts.
#include "display.h"

#include "commandline.h"
#include "mends/endplainlywhendisplayfails.h"
#include "process/identity.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace platform {

namespace {

bool isSet(const char *variable)
{
    return !qEnvironmentVariableIsEmpty(variable);
}

} // namespace

DisplayPlan planDisplay(const CommandLine &line)
{
    if (isSet("QT_QPA_PLATFORM") || line.platform)
        return DisplayPlan::AsIs;
    if (isSet("DISPLAY") || line.display)
        return DisplayPlan::X11;
    if (isSet("WAYLAND_DISPLAY"))
        return DisplayPlan::Wayland;
    return DisplayPlan::NoDisplay;
}

bool prepareDisplay(const CommandLine &line)
{
    // Which display start-up tries, for the message if it cannot be opened.
    QByteArray tried;
    const DisplayPlan plan = planDisplay(line);
    switch (plan) {
    case DisplayPlan::NoDisplay:
        std::fputs("kvadrilo: не найден графический дисплей (не заданы DISPLAY и WAYLAND_DISPLAY)\n", stderr);
        return false;
    case DisplayPlan::AsIs:
        if (line.platform)
            tried = QByteArray("-platform ") + line.platform;
        else
            tried = "QT_QPA_PLATFORM=" + qgetenv("QT_QPA_PLATFORM");
        break;
    case DisplayPlan::X11:
        if (line.display)
            tried = QByteArray("-display ") + line.display;
        else
            tried = "DISPLAY=" + qgetenv("DISPLAY");
        // Under Wayland, XWayland lets windows keep their designed places,
        // which Wayland leaves to the compositor.
        qputenv("QT_QPA_PLATFORM", isSet("WAYLAND_DISPLAY") ? "xcb;wayland" : "xcb");
        break;
    case DisplayPlan::Wayland:
        // Without XDG_SESSION_TYPE=wayland Qt would try X11 first, and there
        // is no X display.
        tried = "WAYLAND_DISPLAY=" + qgetenv("WAYLAND_DISPLAY");
        qputenv("QT_QPA_PLATFORM", "wayland");
        break;
    }
    // On X11 every paint through shared memory brings a completion event
    // that wakes the program once more; the windows are small enough to
    // send their pixels over the connection instead, so a game at rest
    // wakes only for its own timers.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    // Wayland's app id and the desktops' match of windows to their entry.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(identity::DesktopId));

    endPlainlyWhenDisplayFails(tried);
    return true;
}

} // namespace platform
