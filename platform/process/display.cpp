// Choosing the platform and display before the toolkit starts, and a plain
// line in place of the toolkit's abort when it cannot open them.
#include "display.h"

#include "commandline.h"
#include "process/identity.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

bool isSet(const char *variable)
{
    return !qEnvironmentVariableIsEmpty(variable);
}

// Which display start-up tried, for the message if it cannot be opened.
QByteArray g_tried;
// The platform plugins the toolkit looked for and did not find.
QList<QByteArray> g_missing;
QtMessageHandler g_previousHandler = nullptr;
bool g_watching = false;

// What to install for a platform plugin that is not there (Debian's names).
QByteArray missingPluginAdvice(const QByteArray &plugin)
{
    if (plugin == "wayland")
        return "нет модуля Qt для Wayland, установите пакет qt6-wayland";
    if (plugin == "xcb")
        return "нет модуля Qt для X11, установите пакет libqt6gui6";
    return "нет модуля Qt «" + plugin + "»";
}

// While the toolkit opens its display, a fatal message means it could not:
// Qt would abort (and dump core) after printing advice about reinstalling.
// Its warnings before that say what went wrong; this says it plainly, in
// one line, with what to install when a plugin was not found.
void startupMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_watching && type == QtWarningMsg) {
        static const QString notFound = QStringLiteral("Could not find the Qt platform plugin \"");
        if (message.startsWith(notFound)) {
            const qsizetype end = message.indexOf(u'"', notFound.size());
            if (end > 0)
                g_missing.append(message.mid(notFound.size(), end - notFound.size()).toUtf8());
        }
    }
    if (type == QtFatalMsg && g_watching) {
        QByteArray line = "kvadrilo: не удалось открыть графический дисплей (" + g_tried + ")";
        if (!g_missing.isEmpty()) {
            QByteArrayList advice;
            for (const QByteArray &plugin : g_missing)
                advice.append(missingPluginAdvice(plugin));
            line += ": " + advice.join("; ");
        }
        std::fprintf(stderr, "%s\n", line.constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    g_previousHandler(type, context, message);
}

// Runs from the QApplication constructor once the display is open.
void stopWatching()
{
    if (!g_watching)
        return;
    g_watching = false;
    qInstallMessageHandler(g_previousHandler);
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
    const DisplayPlan plan = planDisplay(line);
    switch (plan) {
    case DisplayPlan::NoDisplay:
        std::fputs("kvadrilo: не найден графический дисплей (не заданы DISPLAY и WAYLAND_DISPLAY)\n", stderr);
        return false;
    case DisplayPlan::AsIs:
        if (line.platform)
            g_tried = QByteArray("-platform ") + line.platform;
        else
            g_tried = "QT_QPA_PLATFORM=" + qgetenv("QT_QPA_PLATFORM");
        break;
    case DisplayPlan::X11:
        if (line.display)
            g_tried = QByteArray("-display ") + line.display;
        else
            g_tried = "DISPLAY=" + qgetenv("DISPLAY");
        // Under Wayland, XWayland lets windows keep their designed places,
        // which Wayland leaves to the compositor.
        qputenv("QT_QPA_PLATFORM", isSet("WAYLAND_DISPLAY") ? "xcb;wayland" : "xcb");
        break;
    case DisplayPlan::Wayland:
        // Without XDG_SESSION_TYPE=wayland Qt would try X11 first, and there
        // is no X display.
        g_tried = "WAYLAND_DISPLAY=" + qgetenv("WAYLAND_DISPLAY");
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

    if (!g_watching) {
        g_previousHandler = qInstallMessageHandler(startupMessage);
        g_watching = true;
        qAddPreRoutine(stopWatching); // at once if the application already exists
    }
    return true;
}

} // namespace platform
