// The toolkit's messages watched while it opens its display: the plugins it
// did not find noted, its fatal message turned into one plain line.
#include "endplainlywhendisplayfails.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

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

void endPlainlyWhenDisplayFails(const QByteArray &tried)
{
    g_tried = tried;
    if (!g_watching) {
        g_previousHandler = qInstallMessageHandler(startupMessage);
        g_watching = true;
        qAddPreRoutine(stopWatching); // at once if the application already exists
    }
}

} // namespace platform
